// The particle emitter and shockwave units and the particle elements: emission rates and caps, the
// pool that never grows, the spawn and motion modes, stopping and finishing, and the sprite and
// flat records of the particles.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/effect/unit/particle.h"
#include "module/dollstage/effect/unit/particles.h"
#include "module/dollstage/framedescription.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/map.h"
#include "effect_stage.h"
#include "platform_fixture.h"
#include "texture_shelf.h"

namespace ParticlesTesting {

namespace Effect = Framework::DollStage::Effect;
using Effect::Unit::ParticleList;
using Effect::Unit::ParticleRecord;
using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectUnitDesc;
using EffectStage::ControlOf;

// An emitter of the mode drawing sprites of "spark.dds", with particles that outlive the tests.
EffectUnitDesc Emitter(std::int32_t mode, std::int32_t rate, std::int32_t pool = 100)
{
    EffectUnitDesc desc;
    desc.name = "sparks";
    desc.record.unitType = Effect::kUnitParticle;
    desc.record.textureFile = "spark.dds";
    // The state word selects the spawn mode, that is, where particles appear and which way they
    // go. Words without a spawn rule make none.
    desc.record.activeState = mode;
    // Above 0 the rate is the milliseconds between two particles, below 0 it is the number made on
    // every update, and 0 makes none.
    desc.record.emitRate = rate;
    desc.record.maxElementCount = pool;
    // Equal bounds fix the lifetime at 100 s, so changes in the live count come from emission
    // alone unless a test shortens it.
    desc.record.lifetime1 = desc.record.lifetime2 = 100000;
    desc.record.size = 0.5f;
    return desc;
}

// Creates units through the factory and keeps every one of them in a list, since the units belong
// to the factory's pools and have to be given back by Release instead of being deleted.
class ParticlesTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        shelf.PutTexture("spark.dds");
        factory = std::make_unique<Effect::Unit::Factory>();
    }
    void TearDown() override
    {
        // The units go back while their factory still exists, since Release needs the pools the
        // factory holds. Only then may the factory be reset.
        for (Effect::IUnit* unit : made)
            factory->Release(unit);
        factory.reset();
        PlatformTest::TearDown();
    }

    // A particle unit of the description started with the control in a pass of 100 s.
    Effect::Unit::Particle& Started(const EffectUnitDesc& desc, const EffectControl& startControl)
    {
        auto* particle = dynamic_cast<Effect::Unit::Particle*>(factory->Create(desc, &owner));
        // An EXPECT and not an ASSERT, because the fatal form returns without a value and so does
        // not compile in a function that returns a reference.
        EXPECT_NE(particle, nullptr);
        // The unit stays alive until TearDown, so the returned reference remains valid when a test
        // starts several units one after another.
        made.push_back(particle);
        particle->Start(startControl, 100.0f, 0);
        return *particle;
    }
    static std::size_t Live(const Effect::Unit::Particle& unit) { return unit.GetEmitter().GetPool().GetLive().size(); }

    TextureShelf shelf;
    Effect::Provider owner; // bound to no doll: its transform is the identity
    std::unique_ptr<Effect::Unit::Factory> factory;
    std::vector<Effect::IUnit*> made;
    // Covers the whole pass without a delay. It is const, so tests that need keys or an offset
    // change a copy.
    const EffectControl control = ControlOf(0);
};

TEST_F(ParticlesTest, FactoryMakesParticlesAndShockwavesFromTheirPools)
{
    for (const auto& [type, capacity] : {std::pair{Effect::kUnitParticle, 512u}, {Effect::kUnitShockwave, 512u}}) {
        EffectUnitDesc desc = Emitter(1, 1);
        desc.record.unitType = type;
        Effect::IUnit* unit = factory->Create(desc, &owner);
        ASSERT_NE(unit, nullptr) << type;
        EXPECT_EQ(unit->GetType(), type);
        // Each type has a pool of its own. Its live count follows Create and Release, so a unit
        // returned to the wrong pool would leave one of the counts off.
        EXPECT_EQ(factory->GetPool(type)->GetLiveCount(), 1u);
        EXPECT_EQ(factory->GetPool(type)->GetCapacity(), capacity);
        factory->Release(unit);
        EXPECT_EQ(factory->GetPool(type)->GetLiveCount(), 0u);
    }
    EXPECT_EQ(shelf.Held(), 0) << "the shockwave gives its texture back";
}

