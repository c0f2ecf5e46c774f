// The window system: classes, windows, the thread message queue and window timers, over the
// installed back end.

#include "platform/window.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/memory_backend.h"
#include "platform/modal_wait.h"
#include "platform/process.h"
#include "platform/render.h"
#include "platform/socket_backend.h"

namespace Platform {

namespace {

// Runs a small window system in one shared state object: window records, two message queues,
// timers, key state and cursor. Each PeekMessage first gathers the back end's input, a close
// request and the sockets' events, then looks in the posted queue, the input queue, the quit flag
// and the timers, in that order. DispatchMessage hands the message to the window's procedure,
// which runs on the caller's stack. Key state and composition text change only when an input
// message is removed, so they match what the program has seen. Records hold outer rectangles,
// while the back end is given client rectangles.
struct WindowRecord {
    WndProc procedure = nullptr;
    std::uint32_t style = 0;
    Rect outer;
    ImmContext inputContext = 0;  // 0: text input off
};

struct Composition {
    std::string result;
    std::string composition;
};

constexpr std::uint8_t kKeyDown = 0x80;
constexpr std::uint8_t kKeyToggled = 0x01;

// A window and id pair has at most one record. The due time is a point on the back end's wrapping
// 32-bit millisecond counter, not a span.
struct TimerRecord {
    WindowHandle window;
    std::uintptr_t id;
    std::uint32_t period;
    std::uint32_t due;
};

// Kept outside WindowSystem because a signal handler writes it: State may allocate on first use,
// which a handler must not do.
volatile std::sig_atomic_t g_closeRequested = 0;

struct WindowSystem final : IInputSink {
    std::unique_ptr<IBackend> backend;
    std::map<std::string, WindowClass> classes;
    std::map<WindowHandle, WindowRecord> windows;
    // Grows by 0x10 for each attempt to create a window and is not set back by Reset, so a stale
    // handle from before a reset does not match a newer window.
    WindowHandle nextHandle = 0xA0010;
    WindowHandle mainWindow = 0;
    std::deque<Msg> posted;
    // Kept apart from the posted messages because those are served first and leave the key state
    // untouched.
    std::deque<Msg> input;
    bool quitPending = false;
    int quitCode = 0;
    std::vector<TimerRecord> timers;
    std::uint8_t keys[256] = {};
    std::deque<Composition> compositions;  // one per queued WM_IME_COMPOSITION, in order
    // The text of the last WM_IME_COMPOSITION removed from the queue; ImmGetCompositionString
    // reads it.
    Composition currentComposition;
    std::uintptr_t cursor = 1;
    int cursorCount = 0;

    // The time stamp is that of the gathering, not of the moment the user acted.
    void PushInput(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        input.push_back(Msg{window, message, wParam, lParam, backend->Milliseconds()});
    }

    void PushComposition(WindowHandle window, LPARAM bits, const std::string& result,
                         const std::string& composition) override
    {
        // The text and its message are queued in step. Taken drops one text per message removed,
        // so pushing one without the other would pair later messages with the wrong text.
        compositions.push_back(Composition{result, composition});
        PushInput(window, WM_IME_COMPOSITION, 0, bits);
    }

