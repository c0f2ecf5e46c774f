/*
 * Turns the main window's messages into queue messages and keeps the mouse state and the set of
 * held keys. OnWndMessage handles mouse and keys itself and offers the rest to the IME, whose
 * messages join the same m_Collecting queue. Poll appends the mouse state and cursor messages and
 * swaps the queues, so Dequeue reads one finished batch while the next one gathers. The IME reads
 * the window handle from the driver kernel when it is built, so the kernel must hold that property
 * by then.
 */
#include "module/controller/event/input.h"

#include <algorithm>

#include "module/controller/message/inputmsg.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/gamehandler/modal.h"
#include "module/renderer/renderer.h"
#include "module/system/util/util.h"

namespace Framework::Controller::MsgQueue::Event::Input {

namespace {

constexpr std::uint32_t kEnterKey = Platform::VK_RETURN;
constexpr Platform::WPARAM kEscapeChar = 27;
constexpr std::size_t kCompositionBuffer = 256;

// The low and high 16 bits of a window-message parameter.
std::uint16_t LowWord(std::uint64_t value) { return static_cast<std::uint16_t>(value & 0xFFFFu); }
std::uint16_t HighWord(std::uint64_t value) { return static_cast<std::uint16_t>((value >> 16) & 0xFFFFu); }

// The high bit says that the key is down; the low bit, which the mask drops, is the toggle state
// of keys such as Caps Lock.
bool KeyDown(int virtualKey) { return (static_cast<std::uint16_t>(Platform::GetKeyState(virtualKey)) & 0xFF00u) != 0; }

bool ModalBoxOpen()
{
    const auto* modal = GameHandler::IModal::IReference::ms_pInstance;
    return modal != nullptr && modal->IsBoxOpen();
}

// The length of the bytes without a multi-byte character cut off at their end.
std::size_t WholeCharacters(const char* bytes, std::size_t length)
{
    // Steps back over at most three continuation bytes to the lead byte, whose value tells how
    // many must follow. For 41 E3 81 the lead E3 needs 2 but has 1, so 1 is returned; with E3 81
    // 82 at the end the length stays.
    std::size_t start = length;
    std::size_t continuation = 0;
    while (start > 0 && continuation < 3 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0u) == 0x80u) {
        --start;
        ++continuation;
    }
    if (start == 0)
        return length;
    const auto lead = static_cast<unsigned char>(bytes[start - 1]);
    const std::size_t needed = lead >= 0xF0u ? 3 : lead >= 0xE0u ? 2 : lead >= 0xC0u ? 1 : 0;
    return continuation < needed ? start - 1 : length;
}

} // namespace

IME::IME()
{
    if (IDriverKernel::ms_pInstance != nullptr)
        m_hWnd = Util::HexToInt(IDriverKernel::ms_pInstance->GetPropertyManager()->GetValue("WindowHandle"));
    m_hContext = Platform::ImmGetContext(m_hWnd);
}

IME::~IME() { Platform::ImmReleaseContext(m_hWnd, m_hContext); }

bool IME::OnWndMessage(std::uint32_t message, Platform::WPARAM, Platform::LPARAM lParam)
{
    if (message == Platform::WM_IME_STARTCOMPOSITION)
        return true;
    if (message != Platform::WM_IME_COMPOSITION)
        return false;
    if (lParam & Platform::GCS_RESULTSTR) {
        std::string result = Read(Platform::GCS_RESULTSTR);
        if (!result.empty())
            m_Pending.Push(new CImeResultStrMsg(std::move(result)));
    }
    if (lParam & Platform::GCS_COMPSTR)
        m_Pending.Push(new CImeCompStrMsg(Read(Platform::GCS_COMPSTR)));
    return true;
}

void IME::MoveTo(Queue& queue)
{
    while (System::IMessage* message = m_Pending.Pop())
        queue.Push(message);
}

// Associating context 0 detaches the input method; m_hContext is kept for switching back on.
void IME::Enable(bool enable) { Platform::ImmAssociateContext(m_hWnd, enable ? m_hContext : 0); }

std::string IME::Read(Platform::LPARAM index) const
{
    char buffer[kCompositionBuffer];
    const long read = Platform::ImmGetCompositionString(m_hContext, index, buffer, sizeof(buffer));
    if (read <= 0)
        return std::string();
    // An answer above 255 bytes is trimmed to whole characters; a shorter one already ends where
    // the input method ended it.
    std::size_t length = std::min(static_cast<std::size_t>(read), kCompositionBuffer - 1);
    if (static_cast<std::size_t>(read) > length)
        length = WholeCharacters(buffer, length);
    return std::string(buffer, length);
}

Provider::Provider()
{
    Register(this);
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->AddWndEventListener(this);
}

Provider::~Provider()
{
    // Listening stops first, so no window message reaches a provider that is being taken down.
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->RemoveWndEventListener(this);
    Unregister();
}

void Provider::Poll()
{
    RefreshModifiers();
    m_Collecting.Push(new CMouseEventMsgInDS(CMouseEventMsgInDS::kState, TakeState()));
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->SetSystemInfo("Cursor Position", Util::Format("%d, %d", m_State.x, m_State.y));
    m_Collecting.Push(new CMouseCursorMsg(m_State.x, m_State.y));
    m_Reading.Swap(m_Collecting);
}

System::IMessage* Provider::Dequeue() { return m_Reading.Pop(); }

