// The pop-up menu on another player: who it opens for and what each command does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/modelcenter/model2/message/usermsg.h"
#include "module/gamehandler/trade.h"
#include "party_fixture.h"

namespace PartyFixture {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kMenuShow = 0x70070000;
constexpr std::uint32_t kMenuHide = 0x70070001;
// The target window's redraw that every show and hide of the menu asks for.
constexpr std::uint32_t kTargetRedraw = 0x70190002;
constexpr std::uint32_t kFollowPosted = 0x50030004;

// Stands in for the program's instance of the interface while it lives, then puts it back.
template <typename Interface>
class InPlaceOf : public Interface {
public:
    InPlaceOf() : m_pHeld(Interface::ms_pInstance) { Interface::ms_pInstance = this; }
    ~InPlaceOf() override { Interface::ms_pInstance = m_pHeld; }

private:
    Interface* m_pHeld;
};

class GuildInvites final : public InPlaceOf<GH::IGuild::IUIHandler> {
public:
    bool IsShown() const override { return false; }
    void Show() override {}
    void Hide() override {}
    void InviteToGuild(const std::string& name) override { invited.push_back(name); }
    std::vector<std::string> invited;
};

class WhisperField final : public InPlaceOf<GH::IChat::IUIHandler> {
public:
    void AddLine(std::uint32_t, const std::string&) override {}
    void SetWhisperReceiver(const std::string& name) override { receiver = name; }
    std::string receiver;
};

class PCDialogTest : public PartyTest {};

TEST_F(PCDialogTest, OpensOnlyForAnotherPlayerAndOnlyOnce)
{
    Menu().Open(pc->GetObjectId());
    Menu().Open(kNPCActor);
    Menu().Open(999);
    EXPECT_FALSE(Menu().IsShown());
    EXPECT_THAT(Posted(), IsEmpty());

    Menu().Open(kPlayerActor);
    EXPECT_TRUE(Menu().IsShown());
    EXPECT_EQ(Menu().GetMenu()->GetTarget().dwId, kPlayerActor);
    EXPECT_EQ(Menu().GetMenu()->GetTarget().strName, "Mira");
    EXPECT_THAT(Posted(), ElementsAre(kMenuShow, kTargetRedraw));

    // Shown: a second open changes nothing, a second show posts nothing.
    auto* other = new StubActor(Model2::AT_PC, 601);
    other->info.name = "Nox";
    actors.Add(601, other);
    Menu().Open(601);
    Menu().Show();
    EXPECT_EQ(Menu().GetMenu()->GetTarget().strName, "Mira");
    EXPECT_THAT(Posted(), ElementsAre(kMenuShow, kTargetRedraw));
    Menu().Close();
    Menu().Hide();
    EXPECT_THAT(Posted(), ElementsAre(kMenuShow, kTargetRedraw, kMenuHide, kTargetRedraw));
    EXPECT_EQ(Menu().GetMenu()->GetItemCount(), 2u);
}

TEST_F(PCDialogTest, TradeAndPartyCommandsSendTheirRequests)
{
    Menu().Open(kPlayerActor);
    Menu().Execute(GH::IPCDialog::kTrade);
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(GH::ITrade::IUIHandler::ms_pInstance->GetAskedName(), "Mira");
    EXPECT_EQ(SentOpcode(0), TRADEPACKETS::CQ_Request);
    // The request's line waits for the server's answer (the trade's own), so one request shows one.
    EXPECT_THAT(chat.lines, IsEmpty());

    // No party: the party name is the data's initial one, and the invitation still goes out.
    chat.lines.clear();
    Menu().Execute(GH::IPCDialog::kParty);
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(sent.Bytes(1), Expected(PARTYSETUPPACKETS::CQ_Invite).U8(4).U8(4).U8(6).Skip(1).Bytes("MiraHeroNoName", 14).Wire());
    EXPECT_THAT(chat.lines, ElementsAre("6|0:70:12 Mira"));

    // An empty party name leaves the lengths unfilled: nothing goes out and nothing is said.
    Menu().Hide();
    Party().SetPartyName("");
    Menu().Open(kPlayerActor);
    chat.lines.clear();
    Menu().Execute(GH::IPCDialog::kParty);
    EXPECT_EQ(sent.Count(), 2u);
    EXPECT_THAT(chat.lines, IsEmpty());
}

TEST_F(PCDialogTest, InvitationTextIsAFormatWhenItHoldsOneName)
{
    wording.given[{0, (70u << 16) | 12u}] = "You invited %s.";
    Menu().Open(kPlayerActor);
    Menu().Execute(GH::IPCDialog::kParty);
    EXPECT_THAT(chat.lines, ElementsAre("6|You invited Mira."));
}

TEST_F(PCDialogTest, WhisperFollowAndGuildCommands)
{
    Menu().Open(kPlayerActor);
    ClearPosted();
    {
        WhisperField whisper;
        Menu().Execute(GH::IPCDialog::kWhisper);
        EXPECT_EQ(whisper.receiver, "Mira");
    }
    {
        GuildInvites guild;
        Menu().Execute(GH::IPCDialog::kGuild);
        EXPECT_THAT(guild.invited, ElementsAre("Mira"));
    }
    Menu().Execute(GH::IPCDialog::kFollow);
    ASSERT_THAT(Posted(), ElementsAre(kFollowPosted));
    EXPECT_EQ(static_cast<const Model::Message::User::Follow&>(*kernel.posted[0]).m_dwActor, kPlayerActor);
    Menu().Execute(3);
    EXPECT_EQ(sent.Count(), 0u);
    EXPECT_THAT(Posted(), ElementsAre(kFollowPosted));
}

} // namespace
} // namespace PartyFixture
