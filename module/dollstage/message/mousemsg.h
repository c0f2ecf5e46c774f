#pragma once
// What the stage's mouse posts about the cursor for the user interface, the game model and the
// tools: button events and the cursor entering and leaving a doll, wheel turns, drag steps and drag
// cancels, each with the mouse record; and the request that ends the stage's current drag.

#include <cstdint>

#include "module/dollstage/message/inputmsg.h"
#include "module/system/message/message.h"

// The button press and the drag it began.
struct PressRecord {
    // States.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kHeld = 3;
    // Buttons.
    static constexpr std::int32_t kLeft = 1;
    static constexpr std::int32_t kRight = 2;
    static constexpr std::int32_t kMiddle = 3;

    std::uint8_t dragging = 0;               // 1 once the press drags
    std::int32_t state = kIdle;              // kIdle, kHeld
    std::int32_t pickKind = 0;               // what was picked at the press (a MouseRecord pick kind)
    std::int32_t button = 0;                 // kLeft, kRight, kMiddle; 0 idle
    std::uint32_t source = MouseRecord::kNone;  // the id picked at the press
    std::int32_t pressX = 0;                 // client pixels
    std::int32_t pressY = 0;
};

// A button event, or the cursor entering or leaving the target; the target is the doll under the
// cursor (MouseRecord::kNone for none).
class CMouseEventMsg final
    : public Framework::System::Message::Pooled<CMouseEventMsg, 0x10001, Framework::System::Message::IDelivery> {
public:
    // Kinds beyond the button events of CMouseEventMsgInDS (0 to 6, as received).
    static constexpr std::uint32_t kEnter = 7;
    static constexpr std::uint32_t kLeave = 8;

    CMouseEventMsg(std::uint32_t target, std::uint32_t kind, const MouseRecord& mouse)
        : Pooled(target), m_dwKind(kind), m_Mouse(mouse)
    {
    }

    std::uint32_t m_dwKind;
    MouseRecord m_Mouse;
};

// A wheel turn.
class CMouseWheelMsg final : public Framework::System::Message::Pooled<CMouseWheelMsg, 0x10010> {
public:
    CMouseWheelMsg(std::int32_t delta, const MouseRecord& mouse) : m_nDelta(delta), m_Mouse(mouse) {}

    std::int32_t m_nDelta;  // multiples of 120, positive away from the user
    MouseRecord m_Mouse;
};

// A drag step, posted on every pass while a button drags and once more, dropped, when a button
// event ends the drag; the target is the id picked at the press.
class CDragNDropMsg final
    : public Framework::System::Message::Pooled<CDragNDropMsg, 0x10003, Framework::System::Message::IDelivery> {
public:
    CDragNDropMsg(std::uint32_t source, std::uint32_t dropped, const PressRecord& press, const MouseRecord& mouse)
        : Pooled(source), m_dwDropped(dropped), m_Press(press), m_Mouse(mouse)
    {
    }

    std::uint32_t GetSource() const { return m_dwTarget; }
    // The window that owns the drag: the source when the press picked a panel, else 0.
    std::uint32_t GetOwner() const { return m_Press.pickKind == MouseRecord::kPanel ? m_dwTarget : 0; }

    std::uint32_t m_dwDropped;  // 1 when a button event ended the drag, 0 while it goes on
    PressRecord m_Press;
    MouseRecord m_Mouse;
};

// A drag ended by Escape or by the game model.
class CDragCancelMsg final : public Framework::System::Message::Pooled<CDragCancelMsg, 0x10004> {
public:
    explicit CDragCancelMsg(const PressRecord& press) : m_Press(press) {}

    PressRecord m_Press;
};

// Ends the stage's current drag (a drag cancel is posted when a button is held).
class CForceDragCancelMsgInDS final : public Framework::System::Message::Pooled<CForceDragCancelMsgInDS, 0x10050100> {
};
