#pragma once
// World queries: ray picks against panels, creatures, objects and the map; ground height; cells.

#include <cstdint>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"

namespace Framework::Collision {

// A ray to pick along: the pick kind the caller sets (the elements hit read it), the origin and the
// direction.
struct Ray {
    std::uint32_t kind = 0;
    Platform::Vector3 origin;
    Platform::Vector3 direction;
};

// What a pick hit: its kind, its id and the point hit; filled by the element that was hit.
struct Hit {
    std::uint32_t kind = 0;
    std::uint32_t id = 0;
    Platform::Vector3 point;
};

// A position on the ground plane: world x and z.
struct GroundPosition {
    float x = 0.0f;
    float y = 0.0f;
};

class IFacade : public Framework::Common::Single<IFacade> {
public:
    virtual ~IFacade() = default;
    // The nearest thing the ray hits (a panel wins outright); false, with hit untouched, when it
    // hits nothing.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
    // The height of the ground at the position: the greater of the map's and the objects' heights
    // where both answer, the one that answers, else 0.
    virtual float GetHeight(const GroundPosition& position) = 0;
};

} // namespace Framework::Collision

namespace Framework::Collision::Facade {

// Until the registries and the collision map exist, a pick hits nothing and the ground lies at 0.
class Provider : public IFacade {
public:
    Provider() { Register(this); }
    ~Provider() override { Unregister(); }

    bool Pick(const Ray&, Hit&) override { return false; }
    float GetHeight(const GroundPosition&) override { return 0.0f; }
};

} // namespace Framework::Collision::Facade
