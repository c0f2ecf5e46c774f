/*
 * Draws the sky as a textured dome with a scrolling cloud layer added over it, and fades both when
 * the sky type changes. Provider passes a new type to the two layers, and each layer starts a
 * Blender that works out the fade from the server time. Each Draw first updates its fade, then
 * sets the states, and DrawLayer draws the shown texture and, during a fade, the incoming one.
 * Both layers use one TextureSelect, which loads each texture once and holds it until it is
 * destroyed.
 */
#include "module/renderer/rendercontext/skyeffect.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "module/renderer/effect/effectmanager.h"
#include "module/renderer/kernelservices.h"
#include "module/renderer/rendercontext/scenedraw.h"
#include "module/renderer/rendercore/camerastate.h"
#include "module/renderer/resource/geometrybuffermanager.h"
#include "module/resmanager/resmanager.h"
#include "module/system/math/math_util.h"

namespace Framework::Renderer::RenderCore::RenderContext {

namespace {

using SkyEffect::Render::SkyVertex;

constexpr std::uint32_t kSkyVertexSize = 32;
// The size doubles as the vertex stride in the buffer, so a changed SkyVertex must stop the build
// here rather than draw garbage.
static_assert(sizeof(SkyVertex) == kSkyVertexSize);

constexpr const char* kDomeNames[] = {"Environment/Sky/sky_dawn.dds",     "Environment/Sky/sky_noon.dds",
                                      "Environment/Sky/sky_darknoon.dds", "Environment/Sky/sky_evening.dds",
                                      "Environment/Sky/sky_night.dds",    "Environment/Sky/sky_darknight.dds"};
constexpr const char* kCloudName = "Environment/Sky/cloud01.dds";

float Radians(float degrees) { return degrees * Math::kPi / 180.0f; }

// Sets the sky effect up for one layer and draws it with the shown type's texture at full colour,
// then, while a fade runs, once more with the incoming type's texture at the incoming weight
// (blending first, when asked). shownAlpha: the alpha of the first draw.
void DrawLayer(const SkyEffect::Provider::Parameters& parameters, TextureKey shown, TextureKey incoming,
               float shownAlpha, bool blendIncoming, const std::function<bool(GeometryBufferManager&)>& draw)
{
    using namespace Platform;
    CRenderCore& core = SceneDraw::Core();
    EffectWrapper* effect = SceneDraw::UseEffect(kEffectSkybox, "Skybox");
    if (effect == nullptr)
        return;
    GeometryBufferManager* buffers = core.GetGeometryBufferManager();
    CDxMgr& dx = *core.GetDxMgr();
    dx.SetEffectTexture(kEffectSkybox, 88, shown);
    dx.SetEffectTexture(kEffectSkybox, 89, nullptr);
    effect->SetMatrix(86, core.GetCamera()->GetSkyMatrix());
    effect->SetVector(87, Vector4{1.0f, 1.0f, 1.0f, shownAlpha});
    // Without a fade, or when the geometry could not be written, one draw is all.
    if (!draw(*buffers) || parameters.incoming == 0)
        return;
    if (blendIncoming)
        dx.SetBlendMode(2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    // The weight belongs to the shown type and falls from 1 to 0, so the incoming one gets the
    // rest: at weight 0.75 it is drawn with alpha 0.25.
    effect->SetVector(87, Vector4{1.0f, 1.0f, 1.0f, 1.0f - parameters.weight});
    dx.SetEffectTexture(kEffectSkybox, 88, incoming);
    draw(*buffers);
}

// The states every layer draws with; blending as given.
void BeginLayerStates(std::uint32_t blendKind, std::uint32_t destination)
{
    using namespace Platform;
    CDxMgr& dx = *SceneDraw::Core().GetDxMgr();
    if (IRenderDevice* device = dx.GetDevice())
        device->SetRenderState(D3DRS_LIGHTING, 0);
    dx.SetSpecular(false);
    dx.SetBlendMode(blendKind, D3DBLEND_SRCALPHA, destination);
    dx.SetFog(false);
    dx.SetAddressMode(0, D3DTADDRESS_WRAP);
    dx.SetMipMapping(false);
}

void EndLayerStates()
{
    CDxMgr& dx = *SceneDraw::Core().GetDxMgr();
    // Only addressing and mip-mapping are set back. Blending, fog, specular and lighting stay as
    // the layer left them, so later drawing cannot count on earlier values.
    dx.SetAddressMode(0, Platform::D3DTADDRESS_WRAP);
    dx.SetMipMapping(true);
}

} // namespace

// ---- Provider ----

namespace SkyEffect {

Provider::Provider()
    : m_pTextures(std::make_unique<Render::TextureSelect>()),
      m_pDome(std::make_unique<Render::SkyDome>(*m_pTextures)),
      m_pClouds(std::make_unique<Render::CloudPlane>(*m_pTextures))
{
}

Provider::~Provider()
{
    // The layers were built on the texture selection, so they go first and it goes last, releasing
    // the textures.
    m_pDome.reset();
    m_pClouds.reset();
    m_pTextures.reset();
}

void Provider::Pass1()
{
    if (SceneDraw::Core().GetDxMgr()->GetSwitches().skyBox == 0)
        return;
    // The dome has to come first: the clouds are added to the colours already on the screen.
    m_pDome->Draw();
    m_pClouds->Draw();
}

void Provider::Pass2()
{
    if (SceneDraw::Core().GetDxMgr()->GetSwitches().skyBox == 0)
        return;
    m_pDome->DrawSecond();
    m_pClouds->DrawSecond();
}

void Provider::SetSkyType(std::uint32_t type)
{
    m_pDome->SetType(type);
    m_pClouds->SetType(type);
}

TextureKey Provider::GetSkyTexture(std::uint32_t kind, std::uint32_t type) { return m_pTextures->Get(kind, type); }

} // namespace SkyEffect

namespace SkyEffect::Render {

// ---- Blender ----

void Blender::Start(std::uint32_t type, std::uint32_t duration)
{
    // Type 0 takes the sky away at once, without a fade.
    if (type == 0) {
        m_Parameters.shown = 0;
        m_Parameters.incoming = 0;
        return;
    }
    // With nothing on show there is nothing to fade from, so the first type appears immediately at
    // full weight.
    if (m_Parameters.shown == 0) {
        m_Parameters.shown = type;
        m_Parameters.incoming = 0;
        m_Parameters.weight = 1.0f;
        return;
    }
    // A fade that is interrupted jumps to its end. If 1 is fading to 2 when 3 arrives, 2 becomes
    // the shown type and fades to 3.
    if (m_Parameters.incoming != 0)
        m_Parameters.shown = m_Parameters.incoming;
    m_Parameters.incoming = type;
    m_Parameters.weight = 1.0f;
    // Update divides by the duration, so 0 is raised to 1.
    m_dwDuration = duration != 0 ? duration : 1;
    m_dwStart = Framework::Renderer::Kernel::ServerTime();
    m_bActive = true;
}

void Blender::Update()
{
    if (!m_bActive)
        return;
    const std::uint32_t now = Framework::Renderer::Kernel::ServerTime();
    // The unsigned subtraction stays right when the clock wraps past its maximum. With a duration
    // of 4000, 1000 units after the start give x = 0.25 and weight 0.75. Since only elapsed time
    // counts, a pause in drawing does not prolong the fade.
    const float x = static_cast<float>(now - m_dwStart) / static_cast<float>(m_dwDuration);
    if (x >= 1.0f) {
        // The incoming type takes over and the weight returns to 1, because the cloud layer uses
        // the weight as its alpha even when no fade runs.
        m_Parameters.shown = m_Parameters.incoming;
        m_Parameters.incoming = 0;
        m_Parameters.weight = 1.0f;
        m_bActive = false;
    } else {
        m_Parameters.weight = std::max(1.0f - x, 0.0f);
    }
}

// ---- TextureSelect ----

TextureSelect::TextureSelect()
{
    for (std::uint32_t type = 1; type <= 6; ++type) {
        // Types count from 1 and the array from 0. The dome has a picture per type, while the
        // clouds share one.
        m_Names[{Provider::kDomeKind, type}] = kDomeNames[type - 1];
        m_Names[{Provider::kCloudKind, type}] = kCloudName;
    }
}

TextureSelect::~TextureSelect()
{
    // Releases what Get loaded, once per cache entry; callers of Get must not release the keys
    // themselves.
    for (const auto& [key, texture] : m_Cache)
        SceneDraw::ReleaseTexture(texture);
}

std::string TextureSelect::Name(std::uint32_t kind, std::uint32_t type) const
{
    const auto found = m_Names.find({kind, type});
    // An unknown kind or type gets the fallback name, so Get still has something to load.
    return found != m_Names.end() ? found->second : kMissing;
}

TextureKey TextureSelect::Get(std::uint32_t kind, std::uint32_t type)
{
    if (type == 0)
        return nullptr;
    const auto cached = m_Cache.find({kind, type});
    if (cached != m_Cache.end())
        return cached->second;
    TextureKey texture = Framework::ResManager::LoadTexture(Name(kind, type));
    // The result is stored whatever it is, so a load that gave null is not tried again on every
    // frame.
    m_Cache.emplace(std::pair{kind, type}, texture);
    return texture;
}

// ---- Layer ----

void Layer::SetType(std::uint32_t type)
{
    // Asking for the same type again, even on every frame, must not restart a running fade.
    if (type == m_Parameters.requested)
        return;
    m_Parameters.requested = type;
    if (type == m_Parameters.shown)
        return;
    // The new blender replaces any earlier one, but m_Parameters keeps the shown and incoming
    // types, which is how Start notices an interrupted fade.
    m_pBlender = std::make_unique<Blender>(m_Parameters);
    m_pBlender->Start(type, Provider::kFadeTime);
}

void Layer::UpdateBlender()
{
    if (m_pBlender != nullptr)
        m_pBlender->Update();
}

// ---- SkyDome ----

SkyDome::SkyDome(Provider::ITextureSelect& textures) : Layer(textures)
{
    const auto vertex = [](float azimuth, float polar) {
        const float a = Radians(azimuth), q = Radians(polar);
        SkyVertex made;
        // The polar angle is measured from straight up: 0 is the top of the dome, 90 the horizon,
        // and larger angles lie below it.
        made.x = kRadius * std::sin(q) * std::cos(a);
        made.y = kRadius * std::cos(q);
        made.z = kRadius * std::sin(q) * std::sin(a);
        const float nx = made.x / kRadius, ny = made.y / kRadius, nz = made.z / kRadius;
        made.u = std::atan2(nx, nz) / (2.0f * Math::kPi) * kUScale + 0.5f;
        // The clamp keeps rounding from pushing ny past 1, where asin has no result. Apart from
        // kVScale, v runs evenly with the polar angle: 0 at the top and 0.5 at the horizon.
        made.v = (0.5f - std::asin(std::clamp(ny, -1.0f, 1.0f)) / Math::kPi) * kVScale;
        // Past the texture's lower edge v runs back, mirrored: 1.2 becomes 0.8.
        if (made.v > 1.0f)
            made.v = 2.0f - made.v;
        return made;
    };
    for (float p = 0.0f; p <= 120.0f - kPolarStep; p += kPolarStep) {
        for (float a = 0.0f; a <= 360.0f - kAzimuthStep; a += kAzimuthStep) {
            // Every cell brings its own four vertices and shares none with its neighbours; its two
            // triangles are n, n+1, n+2 and n+1, n+3, n+2. Indices are 16 bits wide, so finer
            // steps must keep the dome within 65536 vertices.
            const auto n = static_cast<std::uint16_t>(m_vecVertices.size());
            for (const int offset : {0, 1, 2, 1, 3, 2})
                m_vecIndices.push_back(static_cast<std::uint16_t>(n + offset));
            m_vecVertices.push_back(vertex(a, p));
            m_vecVertices.push_back(vertex(a, p + kPolarStep));
            m_vecVertices.push_back(vertex(a + kAzimuthStep, p));
            m_vecVertices.push_back(vertex(a + kAzimuthStep, p + kPolarStep));
        }
    }
    // The seam where u wraps from 1 to 0 (and v past the pole): the smaller coordinate of two
    // vertices of a triangle that lie across it moves one repeat on.
    for (std::size_t i = 0; i + 3 < m_vecVertices.size(); ++i) {
        const std::size_t pairs[6][2] = {{i, i + 1}, {i + 1, i}, {i, i + 2}, {i + 2, i}, {i + 1, i + 2}, {i + 2, i + 1}};
        for (const auto& [a, b] : pairs) {
            if (m_vecVertices[a].u - m_vecVertices[b].u > 0.9f)
                m_vecVertices[b].u += 1.0f;
            if (m_vecVertices[a].v - m_vecVertices[b].v > 0.8f)
                m_vecVertices[b].v += 1.0f;
        }
    }
}

void SkyDome::Draw()
{
    using namespace Platform;
    if (m_Parameters.requested == 0)
        return;
    // This comes before the textures are chosen below, because a fade that ends now changes which
    // type is shown.
    UpdateBlender();
    // Kind 0 here and kind 2 in DrawLayer: the shown dome is the base, and only the incoming one
    // is blended over it by its alpha.
    BeginLayerStates(0, D3DBLEND_INVSRCALPHA);
    CDxMgr& dx = *SceneDraw::Core().GetDxMgr();
    const auto draw = [&](GeometryBufferManager& buffers) {
        GeometryBufferManager::DynamicRange range;
        if (!buffers.WriteDynamic(m_vecVertices.data(), static_cast<std::uint32_t>(m_vecVertices.size() * kSkyVertexSize),
                                  kSkyVertexSize, m_vecIndices.data(), static_cast<std::uint32_t>(m_vecIndices.size()),
                                  range))
            return false;
        // The effect is used without a null test because DrawLayer only calls this after UseEffect
        // has found it.
        SceneDraw::EachPass(SceneDraw::Core().GetEffects()->GetEffect(kEffectSkybox)->GetEffect(), [&] {
            // The place in the shared buffer is passed as the base vertex, so the stored indices
            // can go on counting from 0.
            dx.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, static_cast<std::int32_t>(range.firstVertex), 0,
                                    static_cast<std::uint32_t>(m_vecVertices.size()), range.firstIndex,
                                    static_cast<std::uint32_t>(m_vecIndices.size() / 3));
        });
        return true;
    };
    DrawLayer(m_Parameters, Texture(m_Parameters.shown), Texture(m_Parameters.incoming), 1.0f, true, draw);
    EndLayerStates();
}

// ---- CloudPlane ----

void CloudPlane::Scroll()
{
    const std::uint32_t now = Framework::Renderer::Kernel::ServerTime();
    const std::uint32_t elapsed = now - m_dwLastUpdate;
    m_dwLastUpdate = now;
    // The step grows with the time since the last call, so the clouds move at the same speed at
    // any frame rate.
    const float step = static_cast<float>(elapsed) * kSpeed * 0.002f;
    // A coordinate that leaves 0 .. 1 comes back in at the other end.
    const auto wrap = [](float value) { return value > 1.0f ? 0.0f : value < 0.0f ? 1.0f : value; };
    m_Offset.x = wrap(m_Offset.x + m_Direction.x * step);
    m_Offset.y = wrap(m_Offset.y + m_Direction.y * step);
}

void CloudPlane::Draw()
{
    using namespace Platform;
    if (m_Parameters.requested == 0)
        return;
    UpdateBlender();
    BeginLayerStates(2, D3DBLEND_ONE);
    Scroll();
    const float d = kSize * 0.5f, h = kHeight, u = m_Offset.x, v = m_Offset.y;
    // A level square centred on the origin at height h, in strip order, showing exactly one repeat
    // of the texture. Coordinates above 1 rely on the wrap addressing set by BeginLayerStates.
    const SkyVertex quad[4] = {{-d, h, -d, u, v + 1}, {d, h, -d, u + 1, v + 1}, {-d, h, d, u, v}, {d, h, d, u + 1, v}};
    CDxMgr& dx = *SceneDraw::Core().GetDxMgr();
    const auto draw = [&](GeometryBufferManager& buffers) {
        GeometryBufferManager::DynamicRange range;
        if (!buffers.WriteDynamic(quad, sizeof(quad), kSkyVertexSize, nullptr, 0, range))
            return false;
        SceneDraw::EachPass(SceneDraw::Core().GetEffects()->GetEffect(kEffectSkybox)->GetEffect(),
                            [&] { dx.DrawPrimitive(D3DPT_TRIANGLESTRIP, range.firstVertex, 2); });
        return true;
    };
    // Clouds are additive, so both types are weighted and their alphas add up to 1: 0.75 and 0.25
    // a quarter of the way through. The blend mode must stay additive for the second draw, hence
    // false.
    DrawLayer(m_Parameters, Texture(m_Parameters.shown), Texture(m_Parameters.incoming), m_Parameters.weight, false,
              draw);
    EndLayerStates();
}

} // namespace SkyEffect::Render

} // namespace Framework::Renderer::RenderCore::RenderContext
