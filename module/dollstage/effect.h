#pragma once
// The visual effects: the effect factory, the handler that takes the effect messages, the
// reference of running instances and the factory of effect units with its pools. An effect
// instance is known by an instance id its requester chooses and follows its owner doll; an effect
// id names an effect description (high 16 bits its category, low 16 bits the effect).

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "module/dollstage/sketch.h"
#include "platform/math/math3d.h"

namespace Framework::System {
class IMessage;
}
namespace Framework::ResManager::Resource::Units {
struct EffectControl;
struct EffectUnitDesc;
}

namespace Framework::DollStage {

// One playing effect instance. Times are in ms; a pass is lifetime ms long and loop passes are
// played (0: until stopped); start is the time inside the first pass to begin at.
class IEffect {
public:
    class IFactory;
    class IHandler;
    class IReference;

    virtual ~IEffect() = default;
    // Advances the instance by the tick's time; nothing while it is not playing.
    virtual void OnTick(Framework::System::IMessage* tick) = 0;
    // Binds the instance to the doll's line of the name: one set of units per line point.
    virtual void InitLine(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId, const std::string& line) = 0;
    // Binds the instance to the owner doll under the instance id, with the effect description.
    virtual void Init(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId) = 0;
    // Plays the scene following the owner doll.
    virtual void Play(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime) = 0;
    // Plays the scene following the owner doll, turned with it.
    virtual void PlayActor(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime) = 0;
    // Plays the scene where the owner doll stands now, placed once.
    virtual void PlayStand(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime) = 0;
    // Stops playing.
    virtual void Stop() = 0;
    // Plays the scene at the world position, facing the direction's x and z.
    virtual void PlayPos(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime,
                         const Platform::Vector3& position, const Platform::Vector3& direction) = 0;
    // Plays the scene flying from one position to the other in flyTime ms, then on the owner doll.
    virtual void PlayPosToPos(const Platform::Vector3& from, const Platform::Vector3& to, std::uint32_t start,
                              std::uint32_t scene, std::uint32_t lifetime, std::uint32_t flyTime) = 0;
    // Plays the scene flying from the position to the target doll in flyTime ms.
    virtual void PlayPosToDoll(const Platform::Vector3& from, std::uint32_t targetDoll, std::uint32_t start,
                               std::uint32_t scene, std::uint32_t lifetime, std::uint32_t flyTime) = 0;
    // Forgets the cached owner doll.
    virtual void ClearOwner() = 0;
    // The key of the effect description the instance was bound to.
    virtual std::uint32_t GetEffectId() const = 0;
};

// Makes the effect instances and registers them with the reference.
class IEffect::IFactory : public Framework::Common::Singleton<IEffect::IFactory> {
public:
    virtual ~IFactory() = default;
    // Gives one pool reference of the instance back; nothing for null or an instance the factory
    // did not make.
    virtual void Release(IEffect* instance) = 0;
    // An instance of the effect under the instance id, following the doll. An instance of the id
    // with the same effect id stays as it is; one with another effect id is ended first.
    virtual void Register(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId) = 0;
    // An instance of the effect along the doll's line of the name, under the instance id; nothing
    // when the id already has an instance.
    virtual void RegisterLine(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId, const std::string& line) = 0;
    // Ends and releases the instance of the id; nothing for an id without one.
    virtual void Unregister(std::uint32_t id) = 0;
};

// The effects' message entry.
class IEffect::IHandler : public Framework::Common::Singleton<IEffect::IHandler> {
public:
    virtual ~IHandler() = default;
    // True when it took an effect message or console word; every other message goes to the
    // running effects and is not taken.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Ends the instance of the id; nothing for an id without one.
    virtual void Destroy(std::uint32_t id) = 0;
};

// The running instances by instance id.
class IEffect::IReference : public Framework::Common::Singleton<IEffect::IReference> {
public:
    virtual ~IReference() = default;
    // Gives the tick to every instance in registration order; never takes the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // The play operations hand their values to the instance of the id (see IEffect); nothing for
    // an id without an instance.
    virtual void Play(std::uint32_t id, std::uint32_t scene, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime) = 0;
    virtual void PlayActor(std::uint32_t id, std::uint32_t scene, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime) = 0;
    virtual void PlayStand(std::uint32_t id, std::uint32_t scene, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime) = 0;
    virtual void Stop(std::uint32_t id) = 0;
    virtual void PlayPos(std::uint32_t id, std::uint32_t scene, const Platform::Vector3& position,
                         const Platform::Vector3& direction, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime) = 0;
    virtual void PlayPosToPos(std::uint32_t id, std::uint32_t scene, const Platform::Vector3& from, const Platform::Vector3& to,
                              std::uint32_t start, std::uint32_t lifetime, std::uint32_t flyTime) = 0;
    virtual void PlayPosToDoll(std::uint32_t id, std::uint32_t scene, const Platform::Vector3& from, std::uint32_t targetDoll,
                               std::uint32_t start, std::uint32_t lifetime, std::uint32_t flyTime) = 0;
    // The instance of the id, or null.
    virtual IEffect* Find(std::uint32_t id) const = 0;
    // Releases every instance in registration order and forgets them.
    virtual void Clear() = 0;
    // Files the instance under the id, holding its pool reference; false (nothing filed) when the
    // id is taken.
    virtual bool Register(std::uint32_t id, IEffect* instance) = 0;
    // Takes the id out and hands its instance with its pool reference to the caller; null when
    // the id is absent.
    virtual IEffect* Unregister(std::uint32_t id) = 0;
    // Takes the id out and releases its instance.
    virtual void Destroy(std::uint32_t id) = 0;
};

namespace Effect {

class Provider;

// The unit types of the effect unit descriptions ("unittype"); 0 and 10 have no unit class.
enum EffectUnitType : std::uint32_t {
    kUnitNone = 0,
    kUnitSprite = 1,
    kUnitDecal = 2,
    kUnitMesh = 3,
    kUnitLight = 4,
    kUnitQuake = 5,
    kUnitSound = 6,
    kUnitParticle = 7,
    kUnitWeather = 8,
    kUnitShockwave = 9,
    kUnitMeshStatus = 11,
};

// One piece of an effect instance: a sprite, decal, mesh, light, particle emitter and the rest.
// A unit is made for its instance, started for each scene it plays in and updated on each tick.
class IUnit {
public:
    class IFactory;

