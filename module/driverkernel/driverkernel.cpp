/*
 * Brings the program's services up and down around one main window. StartUp builds the singletons,
 * reads the settings, opens the window and then creates the objects the kernel owns, all through a
 * Parts object that a caller can replace. Window messages enter at MainWndProc, which hands them
 * to the kernel's WndProc and so to the listeners, the network manager and the system default.
 * PumpMessages drives that path from the message queue. The destructor takes everything down in a
 * fixed order, with owned objects going before the singletons.
 */
#include "module/driverkernel/driverkernel.h"

#include <algorithm>

#include "framework/common/check.h"
#include "framework/common/ownership.h"
#include "module/controller/support/network/facade.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/network/manager/manager.h"
#include "module/script/lua.h"
#include "module/system/analysis/network.h"
#include "module/system/console/console.h"
#include "module/system/message/eventlistener.h"
#include "module/system/message/message.h"
#include "module/system/time/time.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "platform/process.h"
#include "share/collision/facade.h"
#include "share/navigator/construct.h"
#include "share/navigator/map.h"
#include "share/sequence/construct.h"

using Framework::Common::DeleteAndClear;

namespace {

constexpr const char* kFontFile = "ZozOroz10.eru";
// The frame measurements in CreateMainWindow and FitDisplay use this same style, so a change here
// alters the largest window that fits as well as its look.
constexpr std::uint32_t kWindowStyle = Platform::WS_VISIBLE | Platform::WS_CAPTION | Platform::WS_SYSMENU |
                                       Platform::WS_THICKFRAME | Platform::WS_MINIMIZEBOX;
constexpr std::uint32_t kFullScreenStyle = Platform::WS_POPUP | Platform::WS_VISIBLE | Platform::WS_SYSMENU;
constexpr std::uint32_t kIconResource = 131;
constexpr std::uint32_t kGrayBrush = 2;
constexpr std::uint16_t kPathGridSize = 512;

// The parts used when the constructor gets null. They have static lifetime, so a kernel can keep a
// plain pointer to them.
CDriverKernel::Parts g_programParts;

Platform::LRESULT MainWndProc(Platform::WindowHandle window, std::uint32_t message, Platform::WPARAM wParam,
                              Platform::LPARAM lParam)
{
    // Windows can call this procedure when no kernel is registered; the message then gets the
    // system's default handling.
    if (IDriverKernel::ms_pInstance != nullptr)
        return IDriverKernel::ms_pInstance->WndProc(window, message, wParam, lParam);
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

} // namespace

// The new pointer is not returned: this code reaches the loader through ILoader::ms_pInstance, and
// the destructor removes it through DestroyIfPresent. The other Create functions without a result
// work the same way.
void CDriverKernel::Parts::CreateDataLoader() { new Framework::DriverKernel::Data::Loader::Blocked::Provider(); }

void CDriverKernel::Parts::CreateDataFactory() { new Framework::DriverKernel::Data::Factory::FactoryImpl(); }

void CDriverKernel::Parts::CreateMessagePool() { new Framework::System::Message::Allocator(); }

void CDriverKernel::Parts::CreateFrameClock() { new Framework::System::Time::Provider(); }

void CDriverKernel::Parts::CreateConsole() { new Framework::System::Support::Console::Provider(); }

void CDriverKernel::Parts::CreatePacketStatistics()
{
    new Framework::System::Support::Analysis::Network::Provider();
}

void CDriverKernel::Parts::CreateOptionTable(const std::string& fileName)
{
    new Framework::DriverKernel::Table::OptionTable::Provider(fileName);
}

// Unlike the singletons above, this object is returned and belongs to the kernel, which keeps it
// in a member and deletes it in the destructor. The same holds for the Create functions below.
Network::IManager* CDriverKernel::Parts::CreateNetworkManager(Platform::WindowHandle window)
{
    return new Network::Manager::Provider(window);
}

Framework::Controller::Support::Network::IFacade* CDriverKernel::Parts::CreateNetworkFacade()
{
    return new Framework::Controller::Support::Network::Facade::Provider();
}

ILua* CDriverKernel::Parts::CreateLua() { return CLuaImpl::Create(); }

Framework::Collision::IFacade* CDriverKernel::Parts::CreateCollisionFacade()
{
    return new Framework::Collision::Facade::Provider();
}

ItemShapeTable::CItemShapeTable* CDriverKernel::Parts::CreateItemShapeTable()
{
    return new ItemShapeTable::CItemShapeTable();
}

Framework::Sequence::ISquenceConstruct* CDriverKernel::Parts::CreateSequenceConstruct()
{
    return new Framework::Sequence::SquenceConstruct::Provider();
}

Framework::Navigator::Construct::Provider* CDriverKernel::Parts::CreateNavigatorConstruct()
{
    return new Framework::Navigator::Construct::Provider();
}

// Each service is created when its instance pointer is still null, so one installed beforehand is
// kept and a second call adds nothing. The kernel's destructor destroys whichever instance is
// present then, whoever made it.
void Framework::System::CreateSingletons(CDriverKernel::Parts& parts)
{
    if (IMessage::IAllocator::ms_pInstance == nullptr)
        parts.CreateMessagePool();
    if (ITime::ms_pInstance == nullptr)
        parts.CreateFrameClock();
    if (Support::IConsole::ms_pInstance == nullptr)
        parts.CreateConsole();
    if (Support::Analysis::INetwork::ms_pInstance == nullptr)
        parts.CreatePacketStatistics();
}

// Given parts are borrowed, not owned: they have to live at least until StartUp has finished, and
// the destructor does not delete them.
CDriverKernel::CDriverKernel(Parts* parts) : m_pParts(parts != nullptr ? parts : &g_programParts) {}

CDriverKernel::~CDriverKernel()
{
    using namespace Framework;
    Platform::RemoveFontResource(FontPath().c_str());
    Common::DestroyIfPresent<DriverKernel::Table::IOptionTable>();

    // The owned objects go while the factory, loader, message allocator, clock and console still
    // exist. The network facade goes before the network manager, the reverse of their creation.
    DeleteAndClear(m_pSequenceConstruct);
    DeleteAndClear(m_pNavigatorConstruct);
    DeleteAndClear(m_pLua);
    DeleteAndClear(m_pCollisionFacade);
    DeleteAndClear(m_pNetworkFacade);
    DeleteAndClear(m_pNetworkManager);
    DeleteAndClear(m_pItemShapeTable);

    Common::DestroyIfPresent<DriverKernel::IData::IFactory>();
    Common::DestroyIfPresent<DriverKernel::Data::ILoader>();

    // Shut down ahead of the clock and the console, which are destroyed just below.
    m_Profiler.Shutdown();

    Common::DestroyIfPresent<System::IMessage::IAllocator>();
    Common::DestroyIfPresent<System::ITime>();
    Common::DestroyIfPresent<System::Support::IConsole>();
    Common::DestroyIfPresent<System::Support::Analysis::INetwork>();

    m_strMapTileFolder.clear();
    m_vecWndListeners.clear();
}

// Reports failure by a message box and an early return, not by a result. After a missing property
// file, a pack fault or a failed window, the network manager, Lua and the other owned objects are
// not created, so code that runs afterwards has to expect them to be absent.
void CDriverKernel::StartUp(Platform::InstanceHandle instance)
{
    using namespace Framework;
    Platform::SetProcessLocale();

    if (DriverKernel::Data::ILoader::ms_pInstance == nullptr)
        m_pParts->CreateDataLoader();
    if (DriverKernel::IData::IFactory::ms_pInstance == nullptr)
        m_pParts->CreateDataFactory();

    System::CreateSingletons(*m_pParts);

    m_IDFactory.Init();

    if (DriverKernel::Table::IOptionTable::ms_pInstance == nullptr)
        m_pParts->CreateOptionTable("option.txt");

    // Read before the pack is enabled, because the PackIO setting that decides about the pack
    // comes from this file.
    if (!m_PropertyManager.Load("quorin.txt")) {
        // The property file names every folder of the data; the program has no settings of its own
        // to stand in for it, and without them it would find none of its files: say so and stop.
        const std::string text = DriverKernel::Data::Loader::RootFolder() +
                                 "Data/quorin.txt is missing or cannot be read: the game cannot run without it.";
        Platform::MessageBox(text.c_str(), "Fatal Error");
        return;
    }

    // The text is compared, not a number: exactly "0" leaves the pack off, while "1", "00" or an
    // empty value turns it on.
    if (m_PropertyManager.GetValue("PackIO") != "0" && DriverKernel::Data::ILoader::ms_pInstance != nullptr) {
        DriverKernel::Data::ILoader::ms_pInstance->EnablePack();
        // Without its pack the program has nothing to show: say which file is wrong and stop.
        const std::string fault = DriverKernel::Data::ILoader::ms_pInstance->GetPackFault();
        if (!fault.empty()) {
            Platform::MessageBox(("The game data cannot be read: " + fault + ".").c_str(), "Fatal Error");
            return;
        }
    }

    // Needs the option table created above, which supplies the size and mode, and has to come
    // before the network manager, which is built with the window's handle.
    m_hWnd = CreateMainWindow(instance);
    if (m_hWnd == 0) {
        // A program without its window cannot run: stop the start-up here.
        Platform::MessageBox("The main window could not be created.", "Fatal Error");
        return;
    }

    Platform::AddFontResource(FontPath().c_str());

    // Stored as upper-case hexadecimal without a prefix, so handle 0x1a2b becomes "1A2B"; a reader
    // of this property has to parse it in base 16.
    m_PropertyManager.SetValue("WindowHandle", Util::Format("%lX", static_cast<unsigned long>(m_hWnd)));

    m_pNetworkManager = m_pParts->CreateNetworkManager(m_hWnd);
    m_pNetworkFacade = m_pParts->CreateNetworkFacade();
    m_pLua = m_pParts->CreateLua();
    m_pCollisionFacade = m_pParts->CreateCollisionFacade();
    m_pItemShapeTable = m_pParts->CreateItemShapeTable();
    m_pSequenceConstruct = m_pParts->CreateSequenceConstruct();
    m_pNavigatorConstruct = m_pParts->CreateNavigatorConstruct();

    if (Navigator::IMap::ms_pInstance != nullptr)
        Navigator::IMap::ms_pInstance->Initialize({kPathGridSize, kPathGridSize});

    // The seed is the game time at this moment, so the random sequence depends on when start-up
    // gets here. Without a clock the seeding is skipped.
    if (System::ITime::ms_pInstance != nullptr)
        Platform::Srand(m_TimeManager.GetGameTime());

    m_strMapTileFolder = "maptile";
}

// Returns 0 when the system refuses the window, which StartUp treats as fatal. Without an option
// table the default option record gives the size and mode.
Platform::WindowHandle CDriverKernel::CreateMainWindow(Platform::InstanceHandle instance)
{
    using Framework::DriverKernel::Table::IOptionTable;
    Framework::DriverKernel::Table::OptionRecord option;
    if (IOptionTable::ms_pInstance != nullptr)
        option = IOptionTable::ms_pInstance->GetCurrent();

    Platform::WindowClass windowClass;
    windowClass.style = 0;
    windowClass.procedure = MainWndProc;
    windowClass.instance = instance;
    windowClass.icon = kIconResource;
    windowClass.background = kGrayBrush;
    windowClass.className = "Renderer";
    Platform::RegisterClass(windowClass);

    const int screenWidth = Platform::GetSystemMetrics(Platform::SM_CXSCREEN);
    const int screenHeight = Platform::GetSystemMetrics(Platform::SM_CYSCREEN);
    // Has to run before the rectangle is worked out, since it can change the width and height. A
    // corrected size goes back to the option table, so later readers see the size really used.
    if (FitDisplay(option, screenWidth, screenHeight) && IOptionTable::ms_pInstance != nullptr)
        IOptionTable::ms_pInstance->SetCurrent(option);

    Platform::Rect rect;
    // Centres the client area: 800 x 600 on a 1920 x 1080 screen gives left 560, top 240, right
    // 1360 and bottom 840. AdjustWindowRect then grows this outward by the frame.
    rect.left = (screenWidth - option.width) / 2;
    rect.top = (screenHeight - option.height) / 2;
    rect.right = rect.left + option.width;
    rect.bottom = rect.top + option.height;
    Platform::AdjustWindowRect(rect, kWindowStyle, false);
    // A window as large as the screen keeps its frame on it; a full-screen one has none.
    const int shiftX = option.mode == 0 && rect.left < 0 ? -rect.left : 0;
    // With a frame 31 high above and 8 below, a client height of 1041 on a 1080 screen starts at
    // 19 and the frame at -12. Shifting by 12 puts the window at exactly 0 to 1080 without
    // changing its size.
    const int shiftY = option.mode == 0 && rect.top < 0 ? -rect.top : 0;
    rect = {rect.left + shiftX, rect.top + shiftY, rect.right + shiftX, rect.bottom + shiftY};

    const Platform::WindowHandle window =
        Platform::CreateWindowEx(0, "Renderer", "Talmire", kWindowStyle, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, 0, instance);
    if (window == 0)
        return 0;

    // The window is created with the framed style in both modes; full-screen mode swaps it for the
    // popup style and removes the menu afterwards.
    if (option.mode != 0) {
        Platform::SetWindowLong(window, Platform::GWL_STYLE, static_cast<std::int32_t>(kFullScreenStyle));
        Platform::SetMenu(window, 0);
    } else {
        Platform::SetWindowLong(window, Platform::GWL_STYLE, static_cast<std::int32_t>(kWindowStyle));
    }
    return window;
}

// Corrects the size in place and returns true if it changed anything. An unusable size is replaced
// first and the screen limit applied second, so the defaults are cut down too on a small screen.
bool CDriverKernel::FitDisplay(Framework::DriverKernel::Table::OptionRecord& option, int screenWidth,
                               int screenHeight)
{
    using Framework::DriverKernel::Table::IOptionTable;
    const Framework::DriverKernel::Table::OptionRecord defaults;
    bool changed = false;
    // One bad value replaces both: 0 x 600 becomes the default width and the default height, so
    // the two always belong together.
    if (option.width <= 0 || option.height <= 0) {
        const Framework::DriverKernel::Table::OptionLine line =
            IOptionTable::ms_pInstance != nullptr ? IOptionTable::ms_pInstance->GetLineOf("display")
                                                  : Framework::DriverKernel::Table::OptionLine{};
        const std::string where = line.number > 0 ? Util::Format("bin/option.txt, line %d (\"%s\"): ", line.number,
                                                                 Util::Trim(line.text).c_str())
                                                  : std::string("bin/option.txt: ");
        const std::string text = where + Util::Format("a display of %d x %d cannot be shown; the game uses %d x %d.",
                                                      option.width, option.height, defaults.width, defaults.height);
        Platform::MessageBox(text.c_str(), "Display", Platform::BoxKind::Information);
        option.width = defaults.width;
        option.height = defaults.height;
        changed = true;
    }
    // The window with its frame stays inside the screen; a full-screen window has no frame.
    Platform::Rect frame{0, 0, 0, 0};
    // Adjusting an empty rectangle leaves just the frame's thickness. A result of -8, -31, 8, 8
    // means 16 by 39, so a 1920 x 1080 screen has room for a client area of 1904 x 1041.
    if (option.mode == 0)
        Platform::AdjustWindowRect(frame, kWindowStyle, false);
    const int widest = screenWidth - (frame.right - frame.left);
    const int tallest = screenHeight - (frame.bottom - frame.top);
    // If the screen size is unknown or smaller than the frame, the limit is zero or negative; the
    // size is then left alone instead of becoming unusable. The height follows the same rule.
    if (widest > 0 && option.width > widest) {
        option.width = widest;
        changed = true;
    }
    if (tallest > 0 && option.height > tallest) {
        option.height = tallest;
        changed = true;
    }
    return changed;
}

// The parts are joined without adding a separator, so DirectoryOf has to return a folder that ends
// in one. StartUp and the destructor both use this path, as a font must be removed under the name
// it was added with.
std::string CDriverKernel::FontPath() { return Util::DirectoryOf(Util::ModulePath()) + kFontFile; }

// Takes over the message in every case: it goes to the sink or, without one, is reported and
// deleted here. The caller must not touch it afterwards.
void CDriverKernel::PostMsg(Framework::System::IMessage* message)
{
    if (m_pMsgSink == nullptr) {
        // Nobody can take it before the message queue exists.
        REPORT_CHECK();
        delete message;
        return;
    }
    m_pMsgSink->Post(message);
}

// Text printed while no console exists is dropped without notice, for instance before StartUp has
// created the singletons.
void CDriverKernel::PrintConsole(const std::string& text)
{
    if (Framework::System::Support::IConsole::ms_pInstance != nullptr)
        Framework::System::Support::IConsole::ms_pInstance->Print(text);
}

void CDriverKernel::ExecuteConsole(const std::string& line)
{
    if (Framework::System::Support::IConsole::ms_pInstance != nullptr)
        Framework::System::Support::IConsole::ms_pInstance->Execute(line);
}

void CDriverKernel::SetSystemInfo(const std::string& key, const std::string& value)
{
    m_SystemInformation.Set(key, value);
}

// The listener is not owned and duplicates are not filtered: one added twice is asked twice for
// each message it does not take.
void CDriverKernel::AddWndEventListener(IWndEventListener* listener) { m_vecWndListeners.push_back(listener); }

void CDriverKernel::RemoveWndEventListener(IWndEventListener* listener)
{
    // Erases the first match, so a listener added twice needs two removals. An unknown listener is
    // ignored.
    auto it = std::find(m_vecWndListeners.begin(), m_vecWndListeners.end(), listener);
    if (it != m_vecWndListeners.end())
        m_vecWndListeners.erase(it);
}

// Asks the listeners in the order they were added, and the first to return true ends the handling
// with 0. A listener that takes WM_DESTROY therefore also prevents the quit message below. Since
// the loop runs over a copy, a listener removed by an earlier one is still called for this
// message, so its object has to live until the message is done.
Platform::LRESULT CDriverKernel::WndProc(Platform::WindowHandle window, std::uint32_t message,
                                         Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    // Listeners added or removed while a message is handled count from the next message on.
    const std::vector<IWndEventListener*> listeners = m_vecWndListeners;
    for (IWndEventListener* listener : listeners) {
        if (listener->OnWndMessage(message, wParam, lParam))
            return 0;
    }
    // The check for null matters during start-up: creating the window already sends messages here,
    // before StartUp has made the network manager.
    if (m_pNetworkManager != nullptr && m_pNetworkManager->OnWindowMessage({message, wParam, lParam}))
        return 0;
    if (message == Platform::WM_DESTROY) {
        // Puts WM_QUIT in the queue, which makes GetMessage return 0 and PumpMessages report the
        // end.
        Platform::PostQuitMessage(0);
        return 0;
    }
    return Platform::DefWindowProc(window, message, wParam, lParam);
}

// Handles what is waiting and returns false once the queue is empty, or true as soon as WM_QUIT is
// taken, which tells the caller to end its loop.
bool CDriverKernel::PumpMessages()
{
    Platform::Msg msg;
    // Peeking without removing leaves the message for GetMessage, which would otherwise wait for a
    // new one and hold up the caller's loop.
    while (Platform::PeekMessage(msg, 0, 0, 0, Platform::PM_NOREMOVE)) {
        if (Platform::GetMessage(msg, 0, 0, 0) == 0)
            return true;
        // A nonzero result means the message was used up as a shortcut key, so it must not be
        // translated and dispatched a second time.
        if (Platform::TranslateAccelerator(msg.hwnd, nullptr, msg) == 0) {
            Platform::TranslateMessage(msg);
            Platform::DispatchMessage(msg);
        }
    }
    return false;
}

// Without a measurer the width and height keep the values they came in with, so callers should set
// them beforehand.
void CDriverKernel::MeasureText(int font, const char* text, int& width, int& height)
{
    if (m_pTextMeasurer != nullptr)
        m_pTextMeasurer->MeasureText(font, text, width, height);
}

// Takes over the message like PostMsg, for callers that may run without a kernel; in that case it
// is deleted without a report.
void PostMessageToKernel(Framework::System::IMessage* message)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PostMsg(message);
    else
        delete message;
}
