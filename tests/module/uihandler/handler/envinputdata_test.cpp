// The environment editor's values and light files: one field of the current light value changed
// per kind, the camera settings, and the key frames saved to and loaded from a light file chosen
// in the scripted file dialog under a fresh data folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "camera_fake.h"
#include "data_installation.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/text2.h"
#include "module/modelcenter/environment/daycycle.h"
#include "module/system/message/message.h"
#include "module/uihandler/handler/environment/envinputdata.h"
#include "module/uihandler/handler/environment/envtype.h"
#include "platform/dialog.h"
#include "platform/memory_dialog.h"
#include "platform_fixture.h"
#include "recording_kernel.h"

namespace {

namespace Env = Framework::UIHandler::Handler::Environment;
using Env::LightValue;

// Fixture for the tests that need a data folder, a scripted dialog and a light provider. The input
// object is never handed any of these: the tests change it through its own calls and then look for
// the effect in the provider, the dialog's requests, the kernel's printed lines or the files on
// disk.
class EnvInputDataTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines below already use the backend. The data
        // folder must exist before its root can be used for the module path.
        PlatformTest::SetUp();
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        backend->SetModulePath(data->Root() + "bin/talmire");
        data->Write("Map/readme.txt", "the light files' folder");
        // Ownership moves to the platform two lines down, so the raw pointer is taken first; it is
        // the tests' only way to queue answers and read back requests.
        auto owned = std::make_unique<Platform::ScriptedDialogBackend>();
        dialog = owned.get();
        Platform::InstallDialogBackend(std::move(owned));
        day = std::make_unique<SystemModel::Environment::Provider>();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: provider, dialog backend, data folder. The kernel is a member
        // and lives on past TearDown, so its posted messages are dropped by hand while the
        // platform is still up.
        day.reset();
        Platform::InstallDialogBackend(nullptr);
        data.reset();
        kernel.posted.clear();
        PlatformTest::TearDown();
    }

    // Copies the key frames in the order the provider walks them. Each step asks for the frame
    // after the current one's time, so the loop ends only if times keep advancing.
    std::vector<LightValue> Frames() const
    {
        std::vector<LightValue> frames;
        for (const LightValue* frame = day->GetFirstKeyFrame(); frame != nullptr; frame = day->GetNextKeyFrame(frame->time))
            frames.push_back(*frame);
        return frames;
    }
    std::string ReadFile(const std::string& name) const
    {
        std::unique_ptr<Framework::DriverKernel::Data::Text2> text = Framework::DriverKernel::Data::Loader::LoadText(data->Root() + name);
        std::string joined;
        // A file that can't be loaded yields an empty string rather than a failure, so a missing
        // file shows up as a text mismatch in the caller.
        for (const std::string& line : text != nullptr ? text->GetLines() : std::vector<std::string>{})
            joined += line + "\n";
        return joined;
    }

    // Declared before the kernel, so it is destroyed after it.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    std::unique_ptr<DataInstallation> data;
    Platform::ScriptedDialogBackend* dialog = nullptr;
    std::unique_ptr<SystemModel::Environment::Provider> day;
    Env::EnvInputData input;
};

