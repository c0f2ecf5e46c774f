/*
 * Keeps a pool of particles falling around the camera's look-at point. Each Update moves the
 * clock, places the unit at the camera, emits what the elapsed time is due, then steps the live
 * particles and lists the visible ones for Collect. m_WorldPos is the centre for both spawning and
 * wrapping, so it has to be refreshed before either. m_Visible holds pointers to pool records and
 * is rebuilt on each update.
 */
#include "module/dollstage/effect/unit/weather.h"

#include <algorithm>

#include "module/dollstage/stagesetting.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/math/math_util.h"
#include "share/packet/truncate.h"

namespace Framework::DollStage::Effect::Unit {

namespace {

using Framework::ResManager::Resource::Units::EffectControl;

constexpr float kWeatherShortest = 1e-6f; // length below which a direction is left as it is

// x wrapped into [centre - range, centre + range] by moving it to the other side.
float WrapAround(float x, float centre, float range)
{
    // What passes an edge lands exactly on the opposite one and the overshoot is dropped: with
    // centre 100 and range 20, 121 becomes 80. A value on the edge, 120, stays.
    if (x > centre + range)
        return centre - range;
    if (x < centre - range)
        return centre + range;
    return x;
}

} // namespace

void Weather::Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    const auto& record = desc.record;
    TakeDesc(desc, owner);
    m_Elements.clear();
    // The sprite element is made first for both modes, so FrameCount, which asks the front
    // element, reads the sprite's frames.
    if (record.activeState == kModeSnow || record.activeState == kModeRain)
        m_Elements.push_back(std::make_unique<ParticleElement::Sprite>());
    if (record.activeState == kModeRain)
        m_Elements.push_back(std::make_unique<ParticleElement::Flat>());
    for (const auto& element : m_Elements)
        element->Init(record);
    m_Record = record;
    m_Pool.Allocate(PoolSizeOf(record.maxElementCount));
    m_Visible.reserve(m_Pool.GetCapacity());
}

void Weather::Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime, std::uint32_t start)
{
    // The pool and the accumulated emission time are not cleared, so live particles carry on
    // through a new start.
    m_pControl = &control;
    m_byFinished = 0;
    m_Offset = {control.startPosition[0], control.startPosition[1], control.startPosition[2]};
    const RunTimes run = FixedRunOf(control, lifetime);
    m_dwDelay = run.delay;
    m_dwDuration = run.duration;
    m_dwEnd = run.end;
    m_dwTime = start;
}

void Weather::UpdateTransform()
{
    auto* camera = IStageSetting::ICamera::ms_pInstance;
    // Without a camera the last position and view planes stay in use.
    if (camera == nullptr)
        return;
    m_Eye = camera->GetEye();
    m_LookAt = camera->GetLookAt();
    m_WorldPos = m_Offset + m_LookAt;
    // Flattened only after m_WorldPos was taken, so the unit keeps the look-at point's height.
    m_Eye.y = 0.0f;
    m_LookAt.y = 0.0f;
    camera->GetFrustum(m_Planes);
}

// The positive rate also keeps Update from dividing by zero.
bool Weather::CanEmit() const { return !m_Elements.empty() && m_Record.emitRate > 0 && m_Pool.GetCapacity() > 0; }

std::uint32_t Weather::FrameCount() const { return m_Elements.empty() ? 0u : m_Elements.front()->GetFrameCount(); }

bool Weather::Update(std::uint32_t dt)
{
    m_dwTime += dt;
    UpdateTransform();
    const std::uint32_t frames = FrameCount();
    if (m_dwTime < m_dwEnd && CanEmit()) {
        const auto rate = static_cast<std::uint32_t>(m_Record.emitRate);
        m_dwAccumulated = m_dwAccumulated > 0xFFFFFFFFu - dt ? 0xFFFFFFFFu : m_dwAccumulated + dt;
        if (m_dwAccumulated >= rate) {
            // With a rate of 30 and 70 ms gathered, 2 particles come and 10 ms stay for the next
            // step. When the count is capped, the remainder still drops the whole periods, so a
            // long step leaves no backlog.
            const std::uint32_t count = std::clamp(m_dwAccumulated / rate, 1u, kMostPerEmission);
            m_dwAccumulated %= rate;
            for (std::uint32_t i = 0; i < count; ++i) {
                ParticleRecord* particle = m_Pool.Spawn();
                // A full pool ends this step's emission; the particles not made are not made up
                // for later.
                if (particle == nullptr)
                    break;
                Spawn(*particle, frames);
            }
        }
    }
    // Emptied before the pool is stepped, since stepping can free records the old list points to.
    // Particles spawned just above are stepped by this same dt.
    m_Visible.clear();
    m_Pool.StepLive([&](ParticleRecord& particle) {
        if (!Step(particle, dt, frames))
            return false;
        if (Math::PointFrustumTest(particle.position.x, particle.position.y, particle.position.z, m_Planes) != Math::kOutside)
            m_Visible.push_back(&particle);
        return true;
    });
    // Without a live particle the weather is over once none can come any more.
    if (m_Pool.GetLive().empty() && (m_dwTime >= m_dwEnd || !CanEmit()))
        m_byFinished = 1;
    return m_byFinished == 0;
}

