#pragma once
// The movement states of a human doll's transform: along a direction, along a found path, and the
// slide that runs beside them. Each advance of the animation steps the current state over the
// stretch of phases it covered; walls and cells come from the collision facade.

#include <cstdint>
#include <vector>

#include "module/dollstage/message/dollcommand.h"
#include "module/system/math/math_util.h"
#include "share/collision/records.h"

namespace Framework::DollStage::Doll::Human::Transfrom {

class CAnimTransform;

namespace State {

class ITransformState {
public:
    virtual ~ITransformState() = default;
    // Moves the place over the animation's advance from one phase to another in the seconds,
    // turning the direction the way it walks; the transform gives the root motion and hears the
    // movement events.
    virtual void Step(CAnimTransform& transform, float from, float to, float seconds,
                      Framework::Collision::WalkState& place, Math::Vector2& direction) = 0;
};

// Moves along a direction by the root motion, shaped by a mode: 0 as it comes, 1 one loop covers
// the factor, 2 times the factor, 3 never further than the factor from where the loop started.
class CDirectionMove final : public ITransformState {
public:
    // Takes the command's direction, notify flag (its second byte), mode and factor; the first byte
    // means nothing here. The stuck count starts again.
    void Set(const TDoll::CDirectionMoveCmd& command);
    void Step(CAnimTransform& transform, float from, float to, float seconds, Framework::Collision::WalkState& place,
              Math::Vector2& direction) override;

private:
    Math::Vector2 m_Direction{0.0f, 1.0f};
    std::uint8_t m_byNotify = 0;
    std::int32_t m_nMode = 0;
    float m_fFactor = 1.0f;
    std::uint32_t m_dwStuck = 0;
};

// Walks to a destination, straight on (direct mode) or along the waypoints the path finder gave
// (following mode). The doll faces the point it walks to, and the way it walked once it stands on
// it, however long the step that took it there.
class CPathFind final : public ITransformState {
public:
    // Plans toward the command's destination from the place (see the re-targeting rules in the
    // source); a fourth byte of 0 forgets the old plan first.
    void Set(const TDoll::CPathFindMoveCmd& command, const Framework::Collision::WalkState& place);
    void Step(CAnimTransform& transform, float from, float to, float seconds, Framework::Collision::WalkState& place,
              Math::Vector2& direction) override;

    // The plan, for tests and tools.
    const std::vector<Framework::Collision::GroundPosition>& GetWaypoints() const { return m_Waypoints; }
    std::uint8_t GetPathMode() const { return m_byPathMode; }

private:
    void StepDirect(CAnimTransform& transform, float budget, Framework::Collision::WalkState& place, Math::Vector2& direction);
    void StepFollowing(CAnimTransform& transform, float budget, Framework::Collision::WalkState& place,
                       Math::Vector2& direction);

    Math::Vector2 m_Destination;
    std::uint8_t m_Bytes[4] = {0, 0, 0, 0};  // the first is the notify flag
    std::uint8_t m_byPathMode = 0;           // 0 direct, 1 following the waypoints
    std::uint32_t m_dwStuck = 0;
    std::vector<Framework::Collision::GroundPosition> m_Waypoints;
};

// Pushes the doll along a velocity for half the duration and brings it back for the other half.
class CSlide {
public:
    // Takes the command's velocity and duration (its further float means nothing here); starts
    // again.
    void Set(const TDoll::CSlideCmd& command);
    // Walks the place by the change of the push over the next seconds; nothing once the duration
    // has run out.
    void Step(Framework::Collision::WalkState& place, float seconds);

private:
    // The push at the time.
    Math::Vector2 PushAt(float time) const;

    Math::Vector2 m_Velocity;
    float m_fDuration = 0.0f;
    float m_fElapsed = 0.0f;
};

} // namespace State

} // namespace Framework::DollStage::Doll::Human::Transfrom
