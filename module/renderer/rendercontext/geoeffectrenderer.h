#pragma once
// The decals laid on the map: textured squares built cell by cell on the terrain's vertex heights
// (or flat over an object that stands higher at the decal's centre), batched by texture and blend
// and drawn through "Geometry.fx".

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercore/baserenderer.h"
#include "module/resmanager/resource/units/map.h"

class CGeoEffectRenderer : public IBaseRenderer {
public:
    using DecalVertex = Framework::ResManager::Resource::Units::Map::TerrainVertex;
    // {texture, blend (1 alpha blending, 0 additive)}.
    using BatchKey = std::pair<TextureKey, std::int32_t>;
    struct Batch {
        std::vector<DecalVertex> vertices;
        std::vector<std::uint16_t> indices;
    };

    // The frame's decals on the map of the frame's map geometry, each laid on the map's cells under
    // its square (never past the map's last vertex). A decal outside the map (beyond one cell past
    // its far sides), smaller than radius 0.1, with no cell on the map, or one that would carry its
    // batch past the 65,536 vertices that 16-bit indices reach is left out.
    virtual void Update(const SFrameDescription& frame);
    // Draws the batches in key order.
    void Pass2() override;
    void EndFrame() override { m_Batches.clear(); }

    const std::map<BatchKey, Batch>& GetBatches() const { return m_Batches; }

private:
    void AddDecal(const SDecalInstance& decal, const Framework::ResManager::Resource::Units::Map& map);

    std::map<BatchKey, Batch> m_Batches;
    std::vector<std::uint8_t> m_vecBytes;  // scratch
};
