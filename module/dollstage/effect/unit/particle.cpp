/*
 * Runs two effect units on the clock they inherit from their base. The emitter unit joins three
 * parts: the owner's bone transform gives the place, the emitter spawns and moves particles from
 * that place, and the element turns the live ones into frame records. Init must come before Start,
 * which resets the place and the run; then each Update moves the clock, the place and the
 * particles in that order, and Collect draws the result. The shockwave unit keeps its timing and
 * texture only.
 */
#include "module/dollstage/effect/unit/particle.h"

#include "module/dollstage/effect/provider.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/system/math/math_util.h"

namespace Framework::DollStage::Effect::Unit {

void Particle::Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    const auto& record = desc.record;
    TakeDesc(desc, owner);
    // Without an element the particles are still emitted and stepped, with a frame count of 0, so
    // the unit finishes in the same way but draws nothing.
    m_pElement = MakeParticleElement(record.leafType);
    if (m_pElement != nullptr)
        m_pElement->Init(record);
    m_Emitter.Init(record);
}

void Particle::Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
                     std::uint32_t start)
{
    m_Place = EmitterPlace{};
    StartClock(control, lifetime, start);
    // The test keeps the unsigned subtraction from wrapping: an end of 500 with a delay of 800
    // gives a run of 0.
    m_dwRunTotal = m_dwEnd > m_dwDelay ? m_dwEnd - m_dwDelay : 0u;
    m_Emitter.Restart(m_dwRunTotal);
    m_Ride.Take(control);
    // Comes last because it reads the ride and the run total set above; the place is then valid
    // before the first Update.
    UpdateTransform();
}

void Particle::UpdateTransform()
{
    Platform::Matrix transform = Platform::MatrixIdentity();
    if (m_pOwner != nullptr)
        m_pOwner->GetTransform(transform, m_nBone);
    m_Ride.Apply(transform, m_dwTime, m_dwDelay, m_dwRunTotal);
    m_Place.matrix = transform;
    m_Place.rotation = transform;
    // Row 3 holds the translation, so clearing it leaves the turning part for directions.
    m_Place.rotation.m[3][0] = m_Place.rotation.m[3][1] = m_Place.rotation.m[3][2] = 0.0f;
    m_WorldPos = Platform::Vec3TransformCoord(m_Offset, transform);
    m_Place.worldPos = m_WorldPos;
    if (m_Emitter.IsGather()) {
        // The translation is kept apart from the centre, which is the offset merely rotated.
        // Gathering particles move in this local space and receive the emitter's current
        // translation at every step.
        m_Place.gatherTranslation = Platform::MatrixTranslation(transform.m[3][0], transform.m[3][1], transform.m[3][2]);
        m_Place.gatherCentre = Platform::Vec3TransformNormal(m_Offset, m_Place.rotation);
    }
}

bool Particle::Update(std::uint32_t dt)
{
    // The clock moves first, since both the ride and the emitter's delay and end tests read the
    // time with dt already included.
    m_dwTime += dt;
    m_dwLastDt = dt;
    UpdateTransform();
    const std::uint32_t frames = m_pElement != nullptr ? m_pElement->GetFrameCount() : 0u;
    if (m_Emitter.Advance(dt, m_dwTime, m_dwDelay, m_dwEnd, m_pControl, m_Place, frames))
        m_byFinished = 1;
    return m_byFinished == 0;
}

void Particle::Collect(SFrameDescription& frame)
{
    if (IsWaiting() || m_pElement == nullptr)
        return;
    m_pElement->Collect(m_Emitter.GetPool().GetLive(), frame, m_dwLastDt);
}

// Living particles stay and play on into the next pass, whereas Start frees them.
void Particle::Rewind()
{
    m_byFinished = 0;
    m_dwTime = 0;
    m_Emitter.Rewind();
}

void Particle::GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes)
{
    VisitSquare(map, m_WorldPos, 1.0f, nodes);
}

void Particle::GetBounds(Platform::Vector3& center, float& radius) const
{
    center = m_WorldPos;
    radius = 1.0f;
}

bool Particle::IsInside(const Sketch::Frustum& planes)
{
    // Touching the frustum counts as inside. The sphere is the one GetBounds reports and does not
    // grow with the spread of the particles.
    const Math::Sphere sphere{m_WorldPos, 1.0f};
    return Math::FrustumTest(sphere, planes) != Math::kOutside;
}

Shockwave::~Shockwave() { Framework::ResManager::Resource::Units::Helper::GiveBack(m_pTexture); }

void Shockwave::Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    const auto& record = desc.record;
    TakeDesc(desc, owner);
    m_dwBlend = static_cast<std::uint32_t>(record.blendType);
    m_dwColour = 0xFF000000u;
    // Lets go of the texture of an earlier Init before the member is overwritten.
    Framework::ResManager::Resource::Units::Helper::GiveBack(m_pTexture);
    m_pTexture = RequestTexture(record.textureFile);
}

void Shockwave::Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime,
                      std::uint32_t start)
{
    StartClock(control, lifetime, start, false);
    m_dwTotal = GetDuration();
    m_dwRemaining = RemainingAt(m_dwTotal, m_dwDelay, start);
}

// Restores the whole run, even if Start began partway through it.
void Shockwave::Rewind()
{
    m_byFinished = 0;
    m_dwTime = 0;
    m_dwRemaining = m_dwTotal;
}

} // namespace Framework::DollStage::Effect::Unit
