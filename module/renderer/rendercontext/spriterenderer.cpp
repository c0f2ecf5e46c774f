/*
 * Collects a frame's sprites into batches by texture, facing and blend, then draws them in one
 * effect run. Update computes corners with the current camera and may run several times a frame,
 * each call adding to the same maps. Pass2 reads the maps without emptying them; EndFrame does
 * that, and without it the next frame would draw the old quads again. The batches circulate
 * between the maps and the pool, so their memory is reused.
 */
#include "module/renderer/rendercontext/spriterenderer.h"

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/rendercore.h"
#include "module/system/util/util.h"

std::unique_ptr<SpriteBatch> SpriteBatchPool::Take()
{
    if (!m_vecIdle.empty()) {
        std::unique_ptr<SpriteBatch> batch = std::move(m_vecIdle.back());
        m_vecIdle.pop_back();
        // Already empty, since Give clears a batch before keeping it; the vectors hold on to their
        // grown capacity, which is what reuse saves.
        return batch;
    }
    auto batch = std::make_unique<SpriteBatch>();
    batch->vertices.reserve(128);
    batch->indices.reserve(256);
    return batch;
}

void SpriteBatchPool::Give(std::unique_ptr<SpriteBatch> batch)
{
    if (batch == nullptr || m_vecIdle.size() >= kIdleLimit)
        return;
    batch->Clear();
    m_vecIdle.push_back(std::move(batch));
}

CSpriteRenderer::~CSpriteRenderer() = default;

bool CSpriteRenderer::Corners(const SSpriteInstance& sprite, const CameraState& camera, SpriteCorners& corners)
{
    const float w = sprite.width / 2.0f;
    const float h = sprite.height / 2.0f;
    const Platform::Vector3 p{sprite.x, sprite.y, sprite.z};
    switch (sprite.facing) {
    case 0: {
        // Upright, turned about the vertical axis towards the eye; the angle is not used.
        const Platform::Vector3& eye = camera.GetEye();
        // The direction to the eye, flattened to x-z and turned a quarter, so r lies level and at
        // right angles to it. For an eye 10 units along -z from p, r is (-w, 0, 0), the left side
        // as seen from there. The width is already in r, so this case returns before WidenCorners.
        const Platform::Vector3 r = Platform::Vec3Normalize({eye.z - p.z, 0.0f, p.x - eye.x}) * w;
        const Platform::Vector3 up{0.0f, h, 0.0f};
        corners = {p + r - up, p + r + up, p - r + up, p - r - up};
        return true;
    }
    case 1: corners = FlatCorners(p, TurnOf(h, sprite.angle)); break;
    case 2: {
        // These corners are in view space, where a constant z means parallel to the screen; Pass2
        // must therefore draw them with the projection alone.
        Platform::Vector3 view = Platform::Vec3TransformCoord(p, camera.GetView());
        if (sprite.lift != 0)
            view.z += h;
        corners = FacingCorners(view, TurnOf(h, sprite.angle));
        break;
    }
    case 3: corners = MatrixCorners(p, h, sprite.matrix); break;
    default: return false;
    }
    // The other kinds were built as squares of the sprite's height. A sprite 4 wide and 2 high
    // starts as 2 by 2, and its width edges are then doubled.
    WidenCorners(corners, w, h);
    return true;
}

void CSpriteRenderer::Update(const std::vector<SSpriteInstance>& sprites)
{
    CRenderCore* core = CRenderCore::ms_pInstance;
    if (core == nullptr || core->GetCamera() == nullptr)
        return;
    for (const SSpriteInstance& sprite : sprites) {
        SpriteCorners corners;
        if (!Corners(sprite, *core->GetCamera(), corners))
            continue;
        const bool facing = sprite.facing == 2;
        const bool additive = sprite.blend == 0;
        Batches& map = m_Maps[facing ? (additive ? kFacingAdditive : kFacingBlended)
                                     : (additive ? kWorldAdditive : kWorldBlended)];
        // The lookup creates a null entry for a new texture and the pool fills it at once, so
        // Pass2 can dereference every batch it finds.
        std::unique_ptr<SpriteBatch>& batch = map[sprite.texture];
        if (batch == nullptr)
            batch = m_Pool.Take();
        batch->AppendQuad(corners, sprite.color, sprite.facing == 3);
    }
}

