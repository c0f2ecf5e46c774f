#pragma once
// The message queue's event source for input: mouse, keyboard, character and input-method window
// messages of the main window become messages. What arrives during a pass is collected and becomes
// readable at the next poll, which also adds the pass's mouse state and cursor messages; wheel
// turns are posted at once.

#include <cstdint>
#include <set>
#include <string>

#include "framework/common/singleton.h"
#include "module/controller/msgqueue.h"
#include "module/dollstage/message/inputmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "platform/input.h"

namespace Framework::Controller::MsgQueue::Event {

class IInput : public IEvent, public Framework::Common::Singleton<IInput> {
public:
    // True while the virtual key is held down (from its key-down message to its key-up message).
    virtual bool IsKeyDown(std::uint32_t virtualKey) const = 0;
};

} // namespace Framework::Controller::MsgQueue::Event

namespace Framework::Controller::MsgQueue::Event::Input {

// The input-method side of the main window: its input context and the messages made from
// compositions that wait to be collected.
class IME {
public:
    // Takes the input context of the main window named by the property "WindowHandle".
    IME();
    // Releases the input context and deletes the waiting messages.
    ~IME();
    IME(const IME&) = delete;
    IME& operator=(const IME&) = delete;

    // Consumes the start of a composition (no composition window is shown) and the composition
    // messages, from which it makes the result message (when there is a result) before the
    // composition message (empty when the composition was cleared). Refuses everything else.
    bool OnWndMessage(std::uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam);
    // Moves the waiting messages, in order, to the end of the queue.
    void MoveTo(Queue& queue);
    // Switches text input of the main window on (with the saved context) or off.
    void Enable(bool enable);

private:
    // The string of the current composition for one GCS_ bit: at most 255 bytes, cut at a whole
    // character.
    std::string Read(Platform::LPARAM index) const;

    Platform::WindowHandle m_hWnd = 0;
    Platform::ImmContext m_hContext = 0;
    Queue m_Pending;
};

class Provider final : public IInput, public IWndEventListener {
public:
    // Registers the instance, listens to the kernel's window messages and opens the IME side.
    Provider();
    // Stops listening, closes the IME side and deletes the messages it still holds.
    ~Provider() override;

    // Adds the pass's mouse state message and cursor message and makes everything collected so far
    // readable; sets the system information "Cursor Position".
    void Poll() override;
    Framework::System::IMessage* Dequeue() override;
    // Takes CImeEnableMsg; refuses everything else.
    bool OnMessage(Framework::System::IMessage* message) override;
    bool IsKeyDown(std::uint32_t virtualKey) const override;

    // Turns the window message into messages; true when it was consumed.
    bool OnWndMessage(std::uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam) override;

private:
    void RefreshModifiers();
    // A copy of the mouse state goes out; the previous position becomes the current one.
    MouseRecord TakeState();
    void OnButton(std::uint32_t kind, Platform::LPARAM lParam);
    void OnWheel(Platform::WPARAM wParam);
    bool OnKeyDown(std::uint32_t key);
    bool OnKeyUp(std::uint32_t key);

    MouseRecord m_State;
    Queue m_Reading;
    Queue m_Collecting;
    IME m_IME;
    std::set<std::uint32_t> m_setHeldKeys;
};

} // namespace Framework::Controller::MsgQueue::Event::Input