TEST_F(ParticlesTest, EmissionFollowsTheRateWithAFullFirstStepAndAtMostTenAStep)
{
    struct Step {
        std::uint32_t dt;
        std::size_t live;
        // The milliseconds left in the accumulator after the step, short of the next particle.
        std::uint32_t kept;
    };
    struct RateCase {
        std::int32_t rate;
        std::vector<Step> steps;
    };
    const RateCase cases[] = {
        {100, {{16, 1, 16}}},                     // the accumulator starts full
        {100, {{100, 2, 0}, {350, 5, 50}}},       // 3 of an empty accumulator, 50 kept
        {100, {{100, 2, 0}, {2000, 12, 0}}},      // 20 due, 10 made, nothing kept
        {-4, {{10, 4, 0}, {10, 8, 0}, {500, 12, 0}}}, // 4 every step
        {0, {{1000, 0, 0}}},
    };
    for (const RateCase& rate : cases) {
        // A new unit for each case, so that every case begins with a full accumulator and an empty
        // pool.
        Effect::Unit::Particle& unit = Started(Emitter(1, rate.rate), control);
        for (const Step& step : rate.steps) {
            // An emitter of rate 0 has no particles to wait for, so its update may already report
            // the end. The others must report that they run.
            EXPECT_TRUE(unit.Update(step.dt) || rate.rate == 0);
            EXPECT_EQ(Live(unit), step.live) << rate.rate << " after " << step.dt;
            EXPECT_EQ(unit.GetEmitter().GetAccumulated(), step.kept) << rate.rate << " after " << step.dt;
        }
    }
}

TEST_F(ParticlesTest, PoolIsOneArrayThatNeverGrows)
{
    // Ten particles a step fill the pool of 20 in two steps. The other four steps ask for 40 more
    // and must get none.
    Effect::Unit::Particle& unit = Started(Emitter(2, -10, 20), control);
    const ParticleRecord* first = unit.GetEmitter().GetPool().GetRecords();
    for (int i = 0; i < 6; ++i) {
        unit.Update(16);
        EXPECT_LE(Live(unit), 20u);
        // Every live pointer has to lie inside the first array of 20 records. A pool that had
        // grown or moved would put some outside it.
        for (const ParticleRecord* particle : unit.GetEmitter().GetPool().GetLive())
            EXPECT_TRUE(particle >= first && particle < first + 20);
    }
    EXPECT_EQ(Live(unit), 20u);
    EXPECT_EQ(unit.GetEmitter().GetPool().GetRecords(), first);

    // A start frees every particle into the same array.
    unit.Start(control, 100.0f, 0);
    EXPECT_EQ(Live(unit), 0u);
    EXPECT_EQ(unit.GetEmitter().GetPool().GetRecords(), first);

    // Pool sizes: below 0 none, above 65,536 cut.
    EXPECT_EQ(Effect::Unit::PoolSizeOf(-3), 0u);
    EXPECT_EQ(Effect::Unit::PoolSizeOf(70000), 65536u);
    // Asks for four particles a step from a pool of size -1. The pool comes out empty, and
    // emission has to cope with having no record to take.
    Effect::Unit::Particle& none = Started(Emitter(1, -4, -1), control);
    none.Update(16);
    EXPECT_EQ(Live(none), 0u);
}