TEST_F(EnvInputDataTest, EachKindChangesItsField)
{
    const LightValue v;
    // Colours are divided by 256, not 255: 128 gives 0.5, 64 gives 0.25, and 256 is needed to
    // reach 1.0.
    EXPECT_FLOAT_EQ(Env::ChangeLightValue(v, "128", 3).ambientColor[0], 0.5f);
    EXPECT_FLOAT_EQ(Env::ChangeLightValue(v, "64", 11).sunColor[2], 0.25f);
    EXPECT_FLOAT_EQ(Env::ChangeLightValue(v, "256", 13).fogColor[1], 1.0f);
    // Directions are typed in degrees and kept in radians: 90 becomes pi/2 and -45 becomes -pi/4.
    EXPECT_NEAR(Env::ChangeLightValue(v, "90", 6).sunDirection[0], 1.5707963f, 1e-6f);
    EXPECT_NEAR(Env::ChangeLightValue(v, "-45", 8).sunDirection[2], -0.7853982f, 1e-6f);
    EXPECT_FLOAT_EQ(Env::ChangeLightValue(v, "12.5", 2).shadeDistance, 12.5f);
    EXPECT_FLOAT_EQ(Env::ChangeLightValue(v, "30", 15).fogStart, 30.0f);
    EXPECT_FLOAT_EQ(Env::ChangeLightValue(v, "300", 16).fogEnd, 300.0f);
    // Switches are stored as 0 or 1 whatever number arrives; 5 here, -1 for the sky flag and 7 for
    // bloom all become 1.
    EXPECT_EQ(Env::ChangeLightValue(v, "5", 17).night, 1);
    EXPECT_EQ(Env::ChangeLightValue(v, "0", 17).night, 0);
    EXPECT_EQ(Env::ChangeLightValue(v, "3", 18).skyType, 3u);
    EXPECT_EQ(Env::ChangeLightValue(v, "-1", 19).skyFlag, 1);
    // Bloom values lose their sign, and the fourth is also capped at 512, so -600 ends as 512 and
    // not as 600.
    EXPECT_FLOAT_EQ(Env::ChangeLightValue(v, "-0.5", 21).bloom[1], 0.5f);
    EXPECT_FLOAT_EQ(Env::ChangeLightValue(v, "-600", 23).bloom[3], 512.0f);
    EXPECT_EQ(Env::ChangeLightValue(v, "7", 24).bloomOn, 1);
    // The effect keeps its low 16 bits: 70000 - 65536 = 4464. The weather value below is wider and
    // holds 100000 whole.
    EXPECT_EQ(Env::ChangeLightValue(v, "70000", 25).weatherEffect, 70000 & 0xFFFF);
    EXPECT_EQ(Env::ChangeLightValue(v, "9", 26).weatherParameter, 9);
    EXPECT_EQ(Env::ChangeLightValue(v, "100000", 27).weatherValue, 100000u);
    EXPECT_EQ(Env::ChangeLightValue(v, "1", 28).weatherOn, 1);
    // A number too big for a signed 32-bit integer stops at its maximum, 2147483647, instead of
    // wrapping round.
    EXPECT_EQ(Env::ChangeLightValue(v, "99999999999", 1).time, 0x7FFFFFFFu);
    // An unknown kind gives the value back unchanged.
    const LightValue same = Env::ChangeLightValue(v, "55", 29);
    // Compared through the written text, so this covers the fields a light file holds;
    // ambientIntensity, for one, is not among them.
    EXPECT_EQ(Env::WriteLightFile({same})->GetLines(), Env::WriteLightFile({v})->GetLines());
}

TEST_F(EnvInputDataTest, SetLightValueChangesTheCurrentValue)
{
    input.SetLightValue("128", 4);
    EXPECT_FLOAT_EQ(day->GetCurrent().ambientColor[1], 0.5f);
    // The second change must build on the current value, not on a fresh one, or the 0.5 set before
    // it would be lost.
    input.SetLightValue("1", 17);
    EXPECT_FLOAT_EQ(day->GetCurrent().ambientColor[1], 0.5f);
    EXPECT_EQ(day->GetCurrent().night, 1);
}

TEST_F(EnvInputDataTest, CameraKindsSetTheirSettings)
{
    FakeEnvironment environment;
    input.SetCameraValue(1.5f, 1);
    // Kind 5 is an angle in degrees: 30 * 0.017453292 is about 0.5236 radians, expected as the
    // second argument. The 40 of kind 8 is passed on unscaled as the first.
    input.SetCameraValue(30.0f, 5);  // a "_min" slider at 120
    input.SetCameraValue(40.0f, 8);
    input.SetCameraValue(7.0f, 11);
    input.SetCameraValue(250.0f, 12);
    input.SetCameraValue(1.0f, 13);
    EXPECT_FLOAT_EQ(environment.camera.horizontalAngle, 1.5f);
    const std::vector<std::string> expected = {CameraFake::Line("SetNearLimit", 0.0f, 30.0f * 0.017453292f, 0.0f),
                                               CameraFake::Line("SetFarLimit", 40.0f, 0.0f, 0.0f),
                                               CameraFake::Line("SetFarHeight", 7.0f), CameraFake::Line("SetOption", 250.0f)};
    std::vector<std::string> logged;
    // Keeps just the near, far and option calls, in the order made, so other camera calls in the
    // log don't matter. Finding the prefix at position 0 is a starts-with test.
    for (const std::string& line : environment.camera.log)
        if (line.rfind("SetNear", 0) == 0 || line.rfind("SetFar", 0) == 0 || line.rfind("SetOption", 0) == 0)
            logged.push_back(line);
    EXPECT_EQ(logged, expected);
}

