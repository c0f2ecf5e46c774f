/*
 * Draws the sun's lens flare as additive screen quads strung along the line from the screen centre
 * through the sun. SetSkyType loads the textures and elements of a sky, BeginFrame projects the
 * sun and works out the brightness, and Draw uses both. BeginFrame therefore has to run before
 * Draw in each frame. Draw takes a flag that splits the elements into those painted before the
 * scene and those painted after it, the latter only while a pick ray towards the sun hits nothing.
 */
#include "module/renderer/rendercontext/lensflarerenderer.h"

#include <algorithm>
#include <cmath>

#include "module/dollstage/stagesetting.h"
#include "module/driverkernel/table/sky.h"
#include "module/renderer/rendercontext/scenedraw.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/rendercore/lightset.h"
#include "module/resmanager/resmanager.h"
#include "module/system/math/math_util.h"
#include "share/collision/facade.h"

namespace {

// The pick kind of the cover test.
constexpr std::uint32_t kCoverPick = 4;

} // namespace

// Gives the textures back and makes IsActive false. The sky type number stays, so SetSkyType with
// that same number returns early and loads nothing.
void CLensFlareRenderer::Unload()
{
    for (TextureKey texture : m_vecTextures)
        SceneDraw::ReleaseTexture(texture);
    m_vecTextures.clear();
    m_vecElements.clear();
    m_bLoaded = false;
}

void CLensFlareRenderer::SetSkyType(std::uint32_t type)
{
    if (type == m_dwSkyType)
        return;
    // Stored before the lookup, so a type without an entry in the sky table isn't searched for
    // again at every call; it merely leaves the flare inactive.
    m_dwSkyType = type;
    Unload();
    using Framework::DriverKernel::Table::ISky;
    const ISky::SkyEffect* sky = ISky::ms_pInstance != nullptr ? ISky::ms_pInstance->Find(type) : nullptr;
    if (sky == nullptr)
        return;
    for (const std::string& name : sky->vecTextureFile) {
        if (!name.empty())
            m_vecTextures.push_back(Framework::ResManager::LoadTexture(name));
    }
    for (const auto& flare : sky->vecFlare) {
        m_vecElements.push_back(Element{flare.fSize, flare.fLinePos, flare.fColor[0], flare.fColor[1], flare.fColor[2],
                                        flare.fColor[3], flare.dwTextureId, flare.bObscured});
    }
    m_bLoaded = true;
}

bool CLensFlareRenderer::IsActive() const
{
    return m_dwSkyType != 0 && m_bLoaded && SceneDraw::Core().GetDxMgr()->GetSwitches().lensFlare != 0;
}

// Leaves three results for Draw: the sun's screen point, the intensity and the screen size.
void CLensFlareRenderer::BeginFrame()
{
    using namespace Platform;
    if (!IsActive())
        return;
    CRenderCore& core = SceneDraw::Core();
    const PresentParameters& present = core.GetDxMgr()->GetPresentParameters();
    const auto width = static_cast<float>(present.backBufferWidth), height = static_cast<float>(present.backBufferHeight);
    const Vector3 direction = Vec3Normalize(core.GetLights()->GetDirection());
    // The sun sits at a fixed height of 80, and only the light's horizontal part places it: a unit
    // direction with x 0.6 and z 0 gives (300, 80, 0).
    m_SunWorld = Vector3{direction.x * 500.0f, 80.0f, direction.z * 500.0f};
    Matrix screen;
    // Maps device coordinates to pixels with y pointing down. At width 800, x = 0.5 becomes 0.5 *
    // 400 + 400 = 600. The offsets in the last row are scaled by w, so the division by w further
    // down has to come after this matrix.
    screen.m[0][0] = m_fScreenWidth / 2.0f;
    screen.m[1][1] = -m_fScreenHeight / 2.0f;
    screen.m[2][2] = 1.0f;
    screen.m[3][0] = m_fScreenWidth / 2.0f;
    screen.m[3][1] = m_fScreenHeight / 2.0f;
    screen.m[3][3] = 1.0f;
    const Vector4 point = Vec3Transform(m_SunWorld, core.GetCamera()->GetViewProjection() * screen);
    // A sun behind the eye (or in its plane, where there is no screen point) keeps the last values.
    if (!(point.w > 0.0f))
        return;
    const float sx = point.x / point.w, sy = point.y / point.w;
    // A sun all but in the eye's plane has no screen point to speak of: no flare this frame.
    if (!std::isfinite(sx) || !std::isfinite(sy)) {
        m_fIntensity = 0.0f;
        return;
    }
    m_SunScreen = Vector3{sx, sy, point.w};
    // How many pixels a coordinate lies beyond the screen edge; 0 inside.
    const auto outside = [](float at, float size) { return at < 0.0f ? -at : at > size ? at - size : 0.0f; };
    const float distance =
        std::min(std::max(outside(m_SunScreen.x, width), outside(m_SunScreen.y, height)), kFadeDistance);
    // 0.64 while the sun is on screen, 0.24 at half the fade distance, 0 at four fifths of it and
    // negative beyond, which Draw takes as nothing to draw.
    m_fIntensity = (0.8f - distance / kFadeDistance) * 0.8f;
    m_fScreenWidth = width;
    m_fScreenHeight = height;
}