TEST_F(ParticlesTest, GatherParticleLiesOnItsLineAtTheFractionBeforeEachStep)
{
    // Mode 3 is the gather mode. At one particle per 1,000,000 ms the full accumulator yields a
    // single particle on the first step and no second one during the test, so Live tells directly
    // whether that one still exists.
    EffectUnitDesc desc = Emitter(3, 1000000);
    // The lifetime of a gather particle is derived from its path: a distance of 5 at a speed of 10
    // takes 0.5 s, which replaces the 100 s of the description.
    desc.record.velocity1 = desc.record.velocity2 = 10.0f;
    desc.record.startRange1 = desc.record.startRange2 = 5.0f; // 500 ms to gather
    desc.record.endPosition = {4.0f, 2.0f, 0.0f};
    Effect::Unit::Particle& unit = Started(desc, control);
    unit.Update(16);
    ASSERT_EQ(Live(unit), 1u);
    // The reference points into the pool's fixed array and stays usable across updates, but it
    // describes this particle only while Live is 1.
    ParticleRecord& particle = *unit.GetEmitter().GetPool().GetLive()[0];
    EXPECT_EQ(particle.total, 500u);
    EXPECT_TRUE(particle.gather);
    const Platform::Vector3 start = particle.gatherStart;
    EXPECT_NEAR(Platform::Vec3Length(start), 5.0f, 0.0001f);
    const Platform::Vector3 end{4.0f, 2.0f, 0.0f};
    int steps = 0;
    while (Live(unit) == 1) {
        // Taken before the update, because a step places the particle by its time so far and only
        // then counts the step off. Reading it afterwards would compare with a point one step
        // ahead.
        const float p = 1.0f - static_cast<float>(particle.remaining) / static_cast<float>(particle.total);
        unit.Update(120);
        // The step that removes the particle does not move it, so its record must not be compared
        // once it is gone.
        if (Live(unit) == 0)
            break;
        ++steps;
        const Platform::Vector3 expected = start * (1.0f - p) + end * p;
        EXPECT_NEAR(particle.position.x, expected.x, 0.0001f);
        EXPECT_NEAR(particle.position.y, expected.y, 0.0001f);
        EXPECT_NEAR(particle.position.z, expected.z, 0.0001f);
        EXPECT_LT(p, 1.0f) << "never moved at the end of its time";
    }
    // The spawning step of 16 ms leaves 484 of 500 ms. Steps of 120 ms leave 364, 244, 124, 4 and
    // then 0, which makes five moves. The sixth step removes the particle.
    EXPECT_EQ(steps, 5) << "it dies on the step after its time reached 0";

    // A gather particle of no speed lives no time: it dies on the step it is spawned in.
    desc.record.velocity1 = desc.record.velocity2 = 0.0f;
    Effect::Unit::Particle& still = Started(desc, control);
    EXPECT_FALSE(still.Update(16));
    EXPECT_EQ(Live(still), 0u);
}

