// The audio layer on the in-memory back end: decoding file images, the mixer's volumes, pans,
// rates, loops and clipping, sample handles, streams from files, and the master volume.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/audio.h"
#include "platform/memory_audio.h"
#include "sound_files.h"

namespace {

using namespace Platform;

// 0.1 s at 44.1 kHz.
constexpr std::size_t kTenth = 4410;

// Each test runs against an in-memory back end that SetUp installs and starts, and that TearDown
// shuts down and uninstalls again. Sound moves only when a test calls Render(n), which mixes the
// next n frames and returns them as left and right values in turn, so value 2 is the left side of
// the second frame. Ends and loops can therefore be checked to the exact frame.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The back end has to be in place before AudioStartup and the driver opening, which then
        // run on it. A failed ASSERT here makes gtest skip the test body, though TearDown still
        // runs.
        backend = &InstallMemoryAudioBackend();
        ASSERT_TRUE(AudioStartup());
        driver = OpenDigitalDriver(44100, 16, 2, 0);
        ASSERT_NE(driver, 0u);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the layer shuts down while the memory back end is still
        // installed.
        AudioShutdown();
        InstallAudioBackend(nullptr);
        // With an error code remove_all does not throw, so a leftover file cannot fail a test. The
        // folder is empty for tests that wrote no file.
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    // A sample handle holding the image, started with the loop count.
    SampleHandle Play(const std::string& image, int loops = 1)
    {
        const SampleHandle sample = AllocateSampleHandle(driver);
        InitSample(sample);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        // Callers pass temporary images that are gone before the first Render, so the tests rely
        // on the handle not needing those bytes later.
        EXPECT_EQ(SetSampleFile(sample, image.data(), static_cast<std::uint32_t>(image.size())), 1);
        SetSampleLoopCount(sample, loops);
        StartSample(sample);
        return sample;
    }

    // Writes a file into a fresh folder and returns its path.
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        if (folder.empty()) {
            // mkdtemp replaces the X's in place, hence the writable string. The folder is made on
            // the first call and shared by the test's later files; its closing slash lets a name
            // be appended directly.
            std::string pattern = (std::filesystem::temp_directory_path() / "talmire-audio-XXXXXX").string();
            if (::mkdtemp(pattern.data()) != nullptr)
                folder = pattern + "/";
        }
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test opens it.
        std::ofstream(folder + name, std::ios::binary) << bytes;
        return folder + name;
    }

    MemoryAudioBackend* backend = nullptr;
    // Zero is the null handle. One test closes the fixture's driver and opens another into this
    // field.
    AudioDriver driver = 0;
    std::string folder;
};

TEST_F(AudioTest, ASampleThatPlaysOnceIsDoneOnceItsLengthIsMixed)
{
    const SampleHandle sample = Play(SteadyWav(kTenth, 1000, -2000));
    EXPECT_EQ(SamplePlaybackRate(sample), 44100);
    EXPECT_EQ(SampleStatus(sample), SMP_PLAYING);
    EXPECT_EQ(ActiveSampleCount(driver), 1);

    // Stops one frame short of the 4410, so the sample must still count as playing with a single
    // frame left.
    const std::vector<std::int16_t> mixed = backend->Render(kTenth - 1);
    EXPECT_EQ(mixed.front(), 1000);
    EXPECT_EQ(mixed[1], -2000);
    EXPECT_EQ(mixed.back(), -2000);
    EXPECT_EQ(SampleStatus(sample), SMP_PLAYING);

    // Two frames across the end: the first is the sound's last, the second finds nothing left to
    // mix. Index 2 is the left value of that second frame.
    const std::vector<std::int16_t> last = backend->Render(2);
    EXPECT_EQ(last[0], 1000) << "the last frame";
    EXPECT_EQ(last[2], 0) << "silence after the end";
    EXPECT_EQ(SampleStatus(sample), SMP_DONE);
    EXPECT_EQ(ActiveSampleCount(driver), 0);
}

