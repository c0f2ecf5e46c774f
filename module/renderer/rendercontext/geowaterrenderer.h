#pragma once
// The water of the map: the water surfaces of the visible patches, batched by water kind and
// animated by two sine waves, drawn reflective (environment cube and animated bump map) or plain
// (animated texture) through "GeoEnvWater.fx", and the foam rings of the frame's waves.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercore/baserenderer.h"
#include "module/resmanager/resource/units/map.h"

namespace Framework::ResManager::Resource::Units {
class Water;
}

class CGeoWaterRenderer : public IBaseRenderer {
public:
    using Water = Framework::ResManager::Resource::Units::Water;
    using WaterVertex = Framework::ResManager::Resource::Units::Map::WaterVertex;

    static constexpr std::uint32_t kBumpFrames = 16;
    static constexpr std::uint32_t kBumpFrameTime = 90;  // milliseconds
    // The largest batch drawn, in bytes of vertices.
    static constexpr std::uint32_t kMostBatchBytes = 0x200000;

    // The triangle lists of one water kind, drawn with one call.
    struct Batch {
        std::vector<const std::vector<WaterVertex>*> lists;
        std::uint32_t triangles = 0;
    };
    // A foam quad of a wave over one cell, drawn with the parameters of its water kind.
    struct WaveQuad {
        const Water* kind = nullptr;
        std::array<WaterVertex, 6> vertices;
    };

    // Gives back the textures loaded by name.
    ~CGeoWaterRenderer() override;

    // The water of the visible patches (when the frame shows water) into the batches of their
    // kinds, and the foam quads of the waves.
    virtual void Update(const SMapGeometry& geometry);
    // Draws the reflective batches, the plain batches, then the foam quads.
    void Pass2() override;
    // Drops the foam quads.
    void EndFrame() override { m_vecWaveQuads.clear(); }

    // Whether a water kind is drawn reflective: pixel shaders 1.1, "rc_envwater" and the kind's flag.
    bool IsReflective(const Water& kind) const;
    // The number of the bump texture and the bump offset at a game time (milliseconds).
    static std::uint32_t BumpFrame(std::uint32_t time) { return (time / kBumpFrameTime) % kBumpFrames; }
    static float BumpOffset(std::uint32_t time) { return static_cast<float>(time % 320000) * 0.0001f; }
    // The texture of a plain water kind at a game time: texture (time / frame time) mod count; the
    // first one (or none) for a kind without textures or frame time.
    static TextureKey PlainTexture(const Water& kind, std::uint32_t time);

    const std::map<const Water*, Batch>& GetReflectiveBatches() const { return m_ReflectiveBatches; }
    const std::map<const Water*, Batch>& GetPlainBatches() const { return m_PlainBatches; }
    const std::vector<WaveQuad>& GetWaveQuads() const { return m_vecWaveQuads; }

private:
    void AddWave(const SWaterWave& wave);
    // Sets the parameters and textures of a water kind at the time on the effect.
    void SetKind(const Water& kind, std::uint32_t time, bool textures);
    void DrawBatches(const std::map<const Water*, Batch>& batches, const char* technique, std::uint32_t time);
    // The texture of the name, loaded at its first use and kept.
    TextureKey NamedTexture(const std::string& name);

    Framework::ResManager::Resource::Units::Map* m_pMap = nullptr;
    std::vector<std::uint32_t> m_vecVisiblePatches;
    std::map<std::string, TextureKey> m_Textures;
    std::map<const Water*, Batch> m_ReflectiveBatches;
    std::map<const Water*, Batch> m_PlainBatches;
    std::vector<WaveQuad> m_vecWaveQuads;
    std::vector<WaterVertex> m_vecScratch;
};
