#pragma once
// Input forwarded to the doll stage: mouse events and wheel turns with the mouse record, which the
// stage's mouse completes with what it picked under the cursor, and the Escape key.

#include <cstdint>

#include "module/system/message/message.h"

// The mouse as the input source saw it, copied whole into every mouse message; the stage's mouse
// fills the pick fields with what lies under the cursor.
struct MouseRecord {
    // Bits of the modifier flags.
    static constexpr std::uint32_t kCtrl = 1;
    static constexpr std::uint32_t kShift = 2;

    // Pick kinds.
    static constexpr std::int32_t kNothing = 0;
    static constexpr std::int32_t kCreature = 1;
    static constexpr std::int32_t kGround = 2;
    static constexpr std::int32_t kPanel = 3;
    // The picked id of no pick.
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::int32_t pickKind = kNothing;  // filled by the stage
    std::uint32_t pickId = kNone;      // the picked creature's or panel's owner doll; filled by the stage
    std::int32_t previousX = 0;  // client coordinates
    std::int32_t previousY = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float pickPoint[3] = {0.0f, 0.0f, 0.0f};  // filled by the stage
    std::uint32_t modifiers = 0;               // kCtrl, kShift

    // Records what the stage picked: the object's kind and id and the point.
    void SetPick(std::int32_t kind, std::uint32_t id, float pointX, float pointY, float pointZ)
    {
        pickKind = kind;
        pickId = id;
        pickPoint[0] = pointX;
        pickPoint[1] = pointY;
        pickPoint[2] = pointZ;
    }
};
static_assert(sizeof(MouseRecord) == 40, "the mouse record is 40 bytes");

// A mouse event of one pass, or the state message that every pass makes.
class CMouseEventMsgInDS final : public Framework::System::Message::Pooled<CMouseEventMsgInDS, 0x10050001> {
public:
    enum Kind : std::uint32_t {
        kState = 0,
        kLeftDown = 1,
        kLeftUp = 2,
        kRightDown = 3,
        kRightUp = 4,
        kMiddleDown = 5,
        kMiddleUp = 6,
    };

    CMouseEventMsgInDS(std::uint32_t kind, const MouseRecord& state) : m_dwKind(kind), m_State(state) {}

    std::uint32_t m_dwKind;
    MouseRecord m_State;
};

// A wheel turn.
class CMouseWheelMsgInDS final : public Framework::System::Message::Pooled<CMouseWheelMsgInDS, 0x10050002> {
public:
    CMouseWheelMsgInDS(std::int16_t delta, const MouseRecord& state) : m_sDelta(delta), m_State(state) {}

    // Multiples of 120, positive away from the user.
    std::int16_t GetDelta() const { return m_sDelta; }

    std::int16_t m_sDelta;
    MouseRecord m_State;
};

// The Escape key.
class CCharEscapeMsgInDS final : public Framework::System::Message::Pooled<CCharEscapeMsgInDS, 0x10050003> {
};