// A linePos of 0 is the screen centre, 1 the sun, and a negative one lies on the opposite side:
// with the centre at 400 and the sun at 600, -0.5 gives 300.
Platform::Vector2 CLensFlareRenderer::ElementPosition(const Element& element) const
{
    const float cx = m_fScreenWidth / 2.0f, cy = m_fScreenHeight / 2.0f;
    return {cx - element.linePos * (cx - m_SunScreen.x), cy - element.linePos * (cy - m_SunScreen.y)};
}

bool CLensFlareRenderer::IsSunCovered() const
{
    using Framework::DollStage::IStageSetting;
    using Framework::Collision::IFacade;
    const IStageSetting::ICamera* camera = IStageSetting::ICamera::ms_pInstance;
    // Without a camera or collision data the sun counts as visible.
    if (camera == nullptr || IFacade::ms_pInstance == nullptr)
        return false;
    const Platform::PresentParameters& present = SceneDraw::Core().GetDxMgr()->GetPresentParameters();
    if (present.backBufferWidth == 0 || present.backBufferHeight == 0)
        return false;
    const auto x = static_cast<float>(static_cast<std::int64_t>(m_SunScreen.x));
    const auto y = static_cast<float>(static_cast<std::int64_t>(m_SunScreen.y));
    // Turns the pixel back into device coordinates with y pointing up: pixel (600, 150) on an 800
    // x 600 buffer gives (0.5, 0.5). The zero sizes ruled out above would divide by zero here.
    const Math::Ray ray = camera->GetRay(2.0f * x / static_cast<float>(present.backBufferWidth) - 1.0f,
                                         1.0f - 2.0f * y / static_cast<float>(present.backBufferHeight));
    Framework::Collision::Hit hit;
    return IFacade::ms_pInstance->Pick(Framework::Collision::Ray{kCoverPick, ray.origin, ray.direction}, hit);
}

void CLensFlareRenderer::Draw(bool beforeScene)
{
    using namespace Platform;
    // Without intensity every element is fully transparent: nothing to draw, and the sun may lie
    // far off the screen, where no cover test applies.
    if (!IsActive() || !(m_fIntensity > 0.0f))
        return;
    // The pick is made only for the call after the scene; elements painted before it are covered
    // by whatever the scene draws over them.
    if (!beforeScene && IsSunCovered())
        return;
    CDxMgr& dx = *SceneDraw::Core().GetDxMgr();
    IRenderDevice* device = dx.GetDevice();
    if (device == nullptr)
        return;
    // The quads are overlays at depth 0, so they must neither be tested against the depth buffer
    // nor leave anything in it.
    dx.SetDepthTest(false);
    dx.SetZWrite(false);
    dx.SetFog(false);
    dx.SetMipMapping(false);
    dx.SetPointSampling(true);
    dx.SetAddressMode(0, D3DTADDRESS_WRAP);
    dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    dx.SetSpecular(false);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    dx.SetColorOp(0, D3DTOP_MODULATE);
    device->SetFVF(CDxMgr::kScreenVertexFormat);

    const float alpha = std::clamp(m_fIntensity, 0.0f, 1.0f);
    for (const Element& element : m_vecElements) {
        // Elements with obscured 0 appear only after the scene, those with 1 only before it;
        // another value would be drawn in both calls.
        const bool drawn = beforeScene ? element.obscured != 0 : element.obscured != 1;
        if (!drawn)
            continue;
        const Vector2 p = ElementPosition(element);
        // Half the edge in pixels: size 0.2 at width 800 gives 80, a quad of 160 x 160. Width is
        // used for both axes so that the quads stay square on any screen shape.
        const float s = element.size * 0.5f * m_fScreenWidth;
        const std::uint32_t color = Math::PackColor(element.red, element.green, element.blue, alpha);
        // An element whose texture number is beyond the list is drawn without a texture.
        dx.SetTexture(0, element.textureId < m_vecTextures.size() ? m_vecTextures[element.textureId] : nullptr);
        const CDxMgr::ScreenVertex quad[4] = {{p.x - s, p.y + s, 0.0f, 1.0f, color, 0.0f, 1.0f},
                                              {p.x - s, p.y - s, 0.0f, 1.0f, color, 0.0f, 0.0f},
                                              {p.x + s, p.y + s, 0.0f, 1.0f, color, 1.0f, 1.0f},
                                              {p.x + s, p.y - s, 0.0f, 1.0f, color, 1.0f, 0.0f}};
        dx.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0]));
    }

    // Puts back depth, filtering, blending and texture stage settings for the drawing that
    // follows. Fog, lighting and specular stay off.
    dx.SetDepthTest(true);
    dx.SetZWrite(true);
    dx.SetMipMapping(true);
    dx.SetPointSampling(false);
    dx.SetAddressMode(0, D3DTADDRESS_WRAP);
    dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Reads the default from the device manager instead of assuming modulate, which the quads
    // used.
    dx.SetColorOp(0, dx.GetDefaultColorOp(0));
}
