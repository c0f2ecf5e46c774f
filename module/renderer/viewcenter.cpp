/*
 * Builds the renderer and the doll stage, feeds main loop messages to console words, display
 * changes and then the stage, and measures the frame rate. A message first meets the view center;
 * what it doesn't take goes on to the stage. Both the "resolution" word and a display update end
 * in ChangeResolution, which replaces gamma and renderer around a window resize while the stage
 * lives on. The frame statistics are shared by the whole process, whereas the other state belongs
 * to one view center and is ready only after Initialize.
 */
#include "module/renderer/viewcenter.h"

#include <algorithm>
#include <cstdlib>

#include "framework/common/singleton.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/dollstage.h"
#include "module/renderer/gamma.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/message/displaymsg.h"
#include "module/renderer/rendermgr.h"
#include "module/resmanager/resource.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/runtime.h"
#include "module/system/time/time.h"
#include "module/system/util/util.h"
#include "module/ui/window.h"
#include "module/uihandler/handlers.h"
#include "platform/debug.h"
#include "platform/process.h"
#include "platform/window.h"

namespace {

namespace Kernel = Framework::Renderer::Kernel;

struct ViewWord {
    const char* word;
    int count;
};

// Each word appears in three places that must agree: here for registration, in the destructor for
// removal and in OnConsoleCommand for its effect. A word missing from the destructor's list would
// stay registered after the view center is gone.
constexpr ViewWord kViewWords[] = {
    {"test_nullexception", 0}, {"test_stackwalk", 0}, {"test_timerate", 1}, {"test_window", 0},
    {"release_res", 1},        {"sleep", 1},          {"resolution", 4},
};

constexpr std::uint32_t kWindowedStyle = Platform::WS_VISIBLE | Platform::WS_CAPTION | Platform::WS_SYSMENU |
                                         Platform::WS_THICKFRAME | Platform::WS_MINIMIZEBOX;
constexpr std::uint32_t kFullScreenStyle = Platform::WS_POPUP | Platform::WS_VISIBLE | Platform::WS_SYSMENU;

// The frame rate measured over about a second, kept once per process.
struct FrameStatistics {
    std::uint32_t secondStart = 0;
    // Not reset with the other counters at each report, so the interval that spans a report counts
    // towards the next one.
    std::uint32_t previousFrame = 0;
    // In milliseconds; 0 until a second frame has been seen, and again right after each report.
    std::uint32_t longestInterval = 0;
    std::uint32_t frames = 0;
    bool started = false;
};

FrameStatistics g_frameStatistics;

class CViewCenter final : public IViewCenter {
public:
    CViewCenter() = default;
    ~CViewCenter() override;

    void Initialize();
    bool OnMessage(Framework::System::IMessage* message) override;
    void RenderFrame() override;

private:
    bool OnConsoleCommand(const CConsoleCommandMsg& command);
    // Replaces gamma and renderer for the new size; a width or height of 0 or less leaves
    // everything as it was.
    void ChangeResolution(std::int32_t width, std::int32_t height);

