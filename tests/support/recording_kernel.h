#pragma once
// A driver kernel for tests of code that reaches the kernel: it keeps what is posted, logged,
// printed and executed through it, in order, and has the program's own property, time, command
// filter, profiler, ID and system-information managers. It makes no window and no services.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/driverkernel/manager/profiler.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/driverkernel/manager/systeminformation.h"
#include "module/driverkernel/manager/timemanager.h"
#include "module/system/console/commandfilter.h"
#include "module/system/message/message.h"

class RecordingKernel final : public IDriverKernel {
public:
    struct LogLine {
        int level = 0;
        std::string text;
        bool operator==(const LogLine&) const = default;
    };

    RecordingKernel();
    ~RecordingKernel() override;

    // The messages posted, oldest first; the kernel owns them until Take.
    std::vector<std::unique_ptr<Framework::System::IMessage>> posted;
    std::vector<LogLine> logs;
    std::vector<std::string> printed;
    // What GetItemShapeTable answers; none unless the test sets one.
    ItemShapeTable::CItemShapeTable* itemShapes = nullptr;
    std::vector<std::string> executed;

    // The posted messages of the type, in order, as that class.
    template <typename Message>
    std::vector<const Message*> PostedOf() const
    {
        std::vector<const Message*> found;
        for (const auto& message : posted) {
            if (message->GetType() == Message::kType)
                found.push_back(static_cast<const Message*>(message.get()));
        }
        return found;
    }

    void SetMsgSink(IEventListener*) override {}
    void PostMsg(Framework::System::IMessage* message) override { posted.emplace_back(message); }
    void PrintConsole(const std::string& text) override { printed.push_back(text); }
    void ExecuteConsole(const std::string& line) override { executed.push_back(line); }
    void SetSystemInfo(const std::string& key, const std::string& value) override { m_SystemInformation.Set(key, value); }

    ILogManager* GetLogManager() override { return &m_Log; }
    IPropertyManager* GetPropertyManager() override { return &m_PropertyManager; }
    ITimeManager* GetTimeManager() override { return &m_TimeManager; }
    ICommandFilter* GetCommandFilter() override { return &m_CommandFilter; }
    IProfiler* GetProfiler() override { return &m_Profiler; }
    IIDFactory* GetIDFactory() override { return &m_IDFactory; }
    ISystemInformation* GetSystemInformation() override { return &m_SystemInformation; }
    Network::IManager* GetNetworkManager() override { return nullptr; }
    ItemShapeTable::CItemShapeTable* GetItemShapeTable() override { return itemShapes; }

    IRenderResController* GetTextureListener() override { return nullptr; }
    void SetTextureListener(IRenderResController*) override {}
    void AddWndEventListener(IWndEventListener*) override {}
    void RemoveWndEventListener(IWndEventListener*) override {}
    Platform::LRESULT WndProc(Platform::WindowHandle, std::uint32_t, Platform::WPARAM, Platform::LPARAM) override
    {
        return 0;
    }
    bool PumpMessages() override { return false; }
    // Measures through the measurer set last; leaves the sizes as they are without one.
    void SetTextMeasurer(IFontDescription* measurer) override { m_pMeasurer = measurer; }
    void ClearTextMeasurer() override { m_pMeasurer = nullptr; }
    void MeasureText(int font, const char* text, int& width, int& height) override
    {
        if (m_pMeasurer != nullptr)
            m_pMeasurer->MeasureText(font, text, width, height);
    }
    void SetMapTileFolder(const std::string&) override {}
    void GetMapTileFolder(std::string& folder) override { folder.clear(); }
    void StartUp(Platform::InstanceHandle) override {}

private:
    class LogRecorder final : public ILogManager {
    public:
        explicit LogRecorder(std::vector<LogLine>& lines) : m_Lines(lines) {}
        void Log(int level, const std::string& text) override { m_Lines.push_back({level, text}); }

    private:
        std::vector<LogLine>& m_Lines;
    };

    LogRecorder m_Log{logs};
    IFontDescription* m_pMeasurer = nullptr;
    CPropertyManager m_PropertyManager;
    CTimeManager m_TimeManager;
    CCommandFilter m_CommandFilter;
    CProfiler m_Profiler;
    CIDFactory m_IDFactory;
    CSystemInformation m_SystemInformation;
};
