// The character information: stat-point requests under their wait, the answer raising the stat
// remembered when the request went out, and the window that cannot close while one waits.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "inven_fixture.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/pcinfo/provider.h"
#include "module/gamehandler/process.h"
#include "module/system/console/commandmsg.h"
#include "share/logicobject/article/istat.h"
#include "share/packet/catalogue.h"

namespace InvenFixture {
namespace {

using Framework::Article::IStat;
using Strings = std::vector<std::string>;

// Checks how a stat point is spent: RaiseStat sends a request and blocks further ones, and the
// server's answer releases that wait and, on success, raises the stat. The answer carries just a
// result, so the stat has to be remembered from the time of sending. Each test starts with two
// free points and the values 10, 20, 30 and 40, which makes a raise of the wrong stat show up in
// Values(). While an answer is due, the window refuses to close.
class PCInfoTest : public InvenTest {
protected:
    void SetUp() override
    {
        InvenTest::SetUp();
        Stats().SetStatPoints(2);
        Stats().GetValue()->SetAll(10, 20, 30, 40);
    }
    // The cast reaches members of the concrete handler; a different instance behind the interface
    // would give a null pointer here.
    static GH::PCInfo::UIHandler& Window() { return *dynamic_cast<GH::PCInfo::UIHandler*>(GH::IPCInfo::IUIHandler::ms_pInstance); }
    IStat::IManager& Stats() { return Of<IStat::IManager>(); }
    // The order is the one RaiseStat counts in, from 0 for wSTR to 3 for wSPR, with the free
    // points last.
    std::vector<std::uint16_t> Values()
    {
        const IStat::Stats& s = *Stats().GetValue()->GetStats();
        return {s.wSTR, s.wDEX, s.wCON, s.wSPR, Stats().GetStatPoints()};
    }
    bool Answer(std::uint32_t result) { return Offer(PacketBuilder(CHARACTERPACKETS::SA_StatPoint).U32(result)); }
    static bool StatWait() { return GH::IWait::ms_pInstance->IsBlocked(GH::E_TYPE::STAT_POINT); }
};

TEST_F(PCInfoTest, ARaiseWaitsForItsAnswerWhichRaisesTheStatRememberedWhenSent)
{
    Window().RaiseStat(1);
    Window().RaiseStat(3); // the first is still unanswered
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), 0x05060002u);
    // The 16 header bytes and the four-byte stat index, which is read at offset 16 below.
    EXPECT_EQ(SentLength(0), 20);
    EXPECT_EQ(Network::GetU32(sent.Packet(0), 16), 1u);
    EXPECT_EQ(Network::PacketHeader::GetTime(sent.Packet(0)), kNow);
    EXPECT_TRUE(StatWait());

    EXPECT_TRUE(Answer(0));
    EXPECT_FALSE(StatWait());
    // Index 1 is the second value, so 20 becomes 21 and the free points fall from 2 to 1. The
    // dropped request for index 3 leaves 40 alone.
    EXPECT_EQ(Values(), (std::vector<std::uint16_t>{10, 21, 30, 40, 1}));
    EXPECT_EQ(Lines(), (Strings{"6|0:110:53"}));
    EXPECT_EQ(Posted<GH::Message::Inven::RefreshAll>(), 1u);

    // The last point: one more raise goes out, then none.
    Window().RaiseStat(3);
    EXPECT_TRUE(Answer(0));
    EXPECT_EQ(Values(), (std::vector<std::uint16_t>{10, 21, 30, 41, 0}));
    // No points are left, so the count of sent packets stays at 2.
    Window().RaiseStat(0);
    EXPECT_EQ(sent.Count(), 2u);
}

TEST_F(PCInfoTest, AFailedOrShortAnswerOnlyReleasesTheWait)
{
    // The second answer holds two bytes where four are needed. Its zero must not pass for success,
    // yet the wait has to end, or no later raise could go out.
    for (const PacketBuilder& answer : {PacketBuilder(CHARACTERPACKETS::SA_StatPoint).U32(4), PacketBuilder(CHARACTERPACKETS::SA_StatPoint).U16(0)}) {
        Window().RaiseStat(2);
        EXPECT_TRUE(Offer(answer));
        EXPECT_FALSE(StatWait());
    }
    EXPECT_EQ(Values(), (std::vector<std::uint16_t>{10, 20, 30, 40, 2}));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(PCInfoTest, TheWindowStaysOpenWhileARaiseWaitsAndClosesAfterTheAnswer)
{
    for (const char* word : {"show_pcinfo"}) {
        CConsoleCommandMsg command(word, {}, word);
        EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&command));
    }
    EXPECT_TRUE(Window().IsShown());
    Window().RaiseStat(0);
    // The close is refused while the raise waits. The console word below is taken, but it has no
    // more effect and posts no hide message.
    EXPECT_FALSE(Window().TryHide());
    CConsoleCommandMsg hide("hide_pcinfo", {}, "hide_pcinfo");
    EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&hide));
    EXPECT_TRUE(Window().IsShown());
    EXPECT_EQ(Posted<GH::Message::PCInfo::HideUI>(), 0u);
    EXPECT_TRUE(Answer(0));
    EXPECT_TRUE(Window().TryHide());
    EXPECT_FALSE(Window().IsShown());
    EXPECT_EQ(Posted<GH::Message::PCInfo::ShowUI>(), 1u);
    EXPECT_EQ(Posted<GH::Message::PCInfo::HideUI>(), 1u);
}

TEST_F(PCInfoTest, WithoutFreePointsNothingIsSentAndAnAnswerChangesNoStat)
{
    Stats().SetStatPoints(0);
    Window().RaiseStat(0);
    EXPECT_EQ(sent.Count(), 0u);
    // A success that no request asked for finds no remembered stat, so neither values nor points
    // move.
    EXPECT_TRUE(Answer(0));
    EXPECT_EQ(Values(), (std::vector<std::uint16_t>{10, 20, 30, 40, 0}));
    EXPECT_TRUE(Lines().empty());
}

} // namespace
} // namespace InvenFixture
