// The background sound: its table "bgsound.csv", play and stop of a key, and the replay after a
// drawn pause.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data_installation.h"
#include "module/controller/message/timemsg.h"
#include "module/modelcenter/message/soundmsg.h"
#include "module/modelcenter/systemmodel/eventsound.h"
#include "module/system/math/math_util.h"
#include "module/system/message/message.h"
#include "platform_fixture.h"
#include "recording_kernel.h"

namespace {

// Drives one CEventSound through table loading, commands and ticks, and judges it by the messages
// that reach the recording kernel. Load writes the table into a temporary installation and has the
// model read it, Tick feeds it elapsed time, and Plays turns the posted plays into short strings
// to compare. The kernel gathers messages until a test clears its posted list, so tests clear it
// after steps whose messages must not count. The pause before a replay is random, so a test either
// reads it from GetWait or seeds the generator and draws the same numbers beforehand.
class EventSoundTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        backend->SetModulePath(data->Root() + "bin/talmire"); // files are read only inside the installation
    }
    void TearDown() override
    {
        data.reset();
        PlatformTest::TearDown();
    }

    // Writes the table and loads it into the model.
    void Load(const std::string& table)
    {
        data->Write("bgsound.csv", table);
        sound.Load();
    }
    // The plays posted since the last clear, as "file loops".
    std::vector<std::string> Plays() const
    {
        std::vector<std::string> plays;
        for (const CSoundPlayMsg* play : kernel.PostedOf<CSoundPlayMsg>()) {
            // Kind and tag are checked here for each play, so the tests need to compare only file
            // and loops.
            EXPECT_EQ(play->m_dwKind, 2u);
            EXPECT_EQ(play->m_strTag, "");
            plays.push_back(play->m_strName + " " + std::to_string(play->m_nLoops));
        }
        return plays;
    }
    bool Tick(std::uint32_t elapsed)
    {
        CTimeMsg tick(elapsed, 0, 0);
        return sound.OnMessage(&tick);
    }

    // Members are destroyed in reverse order: the sound model goes before the kernel it posts to,
    // and the kernel with its kept messages before the allocator.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    std::unique_ptr<DataInstallation> data;
    CEventSound sound;
};

TEST_F(EventSoundTest, EveryLineIsARowAndTheFirstRowOfAKeyStays)
{
    ASSERT_EQ(CEventSound::GetInstance(), &sound);
    EXPECT_EQ(sound.GetId(), 10);
    // Besides the repeated key and the short row, this covers a fifth cell, which is ignored, and
    // values beyond 16 bits: 70000 is kept as 4464, 65537 as 1 and -1 as 65535.
    Load("9999,login.ogg,0,1\n"
         "9999,other.ogg,5,5\n"
         "12,field.ogg,70000,3,extra\n"
         "13,short.ogg,1\n"
         "x,zero.ogg,y,z\n"
         "14,wide.ogg,65537,-1\n");
    std::vector<std::string> announced;
    for (const CSoundNewMsg* message : kernel.PostedOf<CSoundNewMsg>()) {
        EXPECT_EQ(message->m_dwKind, 2u);
        EXPECT_EQ(message->m_strTag, "");
        announced.push_back(message->m_strName);
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"login.ogg", "field.ogg", "zero.ogg", "wide.ogg"}))
        << "one announcement per new key; a row of three cells is skipped";
    const auto& table = sound.GetTable();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table.at(9999).file, "login.ogg");
    EXPECT_EQ(table.at(12).extraWait, 70000 - 65536) << "the waits keep 16 bits";
    EXPECT_EQ(table.at(12).repeat, 3);
    EXPECT_EQ(table.at(0).file, "zero.ogg") << "a cell that is no number reads as 0";
    EXPECT_EQ(table.at(14).extraWait, 1);
    EXPECT_EQ(table.at(14).repeat, 65535);
}

TEST_F(EventSoundTest, AMissingTableIsReportedOnceAndLeavesItEmpty)
{
    // Calls the model directly, because the fixture's Load would first create the file.
    sound.Load();
    EXPECT_TRUE(sound.GetTable().empty());
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), "Background sound table missing: bgsound.csv"), 1);
    sound.Command(CEventSound::kPlay, 9999);
    EXPECT_TRUE(kernel.posted.empty());
}

