#pragma once
// The records the collision facade, its registries, the elements and the collision map exchange.

#include <cstdint>

#include "platform/math/math3d.h"

namespace Framework::Collision {

// A ray to pick along: the pick kind the caller sets (the elements hit read it), the origin and the
// direction, and the screen point it was cast through (the panels test that point). The facade and
// the registries read only the origin and hand the record on unchanged.
struct Ray {
    std::uint32_t kind = 0;
    Platform::Vector3 origin;
    Platform::Vector3 direction;
    std::int32_t screenX = 0;
    std::int32_t screenY = 0;
};

// What a pick hit: its kind, its id and the point hit; filled by the element that was hit.
struct Hit {
    std::uint32_t kind = 0;
    std::uint32_t id = 0;
    Platform::Vector3 point;
};

// How far the point hit lies from the ray's origin.
inline float HitDistance(const Ray& ray, const Hit& hit) { return Platform::Vec3Length(hit.point - ray.origin); }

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

} // namespace Framework::Collision
