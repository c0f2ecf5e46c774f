#pragma once
// Input forwarded to the doll stage: mouse events and wheel turns with a copy of the mouse state,
// which the stage completes with what it picked under the cursor, and the Escape key.

#include <cstdint>

#include "module/system/message/message.h"

// The mouse as the input source saw it, copied whole into every stage mouse message.
struct SMouseState {
    // Bits of the modifier flags.
    static constexpr std::uint32_t kCtrl = 1;
    static constexpr std::uint32_t kShift = 2;

    std::int32_t pickKind = 0;   // filled by the stage
    std::int32_t pickId = -1;    // filled by the stage
    std::int32_t previousX = 0;  // client coordinates
    std::int32_t previousY = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float pickPoint[3] = {0.0f, 0.0f, 0.0f};  // filled by the stage
    std::uint32_t modifiers = 0;               // kCtrl, kShift

    // Records what the stage picked: the object's kind and id and the point.
    void SetPick(std::int32_t kind, std::int32_t id, float pointX, float pointY, float pointZ)
    {
        pickKind = kind;
        pickId = id;
        pickPoint[0] = pointX;
        pickPoint[1] = pointY;
        pickPoint[2] = pointZ;
    }
};
static_assert(sizeof(SMouseState) == 40, "the mouse state is 40 bytes");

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

    CMouseEventMsgInDS(std::uint32_t kind, const SMouseState& state) : m_dwKind(kind), m_State(state) {}

    std::uint32_t m_dwKind;
    SMouseState m_State;
};

// A wheel turn.
class CMouseWheelMsgInDS final : public Framework::System::Message::Pooled<CMouseWheelMsgInDS, 0x10050002> {
public:
    CMouseWheelMsgInDS(std::int16_t delta, const SMouseState& state) : m_sDelta(delta), m_State(state) {}

    // Multiples of 120, positive away from the user.
    std::int16_t GetDelta() const { return m_sDelta; }

    std::int16_t m_sDelta;
    SMouseState m_State;
};

// The Escape key.
class CCharEscapeMsgInDS final : public Framework::System::Message::Pooled<CCharEscapeMsgInDS, 0x10050003> {
};
