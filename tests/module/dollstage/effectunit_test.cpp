// What every effect unit shares: the delay and run a scene control gives it inside a pass, its
// clock, and its offset placed through the owner instance.

#include <gtest/gtest.h>

#include <cstdint>

#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/unit/base.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/math/math_util.h"

namespace EffectUnitTesting {

using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectUnitDesc;

// A unit with only the shared rules.
class ClockUnit final : public Framework::DollStage::Effect::Unit::Base {
public:
    // Hands back the answer of the shared clock: true while waiting or running, false once the run
    // is over.
    bool Update(std::uint32_t dt) override { return AdvanceClock(dt); }
    void Collect(SFrameDescription&) override {}
    // Takes nothing from the description. The fixed size of 2 is the radius that the bounds test
    // expects.
    void Init(const EffectUnitDesc&, Framework::DollStage::Effect::Provider* owner) override
    {
        m_pOwner = owner;
        m_fSize = 2.0f;
    }
    // Places the unit at once, so its position can be read before the first Update. The clock
    // tests call Start without Init, so the placing has to work with no owner given.
    void Start(const EffectControl& control, float lifetime, std::uint32_t start) override
    {
        StartClock(control, lifetime, start);
        UpdateTransform();
    }
    void Rewind() override {}
};

// from and to are thousandths of the pass: 250 of a 2 second pass is 500 ms.
EffectControl PassControl(std::int32_t from, std::int32_t to)
{
    EffectControl control;
    control.lifetime1 = from;
    control.lifetime2 = to;
    return control;
}

TEST(EffectUnitClock, ControlLifetimeGivesDelayAndRunInsideThePass)
{
    // pass is in seconds, the other times in milliseconds. The remaining run is the duration less
    // what lies between delay and start: 1000 - (900 - 500) = 600. An end before the start must
    // give 0 and not wrap round in the unsigned result.
    struct ClockCase {
        std::int32_t from, to;
        float pass;
        std::uint32_t start, delay, duration, remaining;
    };
    const ClockCase cases[] = {
        {250, 750, 2.0f, 0, 500, 1000, 1000},
        {250, 750, 2.0f, 900, 500, 1000, 600}, // started 400 ms into its run
        {0, 1000, 1.5f, 0, 0, 1500, 1500},
        {500, 500, 1.0f, 0, 500, 0, 0},        // a run of no length
        {800, 200, 1.0f, 0, 800, 0, 0},        // an end before the start runs nothing
    };
    for (const ClockCase& clock : cases) {
        const EffectControl control = PassControl(clock.from, clock.to);
        ClockUnit unit;
        unit.Start(control, clock.pass, clock.start);
        EXPECT_EQ(unit.GetDelay(), clock.delay) << clock.from << " " << clock.to;
        EXPECT_EQ(unit.GetDuration(), clock.duration) << clock.from << " " << clock.to;
        EXPECT_EQ(unit.GetRemaining(), clock.remaining) << clock.from << " " << clock.to;
        // Even a run of no length is unfinished after Start; it takes an Update to end it.
        EXPECT_FALSE(unit.IsFinished());
    }
}

TEST(EffectUnitClock, RandomStartDrawsTheDelayBelowTheControlsStart)
{
    EffectControl control = PassControl(250, 750);
    control.randomStart = true;
    // A fixed seed makes the 64 draws the same in each run of the test.
    Math::SeedRandom(7);
    bool varied = false;
    std::uint32_t first = 0;
    for (int i = 0; i < 64; ++i) {
        ClockUnit unit;
        unit.Start(control, 2.0f, 0);
        EXPECT_LE(unit.GetDelay(), 500u);
        EXPECT_EQ(unit.GetDuration(), 1000u) << "the run keeps its length";
        // The end stays where the control puts it, whatever delay is drawn. For a delay of 200 it
        // is still 1500 and not 200 + 1000.
        EXPECT_EQ(unit.GetEnd(), 1500u);
        if (i == 0)
            first = unit.GetDelay();
        varied = varied || unit.GetDelay() != first;
    }
    // Guards against a delay that stays at one value, which the upper bound alone would let
    // through.
    EXPECT_TRUE(varied);
}

// With the delay at 500 and the end at 1500 the clock goes to 400, 1000, 1500 and 1501. At 1000
// half of the run is done. The end itself still belongs to the run, and one millisecond more
// finishes it.
TEST(EffectUnitClock, UpdateWaitsRunsThenFinishes)
{
    const EffectControl control = PassControl(250, 750);
    ClockUnit unit;
    unit.Start(control, 2.0f, 0);
    EXPECT_TRUE(unit.Update(400)) << "waiting for its delay";
    EXPECT_EQ(unit.GetRemaining(), 1000u);
    EXPECT_TRUE(unit.Update(600));
    EXPECT_FLOAT_EQ(unit.GetProgress(), 0.5f);
    EXPECT_TRUE(unit.Update(500)) << "the last moment of the run";
    EXPECT_FALSE(unit.IsFinished());
    EXPECT_FALSE(unit.Update(1));
    EXPECT_TRUE(unit.IsFinished());
    EXPECT_FLOAT_EQ(unit.GetProgress(), 1.0f);

    unit.Start(control, 2.0f, 0);
    EXPECT_FALSE(unit.IsFinished()) << "a new start runs again";
}

TEST(EffectUnitPlace, OffsetFollowsTheOwnerAndBoundsUseTheSize)
{
    // The owner is bound to no doll, so the unit's position equals its offset.
    Framework::DollStage::Effect::Provider owner;
    EffectControl control = PassControl(0, 1000);
    control.startPosition = {1.0f, 2.0f, 3.0f};
    control.boneId = 4;
    ClockUnit unit;
    unit.Init(EffectUnitDesc{}, &owner);
    unit.Start(control, 1.0f, 0);
    EXPECT_EQ(unit.GetBone(), 4);
    EXPECT_EQ(unit.GetPosition(), (Platform::Vector3{1.0f, 2.0f, 3.0f}));
    // A new offset is followed by UpdateTransform before the bounds are read, since the bounds are
    // those of the placed unit.
    unit.SetOffset(0.0f, 5.0f, 0.0f);
    unit.UpdateTransform();
    Platform::Vector3 centre;
    float radius = 0.0f;
    unit.GetBounds(centre, radius);
    EXPECT_EQ(centre, (Platform::Vector3{0.0f, 5.0f, 0.0f}));
    EXPECT_FLOAT_EQ(radius, 2.0f);

    // The planes are identical, so the test depends on height alone.
    Framework::DollStage::Sketch::Frustum planes{};
    for (Math::Plane& plane : planes)
        plane = {0.0f, 1.0f, 0.0f, 0.0f}; // everything above y = 0 is inside
    EXPECT_TRUE(unit.IsInside(planes));
    // With a radius of 2 the sphere reaches up to 0.5 here and is still inside. At -3 its top is
    // at -1, below the plane, and it is out.
    unit.SetOffset(0.0f, -1.5f, 0.0f);
    unit.UpdateTransform();
    EXPECT_TRUE(unit.IsInside(planes)) << "the sphere still reaches the planes";
    unit.SetOffset(0.0f, -3.0f, 0.0f);
    unit.UpdateTransform();
    EXPECT_FALSE(unit.IsInside(planes));
}

} // namespace EffectUnitTesting
