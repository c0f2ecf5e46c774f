#pragma once
// The parts of a human doll that its body drives: the transform, which holds where the doll stands
// and which way it faces and moves it by the root motion of the animation that plays, and the
// observer through which the transform tells the body what happened.

#include <array>
#include <cstdint>

#include "module/dollstage/message/dollcommand.h"
#include "platform/math/math3d.h"

struct SMeshInstance;

namespace Framework::DollStage::Doll::Human {

// The transform's listener (the body).
class ITransformObserver {
public:
    virtual ~ITransformObserver() = default;
    // The id of the doll the transform belongs to.
    virtual std::uint32_t GetDollId() const = 0;
    // A movement event: 0 the walk reached its destination, 1 it was blocked.
    virtual void OnMovementEvent(std::uint32_t kind) = 0;
};

// The place, facing and movement of a human doll.
class ITransform {
public:
    virtual ~ITransform() = default;
    // Writes the position (x, height, z), the rotation about the vertical axis that faces the
    // direction, and the scale.
    virtual void FillInstance(SMeshInstance& instance) const = 0;
    // Scaling by the scale, then the rotation about the vertical axis by the yaw of the direction,
    // then the translation to (x, height, z).
    virtual void GetWorldMatrix(Platform::Matrix& world) const = 0;
    // The root-motion block of the key's animation, its last four values (the first and the last
    // point of the move track as x, z, x, z) first, each times the scale; all zero when the key has
    // no animation or it cannot be loaded.
    virtual void GetMoveExtents(std::array<float, 8>& extents, const TDoll::AnimationKey& key) = 0;
    virtual void GetPosition(float& x, float& z) const = 0;
    virtual void GetDirection(float& x, float& z) const = 0;
    // The walk of the last advance per second.
    virtual void GetVelocity(float& x, float& z) const = 0;
    virtual float GetHeightOffset() const = 0;
    // The ground height at the position plus the height offset, as of the last advance.
    virtual float GetHeight() const = 0;
    virtual float GetScale() const = 0;
    // Runs a set-position, path-find move, direction move or slide command; false for any other.
    virtual bool Execute(const TDoll::ICommand& command) = 0;
    // The listener (not owned), or null.
    virtual void SetObserver(ITransformObserver* observer) = 0;
    // Takes its root motion from the key's animation from now on.
    virtual void SetAnimation(const TDoll::AnimationKey& key) = 0;
    // The same as SetAnimation.
    virtual void SetMoveAnimation(const TDoll::AnimationKey& key, float value) = 0;
    // Moves the doll over the animation's advance from one phase to another in the seconds, then
    // sets its height and velocity.
    virtual void Advance(float from, float to, float seconds) = 0;
};

} // namespace Framework::DollStage::Doll::Human
