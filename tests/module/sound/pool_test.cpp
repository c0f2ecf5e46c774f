// The sound manager's start-up, volumes and pool of environment sounds.

#include "sound_fixture.h"

#include <string>
#include <vector>

#include "module/dollstage/message/notifymsg.h"
#include "module/modelcenter/message/soundmsg.h"
#include "module/uihandler/message/volumemsg.h"

namespace {

// 0.1 s at 44.1 kHz.
constexpr std::size_t kTenth = 4410;

// Each case gives the layer a number of sample handles and checks how many the manager holds: 5 of
// 5, 32 of 64, so it stops at 32, and none of 0. The option volumes 90 and 60 must come through
// unchanged as both the set and the current volume.
TEST_F(SoundTest, InitTakesTheOptionVolumesAndTheHandlesOnce)
{
    options.record.backsound = 90;
    options.record.effectsound = 60;
    struct Case {
        std::size_t layerHandles;
        std::uint32_t held;
    } const cases[] = {{5, 5}, {64, 32}, {0, 0}};
    for (const Case& c : cases) {
        audio.SetSampleHandles(c.layerHandles);
        CMssMgr& sound = Start();
        EXPECT_EQ(sound.GetSampleHandleCount(), c.held);
        EXPECT_NE(sound.GetDigitalDriver(), 0u);
        EXPECT_EQ(sound.GetBackgroundVolume(), 90);
        EXPECT_EQ(sound.GetBackgroundCurrent(), 90);
        EXPECT_EQ(sound.GetEffectVolume(), 60);
        EXPECT_EQ(sound.GetEffectCurrent(), 60);
        EXPECT_FALSE(sound.IsBackgroundMuted());
        EXPECT_FALSE(sound.IsEffectMuted());
        EXPECT_EQ(sound.GetPitch(), 64);
        // The call log is emptied here so that whatever it holds afterwards can only come from the
        // second Init.
        audio.ClearCalls();
        sound.Init();
        EXPECT_TRUE(audio.Calls().empty()) << "a second Init does nothing";
        EXPECT_EQ(sound.GetSampleHandleCount(), c.held);
        // Start builds the new manager before its assignment destroys the old one. Resetting first
        // ends the old manager before the layer gets the next case's handle count.
        manager.reset();
    }

    // A driver that fails to open leaves a usable manager whose driver and handle count are 0.
    audio.FailOpen(true);
    CMssMgr& silent = Start();
    EXPECT_EQ(silent.GetDigitalDriver(), 0u);
    EXPECT_EQ(silent.GetSampleHandleCount(), 0u);
}

// The set volume and the current volume are separate values. A message with volume 0 makes both 0
// but does not count as muting, while the second argument of the setters mutes.
TEST_F(SoundTest, VolumeMessagesSetTheVolumesWithoutMuting)
{
    CMssMgr& sound = Start();
    EXPECT_TRUE(Send(CBGVolumnMsg(0)));
    EXPECT_FALSE(sound.IsBackgroundMuted());
    EXPECT_EQ(sound.GetBackgroundVolume(), 0);
    EXPECT_EQ(sound.GetBackgroundCurrent(), 0);
    EXPECT_TRUE(Send(CEffectVolumnMsg(33)));
    EXPECT_FALSE(sound.IsEffectMuted());
    EXPECT_EQ(sound.GetEffectCurrent(), 33);

    // Muting keeps the set volume, here 50, and drops only the current one to 0, so the level is
    // still known while the sound is off.
    sound.SetBackgroundVolume(50, 1);
    EXPECT_TRUE(sound.IsBackgroundMuted());
    EXPECT_EQ(sound.GetBackgroundVolume(), 50);
    EXPECT_EQ(sound.GetBackgroundCurrent(), 0);
    sound.SetEffectVolume(40, 1);
    EXPECT_EQ(sound.GetEffectVolume(), 40);
    EXPECT_EQ(sound.GetEffectCurrent(), 0);
}

// OnMessage returns false for a time message even when a pooled sound gives the tick work to do,
// as the first check shows with wind.wav in the pool.
TEST_F(SoundTest, TheTickIsNeverTakenAndOtherMessagesAreLeft)
{
    Start();
    WriteSound("wind.wav", SteadyWav(kTenth, 100, 100));
    Send(SoundStart(1, 0, 100.0f, 10.0f, 0, 0, 0, "wind.wav"));
    EXPECT_FALSE(Tick(16));
    EXPECT_FALSE(Send(CTimeMsg(0, 0, 0)));
    EXPECT_FALSE(Send(CNotifyDollEventMsg(1, 2, 0)));
}

// The start message only makes the pool entry; the sample gets its handle and begins to play in
// the next tick. The file is mono at 22050 Hz, so its own rate differs from the mixer's.
TEST_F(SoundTest, APooledSoundStartsOnTheNextTickAtItsVolumeAndRaisedRate)
{
    options.record.effectsound = 60;
    Start();
    WriteSound("bell.wav", WavFile(std::vector<std::int16_t>(kTenth, 10000), 1, 22050));
    EXPECT_TRUE(Send(SoundStart(5, 0, 50.0f, 10.0f, 0, 0, 0, "bell.wav")));
    ASSERT_EQ(Entries("bell.wav").size(), 1u);
    EXPECT_EQ(Playing(), 0) << "started by the pool step";

    // The raised rate is 22050 x 65 / 64 = 22394.5, cut to 22394, while the sample's user data
    // keeps the plain 22050.
    Tick(16);
    ASSERT_EQ(Playing(), 1);
    const Platform::SampleHandle handle = Entries("bell.wav")[0]->sample->GetHandle();
    EXPECT_EQ(handle, manager->GetSampleHandle(0));
    EXPECT_EQ(Platform::SampleUserData(handle), 22050);
    EXPECT_EQ(Platform::SamplePlaybackRate(handle), 22394) << "65/64 of its own rate";
    // 50 x 0.01 x 60 / 127 of full scale, centred.
    const std::vector<std::int16_t> mixed = audio.Render(1);
    EXPECT_NEAR(mixed[0], 10000 * 0.5 * 60 / 127, 1);
    EXPECT_NEAR(mixed[1], 10000 * 0.5 * 60 / 127, 1);
    EXPECT_EQ(kernel.GetSystemInformation()->GetEntries().at("Sound Pool"), "1");
}

// A loop count of 1 plays the 4410 frames once. After 2205 frames the tick must keep the entry;
// the next 4410 run past the end, which frees the handle at once, but the entry stays until a tick
// removes it.
TEST_F(SoundTest, AFinishedSoundLeavesThePoolOnTheTickAfter)
{
    Start();
    WriteSound("step.wav", SteadyWav(kTenth, 100, 100));
    Send(SoundStart(1, 1, 100.0f, 10.0f, 0, 0, 0, "step.wav"));
    Tick(16);
    audio.Render(kTenth / 2);
    Tick(16);
    ASSERT_EQ(Entries("step.wav").size(), 1u) << "still playing";
    audio.Render(kTenth);
    EXPECT_EQ(Playing(), 0);
    Tick(16);
    EXPECT_TRUE(manager->GetPool().empty());
    EXPECT_EQ(kernel.GetSystemInformation()->GetEntries().at("Sound Pool"), "0");
}

// The limit counts entries per file, and a full list also turns away a start for an id it already
// holds.
TEST_F(SoundTest, AFileHoldsAtMostThreeEntries)
{
    Start();
    WriteSound("crowd.wav", SteadyWav(kTenth, 100, 100));
    for (std::uint32_t id = 1; id <= 3; ++id)
        Send(SoundStart(id, 0, 100.0f, 10.0f, static_cast<float>(id), 0, 0, "crowd.wav"));
    ASSERT_EQ(Entries("crowd.wav").size(), 3u);

    // A fourth start is dropped, a new id or one of the three alike.
    for (const std::uint32_t id : {4u, 2u}) {
        // Id 2 was pooled at x 2 with 0 loops. Had the start with x 9 and 5 loops been applied to
        // it, both fields would show the new values.
        Send(SoundStart(id, 5, 100.0f, 10.0f, 9.0f, 0, 0, "crowd.wav"));
        const auto entries = Entries("crowd.wav");
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[1]->id, 2u);
        EXPECT_EQ(entries[1]->x, 2.0f) << "not moved";
        EXPECT_EQ(entries[1]->loops, 0);
    }
}