    IDollStage* m_pDollStage = nullptr;
    // Held for its lifetime only: it is created, replaced and deleted here, but no method draws
    // through it directly.
    IRenderer* m_pRenderer = nullptr;
    // Milliseconds to sleep on each time message; 0 means no sleep.
    std::uint32_t m_dwSleep = 0;
    Framework::UI::IWindow* m_pTestWindow = nullptr;
};

void CreateGamma()
{
    // A gamma provider that already exists is kept, so this can run both at start and after each
    // resolution change.
    Framework::Common::CreateIfAbsent<Framework::Renderer::IGamma, Framework::Renderer::Gamma::Provider>();
}

void DestroyGamma() { Framework::Common::DestroyIfPresent<Framework::Renderer::IGamma>(); }

IRenderer* CreateRenderer()
{
    IRenderer* renderer = new CRenderMgr();
    renderer->Init();
    return renderer;
}

void CViewCenter::Initialize()
{
    CreateGamma();
    m_pRenderer = CreateRenderer();
    // The stage is made after the renderer and deleted before it in the destructor.
    m_pDollStage = CreateDollStage();
    if (ICommandFilter* commands = Kernel::Commands()) {
        for (const ViewWord& entry : kViewWords)
            commands->Register(entry.word, entry.count);
    }
}

CViewCenter::~CViewCenter()
{
    Framework::UI::Window::Factory::Destroy(m_pTestWindow);
    if (ICommandFilter* commands = Kernel::Commands()) {
        for (const char* word :
             {"sleep", "release_res", "test_window", "test_nullexception", "test_stackwalk", "test_timerate", "resolution"})
            commands->Unregister(word);
    }
    DestroyGamma();
    delete m_pDollStage;
    delete m_pRenderer;
}

// Returning true ends the message's way; a break hands it to the stage. Console words not known
// here therefore still reach the stage.
bool CViewCenter::OnMessage(Framework::System::IMessage* message)
{
    using Framework::ViewCenter::Message::Display::UpdateDisplay;
    switch (message->GetType()) {
    case CTimeMsg::kType:
        // Slows the main loop on purpose, then lets the time message go on to the stage.
        if (m_dwSleep != 0)
            Platform::Sleep(m_dwSleep);
        break;
    case CConsoleCommandMsg::kType:
        // The type code alone doesn't prove the class, so the cast is checked before any field is
        // read.
        if (const auto* command = dynamic_cast<const CConsoleCommandMsg*>(message);
            command != nullptr && OnConsoleCommand(*command))
            return true;
        break;
    case UpdateDisplay::kType:
        if (const auto* display = dynamic_cast<const UpdateDisplay*>(message)) {
            // The message counts as taken even when the size is refused, and the window positions
            // are reset all the same.
            ChangeResolution(display->m_nWidth, display->m_nHeight);
            if (auto* windows = Framework::UIHandler::IWndManager::ms_pInstance)
                windows->ResetPositions();
            return true;
        }
        break;
    default: break;
    }
    return m_pDollStage != nullptr && m_pDollStage->OnMessage(message);
}

void CViewCenter::RenderFrame()
{
    FrameStatistics& stats = g_frameStatistics;
    const std::uint32_t now = Kernel::Now();
    const bool first = !stats.started;
    if (first) {
        stats.secondStart = now;
        stats.previousFrame = now;
        stats.started = true;
    }
    // The first frame has no predecessor: previousFrame was just set to now, which makes this 0.
    const std::uint32_t interval = now - stats.previousFrame;
    stats.longestInterval = first ? interval : std::max(stats.longestInterval, interval);
    ++stats.frames;
    stats.previousFrame = now;
    // Reports once more than 1000 ms have passed: with a start at 5000, a frame at 6000 only
    // counts and one at 6001 reports. If that was the 61st frame, FPS is 61 * 1000 / 1001, about
    // 60.94.
    if (stats.secondStart + 1000 < now) {
        const double elapsed = static_cast<double>(now - stats.secondStart);
        Kernel::SetInfo("FPS", Util::Format("%f", static_cast<double>(stats.frames) * 1000.0 / elapsed));
        // The rate the slowest frame alone would give: a longest interval of 40 ms shows 25. The
        // test for 0 keeps the division defined when all frames fell in the same millisecond.
        Kernel::SetInfo("DelayFPS", Util::Format("%f", stats.longestInterval != 0
                                                           ? 1000.0 / static_cast<double>(stats.longestInterval)
                                                           : 0.0));
        stats.frames = 0;
        stats.longestInterval = 0;
        stats.secondStart = now;
    }
    if (m_pDollStage != nullptr)
        m_pDollStage->RenderFrame();
}

// True for every known word, even when its arguments were refused, so that the stage doesn't see
// it as well.
bool CViewCenter::OnConsoleCommand(const CConsoleCommandMsg& command)
{
    const std::string& word = command.word;
    const auto integer = [&](std::uint32_t index) { return System::ToLong(command.GetArg(index).c_str()); };
    if (word == "test_nullexception") {
        // Hands control to the crash handling, as a fault would.
        Platform::DebugTrap("test_nullexception");
    } else if (word == "test_stackwalk") {
        System::NullTrace("Test");
    } else if (word == "test_timerate") {
        Framework::System::Time::Debug::Replace(static_cast<float>(System::ToDouble(command.GetArg(0).c_str())));
    } else if (word == "test_window") {
        // The previous test window goes first, so repeating the word leaves one window rather than
        // a pile of them.
        Framework::UI::Window::Factory::Destroy(m_pTestWindow);
        m_pTestWindow = Framework::UI::Window::Factory::Build("UI/Test/ui_test.txt");
    } else if (word == "release_res") {
        using Framework::ResManager::IResource;
        // Removes only units that are loaded and have no holders; a resource in use stays.
        if (IResource::IRepository::ms_pInstance != nullptr)
            IResource::IRepository::ms_pInstance->RemoveByName(command.GetArg(0));
    } else if (word == "sleep") {
        const long sleep = integer(0);
        // "sleep 0" switches the delay off; a negative number is reported and the former delay
        // stays in force.
        if (sleep >= 0)
            m_dwSleep = static_cast<std::uint32_t>(sleep);
        else
            Kernel::Print(Util::Format("sleep: %ld is no time", sleep));
    } else if (word == "resolution") {
        ChangeResolution(static_cast<std::int32_t>(integer(0)), static_cast<std::int32_t>(integer(1)));
        if (auto* windows = Framework::UIHandler::IWndManager::ms_pInstance)
            windows->ResetPositions();
    } else {
        return false;
    }
    return true;
}

void CViewCenter::ChangeResolution(std::int32_t width, std::int32_t height)
{
    // Checked before anything is torn down, so a refused size leaves the running renderer
    // untouched.
    if (width <= 0 || height <= 0) {
        Kernel::Print(Util::Format("resolution: %d x %d is no window size", width, height));
        return;
    }
    const Framework::DriverKernel::Table::OptionRecord option = Kernel::Options();
    // The old gamma and renderer go before the window changes, and their successors are made only
    // once it has its new size. The pointer is null in between.
    DestroyGamma();
    delete m_pRenderer;
    m_pRenderer = nullptr;
    // The property holds the handle as hexadecimal text: "1A2B" gives 6699, and text without
    // leading hex digits gives 0.
    const auto window =
        static_cast<Platform::WindowHandle>(std::strtoull(Kernel::Property("WindowHandle").c_str(), nullptr, 16));

    // Centred on the screen; a window larger than the screen starts left of and above it.
    Platform::Rect rect;
    // On a 1920 x 1080 screen, 1280 x 720 gives left 320 and top 180, hence right 1600 and bottom
    // 900. A width of 2560 would give left -320.
    rect.left = (Platform::GetSystemMetrics(Platform::SM_CXSCREEN) - width) / 2;
    rect.top = (Platform::GetSystemMetrics(Platform::SM_CYSCREEN) - height) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    if (option.mode != 0) {
        Platform::SetWindowLong(window, Platform::GWL_STYLE, static_cast<std::int32_t>(kFullScreenStyle));
        Platform::SetMenu(window, 0);
    } else {
        Platform::SetWindowLong(window, Platform::GWL_STYLE, static_cast<std::int32_t>(kWindowedStyle));
    }
    Platform::AdjustWindowRect(rect, kWindowedStyle, false);
    Platform::SetWindowPos(window, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           Platform::SWP_SHOWWINDOW);

    CreateGamma();
    m_pRenderer = CreateRenderer();
    // Comes last, so the handlers refresh with the new renderer in place.
    if (auto* handlers = Framework::UI::IUIHandler::IReference::ms_pInstance)
        handlers->RefreshAll();
}

} // namespace

IViewCenter* CreateViewCenter()
{
    auto* center = new CViewCenter();
    center->Initialize();
    return center;
}
