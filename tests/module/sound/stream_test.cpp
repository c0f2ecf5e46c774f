// The sound manager's background-music streams: their messages, fades and volumes.

#include "sound_fixture.h"

#include <string>
#include <vector>

#include "module/modelcenter/message/soundmsg.h"
#include "module/uihandler/message/volumemsg.h"

namespace {

// Messages of this kind act on the streams; other kinds only change the remembered name and tag.
constexpr std::uint32_t kStream = SoundMessage::kStream;

class StreamTest : public SoundTest {
protected:
    // The file holds a steady 10000, so a mixed value gives the volume directly: 1000 means 10 of
    // 100, with the background volume at its full 127.
    StreamTest() { WriteSound("Music/theme.wav", SteadyWav(4410, 10000, 10000)); }

    // The manager's first stream.
    CDigStream& Stream() const { return *manager->GetStreams().at(0); }
};

// The new message opens the stream without playing it; the play message starts it at 10. The fade
// adds 10 for each second, so 8 seconds give 90, the ninth reaches 100 and a tenth changes
// nothing.
TEST_F(StreamTest, PlayFadesInFromTenToFullInNineSeconds)
{
    Start();
    EXPECT_TRUE(Send(CSoundNewMsg(kStream, "Music\\theme.wav", "")));
    ASSERT_EQ(manager->GetStreams().size(), 1u);
    ASSERT_NE(Stream().GetStream(), 0u);
    EXPECT_FALSE(Stream().IsPlaying());

    EXPECT_TRUE(Send(CSoundPlayMsg(kStream, 0, "Music\\theme.wav", "")));
    EXPECT_TRUE(Stream().IsPlaying());
    EXPECT_TRUE(Stream().IsOn());
    EXPECT_FLOAT_EQ(Stream().GetVolume(), 10.0f);
    EXPECT_NEAR(audio.Render(1)[0], 1000, 1);
    for (int second = 0; second < 8; ++second)
        Tick(1000);
    EXPECT_FLOAT_EQ(Stream().GetVolume(), 90.0f);
    Tick(1000);
    EXPECT_FLOAT_EQ(Stream().GetVolume(), 100.0f);
    Tick(1000);
    EXPECT_FLOAT_EQ(Stream().GetVolume(), 100.0f);
    EXPECT_NEAR(audio.Render(1)[0], 10000, 1);
}

// IsOn turns false with the stop message, while IsPlaying stays true until the fade has run out.
TEST_F(StreamTest, StopFadesOutInTenSecondsAndPausesAtTheBottom)
{
    Start();
    Send(CSoundNewMsg(kStream, "Music\\theme.wav", ""));
    Send(CSoundPlayMsg(kStream, 0, "Music\\theme.wav", ""));
    Tick(9000);
    ASSERT_FLOAT_EQ(Stream().GetVolume(), 100.0f);

    EXPECT_TRUE(Send(CSoundStopMsg(kStream, "Music\\theme.wav", "")));
    EXPECT_FALSE(Stream().IsOn());
    // The fade takes off 10 for each second: 2.5 seconds leave 75 and 7.5 more leave exactly 0.
    // The pause needs a value below 0, so it takes one further tick.
    Tick(2500);
    EXPECT_FLOAT_EQ(Stream().GetVolume(), 75.0f);
    Tick(7500);
    EXPECT_FLOAT_EQ(Stream().GetVolume(), 0.0f);
    EXPECT_TRUE(Stream().IsPlaying()) << "silent, not yet below 0";
    Tick(100);
    EXPECT_FALSE(Stream().IsPlaying()) << "paused once the fade goes below 0";
    EXPECT_EQ(Platform::StreamStatus(Stream().GetStream()), Platform::SMP_STOPPED);

    Send(CSoundPlayMsg(kStream, 0, "Music\\theme.wav", ""));
    EXPECT_TRUE(Stream().IsPlaying()) << "a play ends the pause";
    // The fade starts over from 10 and does not resume at an earlier volume.
    EXPECT_FLOAT_EQ(Stream().GetVolume(), 10.0f);
}

// Values out of range are clamped, not refused: 150 becomes 100 and -3 becomes 0.
TEST_F(StreamTest, TheStreamVolumeStaysWithinZeroAndAHundred)
{
    Start();
    Send(CSoundNewMsg(kStream, "Music\\theme.wav", ""));
    Send(CSoundPlayMsg(kStream, 0, "Music\\theme.wav", ""));
    Stream().SetVolume(150.0f);
    EXPECT_EQ(Stream().GetVolume(), 100.0f);
    Stream().SetVolume(-3.0f);
    EXPECT_EQ(Stream().GetVolume(), 0.0f);
}

// A repeated name and tag adds no stream, but the same name with another tag does. Deleting has to
// match both as well, so the "night" stream survives and moves up to the first place.
TEST_F(StreamTest, OneStreamPerNameAndTag)
{
    Start();
    Send(CSoundNewMsg(kStream, "Music\\theme.wav", ""));
    Send(CSoundNewMsg(kStream, "Music\\theme.wav", ""));
    EXPECT_EQ(manager->GetStreams().size(), 1u);
    Send(CSoundNewMsg(kStream, "Music\\theme.wav", "night"));
    ASSERT_EQ(manager->GetStreams().size(), 2u);
    EXPECT_EQ(manager->GetStreams()[1]->GetTag(), "night");

    EXPECT_TRUE(Send(CSoundDeleteMsg(kStream, "Music\\theme.wav", "")));
    ASSERT_EQ(manager->GetStreams().size(), 1u);
    EXPECT_EQ(Stream().GetTag(), "night");
}

// The background volume goes to the stream whose name and tag came last in a sound message,
// whatever that message's kind.
TEST_F(StreamTest, EveryStreamMessageReplacesTheRememberedNameAndTag)
{
    Start();
    Send(CSoundNewMsg(kStream, "Music\\theme.wav", ""));
    Send(CSoundPlayMsg(kStream, 0, "Music\\theme.wav", ""));
    // The fade is run to 100 first so that the mixed values below depend on the background volume
    // alone.
    Tick(9000);
    // A message of another kind names another sound: the volume change reaches no stream now...
    EXPECT_TRUE(Send(CSoundStopMsg(7, "other.wav", "")));
    EXPECT_TRUE(Stream().IsOn()) << "other kinds play nothing";
    Send(CBGVolumnMsg(0));
    EXPECT_NEAR(audio.Render(1)[0], 10000, 1);
    // ...and the next one reaches the stream it names at once.
    Send(CSoundNewMsg(5, "Music\\theme.wav", ""));
    // 10000 x 64 / 127 is about 5039, and it is heard without a tick in between.
    Send(CBGVolumnMsg(64));
    EXPECT_NEAR(audio.Render(1)[0], 10000 * 64 / 127, 1);
    EXPECT_EQ(manager->GetBackgroundCurrent(), 64);
}

// A name that cannot be opened still gets a stream object, but its handle is 0 and a play leaves
// it not playing.
TEST_F(StreamTest, AStreamNameMustStayInTheSoundFolder)
{
    Start();
    // This file really exists, one level above the sound folder, so its refusal comes from the
    // name and not from a missing file.
    WriteSound("../escape.wav", SteadyWav(441, 1, 1));
    const std::string absolute = data.Root() + "Sound/Music/theme.wav";
    for (const std::string& name : {std::string("..\\escape.wav"), std::string("Music/../../escape.wav"), absolute,
                                    std::string("C:\\Music\\theme.wav"), std::string("Music\\missing.wav")}) {
        Send(CSoundNewMsg(kStream, name, ""));
        EXPECT_EQ(manager->GetStreams().back()->GetStream(), 0u) << name;
        Send(CSoundPlayMsg(kStream, 0, name, ""));
        Tick(16);
        EXPECT_FALSE(manager->GetStreams().back()->IsPlaying()) << name;
    }
}

// Here no stream object is made at all, unlike for a file that cannot be opened, yet the play
// message is still taken.
TEST_F(StreamTest, WithoutADriverNothingPlays)
{
    audio.FailOpen(true);
    Start();
    Send(CSoundNewMsg(kStream, "Music\\theme.wav", ""));
    EXPECT_TRUE(manager->GetStreams().empty());
    EXPECT_TRUE(Send(CSoundPlayMsg(kStream, 0, "Music\\theme.wav", "")));
    Tick(16);
    EXPECT_TRUE(manager->GetStreams().empty());
}

} // namespace