TEST_F(EventSoundTest, PlayStopAndOtherCommands)
{
    Load("9999,login.ogg,0,1\n");
    kernel.posted.clear();
    sound.Command(CEventSound::kPlay, 9999);
    EXPECT_EQ(Plays(), std::vector<std::string>{"login.ogg 1"});
    // A wait other than 0 means a replay is pending; stopping brings it back to 0.
    EXPECT_NE(sound.GetWait(), 0u);

    kernel.posted.clear();
    sound.Command(CEventSound::kStop, 9999);
    sound.Command(CEventSound::kStop, 9999);
    const auto stops = kernel.PostedOf<CSoundStopMsg>();
    ASSERT_EQ(stops.size(), 2u) << "a key that is not playing is still stopped";
    EXPECT_EQ(stops[1]->m_dwKind, 2u);
    EXPECT_EQ(stops[1]->m_strName, "login.ogg");
    EXPECT_EQ(stops[1]->m_strTag, "");
    EXPECT_EQ(sound.GetWait(), 0u);

    // Playing again gives the unknown command 7 a pending replay to cancel; after the stops above
    // the wait would be 0 anyway.
    sound.Command(CEventSound::kPlay, 9999);
    kernel.posted.clear();
    sound.Command(7, 9999);
    EXPECT_TRUE(kernel.posted.empty());
    EXPECT_EQ(sound.GetWait(), 0u) << "another command only cancels the replay";
    sound.Command(CEventSound::kPlay, 4);
    sound.Command(CEventSound::kStop, 4);
    EXPECT_TRUE(kernel.posted.empty()) << "a key without a row does nothing";
    // 1000000 ms is longer than the longest pause of 600000, and this row has no extra wait, so a
    // replay still pending would show up here.
    EXPECT_FALSE(Tick(1000000));
    EXPECT_TRUE(kernel.posted.empty());
}

TEST_F(EventSoundTest, TheDrawnPauseLiesBetweenFiveAndTenMinutes)
{
    struct Case {
        int random;
        std::uint32_t wait;
    };
    // The draw 0..32767 is spread evenly over 300000..600000 ms: 16384 gives 300000 + 300000 *
    // 16384 / 32767, about 450004.6. The tolerance of 1 leaves the rounding open.
    const Case cases[] = {{0, 300000}, {32767, 600000}, {16384, 450004}, {10923, 400006}};
    for (const Case& c : cases)
        EXPECT_NEAR(CEventSound::WaitFor(c.random), c.wait, 1) << c.random;
}

TEST_F(EventSoundTest, AReplayComesOnTheFirstTickPastTheExtraWaitAndThePauseSinceThePlay)
{
    Load("12,field.ogg,30000,2\n13,once.ogg,0,0\n");
    // The two draws foretell the pauses of the play and of its first replay. Seeding again with 5
    // makes the model draw the same numbers, which holds only while nothing else draws in between.
    Math::SeedRandom(5);
    const std::uint32_t first = CEventSound::WaitFor(Math::Random());
    const std::uint32_t second = CEventSound::WaitFor(Math::Random());
    Math::SeedRandom(5);

    // Ticks before the play count nothing: the play starts the count.
    Tick(200000);
    sound.Command(CEventSound::kPlay, 12);
    ASSERT_EQ(sound.GetWait(), first);
    kernel.posted.clear();
    // The row's extra wait is added to the pause. The two ticks below sum to exactly this value,
    // and one more millisecond sets off the replay.
    const std::uint32_t due = 30000 + first;
    Tick(due - 1000);
    Tick(1000);
    EXPECT_TRUE(Plays().empty()) << "exactly the pause is not past it";
    EXPECT_FALSE(Tick(1));
    EXPECT_EQ(Plays(), std::vector<std::string>{"field.ogg 2"});
    EXPECT_EQ(sound.GetWait(), second) << "a new pause is drawn";

    // A play restarts the count.
    kernel.posted.clear();
    // This length comes from the first pause while the second is now running, so a replay may or
    // may not fall due here. The next pause is therefore read from GetWait instead of foretold,
    // and the posts are cleared once more.
    Tick(due - 10);
    sound.Command(CEventSound::kPlay, 12);
    const std::uint32_t third = sound.GetWait();
    kernel.posted.clear();
    Tick(30000 + third);
    EXPECT_TRUE(Plays().empty());
    Tick(1);
    EXPECT_EQ(Plays().size(), 1u);

    // A repeat value of 0 plays once.
    sound.Command(CEventSound::kPlay, 13);
    EXPECT_EQ(Plays().back(), "once.ogg 0");
    kernel.posted.clear();
    // Twenty ticks make 2000000 ms, more than three times the longest pause.
    for (int i = 0; i < 20; ++i)
        Tick(100000);
    EXPECT_TRUE(Plays().empty());
}

TEST_F(EventSoundTest, AnEmptyTableFileGivesAnEmptyTable)
{
    // Unlike the missing table, the file exists here but holds no line.
    Load("");
    EXPECT_TRUE(sound.GetTable().empty());
}

TEST_F(EventSoundTest, FourEmptyCellsMakeTheRowOfKey0)
{
    // The blank line adds no second entry, and the three commas split into four cells, just enough
    // for a row. The empty key cell reads as 0, as a cell of letters does.
    Load("\n,,,\n");
    ASSERT_EQ(sound.GetTable().size(), 1u) << "four empty cells make the row of key 0";
    EXPECT_EQ(sound.GetTable().at(0).file, "");
}

} // namespace
