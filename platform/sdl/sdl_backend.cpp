// The SDL back end of the real program: native windows, input events and the desktop size.

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/debug.h"
#include "platform/gl/gl_render.h"
#include "platform/input.h"
#include "platform/native_clock.h"
#include "platform/render.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_window.h"

namespace Platform {

namespace {

// The display library calls this when the connection to the display is gone, and would end the
// process through exit() if it returned: the teardown then waits on the dead display for ever. The
// program ends here instead, at once, with a report and status 1.
int OnDisplayLost(void*)
{
    // An array rather than a pointer, so sizeof gives the text's length at compile time; the one
    // taken off is the closing zero byte.
    static const char kReport[] = "Talmire: the connection to the display was lost; the program ends.\n";
    (void)!write(STDERR_FILENO, kReport, sizeof(kReport) - 1);
    // _exit runs no exit handlers or static destructors and flushes no stdio buffers, which is why
    // the report goes out through write.
    _exit(1);
}

// On X11, routes the loss of the display to OnDisplayLost. The display library is the one SDL has
// loaded; nothing happens on other video drivers.
void WatchDisplayLoss()
{
    // The name is null until SDL's video has started, so this has to run after SDL_Init.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return;
    void* library = SDL_LoadObject("libX11.so.6");  // stays loaded: SDL holds it too
    if (library == nullptr)
        return;
    using IoErrorHandler = int (*)(void*);
    using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
    // Looked up by name at run time, so the program itself needs no link to libX11; the earlier
    // handler that the call returns is dropped.
    auto set = reinterpret_cast<SetIoErrorHandler>(SDL_LoadFunction(library, "XSetIOErrorHandler"));
    if (set != nullptr)
        set(OnDisplayLost);
}

// Keeps the program's window handles beside their SDL windows and turns SDL's events into window
// messages. Calls from the program find a window by handle in m_windows; events carry SDL's window
// id, which HandleOf turns back into the handle before anything is pushed to the sink. An unknown
// handle or id does nothing or reports failure.
class SdlBackend final : public IBackend {
public:
    // Every render system and what is made on it go before the back end.
    ~SdlBackend() override
    {
        // The members would be destroyed only after this body, so the windows are let go here,
        // while SDL still runs to destroy them.
        m_windows.clear();
        SDL_Quit();
    }