TEST_F(ParticlesTest, ModesPlaceAndAimTheirParticles)
{
    EffectControl moved = control;
    // An emitter away from the origin, so that a particle placed around the origin instead of
    // around the emitter fails the distance checks.
    moved.startPosition = {10.0f, 3.0f, -2.0f};
    struct ModeCase {
        std::int32_t mode;
        bool onPlane;   // y stays the emitter's
        bool atEmitter; // spawned at the emitter
    };
    for (const ModeCase& mode : {ModeCase{1, false, false}, {2, false, true}, {4, true, false}, {5, true, false},
                                 {7, false, false}}) {
        EffectUnitDesc desc = Emitter(mode.mode, -10);
        // The start range is the spawn distance from the emitter: modes 1 and 7 must place their
        // particles 2 away, while mode 2 ignores it and spawns at the emitter itself.
        desc.record.startRange1 = desc.record.startRange2 = 2.0f;
        desc.record.velocity1 = desc.record.velocity2 = 3.0f;
        // The direction is deliberately not of unit length. It is used as given, so a speed of 3
        // along a length of 2 covers 6 units a second.
        desc.record.spawnDirection = {0.0f, 2.0f, 0.0f};
        Effect::Unit::Particle& unit = Started(desc, moved);
        // The particles already move in the step that spawns them. In 1 ms that is at most 3 x 2 x
        // 0.001 = 0.006, which stays within the tolerance of 0.01 used for the places.
        unit.Update(1);
        const Platform::Vector3 emitter = unit.GetPosition();
        EXPECT_EQ(emitter, (Platform::Vector3{10.0f, 3.0f, -2.0f}));
        ASSERT_EQ(Live(unit), 10u);
        for (const ParticleRecord* particle : unit.GetEmitter().GetPool().GetLive()) {
            // The spawning step has moved them by at most speed x 1 ms along their direction.
            const float away = Platform::Vec3Length(particle->position - emitter);
            if (mode.atEmitter) {
                EXPECT_NEAR(away, 0.0f, 0.01f) << mode.mode;
            }
            if (mode.onPlane) {
                EXPECT_NEAR(particle->position.y, 3.0f, 0.01f) << mode.mode;
            } else if (!mode.atEmitter) {
                EXPECT_NEAR(away, 2.0f, 0.01f) << mode.mode;
            }
            // Mode 4 is left out because its directions do not keep the length of the spawn
            // direction.
            if (mode.mode != 4) {
                EXPECT_NEAR(Platform::Vec3Length(particle->direction), 2.0f, 0.0001f)
                    << "the direction's length is that of spawndirection";
            }
            // Mode 1 takes the spawn direction unchanged, while the other modes checked above only
            // keep its length.
            if (mode.mode == 1) {
                EXPECT_EQ(particle->direction, (Platform::Vector3{0.0f, 2.0f, 0.0f}));
            }
            EXPECT_FLOAT_EQ(particle->speed, 3.0f);
        }
        // One step of 1 s moves a direct particle its speed along its direction.
        if (mode.mode == 1) {
            const ParticleRecord& first = *unit.GetEmitter().GetPool().GetLive()[0];
            const Platform::Vector3 before = first.position;
            // One second at speed 3 along a direction of length 2 is a rise of 6. The step also
            // emits ten more particles, but these take other records and leave this one alone.
            unit.Update(1000);
            EXPECT_NEAR(first.position.y - before.y, 6.0f, 0.0001f);
        }
    }
    // Words without a spawn rule make nothing.
    for (std::int32_t mode : {0, 8, 9, 12}) {
        Effect::Unit::Particle& unit = Started(Emitter(mode, -4), control);
        unit.Update(16);
        EXPECT_EQ(Live(unit), 0u) << mode;
        // Such an emitter counts as finished after its first update, although its control covers
        // the whole pass, so nothing waits for particles that cannot come.
        EXPECT_TRUE(unit.IsFinished()) << mode;
    }
}

TEST_F(ParticlesTest, StopEndsEmissionAndTheEmitterFinishesAfterItsLastParticle)
{
    EffectUnitDesc desc = Emitter(1, -2);
    // The spawning step already counts against the 300 ms. Steps of 100 ms leave 200, 100 and 0,
    // and a particle at 0 still lives until the following step removes it.
    desc.record.lifetime1 = desc.record.lifetime2 = 300;
    Effect::Unit::Particle& unit = Started(desc, control);
    EXPECT_TRUE(unit.Update(100));
    EXPECT_EQ(Live(unit), 2u);
    unit.Stop();
    EXPECT_TRUE(unit.Update(100));
    EXPECT_EQ(Live(unit), 2u) << "no more emission, the living play out";
    EXPECT_TRUE(unit.Update(100)) << "their time reached 0 on this step";
    EXPECT_EQ(Live(unit), 2u);
    // The fourth step removes both particles. With emission stopped and the pool empty the emitter
    // is finished, and the update says so in the same call.
    EXPECT_FALSE(unit.Update(100));
    EXPECT_TRUE(unit.IsFinished());

    // Before its delay an emitter is not finished however empty.
    Effect::Unit::Particle& late = Started(desc, ControlOf(0, 500, 1000)); // delay 50 s
    // 100 ms into a delay of 50 s nothing has been emitted. The empty pool must not be taken for
    // the end, or a delayed emitter would finish before it began.
    EXPECT_TRUE(late.Update(100));
    EXPECT_EQ(Live(late), 0u);
    SFrameDescription frame;
    late.Collect(frame);
    EXPECT_TRUE(frame.sprites.empty());
}