bool Provider::OnMessage(System::IMessage* message)
{
    if (message->GetType() != CImeEnableMsg::kType)
        return false;
    const auto* enable = dynamic_cast<const CImeEnableMsg*>(message);
    if (enable == nullptr)
        return false;
    m_IME.Enable(enable->m_bEnable);
    return true;
}

bool Provider::IsKeyDown(std::uint32_t virtualKey) const { return m_setHeldKeys.count(virtualKey) != 0; }

bool Provider::OnWndMessage(std::uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam)
{
    const auto key = static_cast<std::uint32_t>(wParam);
    switch (message) {
    case Platform::WM_SETCURSOR:
        Platform::SetCursor(0);
        if (IRenderer::ms_pInstance != nullptr) {
            if (IRenderDevice* device = IRenderer::ms_pInstance->GetDevice())
                device->ShowCursor(true);
        }
        return true;
    case Platform::WM_MOUSEMOVE: {
        const auto bits = static_cast<std::uint64_t>(lParam);
        // Positions left of or above the client area are negative, so the words are read as
        // signed: a low word of 0xFFFB is x = -5.
        m_State.x = static_cast<std::int16_t>(LowWord(bits));
        m_State.y = static_cast<std::int16_t>(HighWord(bits));
        if (IRenderer::ms_pInstance != nullptr)
            IRenderer::ms_pInstance->SetCursorPosition(m_State.x, m_State.y);
        return true;
    }
    case Platform::WM_LBUTTONDOWN: OnButton(CMouseEventMsgInDS::kLeftDown, lParam); return true;
    case Platform::WM_LBUTTONUP: OnButton(CMouseEventMsgInDS::kLeftUp, lParam); return true;
    case Platform::WM_RBUTTONDOWN: OnButton(CMouseEventMsgInDS::kRightDown, lParam); return true;
    case Platform::WM_RBUTTONUP: OnButton(CMouseEventMsgInDS::kRightUp, lParam); return true;
    case Platform::WM_MBUTTONDOWN: OnButton(CMouseEventMsgInDS::kMiddleDown, lParam); return true;
    case Platform::WM_MBUTTONUP: OnButton(CMouseEventMsgInDS::kMiddleUp, lParam); return true;
    case Platform::WM_MOUSEWHEEL:
        // The IME refuses WM_MOUSEWHEEL, so this call ends in false although a wheel message was
        // posted.
        OnWheel(wParam);
        break;  // the input-method side sees it too
    case Platform::WM_KEYDOWN:
    case Platform::WM_SYSKEYDOWN: return OnKeyDown(key);
    case Platform::WM_KEYUP:
    case Platform::WM_SYSKEYUP: return OnKeyUp(key);
    case Platform::WM_CHAR:
        if (wParam == kEscapeChar)
            m_Collecting.Push(new CCharEscapeMsgInDS());
        else
            m_Collecting.Push(new CCharMsg(key));
        return true;
    default: break;
    }
    if (!m_IME.OnWndMessage(message, wParam, lParam))
        return false;
    // Moved at once, so text keeps its order among the collected key and button messages.
    m_IME.MoveTo(m_Collecting);
    return true;
}

void Provider::RefreshModifiers()
{
    m_State.modifiers = (KeyDown(Platform::VK_CONTROL) ? MouseRecord::kCtrl : 0u) |
                        (KeyDown(Platform::VK_SHIFT) ? MouseRecord::kShift : 0u);
}

MouseRecord Provider::TakeState()
{
    // Motion counts from the last record taken, whichever message took it: from 10, a click at 30
    // carries 10 to 30, and a poll at 35 carries 30 to 35.
    const MouseRecord copy = m_State;
    m_State.previousX = m_State.x;
    m_State.previousY = m_State.y;
    return copy;
}

void Provider::OnButton(std::uint32_t kind, Platform::LPARAM lParam)
{
    const auto bits = static_cast<std::uint64_t>(lParam);
    m_State.x = LowWord(bits);
    m_State.y = HighWord(bits);
    RefreshModifiers();
    m_Collecting.Push(new CMouseEventMsgInDS(kind, TakeState()));
}

void Provider::OnWheel(Platform::WPARAM wParam)
{
    RefreshModifiers();
    // The wheel turn is signed: a high word of 0xFF88 is -120.
    const auto delta = static_cast<std::int16_t>(HighWord(wParam));
    PostMessageToKernel(new CMouseWheelMsgInDS(delta, TakeState()));
}

bool Provider::OnKeyDown(std::uint32_t key)
{
    // Enter skips both tests, so each of its repeats makes a message, even under an open modal
    // box. For other keys the repeat test comes first: a repeat of a key held since before the box
    // opened is still consumed.
    if (key != kEnterKey) {
        if (IsKeyDown(key))
            return true;  // a repeat of a held key
        if (ModalBoxOpen())
            return false;
    }
    m_Collecting.Push(new CKeyDownMsg(key));
    m_setHeldKeys.insert(key);
    return true;
}

bool Provider::OnKeyUp(std::uint32_t key)
{
    // Enter passes here too, so its release is reported under a modal box like its press.
    if (key != kEnterKey && ModalBoxOpen())
        return false;
    m_Collecting.Push(new CKeyUpMsg(key));
    m_setHeldKeys.erase(key);
    return true;
}

} // namespace Framework::Controller::MsgQueue::Event::Input
