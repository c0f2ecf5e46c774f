#pragma once
// The sprites played on panels and planes: each becomes a quad in its area rectangle, batched by
// texture and blend (screen-facing sprites apart from the others) and drawn through
// "Billboard.fx", one draw per batch.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercontext/spritequad.h"

class PanelSpriteBatcher {
public:
    // Batches are keyed by texture, then blend (1 alpha blending, 0 additive).
    using Key = std::pair<TextureKey, std::uint32_t>;

    // Adds the sprites (their areas relative to the origin, pixels) to the batches, then draws
    // every batch: the screen-facing ones first, then the others, each map in key order.
    void Draw(std::int32_t originX, std::int32_t originY, const std::vector<SPanelEffectElement>& sprites);
    // Deletes every batch.
    void Clear();

    const std::map<Key, SpriteBatch>& GetFacingBatches() const { return m_Facing; }
    const std::map<Key, SpriteBatch>& GetOtherBatches() const { return m_Other; }

private:
    std::map<Key, SpriteBatch> m_Facing;
    std::map<Key, SpriteBatch> m_Other;
};