// A second start with the same id and file updates the entry in place, and the sample's loop count
// and volume follow at once, with no tick between.
TEST_F(SoundTest, AStartForAnIdInTheListMovesIt)
{
    Start();
    WriteSound("fire.wav", SteadyWav(kTenth, 100, 100));
    Send(SoundStart(1, 0, 100.0f, 10.0f, 1.0f, 0, 0, "fire.wav"));
    Send(SoundStart(1, 3, 40.0f, 20.0f, 2.0f, 0, 0, "fire.wav"));
    const auto entries = Entries("fire.wav");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->x, 2.0f);
    EXPECT_EQ(entries[0]->loops, 3);
    EXPECT_EQ(entries[0]->sample->GetLoopCount(), 3);
    EXPECT_EQ(entries[0]->volume, 100.0f) << "only the position and loops are taken";
    // The volume falls off linearly with distance: 100 x (1 - 2 / 10) = 80. The second message's
    // range of 20 would have given 90, so the first range is kept too.
    EXPECT_FLOAT_EQ(entries[0]->sample->GetVolume(), 80.0f) << "2 units into a range of 10";
}

// The pool is checked before any tick because a failed start must leave neither an entry nor an
// empty list for the file.
TEST_F(SoundTest, NothingIsPooledForAnEmptyNameOrAFileThatCannotBeLoaded)
{
    Start();
    Send(SoundStart(1, 0, 100.0f, 10.0f, 0, 0, 0, ""));
    Send(SoundStart(2, 0, 100.0f, 10.0f, 0, 0, 0, "missing.wav"));
    EXPECT_TRUE(manager->GetPool().empty());
    Tick(16);
    EXPECT_EQ(Playing(), 0);
}

