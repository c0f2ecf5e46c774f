#pragma once
// The main window and the thread message queue, with the semantics and the numbering of the
// Win32 window system: window messages keep their well-known values,
// posted messages come before input, the quit message comes when nothing else is posted, and
// timer messages are made only when the queue is otherwise empty, one per due timer.

#include <cstdint>

namespace Platform {

using WindowHandle = std::uintptr_t;   // 0: no window
using InstanceHandle = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WndProc = LRESULT (*)(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam);

struct Msg {
    WindowHandle hwnd = 0;
    std::uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::uint32_t time = 0;
};

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct WindowClass {
    std::uint32_t style = 0;
    WndProc procedure = nullptr;
    InstanceHandle instance = 0;
    std::uint32_t icon = 0;        // icon resource number
    std::uint32_t background = 0;  // stock brush number
    const char* className = "";
};

// Window messages.
constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_CREATE = 0x0001;
constexpr std::uint32_t WM_DESTROY = 0x0002;
constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_ACTIVATE = 0x0006;
constexpr std::uint32_t WM_SETFOCUS = 0x0007;
constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr std::uint32_t WM_SETCURSOR = 0x0020;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_SYSCHAR = 0x0106;
constexpr std::uint32_t WM_TIMER = 0x0113;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr std::uint32_t WM_USER = 0x0400;

// Window styles.
constexpr std::uint32_t WS_POPUP = 0x80000000u;
constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
constexpr std::uint32_t WS_CAPTION = 0x00C00000u;  // border and dialog frame
constexpr std::uint32_t WS_BORDER = 0x00800000u;
constexpr std::uint32_t WS_DLGFRAME = 0x00400000u;
constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000u;
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000u;

constexpr int GWL_STYLE = -16;

// SetWindowPos options.
constexpr std::uint32_t SWP_NOSIZE = 0x0001;
constexpr std::uint32_t SWP_NOMOVE = 0x0002;
constexpr std::uint32_t SWP_NOZORDER = 0x0004;
constexpr std::uint32_t SWP_SHOWWINDOW = 0x0040;

// Screen metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;

// Peek options.
constexpr std::uint32_t PM_NOREMOVE = 0;
constexpr std::uint32_t PM_REMOVE = 1;

// Registers a window class by name; false when the name is taken or the procedure is missing.
bool RegisterClass(const WindowClass& windowClass);

// Creates a top-level window of a registered class; the rectangle is the outer (frame) rectangle.
// Sends WM_CREATE to the class procedure. Returns 0 when the class is unknown or the back end
// cannot make the window. The first window created is the main window.
WindowHandle CreateWindowEx(std::uint32_t exStyle, const char* className, const char* title,
                            std::uint32_t style, int x, int y, int width, int height,
                            WindowHandle parent, InstanceHandle instance);

// Sends WM_DESTROY to the window's procedure and removes the window and its timers.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

// The window rectangles: outer, and client in client coordinates (left and top 0).
bool GetWindowRect(WindowHandle window, Rect& rect);
bool GetClientRect(WindowHandle window, Rect& rect);

// Replaces a window long (GWL_STYLE only) and returns the previous value; 0 for others.
std::int32_t SetWindowLong(WindowHandle window, int index, std::int32_t value);
std::int32_t GetWindowLong(WindowHandle window, int index);
// Moves and sizes a window to an outer rectangle (the stacking order is not kept: the program
// has one window); SWP_NOMOVE keeps the position, SWP_NOSIZE the size, SWP_SHOWWINDOW makes it
// visible. False for an unknown window.
bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height,
                  std::uint32_t flags);
// Windows of this program carry no menus: removing one always succeeds.
bool SetMenu(WindowHandle window, std::uintptr_t menu);

// Widens a client rectangle to the outer rectangle of a window of the given style.
bool AdjustWindowRect(Rect& rect, std::uint32_t style, bool hasMenu);
int GetSystemMetrics(int index);

// Appends a message to the thread's posted messages. A message for an unknown window is refused.
bool PostMessage(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure at once and returns its result; 0 for an unknown window.
LRESULT SendMessage(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam);
// Asks for a WM_QUIT with the exit code once the posted messages are taken.
void PostQuitMessage(int exitCode);

// Looks for a message (window filter 0: any; range 0, 0: any) and copies it out; PM_REMOVE takes
// it from the queue. False when there is none.
bool PeekMessage(Msg& msg, WindowHandle filter, std::uint32_t first, std::uint32_t last,
                 std::uint32_t options);
// Waits for a message and takes it; returns 0 for WM_QUIT and non-zero otherwise.
int GetMessage(Msg& msg, WindowHandle filter, std::uint32_t first, std::uint32_t last);
// A WM_KEYDOWN of Escape, Enter, Backspace or Tab makes its WM_CHAR, taken next; true when one was
// made. Other characters come from the back end's text input.
bool TranslateMessage(const Msg& msg);
// The program uses no accelerator tables: returns 0 (not translated).
int TranslateAccelerator(WindowHandle window, const void* table, const Msg& msg);
// Calls the procedure of the message's window; thread messages (no window) are not dispatched.
LRESULT DispatchMessage(const Msg& msg);
// The default handling: WM_CLOSE destroys the window; everything else gives 0.
LRESULT DefWindowProc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam);

// Starts or restarts a timer of the window with a period in milliseconds; returns the id, or 0
// for an unknown window. Due timers make one WM_TIMER each when nothing else is queued.
std::uintptr_t SetTimer(WindowHandle window, std::uintptr_t id, std::uint32_t periodMs);
bool KillTimer(WindowHandle window, std::uintptr_t id);

// Forgets every window, class, timer and queued message (a new run of the program, or a test).
void ResetWindowSystem();

} // namespace Platform
