// The day cycle: key-frame spans, the blend around the time of day, what an apply sends, the
// weather effect, the light description it loads and the day length it refuses.

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "camera_fake.h"
#include "character_connect.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/dollstage/message/lightmsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/modelcenter/environment/daycycle.h"
#include "module/system/message/message.h"
#include "player_stub.h"
#include "recording_kernel.h"
#include "share/logicobject/creature/pc/provider.h"
#include "texture_shelf.h"

namespace {
namespace DayCycleTests {

using SystemModel::Environment::LightValue;
using testing::ElementsAre;
using testing::FloatEq;
namespace StageLight = Framework::DollStage::Message::Environment::Light;
namespace StageEffect = Framework::DollStage::Message::Effect;

// A key frame at the time whose sun colour, ambient colour and shade distance all carry the level.
LightValue Frame(std::uint32_t time, float level)
{
    // Fields not set here keep their defaults, so two such frames differ only in time and level.
    LightValue value;
    value.time = time;
    for (int i = 0; i < 3; ++i) {
        value.sunColor[i] = level;
        value.ambientColor[i] = level;
    }
    // A scale of its own for the shade: level 0.5 gives 50, which cannot be mistaken for a colour.
    value.shadeDistance = level * 100.0f;
    return value;
}

// The provider is driven by time messages or direct applies. Its effects come out in three places:
// messages posted to the kernel, calls logged by the fake light, and text entries in the system
// information. The provider is declared last, so the kernel and the light exist when its
// constructor posts its first message.
class DayCycleTest : public testing::Test {
protected:
    void Tick(std::uint32_t serverTime)
    {
        // The third number is the server time, from which the time of day is taken; the elapsed 16
        // is the same for every tick. The day never consumes the tick, so other receivers still
        // get it.
        CTimeMsg tick(16, 0, serverTime);
        EXPECT_FALSE(day.OnMessage(&tick));
    }
    std::string Info(const std::string& key)
    {
        const auto& entries = kernel.GetSystemInformation()->GetEntries();
        const auto found = entries.find(key);
        return found != entries.end() ? found->second : std::string("(none)");
    }
    // The light's log since the last call.
    std::vector<std::string> LightCalls()
    {
        // Reading empties the log, so a bare call to this method throws away the calls made so
        // far.
        std::vector<std::string> calls = light.light.log;
        light.light.log.clear();
        return calls;
    }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    FakeEnvironment light;
    SystemModel::Environment::Provider day;
};

// The constructor unregisters id 14, the same id under which the weather is later played, so a new
// day begins without weather.
TEST_F(DayCycleTest, ConstructionTurnsTheWeatherOffAndStartsAFourMinuteDay)
{
    const auto off = kernel.PostedOf<StageEffect::Unregister>();
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0]->m_dwId, 14u);
    // Four minutes of 60000 ms.
    EXPECT_EQ(day.GetDayLength(), 240000u);
    EXPECT_TRUE(day.IsEnabled());
    EXPECT_EQ(day.GetId(), -1);
    EXPECT_EQ(day.GetFirstKeyFrame(), nullptr);
    Tick(1000);  // no key frames: nothing happens
    EXPECT_EQ(kernel.posted.size(), 1u);
}

