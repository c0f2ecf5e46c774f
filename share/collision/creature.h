#pragma once
// The creatures the collision facade picks: the face a creature doll shows, and the registry of
// those faces by id.

#include <cstdint>

#include "platform/math/math3d.h"
#include "share/collision/records.h"
#include "share/collision/reference.h"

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
    virtual std::uint32_t GetOwnerId() = 0;
    // Where the creature stands on the ground plane (x, z).
    virtual Platform::Vector2 GetPosition() = 0;
    // The creature's height above its feet.
    virtual float GetHeight() = 0;
    // Where the creature stands in the world.
    virtual Platform::Vector3 GetPosition3D() = 0;
};

} // namespace Framework::Collision

namespace Framework::Collision::Creature {

using IReference = Framework::Collision::IReference<ICreature>;

} // namespace Framework::Collision::Creature

namespace Framework::Collision::Creature::Reference {

// The registry the collision facade owns: picks the hit nearest the ray origin (the lower id on a
// tie).
class Provider final : public ElementReference<ICreature> {
public:
    bool Pick(const Ray& ray, Hit& hit) override;
};

} // namespace Framework::Collision::Creature::Reference
