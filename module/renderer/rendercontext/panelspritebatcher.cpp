/*
 * Turns a panel's sprites into quads already placed on the screen, groups them by texture and
 * blend value, and draws the groups through a BillboardRun. Sprites with facing 2 go into one map
 * and the others into a second, drawn after it. Within a map the order is the map's own, not that
 * of the sprite list.
 */
#include "module/renderer/rendercontext/panelspritebatcher.h"

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/rendercontext/screenquad.h"
#include "module/renderer/rendercore/rendercore.h"

void PanelSpriteBatcher::Draw(std::int32_t originX, std::int32_t originY, const std::vector<SPanelEffectElement>& sprites)
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (sprites.empty() || core == nullptr || core->GetDxMgr() == nullptr)
        return;
    CDxMgr& dxMgr = *core->GetDxMgr();
    const auto [width, height] = BackBufferSize(dxMgr);
    for (const SPanelEffectElement& sprite : sprites) {
        const float h = sprite.height / 2.0f;
        const float w = sprite.width / 2.0f;
        // A lifted sprite rises by half its height: z 1 and height 4 give a centre at 3.
        const Platform::Vector3 centre{sprite.x, sprite.y, sprite.z + (sprite.lift != 0 ? h : 0.0f)};
        SpriteCorners corners = sprite.facing == 3 ? MatrixCorners(centre, h, sprite.matrix)
                                                   : FacingCorners(centre, TurnOf(h, sprite.angle));
        WidenCorners(corners, w, h);
        const Platform::Vector2 area = AreaCentre(originX, originY, sprite.areaLeft, sprite.areaRight, sprite.areaTop,
                                                  sprite.areaBottom, width, height);
        // Scales first, so the area's centre is not scaled. One sprite unit is 50 pixels on any
        // back buffer: at width 800 it is 0.125 of a clip range that is 2 wide. z becomes a depth
        // near 0.55, so z = 3 gives 0.553.
        const Platform::Matrix placement = Platform::MatrixScaling(100.0f / width, 100.0f / height, 0.001f) *
                                           Platform::MatrixTranslation(area.x, area.y, 0.55f);
        for (Platform::Vector3& corner : corners)
            corner = Platform::Vec3TransformCoord(corner, placement);
        auto& batches = sprite.facing == 2 ? m_Facing : m_Other;
        batches[{sprite.texture, sprite.blend}].AppendQuad(corners, sprite.color, sprite.facing == 3);
    }

    BillboardRun run(dxMgr);
    if (!run.IsReady())
        return;
    // The corners were placed on the CPU, so no further projection may move them.
    run.SetProjection(Platform::MatrixIdentity());
    bool blendSet = false;
    std::uint32_t lastBlend = 0;
    for (const auto* batches : {&m_Facing, &m_Other}) {
        run.Begin();
        for (const auto& [key, batch] : *batches) {
            const std::uint32_t blend = key.second;
            // blendSet forces the first change, which a first blend of 0 would otherwise miss
            // because lastBlend starts at 0. Values other than 0 and 1 keep the mode in force.
            if ((!blendSet || blend != lastBlend) && (blend == 0 || blend == 1)) {
                dxMgr.SetBlendMode(2, Platform::D3DBLEND_SRCALPHA,
                                   blend == 1 ? Platform::D3DBLEND_INVSRCALPHA : Platform::D3DBLEND_ONE);
                lastBlend = blend;
                blendSet = true;
            }
            run.Draw(key.first, batch);
        }
        run.End();
    }
}

void PanelSpriteBatcher::Clear()
{
    m_Facing.clear();
    m_Other.clear();
}