TEST_F(ParticlesTest, KeysColourScaleAndTurnTheParticles)
{
    EffectControl keyed = control;
    // Key times run from 0 to 999 over the life of each particle, not over the pass of the unit,
    // so with a life of 1000 ms they match its age in milliseconds.
    keyed.alpha.SetKeys(false, 1000, {{0, 1.0f}, {999, 0.0f}});
    keyed.color.SetKeys(false, 1000, {{0, {1.0f, 0.0f, 0.0f}}, {999, {0.0f, 0.0f, 1.0f}}});
    keyed.scale.SetKeys(false, 1000, {{0, {2.0f, 1.0f, 4.0f}}, {999, {2.0f, 1.0f, 4.0f}}});
    EffectUnitDesc desc = Emitter(2, -1);
    desc.record.lifetime1 = desc.record.lifetime2 = 1000;
    desc.record.addRotate = 2.0f;
    Effect::Unit::Particle& unit = Started(desc, keyed);
    // The particle is spawned and stepped in the same update. Its fraction before the step is 0,
    // so it shows the first keys: red at full alpha.
    unit.Update(1);
    ParticleRecord& particle = *unit.GetEmitter().GetPool().GetLive()[0];
    EXPECT_EQ(particle.colour, 0xFFFF0000u) << "colour and alpha of key time 0";
    EXPECT_EQ(particle.scale, (Platform::Vector3{2.0f, 1.0f, 4.0f}));
    unit.Update(500);
    // The step of 500 ms still used the keys of 1 ms. This further step reads them at 501 of 1000
    // ms, where alpha and blue are both about half of 255 and the rotation is 2 x 0.501.
    unit.Update(1);
    // The keys are read at the fraction before the step: 500 of 1000 ms.
    EXPECT_NEAR(static_cast<double>(particle.colour >> 24), 128.0, 1.5);
    EXPECT_NEAR(static_cast<double>(particle.colour & 0xFF), 128.0, 1.5);
    EXPECT_NEAR(particle.rotation, 1.0f, 0.01f) << "addrotate times the fraction";
    // Unlike the keys, the fade is taken after the step: 1 + 500 + 1 ms have passed, and 498 of
    // 1000 remain.
    EXPECT_NEAR(particle.fade, 0.498f, 0.001f);

    SFrameDescription frame;
    unit.Collect(frame);
    // One particle is emitted on each of the three updates. The first one is the oldest and is
    // drawn first, so sprite 0 belongs to the record examined above.
    ASSERT_EQ(frame.sprites.size(), Live(unit));
    EXPECT_FLOAT_EQ(frame.sprites[0].width, 1.0f) << "scale x times the size";
    EXPECT_FLOAT_EQ(frame.sprites[0].height, 2.0f) << "scale z times the size";
    EXPECT_EQ(frame.sprites[0].color, particle.colour);
}