TEST_F(AudioTest, LoopCountsRepeatTheSound)
{
    // A loop count of 0 repeats without end, while 2 means two plays in all, not two repeats after
    // the first.
    const SampleHandle endless = Play(SteadyWav(kTenth, 100, 100), 0);
    const SampleHandle twice = Play(SteadyWav(kTenth, 100, 100), 2);
    // Two plays are 8820 frames, so 8819 leave the second voice one frame from its end.
    backend->Render(kTenth * 2 - 1);
    EXPECT_EQ(SampleStatus(twice), SMP_PLAYING);
    backend->Render(1);
    EXPECT_EQ(SampleStatus(twice), SMP_DONE);
    backend->Render(kTenth * 5);
    EXPECT_EQ(SampleStatus(endless), SMP_PLAYING);
    // The finished voice adds nothing any more; with both sounding the value would be 200.
    EXPECT_EQ(backend->Render(1)[0], 100);
}

TEST_F(AudioTest, VoicesAddAndClipToSixteenBits)
{
    Play(SteadyWav(kTenth, 1000, -500));
    Play(SteadyWav(kTenth, 300, -500));
    const std::vector<std::int16_t> added = backend->Render(1);
    EXPECT_EQ(added[0], 1300);
    EXPECT_EQ(added[1], -1000);

    // The two earlier voices still sound, so the sums are 32000 + 1000 + 300 = 33300 and -32000 -
    // 500 - 500 = -33000. Both lie outside 16 bits and must stop at the limits instead of wrapping
    // to the other sign.
    Play(SteadyWav(kTenth, 32000, -32000));
    const std::vector<std::int16_t> clipped = backend->Render(1);
    EXPECT_EQ(clipped[0], 32767);
    EXPECT_EQ(clipped[1], -32768);
}

TEST_F(AudioTest, VolumePanAndMasterVolumeWeighTheChannels)
{
    // Expected values are for a steady input of 10000. At pan 0.5 both sides are full, and moving
    // off the centre lowers just the far side: 0.75 leaves the left 2 * (1 - 0.75) = 0.5, thus
    // 5000. The master volume's low 16 bits weigh the left side and its high 16 bits the right, so
    // 0xFFFF0000 mutes the left.
    struct Case {
        float volume, pan;
        std::uint32_t master;
        std::int16_t left, right;
    } const cases[] = {
        {1.0f, 0.5f, kFullMasterVolume, 10000, 10000},
        {1.0f, 0.0f, kFullMasterVolume, 10000, 0},
        {1.0f, 1.0f, kFullMasterVolume, 0, 10000},
        {1.0f, 0.75f, kFullMasterVolume, 5000, 10000},
        {0.5f, 0.5f, kFullMasterVolume, 5000, 5000},
        {1.0f, 0.5f, 0xFFFF0000u, 0, 10000},
        {1.0f, 0.5f, 0x80008000u, 5000, 5000},
    };
    for (const Case& c : cases) {
        SetMasterVolume(c.master);
        const SampleHandle sample = Play(SteadyWav(kTenth, 10000, 10000));
        SetSampleVolumePan(sample, c.volume, c.pan);
        const std::vector<std::int16_t> mixed = backend->Render(1);
        // One step of tolerance allows for rounding, as 0x8000 is not exactly half of 0xFFFF.
        EXPECT_NEAR(mixed[0], c.left, 1) << c.volume << " " << c.pan << " " << c.master;
        EXPECT_NEAR(mixed[1], c.right, 1) << c.volume << " " << c.pan << " " << c.master;
        // Ended and released so that the next case is mixed alone.
        EndSample(sample);
        ReleaseSampleHandle(sample);
    }
    EXPECT_EQ(GetMasterVolume(), 0x80008000u);
}

TEST_F(AudioTest, ThePlaybackRateResamplesTheSound)
{
    // A ramp resampled at double rate takes every second frame and ends in half the time.
    std::vector<std::int16_t> ramp;
    // The right side is the negated left, so swapped channels would show. The largest value, 4409,
    // fits in 16 bits.
    for (int i = 0; i < static_cast<int>(kTenth); ++i) {
        ramp.push_back(static_cast<std::int16_t>(i));
        ramp.push_back(static_cast<std::int16_t>(-i));
    }
    const SampleHandle fast = Play(WavFile(ramp, 2, 44100));
    SetSamplePlaybackRate(fast, 88200);
    // 2204 output frames use up 4408 source frames. The second output frame is source frame 2,
    // hence the values 2 and -2; one more output frame reaches the end at 4410.
    const std::vector<std::int16_t> mixed = backend->Render(kTenth / 2 - 1);
    EXPECT_EQ(mixed[2], 2);
    EXPECT_EQ(mixed[3], -2);
    EXPECT_EQ(SampleStatus(fast), SMP_PLAYING);
    backend->Render(1);
    EXPECT_EQ(SampleStatus(fast), SMP_DONE);

    // A 22050 Hz mono sound plays each frame twice, interpolated between its neighbours.
    const SampleHandle slow = Play(WavFile({0, 1000, 2000}, 1, 22050));
    EXPECT_EQ(SamplePlaybackRate(slow), 22050);
    // Output frames fall on source positions 0, 0.5, 1 and 1.5, so the second is halfway between 0
    // and 1000. The fast sample is done and adds nothing.
    const std::vector<std::int16_t> stretched = backend->Render(4);
    EXPECT_EQ(stretched[0], 0);
    EXPECT_EQ(stretched[2], 500);
    EXPECT_EQ(stretched[3], 500) << "mono on both sides";
    EXPECT_EQ(stretched[4], 1000);
}