// Both sounds lie 50 units from the listener with a range of 10, so the first tick starts neither.
// They differ only in their loops: 0 is endless, 1 is finite.
TEST_F(SoundTest, ASoundBeyondItsRangeWaitsForTheListener)
{
    Start();
    WriteSound("river.wav", SteadyWav(kTenth, 100, 100));
    Send(SoundStart(1, 0, 100.0f, 10.0f, 50.0f, 0, 0, "river.wav"));
    Send(SoundStart(2, 1, 100.0f, 10.0f, 50.0f, 0, 0, "river.wav"));
    Tick(16);
    EXPECT_EQ(Playing(), 0);
    ASSERT_EQ(Entries("river.wav").size(), 2u);
    EXPECT_EQ(Entries("river.wav")[0]->sample->GetVolume(), 0.0f);

    // The listener is now 5 units from both, half of the range, hence the volume of 50. The finite
    // sound is dropped on this tick although it has come into range; only the endless one was kept
    // waiting.
    camera.lookAt = {45.0f, 0.0f, 0.0f};
    Tick(16);
    const auto entries = Entries("river.wav");
    ASSERT_EQ(entries.size(), 1u) << "a finite sound that could not start goes";
    EXPECT_EQ(entries[0]->id, 1u);
    EXPECT_EQ(Playing(), 1) << "an endless one starts once in range";
    EXPECT_FLOAT_EQ(entries[0]->sample->GetVolume(), 50.0f);
}

// A source at 0, 0, 0 skips both distance and panning. The listener is far outside the range of 1,
// yet both channels carry the full 10000.
TEST_F(SoundTest, ASoundAtTheOriginIsNotPositional)
{
    Start();
    WriteSound("music.wav", SteadyWav(kTenth, 10000, 10000));
    camera.lookAt = {1000.0f, 0.0f, 1000.0f};
    Send(SoundStart(1, 0, 100.0f, 1.0f, 0, 0, 0, "music.wav"));
    Tick(16);
    const std::vector<std::int16_t> mixed = audio.Render(1);
    EXPECT_NEAR(mixed[0], 10000, 1);
    EXPECT_NEAR(mixed[1], 10000, 1);
}