void CSpriteRenderer::Pass2()
{
    using namespace Platform;
    CRenderCore* core = CRenderCore::ms_pInstance;
    bool any = false;
    for (const Batches& map : m_Maps)
        any = any || !map.empty();
    if (!any || core == nullptr || core->GetDxMgr() == nullptr || core->GetCamera() == nullptr)
        return;
    CDxMgr& dxMgr = *core->GetDxMgr();
    const CameraState& camera = *core->GetCamera();
    m_nIndexCount = 0;
    BillboardRun run(dxMgr);
    // Leaving here, before fog and depth writing are changed, means there is nothing to restore.
    if (!run.IsReady())
        return;
    dxMgr.SetFog(true);
    // Translucent quads must not write depth, or a near sprite would cut out those drawn behind it
    // later.
    dxMgr.SetZWrite(false);
    const CRenderCore::FogBlock& fog = core->GetFog();
    // The two values form a line x + y * d that is 1 at 2.5 times the fog start and 0 at 2.5 times
    // its end. Start 100 and end 200 give a range of 250 and the pair (2, -0.004): 1 at distance
    // 250, 0 at 500.
    const float range = 2.5f * fog.end - 2.5f * fog.start;
    // A fog without depth leaves the sprites clear.
    const Vector2 fogValue = range != 0.0f ? Vector2{2.5f * fog.end / range, -1.0f / range} : Vector2{1.0f, 0.0f};
    run.GetWrapper()->SetFloat2(BillboardParameter::kFogValue, fogValue);
    const Vector4 centre = Vec3Transform(camera.GetEye(), camera.GetViewProjection());
    run.GetWrapper()->SetFloat3(BillboardParameter::kFogCenter, {centre.x, centre.y, centre.z});
    run.Begin();
    const auto drawMaps = [&](BatchMap facing, BatchMap world, std::uint32_t destination) {
        if (m_Maps[facing].empty() && m_Maps[world].empty())
            return;
        dxMgr.SetBlendMode(2, D3DBLEND_SRCALPHA, destination);
        // Each map is paired with the matrix that suits its corners: view-space quads lack only
        // the projection, world-space quads need view and projection.
        const std::pair<BatchMap, const Matrix*> maps[2] = {{facing, &camera.GetProjection()},
                                                            {world, &camera.GetViewProjection()}};
        for (const auto& [map, projection] : maps) {
            run.SetProjection(*projection);
            for (const auto& [texture, batch] : m_Maps[map]) {
                run.Draw(texture, *batch);
                m_nIndexCount += static_cast<std::int32_t>(batch->indices.size());
            }
        }
    };
    drawMaps(kFacingAdditive, kWorldAdditive, D3DBLEND_ONE);
    drawMaps(kFacingBlended, kWorldBlended, D3DBLEND_INVSRCALPHA);
    run.End();
    dxMgr.SetZWrite(true);
    dxMgr.SetFog(false);
    // Three indices make a triangle, so the number shown counts triangles: 2 for a one-faced quad,
    // 4 for a two-faced one.
    if (core->IsStatisticsReportOn())
        Framework::Renderer::Kernel::SetInfo("[R]Sprite count", Util::Format("%d", m_nIndexCount / 3));
}

void CSpriteRenderer::EndFrame()
{
    for (Batches& map : m_Maps) {
        for (auto& [texture, batch] : map)
            m_Pool.Give(std::move(batch));
        // Giving the batches away leaves null pointers behind, so the entries have to go before
        // the maps are used again.
        map.clear();
    }
}