TEST_F(EnvInputDataTest, SaveWritesEachKeyFrameAndLoadGivesThemBack)
{
    LightValue first;
    first.time = 0;
    first.ambientColor[0] = 0.5f;
    // More digits than the file keeps: directions are written with four decimals, so this is saved
    // as 0.1235.
    first.sunDirection[0] = 0.123456f;
    first.fogStart = 10.0f;
    first.fogEnd = 90.0f;
    first.weatherOn = 1;
    first.weatherEffect = 2;
    first.weatherParameter = 3;
    first.weatherValue = 100000;
    first.bloomOn = 1;
    first.bloom[0] = 0.25f;
    first.bloom[3] = 512.0f;
    first.skyType = 4;
    first.skyFlag = 1;
    first.night = 1;
    LightValue second;
    second.time = 120000;
    second.shadeDistance = 33.0f;
    second.ambientIntensity = 0.3f;  // not saved: loads back as 1
    input.AddKeyFrame(first);
    input.AddKeyFrame(second);

    // The answer has to be queued before Save or Load, which ask the dialog during the call.
    dialog->QueueFile(data->Root() + "Map/day.txt");
    input.Save();
    ASSERT_EQ(dialog->FileRequests().size(), 1u);
    EXPECT_EQ(dialog->FileRequests()[0].title, "File Save");
    EXPECT_TRUE(dialog->FileRequests()[0].save);
    // The first frame has no lightdistance line because its distance is 0. Colours, fog and bloom
    // take two decimals, and each block is followed by a line holding one space.
    EXPECT_EQ(ReadFile("Map/day.txt"),
              "<light>\ntime\t\t\t0\nambient_color\t\t0.50 0.00 0.00\ndirlight_color\t\t0.00 0.00 0.00\n"
              "dirlight_dir\t\t0.1235 1.0000 0.0000\nfog_value\t\t10.00 90.00\nfog_color\t\t0.00 0.00 0.00\n"
              "weather_value\t\t1 2 3 100000\nbloom_value\t\t1 0.25 0.00 0.00 512.00\nsky_type\t\t4 1\nnight\t\t\t1\n"
              "</light>\n \n"
              "<light>\ntime\t\t\t120000\nlightdistance\t\t33\nambient_color\t\t0.00 0.00 0.00\n"
              "dirlight_color\t\t0.00 0.00 0.00\ndirlight_dir\t\t0.0000 1.0000 0.0000\nfog_value\t\t0.00 0.00\n"
              "fog_color\t\t0.00 0.00 0.00\nweather_value\t\t0 0 0 0\nbloom_value\t\t0 0.00 0.00 0.00 0.00\n"
              "sky_type\t\t0 0\nnight\t\t\t0\n</light>\n \n");

    // Emptied first, so that the frames found afterwards can only come from the file.
    day->Clear();
    dialog->QueueFile(data->Root() + "Map/day.txt");
    input.Load();
    EXPECT_EQ(dialog->FileRequests().back().title, "File Load");
    EXPECT_FALSE(dialog->FileRequests().back().save);
    const std::vector<LightValue> frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    // Both sides are written out again because the loaded direction is 0.1235 and not 0.123456; as
    // text they agree.
    EXPECT_EQ(Env::WriteLightFile(frames)->GetLines(), Env::WriteLightFile({first, second})->GetLines());
    EXPECT_FLOAT_EQ(frames[1].ambientIntensity, 1.0f);
    EXPECT_FLOAT_EQ(frames[0].shadeDistance, 0.0f);
}

TEST_F(EnvInputDataTest, TheLightDistanceSurvivesEverySaveAndLoadExactly)
{
    // Values that fixed decimals would spoil: 0.004 would turn into 0.00 with two places. The
    // others add a negative, the large whole number 2^24 - 1 and one close to the largest float.
    const float distances[] = {0.004f, 0.0049999f, 1e-7f, -0.001f, 33.0f, 12.345678f, 16777215.0f, 3.4e38f};
    for (const float distance : distances) {
        LightValue v;
        v.shadeDistance = distance;
        const std::vector<std::string> written = Env::WriteLightFile({v})->GetLines();
        const std::vector<LightValue> read = Env::ReadLightFile(written);
        ASSERT_EQ(read.size(), 1u) << distance;
        // Exact equality on purpose, since EXPECT_FLOAT_EQ would accept a neighbouring float.
        EXPECT_EQ(read[0].shadeDistance, distance);
        EXPECT_EQ(Env::WriteLightFile(read)->GetLines(), written) << distance;
    }
    LightValue none;
    const std::vector<std::string> written = Env::WriteLightFile({none})->GetLines();
    // Leaving the line out loses nothing, as a block without it reads back as distance 0.
    EXPECT_EQ(std::count_if(written.begin(), written.end(), [](const std::string& line) { return line.starts_with("lightdistance"); }),
              0) << "no line for a distance of 0";
}