// Panning compares the source with the view direction on the ground plane. Height plays no part:
// at x 5 and y 3 the distance stays 5 of 10, giving 5000, where counting y would give about 4170.
TEST_F(SoundTest, TheListenerHearsSourcesOnTheRightInTheRightChannel)
{
    Start();
    WriteSound("bird.wav", SteadyWav(kTenth, 10000, 10000));
    struct Case {
        float x, z;
        std::int16_t left, right;
    } const cases[] = {
        {5.0f, 0.0f, 0, 5000},    // right
        {-5.0f, 0.0f, 5000, 0},   // left
        {0.0f, 5.0f, 5000, 5000}, // ahead
    };
    for (const Case& c : cases) {
        // The id is the same in each case, so the later starts move the one entry and no second
        // sound joins the mix.
        Send(SoundStart(1, 0, 100.0f, 10.0f, c.x, 3.0f, c.z, "bird.wav"));
        // A sample starts centred; the pool step after its start pans it.
        Tick(16);
        Tick(16);
        const std::vector<std::int16_t> mixed = audio.Render(1);
        EXPECT_NEAR(mixed[0], c.left, 1) << c.x << " " << c.z;
        EXPECT_NEAR(mixed[1], c.right, 1) << c.x << " " << c.z;
    }

    // The local player's ground position wins over the camera.
    FakeLocalPlayer player;
    // The player's two ground coordinates become the listener's x and z. The eye stands at the
    // same x and 10 units behind on z, so the view to the player still runs along +z. The source 3
    // units towards +x is therefore on the right, at 10000 x (1 - 3 / 10) = 7000.
    player.actor->state.position = {30.0f, 40.0f};
    camera.eye = {30.0f, 10.0f, 30.0f};
    Send(SoundUpdate(1, "bird.wav", 33.0f, 0.0f, 40.0f));
    Tick(16);
    EXPECT_EQ(manager->GetListener().x, 30.0f);
    EXPECT_EQ(manager->GetListener().z, 40.0f);
    const std::vector<std::int16_t> mixed = audio.Render(1);
    EXPECT_NEAR(mixed[0], 0, 1);
    EXPECT_NEAR(mixed[1], 7000, 1);
}

TEST_F(SoundTest, AStopFadesTheSoundOutOverOneSecond)
{
    Start();
    WriteSound("rain.wav", SteadyWav(kTenth, 10000, 10000));
    Send(SoundStart(1, 0, 100.0f, 10.0f, 0, 0, 0, "rain.wav"));
    Tick(16);
    Send(SoundStop(1, "rain.wav"));
    // Neither of these stops may touch the fading sound, because a stop has to match both the id
    // and the file.
    Send(SoundStop(9, "rain.wav"));
    Send(SoundStop(1, "other.wav"));
    // The fade goes by elapsed time, not by the number of ticks: 250 ms leave 75, 500 more leave
    // 25, and the last 250 reach 0.
    Tick(250);
    ASSERT_EQ(Entries("rain.wav").size(), 1u);
    EXPECT_FLOAT_EQ(Entries("rain.wav")[0]->sample->GetVolume(), 75.0f);
    EXPECT_NEAR(audio.Render(1)[0], 7500, 1);
    Tick(500);
    EXPECT_FLOAT_EQ(Entries("rain.wav")[0]->sample->GetVolume(), 25.0f);
    Tick(250);
    EXPECT_TRUE(manager->GetPool().empty()) << "the fade has ended";
    EXPECT_EQ(Playing(), 0) << "its sample ended with it";

    // A sound whose volume is 0 already goes on the first tick of its fade.
    Send(SoundStart(2, 0, 100.0f, 10.0f, 80.0f, 0, 0, "rain.wav"));
    // At 80 units with a range of 10 this sound is silent, so there is nothing to fade and 16 ms
    // are enough to remove it.
    Tick(16);
    Send(SoundStop(2, "rain.wav"));
    Tick(16);
    EXPECT_TRUE(manager->GetPool().empty());
}