void Weather::Spawn(ParticleRecord& particle, std::uint32_t frameCount)
{
    // The pool reuses records, so everything left by an earlier particle is reset first.
    particle = ParticleRecord{};
    particle.size = m_fSize;
    // The unit's own size serves only when neither particle size is positive.
    if (m_Record.particleSize1 > 0.0f || m_Record.particleSize2 > 0.0f)
        particle.size = Math::RandomRange(m_Record.particleSize1, m_Record.particleSize2);
    if (m_pControl != nullptr) {
        const EffectControl& control = *m_pControl;
        particle.colour = KeyedParticleColour(0xFFFFFFFFu, control, 0, 0);
        // The rotation key is taken as it stands here, not turned from degrees.
        if (HasKeys(control.rotation))
            particle.rotation = control.rotation.Get(0, 0);
        if (HasKeys(control.scale))
            particle.scale = control.scale.Get(0, 0);
    }
    particle.total = particle.remaining = Packet::TruncateToSpan(
        Math::RandomRange(static_cast<float>(m_Record.lifetime1), static_cast<float>(m_Record.lifetime2)));
    particle.position = m_WorldPos + Math::RandomVector() * Math::RandomRange(m_Record.startRange1, m_Record.startRange2);
    // The random offset counts only in x and z; all particles start at the height of the unit.
    particle.position.y = m_WorldPos.y;
    particle.speed = Math::RandomRange(m_Record.velocity1, m_Record.velocity2);
    // This is a velocity that Step adds the description's gravity to, so the random upward start
    // makes particles fall at slightly different speeds.
    particle.gravity = {0.0f, Math::RandomRange(0.001f, 1.0f), 0.0f};
    Platform::Vector3 direction{m_Record.spawnDirection[0], m_Record.spawnDirection[1], m_Record.spawnDirection[2]};
    const Platform::Vector3 spread = Math::RandomVector();
    // Multiplied per component, so an axis that is 0 in the spawn direction stays 0 whatever the
    // random vector holds.
    if (Platform::Vec3Length(spread) > kWeatherShortest)
        direction = {direction.x * spread.x, direction.y * spread.y, direction.z * spread.z};
    if (Platform::Vec3Length(direction) > kWeatherShortest)
        direction = Platform::Vec3Normalize(direction);
    particle.direction = Platform::Vec3TransformNormal(direction, m_Emitter);
    StartParticleFrames(particle, frameCount, m_Record.texAnimTime, m_Record.textureLoop);
}

bool Weather::Step(ParticleRecord& particle, std::uint32_t dt, std::uint32_t frameCount)
{
    // A lifetime of 0 from Spawn leaves here, before the division by total.
    if (particle.remaining == 0)
        return false;
    particle.remaining = particle.remaining > dt ? particle.remaining - dt : 0u;
    // fade runs from 1 to 0 and p from 0 to 1: with a total of 4000 and 3000 remaining, fade is
    // 0.75, p is 0.25 and e is 1000.
    particle.fade = static_cast<float>(particle.remaining) / static_cast<float>(particle.total);
    const float p = std::clamp(1.0f - particle.fade, 0.0f, 1.0f);
    const auto t = static_cast<std::int32_t>(p * kKeyTimeSpan);
    const auto e = static_cast<std::int32_t>(particle.total - particle.remaining);
    if (m_pControl != nullptr) {
        particle.colour = KeyedParticleColour(particle.colour, *m_pControl, t, e);
        if (HasKeys(m_pControl->scale))
            particle.scale = m_pControl->scale.Get(t, e);
    }
    // Replaces the rotation key taken at spawn. Half way through its life a particle has half of
    // addRotate.
    if (m_Record.addRotate != 0.0f)
        particle.rotation = p * m_Record.addRotate;
    const float seconds = static_cast<float>(dt) * 0.001f;
    // A positive acceleration slows the particle along its direction, and the floor of 0 keeps it
    // from turning back.
    particle.speed = std::max(particle.speed - m_Record.acceleration * seconds, 0.0f);
    particle.gravity += Platform::Vector3{m_Record.gravity[0], m_Record.gravity[1], m_Record.gravity[2]} * seconds;
    particle.position += particle.direction * (particle.speed * seconds) + particle.gravity * seconds;
    // The square around the look-at point: what leaves it on one side comes back on the other.
    const float range = m_Record.startRange2;
    // Only x and z wrap; y is left free, so a particle ends by its lifetime and not by its height.
    particle.position.x = WrapAround(particle.position.x, m_WorldPos.x, range);
    particle.position.z = WrapAround(particle.position.z, m_WorldPos.z, range);
    StepParticleFrames(particle, dt, frameCount, m_Record.texAnimTime);
    // A particle whose time ran out in this step still counts as live, and the next step frees it.
    return true;
}

void Weather::GetNodes(const Framework::ResManager::Resource::Units::Map* map, Sketch::NodeList& nodes)
{
    if (map != nullptr)
        map->VisitZones({0.0f, 0.0f}, {static_cast<float>(map->GetMapWidth()), static_cast<float>(map->GetMapHeight())}, nodes);
}

void Weather::Collect(SFrameDescription& frame)
{
    for (const auto& element : m_Elements)
        element->Collect(m_Visible, frame, 0);
}

void Weather::Rewind()
{
    m_byFinished = 0;
    m_dwTime = 0;
}

} // namespace Framework::DollStage::Effect::Unit
