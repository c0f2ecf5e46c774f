#pragma once
// The sprites of the visual effects: quads upright towards the eye, lying flat, facing the screen
// or placed by a matrix, batched per texture in four maps (world or screen-facing, additive or
// blended) and drawn through "Billboard.fx", one draw per batch. Batches come from a pool and go
// back to it at the end of every frame.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercontext/spritequad.h"
#include "module/renderer/rendercore/baserenderer.h"

class CameraState;

// Idle sprite batches kept for reuse.
class SpriteBatchPool {
public:
    // A returned batch is kept while fewer than this many are idle.
    static constexpr std::size_t kIdleLimit = 101;

    // An idle batch, or a new one with room for 128 vertices and 256 indices.
    std::unique_ptr<SpriteBatch> Take();
    // Empties the batch and keeps it, or deletes it when enough are idle.
    void Give(std::unique_ptr<SpriteBatch> batch);
    std::size_t GetIdleCount() const { return m_vecIdle.size(); }

private:
    std::vector<std::unique_ptr<SpriteBatch>> m_vecIdle;
};

class CSpriteRenderer : public IBaseRenderer {
public:
    enum BatchMap { kWorldAdditive, kWorldBlended, kFacingAdditive, kFacingBlended, kBatchMapCount };
    using Batches = std::map<TextureKey, std::unique_ptr<SpriteBatch>>;

    ~CSpriteRenderer() override;

    // Adds every sprite's quad to the batch of its texture in the map of its kind and blend.
    virtual void Update(const std::vector<SSpriteInstance>& sprites);
    // Draws the additive maps, then the blended ones, screen-facing before world within each.
    void Pass2() override;
    // Gives every batch back to the pool.
    void EndFrame() override;

    // The corners of a sprite's quad (world space, or view space for screen-facing sprites) seen
    // through the camera; false for a facing kind other than 0 to 3.
    static bool Corners(const SSpriteInstance& sprite, const CameraState& camera, SpriteCorners& corners);

    const Batches& GetBatches(BatchMap map) const { return m_Maps[map]; }
    const SpriteBatchPool& GetPool() const { return m_Pool; }

private:
    std::array<Batches, kBatchMapCount> m_Maps;
    SpriteBatchPool m_Pool;
    std::int32_t m_nIndexCount = 0;
};
