#pragma once
// The driver kernel: the one IDriverKernel, its embedded managers, the main window and the fixed
// start-up and shutdown orders of the services it creates.

#include <string>
#include <vector>

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/driverkernel/manager/profiler.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/driverkernel/manager/systeminformation.h"
#include "module/driverkernel/manager/timemanager.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/system/console/commandfilter.h"

class ILua;
namespace Framework::Controller::Support::Network {
class IFacade;
}
namespace Framework::Collision {
class IFacade;
}
namespace Framework::Sequence {
class ISquenceConstruct;
}
namespace Framework::Navigator::Construct {
class Provider;
}

class CDriverKernel final : public IDriverKernel {
public:
    // Makes the services of the start-up. The kernel asks for a singleton only when its instance
    // is absent, and owns what the makers that return a pointer give it.
    class Parts {
    public:
        virtual ~Parts() = default;
        virtual void CreateDataLoader();
        virtual void CreateDataFactory();
        virtual void CreateMessagePool();
        virtual void CreateFrameClock();
        virtual void CreateConsole();
        virtual void CreatePacketStatistics();
        virtual void CreateOptionTable(const std::string& fileName);
        virtual Network::IManager* CreateNetworkManager(Platform::WindowHandle window);
        virtual Framework::Controller::Support::Network::IFacade* CreateNetworkFacade();
        virtual ILua* CreateLua();
        virtual Framework::Collision::IFacade* CreateCollisionFacade();
        virtual ItemShapeTable::CItemShapeTable* CreateItemShapeTable();
        virtual Framework::Sequence::ISquenceConstruct* CreateSequenceConstruct();
        virtual Framework::Navigator::Construct::Provider* CreateNavigatorConstruct();
    };

    // Registers the instance. The parts are not owned; null means the program's own.
    explicit CDriverKernel(Parts* parts = nullptr);
    // Tears everything down in the shutdown order.
    ~CDriverKernel() override;

    void SetMsgSink(IEventListener* sink) override { m_pMsgSink = sink; }
    void PostMsg(Framework::System::IMessage* message) override;
    void PrintConsole(const std::string& text) override;
    void ExecuteConsole(const std::string& line) override;
    void SetSystemInfo(const std::string& key, const std::string& value) override;

    ILogManager* GetLogManager() override { return &m_LogManager; }
    IPropertyManager* GetPropertyManager() override { return &m_PropertyManager; }
    ITimeManager* GetTimeManager() override { return &m_TimeManager; }
    ICommandFilter* GetCommandFilter() override { return &m_CommandFilter; }
    IProfiler* GetProfiler() override { return &m_Profiler; }
    IIDFactory* GetIDFactory() override { return &m_IDFactory; }
    ISystemInformation* GetSystemInformation() override { return &m_SystemInformation; }
    Network::IManager* GetNetworkManager() override { return m_pNetworkManager; }
    ItemShapeTable::CItemShapeTable* GetItemShapeTable() override { return m_pItemShapeTable; }

    IRenderResController* GetTextureListener() override { return m_pTextureListener; }
    void SetTextureListener(IRenderResController* listener) override { m_pTextureListener = listener; }

    void AddWndEventListener(IWndEventListener* listener) override;
    void RemoveWndEventListener(IWndEventListener* listener) override;
    Platform::LRESULT WndProc(Platform::WindowHandle window, std::uint32_t message,
                              Platform::WPARAM wParam, Platform::LPARAM lParam) override;
    bool PumpMessages() override;

    void SetTextMeasurer(IFontDescription* measurer) override { m_pTextMeasurer = measurer; }
    void ClearTextMeasurer() override { m_pTextMeasurer = nullptr; }
    void MeasureText(int font, const char* text, int& width, int& height) override;

    void SetMapTileFolder(const std::string& folder) override { m_strMapTileFolder = folder; }
    void GetMapTileFolder(std::string& folder) override { folder = m_strMapTileFolder; }

    void StartUp(Platform::InstanceHandle instance) override;

    // False when the start-up stopped (a fatal error already shown): the pack it was asked to open
    // is missing or damaged, or the main window could not be made.
    bool IsStarted() const { return m_hWnd != 0; }
    Platform::WindowHandle GetMainWindow() const { return m_hWnd; }
    // The font file registered at start-up, beside the executable.
    static std::string FontPath();

private:
    Platform::WindowHandle CreateMainWindow(Platform::InstanceHandle instance);
    // Makes the options' display size one the screen can show: a size that is not positive
    // becomes the default one (a box names the option file's line), and a window that (windowed,
    // with its frame) would be larger than the screen is made to fit it. True when the size changed.
    static bool FitDisplay(Framework::DriverKernel::Table::OptionRecord& option, int screenWidth, int screenHeight);

    Parts* m_pParts;
    IEventListener* m_pMsgSink = nullptr;
    CLogManager m_LogManager;
    CPropertyManager m_PropertyManager;
    CTimeManager m_TimeManager;
    CCommandFilter m_CommandFilter;
    CProfiler m_Profiler;
    CIDFactory m_IDFactory;
    CSystemInformation m_SystemInformation;
    IFontDescription* m_pTextMeasurer = nullptr;
    Network::IManager* m_pNetworkManager = nullptr;
    ItemShapeTable::CItemShapeTable* m_pItemShapeTable = nullptr;
    ILua* m_pLua = nullptr;
    std::vector<IWndEventListener*> m_vecWndListeners;
    IRenderResController* m_pTextureListener = nullptr;
    std::string m_strMapTileFolder;
    Framework::Navigator::Construct::Provider* m_pNavigatorConstruct = nullptr;
    Framework::Sequence::ISquenceConstruct* m_pSequenceConstruct = nullptr;
    Framework::Collision::IFacade* m_pCollisionFacade = nullptr;
    Framework::Controller::Support::Network::IFacade* m_pNetworkFacade = nullptr;
    Platform::WindowHandle m_hWnd = 0;
};

namespace Framework::System {

// The system singletons of the start-up: the message pool, the frame clock, the debug console and
// the packet statistics, each made by the parts in that order unless its instance exists.
void CreateSingletons(CDriverKernel::Parts& parts);

} // namespace Framework::System
