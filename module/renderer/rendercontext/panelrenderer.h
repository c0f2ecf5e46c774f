#pragma once
// The panels of the user interface, drawn last in the frame so that they lie over everything:
// each panel's textured rectangle (plain, rotated or nine-slice, cut to its clip rectangle), its
// items and sprites, and its lines of text, panel by panel in ascending order key.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercontext/screenquad.h"
#include "module/renderer/rendercore/baserenderer.h"

class ItemMeshDrawer;
class PanelSpriteBatcher;

class PanelRenderer : public IBaseRenderer {
public:
    PanelRenderer();
    ~PanelRenderer() override;

    // Copies the frame's panels into the list under their order keys (equal keys keep their
    // frame order).
    virtual void Update(const std::vector<SPanelInstance>& panels);
    // Draws every panel.
    void Pass1() override;
    // Empties the list and the sprite batches.
    void EndFrame() override;

    // The vertices of a panel's rectangle (4 for a quad, 16 for nine slices, row by row) for a
    // texture of width x height texels; none when it is not visible.
    static std::vector<ScreenVertex> BuildRectangle(const SPanelInstance& panel, float textureWidth,
                                                    float textureHeight);
    // The index strips of the quad and of the nine slices.
    static const std::array<std::uint16_t, 4> kQuadStrip;
    static const std::array<std::uint16_t, 22> kNineSliceStrip;

    const TextExtentCache& GetTextExtents() const { return m_TextExtents; }

private:
    void DrawRectangle(CDxMgr& dxMgr, const SPanelInstance& panel);
    void DrawTexts(CDxMgr& dxMgr, const SPanelInstance& panel);

    std::multimap<std::uint32_t, SPanelInstance> m_Panels;
    TextExtentCache m_TextExtents;
    std::unique_ptr<ItemMeshDrawer> m_pItems;
    std::unique_ptr<PanelSpriteBatcher> m_pSprites;
};
