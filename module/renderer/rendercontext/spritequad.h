#pragma once
// The quads of sprites, shared by the world's sprites and the sprites on panels: the corners of
// each facing kind, the correction to the sprite's width, and batches of "Billboard.fx" vertices
// drawn in one indexed draw each.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/math3d.h"

class CDxMgr;
class CNormalBuffer;

// A vertex of the "Billboard.fx" layout (24 bytes).
struct BillboardVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float u = 0.0f, v = 0.0f;
    std::uint32_t color = 0;
};
static_assert(sizeof(BillboardVertex) == 24);

using SpriteCorners = std::array<Platform::Vector3, 4>;

// The half height's turn by the angle: c = h cos a and s = h sin a, or h and 0 for angle 0.
struct SpriteTurn {
    float c = 0.0f;
    float s = 0.0f;
};
SpriteTurn TurnOf(float halfHeight, float angle);

// Corners facing the screen about p in its x-y plane.
SpriteCorners FacingCorners(const Platform::Vector3& p, const SpriteTurn& turn);
// Corners lying flat about p in its x-z plane.
SpriteCorners FlatCorners(const Platform::Vector3& p, const SpriteTurn& turn);
// The square (-h, 0, -h), (-h, 0, h), (h, 0, h), (h, 0, -h) through matrix x translation(p).
SpriteCorners MatrixCorners(const Platform::Vector3& p, float halfHeight, const Platform::Matrix& matrix);
// Scales the edges from corner 0 to 3 and from 1 to 2 about their midpoints by w / h, so that a
// quad built h wide becomes w wide; nothing when they are equal or h is 0.
void WidenCorners(SpriteCorners& corners, float halfWidth, float halfHeight);

struct SpriteBatch {
    std::vector<BillboardVertex> vertices;
    std::vector<std::uint16_t> indices;

    // Appends the quad with texture coordinates (0, 1), (0, 0), (1, 0), (1, 1) and the indices
    // 0 1 2 0 2 3, and for both faces also 3 2 0 2 1 0, offset by the vertices held before; false
    // (nothing appended) when the batch holds as many vertices as 16-bit indices reach.
    bool AppendQuad(const SpriteCorners& corners, std::uint32_t color, bool bothFaces);
    void Clear()
    {
        vertices.clear();
        indices.clear();
    }
};

// Appends the batch to the shared dynamic pair and draws it as one indexed triangle list; false
// (nothing drawn) for fewer than three indices or when it does not fit.
bool DrawSpriteBatch(CDxMgr& dxMgr, CNormalBuffer* buffer, const SpriteBatch& batch);

class EffectWrapper;

// The parameter numbers of "Billboard.fx".
namespace BillboardParameter {
constexpr std::uint32_t kProjection = 22;
constexpr std::uint32_t kTexture = 24;
constexpr std::uint32_t kFogValue = 25;
constexpr std::uint32_t kFogCenter = 26;
} // namespace BillboardParameter
namespace Framework::ResManager {
class IResource;
}

// One run of "Billboard.fx": its declaration set and technique "Billboard" chosen at the start,
// its passes run by Begin and End, and batches drawn with the texture set only when it changed
// since the last batch of the run. Without the effect (or a device) nothing is drawn.
class BillboardRun {
public:
    explicit BillboardRun(CDxMgr& dxMgr);
    bool IsReady() const { return m_pWrapper != nullptr; }
    EffectWrapper* GetWrapper() const { return m_pWrapper; }
    // Sets "matProj".
    void SetProjection(const Platform::Matrix& matrix);
    // Effect begin and pass 0; pass and effect end.
    void Begin();
    void End();
    // Sets "diffuseTex" when the texture differs from the last one, commits the changes and draws
    // the batch; false when nothing was drawn.
    bool Draw(Framework::ResManager::IResource* texture, const SpriteBatch& batch);

private:
    CDxMgr& m_DxMgr;
    EffectWrapper* m_pWrapper = nullptr;
    bool m_bTextureSet = false;
    Framework::ResManager::IResource* m_pTexture = nullptr;
    bool m_bBegun = false;
};