    virtual ~IUnit() = default;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetType(std::uint32_t type) = 0;
    // The local offset, placed through the instance's transform.
    virtual void SetOffset(float x, float y, float z) = 0;
    virtual std::uint32_t GetType() const = 0;
    // Advances the unit by dt ms; true while it is still running.
    virtual bool Update(std::uint32_t dt) = 0;
    // True unless the unit's bounding sphere lies wholly outside the planes.
    virtual bool IsInside(const Sketch::Frustum& planes) = 0;
    // Appends the map zones that a unit on the ground touches; the others append nothing.
    virtual void GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes) = 0;
    // Puts the unit's records into the frame.
    virtual void Collect(SFrameDescription& frame) = 0;
    // Takes the description's parameters; the owner instance is not owned.
    virtual void Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) = 0;
    // Starts the unit for a scene: the control (kept, not owned) times and places it inside a
    // pass of lifetime seconds; start is the instance's start time in ms.
    virtual void Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
                       std::uint32_t start) = 0;
    // Prepares the unit for the next pass.
    virtual void Rewind() = 0;
    virtual void Stop() = 0;
    // The offset placed in the world by the last UpdateTransform.
    virtual const Platform::Vector3& GetPosition() const = 0;
    virtual bool IsFinished() const = 0;
    // The world position and the unit's base size.
    virtual void GetBounds(Platform::Vector3& center, float& radius) const = 0;
    // Places the offset through the owner's transform of the unit's bone.
    virtual void UpdateTransform() = 0;
};

// Makes effect units from its pools by type.
class IUnit::IFactory : public Framework::Common::Singleton<IUnit::IFactory> {
public:
    virtual ~IFactory() = default;
    // Gives the unit back to the pool of its type; nothing for a type without a pool.
    virtual void Release(IUnit* unit) = 0;
    // A unit of the description's type bound to the owner; null for a type without a unit class.
    virtual IUnit* Create(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) = 0;
};

} // namespace Effect

} // namespace Framework::DollStage