// A span begins at its key frame's time and reaches to the next one. Lookups and removals find the
// span that holds a time, but GetKeyFrame answers only for the exact beginning.
TEST_F(DayCycleTest, KeyFramesSplitSpansAndReplaceValuesAtABeginning)
{
    // Times run from 0 to 239999, so the end of the day itself is refused.
    EXPECT_FALSE(day.AddKeyFrame(Frame(240000, 0.0f)));
    EXPECT_TRUE(day.AddKeyFrame(Frame(60000, 0.1f)));   // [60000, 240000]
    EXPECT_TRUE(day.AddKeyFrame(Frame(180000, 0.2f)));  // splits: [60000, 180000] [180000, 240000]
    EXPECT_TRUE(day.AddKeyFrame(Frame(60000, 0.3f)));   // replaces
    // This span covers its own moment only, which leaves the times between 30000 and 60000 in no
    // span.
    EXPECT_TRUE(day.AddKeyFrame(Frame(30000, 0.4f)));   // before every span: [30000, 30000]
    ASSERT_NE(day.GetFirstKeyFrame(), nullptr);
    EXPECT_EQ(day.GetFirstKeyFrame()->time, 30000u);
    ASSERT_NE(day.GetKeyFrame(60000), nullptr);
    EXPECT_EQ(day.GetKeyFrame(60000)->sunColor[0], 0.3f);
    EXPECT_EQ(day.GetKeyFrame(90000), nullptr) << "held by the 60000 span, which begins elsewhere";
    EXPECT_EQ(day.GetKeyFrame(45000), nullptr) << "in no span";
    // 90000 lies in [60000, 180000], so the next key frame is the one at 180000.
    ASSERT_NE(day.GetNextKeyFrame(90000), nullptr);
    EXPECT_EQ(day.GetNextKeyFrame(90000)->time, 180000u);
    EXPECT_EQ(day.GetNextKeyFrame(180000), nullptr) << "the last span";
    EXPECT_EQ(day.GetNextKeyFrame(45000), nullptr) << "in no span";

    // Any time inside the span will do for a removal, not just its beginning. After it 100000 lies
    // in no span, so a second removal there returns false.
    EXPECT_TRUE(day.RemoveKeyFrame(100000));  // the 60000 span goes; its neighbour is not widened
    EXPECT_EQ(day.GetKeyFrame(60000), nullptr);
    EXPECT_EQ(day.GetNextKeyFrame(100000), nullptr);
    EXPECT_FALSE(day.RemoveKeyFrame(100000));
    day.Clear();
    EXPECT_EQ(day.GetFirstKeyFrame(), nullptr);
}

// The two frames lie 120000 ms apart both ways round. At 120000 the blend is 60000 / 120000 = 0.5.
// At 30000 it runs from 180000 across midnight: (30000 + 240000 - 180000) / 120000 = 0.75. 390000
// is 150000 on the second day, so (150000 - 60000) / 120000 = 0.75.
TEST_F(DayCycleTest, TheBlendRunsBetweenTheKeyFramesAroundTheTimeOfDayAcrossMidnight)
{
    day.AddKeyFrame(Frame(60000, 0.0f));
    day.AddKeyFrame(Frame(180000, 1.0f));
    struct Case {
        std::uint32_t serverTime;
        float blend;
    };
    for (const Case& c : {Case{120000, 0.5f}, Case{30000, 0.75f}, Case{240000 + 150000, 0.75f}}) {
        SCOPED_TRACE(c.serverTime);
        // Goes back to the defaults before each case, so that the tick's values differ from the
        // current ones and are sent. The calls this causes are dropped by the next line.
        day.Apply(LightValue{});
        LightCalls();
        Tick(c.serverTime);
        // At 30000 the level falls from 1 to 0, so a blend of 0.75 leaves 0.25; in the other cases
        // it rises and equals the blend.
        const float level = c.serverTime == 30000 ? 1.0f + (0.0f - 1.0f) * c.blend : c.blend;
        EXPECT_EQ(day.GetCurrent().sunColor[0], level);
        EXPECT_EQ(day.GetCurrent().shadeDistance, level * 100.0f);
        EXPECT_THAT(LightCalls(), testing::Contains(CameraFake::Line("light SetAmbientColor", level, level, level)));
    }
}

// 125000 of 240000 ms, times 24 hours, is 12.5, shown as 12 h 30 m.
TEST_F(DayCycleTest, TheTimeOfDayShowsInHoursAndMinutes)
{
    day.AddKeyFrame(Frame(0, 0.5f));
    Tick(125000);
    EXPECT_EQ(day.GetCurrentTime(), 125000u);
    EXPECT_EQ(Info("( Curent Time )"), "12 h: 30 m ");
    EXPECT_FLOAT_EQ(day.GetHour(), 12.5f);
    // A day of 40 minutes: 1200000 ms into it is half the day.
    day.SetDayLength(40);
    EXPECT_EQ(day.GetDayLength(), 2400000u);
    // One whole day and a half: 3600000 modulo 2400000 is 1200000, which shows as noon.
    Tick(2400000 + 1200000);
    EXPECT_EQ(Info("( Curent Time )"), "12 h: 0 m ");
}

