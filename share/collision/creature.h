#pragma once
// The creatures the collision facade picks: the face a creature doll shows, and the registry of
// those faces by id.

#include <cstdint>
#include <map>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"
#include "share/collision/records.h"

namespace Framework::Collision {

// The collision face of a creature doll; the doll registers it for its own lifetime.
class ICreature {
public:
    virtual ~ICreature() = default;
    // Fills hit and answers true when the ray hits the creature.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
    // The creature's radius on the ground plane.
    virtual float GetRadius() = 0;
    // The id the creature is registered under.
    virtual std::uint32_t GetId() = 0;
    // Where the creature stands on the ground plane (x, z).
    virtual Platform::Vector2 GetPosition() = 0;
    // The creature's height above its feet.
    virtual float GetHeight() = 0;
    // Where the creature stands in the world.
    virtual Platform::Vector3 GetPosition3D() = 0;
};

} // namespace Framework::Collision

namespace Framework::Collision::Creature {

class IReference : public Framework::Common::Single<IReference> {
public:
    virtual ~IReference() = default;
    // Registers the creature (not owned) under its GetId; false, storing nothing, when the id is
    // taken.
    virtual bool Add(ICreature* creature) = 0;
    // Forgets the creature with the id; false when none is registered.
    virtual bool Remove(std::uint32_t id) = 0;
    // The creature with the id, or null.
    virtual ICreature* Find(std::uint32_t id) = 0;
    // The hit nearest the ray origin over all creatures (the lower id on a tie); false, hit
    // untouched, when none is hit.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
};

} // namespace Framework::Collision::Creature

namespace Framework::Collision::Creature::Reference {

// The registry the collision facade owns; the instance while it lives.
class Provider final : public IReference {
public:
    Provider();
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool Add(ICreature* creature) override;
    bool Remove(std::uint32_t id) override;
    ICreature* Find(std::uint32_t id) override;
    bool Pick(const Ray& ray, Hit& hit) override;

private:
    std::map<std::uint32_t, ICreature*> m_Creatures;
};

} // namespace Framework::Collision::Creature::Reference
