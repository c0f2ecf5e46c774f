/*
 * Stands between the program and a real back end: the player's actions become window messages in a
 * queue, and PollInput feeds them to the program's sink one at a time. An action therefore takes
 * effect over several polls, and the order in which its messages are queued is the order the
 * program sees. Messages go to the first window made through this object, and wait in the queue
 * while there is none. Most other calls pass straight to the wrapped back end, apart from the
 * clocks, which add the stalled time, and the render system, which is wrapped so that the screen's
 * texts can be read.
 */
#include "player_backend.h"

#include <utility>

#include "platform/input.h"
#include "platform/render.h"

namespace EndToEnd {

PlayerBackend::PlayerBackend(std::unique_ptr<Platform::IBackend> inner, std::string modulePath, std::function<void()> poll)
    : m_pInner(std::move(inner)), m_strModulePath(std::move(modulePath)), m_Poll(std::move(poll))
{
}

void PlayerBackend::Hover(int x, int y) { m_Queued.push_back({Platform::WM_MOUSEMOVE, 0, Platform::MakeLParam(x, y)}); }

void PlayerBackend::Click(int x, int y)
{
    const Platform::LPARAM at = Platform::MakeLParam(x, y);
    Hover(x, y);
    m_Queued.push_back({Platform::WM_LBUTTONDOWN, Platform::MK_LBUTTON, at});
    m_Queued.push_back({Platform::WM_LBUTTONUP, 0, at});
}

void PlayerBackend::RightClick(int x, int y)
{
    const Platform::LPARAM at = Platform::MakeLParam(x, y);
    Hover(x, y);
    m_Queued.push_back({Platform::WM_RBUTTONDOWN, Platform::MK_RBUTTON, at});
    m_Queued.push_back({Platform::WM_RBUTTONUP, 0, at});
}

void PlayerBackend::ShiftClick(int x, int y)
{
    // The mouse messages carry no Shift flag, so the key's own messages must enclose the whole
    // click: five messages, hence five polls.
    m_Queued.push_back({Platform::WM_KEYDOWN, static_cast<Platform::WPARAM>(Platform::VK_SHIFT), 1});
    Click(x, y);
    m_Queued.push_back(
        {Platform::WM_KEYUP, static_cast<Platform::WPARAM>(Platform::VK_SHIFT), static_cast<Platform::LPARAM>(0xC0000001u)});
}

void PlayerBackend::Drag(int fromX, int fromY, int toX, int toY, int steps)
{
    Hover(fromX, fromY);
    m_Queued.push_back({Platform::WM_LBUTTONDOWN, Platform::MK_LBUTTON, Platform::MakeLParam(fromX, fromY)});
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing keeps the integer steps even and ends exactly on the target:
        // from 10 to 20 in 4 steps gives 12, 15, 17, 20. With steps at 0 or below the loop is
        // skipped, so nothing divides by zero and the button goes up at the target without a move.
        const int x = fromX + (toX - fromX) * step / steps, y = fromY + (toY - fromY) * step / steps;
        m_Queued.push_back({Platform::WM_MOUSEMOVE, Platform::MK_LBUTTON, Platform::MakeLParam(x, y)});
    }
    m_Queued.push_back({Platform::WM_LBUTTONUP, 0, Platform::MakeLParam(toX, toY)});
}

void PlayerBackend::Key(int virtualKey) { KeyWith(0, virtualKey); }

void PlayerBackend::KeyWith(int modifier, int virtualKey)
{
    if (modifier != 0)
        m_Queued.push_back({Platform::WM_KEYDOWN, static_cast<Platform::WPARAM>(modifier), 1});
    m_Queued.push_back({Platform::WM_KEYDOWN, static_cast<Platform::WPARAM>(virtualKey), 1});
    // The low bits are a repeat count of 1; the two top bits mark a key that was down and is now
    // released.
    m_Queued.push_back({Platform::WM_KEYUP, static_cast<Platform::WPARAM>(virtualKey), static_cast<Platform::LPARAM>(0xC0000001u)});
    if (modifier != 0)
        m_Queued.push_back({Platform::WM_KEYUP, static_cast<Platform::WPARAM>(modifier), static_cast<Platform::LPARAM>(0xC0000001u)});
}

