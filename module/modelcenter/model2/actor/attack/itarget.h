#pragma once
// Attack targets: every player character, monster and servant as a target that remote attacks and
// the local player test for hits by distance and side. The registry is a process-wide singleton
// while the game model lives; the game model manager makes it when absent and deletes it.

#include <cstdint>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"

namespace Framework::ModelCenter::Model2 {
class IActor;
}

namespace Framework::ModelCenter::Model2::Actor::Attack {

// The sides an attack hits (the side argument of IsInRange).
enum Side : std::uint32_t {
    kSidePlayers = 1,  // player characters and servants
    kSideMonsters = 2, // monsters
    kSideAll = 3,      // player characters, servants and monsters
};

class ITarget {
public:
    class IRepository;

    virtual ~ITarget() = default;
    // The position on the ground plane (world x and z).
    virtual Platform::Vector2 GetPosition() const = 0;
    virtual float GetHeight() const = 0;
    // The actor id, under which the registry keeps the target.
    virtual std::uint32_t GetId() const = 0;
    // The hit radius around the position.
    virtual float GetRadius() const = 0;
    virtual bool IsAlive() const = 0;
    // The actor the target stands for (not owned).
    virtual IActor* GetActor() const = 0;
    // True when an attack of the side at the point (x, y) on the ground plane, reaching `extra`
    // beyond the radius, hits the target: the side accepts the actor's kind and the distance is
    // below the radius plus extra (a distance equal to the sum is out of range).
    virtual bool IsInRange(float x, float y, float extra, std::uint32_t side) const = 0;
};

// The targets by id, owned.
class ITarget::IRepository : public ISingleton<ITarget::IRepository> {
public:
    // Deletes every target still held.
    ~IRepository() override = default;
    // Takes the target (owned from now on) under its GetId. An id already held keeps its target:
    // the new one is deleted and the answer is false. Null is ignored (false).
    virtual bool Add(ITarget* target) = 0;
    // Deletes the target of the id (nothing when absent) and ends any First/Next walk.
    virtual void Remove(std::uint32_t id) = 0;
    // The target of the id, or null.
    virtual ITarget* Find(std::uint32_t id) = 0;
    // The first target of the registry's own order, which starts a walk; null when empty.
    virtual ITarget* First() = 0;
    // The next target of the walk, or null at its end.
    virtual ITarget* Next() = 0;

protected:
    IRepository() = default;
};

} // namespace Framework::ModelCenter::Model2::Actor::Attack
