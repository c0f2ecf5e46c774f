// The effect units that post instead of drawing: the light (the environment's effect light), the
// quake (the camera's shake) and the sound (the sound manager), each by the messages of its
// instance id, played through an effect instance on an owner doll.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect_played.h"
#include "effect_stage.h"
#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/effect/unit/light.h"
#include "module/dollstage/effect/unit/quake.h"
#include "module/dollstage/effect/unit/sound.h"
#include "module/dollstage/message/cameramsg.h"
#include "module/dollstage/message/lightmsg.h"
#include "module/dollstage/message/soundmsg.h"
#include "platform_fixture.h"
#include "player_stub.h"
#include "recording_kernel.h"

namespace EffectPostsTesting {

namespace Effect = Framework::DollStage::Effect;
namespace LightMsg = Framework::DollStage::Message::Environment::Light;
namespace CameraMsg = Framework::DollStage::Message::Environment::Camera;
namespace SoundMsg = Framework::DollStage::Message::Environment::Sound;
using EffectStage::ControlOf;
using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectUnitRecord;

// The stage plays its instance under kId, and the light, quake and sound starts checked below have
// to carry that same id. kScene is handed to Play unchanged.
constexpr std::uint32_t kId = EffectStage::PlayedUnit::kId;
constexpr std::uint32_t kScene = EffectStage::PlayedUnit::kScene;

class EffectPostsTest : public PlatformTest {
protected:
    // The platform fixture comes up first and the stage is built inside it. kernel and owner are
    // borrowed from the stage, so tests may use them until TearDown resets it.
    void SetUp() override
    {
        PlatformTest::SetUp();
        stage = std::make_unique<EffectStage::PlayedUnit>();
        kernel = stage->kernel.get();
        owner = stage->owner;
    }
    void TearDown() override
    {
        // The reverse of SetUp: the stage and its units go while the platform fixture still
        // stands. kernel and owner must not be used past this point.
        stage.reset();
        PlatformTest::TearDown();
    }

    Effect::Provider* Make(std::int32_t type, const EffectControl& control, const EffectUnitRecord& record)
    {
        return stage->Make(type, control, record);
    }
    // Advances the stage by count steps of dt milliseconds, so Tick(400, 2) moves the clock by 800
    // ms in two updates and not in one.
    void Tick(std::uint32_t dt, int count = 1) { stage->Tick(dt, count); }

    // Counts the posted messages of one type since the start of the test or the last
    // kernel->posted.clear().
    template <typename Message>
    std::size_t Count() const
    {
        return kernel->PostedOf<Message>().size();
    }

    // The types of the starts and stops posted to the three takers, in order.
    std::vector<std::uint32_t> Posted() const
    {
        // Tests compare the whole list, so an extra or repeated start or stop fails them as surely
        // as an absent one.
        std::vector<std::uint32_t> types;
        for (const auto& message : kernel->posted) {
            const std::uint32_t type = message->GetType();
            // The upper 16 bits of a message type name its family and the lower 16 the message
            // within it. Position updates of a sound are left out, since they depend on how the
            // doll moves and would break the exact comparisons of starts and stops.
            const std::uint32_t family = type & 0xFFFF0000u;
            if ((family == 0x60040000u || family == 0x60030000u || family == 0x60050000u) &&
                type != SoundMsg::SoundUpdate::kType)
                types.push_back(type);
        }
        return types;
    }

