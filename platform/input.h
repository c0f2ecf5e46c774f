#pragma once
// Keyboard, mouse, cursor and input-method services of the platform layer, with the numbering of
// the Win32 window system. Input arrives as window messages (platform/window.h):
// - mouse moves and buttons: x in the low and y in the high 16 bits of lParam, client coordinates;
// - the wheel: the delta (multiples of WHEEL_DELTA, positive away from the user) in the high 16 bits
//   of wParam;
// - keys: WM_KEYDOWN / WM_KEYUP with the virtual key in wParam (WM_SYSKEYDOWN / WM_SYSKEYUP while
//   Alt is held); a held key repeats WM_KEYDOWN with bit 30 of lParam set;
// - characters: WM_CHAR for typed ASCII text and, through TranslateMessage, for Escape (27),
//   Enter (13), Backspace (8) and Tab (9); text outside ASCII arrives as an input-method result;
// - input-method composition: WM_IME_STARTCOMPOSITION, then WM_IME_COMPOSITION with GCS_RESULTSTR
//   and / or GCS_COMPSTR in lParam, whose strings ImmGetCompositionString reads while that message
//   is the current one, then WM_IME_ENDCOMPOSITION.

#include <cstdint>

#include "platform/window.h"

namespace Platform {

constexpr std::uint32_t WM_IME_STARTCOMPOSITION = 0x010D;
constexpr std::uint32_t WM_IME_ENDCOMPOSITION = 0x010E;
constexpr std::uint32_t WM_IME_COMPOSITION = 0x010F;

constexpr LPARAM GCS_COMPSTR = 0x0008;
constexpr LPARAM GCS_RESULTSTR = 0x0800;

constexpr int WHEEL_DELTA = 120;
constexpr int HTCLIENT = 1;

// Mouse-key flags in wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual keys. Letters and digits are their upper-case ASCII codes ('A', '0').
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F10 = 0x79;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_OEM_1 = 0xBA;       // ;
constexpr int VK_OEM_PLUS = 0xBB;    // =
constexpr int VK_OEM_COMMA = 0xBC;   // ,
constexpr int VK_OEM_MINUS = 0xBD;   // -
constexpr int VK_OEM_PERIOD = 0xBE;  // .
constexpr int VK_OEM_2 = 0xBF;       // /
constexpr int VK_OEM_3 = 0xC0;       // `
constexpr int VK_OEM_4 = 0xDB;       // [
constexpr int VK_OEM_5 = 0xDC;       // backslash
constexpr int VK_OEM_6 = 0xDD;       // ]
constexpr int VK_OEM_7 = 0xDE;       // '

// Packs two signed 16-bit values into an lParam (x low, y high).
constexpr LPARAM MakeLParam(int low, int high)
{
    return static_cast<LPARAM>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                               ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}

// The state of a virtual key as of the last message taken from the queue: the high bit (0x8000)
// is set while the key is down, the low bit (1) toggles with every press.
std::int16_t GetKeyState(int virtualKey);

// Sets the window system's cursor; 0 hides it. Returns the previous one.
std::uintptr_t SetCursor(std::uintptr_t cursor);
// Shows or hides the cursor; returns the display count (0 or more: shown).
int ShowCursor(bool show);

// Input-method contexts: one per window, 0 meaning none.
using ImmContext = std::uintptr_t;

// The window's input context, 0 for an unknown window. Release it with ImmReleaseContext.
ImmContext ImmGetContext(WindowHandle window);
bool ImmReleaseContext(WindowHandle window, ImmContext context);
// Associates a context with the window (text input on) or none (off); returns the previous one.
ImmContext ImmAssociateContext(WindowHandle window, ImmContext context);
// Copies the result (GCS_RESULTSTR) or composition (GCS_COMPSTR) string of the current
// composition message into the buffer, without terminator, at most size bytes; returns the number
// of bytes copied (with a null buffer or size 0: the string's length).
long ImmGetCompositionString(ImmContext context, LPARAM index, void* buffer, std::uint32_t size);

} // namespace Platform