TEST_F(ParticlesTest, ShockwaveNeverFinishes)
{
    EffectUnitDesc desc = Emitter(1, 1);
    desc.record.unitType = Effect::kUnitShockwave;
    Effect::IUnit* unit = factory->Create(desc, &owner);
    made.push_back(unit);
    // A cast to a reference throws when the unit is of another class, so a wrong unit fails the
    // test here instead of being used.
    auto& wave = dynamic_cast<Effect::Unit::Shockwave&>(*unit);
    EffectControl random = ControlOf(0, 250, 750);
    random.randomStart = true;
    wave.Start(random, 2.0f, 0);
    // 250 thousandths of 2 s. The control asks for a random start, which would allow any delay up
    // to 500, but the shockwave takes the control's own delay.
    EXPECT_EQ(wave.GetDelay(), 500u) << "no random start";
    EXPECT_EQ(wave.GetRemainingRun(), 1000u);
    // Ten seconds in all, far past the delay of 500 ms and the run of 1000 ms, and the update
    // still reports that the unit runs.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(wave.Update(1000));
    EXPECT_FALSE(wave.IsFinished());
    SFrameDescription frame;
    wave.Collect(frame);
    EXPECT_TRUE(frame.sprites.empty());
}

// ---- The elements ----

class ParticleElementsTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        shelf.PutTexture("mark.dds");
    }
    // A particle on the ground plane with a size of 1, so that the widths and heights expected
    // below equal the scales. The fade is the share of its life that remains.
    static ParticleRecord At(float x, float z, float fade)
    {
        ParticleRecord particle;
        particle.position = {x, 0.0f, z};
        particle.fade = fade;
        particle.size = 1.0f;
        return particle;
    }

    TextureShelf shelf;
};

TEST_F(ParticleElementsTest, SpriteElementDrawsFramesAndGatherParticlesThroughTheirMatrix)
{
    auto* pack = shelf.PutPack("fire.tpack", 4, false);
    Framework::ResManager::Resource::Units::EffectUnitRecord record;
    record.texturePack = "fire.tpack";
    record.followDirection = true;
    record.blendType = 0;
    Effect::Unit::ParticleElement::Sprite element;
    element.Init(record);
    // Init accepts a pack that is still loading and takes no frames from it. The first Collect
    // after loading picks the count up, without a second Init.
    EXPECT_EQ(element.GetFrameCount(), 0u);

    ParticleRecord plain = At(1.0f, 2.0f, 0.5f);
    plain.frame = 2;
    plain.scale = {3.0f, 1.0f, 5.0f};
    plain.keyOffset = {0.0f, 1.0f, 0.0f};
    ParticleRecord beyond = At(0.0f, 0.0f, 0.5f);
    // Past the pack's four frames. The element has to hold it to index 3 instead of asking the
    // pack for a texture it does not have.
    beyond.frame = 9;
    ParticleRecord gathered = At(1.0f, 0.0f, 0.5f);
    gathered.gather = true;
    // A gather particle keeps its position relative to its own matrix, and the element applies
    // that matrix when drawing: 1 + 10 gives the x of 11 expected below.
    gathered.gatherWorld = Platform::MatrixTranslation(10.0f, 0.0f, 0.0f);
    // The list holds pointers to the local records, which therefore have to outlive each Collect
    // call.
    const ParticleList particles{&plain, &beyond, &gathered};

    SFrameDescription frame;
    element.Collect(particles, frame, 16);
    EXPECT_TRUE(frame.sprites.empty()) << "the pack has not loaded";

    pack->GetStock().bLoaded = 1;
    element.Collect(particles, frame, 16);
    EXPECT_EQ(element.GetFrameCount(), 4u);
    ASSERT_EQ(frame.sprites.size(), 3u);
    EXPECT_EQ(frame.sprites[0].texture, pack->GetTexture(2));
    EXPECT_EQ(frame.sprites[0].y, 1.0f) << "the key offset is added";
    EXPECT_FLOAT_EQ(frame.sprites[0].width, 3.0f);
    EXPECT_FLOAT_EQ(frame.sprites[0].height, 5.0f);
    EXPECT_EQ(frame.sprites[0].facing, 3u) << "following particles are oriented by their matrix";
    EXPECT_EQ(frame.sprites[0].blend, 0u);
    EXPECT_EQ(frame.sprites[1].texture, pack->GetTexture(3)) << "a frame beyond the pack draws the last texture";
    EXPECT_FLOAT_EQ(frame.sprites[2].x, 11.0f);

    frame.sprites.clear();
    element.Collect({}, frame, 16);
    EXPECT_TRUE(frame.sprites.empty());
}