// TimeOfDay turns a server time into units of a 240000-unit day, and ServerTimeAt is its inverse.
// The loop checks that the answer lies within the day, reaches the wanted time, and is the
// earliest ms that does.
TEST(DayCycleTime, TheServerTimeOfATimeOfDayGivesThatTimeBackInDaysOfAnyLength)
{
    using SystemModel::Environment::ServerTimeAt;
    using SystemModel::Environment::TimeOfDay;
    // Days shorter than, as long as and longer than 240000 ms, one of a length that rounds.
    for (const std::uint32_t length : {60000u, 240000u, 420000u, 2400000u, 86400000u, 7u * 60000u + 1u}) {
        for (const std::uint32_t time : {0u, 1000u, 60000u, 120000u, 239000u, 239999u}) {
            const std::uint32_t serverTime = ServerTimeAt(time, length);
            EXPECT_LT(serverTime, length);
            // The last ms of a day is left out, because a short day may end before it reaches the
            // wanted unit.
            if (serverTime + 1 < length) {
                EXPECT_GE(TimeOfDay(serverTime, length), time) << length << " " << time;
            }
            // The earliest such time: a ms earlier is still before it.
            if (serverTime > 0) {
                EXPECT_LT(TimeOfDay(serverTime - 1, length), time) << length << " " << time;
            }
        }
    }
    // Half of 240000 maps to half of 420000.
    EXPECT_EQ(ServerTimeAt(120000, 420000), 210000u);
    // A day of a minute steps four units a ms: its last ms shows 239996.
    EXPECT_EQ(ServerTimeAt(239999, 60000), 59999u);
    // Past the day's last unit: the day's last ms; a day of no length keeps the time.
    EXPECT_EQ(ServerTimeAt(240000, 420000), 419999u);
    EXPECT_EQ(ServerTimeAt(5000, 0), 5000u);
}

// A zero length would make the tick divide by zero, so a refused value must leave the old length
// in place. Each of the three refusals prints a line.
TEST_F(DayCycleTest, ADayOfNoMinutesIsRefusedAndTheDayKeepsItsLength)
{
    day.SetDayLength(0);
    day.SetDayLength(-5);
    day.SetDayLength(0x7FFFFFFF);  // beyond 32 bits of milliseconds
    EXPECT_EQ(day.GetDayLength(), 240000u);
    ASSERT_EQ(kernel.printed.size(), 3u);
    EXPECT_EQ(kernel.printed[0], "Environment: a day of 0 minutes is refused; the day stays 240000 ms");
    day.AddKeyFrame(Frame(0, 0.5f));
    Tick(1234567);  // still divides by the kept length
    // 1234567 less five days of 240000 leaves 34567.
    EXPECT_EQ(day.GetCurrentTime(), 1234567u % 240000u);
}

