#pragma once
// The parts of a human doll: its main body, which draws, animates and reports the doll; the
// animation director, which turns the animation commands and the elapsed seconds into animation
// phases (0 at the start of a loop, 1 at its end) and tells its observer, the body; the transform,
// which holds where the doll stands and moves it by the root motion of the phases the body hands
// on; the proxy, which reports to the game model; and the hit-effect bodies the main body owns.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "module/dollstage/doll/linked.h"
#include "module/dollstage/message/dollcommand.h"
#include "platform/math/math3d.h"

class CCreateHumanDollMsg;
struct SFrameDescription;
struct SMeshInstance;
namespace Framework::System {
class IMessage;
}
namespace Framework::DollStage::Message::Effect {
class Damage;
}

namespace Framework::DollStage::Doll::Human {

// The face of a human doll through which effects lay mesh statuses on its meshes for their run
// and lift them again; the effects find the doll through the doll registry.
class IMeshStatusHolder {
public:
    virtual ~IMeshStatusHolder() = default;
    // Lays the status (shared with the effect, which keeps changing it) under the id.
    virtual void AddMeshStatus(std::uint8_t id, Linked::MeshStatusRef status) = 0;
    // Lifts the status of the id.
    virtual void RemoveMeshStatus(std::uint8_t id) = 0;
};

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

// The owner of a proxy: the doll the reports are about.
class IHumanProxyOwner {
public:
    virtual ~IHumanProxyOwner() = default;
    virtual std::uint32_t GetDollId() const = 0;
};

// What a human doll tells the game model about its place and movement.
struct DollState {
    Platform::Vector2 position;       // x, z
    Platform::Vector2 direction;      // x, z
    Platform::Vector2 velocity;       // x, z per second
    float heightOffset = 0.0f;
    float height = 0.0f;
    float scale = 1.0f;

    bool operator==(const DollState&) const = default;
};

// Reports what a human doll did to the game model.
class IHumanProxy {
public:
    virtual ~IHumanProxy() = default;
    // The owner (not owned; null: nothing is reported).
    virtual void SetOwner(IHumanProxyOwner* owner) = 0;
    // Posts a CNotifyDollInfoMsg with the state and the body height when the state differs from the
    // last one posted (exact comparison; the body height alone never posts), and remembers it.
    virtual void Report(const DollState& state, float bodyHeight) = 0;
    // Posts a CNotifyDollEventMsg of the serial and kind (0 the animation ended, 1 the destination
    // was reached, 2 the walk was blocked, 3 unused); other kinds post nothing.
    virtual void NotifyEvent(std::uint32_t serial, std::uint32_t kind) = 0;
};

// The main body of a whole human doll: it executes the doll's commands and takes its messages,
// turns the tick into animation time, fades the doll in and out and draws it. Its kind is 0 while
// the doll is whole.
class IMainBody : public IBody {
public:
    // The tick (never taken) and the messages addressed to the doll; false for another doll's.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Appends a cleared mesh instance with the mouse state to the frame and fills it.
    virtual void Collect(SFrameDescription& frame) = 0;
    // Whether the doll is in view: only then is it drawn, its skeleton posed and its trails updated.
    virtual void SetVisible(bool visible) = 0;
    // Whether the centre of the bounds lies beyond the camera's cull ring (radius 10); false without
    // a camera.
    virtual bool IsBeyondCullRing() const = 0;
    // Adds the points of the named dummy part of the named linked body as a line, with its bone.
    virtual void FindLine(BodyLines& line, const std::string& body, const std::string& part) = 0;
    // The holder of the linked bodies and the mesh statuses; null for a body that has none.
    virtual Linked::IGateBody* GetGateBody() = 0;
};

// What a human body hands its trace and blood bodies on each tick: for the trace the trail mode,
// bytes, phase and values; for the blood the pending flag as mode, the level as byte A and half
// the body height as value A.
struct EffectTick {
    std::uint32_t elapsed = 0;  // ms
    std::uint32_t mode = 0;
    std::uint8_t byteA = 0;
    std::uint8_t byteB = 0;
    std::uint8_t extra = 0;
    std::uint8_t phase = 0;
    float valueA = 0.0f;
    float valueB = 0.0f;
};

// A hit-effect body of a human body (damage numbers, water rings, blood decals, weapon trails):
// made on first use by CreateEffectBody, ticked and drawn with its main body. Its kind is 6.
class IEffectBody : public IBody {
public:
    // Ages what it shows by the milliseconds; true.
    virtual bool Tick(std::uint32_t elapsed) = 0;
    // Takes the trail or blood settings of a tick.
    virtual void Update(const EffectTick& tick) = 0;
    // Drops the trails drawn so far.
    virtual void ClearTrail() = 0;
    // Shows the damage number of the message (the damage body only).
    virtual void AddDamage(const Framework::DollStage::Message::Effect::Damage&) {}
    // Whether new rings start (the water body only).
    virtual void SetActive(bool) {}
};

// The hit-effect bodies.
enum class EffectBodyKind { Damage, Wave, BloodTrace, Blood };

// A new hit-effect body of the kind for the main body (not owned), or null when the kind cannot
// be made.
std::unique_ptr<IEffectBody> CreateEffectBody(EffectBodyKind kind, IMainBody& owner);

// The main body of a new human doll, from its create message: a proxy that knows the message's
// place, a transform placed there on the animation description of the message's category, a
// director on it, an empty gate body, and the body fading in from the frame clock's time.
std::unique_ptr<IMainBody> CreateHumanBody(const CCreateHumanDollMsg& message);

} // namespace Framework::DollStage::Doll::Human