TEST_F(AudioTest, ImagesThatCannotBeDecodedAreRefusedAndLeaveTheHandleDone)
{
    const std::string wav = SteadyWav(kTenth, 1, 1);
    // The flag selects SetNamedSampleFile, where the .MP3 ending decides the decoder: a valid WAV
    // under that name is refused.
    struct Case {
        const char* what;
        std::string image;
        bool named;
    } const cases[] = {
        {"garbage", std::string(500, '\x5A'), false},
        {"empty", std::string(), false},
        {"a header cut short", wav.substr(0, 30), false},
        {"no frame after the header", wav.substr(0, 44), false},
        {"MPEG audio through the WAV reader", SilentMp3(4), false},
        {"garbage named .mp3", std::string(2000, '\x11'), true},
        {"a WAV named .mp3", wav, true},
    };
    const SampleHandle sample = Play(wav, 0);
    for (const Case& c : cases) {
        // The handle must be playing before each refusal, otherwise SMP_DONE afterwards would not
        // show that the refused image had replaced the old sound.
        EXPECT_EQ(SampleStatus(sample), SMP_PLAYING);
        const int taken = c.named ? SetNamedSampleFile(sample, "Sound\\x.MP3", c.image.data(),
                                                       static_cast<std::uint32_t>(c.image.size()))
                                  : SetSampleFile(sample, c.image.data(), static_cast<std::uint32_t>(c.image.size()));
        EXPECT_EQ(taken, 0) << c.what;
        EXPECT_EQ(SampleStatus(sample), SMP_DONE) << c.what;
        StartSample(sample);
        EXPECT_EQ(SampleStatus(sample), SMP_DONE) << c.what << ": nothing to start";
        // Gives the handle a good sound again for the check at the top of the next case.
        SetSampleFile(sample, wav.data(), static_cast<std::uint32_t>(wav.size()));
        StartSample(sample);
    }
}

TEST_F(AudioTest, SilentMpegFramesDecodeThroughTheNamedForm)
{
    const std::string mp3 = SilentMp3(8);
    const SampleHandle sample = AllocateSampleHandle(driver);
    ASSERT_EQ(SetNamedSampleFile(sample, "music.mp3", mp3.data(), static_cast<std::uint32_t>(mp3.size())), 1);
    EXPECT_EQ(SamplePlaybackRate(sample), 44100);
    StartSample(sample);
    // 1152 is the number of samples in one MPEG-1 Layer III frame, so a sample still playing
    // afterwards holds more than one frame.
    const std::vector<std::int16_t> mixed = backend->Render(1152);
    EXPECT_EQ(SampleStatus(sample), SMP_PLAYING);
    for (const std::int16_t value : mixed)
        ASSERT_EQ(value, 0);
}

TEST_F(AudioTest, SampleHandlesRunOutAndComeBack)
{
    // The fixture's driver has to go first, since a second one is refused while it is open. The
    // limit of three is set before the new driver opens.
    AudioShutdown();
    backend->SetSampleHandles(3);
    driver = OpenDigitalDriver(44100, 16, 2, 0);
    std::vector<SampleHandle> handles;
    // Ends when allocation returns 0, so it depends on the limit set above.
    while (SampleHandle handle = AllocateSampleHandle(driver))
        handles.push_back(handle);
    ASSERT_EQ(handles.size(), 3u);
    SetSampleUserData(handles[1], -7);
    EXPECT_EQ(SampleUserData(handles[1]), -7);
    ReleaseSampleHandle(handles[1]);
    EXPECT_EQ(SampleStatus(handles[1]), 0) << "a released handle is none";
    // The released handle frees one place: the next allocation takes it and the one after finds
    // none.
    EXPECT_NE(AllocateSampleHandle(driver), 0u);
    EXPECT_EQ(AllocateSampleHandle(driver), 0u);
    EXPECT_EQ(AllocateSampleHandle(0), 0u) << "no driver, no handle";
}

