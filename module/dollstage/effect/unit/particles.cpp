/*
 * Simulates the particles of an emitter and fills the sprite records that show them. Init copies
 * the description and allocates the pool, and Restart prepares a run. Each Advance first emits,
 * taking free records from the pool and filling them by mode, then steps the live ones, returning
 * the expired to the pool. Gather particles follow a path interpolated between two points, while
 * the other modes integrate speed and gravity. The direction override from the rotation keys is
 * state shared between emission and stepping.
 */
#include "module/dollstage/effect/unit/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/math/math_util.h"
#include "module/system/util/util.h"
#include "share/packet/truncate.h"

namespace Framework::DollStage::Effect::Unit {

namespace {

using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectUnitRecord;

// Being squared, it stands for a length of 0.001; the follow step below is a plain length.
constexpr float kShortest = 1e-6f;      // squared length below which a direction is not normalised
constexpr float kFollowStep = 0.01f;    // the least move that turns a following particle

Platform::Matrix Facing(const Platform::Vector3& direction)
{
    return Platform::MatrixRotationQuaternion(Math::RotationFromDirection(direction));
}

// An exact test is enough: a zero vector is how the emitter marks that no direction override is
// set.
bool IsZero(const Platform::Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

} // namespace

std::uint32_t PoolSizeOf(std::int32_t maxElementCount)
{
    // Tested before the cast, which would turn -1 into 4294967295.
    if (maxElementCount <= 0)
        return 0;
    if (static_cast<std::uint32_t>(maxElementCount) > kMostParticles) {
        Util::NullLog("Effect particle pool cut to " + std::to_string(kMostParticles) + " : " +
                      std::to_string(maxElementCount));
        return kMostParticles;
    }
    return static_cast<std::uint32_t>(maxElementCount);
}

// Keys replace channels rather than blend: 0xFF336699 with an alpha key of 0 becomes 0x00336699. A
// colour key therefore also overwrites the random spread given at spawn, while an alpha key leaves
// it alone.
std::uint32_t KeyedParticleColour(std::uint32_t colour, const EffectControl& control, std::int32_t t, std::int32_t e)
{
    if (HasKeys(control.alpha)) {
        const std::uint32_t alpha = Math::PackColor(0.0f, 0.0f, 0.0f, control.alpha.Get(t, e)) & 0xFF000000u;
        colour = (colour & 0x00FFFFFFu) | alpha;
    }
    if (HasKeys(control.color)) {
        const Platform::Vector3 rgb = control.color.Get(t, e);
        colour = (colour & 0xFF000000u) | (Math::PackColor(rgb.x, rgb.y, rgb.z, 0.0f) & 0x00FFFFFFu);
    }
    return colour;
}

void StartParticleFrames(ParticleRecord& particle, std::uint32_t frameCount, std::int32_t animTime, std::int32_t loopMode)
{
    if (frameCount <= 1)
        return;
    if (animTime != 0) {
        particle.frames.Start(loopMode, 0.0f, static_cast<float>(frameCount), animTime);
    } else {
        const float drawn = Math::RandomRange(0.0f, static_cast<float>(frameCount));
        // The draw may reach the upper bound or truncate to it: with 8 frames, 8.0 would give
        // frame 8, so it is held to 7.
        particle.frame = std::min(Packet::TruncateToSpan(drawn), frameCount - 1);
    }
}

void StepParticleFrames(ParticleRecord& particle, std::uint32_t dt, std::uint32_t frameCount, std::int32_t animTime)
{
    if (frameCount <= 1 || animTime == 0)
        return;
    // The animator takes a signed step, so a dt above the signed maximum is cut instead of turning
    // negative.
    const float value = particle.frames.Step(static_cast<std::int32_t>(std::min<std::uint32_t>(dt, 0x7fffffff)));
    particle.frame = std::min(Packet::TruncateToSpan(value), frameCount - 1);
}

void ParticlePool::Allocate(std::uint32_t count)
{
    count = std::min(count, kMostParticles);
    // Frees the previous array, so every record pointer taken earlier dangles; both lists are
    // emptied for that reason. Each reserve covers all records, so later moves between the lists
    // need no allocation.
    m_pRecords = std::make_unique<ParticleRecord[]>(count);
    m_dwCount = count;
    m_Live.clear();
    m_Live.reserve(count);
    m_Free.clear();
    m_Free.reserve(count);
    // Filled backwards because Spawn takes from the back: record 0 is the first one out.
    for (std::uint32_t i = count; i > 0; --i)
        m_Free.push_back(&m_pRecords[i - 1]);
}

// The record still holds the values of its last life; the caller must reset it.
ParticleRecord* ParticlePool::Spawn()
{
    if (m_Free.empty())
        return nullptr;
    ParticleRecord* record = m_Free.back();
    m_Free.pop_back();
    m_Live.push_back(record);
    return record;
}

// Live records A, B, C are pushed as C, B, A, and as Spawn takes from the back, A comes out first
// again.
void ParticlePool::FreeAll()
{
    // Back in the order they were taken, so the next spawns reuse them alike.
    for (auto live = m_Live.rbegin(); live != m_Live.rend(); ++live)
        m_Free.push_back(*live);
    m_Live.clear();
}

void DrawParticle(SSpriteInstance& record, const ParticleRecord& particle, const Platform::Vector3& at,
                  const UnitTexture& texture, std::uint32_t billboard, std::uint32_t blend)
{
    const std::uint32_t count = texture.GetFrameCount();
    std::uint32_t shown = particle.frame;
    // A particle may carry a frame from a larger count: frame 7 of a texture with 4 frames is
    // drawn as 3. With a count of 0 the subtraction would wrap, so the frame is left as it is.
    if (count > 0 && shown >= count) {
        Util::NullLog("Effect Particle 텍스쳐 사이즈가 왜 변경되었습니다.");
        shown = count - 1;
    }
    record.x = at.x;
    record.y = at.y;
    record.z = at.z;
    record.texture = texture.Get(shown);
    record.width = particle.scale.x * particle.size;
    record.height = particle.scale.z * particle.size;
    record.color = particle.colour;
    record.angle = particle.rotation;
    record.facing = billboard;
    record.blend = blend;
    record.lift = 0;
    record.matrix = particle.orientation;
}

void ParticleEmitter::Init(const EffectUnitRecord& record)
{
    m_nMode = record.activeState;
    m_nEmitRate = record.emitRate;
    m_fStartRange[0] = record.startRange1;
    m_fStartRange[1] = record.startRange2;
    m_fVelocity[0] = record.velocity1;
    m_fVelocity[1] = record.velocity2;
    m_fAcceleration = record.acceleration;
    m_Gravity = {record.gravity[0], record.gravity[1], record.gravity[2]};
    m_SpawnDirection = {record.spawnDirection[0], record.spawnDirection[1], record.spawnDirection[2]};
    // The length is kept because SpawnPlace normalises the direction and multiplies it back in:
    // (0, 2, 0) becomes (0, 1, 0) times 2. A zero vector counts as 1, so that random or overriding
    // directions are not scaled away.
    const float length = Platform::Vec3Length(m_SpawnDirection);
    m_fDirectionScale = length != 0.0f ? length : 1.0f;
    m_bAbsolute = record.spawnDirAbs;
    m_bFollow = record.followDirection;
    m_nLifetime[0] = record.lifetime1;
    m_nLifetime[1] = record.lifetime2;
    m_fParticleSize[0] = record.particleSize1;
    m_fParticleSize[1] = record.particleSize2;
    m_fSize = record.size;
    m_fAddRotate = record.addRotate;
    m_fColourRange = record.colorRange;
    m_EndPosition = {record.endPosition[0], record.endPosition[1], record.endPosition[2]};
    m_nAnimTime = record.texAnimTime;
    m_nLoopMode = record.textureLoop;
    m_Pool.Allocate(PoolSizeOf(record.maxElementCount));
}

void ParticleEmitter::Restart(std::uint32_t runTotal)
{
    m_Pool.FreeAll();
    // The rate is the time in ms between particles. With a rate of 100 and a first step of 16, 116
    // is gathered: one particle is made and 16 stays.
    m_dwAccumulated = m_nEmitRate > 0 ? static_cast<std::uint32_t>(m_nEmitRate) : 0u;
    m_dwRunTotal = m_dwRunRemaining = runTotal;
    m_Override = {};
}

// Living particles and the accumulated time are kept, so emission goes on without a break between
// passes.
void ParticleEmitter::Rewind()
{
    m_Override = {};
    m_dwRunRemaining = m_dwRunTotal;
}

// A positive rate is an interval in ms, and a negative one a number of particles per call: -3
// makes 3 each time, whatever dt is. Zero emits nothing.
void ParticleEmitter::Emit(std::uint32_t dt, const EffectControl* control, const EmitterPlace& place,
                           std::uint32_t frameCount)
{
    std::uint64_t count = 0;
    if (m_nEmitRate == 0)
        return;
    if (m_nEmitRate < 0) {
        // Widened before negating, since the lowest 32-bit value has no positive counterpart.
        count = static_cast<std::uint64_t>(-static_cast<std::int64_t>(m_nEmitRate));
    } else {
        const auto rate = static_cast<std::uint64_t>(m_nEmitRate);
        const std::uint64_t gathered = std::uint64_t{m_dwAccumulated} + dt;
        if (gathered < rate) {
            m_dwAccumulated = static_cast<std::uint32_t>(gathered);
            return;
        }
        // With a rate of 20 and 70 gathered, 3 particles are due and 10 ms carry over.
        count = gathered / rate;
        m_dwAccumulated = static_cast<std::uint32_t>(gathered % rate);
    }
    // Particles above the limit are dropped, not postponed, because the accumulator has already
    // been reduced by their time.
    count = std::min<std::uint64_t>(count, kMostPerEmission);
    if (control != nullptr && HasKeys(control->rotation)) {
        const RunMoment moment = StepRun(m_dwRunRemaining, m_dwRunTotal, dt);
        // The key is an angle in degrees about the vertical axis: 0 gives (0, 0, -1) and 90 gives
        // (-1, 0, 0), before the emitter's rotation turns it. The result stays in force between
        // emissions, until the next one, Restart or Rewind replaces it.
        const float angle = control->rotation.Get(moment.keyTime, moment.elapsed) * kRadiansPerDegree;
        m_Override = Platform::Vec3TransformNormal({-std::sin(angle), 0.0f, -std::cos(angle)}, place.rotation);
    }
    // Modes without a spawn rule make nothing.
    if (m_nMode < kModeDirect || m_nMode > kModeExplodeRange)
        return;
    for (std::uint64_t i = 0; i < count; ++i) {
        ParticleRecord* particle = m_Pool.Spawn();
        // An exhausted pool ends the emission; the particles not made are not owed later.
        if (particle == nullptr)
            break;
        Spawn(*particle, control, place, frameCount);
    }
}

void ParticleEmitter::Spawn(ParticleRecord& particle, const EffectControl* control, const EmitterPlace& place,
                            std::uint32_t frameCount)
{
    // Pool records are recycled, so this clears the offset, gravity and gather mark of the
    // previous particle.
    particle = ParticleRecord{};
    particle.size = m_fSize;
    // One positive bound is enough for the random range to replace the fixed size.
    if (m_fParticleSize[0] > 0.0f || m_fParticleSize[1] > 0.0f)
        particle.size = Math::RandomRange(m_fParticleSize[0], m_fParticleSize[1]);
    if (m_fAddRotate != 0.0f)
        particle.rotation = Math::RandomRange(0.0f, m_fAddRotate);
    float alpha = 1.0f;
    Platform::Vector3 rgb{1.0f, 1.0f, 1.0f};
    if (control != nullptr) {
        // Time 0 reads the look at birth; a channel without keys starts opaque, white or at scale
        // 1.
        if (HasKeys(control->alpha))
            alpha = control->alpha.Get(0, 0);
        if (HasKeys(control->color))
            rgb = control->color.Get(0, 0);
        if (HasKeys(control->scale))
            particle.scale = control->scale.Get(0, 0);
    }
    if (m_fColourRange > 0.0f) {
        // One draw shifts all three channels, changing brightness more than hue: (0.9, 0.5, 0.2)
        // with a spread of 0.2 becomes (1.0, 0.7, 0.4), the first being clamped.
        const float spread = Math::RandomRange(-m_fColourRange, m_fColourRange);
        rgb.x = std::clamp(rgb.x + spread, 0.0f, 1.0f);
        rgb.y = std::clamp(rgb.y + spread, 0.0f, 1.0f);
        rgb.z = std::clamp(rgb.z + spread, 0.0f, 1.0f);
    }
    particle.colour = Math::PackColor(rgb.x, rgb.y, rgb.z, alpha);
    SpawnPlace(particle, place);
    if (m_bFollow) {
        // Needs the position from SpawnPlace. The particle first faces away from the emitter and
        // turns along its motion later, in Step.
        particle.orientation = Facing(Platform::Vec3Normalize(particle.position - place.worldPos));
        particle.lastPosition = particle.position;
    }
    StartParticleFrames(particle, frameCount, m_nAnimTime, m_nLoopMode);
}

void ParticleEmitter::SpawnPlace(ParticleRecord& particle, const EmitterPlace& place)
{
    if (m_nMode == kModeGather) {
        particle.speed = Math::RandomRange(m_fVelocity[0], m_fVelocity[1]);
        const float r = Math::RandomRange(m_fStartRange[0], m_fStartRange[1]);
        const Platform::Vector3 d = Math::RandomDirection();
        particle.position = d * r;
        // The same direction and radius are used for both points, now relative to the rotated
        // centre. Step starts its path from here, without the emitter's translation. The lifetime
        // follows from the distance: a radius of 5 at speed 2 takes 2500 ms.
        particle.gatherStart = place.gatherCentre + d * r;
        // A particle of no speed would take for ever: it lives no time.
        particle.total = particle.speed != 0.0f ? Packet::TruncateToSpan(r / particle.speed * 1000.0f) : 0u;
        particle.remaining = particle.total;
        particle.gather = true;
        // Direction and gravity are left unset, as Step does not read them for gather particles.
        return;
    }
    Platform::Vector3 v = m_SpawnDirection;
    particle.position = place.worldPos;
    if (m_nMode == kModePlane) {
        particle.position += Math::RandomDirection() * Math::RandomRange(m_fStartRange[0], m_fStartRange[1]);
        // The scatter is a direction in space, so the height is put back to that of the emitter.
        particle.position.y = place.worldPos.y;
        v = Platform::Vec3Normalize(m_SpawnDirection + Math::RandomDirection());
        // Flattened after normalising, so the vector may be shorter than 1 and particles of equal
        // speed spread at different rates.
        v.y = 0.0f;
    } else {
        // A plain explosion starts exactly at the emitter; the remaining modes scatter within the
        // start range.
        if (m_nMode != kModeExplode)
            particle.position += Math::RandomDirection() * Math::RandomRange(m_fStartRange[0], m_fStartRange[1]);
        if (m_nMode == kModeDirectPlane || m_nMode == kModeExplodePlane)
            particle.position.y = place.worldPos.y;
        if (m_nMode == kModeExplode || m_nMode == kModeExplodePlane || m_nMode == kModeExplodeRange)
            v += Math::RandomDirection();
        // A zero direction cannot be normalised and stays zero; such a particle is moved by
        // gravity alone unless an override applies.
        if (Platform::Vec3LengthSq(v) > kShortest)
            v = Platform::Vec3Normalize(v);
    }
    particle.total = Packet::TruncateToSpan(
        Math::RandomRange(static_cast<float>(m_nLifetime[0]), static_cast<float>(m_nLifetime[1])));
    particle.remaining = particle.total;
    // The override comes first and ignores v, random part included. An absolute direction is used
    // in world space as given; otherwise the emitter's matrix turns it.
    if (!IsZero(m_Override))
        particle.direction = m_Override * m_fDirectionScale;
    else if (m_bAbsolute)
        particle.direction = v * m_fDirectionScale;
    else
        particle.direction = Platform::Vec3TransformNormal(v, place.matrix) * m_fDirectionScale;
    // An absolute v is already flat in this mode, so this matters for an override that the
    // emitter's rotation has tilted.
    if (m_nMode == kModePlane && m_bAbsolute)
        particle.direction.y = 0.0f;
    particle.speed = Math::RandomRange(m_fVelocity[0], m_fVelocity[1]);
}

// Emission precedes stepping, so new particles count as live in the finish test and are stepped by
// the full dt at once. A gap in which every particle has died also reports finished, even before
// the end, and a rate of 0 does so at the first step past the delay.
bool ParticleEmitter::Advance(std::uint32_t dt, std::uint32_t time, std::uint32_t delay, std::uint32_t end,
                              const EffectControl* control, const EmitterPlace& place, std::uint32_t frameCount)
{
    if (delay < time && time < end)
        Emit(dt, control, place, frameCount);
    StepParticles(dt, control, place, frameCount);
    return time > delay && !HasLive();
}

void ParticleEmitter::StepParticles(std::uint32_t dt, const EffectControl* control, const EmitterPlace& place,
                                    std::uint32_t frameCount)
{
    m_Pool.StepLive([&](ParticleRecord& particle) { return Step(particle, dt, control, place, frameCount); });
}

bool ParticleEmitter::Step(ParticleRecord& particle, std::uint32_t dt, const EffectControl* control,
                           const EmitterPlace& place, std::uint32_t frameCount)
{
    // A particle whose time ran out in the previous step is retired here, so it stays live for one
    // collect with fade 0. As remaining does not exceed total, passing this test also means the
    // divisions below have a total above 0.
    if (particle.remaining == 0)
        return false;
    const float total = static_cast<float>(particle.total);
    // The life fraction is taken before dt is subtracted, so a first step reads 0. With 750 of
    // 1000 ms remaining, p is 0.25 and e is 250; after a dt of 100 the fade is 0.65.
    const float p = std::clamp(1.0f - static_cast<float>(particle.remaining) / total, 0.0f, 1.0f);
    const auto t = static_cast<std::int32_t>(p * kKeyTimeSpan);
    const auto e = static_cast<std::int32_t>(particle.total - particle.remaining);
    const float seconds = static_cast<float>(dt) * 0.001f;
    particle.remaining = particle.remaining > dt ? particle.remaining - dt : 0u;
    particle.fade = static_cast<float>(particle.remaining) / total;
    if (control != nullptr) {
        particle.colour = KeyedParticleColour(particle.colour, *control, t, e);
        if (HasKeys(control->scale))
            particle.scale = control->scale.Get(t, e);
    }
    // Set from the life fraction, not added up: a full turn of 6 radians stands at 3 halfway
    // through.
    if (m_fAddRotate != 0.0f)
        particle.rotation = m_fAddRotate * p;
    if (particle.gather) {
        // Rebuilt from the two end points each time, so step sizes leave no error: from x 4 to x 0
        // at p 0.25 it is 3.
        particle.position = particle.gatherStart * (1.0f - p) + m_EndPosition * p;
        particle.gatherWorld = place.gatherTranslation;
    } else {
        // A positive acceleration slows the particle, and the floor keeps it from reversing: speed
        // 5 with acceleration 2 over 500 ms drops to 4.
        particle.speed = std::max(particle.speed - m_fAcceleration * seconds, 0.0f);
        // Gravity builds its own velocity, untouched by the slowing above: -10 over 100 ms adds
        // -1, which moves the particle by -0.1 in this same step.
        particle.gravity += m_Gravity * seconds;
        particle.position += particle.direction * (particle.speed * seconds) + particle.gravity * seconds;
        // Held at the emitter's current height, so plane particles rise and sink with it and
        // vertical gravity does not show.
        if (m_nMode == kModePlane)
            particle.position.y = place.worldPos.y;
    }
    // Kept apart from the position, so the offset neither accumulates nor bends the path.
    if (control != nullptr && HasKeys(control->position))
        particle.keyOffset = control->position.Get(t, e);
    if (m_bFollow) {
        const Platform::Vector3 moved = particle.position - particle.lastPosition;
        // Measured from the last turn, not the last step, so slow motion adds up: at 0.004 a step
        // the particle turns on the third, at 0.012. Smaller moves keep the old facing and avoid
        // jitter.
        if (Platform::Vec3Length(moved) > kFollowStep) {
            particle.orientation = Facing(Platform::Vec3Normalize(moved));
            particle.lastPosition = particle.position;
        }
    }
    StepParticleFrames(particle, dt, frameCount, m_nAnimTime);
    // Done after the follow test, which compares unturned positions. The next step rebuilds the
    // position from the path, so the turn does not compound.
    if (particle.gather && !IsZero(m_Override))
        particle.position = Platform::Vec3TransformCoord(particle.position, Facing(m_Override));
    return true;
}

} // namespace Framework::DollStage::Effect::Unit