// Apply compares the value with the current one group by group and sends the groups that changed.
// Fog, bloom and sky are set here and go out as one message each, while the night flag goes to the
// light directly.
TEST_F(DayCycleTest, AnApplySendsOnlyWhatDiffers)
{
    LightValue value;
    value.fogStart = 10.0f;
    value.fogEnd = 20.0f;
    value.bloomOn = 1;
    value.bloom[0] = 5.0f;
    value.bloom[1] = 3.0f;
    value.bloom[2] = 50.0f;
    value.skyFlag = 1;
    value.skyType = 3;
    value.night = 1;
    // Drops the Unregister posted by the constructor.
    kernel.posted.clear();
    day.Apply(value);
    const auto fog = kernel.PostedOf<CMapFogMsg>();
    ASSERT_EQ(fog.size(), 1u);
    EXPECT_EQ(fog[0]->m_fValue, 1.0f);
    EXPECT_EQ(fog[0]->m_fStart, 10.0f);
    EXPECT_EQ(fog[0]->m_fEnd, 20.0f);
    const auto bloom = kernel.PostedOf<StageLight::Bloom>();
    ASSERT_EQ(bloom.size(), 1u);
    EXPECT_EQ(bloom[0]->m_byOn, 1);
    // The first two bloom numbers are divided by 10 and the third by 100: 5, 3, 50 become 0.5,
    // 0.3, 0.5.
    EXPECT_THAT(bloom[0]->m_fValue, ElementsAre(0.5f, 0.3f, 0.5f, 0.0f));
    const auto sky = kernel.PostedOf<StageLight::SkyType>();
    ASSERT_EQ(sky.size(), 1u);
    EXPECT_EQ(sky[0]->m_byFlag, 1);
    EXPECT_EQ(sky[0]->m_dwType, 3u);
    EXPECT_TRUE(light.light.night);
    EXPECT_TRUE(LightCalls().empty()) << "the sun, ambient and shade stayed";

    kernel.posted.clear();
    // A change of 0.0005 counts as equal, so rounding noise in a blend posts nothing.
    value.fogEnd = 20.0005f;  // within 0.001
    day.Apply(value);
    EXPECT_TRUE(kernel.posted.empty());
}

// Halfway between 1 and -1 the direction is (0, 0, 0). Dividing it by its length would give NaN,
// which the equality checks would catch, as NaN equals nothing.
TEST_F(DayCycleTest, ABlendedSunOfZeroLengthIsNotNormalisedAndTheLightKeepsItsDirection)
{
    day.AddKeyFrame(Frame(0, 0.0f));
    LightValue east = Frame(0, 0.0f);
    east.sunDirection[0] = 1.0f;
    east.sunDirection[1] = 0.0f;
    LightValue west = Frame(120000, 0.0f);
    west.sunDirection[0] = -1.0f;
    west.sunDirection[1] = 0.0f;
    // Takes the place of the values of the plain frame added at time 0 above.
    day.AddKeyFrame(east);
    day.AddKeyFrame(west);
    Tick(60000);
    EXPECT_EQ(day.GetCurrent().sunDirection[0], 0.0f);
    EXPECT_EQ(day.GetCurrent().sunDirection[1], 0.0f);
    EXPECT_THAT(LightCalls(), testing::Contains(CameraFake::Line("light SetDirection", 0.0f, 0.0f, 0.0f)));
}

// Starting weather needs a local player as well as a current character, whose object id becomes
// the doll. The three stages take these away or add them in turn.
TEST_F(DayCycleTest, WeatherNeedsTheLocalPlayerAndACurrentCharacter)
{
    LightValue rain;
    rain.weatherOn = 1;
    rain.weatherEffect = 3;
    rain.weatherParameter = 5;
    rain.weatherValue = 7;
    kernel.posted.clear();
    day.Apply(rain);
    day.Apply(rain);
    EXPECT_TRUE(kernel.posted.empty()) << "no local player: nothing is started";

    StubPlayer player;
    {
        Framework::Creature::PC::Provider character;
        character.SetObjectId(0x4321);
        CharacterConnect connect(&character);
        // The same rain was applied twice without a player, but it was not recorded as current
        // then, so it still counts as new and starts here.
        day.Apply(rain);
        day.Apply(rain);  // recorded while the local player exists: sent once
        const auto plays = kernel.PostedOf<StageEffect::RegisterPlay>();
        ASSERT_EQ(plays.size(), 1u);
        // The weather effect fills the low part, below 0xA0000: 3 gives 0xA0003.
        EXPECT_EQ(plays[0]->m_dwEffectId, 0xA0003u);
        EXPECT_EQ(plays[0]->m_dwDoll, 0x4321u);
        EXPECT_EQ(plays[0]->m_dwId, 14u);
        EXPECT_EQ(plays[0]->m_dwScene, 5u);
        EXPECT_EQ(plays[0]->m_dwLifetime, 7u);
        EXPECT_EQ(plays[0]->m_dwLoop, 0u);

        // A parameter of 0 switches the weather off, even with weatherOn still 1, and takes away
        // the effect by its id of 14.
        rain.weatherParameter = 0;
        day.Apply(rain);
        const auto off = kernel.PostedOf<StageEffect::Unregister>();
        ASSERT_EQ(off.size(), 1u);
        EXPECT_EQ(off[0]->m_dwId, 14u);
    }
    kernel.posted.clear();
    // Not zero and different from the last value, so only the missing character holds the weather
    // back. The player still exists; the connection ended with the block.
    rain.weatherParameter = 6;
    day.Apply(rain);
    EXPECT_TRUE(kernel.posted.empty()) << "no current character";
}