TEST_F(EnvInputDataTest, ReadingKeepsOrderlyOnOddLines)
{
    // One frame should come out. Text before the block and the unknown "colour" key are passed
    // over, the repeated "<light>" neither adds a frame nor loses time 5, the full fog line gives
    // 7 and 8, and night 2 is stored as 1.
    const std::vector<LightValue> frames = Env::ReadLightFile({
        "junk before", "<light>", "time 5", "<light>", "fog_value 1", "fog_value 7 8", "colour 1 2 3", "", "night 2", "</light>",
        "<light>", "time 9",  // never closed: dropped
    });
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].time, 5u);
    EXPECT_FLOAT_EQ(frames[0].fogStart, 7.0f);
    EXPECT_FLOAT_EQ(frames[0].fogEnd, 8.0f);
    EXPECT_EQ(frames[0].night, 1);
    // No direction line was read, so the default upward y of 1 remains.
    EXPECT_FLOAT_EQ(frames[0].sunDirection[1], 1.0f);
}

TEST_F(EnvInputDataTest, EmptyUnreadableCancelledAndOutsideFilesKeepTheKeyFrames)
{
    // The single frame that has to outlast the four loads and the refused save below.
    input.AddKeyFrame(LightValue{});
    data->Write("Map/empty.txt", "");
    dialog->QueueFile(data->Root() + "Map/empty.txt");
    input.Load();
    dialog->QueueFile(data->Root() + "Map/missing.txt");
    input.Load();
    // An empty optional stands for the user cancelling the dialog; it prints nothing.
    dialog->QueueFile(std::nullopt);
    input.Load();
    data->Write("outside.txt", "<light>\n</light>\n");
    dialog->QueueFile(data->Root() + "outside.txt");
    input.Load();
    dialog->QueueFile(data->Root() + "Map/../outside.txt");
    input.Save();
    EXPECT_EQ(Frames().size(), 1u);
    // The dialog itself refuses the missing file and the one outside the data folder; the path
    // with ".." parts, which the dialog resolves into the data folder, is refused here.
    ASSERT_EQ(kernel.printed.size(), 2u);
    EXPECT_EQ(kernel.printed[0], "Empty File");
    EXPECT_EQ(kernel.printed[1], "Light File Outside The Data Folder : " + data->Root() + "Map/../outside.txt");
    // The refused save must also leave the existing file's contents as they were.
    EXPECT_EQ(ReadFile("outside.txt"), "<light>\n</light>\n");
}

} // namespace

namespace {

TEST(EnvTypeTest, ControlNamesGiveTheirKinds)
{
    using Framework::UIHandler::Handler::Environment::EnvType;
    // Names must match in full: "sld_amb" without its channel gives 0, the result for no kind. The
    // numbers are those ChangeLightValue takes, so "sld_amb_g" gives 4, the green ambient channel.
    const std::pair<const char*, std::int32_t> light[] = {
        {"sld_shade_d", 2}, {"sld_amb_g", 4}, {"sld_dir_z", 8}, {"sld_fog_b", 14}, {"sld_fog_far", 16},
        {"pan_night_enable", 17}, {"combo_size", 23}, {"btn_weather_e", 25}, {"pan_weather_enable", 28},
        {"btn_weather_s", 0}, {"sld_amb", 0}, {"", 0}, {"sld_cam_h", 0}};
    for (const auto& [name, kind] : light)
        EXPECT_EQ(EnvType::LightKind(name), kind) << name;
    // Camera kinds are numbered separately and overlap the light ones: 5 is "sld_near_min" here.
    // Each lookup gives 0 for the other's controls, as "sld_cam_h" and "sld_amb_r" show.
    const std::pair<const char*, std::int32_t> camera[] = {
        {"sld_cam_h", 1}, {"sld_cam_v", 2}, {"sld_near_min", 5}, {"sld_far_max", 10}, {"sld_cull_d", 12}, {"sld_amb_r", 0}};
    for (const auto& [name, kind] : camera)
        EXPECT_EQ(EnvType::CameraKind(name), kind) << name;
}

} // namespace
