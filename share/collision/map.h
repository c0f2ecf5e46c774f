#pragma once
// The collision map: the face the stage's map element shows the collision facade (terrain picks,
// ground height and kind, walkable cells). The element registers itself while a map is loaded.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/collision/records.h"

namespace Framework::Collision {

class IMap : public Framework::Common::Single<IMap> {
public:
    virtual ~IMap() = default;
    // True when the ray hits the terrain.
    virtual bool HitTest(const Ray& ray) = 0;
    // Fills hit (kind 2, the map id, the point) and answers true when the ray hits the terrain.
    virtual bool Pick(const Ray& ray, Hit& hit) = 0;
    // The terrain height at the position; false outside the map.
    virtual bool GetHeight(const GroundPosition& position, float& height) = 0;
    // The kind of ground at the position (3 where water lies above it); false outside the map.
    virtual bool GetGroundKind(const GroundPosition& position, std::uint32_t& kind) = 0;
    // Whether the cell may be walked on (true outside the keep-out data).
    virtual bool IsMovableCell(const Cell& cell) = 0;
};

} // namespace Framework::Collision