// Two records, each between its own tags. The second leaves out the shade distance, bloom and sky.
// In sky_type the type comes before the flag, and in bloom_value the switch comes before the
// numbers.
const std::vector<std::string> kTwoKeyFrames = {
    "<light>",
    "time 60000",
    "dirlight_dir 0 2 0",
    "dirlight_color 0.5 0.5 0.5",
    "ambient_color 0.25 0.25 0.25",
    "fog_value 30 90",
    "fog_color 0.1 0.2 0.3",
    "lightdistance 50",
    "bloom_value 1 4 6 80 9",
    "sky_type 2 1",
    "night 0",
    "</light>",
    "<light>",
    "time 180000",
    "dirlight_dir 0 0 -3",
    "dirlight_color 1 1 1",
    "ambient_color 0.5 0.5 0.5",
    "fog_value 10 40",
    "night 1",
    "</light>",
};

// Loading clears the old frames, adds those of the description, switches the day on and applies
// the first frame in full, including groups that have not changed.
TEST_F(DayCycleTest, ALightDescriptionReplacesTheKeyFramesAndAppliesTheFirstWhole)
{
    TextureShelf shelf;
    shelf.PutMapLight("village.lit", kTwoKeyFrames);
    // An old frame and a disabled day, so that the replacement and the switching on can both be
    // seen.
    day.AddKeyFrame(Frame(1000, 0.9f));
    day.SetEnable(false);
    kernel.posted.clear();
    day.Load("village.lit");
    EXPECT_EQ(shelf.Held(), 0) << "the description is given back";
    EXPECT_TRUE(day.IsEnabled());
    ASSERT_NE(day.GetFirstKeyFrame(), nullptr);
    EXPECT_EQ(day.GetFirstKeyFrame()->time, 60000u);
    ASSERT_NE(day.GetNextKeyFrame(60000), nullptr);
    EXPECT_EQ(day.GetNextKeyFrame(60000)->time, 180000u);
    EXPECT_EQ(day.GetKeyFrame(1000), nullptr);
    EXPECT_EQ(day.GetFirstKeyFrame()->bloom[3], 0.0f) << "the fifth bloom number is not used";

    // The direction goes out as written, with length 2; it is a tick's blend that normalises it.
    EXPECT_THAT(LightCalls(), ElementsAre(CameraFake::Line("light SetDirection", 0.0f, 2.0f, 0.0f),
                                          CameraFake::Line("light SetDirectionColor", 0.5f, 0.5f, 0.5f),
                                          CameraFake::Line("light SetAmbientColor", 0.25f, 0.25f, 0.25f),
                                          CameraFake::Line("light SetShadeDistance", 50.0f)));
    std::vector<std::uint32_t> types;
    for (const auto& message : kernel.posted)
        types.push_back(message->GetType());
    // The Unregister is there because the first record has no weather.
    EXPECT_THAT(types, ElementsAre(CMapFogMsg::kType, StageLight::Bloom::kType, StageEffect::Unregister::kType,
                                   StageLight::SkyType::kType));
    const auto* bloom = kernel.PostedOf<StageLight::Bloom>()[0];
    // 4 / 10, 6 / 10 and 80 / 100.
    EXPECT_THAT(bloom->m_fValue, ElementsAre(FloatEq(0.4f), FloatEq(0.6f), FloatEq(0.8f), 0.0f));
    const auto* sky = kernel.PostedOf<StageLight::SkyType>()[0];
    EXPECT_EQ(sky->m_byFlag, 1);
    EXPECT_EQ(sky->m_dwType, 2u);

    // Halfway between them the sun is normalised and the fog moves toward the earlier key frame.
    Tick(120000);
    const LightValue& now = day.GetCurrent();
    // Halfway from (0, 2, 0) to (0, 0, -3) is (0, 1, -1.5).
    EXPECT_FLOAT_EQ(now.sunDirection[1], 1.0f / std::sqrt(3.25f));
    EXPECT_FLOAT_EQ(now.sunDirection[2], -1.5f / std::sqrt(3.25f));
    // An even blend of 30 and 10 would be 20. The fog has its own rate, which reads 1 at this
    // point and gives the earlier frame's 30 in full.
    EXPECT_EQ(now.fogStart, 30.0f);
    EXPECT_EQ(Info("Fog Rate"), "1.000000");
}