TEST_F(ParticleElementsTest, FlatMarksLieOnWholeCellsOfTheMap)
{
    Framework::ResManager::Resource::Units::Map map("field.map");
    // Marks take their height from the map, and the 16 x 16 cells are also the limits outside
    // which none is laid.
    ASSERT_TRUE(map.CreateBlank(16, 16, 0));
    Framework::ResManager::Resource::Units::EffectUnitRecord record;
    record.flatTextureFile = "mark.dds";
    record.flatMaxElementCount = 2;
    // Marks are laid for particles whose fade has fallen below this rate. It is also the divisor
    // of t, the factor that shrinks and fades the mark.
    record.flatRenderRate = 0.5f;
    record.flatColor = {1.0f, 0.0f, 0.0f, 1.0f};
    record.flatScale1 = 3.0f;
    record.flatScale2 = 4.0f;
    Effect::Unit::ParticleElement::Flat element;
    element.Init(record);

    ParticleRecord fading = At(3.7f, 5.2f, 0.25f);
    // A fade of 0.9 is above the rate of 0.5, so this particle is too early in its life to leave a
    // mark although it stands on the map.
    ParticleRecord young = At(4.0f, 4.0f, 0.9f);
    // Below zero on both axes. An x of -0.5 cut towards zero would land in cell 0, so the sign has
    // to be respected for it to count as outside.
    ParticleRecord negative = At(-0.5f, -2.0f, 0.1f);
    ParticleRecord outside = At(40.0f, 2.0f, 0.1f);
    // A position that is not a number fails every ordinary range comparison and has no cell. It
    // must be skipped like the particles off the map.
    ParticleRecord lost = At(std::nanf(""), 2.0f, 0.1f);
    SFrameDescription frame;
    element.Lay({&fading, &young, &negative, &outside, &lost}, frame, &map);
    ASSERT_EQ(frame.sprites.size(), 1u);
    const SSpriteInstance& mark = frame.sprites[0];
    // The position is cut down to its cell, from 3.7 and 5.2 to 3 and 5. The height is then read
    // at the cell and not at the particle, plus 0.05 to lift the mark off the ground.
    EXPECT_EQ(mark.x, 3.0f);
    EXPECT_EQ(mark.z, 5.0f);
    EXPECT_FLOAT_EQ(mark.y, map.GetHeight(3.0f, 5.0f) + 0.05f);
    // The fade of 0.25 over the rate of 0.5 gives t = 0.5, so 2t is 1 and the scales of 3 and 4
    // come out unchanged. The full alpha times 0.5 becomes 0x80.
    EXPECT_FLOAT_EQ(mark.width, 3.0f) << "scale times 2t with t = fade / rate";
    EXPECT_FLOAT_EQ(mark.height, 4.0f);
    EXPECT_EQ(mark.color, 0x80FF0000u) << "the alpha times t";
    EXPECT_EQ(mark.facing, 1u);

    // At most the count + 1 per frame.
    std::vector<ParticleRecord> many(6, At(2.0f, 2.0f, 0.1f));
    ParticleList all;
    // The addresses are taken once the vector is complete. Adding records afterwards could move
    // them and leave the list pointing at freed memory.
    for (ParticleRecord& particle : many)
        all.push_back(&particle);
    frame.sprites.clear();
    element.Lay(all, frame, &map);
    // All six particles are due and share one cell, so only the limit can cut them: a count of 2
    // lets three marks through, and sharing a cell does not merge them.
    EXPECT_EQ(frame.sprites.size(), 3u);

    frame.sprites.clear();
    element.Lay(all, frame, nullptr);
    EXPECT_TRUE(frame.sprites.empty()) << "no map, no marks";
}

} // namespace ParticlesTesting
