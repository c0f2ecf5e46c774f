#pragma once
// A kernel that records what is asked of it: the messages posted (kept until cleared), the console
// lines run, the words registered and unregistered with the console, and the log lines. It starts
// nothing and its other managers are absent. It registers itself as the kernel instance and makes
// the message pool when there is none.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/system/console/commandfilter.h"
#include "module/system/message/message.h"


class RecordingKernel final : public IDriverKernel {
public:
    // One console word registration or removal, as "register <word> <min> <max>" or
    // "unregister <word>".
    using Entry = std::string;

    RecordingKernel();
    ~RecordingKernel() override;

    // Deletes the kept messages and forgets everything recorded.
    void Clear();
    // The kept messages of the type, in posting order.
    template <typename Message>
    std::vector<const Message*> Posted() const
    {
        std::vector<const Message*> found;
        for (const Framework::System::IMessage* message : posted) {
            if (message->GetType() == Message::kType)
                found.push_back(static_cast<const Message*>(message));
        }
        return found;
    }
    // The types of the kept messages, in posting order.
    std::vector<std::uint32_t> PostedTypes() const;

    std::vector<Framework::System::IMessage*> posted;  // owned
    std::vector<std::string> consoleLines;
    std::vector<Entry> commands;
    std::vector<std::string> logLines;  // "<level>: <text>"

    void SetMsgSink(IEventListener*) override {}
    void PostMsg(Framework::System::IMessage* message) override { posted.push_back(message); }
    void PrintConsole(const std::string&) override {}
    void ExecuteConsole(const std::string& line) override { consoleLines.push_back(line); }
    void SetSystemInfo(const std::string&, const std::string&) override {}
    ILogManager* GetLogManager() override { return &m_Log; }
    IPropertyManager* GetPropertyManager() override { return nullptr; }
    ITimeManager* GetTimeManager() override { return nullptr; }
    ICommandFilter* GetCommandFilter() override { return &m_Commands; }
    IProfiler* GetProfiler() override { return nullptr; }
    IIDFactory* GetIDFactory() override { return nullptr; }
    ISystemInformation* GetSystemInformation() override { return nullptr; }
    Network::IManager* GetNetworkManager() override { return nullptr; }
    ItemShapeTable::CItemShapeTable* GetItemShapeTable() override { return nullptr; }
    ITextureListener* GetTextureListener() override { return nullptr; }
    void SetTextureListener(ITextureListener*) override {}
    void AddWndEventListener(IWndEventListener*) override {}
    void RemoveWndEventListener(IWndEventListener*) override {}
    Platform::LRESULT WndProc(Platform::WindowHandle, std::uint32_t, Platform::WPARAM, Platform::LPARAM) override
    {
        return 0;
    }
    bool PumpMessages() override { return false; }
    void SetTextMeasurer(ITextMeasurer*) override {}
    void ClearTextMeasurer() override {}
    void MeasureText(int, const char*, int&, int&) override {}
    void SetMapTileFolder(const std::string&) override {}
    void GetMapTileFolder(std::string&) override {}
    void StartUp(Platform::InstanceHandle) override {}

private:
    class Commands final : public ICommandFilter {
    public:
        explicit Commands(std::vector<Entry>& log) : m_log(log) {}
        void Register(const std::string& word, int minimum, int maximum, const std::string& usage) override;
        void Register(const std::string& word, int count, const std::string& usage) override;
        void Register(const std::string& word, int count) override;
        void Unregister(const std::string& word) override;
        void Complete(const std::string&, std::vector<std::string>&) override {}
        CConsoleCommandMsg* Parse(const std::string&) override { return nullptr; }

    private:
        std::vector<Entry>& m_log;
    };
    class LogLines final : public ILogManager {
    public:
        explicit LogLines(std::vector<std::string>& lines) : m_lines(lines) {}
        void Log(int level, const std::string& text) override;

    private:
        std::vector<std::string>& m_lines;
    };

    std::unique_ptr<Framework::System::Message::Allocator> m_pPool;
    Commands m_Commands{commands};
    LogLines m_Log{logLines};
};
