#pragma once
// World queries: ray picks against panels, creatures, objects and the map; ground height; cells.

#include <cstdint>
#include <span>
#include <vector>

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

// A cell of the 512 x 512 path grid.
struct Cell {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Where a walk stands: its cell and its position in world units.
struct WalkState {
    Cell cell;
    float x = 0.0f;
    float y = 0.0f;
};

// A walk toward a target position.
struct MoveState : WalkState {
    float targetX = 0.0f;
    float targetY = 0.0f;
};

// What MoveBy did.
enum class MoveResult : std::uint32_t { NONE = 0, MOVED = 1, BLOCKED = 2, ARRIVED = 3 };
// What WalkPoints did.
enum class WalkResult : std::uint32_t { WALKED = 1, STOPPED = 2 };

class IFacade : public Framework::Common::Single<IFacade> {
public:
    virtual ~IFacade() = default;
    // True when the ray hits a creature, the map or an object.
    virtual bool HitTest(const Ray& ray) = 0;
    // The nearest thing the ray hits (a panel wins outright); false, with hit untouched, when it
    // hits nothing.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
    // The nearer of the map's and the objects' hits; false, with hit untouched, when neither hits.
    virtual bool PickGround(const Ray& ray, Hit& hit) = 0;
    // The height of the ground at the position: the greater of the map's and the objects' heights
    // where both answer, the one that answers, else 0.
    virtual float GetHeight(const GroundPosition& position) = 0;
    // The kind of ground at the position (3 where water lies above it); false, with kind
    // untouched, outside the map.
    virtual bool GetGroundKind(const GroundPosition& position, std::uint32_t& kind) = 0;
    // The radius of the registered creature, 0 for an id that is not registered.
    virtual float GetRadius(std::uint32_t creatureId) = 0;
    // Appends the points of a path from one cell to another, the start left out; false, with the
    // list untouched, when there is none.
    virtual bool FindPath(const Cell& from, const Cell& to, std::vector<GroundPosition>& points) = 0;
    // Moves the state toward its target by up to `distance` world units over movable cells and
    // takes what was walked off `distance`.
    virtual MoveResult MoveBy(MoveState& state, float& distance) = 0;
    // Walks the offsets one after the other over movable cells.
    virtual WalkResult WalkPoints(std::span<const GroundPosition> offsets, WalkState& state) = 0;
};

} // namespace Framework::Collision

namespace Framework::Collision::Facade {

// Until the registries, the collision map and the path finder exist: a ray hits nothing, the
// ground lies at 0 with no kind, no creature has a radius, there is no path and nothing walks.
class Provider : public IFacade {
public:
    Provider() { Register(this); }
    ~Provider() override { Unregister(); }

    bool HitTest(const Ray&) override { return false; }
    bool Pick(const Ray&, Hit&) override { return false; }
    bool PickGround(const Ray&, Hit&) override { return false; }
    float GetHeight(const GroundPosition&) override { return 0.0f; }
    bool GetGroundKind(const GroundPosition&, std::uint32_t&) override { return false; }
    float GetRadius(std::uint32_t) override { return 0.0f; }
    bool FindPath(const Cell&, const Cell&, std::vector<GroundPosition>&) override { return false; }
    MoveResult MoveBy(MoveState&, float&) override { return MoveResult::NONE; }
    WalkResult WalkPoints(std::span<const GroundPosition>, WalkState&) override { return WalkResult::STOPPED; }
};

} // namespace Framework::Collision::Facade
