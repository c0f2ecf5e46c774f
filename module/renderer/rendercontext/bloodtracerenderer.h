#pragma once
// Weapon, blood and mesh trails: the after-images of swings. The frame's trace quads and ribbons
// become textured strips batched by texture ("Trace.fx"); its mesh after-images become copies of
// the first part of the weapon's mesh along its path ("traceMesh.fx"). Everything is drawn in the
// second pass and forgotten at the end of the frame.

#include <cstdint>
#include <map>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercore/baserenderer.h"
#include "platform/math/math3d.h"

class CBloodTraceRenderer : public IBaseRenderer {
public:
    // A batch that holds more vertices than this takes no more geometry in the frame.
    static constexpr std::size_t kMostBatchVertices = 40000;

    // A trace vertex as "Trace.fx" reads it (36 bytes).
    struct TraceVertex {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
        float u = 0.0f, v = 0.0f;
    };

    // The quads and ribbons of one texture; drawn with the blend of the record that made it
    // (nonzero: alpha blending, 0: additive).
    struct TraceBatch {
        Platform::Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
        std::vector<TraceVertex> vertices;
        std::vector<std::uint16_t> indices;
        std::uint32_t blend = 0;
    };

    // The after-images of one texture: copies of the first part of the mesh.
    struct MeshBatch {
        Framework::ResManager::Resource::Units::Mesh* mesh = nullptr;
        float scale = 0.0f;
        std::uint8_t twoSided = 0;
        std::uint32_t color = 0;
        std::vector<STraceMeshInstance> instances;
    };

    // The frame's three lists: builds the trace geometry (u running on from quad to quad) and
    // files the mesh after-images under their first texture. A ribbon of fewer than two points
    // or whose first pair has no length, and a quad whose start edge has no length, draw nothing;
    // a ribbon's odd last point is left out.
    virtual void Update(const std::vector<STraceQuadInstance>& quads, const std::vector<STraceRibbonInstance>& ribbons,
                        const std::vector<STraceMeshRecord>& meshes, const SMapGeometry& map);
    // Draws the trace batches, then the mesh after-images, in key order, fogged, without writing
    // depth; leaves fog off, depth writing on and stage 1 modulating, with or without traces.
    void Pass2() override;
    // Forgets the frame's batches.
    void EndFrame() override;

    const std::map<TextureKey, TraceBatch>& GetTraceBatches() const { return m_Traces; }
    const std::map<TextureKey, MeshBatch>& GetMeshBatches() const { return m_Meshes; }

private:
    // Adds the geometry to the batch of the texture (made with the blend when there is none);
    // nothing when the batch is full.
    void AddGeometry(TextureKey texture, std::uint32_t blend, const TraceVertex* vertices, std::size_t vertexCount,
                     const std::uint16_t* indices, std::size_t indexCount);
    void AddQuad(const STraceQuadInstance& quad);
    void AddRibbon(const STraceRibbonInstance& ribbon);
    void AddMesh(const STraceMeshRecord& mesh);
    void DrawTraces();
    void DrawMeshes();

    std::map<TextureKey, TraceBatch> m_Traces;
    std::map<TextureKey, MeshBatch> m_Meshes;
    float m_fU = 0.0f;
    // Scratch room of the frame, kept to save allocations.
    std::vector<TraceVertex> m_vecVertices;
    std::vector<std::uint16_t> m_vecIndices;
    std::vector<std::uint8_t> m_vecMeshBytes;
    std::vector<std::uint16_t> m_vecMeshIndices;
};