    // Owns what kernel and owner point to.
    std::unique_ptr<EffectStage::PlayedUnit> stage;
    RecordingKernel* kernel = nullptr;
    EffectStage::OwnerDoll* owner = nullptr;
};

// The message types as plain numbers, so that expected lists can be written out and compared with
// Posted().
constexpr std::uint32_t kLightStart = LightMsg::LightStart::kType;
constexpr std::uint32_t kLightStop = LightMsg::LightStop::kType;
constexpr std::uint32_t kQuakeStart = CameraMsg::QuakeStart::kType;
constexpr std::uint32_t kQuakeStop = CameraMsg::QuakeStop::kType;
constexpr std::uint32_t kSoundStart = SoundMsg::SoundStart::kType;
constexpr std::uint32_t kSoundStop = SoundMsg::SoundStop::kType;

// Follows one light through a pass of 2000 ms. The control's 250 and 750 are thousandths of the
// pass: 2000 * 250 / 1000 gives the delay of 500 ms, and 2000 * 750 / 1000 the end at 1500 ms.
TEST_F(EffectPostsTest, LightSwitchesOnPastItsDelayAndOffAtItsEnd)
{
    EffectUnitRecord record;
    record.lightRange = 12.0f;
    record.lightFadeRange = 3.0f;
    record.lightFadeTime = 150;
    record.lightEnable = true;
    record.light1 = 0.5f;
    record.light2 = 6.0f;
    record.lightColor = {1.0f, 0.5f, 0.25f};
    record.bloomEnable = true;
    record.bloom1 = 0.7f;
    record.bloom2 = 0.8f;
    record.fogEnable = false;
    record.fog1 = 20.0f;
    record.fog2 = 90.0f;
    record.fogColor = {0.1f, 0.2f, 0.3f};
    EffectControl control = ControlOf(1, 250, 750);
    control.startPosition = {1.0f, 2.0f, 3.0f};
    Effect::Provider* instance = Make(Effect::kUnitLight, control, record);
    ASSERT_NE(instance, nullptr);
    // The pointer is kept to ask the unit itself whether it has finished, which the posted
    // messages cannot tell.
    auto* light = dynamic_cast<Effect::Unit::Light*>(instance->FindUnit(1u << 16));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(stage->unitFactory->GetPool(Effect::kUnitLight)->GetCapacity(), 256u);

    instance->Play(1, 0, kScene, 2000);
    Tick(400);
    EXPECT_TRUE(Posted().empty()) << "nothing before the delay of 500 ms";
    // The clock stands at 600 ms, the first step past the delay, and the start goes out in this
    // step.
    Tick(200);
    ASSERT_EQ(Posted(), (std::vector<std::uint32_t>{kLightStart}));
    // PostedOf returns a list of pointers. The reference is to the message held in kernel->posted,
    // so it outlives that temporary list.
    const LightMsg::LightStart& start = *kernel->PostedOf<LightMsg::LightStart>()[0];
    EXPECT_EQ(start.m_dwID, kId);
    // The message carries the whole length of the run, although the step that posts it already
    // reaches 100 ms past the delay.
    EXPECT_EQ(start.m_dwDuration, 1000u) << "end 1500 less delay 500";
    EXPECT_EQ(start.m_dwFadeTime, 150u);
    EXPECT_FLOAT_EQ(start.m_fRange, 12.0f);
    EXPECT_FLOAT_EQ(start.m_fFadeRange, 3.0f);
    // The owner doll stands at x = 10, so the offset (1, 2, 3) lands on (11, 2, 3).
    EXPECT_EQ(start.m_Position, (Platform::Vector3{11.0f, 2.0f, 3.0f})) << "the control's offset on the owner doll";
    EXPECT_EQ(start.m_Bloom.m_byEnable, 1);
    EXPECT_FLOAT_EQ(start.m_Bloom.m_fValue1, 0.7f);
    EXPECT_FLOAT_EQ(start.m_Bloom.m_fValue2, 0.8f);
    // Fog is switched off in the record, yet its values and colour still travel with the message.
    // The receiver has to look at m_byEnable before it uses them.
    EXPECT_EQ(start.m_Fog.m_byEnable, 0);
    EXPECT_FLOAT_EQ(start.m_Fog.m_fValue2, 90.0f);
    EXPECT_EQ(start.m_Fog.m_Colour, (Platform::Vector3{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(start.m_Light.m_byEnable, 1);
    EXPECT_FLOAT_EQ(start.m_Light.m_fValue1, 0.5f);
    EXPECT_EQ(start.m_Light.m_Colour, (Platform::Vector3{1.0f, 0.5f, 0.25f}));

    // Two steps bring the clock to 1400 ms, just short of the end, and the next one takes it to
    // 1800 ms.
    Tick(400, 2);
    EXPECT_EQ(Posted(), (std::vector<std::uint32_t>{kLightStart}));
    Tick(400);
    EXPECT_EQ(Posted(), (std::vector<std::uint32_t>{kLightStart, kLightStop})) << "off at 1500 ms";
    EXPECT_TRUE(light->IsFinished());
    EXPECT_EQ(kernel->PostedOf<LightMsg::LightStop>()[0]->m_dwID, kId);
}

// An end of 1000000 ms or more counts as endless for the light: the clock does not switch it off,
// and the stop has to come from Stop().
TEST_F(EffectPostsTest, LightEndingAtAMillionMillisecondsIsNotStoppedByTime)
{
    EffectUnitRecord record;
    Effect::Provider* instance = Make(Effect::kUnitLight, ControlOf(1, 0, 1000), record);
    instance->Play(0, 0, kScene, 1000000);
    // The clock reaches 1800000 ms, far past the nominal end, so a stop driven by time would have
    // shown up here.
    Tick(600000, 3);
    EXPECT_EQ(Posted(), (std::vector<std::uint32_t>{kLightStart}));
    // Stop() still posts the stop for such a light, so it does not stay on once its effect is
    // ended.
    instance->Stop();
    EXPECT_EQ(Posted(), (std::vector<std::uint32_t>{kLightStart, kLightStop}));

    // A pass a millisecond shorter ends by time.
    instance->Play(0, 0, kScene, 999999);
    // 10 + 999990 is 1000000 ms, one past the end of 999999, so the second step brings the stop
    // without a call to Stop().
    Tick(10);
    Tick(999990);
    EXPECT_EQ(Posted(), (std::vector<std::uint32_t>{kLightStart, kLightStop, kLightStart, kLightStop}));
}

// Playing an instance again in the middle of its run posts a second start under the same id, with
// no stop between the two. The one stop follows when the unit itself is removed.
TEST_F(EffectPostsTest, RestartedUnitsPostAFreshStartWithoutAStop)
{
    for (const std::int32_t type : {Effect::kUnitLight, Effect::kUnitQuake, Effect::kUnitSound}) {
        SCOPED_TRACE(type);
        EffectUnitRecord record;
        // One record serves the three types; the sound's file and loop count are filled in
        // whatever the type.
        record.soundFile = "hit.wav";
        record.sound2 = 0; // without end
        Effect::Provider* instance = Make(type, ControlOf(1, 0, 1000), record);
        instance->Play(0, 0, kScene, 1000);
        Tick(100);
        // Comes 100 ms into a run of 1000 ms, while the unit is still active.
        instance->Play(0, 0, kScene, 1000);
        Tick(100);
        const std::uint32_t start = type == Effect::kUnitLight ? kLightStart : type == Effect::kUnitQuake ? kQuakeStart : kSoundStart;
        EXPECT_EQ(Posted(), (std::vector<std::uint32_t>{start, start}));
        // Removing the instance takes its unit with it. It also frees kId for the instance that
        // the next round of the loop makes.
        stage->factory->Unregister(kId);
        const std::uint32_t stop = type == Effect::kUnitLight ? kLightStop : type == Effect::kUnitQuake ? kQuakeStop : kSoundStop;
        EXPECT_EQ(Posted(), (std::vector<std::uint32_t>{start, start, stop})) << "the unit going ends what it started";
        // Posted() reads the whole record, so the messages of this type must go before the next
        // type is tried.
        kernel->posted.clear();
    }
}

// The control runs from 0 to 500 thousandths of a 2000 ms pass, so the quake lasts 1000 ms, just
// as long as the flight.
TEST_F(EffectPostsTest, QuakeFollowsAFlightAndEndsAtItsEnd)
{
    EffectUnitRecord record;
    record.camera1 = 7;
    record.camera2 = 0.4f;
    record.camera3 = 25.0f;
    Effect::Provider* instance = Make(Effect::kUnitQuake, ControlOf(1, 0, 500), record);
    auto* quake = dynamic_cast<Effect::Unit::Quake*>(instance->FindUnit(1u << 16));
    ASSERT_NE(quake, nullptr);
    EXPECT_EQ(stage->unitFactory->GetPool(Effect::kUnitQuake)->GetCapacity(), 128u);
    Platform::Vector3 centre;
    float radius = 0.0f;
    // The radius of the quake comes from camera3 and serves as its bounds; the start message below
    // carries the same 25.
    quake->GetBounds(centre, radius);
    EXPECT_FLOAT_EQ(radius, 25.0f);

    // 2000 ms passes, flying 10 units along x in 1000 ms: one unit per 100 ms tick.
    instance->PlayPosToPos({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 0, kScene, 2000, 1000);
    Tick(100);
    ASSERT_EQ(Count<CameraMsg::QuakeStart>(), 1u);
    const CameraMsg::QuakeStart& first = *kernel->PostedOf<CameraMsg::QuakeStart>()[0];
    EXPECT_EQ(first.m_dwId, kId);
    EXPECT_EQ(first.m_dwDuration, 1000u);
    EXPECT_FLOAT_EQ(first.m_fAmplitude, 0.4f);
    EXPECT_FLOAT_EQ(first.m_fRadius, 25.0f);
    Tick(100, 6);
    // Each tick places the unit where the flight was before it: x 0 to 6. Started at 0, then again
    // each time it is more than 1.5 away from where it was last started.
    std::vector<float> sent;
    // The x of each start, in the order posted, shows where along the flight the quake was started
    // again.
    for (const CameraMsg::QuakeStart* start : kernel->PostedOf<CameraMsg::QuakeStart>())
        sent.push_back(start->m_Position.x);
    // After seven ticks the positions were 0, 1, 2, 3, 4, 5 and 6. One unit from the last start is
    // within 1.5 and two units are beyond it, so starts go out at 0, 2, 4 and 6.
    ASSERT_EQ(sent.size(), 4u);
    for (std::size_t i = 0; i < sent.size(); ++i)
        EXPECT_NEAR(sent[i], 2.0f * static_cast<float>(i), 0.001f) << i;
    EXPECT_EQ(Count<CameraMsg::QuakeStop>(), 0u);

    // Nine ticks make 900 ms. The tenth reaches 1000 ms, and the stop is expected in that same
    // tick.
    Tick(100, 2);
    EXPECT_EQ(Count<CameraMsg::QuakeStop>(), 0u);
    Tick(100);
    EXPECT_EQ(Count<CameraMsg::QuakeStop>(), 1u) << "at its end of 1000 ms";
    EXPECT_TRUE(quake->IsFinished());
}

// The total length is loops times the length of one loop, 2 * 300 = 600 ms. It is counted from the
// delay and does not depend on the control's end at 1000.
TEST_F(EffectPostsTest, SoundStartsWhereItStandsAndMovesWithItsDoll)
{
    EffectUnitRecord record;
    record.soundFile = "swing.wav";
    record.sound2 = 2;
    record.sound3 = 80;
    record.sound4 = 30.0f;
    record.sound5 = 300;
    EffectControl control = ControlOf(1, 100, 1000);
    control.startPosition = {0.0f, 1.0f, 0.0f};
    Effect::Provider* instance = Make(Effect::kUnitSound, control, record);
    auto* sound = dynamic_cast<Effect::Unit::Sound*>(instance->FindUnit(1u << 16));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetTotal(), 600u) << "two loops of 300 ms";
    EXPECT_TRUE(sound->IsInside({}));

    instance->Play(1, 0, kScene, 1000);
    EXPECT_TRUE(Posted().empty()) << "before its delay of 100 ms";
    // 150 ms is past the delay of 100 ms, so the start has been posted.
    Tick(150);
    ASSERT_EQ(Count<SoundMsg::SoundStart>(), 1u);
    const SoundMsg::SoundStart& start = *kernel->PostedOf<SoundMsg::SoundStart>()[0];
    EXPECT_EQ(start.m_dwID, kId);
    EXPECT_EQ(start.m_nLoops, 2);
    EXPECT_FLOAT_EQ(start.m_fVolume, 80.0f);
    EXPECT_FLOAT_EQ(start.m_fRange, 30.0f);
    // The doll's x of 10 plus an offset of 0, and below it the offset's y of 1 on a doll at height
    // 0.
    EXPECT_FLOAT_EQ(start.m_fX, 10.0f);
    EXPECT_FLOAT_EQ(start.m_fY, 1.0f);
    EXPECT_EQ(start.m_strFileName, "swing.wav");

    // A step of 0.05, under the distance of 0.1 that calls for an update.
    owner->world = Platform::MatrixTranslation(10.05f, 0.0f, 0.0f);
    Tick(100);
    // Read after the small step, so the check below counts just the update for the move to x = 12.
    const std::size_t updates = Count<SoundMsg::SoundUpdate>();
    owner->world = Platform::MatrixTranslation(12.0f, 0.0f, 0.0f);
    Tick(100);
    ASSERT_EQ(Count<SoundMsg::SoundUpdate>(), updates + 1) << "moved more than 0.1";
    const SoundMsg::SoundUpdate& moved = *kernel->PostedOf<SoundMsg::SoundUpdate>().back();
    EXPECT_FLOAT_EQ(moved.m_fX, 12.0f);
    EXPECT_EQ(moved.m_strFileName, "swing.wav");
    Tick(100);
    EXPECT_EQ(Count<SoundMsg::SoundUpdate>(), updates + 1) << "not moved since";

    // Its 600 ms end at 700 ms into the pass: stopped, then nothing more.
    Tick(300);
    // The clock is at 750 ms, past the delay of 100 plus the 600 ms of sound. A further Update
    // returns false and must not post a second stop.
    EXPECT_EQ(Count<SoundMsg::SoundStop>(), 1u);
    EXPECT_TRUE(sound->IsFinished());
    EXPECT_FALSE(sound->Update(100));
    EXPECT_EQ(Count<SoundMsg::SoundStop>(), 1u);
}

// A sound whose instance id is the local player's is sent at the origin and gets no updates when
// the doll moves.
TEST_F(EffectPostsTest, LocalPlayersOwnSoundIsNotPlaced)
{
    StubPlayer player;
    player.id = kId;
    EffectUnitRecord record;
    record.soundFile = "mine.wav";
    Effect::Provider* instance = Make(Effect::kUnitSound, ControlOf(1, 0, 1000), record);
    instance->Play(0, 0, kScene, 1000);
    // No tick has run yet: with a delay of 0, Play itself posts the start.
    ASSERT_EQ(Count<SoundMsg::SoundStart>(), 1u) << "started at Start, past a delay of 0";
    const SoundMsg::SoundStart& start = *kernel->PostedOf<SoundMsg::SoundStart>()[0];
    EXPECT_FLOAT_EQ(start.m_fX, 0.0f);
    EXPECT_FLOAT_EQ(start.m_fY, 0.0f);
    EXPECT_FLOAT_EQ(start.m_fZ, 0.0f);
    // A move of 40 units would call for an update from any placed sound, being far over 0.1.
    owner->world = Platform::MatrixTranslation(50.0f, 0.0f, 0.0f);
    Tick(100, 3);
    EXPECT_EQ(Count<SoundMsg::SoundUpdate>(), 0u);

    // Another player's sound is placed on its doll.
    player.id = kId + 1;
    // The same instance is played again, so whose sound it is must be looked up anew and not kept
    // from the first Play. The doll still stands at x = 50.
    instance->Play(0, 0, kScene, 1000);
    EXPECT_FLOAT_EQ(kernel->PostedOf<SoundMsg::SoundStart>().back()->m_fX, 50.0f);
}

// Stop() ends a sound with a loop count of 0 by posting a stop. A sound with a finite count gets
// none and is left to play to its own end.
TEST_F(EffectPostsTest, EndlessSoundRunsUntilStopAndAFiniteOnePlaysOut)
{
    // loops goes into the record's sound2; stops is the number of stop messages expected after
    // Stop().
    struct StopCase {
        std::int32_t loops;
        std::size_t stops;
    };
    for (const StopCase& test : {StopCase{0, 1}, StopCase{3, 0}}) {
        SCOPED_TRACE(test.loops);
        EffectUnitRecord record;
        record.soundFile = "rain.wav";
        record.sound2 = test.loops;
        record.sound5 = 1000;
        Effect::Provider* instance = Make(Effect::kUnitSound, ControlOf(1, 0, 1000), record);
        instance->Play(0, 0, kScene, 500);
        // 2000 ms pass, four times the pass of 500 ms, and neither sound is stopped by that. The
        // finite one would last 3 * 1000 ms, so it is still running when Stop() is called.
        Tick(400, 5);
        EXPECT_EQ(Count<SoundMsg::SoundStop>(), 0u);
        instance->Stop();
        EXPECT_EQ(Count<SoundMsg::SoundStop>(), test.stops);
        // Removing a unit can post a stop of its own, so the record is cleared after this call and
        // not before it.
        stage->factory->Unregister(kId);
        kernel->posted.clear();
    }
}

} // namespace EffectPostsTesting