TEST_F(AudioTest, ADriverOpensOnceAndNotWhenTheDeviceFails)
{
    EXPECT_EQ(OpenDigitalDriver(44100, 16, 2, 0), 0u) << "one driver at a time";
    // Closed first, so that the refusal below comes from the failing device and not from the
    // one-driver rule.
    CloseDigitalDriver(driver);
    backend->FailOpen(true);
    EXPECT_EQ(OpenDigitalDriver(44100, 16, 2, 0), 0u);
    EXPECT_FALSE(backend->IsOpen());
}

TEST_F(AudioTest, StreamsPlayFromTheirFilesPauseAndResume)
{
    const std::string wav = WriteFile("Theme.wav", SteadyWav(kTenth, 700, 700));
    // WriteFile has already created the folder, so this path differs from a good one in the file
    // name alone.
    EXPECT_EQ(OpenStream(driver, (folder + "missing.wav").c_str()), 0u);
    EXPECT_EQ(OpenStream(driver, WriteFile("garbage.mp3", std::string(3000, '\x33')).c_str()), 0u);
    EXPECT_EQ(OpenStream(driver, WriteFile("cut.wav", SteadyWav(kTenth, 1, 1).substr(0, 40)).c_str()), 0u);

    // Found again when the name's letter case differs.
    std::string differentCase = wav;
    // "Theme.wav" is the last nine characters; the first five of them are replaced.
    differentCase.replace(differentCase.size() - 9, 5, "THEME");
    const StreamHandle stream = OpenStream(driver, differentCase.c_str());
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(StreamStatus(stream), SMP_DONE);
    SetStreamLoopCount(stream, 2);
    SetStreamVolumePan(stream, 0.5f, 0.0f);
    StartStream(stream);
    EXPECT_EQ(StreamStatus(stream), SMP_PLAYING);
    std::vector<std::int16_t> mixed = backend->Render(10);
    // Volume 0.5 makes 700 into 350, and pan 0 silences the right side.
    EXPECT_EQ(mixed[0], 350);
    EXPECT_EQ(mixed[1], 0);

    PauseStream(stream, 1);
    EXPECT_EQ(StreamStatus(stream), SMP_STOPPED);
    EXPECT_EQ(backend->Render(1)[0], 0);
    PauseStream(stream, 0);
    EXPECT_EQ(StreamStatus(stream), SMP_PLAYING);

    // The frame rendered during the pause does not count: 10 + 8809 = 8819 of the 8820 frames in
    // two plays, so one more ends the stream.
    backend->Render(kTenth * 2 - 11);
    EXPECT_EQ(StreamStatus(stream), SMP_PLAYING);
    backend->Render(1);
    EXPECT_EQ(StreamStatus(stream), SMP_DONE) << "two plays of the file";

    const StreamHandle mp3 = OpenStream(driver, WriteFile("Silence.mp3", SilentMp3(6)).c_str());
    ASSERT_NE(mp3, 0u);
    SetStreamLoopCount(mp3, 0);
    StartStream(mp3);
    backend->Render(44100);
    EXPECT_EQ(StreamStatus(mp3), SMP_PLAYING) << "endless";
    CloseStream(mp3);
    EXPECT_EQ(StreamStatus(mp3), 0);
}

TEST_F(AudioTest, CallsOnNullHandlesDoNothing)
{
    // The calls without a result pass by simply returning; those that answer give 0, although a
    // driver is open.
    StartStream(0);
    PauseStream(0, 1);
    SetStreamVolumePan(0, 1.0f, 0.5f);
    SetStreamLoopCount(0, 3);
    CloseStream(0);
    EXPECT_EQ(StreamStatus(0), 0);
    StartSample(0);
    EndSample(0);
    EXPECT_EQ(SampleStatus(0), 0);
    EXPECT_EQ(SetSampleFile(0, "RIFF", 4), 0);
    EXPECT_EQ(ActiveSampleCount(0), 0);
}

} // namespace