// The old frames are cleared only once a record has been read. Both failed loads therefore leave
// the frame at 1000, the disabled state and the stage as they were.
TEST_F(DayCycleTest, ADescriptionThatCannotBeReadOrHoldsNoRecordChangesNothing)
{
    TextureShelf shelf;
    shelf.PutMapLight("empty.lit", {"lightdistance 5", "<light>", "time 100"});  // the block is never closed
    day.AddKeyFrame(Frame(1000, 0.9f));
    day.SetEnable(false);
    kernel.posted.clear();
    day.Load("missing.lit");
    day.Load("empty.lit");
    // The description that was opened is given back on this path too.
    EXPECT_EQ(shelf.Held(), 0);
    EXPECT_FALSE(day.IsEnabled());
    ASSERT_NE(day.GetKeyFrame(1000), nullptr);
    EXPECT_TRUE(kernel.posted.empty());
}

// With one key frame the blend runs from the frame to itself, so after the first tick there is no
// difference left to send, at any time of day.
TEST_F(DayCycleTest, OneKeyFrameWithTheLocalPlayerPostsNothingAfterTheFirstApply)
{
    StubPlayer player;
    Framework::Creature::PC::Provider character;
    CharacterConnect connect(&character);
    TextureShelf shelf;
    shelf.PutMapLight("still.lit", {"<light>", "time 0", "dirlight_dir 0 1 5", "weather_value 1 2 3 4", "bloom_value 1 1 2 3 0",
                            "fog_value 20 60", "fog_color 0.5 0.5 0.5", "</light>"});
    day.Load("still.lit");
    // The loaded direction (0, 1, 5) is not of unit length, so the first tick may still send its
    // normalised form. What it sends is dropped before the loop.
    Tick(16);
    kernel.posted.clear();
    LightCalls();
    // The uneven step spreads the ticks over two whole days, midnight included.
    for (std::uint32_t time = 32; time < 240000 * 2; time += 7919)
        Tick(time);
    EXPECT_TRUE(kernel.posted.empty());
    EXPECT_TRUE(LightCalls().empty());
    // The information entries are kept up even when nothing is sent.
    EXPECT_NE(Info("( Curent Time )"), "(none)");
    EXPECT_NE(Info("Fog Rate"), "(none)");
}

// A disabled day leaves its time at 0 and does not catch up by itself; the next tick after
// enabling takes the time from the server time it carries.
TEST_F(DayCycleTest, ADisabledDayIgnoresTheTick)
{
    day.AddKeyFrame(Frame(0, 0.5f));
    day.SetEnable(false);
    Tick(125000);
    EXPECT_EQ(day.GetCurrentTime(), 0u);
    day.SetEnable(true);
    Tick(125000);
    EXPECT_EQ(day.GetCurrentTime(), 125000u);
}

} // namespace DayCycleTests
} // namespace