void PlayerBackend::Type(const std::string& text)
{
    // Read as unsigned, a byte above 127 stays positive instead of being sign-extended into a huge
    // wParam. Only characters are queued, no key downs or ups.
    for (const unsigned char c : text)
        m_Queued.push_back({Platform::WM_CHAR, c, 1});
}

void PlayerBackend::Close() { m_Queued.push_back({Platform::WM_CLOSE, 0, 0}); }

bool PlayerBackend::CreateNativeWindow(Platform::WindowHandle window, const char* title, const Platform::Rect& client,
                                       std::uint32_t style)
{
    const bool made = m_pInner->CreateNativeWindow(window, title, client, style);
    // Later windows do not take over the input while the first one lives.
    if (made && m_Window == 0)
        m_Window = window;
    return made;
}

void PlayerBackend::DestroyNativeWindow(Platform::WindowHandle window)
{
    // Forgotten before it is destroyed, so no queued message goes to a dead handle; the next
    // window made becomes the target.
    if (window == m_Window)
        m_Window = 0;
    m_pInner->DestroyNativeWindow(window);
}

void PlayerBackend::SetNativeStyle(Platform::WindowHandle window, std::uint32_t style) { m_pInner->SetNativeStyle(window, style); }

void PlayerBackend::SetNativeRect(Platform::WindowHandle window, const Platform::Rect& client) { m_pInner->SetNativeRect(window, client); }

std::unique_ptr<Platform::IRenderSystem> PlayerBackend::CreateRenderSystem(Platform::WindowHandle window)
{
    return MakeReadingRenderSystem(m_pInner->CreateRenderSystem(window), m_pScreen);
}

bool PlayerBackend::GetGammaRamp(Platform::WindowHandle window, Platform::GammaRamp& ramp) { return m_pInner->GetGammaRamp(window, ramp); }

bool PlayerBackend::SetGammaRamp(Platform::WindowHandle window, const Platform::GammaRamp& ramp)
{
    return m_pInner->SetGammaRamp(window, ramp);
}

void PlayerBackend::SetCursorVisible(bool visible) { m_pInner->SetCursorVisible(visible); }

void PlayerBackend::SetTextInput(Platform::WindowHandle window, bool enabled) { m_pInner->SetTextInput(window, enabled); }

void PlayerBackend::PollInput(Platform::IInputSink& sink)
{
    m_pInner->PollInput(sink);
    // Runs before the queue is looked at, so input the hook queues can go out in this same poll.
    if (m_Poll)
        m_Poll();
    if (m_Window != 0 && !m_Queued.empty()) {
        // Copied and removed before the push, so Busy is already false while the sink takes the
        // last message.
        const Input input = m_Queued.front();
        m_Queued.pop_front();
        sink.PushInput(m_Window, input.message, input.wParam, input.lParam);
    }
}

// With input queued the wait is 0, so the next poll comes without delay.
void PlayerBackend::WaitInput(std::uint32_t timeoutMs) { m_pInner->WaitInput(m_Queued.empty() ? timeoutMs : 0); }

int PlayerBackend::ScreenWidth() { return m_pInner->ScreenWidth(); }

int PlayerBackend::ScreenHeight() { return m_pInner->ScreenHeight(); }

std::uint32_t PlayerBackend::Milliseconds() { return m_pInner->Milliseconds() + static_cast<std::uint32_t>(m_Stalled.count()); }

std::uint64_t PlayerBackend::Nanoseconds()
{
    return m_pInner->Nanoseconds() + static_cast<std::uint64_t>(std::chrono::nanoseconds(m_Stalled).count());
}

Platform::LocalTime PlayerBackend::GetLocalTime() { return m_pInner->GetLocalTime(); }

void PlayerBackend::Sleep(std::uint32_t milliseconds) { m_pInner->Sleep(milliseconds); }

void PlayerBackend::ShowMessageBox(const char* text, const char* caption, Platform::BoxKind kind)
{
    m_pInner->ShowMessageBox(text, caption, kind);
}

} // namespace EndToEnd