    bool CreateNativeWindow(WindowHandle window, const char* title, const Rect& client,
                            std::uint32_t style) override
    {
        Uint32 flags = (style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        // WS_CAPTION is more than one bit in Win32, so the whole mask is compared: a style with
        // only part of it still gets no border.
        if ((style & WS_CAPTION) != WS_CAPTION)
            flags |= SDL_WINDOW_BORDERLESS;
        // Made for OpenGL so that the device layer can draw into it; a video driver without OpenGL
        // still gets its window.
        SDL_Window* native = SDL_CreateWindow(title, client.left, client.top, client.right - client.left,
                                              client.bottom - client.top, flags | SDL_WINDOW_OPENGL);
        if (native == nullptr) {
            native = SDL_CreateWindow(title, client.left, client.top, client.right - client.left,
                                      client.bottom - client.top, flags);
        }
        if (native == nullptr)
            return false;
        // From here the SdlWindow owns the native window and destroys it with its last owner.
        m_windows[window] = std::make_shared<SdlWindow>(native);
        // Typed characters arrive as SDL_TEXTINPUT only while text input is on. Making a window
        // turns it on again even after SetTextInput switched it off.
        SDL_StartTextInput();
        return true;
    }

    void DestroyNativeWindow(WindowHandle window) override
    {
        auto it = m_windows.find(window);
        if (it == m_windows.end())
            return;
        // A context made on the window keeps it, hidden, until the context goes.
        it->second->Close();
        // Once the entry is gone HandleOf no longer finds the window, so events still queued for
        // it are dropped.
        m_windows.erase(it);
    }

    void SetNativeStyle(WindowHandle window, std::uint32_t style) override
    {
        auto it = m_windows.find(window);
        if (it == m_windows.end())
            return;
        SDL_Window* native = it->second->Get();
        SDL_SetWindowBordered(native, (style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
        if (style & WS_VISIBLE)
            SDL_ShowWindow(native);
        else
            SDL_HideWindow(native);
    }

    void SetNativeRect(WindowHandle window, const Rect& client) override
    {
        auto it = m_windows.find(window);
        if (it == m_windows.end())
            return;
        SDL_SetWindowPosition(it->second->Get(), client.left, client.top);
        SDL_SetWindowSize(it->second->Get(), client.right - client.left, client.bottom - client.top);
    }

    std::unique_ptr<IRenderSystem> CreateRenderSystem(WindowHandle window) override
    {
        auto it = m_windows.find(window);
        return it != m_windows.end() ? CreateGlRenderSystem(it->second, window) : nullptr;
    }

    bool GetGammaRamp(WindowHandle window, GammaRamp& ramp) override
    {
        auto it = m_windows.find(window);
        // The search is tested first, so the end iterator is never dereferenced. SDL fills 256
        // entries for each of the three channels.
        return it != m_windows.end() && SDL_GetWindowGammaRamp(it->second->Get(), ramp.red, ramp.green, ramp.blue) == 0;
    }

    bool SetGammaRamp(WindowHandle window, const GammaRamp& ramp) override
    {
        auto it = m_windows.find(window);
        return it != m_windows.end() && SDL_SetWindowGammaRamp(it->second->Get(), ramp.red, ramp.green, ramp.blue) == 0;
    }

    void SetCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    // The handle goes unused because SDL 2 switches text input for the whole program, not for one
    // window.
    void SetTextInput(WindowHandle, bool enabled) override
    {
        if (enabled)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    // Empties SDL's queue in arrival order; one event may push several messages or none.
    void PollInput(IInputSink& sink) override
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            Translate(event, sink);
    }

    void WaitInput(std::uint32_t timeoutMs) override
    {
        // With a null event SDL leaves what arrived in the queue, so the next PollInput still
        // translates it.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
    }

    int ScreenWidth() override { return DesktopMode().w; }
    int ScreenHeight() override { return DesktopMode().h; }

    std::uint32_t Milliseconds() override
    {
        // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; times are
        // to be compared by unsigned difference.
        return static_cast<std::uint32_t>(NativeNanoseconds() / 1000000u);
    }
    std::uint64_t Nanoseconds() override { return NativeNanoseconds(); }
    LocalTime GetLocalTime() override { return NativeLocalTime(); }
    void Sleep(std::uint32_t milliseconds) override { NativeSleep(milliseconds); }
    std::string ModulePath() override { return NativeModulePath(); }

    void ShowMessageBox(const char* text, const char* caption, BoxKind kind) override
    {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        // The box does not break its lines: the text is broken to fit the screen (about nine
        // pixels a character, with room for the box's rim).
        const std::size_t columns = static_cast<std::size_t>(std::max(40, (ScreenWidth() - 120) / 9));
        // At a screen width of 1024 the text breaks at (1024 - 120) / 9 = 100 columns; a width of
        // 400 would give 31 and is raised to 40. The maximum is taken before the cast, so a
        // negative result cannot turn into a huge column count.
        SDL_ShowSimpleMessageBox(kind == BoxKind::Information ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR,
                                 caption, WrapBoxText(text, columns).c_str(), nullptr);
    }

private:
    void Translate(const SDL_Event& event, IInputSink& sink)
    {
        switch (event.type) {
        case SDL_QUIT:
            // A quit request names no window, so it goes to the one with the lowest handle, the
            // map's first; without windows it is dropped.
            if (!m_windows.empty())
                sink.PushInput(m_windows.begin()->first, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                const WindowHandle handle = HandleOf(event.window.windowID);
                if (handle != 0)
                    sink.PushInput(handle, WM_CLOSE, 0, 0);
            }
            break;
        case SDL_MOUSEMOTION: {
            const WindowHandle handle = HandleOf(event.motion.windowID);
            if (handle == 0)
                break;
            // As on Windows, the cursor message comes before the move, with the hit test in the
            // low word and the mouse message in the high word.
            sink.PushInput(handle, WM_SETCURSOR, handle, MakeLParam(HTCLIENT, WM_MOUSEMOVE));
            sink.PushInput(handle, WM_MOUSEMOVE, MouseKeys(), PictureLParam(handle, event.motion.x, event.motion.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const WindowHandle handle = HandleOf(event.button.windowID);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Stays 0 for buttons other than these three, and then nothing is pushed.
            std::uint32_t message = 0;
            switch (event.button.button) {
            case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
            case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
            case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
            default: break;
            }
            if (handle != 0 && message != 0)
                sink.PushInput(handle, message, MouseKeys(), PictureLParam(handle, event.button.x, event.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            const WindowHandle handle = HandleOf(event.wheel.windowID);
            // A purely sideways scroll has y 0 and gives no message.
            if (handle == 0 || event.wheel.y == 0)
                break;
            int delta = event.wheel.y * WHEEL_DELTA;
            // SDL reports flipped scrolling with the sign reversed; this turns it back.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                delta = -delta;
            int x = 0, y = 0;
            // The wheel message carries a screen position, unlike the other mouse messages, so the
            // point does not go through PictureLParam.
            SDL_GetGlobalMouseState(&x, &y);
            // The delta is cut to 16 bits before widening, or a negative one would spread its sign
            // over the upper bits. One notch down is -120, 0xFF88, which gives 0xFF880000 with the
            // held keys in the low word.
            const WPARAM wParam = (static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16) | MouseKeys();
            sink.PushInput(handle, WM_MOUSEWHEEL, wParam, MakeLParam(x, y));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: TranslateKey(event.key, sink); break;
        case SDL_TEXTINPUT: TranslateText(event.text, sink); break;
        case SDL_TEXTEDITING: TranslateEditing(event.edit, sink); break;
        default: break;
        }
    }

    // Pushes key messages only; characters come separately, through TranslateText.
    void TranslateKey(const SDL_KeyboardEvent& key, IInputSink& sink)
    {
        const WindowHandle handle = HandleOf(key.windowID);
        const int virtualKey = VirtualKeyOf(key.keysym.scancode);
        if (handle == 0 || virtualKey == 0)
            return;
        const bool down = key.type == SDL_KEYDOWN;
        const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
        // Alt itself is tested by its key as well, since its release may arrive when the modifier
        // state no longer shows it.
        const bool system = alt || virtualKey == VK_MENU || virtualKey == VK_F10;
        // Bit 0 is a repeat count of 1 and bits 16 to 23 hold the low byte of SDL's scancode: A,
        // scancode 4, gives 0x00040001.
        std::uint32_t lParam = 1u | ((static_cast<std::uint32_t>(key.keysym.scancode) & 0xFFu) << 16);
        if (alt)
            lParam |= 1u << 29;
        // Bit 30 says the key was down before this message, which holds for a repeat and for a
        // release.
        if (!down || key.repeat)
            lParam |= 1u << 30;
        // Bit 31 marks the release; letting go of A without Alt gives 0xC0040001.
        if (!down)
            lParam |= 1u << 31;
        const std::uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        sink.PushInput(handle, message, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(lParam));
    }

    void TranslateText(const SDL_TextInputEvent& text, IInputSink& sink)
    {
        const WindowHandle handle = HandleOf(text.windowID);
        if (handle == 0)
            return;
        const std::string typed = text.text;
        bool ascii = true;
        // Unsigned, because a signed char would make the bytes of a multi-byte UTF-8 character
        // negative and let them pass as ASCII.
        for (unsigned char c : typed)
            ascii = ascii && c < 0x80;
        // Plain ASCII committed while a composition is open is its result, so it takes the path
        // below.
        if (ascii && !m_composing) {
            for (unsigned char c : typed) {
                if (c >= 0x20)
                    sink.PushInput(handle, WM_CHAR, c, 1);
            }
            return;
        }
        // Text outside ASCII is the result of an input-method composition.
        if (!m_composing)
            sink.PushInput(handle, WM_IME_STARTCOMPOSITION, 0, 0);
        // During a composition GCS_COMPSTR is added with an empty string, so the unfinished text
        // is cleared as the result arrives.
        sink.PushComposition(handle, GCS_RESULTSTR | (m_composing ? GCS_COMPSTR : 0), typed, std::string());
        sink.PushInput(handle, WM_IME_ENDCOMPOSITION, 0, 0);
        m_composing = false;
    }

    // SDL sends the whole unfinished text at each change. The first non-empty one opens the
    // composition and later ones replace its text.
    void TranslateEditing(const SDL_TextEditingEvent& edit, IInputSink& sink)
    {
        const WindowHandle handle = HandleOf(edit.windowID);
        if (handle == 0)
            return;
        const std::string composition = edit.text;
        if (!composition.empty()) {
            if (!m_composing)
                sink.PushInput(handle, WM_IME_STARTCOMPOSITION, 0, 0);
            m_composing = true;
            sink.PushComposition(handle, GCS_COMPSTR, std::string(), composition);
        } else if (m_composing) {
            // An empty text while composing means it ended without a result here. After
            // TranslateText has closed the composition, a trailing empty edit does nothing.
            sink.PushComposition(handle, GCS_COMPSTR, std::string(), std::string());
            sink.PushInput(handle, WM_IME_ENDCOMPOSITION, 0, 0);
            m_composing = false;
        }
    }

    // Reads SDL's state at the time of translation, not the state stored with the event.
    static WPARAM MouseKeys()
    {
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        const SDL_Keymod mod = SDL_GetModState();
        WPARAM keys = 0;
        if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT))
            keys |= MK_LBUTTON;
        if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT))
            keys |= MK_RBUTTON;
        if (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE))
            keys |= MK_MBUTTON;
        if (mod & KMOD_SHIFT)
            keys |= MK_SHIFT;
        if (mod & KMOD_CTRL)
            keys |= MK_CONTROL;
        return keys;
    }

    // Gives 0 when no window has the id, so 0 must not be used as a window's handle.
    WindowHandle HandleOf(Uint32 windowId) const
    {
        for (const auto& [handle, window] : m_windows) {
            if (SDL_GetWindowID(window->Get()) == windowId)
                return handle;
        }
        return 0;
    }

    // A mouse message's point: the point of the picture the window shows where the mouse is, as
    // the program's window rectangles and its drawing count in the back buffer's pixels.
    LPARAM PictureLParam(WindowHandle handle, int x, int y) const
    {
        // Changes the local copies of x and y. With a 640 x 480 picture in a 1920 x 1080 window,
        // (960, 540) becomes (320, 240). The lookup throws for an unknown handle, so callers check
        // HandleOf's answer first.
        m_windows.at(handle)->ToPicture(x, y);
        return MakeLParam(x, y);
    }

    static SDL_DisplayMode DesktopMode()
    {
        SDL_DisplayMode mode{};
        // When the first display's mode cannot be read, 1024 x 768 stands in, so callers always
        // get a usable size.
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
            mode.w = 1024;
            mode.h = 768;
        }
        return mode;
    }

    std::map<WindowHandle, std::shared_ptr<SdlWindow>> m_windows;
    // True between the start and end messages of a composition, so that each start gets one end;
    // shared by all windows.
    bool m_composing = false;
};

} // namespace

// Starts SDL and gives the back end, or null when SDL fails to start. The OpenGL attributes are
// set before returning because SDL reads them when a window or context is made, and
// CreateNativeWindow makes its windows for OpenGL.
std::unique_ptr<IBackend> CreateSdlBackend()
{
    // The program turns SIGINT and SIGTERM into a close request itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
        return nullptr;
    }
    WatchDisplayLoss();
    // The device layer's context: OpenGL 3.3 core; it draws into its own back buffer, so the
    // window needs no depth or stencil of its own.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    return std::make_unique<SdlBackend>();
}

} // namespace Platform
