#pragma once
// The messages that steer the stage's camera: the creature it follows, its target, a slide of the
// target over the ground, and the quakes that shake it.

#include <cstdint>

#include "module/system/message/message.h"
#include "platform/math/math3d.h"

namespace Framework::DollStage::Message::Environment::Camera {

// The creature the camera follows from now on; 0xFFFFFFFF for none.
class Owner final : public Framework::System::Message::Pooled<Owner, 0x60030001> {
public:
    explicit Owner(std::uint32_t owner) : m_dwOwner(owner) {}
    std::uint32_t m_dwOwner;
};

// The point the camera orbits.
class TargetPos final : public Framework::System::Message::Pooled<TargetPos, 0x60030002> {
public:
    explicit TargetPos(const Platform::Vector3& position) : m_Position(position) {}
    Platform::Vector3 m_Position;
};

// Moves the target over the ground by (dx, dz); the target then stands on the ground there.
class Slide final : public Framework::System::Message::Pooled<Slide, 0x60030004> {
public:
    Slide(float dx, float dz) : m_fDeltaX(dx), m_fDeltaZ(dz) {}
    float m_fDeltaX;
    float m_fDeltaZ;
};

// Starts a quake, or restarts the running quake of the same id at a new place and for a new
// duration (its amplitude and radius stay).
class QuakeStart final : public Framework::System::Message::Pooled<QuakeStart, 0x60030010> {
public:
    QuakeStart(std::uint32_t id, const Platform::Vector3& position, std::uint32_t duration, float amplitude,
               float radius)
        : m_dwId(id), m_Position(position), m_dwDuration(duration), m_fAmplitude(amplitude), m_fRadius(radius)
    {
    }
    std::uint32_t m_dwId;
    Platform::Vector3 m_Position;
    std::uint32_t m_dwDuration;  // milliseconds
    float m_fAmplitude;          // the greatest shake, at the quake's centre when it starts
    float m_fRadius;             // no shake from this distance on
};

// Ends the quake of the id.
class QuakeStop final : public Framework::System::Message::Pooled<QuakeStop, 0x60030011> {
public:
    explicit QuakeStop(std::uint32_t id) : m_dwId(id) {}
    std::uint32_t m_dwId;
};

} // namespace Framework::DollStage::Message::Environment::Camera
