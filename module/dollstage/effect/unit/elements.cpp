/*
 * Turns lists of particles into draw records: sprites, meshes, or flat marks on the ground of the
 * loaded map. Init takes blend, texture or mesh settings from the unit record, and Collect then
 * reads the particles and appends to the frame. While the texture, paint or map an element depends
 * on is absent or not loaded, Collect appends nothing, so it can be called from the start and
 * drawing begins once the resource is there.
 */
#include <algorithm>
#include <cmath>

#include "module/dollstage/effect/unit/particles.h"
#include "module/dollstage/environment.h"
#include "module/dollstage/environment/map.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "platform/debug.h"
#include "share/packet/truncate.h"

namespace Framework::DollStage::Effect::Unit {

namespace {

using Framework::ResManager::Resource::Units::EffectUnitRecord;

// The billboard type of a sprite oriented by its particle's matrix.
constexpr std::uint32_t kOriented = 3;
// The billboard type of a sprite laid flat.
constexpr std::uint32_t kLaidFlat = 1;
// How far above the ground flat marks lie.
constexpr float kFlatLift = 0.05f;

// The map the environment has loaded, or null.
const Framework::ResManager::Resource::Units::Map* LoadedMap()
{
    // Environment, map and map resource can each be absent, and a gap at any step gives null. The
    // lookup is repeated on each call, so no pointer to an earlier map is kept.
    const IEnvironment* environment = IEnvironment::ms_pInstance;
    const Environment::Element::Map* map = environment != nullptr ? environment->GetMap() : nullptr;
    return map != nullptr ? map->GetMapResource() : nullptr;
}

} // namespace

// Types other than 0 and 1 give null, which the caller has to test for. Flat is not made here.
std::unique_ptr<IParticleElement> MakeParticleElement(std::int32_t leafType)
{
    switch (leafType) {
    case 0: return std::make_unique<ParticleElement::Sprite>();
    case 1: return std::make_unique<ParticleElement::Mesh>();
    default: return nullptr;
    }
}

namespace ParticleElement {

void Sprite::Init(const EffectUnitRecord& record)
{
    m_dwBlend = static_cast<std::uint32_t>(record.blendType);
    // Following the direction wins over the record's own billboard type, since the sprite then has
    // to turn with its particle's matrix.
    m_dwBillboard = record.followDirection ? kOriented : static_cast<std::uint32_t>(record.billboardType);
    m_Texture.Request(record);
}

// The count is 0 until the texture is ready, so a caller cannot read it once at Init and keep it.
std::uint32_t Sprite::GetFrameCount() { return m_Texture.IsReady() ? m_Texture.GetFrameCount() : 0u; }

void Sprite::Collect(const ParticleList& particles, SFrameDescription& frame, std::uint32_t)
{
    if (particles.empty() || !m_Texture.IsReady())
        return;
    frame.sprites.reserve(frame.sprites.size() + particles.size());
    for (const ParticleRecord* particle : particles) {
        if (particle == nullptr) {
            Platform::DebugTrap("pElement != NULL");
            continue;
        }
        Platform::Vector3 at = particle->position + particle->keyOffset;
        // The key offset is added before the transform, so a gathered particle has its offset
        // turned and moved along with its position.
        if (particle->gather)
            at = Platform::Vec3TransformCoord(at, particle->gatherWorld);
        DrawParticle(frame.sprites.emplace_back(), *particle, at, m_Texture, m_dwBillboard, m_dwBlend);
    }
}

void Mesh::Init(const EffectUnitRecord& record)
{
    m_bFollow = record.followDirection;
    m_fSize = record.size;
    auto paint = std::make_unique<TMesh::Paint>();
    PaintDesc desc;
    desc.flag = record.twoSide ? 1 : 0;
    desc.mesh = record.mesh;
    desc.texturePack = record.texturePack;
    // A paint that fails to start is dropped here and never reaches m_pPaint. After a failed first
    // Init the pointer is still null, and Collect draws nothing.
    if (!paint->Init(desc))
        return;
    paint->SetRenderMode(0);
    m_pPaint = std::move(paint);
}

void Mesh::Collect(const ParticleList& particles, SFrameDescription& frame, std::uint32_t)
{
    if (particles.empty() || m_pPaint == nullptr)
        return;
    static const Platform::Vector3 kTurnAxis = Platform::Vec3Normalize({1.0f, 1.0f, 0.0f});
    for (const ParticleRecord* particle : particles) {
        if (particle == nullptr) {
            Platform::DebugTrap("pElement != NULL");
            continue;
        }
        SMeshInstance& instance = frame.meshes.emplace_back();
        instance.position = particle->position + particle->keyOffset;
        instance.rotation = Math::RotationFromDirection2D(Math::DirectionFromYaw(particle->rotation));
        instance.scale = particle->size;
        // One paint serves all the particles, so the colour has to be set before each particle's
        // Collect or it would be drawn in the colour of the one before. The colour factor is
        // handed back unchanged.
        m_pPaint->SetColor(particle->colour, m_pPaint->GetColorFactor());
        // A mesh that follows its direction takes the particle's full orientation; otherwise the
        // particle's single angle spins it about the fixed diagonal axis.
        const Platform::Matrix turn =
            m_bFollow ? particle->orientation : Platform::MatrixRotationAxis(kTurnAxis, particle->rotation);
        // Scaling stands first in the product so that it acts along the mesh's own axes. In the
        // other order an uneven scale would skew a turned mesh.
        const Platform::Matrix world =
            Platform::MatrixScaling(particle->scale.x, particle->scale.y, particle->scale.z) * turn;
        m_pPaint->Collect(world, frame, instance);
    }
}

Flat::~Flat() { Framework::ResManager::Resource::Units::Helper::GiveBack(m_pTexture); }

void Flat::Init(const EffectUnitRecord& record)
{
    m_dwBlend = static_cast<std::uint32_t>(record.blendType);
    m_nMost = record.flatMaxElementCount;
    m_fRenderRate = record.flatRenderRate;
    std::copy(record.flatColor.begin(), record.flatColor.end(), m_fColour);
    m_fScale[0] = record.flatScale1;
    m_fScale[1] = record.flatScale2;
    // Init can run again on the same element, so the earlier texture is given back before the
    // pointer is overwritten and its hold lost.
    Framework::ResManager::Resource::Units::Helper::GiveBack(m_pTexture);
    m_pTexture = RequestTexture(record.flatTextureFile);
}

void Flat::Collect(const ParticleList& particles, SFrameDescription& frame, std::uint32_t)
{
    Lay(particles, frame, LoadedMap());
}

void Flat::Lay(const ParticleList& particles, SFrameDescription& frame,
               const Framework::ResManager::Resource::Units::Map* map)
{
    if (particles.empty() || m_pTexture == nullptr || m_pTexture->GetStock().bLoaded == 0 || map == nullptr)
        return;
    std::int32_t appended = 0;
    for (const ParticleRecord* particle : particles) {
        if (appended > m_nMost)
            break;
        // Only particles whose fade is below the render rate leave a mark. Written as a negated
        // less-than, the test also drops a fade that is not a number.
        if (particle == nullptr || !(particle->fade < m_fRenderRate))
            continue;
        // Signed first, so a negative (or not a number) position fails the unsigned test.
        const auto col = static_cast<std::uint32_t>(Packet::TruncateToInt32(particle->position.x));
        // Truncating snaps the mark to whole map units: a particle at 12.7, 8.2 is laid at 12, 8,
        // and the ground height is read at that same point.
        const auto row = static_cast<std::uint32_t>(Packet::TruncateToInt32(particle->position.z));
        if (!std::isfinite(particle->position.x) || !std::isfinite(particle->position.z) ||
            col > map->GetMapWidth() || row > map->GetMapHeight())
            continue;
        // The fade's share of the render rate scales both the size and the alpha, so a mark
        // shrinks and thins out together. With rate 0.5 and fade 0.25, t is 0.5, and a scale of 3
        // gives a width of 3 * 2 * 0.5 = 3 at half the alpha.
        const float t = particle->fade / m_fRenderRate;
        SSpriteInstance& record = frame.sprites.emplace_back();
        record.x = static_cast<float>(col);
        record.y = map->GetHeight(static_cast<float>(col), static_cast<float>(row)) + kFlatLift;
        record.z = static_cast<float>(row);
        record.texture = m_pTexture;
        record.width = m_fScale[0] * 2.0f * t;
        record.height = m_fScale[1] * 2.0f * t;
        record.color = Math::PackColor(m_fColour[0], m_fColour[1], m_fColour[2], m_fColour[3] * t);
        record.facing = kLaidFlat;
        record.blend = m_dwBlend;
        record.lift = 0;
        // Counts only the marks really laid, so particles skipped above do not use up the limit.
        ++appended;
    }
}

} // namespace ParticleElement

} // namespace Framework::DollStage::Effect::Unit
