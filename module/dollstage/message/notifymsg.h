#pragma once
// The dolls' reports to the game model: a doll's own state after it moved, and the end of what a
// doll was told to play. Each carries the id of the doll, which is the id of the actor that owns it.

#include <cstdint>

#include "module/system/message/message.h"
#include "platform/math/math3d.h"

// A doll's report of its own state.
class CNotifyDollInfoMsg final : public Framework::System::Message::Pooled<CNotifyDollInfoMsg, 0x20010021> {
public:
    std::uint32_t m_dwID = 0;
    // World x and z on the ground plane.
    Platform::Vector2 m_Position;
    // The facing as a vector on the ground plane.
    Platform::Vector2 m_Direction;
    // World units per second along x and z.
    Platform::Vector2 m_Velocity;
    // The height offset, handed back to the doll when it is placed again.
    float m_fPlacement = 0.0f;
    // The world height: the ground under the doll plus the height offset.
    float m_fHeight = 0.0f;
    // The height of the doll's body above its ground position (where its name label goes); 0 when
    // not reported.
    float m_fLabelHeight = 0.0f;
    // The doll's scale; not read by the actors.
    float m_fReserved = 0.0f;
};

// The end of what a doll was told to play, for the animation command of the serial.
class CNotifyDollEventMsg final : public Framework::System::Message::Pooled<CNotifyDollEventMsg, 0x20010022> {
public:
    enum Kind : std::uint32_t {
        // The current animation has played all its repetitions (one told to loop without end
        // never reports it).
        kAnimationEnd = 0,
        // A walk to a destination has arrived at the end of its path.
        kArrived = 1,
        // The doll's movement is blocked by an obstacle.
        kBlocked = 2,
        // A valid kind that no doll reports.
        kReserved = 3,
    };

    CNotifyDollEventMsg() = default;
    CNotifyDollEventMsg(std::uint32_t id, std::uint32_t serial, std::uint32_t kind) : m_dwID(id), m_dwSerial(serial), m_dwKind(kind) {}

    std::uint32_t m_dwID = 0;
    // The serial of the animation command reported on.
    std::uint32_t m_dwSerial = 0;
    std::uint32_t m_dwKind = kAnimationEnd;
};
