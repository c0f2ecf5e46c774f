#pragma once
// The parts of a human doll that time and place it: the animation director, which turns the
// animation commands and the elapsed seconds into animation phases (0 at the start of a loop, 1 at
// its end) and tells its observer, the body; and the transform, which holds where the doll stands
// and moves it by the root motion of the phases the body hands on.

#include <array>
#include <cstdint>

#include "module/dollstage/message/dollcommand.h"
#include "platform/math/math3d.h"

struct SMeshInstance;

namespace Framework::DollStage::Doll::Human {

// What the director tells: the body answers with the skeleton, the root motion and the doll's
// events.
class IDirectorObserver {
public:
    virtual ~IDirectorObserver() = default;
    // An animation starts at the phase.
    virtual void OnAnimationStarted(const TDoll::AnimationKey& key, float phase) = 0;
    // A move animation starts with two values (the director never calls it).
    virtual void OnMoveAnimationStarted(const TDoll::AnimationKey& key, float first, float second) = 0;
    // The animation advanced from one phase to another over the seconds.
    virtual void OnAnimationAdvanced(float from, float to, float seconds) = 0;
    // The last loop of the animation ended; told once.
    virtual void OnAnimationEnded() = 0;
};

// Plays one animation at a time: a plain animation loops once over its length, a move animation
// loops without end over the time its stride takes at its speed.
class IAnimDirector {
public:
    virtual ~IAnimDirector() = default;
    // The serial of the animation command being played (0xFFFFFFFF before the first).
    virtual std::uint32_t GetSerial() const = 0;
    // The observer (not owned; null: nobody is told).
    virtual void SetObserver(IDirectorObserver* observer) = 0;
    // Runs a stop, animation or move-animation command; false for any other command.
    virtual bool Execute(const TDoll::ICommand& command) = 0;
    // Advances the animation by the seconds and tells the observer the phases passed.
    virtual void Advance(float seconds) = 0;
};

// What the transform asks of its owner and tells it.
class ITransformObserver {
public:
    virtual ~ITransformObserver() = default;
    // The id of the doll that moves.
    virtual std::uint32_t GetDollId() const = 0;
    // A movement event: 0 the destination was reached, 1 the walk was blocked.
    virtual void OnMovementEvent(std::uint32_t kind) = 0;
};

// Where a human doll stands, which way it faces, and its movement.
class ITransform {
public:
    // The first and last points of a root motion (x, z, x, z) times the scale, then the other four
    // values of its block times the scale.
    using MoveExtents = std::array<float, 8>;

    // Frees the movement states and gives the animation description back.
    virtual ~ITransform() = default;
    // Writes the position (x, height, z), the facing as a rotation about the vertical axis and the
    // scale into the instance.
    virtual void FillInstance(SMeshInstance& instance) const = 0;
    // Scaling, then the rotation about the vertical axis of the facing, then the translation to
    // (x, height, z).
    virtual void GetWorldMatrix(Platform::Matrix& world) const = 0;
    // The root-motion extents of the key's animation; all zero when the key has no animation or
    // the animation cannot be had.
    virtual void GetMoveExtents(MoveExtents& extents, const TDoll::AnimationKey& key) = 0;
    virtual void GetPosition(float& x, float& z) const = 0;
    virtual void GetDirection(float& x, float& z) const = 0;
    // The movement of the last advance per second.
    virtual void GetVelocity(float& x, float& z) const = 0;
    virtual float GetHeightOffset() const = 0;
    // The ground height at the position plus the height offset.
    virtual float GetHeight() const = 0;
    virtual float GetScale() const = 0;
    // Runs a set-position, path-find move, direction move or slide command; false for any other.
    virtual bool Execute(const TDoll::ICommand& command) = 0;
    // The observer (not owned).
    virtual void SetObserver(ITransformObserver* observer) = 0;
    // Takes the root motion of the key's animation.
    virtual void SetAnimation(const TDoll::AnimationKey& key) = 0;
    // The same as SetAnimation.
    virtual void SetMoveAnimation(const TDoll::AnimationKey& key, float value) = 0;
    // Moves the doll by the root motion between the phases, shaped by the current movement, over
    // the seconds.
    virtual void Advance(float from, float to, float seconds) = 0;
};

} // namespace Framework::DollStage::Doll::Human
