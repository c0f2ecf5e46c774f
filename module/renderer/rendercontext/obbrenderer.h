#pragma once
// The oriented boxes drawn as line outlines through "Obb.fx" while the box switch is on.

#include <cstdint>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercore/baserenderer.h"
#include "platform/math/math3d.h"

class COBBRenderer : public IBaseRenderer {
public:
    // A corner of a face, with the face's normal (24 bytes).
    struct BoxVertex {
        Platform::Vector3 position;
        Platform::Vector3 normal;
    };
    // One box: its 24 corners in local coordinates, the 48 indices of its 24 edges (each face's
    // outline), its world matrix and its colour.
    struct Entry {
        std::vector<BoxVertex> vertices;
        std::vector<std::uint16_t> indices;
        Platform::Matrix world;
        Platform::Vector4 color;
    };

    // One entry per box of the frame (the entries of an earlier update go).
    virtual void Update(const std::vector<SBoxInstance>& boxes);
    // Draws every entry's outline.
    void Pass2() override;
    void EndFrame() override { m_vecEntries.clear(); }

    const std::vector<Entry>& GetEntries() const { return m_vecEntries; }

private:
    std::vector<Entry> m_vecEntries;
};