    // Sends no WM_DESTROY and keeps the back end, which InstallBackend replaces separately.
    void Reset()
    {
        classes.clear();
        windows.clear();
        mainWindow = 0;
        posted.clear();
        input.clear();
        quitPending = false;
        quitCode = 0;
        timers.clear();
        std::fill(std::begin(keys), std::end(keys), std::uint8_t{0});
        compositions.clear();
        currentComposition = Composition{};
        cursor = 1;
        cursorCount = 0;
    }
};

WindowSystem& State()
{
    static WindowSystem system;
    if (!system.backend)
        system.backend = std::make_unique<MemoryBackend>();
    return system;
}

// The pointer stays good while other windows are created or destroyed, but not past the
// destruction of this one. A procedure called in between may do just that.
WindowRecord* FindWindow(WindowHandle window)
{
    auto& windows = State().windows;
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : &it->second;
}

bool Matches(const Msg& msg, WindowHandle filter, std::uint32_t first, std::uint32_t last)
{
    if (filter != 0 && msg.hwnd != filter)
        return false;
    // A range of 0 to 0 lets every message through, just as a filter of 0 lets every window
    // through.
    if (first == 0 && last == 0)
        return true;
    return msg.message >= first && msg.message <= last;
}

// Collects the back end's input, a pending close request and the sockets' events.
void Gather()
{
    WindowSystem& system = State();
    // The flag is cleared before the message is pushed, so a signal that arrives afterwards counts
    // as a new request. Without a main window the request is dropped.
    if (g_closeRequested) {
        g_closeRequested = 0;
        if (system.mainWindow != 0)
            system.PushInput(system.mainWindow, WM_CLOSE, 0, 0);
    }
    system.backend->PollInput(system);
    // Socket events land in the posted queue, so the program gets them ahead of the input
    // collected just above.
    PollSockets();
}

// Brings the thread's input state up to the message just taken from the queue.
void Taken(const Msg& msg)
{
    WindowSystem& system = State();
    auto setKey = [&](WPARAM key, bool down) {
        std::uint8_t& state = system.keys[key & 0xFF];
        // The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it
        // alone. From 0x00, a press gives 0x81, a repeat 0x81, the release 0x01, the next press
        // 0x80 and its release 0x00.
        if (down && !(state & kKeyDown))
            state ^= kKeyToggled;
        state = down ? (state | kKeyDown) : (state & ~kKeyDown);
    };
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: setKey(msg.wParam, true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: setKey(msg.wParam, false); break;
    case WM_LBUTTONDOWN: setKey(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: setKey(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: setKey(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: setKey(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: setKey(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: setKey(VK_MBUTTON, false); break;
    case WM_IME_COMPOSITION:
        // A composition message pushed through plain PushInput brings no text of its own; with
        // none queued the current one stays.
        if (!system.compositions.empty()) {
            system.currentComposition = std::move(system.compositions.front());
            system.compositions.pop_front();
        }
        break;
    default: break;
    }
}

bool TakeFrom(std::deque<Msg>& queue, Msg& msg, WindowHandle filter, std::uint32_t first,
              std::uint32_t last, bool remove)
{
    // Takes the oldest match and may remove it from the middle, leaving messages the filter
    // rejects in their order. The return must follow the erase at once, as the erase invalidates
    // the iterator.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!Matches(*it, filter, first, last))
            continue;
        msg = *it;
        if (remove)
            queue.erase(it);
        return true;
    }
    return false;
}

// Timer messages are made on demand and never queued, so a slow program does not find a pile of
// them waiting.
bool TakeTimer(Msg& msg, WindowHandle filter, std::uint32_t first, std::uint32_t last, bool remove)
{
    WindowSystem& system = State();
    const std::uint32_t now = system.backend->Milliseconds();
    for (TimerRecord& timer : system.timers) {
        // The signed difference keeps the comparison right when the counter wraps. With now
        // 0xFFFFFFFE and due 5 it is -7, so the timer has 7 ms to go.
        if (static_cast<std::int32_t>(now - timer.due) < 0)
            continue;
        Msg candidate{timer.window, WM_TIMER, timer.id, 0, now};
        if (!Matches(candidate, filter, first, last))
            continue;
        msg = candidate;
        // The next period counts from now, so missed ones collapse into one message. A 100 ms
        // timer due at 1000 but taken at 1350 is next due at 1450. A mere look leaves it due.
        if (remove)
            timer.due = now + timer.period;
        return true;
    }
    return false;
}

// Milliseconds until the next timer is due, at most the given limit.
std::uint32_t TimeToNextTimer(std::uint32_t limit)
{
    WindowSystem& system = State();
    const std::uint32_t now = system.backend->Milliseconds();
    std::uint32_t wait = limit;
    for (const TimerRecord& timer : system.timers) {
        const std::int32_t left = static_cast<std::int32_t>(timer.due - now);
        if (left <= 0)
            return 0;
        // The shortest time wins: with a limit of 10 and timers 25 and 4 ms away the answer is 4.
        if (static_cast<std::uint32_t>(left) < wait)
            wait = static_cast<std::uint32_t>(left);
    }
    return wait;
}

// Frame sizes of the classic window frame.
int FrameMetric(int index)
{
    switch (index) {
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    default: return 0;
    }
}

Rect ClientOf(const Rect& outer, std::uint32_t style)
{
    // Adjusting an empty rectangle yields the frame's offsets on each side. A thick frame with a
    // caption gives -4, -23, 4, 4, so an outer 0, 0, 640, 480 has the client area 4, 23, 636, 476.
    Rect frame{0, 0, 0, 0};
    AdjustWindowRect(frame, style, false);
    return Rect{outer.left - frame.left, outer.top - frame.top, outer.right - frame.right,
                outer.bottom - frame.bottom};
}

void CloseSignalHandler(int signal)
{
    if (InModalWait()) {
        // Ends the program by the signal once this handler returns, and the wait's processes first.
        EndModalWaitChildren();
        // The default action must be back before the raise, or the signal would only run this
        // handler again. The signal is blocked while its handler runs, so the raised one is
        // delivered on return.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_closeRequested = 1;
}

} // namespace

void InstallBackend(std::unique_ptr<IBackend> backend)
{
    WindowSystem& system = State();
    // Windows, queues and timers belong to the old back end, so they go before it is replaced.
    system.Reset();
    system.backend = std::move(backend);
    if (!system.backend)
        system.backend = std::make_unique<MemoryBackend>();
}

IBackend& Backend() { return *State().backend; }

std::unique_ptr<IRenderSystem> CreateRenderSystem()
{
    WindowSystem& system = State();
    // A render system draws into the main window, so at least one window must have been created
    // first.
    if (system.mainWindow == 0)
        return nullptr;
    return system.backend->CreateRenderSystem(system.mainWindow);
}

// As in SetWindowGammaRamp, the back end is asked only about a window that has a record.
bool GetWindowGammaRamp(WindowHandle window, GammaRamp& ramp)
{
    return FindWindow(window) != nullptr && State().backend->GetGammaRamp(window, ramp);
}

bool SetWindowGammaRamp(WindowHandle window, const GammaRamp& ramp)
{
    return FindWindow(window) != nullptr && State().backend->SetGammaRamp(window, ramp);
}

MemoryBackend& InstallMemoryBackend()
{
    auto backend = std::make_unique<MemoryBackend>();
    // Stays valid until another back end is installed, since moving the owner does not move the
    // object.
    MemoryBackend& result = *backend;
    InstallBackend(std::move(backend));
    return result;
}

void ResetWindowSystem() { State().Reset(); }

void InstallCloseSignals()
{
    struct sigaction action {};
    action.sa_handler = CloseSignalHandler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted go on instead of failing with EINTR; the
    // request itself is noticed at the next Gather.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool RegisterClass(const WindowClass& windowClass)
{
    if (windowClass.procedure == nullptr || windowClass.className == nullptr)
        return false;
    // The first registration of a name wins; a second one changes nothing and returns false.
    return State().classes.emplace(windowClass.className, windowClass).second;
}

WindowHandle CreateWindowEx(std::uint32_t, const char* className, const char* title,
                            std::uint32_t style, int x, int y, int width, int height, WindowHandle,
                            InstanceHandle)
{
    WindowSystem& system = State();
    auto cls = system.classes.find(className ? className : "");
    if (cls == system.classes.end())
        return 0;
    // The handle is used up even when the back end refuses the window, so a failed attempt leaves
    // a gap.
    const WindowHandle handle = system.nextHandle;
    system.nextHandle += 0x10;
    WindowRecord record;
    // Any non-zero context means text input is on, so a new window starts with it on, using its
    // own handle as the value.
    record.inputContext = handle;
    record.procedure = cls->second.procedure;
    record.style = style;
    record.outer = Rect{x, y, x + width, y + height};
    // The back end comes before the record: if it refuses, no window is left behind and no
    // WM_CREATE is sent.
    if (!system.backend->CreateNativeWindow(handle, title ? title : "", ClientOf(record.outer, style),
                                            style))
        return 0;
    system.windows.emplace(handle, record);
    if (system.mainWindow == 0)
        system.mainWindow = handle;
    // Called only now because the procedure may already use its handle, which needs the record in
    // the map. The local copy is used, so it does not matter if the procedure destroys the window.
    // Its answer is ignored.
    record.procedure(handle, WM_CREATE, 0, 0);
    return handle;
}

bool DestroyWindow(WindowHandle window)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
        return false;
    // Sent while the record, the timers and the native window still exist, so the procedure can
    // use its handle for a last time.
    record->procedure(window, WM_DESTROY, 0, 0);
    WindowSystem& system = State();
    std::erase_if(system.timers, [window](const TimerRecord& t) { return t.window == window; });
    // Messages still queued for the window are not removed. When dispatched later they find no
    // record, and SendMessage returns 0.
    system.windows.erase(window);
    // The next window created then becomes the main window.
    if (system.mainWindow == window)
        system.mainWindow = 0;
    system.backend->DestroyNativeWindow(window);
    return true;
}

bool IsWindow(WindowHandle window) { return FindWindow(window) != nullptr; }

bool GetWindowRect(WindowHandle window, Rect& rect)
{
    const WindowRecord* record = FindWindow(window);
    if (record == nullptr)
        return false;
    rect = record->outer;
    return true;
}

bool GetClientRect(WindowHandle window, Rect& rect)
{
    const WindowRecord* record = FindWindow(window);
    if (record == nullptr)
        return false;
    // Only the size is reported, with the origin at 0, 0. The outer 640 by 480 window with thick
    // frame and caption gives 632 by 453.
    const Rect client = ClientOf(record->outer, record->style);
    rect = Rect{0, 0, client.right - client.left, client.bottom - client.top};
    return true;
}

std::int32_t SetWindowLong(WindowHandle window, int index, std::int32_t value)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr || index != GWL_STYLE)
        return 0;
    // A previous style of 0 looks the same as a failure to the caller. The outer rectangle is
    // kept, so a changed frame changes the size GetClientRect reports.
    const auto previous = static_cast<std::int32_t>(record->style);
    record->style = static_cast<std::uint32_t>(value);
    State().backend->SetNativeStyle(window, record->style);
    return previous;
}

std::int32_t GetWindowLong(WindowHandle window, int index)
{
    const WindowRecord* record = FindWindow(window);
    if (record == nullptr || index != GWL_STYLE)
        return 0;
    return static_cast<std::int32_t>(record->style);
}

bool SetWindowPos(WindowHandle window, WindowHandle, int x, int y, int width, int height, std::uint32_t flags)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
        return false;
    Rect& outer = record->outer;
    // The move comes first and keeps the size, then the size is measured from the new corner.
    // Moving 10, 10, 110, 60 to 200, 50 gives 200, 50, 300, 100; resizing it to 80 by 40 then
    // gives 280, 90 as the far corner.
    if (!(flags & SWP_NOMOVE)) {
        outer = Rect{x, y, x + (outer.right - outer.left), y + (outer.bottom - outer.top)};
    }
    if (!(flags & SWP_NOSIZE)) {
        outer.right = outer.left + width;
        outer.bottom = outer.top + height;
    }
    IBackend& backend = *State().backend;
    if ((flags & SWP_SHOWWINDOW) && !(record->style & WS_VISIBLE)) {
        record->style |= WS_VISIBLE;
        backend.SetNativeStyle(window, record->style);
    }
    // Comes after any style change, so the client rectangle and the style the back end holds
    // agree. It is sent even when neither position nor size was asked to change.
    backend.SetNativeRect(window, ClientOf(outer, record->style));
    return true;
}

bool SetMenu(WindowHandle window, std::uintptr_t) { return IsWindow(window); }

bool AdjustWindowRect(Rect& rect, std::uint32_t style, bool hasMenu)
{
    int cx = 0, cy = 0;
    // The widest frame wins, and only one of the three is added.
    if (style & WS_THICKFRAME) {
        cx = FrameMetric(SM_CXFRAME);
        cy = FrameMetric(SM_CYFRAME);
    } else if (style & WS_DLGFRAME) {
        cx = FrameMetric(SM_CXDLGFRAME);
        cy = FrameMetric(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        cx = FrameMetric(SM_CXBORDER);
        cy = FrameMetric(SM_CYBORDER);
    }
    rect.left -= cx;
    rect.right += cx;
    rect.top -= cy;
    rect.bottom += cy;
    // WS_CAPTION is made of the border and dialog frame bits, so both must be set; a plain dialog
    // frame gets no title bar.
    if ((style & WS_CAPTION) == WS_CAPTION)
        rect.top -= FrameMetric(SM_CYCAPTION);
    if (hasMenu)
        rect.top -= FrameMetric(SM_CYCAPTION);
    return true;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return Backend().ScreenWidth();
    case SM_CYSCREEN: return Backend().ScreenHeight();
    default: return FrameMetric(index);
    }
}

bool PostMessage(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // Window 0 is allowed: such a message belongs to no window, and DispatchMessage drops it.
    if (window != 0 && !IsWindow(window))
        return false;
    WindowSystem& system = State();
    system.posted.push_back(Msg{window, message, wParam, lParam, system.backend->Milliseconds()});
    return true;
}

LRESULT SendMessage(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    const WindowRecord* record = FindWindow(window);
    if (record == nullptr)
        return 0;
    // Runs at once, past both queues, so it overtakes messages already posted. The record is not
    // touched after the call, as the procedure may have destroyed the window.
    return record->procedure(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    // Only a flag is set, so messages already queued are still delivered before WM_QUIT. A second
    // call before then replaces the exit code.
    State().quitPending = true;
    State().quitCode = exitCode;
}

bool PeekMessage(Msg& msg, WindowHandle filter, std::uint32_t first, std::uint32_t last,
                 std::uint32_t options)
{
    WindowSystem& system = State();
    const bool remove = (options & PM_REMOVE) != 0;
    Gather();
    if (TakeFrom(system.posted, msg, filter, first, last, remove))
        return true;
    if (TakeFrom(system.input, msg, filter, first, last, remove)) {
        // Posted messages do not come this way, so a posted WM_KEYDOWN does not change what
        // GetKeyState reports.
        if (remove)
            Taken(msg);
        return true;
    }
    // WM_QUIT ignores the window and range filters. It goes ahead of the timers, so one that is
    // due again and again cannot hold it back.
    if (system.quitPending) {
        msg = Msg{0, WM_QUIT, static_cast<WPARAM>(system.quitCode), 0, system.backend->Milliseconds()};
        if (remove)
            system.quitPending = false;
        return true;
    }
    return TakeTimer(msg, filter, first, last, remove);
}

int GetMessage(Msg& msg, WindowHandle filter, std::uint32_t first, std::uint32_t last)
{
    // The cap in milliseconds bounds how late a close request or socket event is seen, as both are
    // looked at only when PeekMessage runs.
    constexpr std::uint32_t kLongestWait = 10;
    while (!PeekMessage(msg, filter, first, last, PM_REMOVE))
        State().backend->WaitInput(TimeToNextTimer(kLongestWait));
    return msg.message == WM_QUIT ? 0 : 1;
}

bool TranslateMessage(const Msg& msg)
{
    if (msg.message != WM_KEYDOWN)
        return false;
    // For these four keys the virtual key code equals the character code, so wParam carries over
    // unchanged. No WM_CHAR is made here for other keys.
    switch (msg.wParam) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE: break;
    default: return false;
    }
    // The character comes next, before anything queued after the key.
    State().posted.push_front(Msg{msg.hwnd, WM_CHAR, msg.wParam, msg.lParam, msg.time});
    return true;
}

int TranslateAccelerator(WindowHandle, const void*, const Msg&) { return 0; }

LRESULT DispatchMessage(const Msg& msg)
{
    if (msg.hwnd == 0)
        return 0;
    return SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

LRESULT DefWindowProc(WindowHandle window, std::uint32_t message, WPARAM, LPARAM)
{
    // Closing thus leads to WM_DESTROY in the window's own procedure, and the handle is no longer
    // valid on return.
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

std::uintptr_t SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t periodMs)
{
    if (!IsWindow(window))
        return 0;
    WindowSystem& system = State();
    // Setting an existing timer again restarts it from now with the new period. Periods must stay
    // below 0x80000000 ms, or the signed comparison in TakeTimer would see them as already due.
    const std::uint32_t due = system.backend->Milliseconds() + periodMs;
    for (TimerRecord& timer : system.timers) {
        if (timer.window == window && timer.id == id) {
            timer.period = periodMs;
            timer.due = due;
            return id;
        }
    }
    system.timers.push_back(TimerRecord{window, id, periodMs, due});
    return id;
}

bool KillTimer(WindowHandle window, std::uintptr_t id)
{
    auto& timers = State().timers;
    // No WM_TIMER can arrive afterwards through the timer list, since none is waiting in a queue.
    return std::erase_if(timers, [&](const TimerRecord& t) { return t.window == window && t.id == id; }) > 0;
}

} // namespace Platform

namespace Platform {

std::int16_t GetKeyState(int virtualKey)
{
    // The cast keeps the index within the 256 entries. Bit 15 makes the result negative while the
    // key is down: a stored 0x81 becomes 0x8001, or -32767.
    const std::uint8_t state = State().keys[static_cast<std::uint8_t>(virtualKey)];
    std::uint16_t result = 0;
    if (state & kKeyDown)
        result |= 0x8000u;
    if (state & kKeyToggled)
        result |= 1u;
    return static_cast<std::int16_t>(result);
}

std::uintptr_t SetCursor(std::uintptr_t cursor)
{
    WindowSystem& system = State();
    const std::uintptr_t previous = system.cursor;
    system.cursor = cursor;
    // The pointer shows only with a non-zero cursor and a count of at least 0, so SetCursor cannot
    // undo a hide made by ShowCursor.
    system.backend->SetCursorVisible(cursor != 0 && system.cursorCount >= 0);
    return previous;
}

int ShowCursor(bool show)
{
    WindowSystem& system = State();
    // Calls nest: two hides take the count from 0 to -2, and the pointer returns only after two
    // shows.
    system.cursorCount += show ? 1 : -1;
    system.backend->SetCursorVisible(system.cursor != 0 && system.cursorCount >= 0);
    return system.cursorCount;
}

ImmContext ImmGetContext(WindowHandle window)
{
    const WindowRecord* record = FindWindow(window);
    return record == nullptr ? 0 : record->inputContext;
}

bool ImmReleaseContext(WindowHandle window, ImmContext context)
{
    // Nothing is held by ImmGetContext, so there is nothing to free; only the arguments are
    // checked.
    return IsWindow(window) && context != 0;
}

ImmContext ImmAssociateContext(WindowHandle window, ImmContext context)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
        return 0;
    const ImmContext previous = record->inputContext;
    record->inputContext = context;
    // Context 0 turns text input off. Passing the returned value back later restores the earlier
    // state.
    State().backend->SetTextInput(window, context != 0);
    return previous;
}

long ImmGetCompositionString(ImmContext context, LPARAM index, void* buffer, std::uint32_t size)
{
    if (context == 0)
        return 0;
    // The context only has to be non-zero; the text is the same for all windows.
    const Composition& current = State().currentComposition;
    const std::string* text = nullptr;
    if (index == GCS_RESULTSTR)
        text = &current.result;
    else if (index == GCS_COMPSTR)
        text = &current.composition;
    else
        return 0;
    // Without a buffer the answer is the full length in bytes, so a caller can ask for the size
    // first.
    if (buffer == nullptr || size == 0)
        return static_cast<long>(text->size());
    // Longer text is cut and no terminator is added: 6 bytes into a buffer of 4 copies 4 and
    // returns 4.
    const std::size_t count = text->size() < size ? text->size() : size;
    std::memcpy(buffer, text->data(), count);
    return static_cast<long>(count);
}

} // namespace Platform
