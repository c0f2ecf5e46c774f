#pragma once
// What papers and panels share: their registration as always-drawn render units and collision
// faces, and the hit they report.

#include <algorithm>
#include <cstdint>

#include "module/dollstage/sketch.h"
#include "share/collision/panel.h"

namespace Framework::DollStage::Doll::PanelFace {

// Enters the unit in render-unit group 1 and the face in the collision panel registry under the
// id (each only where its registry exists).
void Attach(std::uint32_t id, Sketch::IRenderUnit* unit, Framework::Collision::IPanel* face);
// Removes both; the collision entry only while it is this face.
void Detach(std::uint32_t id, Framework::Collision::IPanel* face);
// start + length, held to the 32-bit range.
inline std::int32_t EdgeOf(std::int64_t start, std::int64_t length)
{
    const std::int64_t edge = start + length;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(edge, INT32_MIN, INT32_MAX));
}
// The panel hit of the doll at the screen point: kind 3, the id, the point with z 0.
void FillHit(std::uint32_t id, std::int32_t x, std::int32_t y, Framework::Collision::Hit& hit);

} // namespace Framework::DollStage::Doll::PanelFace
