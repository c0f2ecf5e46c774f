// Speed of a particle emitter.
//
// Update and collect: one Update and one Collect of a particle unit holding 512 live sprite
// particles that carry alpha, colour and scale keys, against a plain loop doing the same motion
// step on 512 records and appending one sprite record each to a reserved vector. The counter
// "unit/plain" is the unit's time over the loop's.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/effect/unit/particle.h"
#include "module/dollstage/framedescription.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/message/message.h"
#include "texture_shelf.h"

namespace {

namespace Effect = Framework::DollStage::Effect;

constexpr std::uint32_t kParticles = 512;
constexpr std::uint32_t kStep = 16; // ms

// What the plain loop moves.
struct PlainParticle {
    Platform::Vector3 position;
    Platform::Vector3 direction;
    // The velocity built up from gravity so far, not the constant pull, which the loop keeps in a
    // separate vector.
    Platform::Vector3 gravity;
    float speed = 1.0f;
    float size = 1.0f;
    std::uint32_t colour = 0xFFFFFFFFu;
};

// Fills one unit to exactly 512 particles, checks a first collection, then times both sides on
// state that carries over from call to call, so particles keep moving throughout the run.
void BM_ParticleUnitVsPlainLoop(benchmark::State& state)
{
    Framework::System::Message::Allocator messages;
    TextureShelf shelf;
    TextureShelf::IResource* texture = shelf.PutTexture("spark.dds");
    Effect::Unit::Factory units;
    Effect::Provider owner;

    Framework::ResManager::Resource::Units::EffectUnitDesc desc;
    desc.name = "sparks";
    desc.record.unitType = Effect::kUnitParticle;
    desc.record.textureFile = "spark.dds";
    desc.record.activeState = 7;
    // The cast comes before the minus, so the value is a signed -512 and not the unsigned
    // wraparound 4294966784.
    desc.record.emitRate = -static_cast<std::int32_t>(kParticles);
    desc.record.maxElementCount = kParticles;
    // Both ends get the same very large value, still within a signed 32-bit integer, so that the
    // particles outlast the measurement.
    desc.record.lifetime1 = desc.record.lifetime2 = 2000000000;
    desc.record.velocity1 = 1.0f;
    desc.record.velocity2 = 2.0f;
    // The plain loop repeats this 0.1 and the gravity below as its own constants; change them
    // together or the two motion steps differ.
    desc.record.acceleration = 0.1f;
    desc.record.gravity = {0.0f, -0.5f, 0.0f};
    desc.record.spawnDirection = {0.0f, 1.0f, 0.0f};
    Framework::ResManager::Resource::Units::EffectControl control;
    control.active = true;
    control.lifetime2 = 1000;
    // The plain loop has no counterpart to these three key tracks: it writes a fixed colour and
    // size, so the ratio includes whatever the keys cost.
    control.alpha.SetKeys(false, 1000, {{0, 1.0f}, {999, 0.0f}});
    control.color.SetKeys(false, 1000, {{0, {1.0f, 0.5f, 0.0f}}, {999, {0.0f, 0.5f, 1.0f}}});
    control.scale.SetKeys(false, 1000, {{0, {1.0f, 1.0f, 1.0f}}, {999, {3.0f, 3.0f, 3.0f}}});

    auto* unit = dynamic_cast<Effect::Unit::Particle*>(units.Create(desc, &owner));
    if (unit == nullptr) {
        state.SkipWithError("no particle unit");
        return;
    }
    unit->Start(control, 1.0e6f, 0);
    // Reaching kParticles live particles is the only way out of this loop, so maxElementCount must
    // not be set below that number.
    while (unit->GetEmitter().GetPool().GetLive().size() < kParticles)
        unit->Update(1);
    unit->Stop(); // the pool is full: no more emission, every particle lives on

    SFrameDescription frame;
    // Room for all the sprites is made ahead, and clear() keeps it, so the timed calls need not
    // grow the vector.
    frame.sprites.reserve(kParticles);
    unit->Collect(frame);
    if (frame.sprites.size() != kParticles) {
        state.SkipWithError("the particles were not collected");
        return;
    }

    std::vector<PlainParticle> plain(kParticles);
    for (std::uint32_t i = 0; i < kParticles; ++i)
        plain[i].direction = {0.0f, 1.0f, static_cast<float>(i) * 0.001f};
    std::vector<SSpriteInstance> sprites;
    sprites.reserve(kParticles);
    const Platform::Vector3 gravity{0.0f, -0.5f, 0.0f};

    const auto unitSide = [&] {
        unit->Update(kStep);
        frame.sprites.clear();
        unit->Collect(frame);
        benchmark::DoNotOptimize(frame.sprites.data());
    };
    const auto plainSide = [&] {
        const float seconds = static_cast<float>(kStep) * 0.001f;
        sprites.clear();
        for (PlainParticle& particle : plain) {
            // A step is 0.016 s, so speed drops by 0.0016 from 1.0 and reaches zero after about
            // 625 steps; the clamp then stops particles from running backwards.
            particle.speed = std::max(particle.speed - 0.1f * seconds, 0.0f);
            particle.gravity += gravity * seconds;
            // Uses the speed and gravity just updated: for particle 0 the first step adds 0.9984 *
            // 0.016 - 0.008 * 0.016, about 0.01585, to y.
            particle.position += particle.direction * (particle.speed * seconds) + particle.gravity * seconds;
            SSpriteInstance& record = sprites.emplace_back();
            record.x = particle.position.x;
            record.y = particle.position.y;
            record.z = particle.position.z;
            record.texture = texture;
            record.width = record.height = particle.size;
            record.color = particle.colour;
        }
        benchmark::DoNotOptimize(sprites.data());
    };
    CompareSides(state, 20, "unit", unitSide, "plain", plainSide);
    // Comes after the timing because unitSide still uses the unit, and while its factory and owner
    // are alive.
    units.Release(unit);
}
BENCHMARK(BM_ParticleUnitVsPlainLoop)->Unit(benchmark::kMicrosecond);

} // namespace
