#pragma once
// The planes: screen images of the interface layer (while the interface is shown) and of the
// overlay layer (always), each with an optional solid background, a plain, rotated or nine-slice
// texture, items, sprites and lines of text with the shadow copies of fonts that ask for them;
// and, on request, the shadow map shown in the top-left corner.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercontext/screenquad.h"
#include "module/renderer/rendercore/baserenderer.h"

class ItemMeshDrawer;
class PanelSpriteBatcher;

class CPlaneRenderer : public IBaseRenderer {
public:
    // A text line's shadow copies: colour and offset (pixels) of each, drawn in this order.
    struct ShadowCopy {
        std::uint32_t color = 0;
        std::int32_t dx = 0, dy = 0;
    };

    CPlaneRenderer();
    ~CPlaneRenderer() override;

    // The interface planes of the frame (while the UI switch is on).
    virtual void UpdateInterface(const std::vector<SPlaneInstance>& planes);
    // The whole frame (its overlay planes are drawn whatever the UI switch says).
    virtual void UpdateOverlay(const SFrameDescription& frame);
    // The shadow texture shown on a plane, on or off.
    virtual void SetShadowTexture(bool on) { m_bShadowTexture = on; }
    bool IsShadowTextureShown() const { return m_bShadowTexture; }

    // Draws the interface planes, the shadow map when asked, then the overlay planes.
    void Pass1() override;
    // Empties both lists and the sprite batches.
    void EndFrame() override;

    // The plane's size: a negative width or height takes the texture's (W x H texels).
    static std::pair<float, float> PlaneSize(const SPlaneInstance& plane, float textureWidth, float textureHeight);
    // The 4 vertices (strip order) of the plain form, turned when the plane is rotated.
    static std::vector<ScreenVertex> BuildPlain(const SPlaneInstance& plane, float textureWidth, float textureHeight);
    // The 16 vertices (row by row) of the nine-slice form; none when width and height are both 0.
    static std::vector<ScreenVertex> BuildNineSlice(const SPlaneInstance& plane, float textureWidth,
                                                    float textureHeight);
    // The shadow copies of a text of the colour: dark text gets light copies, light text dark ones.
    static std::array<ShadowCopy, 2> ShadowCopies(std::uint32_t color);

    const TextExtentCache& GetTextExtents() const { return m_TextExtents; }

private:
    void DrawList(CDxMgr& dxMgr, const std::multimap<std::uint32_t, SPlaneInstance>& planes);
    void DrawPlane(CDxMgr& dxMgr, const SPlaneInstance& plane);
    void DrawShadowMap(CDxMgr& dxMgr);
    void DrawTexts(CDxMgr& dxMgr, const SPlaneInstance& plane);
    // Appends the strip to the shared vertex buffer and draws it.
    static void DrawStrip(CDxMgr& dxMgr, const std::vector<ScreenVertex>& vertices);

    std::multimap<std::uint32_t, SPlaneInstance> m_Interface;
    std::multimap<std::uint32_t, SPlaneInstance> m_Overlay;
    bool m_bShadowTexture = false;
    TextExtentCache m_TextExtents;
    std::unique_ptr<ItemMeshDrawer> m_pItems;
    std::unique_ptr<PanelSpriteBatcher> m_pSprites;
};