// The file loads, so an entry is made, but its bytes are no sound image. The second round starts
// it afresh after the entry has gone, which shows that the report is remembered beyond the entry's
// life.
TEST_F(SoundTest, AnImageTheLayerRefusesIsReportedOnceAndItsEntryGoes)
{
    Start();
    WriteSound("broken.wav", std::string(300, '\x42'));
    for (int round = 0; round < 2; ++round) {
        Send(SoundStart(1, 0, 100.0f, 10.0f, 0, 0, 0, "broken.wav"));
        Tick(16);
        EXPECT_EQ(Entries("broken.wav").size(), 1u);
        Tick(16);
        EXPECT_TRUE(manager->GetPool().empty()) << "gone although it loops without end";
    }
    int reports = 0;
    for (const auto& line : kernel.logs)
        reports += line.text.find("broken.wav") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    // The player sees one box for the file, not one per attempt.
    const auto& boxes = backend.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Sorry, no ASI provider available for this file type.");
    EXPECT_EQ(boxes[0].caption, "Fatal Error");
}

TEST_F(SoundTest, AnMp3SoundPlaysThroughTheNamedForm)
{
    Start();
    WriteSound("horn.mp3", SilentMp3(8));
    Send(SoundStart(1, 0, 100.0f, 10.0f, 0, 0, 0, "horn.mp3"));
    Tick(16);
    // The file is silent, so the handle's status has to show that it plays; the mix would not.
    EXPECT_EQ(Playing(), 1);
    EXPECT_EQ(Entries("horn.mp3")[0]->sample->GetExtension(), "mp3");
}

// With a single handle a.wav takes it and b.wav is left without. Both use id 1, which does not
// clash because ids count within a file.
TEST_F(SoundTest, WithoutHandlesOrADriverSoundsNeverStart)
{
    audio.SetSampleHandles(1);
    Start();
    WriteSound("a.wav", SteadyWav(kTenth, 100, 100));
    WriteSound("b.wav", SteadyWav(kTenth, 100, 100));
    Send(SoundStart(1, 0, 100.0f, 10.0f, 0, 0, 0, "a.wav"));
    Send(SoundStart(1, 1, 100.0f, 10.0f, 0, 0, 0, "b.wav"));
    Tick(16);
    EXPECT_EQ(Playing(), 1);
    Tick(16);
    EXPECT_EQ(Entries("a.wav").size(), 1u);
    EXPECT_TRUE(Entries("b.wav").empty()) << "a finite sound that found no handle goes";

    manager.reset();
    audio.FailOpen(true);
    Start();
    // Without a driver the endless sound is still pooled, and it stays through the tick without
    // ever starting.
    Send(SoundStart(1, 0, 100.0f, 10.0f, 0, 0, 0, "a.wav"));
    EXPECT_EQ(Entries("a.wav").size(), 1u) << "kept";
    Tick(16);
    EXPECT_EQ(Entries("a.wav").size(), 1u);
}

// The log must match call for call, so a change in the order of the shutdown fails here.
TEST_F(SoundTest, ShutdownEndsEverythingInOrder)
{
    audio.SetSampleHandles(2);
    Platform::AudioStartup();
    // The master volume is set before Start so that the manager finds a recognisable value to put
    // back at the end.
    Platform::SetMasterVolume(0x12345678u);
    Start();
    WriteSound("wind.wav", SteadyWav(kTenth, 100, 100));
    WriteSound("theme.wav", SteadyWav(kTenth, 100, 100));
    Send(SoundStart(1, 0, 100.0f, 10.0f, 0, 0, 0, "wind.wav"));
    Tick(16);
    Send(CSoundNewMsg(SoundMessage::kStream, "theme.wav", ""));
    Send(CSoundPlayMsg(SoundMessage::kStream, 0, "theme.wav", ""));
    ASSERT_NE(manager->GetStreams().at(0)->GetStream(), 0u);
    audio.ClearCalls();
    manager.reset();
    const std::vector<std::string> expected = {
        "EndSample",                                     // the pooled sample deleted
        "EndSample",       "EndSample",                  // the handles ended
        "PauseStream 1",                                 // the streams paused
        "SetMasterVolume 12345678",                      // the master volume put back
        "ReleaseSample",   "ReleaseSample",              // the handles released
        "CloseStream",                                   // the streams closed and deleted
        "CloseDriver",     "Shutdown",
    };
    EXPECT_EQ(audio.Calls(), expected);
}

} // namespace
