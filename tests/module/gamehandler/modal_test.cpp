// The modal feature: the trade and party invitations, the trade question and the answer actions.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixed_options.h"
#include "game_handler_kit.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/network/packet.h"
#include "module/system/message/message.h"
#include "recording_guild.h"
#include "share/packet/catalogue.h"

namespace {

namespace GameHandler = Framework::GameHandler;
using GameHandler::IModal;
using testing::ElementsAre;
using testing::IsEmpty;

// Brings invitations, questions and prepared actions to the one pending modal, answers them
// through the UI handler and checks the packets or guild calls that follow. An invitation is
// either refused at once, because a box is open or an option says so, or becomes pending with its
// text and its send action. An answer uses that action up whatever its value, so a test sets or
// offers a new one before it answers again. The box flag and the option record are shared state
// that tests change between offers.
class ModalTest : public AllGameHandlersTest {
protected:
    static IModal::IReference& Reference() { return *IModal::IReference::ms_pInstance; }
    static IModal& Pending() { return *Reference().GetModal(); }
    static IModal::IUIHandler& UI() { return *IModal::IUIHandler::ms_pInstance; }
    static std::int32_t State() { return GameHandler::IGameState::ms_pInstance->GetState(); }

    static PacketBuilder TradeInvitation(const std::string& name)
    {
        // Two 32-bit words come before the name.
        PacketBuilder packet(TRADEPACKETS::SN_Invite);
        packet.U32(7).U32(8).Text(name);
        return packet;
    }
    static PacketBuilder PartyInvitation(const std::string& invited, const std::string& inviting, const std::string& party)
    {
        PacketBuilder packet(PARTYSETUPPACKETS::SN_Invite);
        // Three length bytes and a zero byte come first, then the three strings without
        // terminators, so a reader can split them only by the lengths. Each length is cut to one
        // byte, which holds for strings up to 255.
        packet.U8(static_cast<std::uint8_t>(invited.size()))
            .U8(static_cast<std::uint8_t>(inviting.size()))
            .U8(static_cast<std::uint8_t>(party.size()))
            .U8(0)
            .Bytes(invited.data(), invited.size())
            .Bytes(inviting.data(), inviting.size())
            .Bytes(party.data(), party.size());
        return packet;
    }
    std::size_t ModalShows() const { return kernel.PostedOf<GameHandler::Message::Modal::ShowUI>().size(); }
    std::uint16_t SentLength(std::size_t index) const { return Network::PacketHeader::GetLength(sent.Packet(index)); }
    std::uint32_t SentOpcode(std::size_t index) const { return Network::GetU32(sent.Packet(index), Network::PacketHeader::kOpcodeAt); }

    // The recording guild stands in for the registry's guild UI handler: the destroy-all must
    // leave it alone.
    void TearDown() override
    {
        // The guild is a member of this fixture, so deleting it through the registry would be
        // undefined behaviour. The pointer is compared first so that another handler stays for the
        // base teardown, and it must be cleared before that runs.
        if (GameHandler::IGuild::IUIHandler::ms_pInstance == &guild)
            GameHandler::IGuild::IUIHandler::ms_pInstance = nullptr;
        AllGameHandlersTest::TearDown();
    }

    Framework::System::Message::Allocator pool;
    // The modes in its record are read when an invitation arrives, so a test can change them
    // between two offers.
    FixedOptions options;
    RecordingGuild guild;
};

TEST_F(ModalTest, ATradeInvitationIsRefusedWhileABoxIsOpenOrTradesAreRefused)
{
    for (int refusal = 0; refusal < 2; ++refusal) {
        // Pass 0 has the box open and trades allowed, pass 1 the box closed and trades refused, so
        // each reason is seen to refuse by itself.
        Reference().SetBoxOpen(refusal == 0);
        options.record.trade_mode = refusal == 1 ? 1 : 0;
        // Sent packets pile up over both passes, so the new one is found at the old count.
        const std::size_t before = sent.Count();
        EXPECT_TRUE(OfferToChain(TradeInvitation("Ann")));
        ASSERT_EQ(sent.Count(), before + 1) << refusal;
        EXPECT_EQ(SentOpcode(before), TRADEPACKETS::CQ_InviteAnswer);
        // On the wire 1 refuses and 0 accepts, the reverse of the UI's answer, where 1 is yes.
        EXPECT_EQ(Network::GetU32(sent.Packet(before), 16), 1u);
        EXPECT_EQ(SentLength(before), 20);
    }
    EXPECT_EQ(ModalShows(), 0u);
    EXPECT_EQ(State(), 0);
    // A refusal leaves no trace on the user's side: no box, no trade state and no pending kind.
    EXPECT_EQ(Pending().GetKind(), IModal::kNone);
}

TEST_F(ModalTest, ATradeInvitationAsksAndItsAnswerIsSentOnce)
{
    EXPECT_TRUE(OfferToChain(TradeInvitation("<Ann>")));
    EXPECT_EQ(Pending().GetKind(), IModal::kTradeInvite);
    EXPECT_EQ(Pending().GetText(), "[:GT:]Ann[:LT:]") << "shown escaped";
    EXPECT_EQ(ModalShows(), 1u);
    EXPECT_EQ(State(), GameHandler::IGameState::kTrade);
    EXPECT_EQ(sent.Count(), 0u);

    UI().OnAnswer(1);
    // The opposite answer would send a 1 if the action were still there; the first answer has used
    // it up.
    UI().OnAnswer(0);
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), TRADEPACKETS::CQ_InviteAnswer);
    EXPECT_EQ(Network::GetU32(sent.Packet(0), 16), 0u) << "accepted";
}

TEST_F(ModalTest, TheTradeQuestionWithdrawsOnYesAndWithABoxOpenCancelsAndGoesOn)
{
    GameHandler::Message::Trade::TradeAsk ask("Bob");
    // The question is a posted message, not a packet, so it goes to the net handler directly; true
    // means the handler keeps it.
    EXPECT_TRUE(GameHandler::IModal::INetHandler::ms_pInstance->OnMessage(&ask));
    EXPECT_EQ(Pending().GetKind(), IModal::kTradeAsk);
    UI().OnAnswer(0);
    EXPECT_EQ(sent.Count(), 0u) << "no sends nothing";

    // The no above used up the action, so the question must be asked again before a yes can send
    // anything.
    ASSERT_TRUE(GameHandler::IModal::INetHandler::ms_pInstance->OnMessage(&ask));
    UI().OnAnswer(1);
    ASSERT_EQ(sent.Count(), 1u);
    // Withdrawing sends the same value 1 that refuses an invitation.
    EXPECT_EQ(Network::GetU32(sent.Packet(0), 16), 1u) << "withdrawn";

    Reference().SetBoxOpen(true);
    // With a box open the handler sends the cancel itself and returns false, so the message passes
    // on to other handlers.
    EXPECT_FALSE(GameHandler::IModal::INetHandler::ms_pInstance->OnMessage(&ask));
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(SentOpcode(1), TRADEPACKETS::CQ_Cancel);
    // The cancel is a bare 16-byte header.
    EXPECT_EQ(SentLength(1), 16);
}

TEST_F(ModalTest, APartyInvitationIsRefusedWithReasonZeroOrAskedAndAnswered)
{
    Reference().SetBoxOpen(true);
    EXPECT_TRUE(OfferToChain(PartyInvitation("Me", "Ann", "Party")));
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), PARTYSETUPPACKETS::CQ_Refuse);
    const std::vector<std::uint8_t> refusal = sent.Bytes(0);
    // Reason 0, the lengths 2 and 3, a zero byte, then both names without terminators; the party's
    // name is not sent back.
    EXPECT_EQ(std::vector<std::uint8_t>(refusal.begin() + 16, refusal.end()),
              (std::vector<std::uint8_t>{0, 2, 3, 0, 'M', 'e', 'A', 'n', 'n'}));

    Reference().SetBoxOpen(false);
    options.record.party_mode = 1;
    EXPECT_TRUE(OfferToChain(PartyInvitation("Me", "Ann", "Party")));
    ASSERT_EQ(sent.Count(), 2u);
    // The first body byte is the reason: 0 when the client refuses by itself, for an open box or
    // the option, and 1 below when the user says no.
    EXPECT_EQ(sent.Bytes(1)[16], 0);
    EXPECT_EQ(ModalShows(), 0u);

    options.record.party_mode = 0;
    EXPECT_TRUE(OfferToChain(PartyInvitation("Me", "Ann", "Party")));
    EXPECT_EQ(Pending().GetKind(), IModal::kPartyInvite);
    // The box shows who invites, not who is invited.
    EXPECT_EQ(Pending().GetText(), "Ann");
    EXPECT_EQ(ModalShows(), 1u);
    UI().OnAnswer(0);
    ASSERT_EQ(sent.Count(), 3u);
    EXPECT_EQ(sent.Bytes(2)[16], 1) << "refused by the user";
    EXPECT_EQ(SentLength(2), 20 + 2 + 3);
}

TEST_F(ModalTest, AnAcceptedPartyInvitationSendsTheNameWithItsZero)
{
    struct Case {
        std::string inviting;
        std::uint16_t length;
    };
    // 16 bytes of header, the name and its zero: 20 for "Ann" and 41 for 24 characters, the
    // longest name that is still sent whole.
    for (const Case& c : {Case{"Ann", 17 + 3}, Case{std::string(24, 'a'), 17 + 24}}) {
        ASSERT_TRUE(OfferToChain(PartyInvitation("Me", c.inviting, "")));
        const std::size_t before = sent.Count();
        UI().OnAnswer(1);
        ASSERT_EQ(sent.Count(), before + 1);
        EXPECT_EQ(SentOpcode(before), PARTYSETUPPACKETS::CQ_Accept);
        EXPECT_EQ(SentLength(before), c.length);
        const std::vector<std::uint8_t> bytes = sent.Bytes(before);
        // The last byte is left out here because it is the zero, checked on its own below.
        EXPECT_EQ(std::string(bytes.begin() + 16, bytes.end() - 1), c.inviting);
        EXPECT_EQ(bytes.back(), 0);
    }
    // A 25-character name is sent as the empty name by the action itself.
    Pending().SetSend(GameHandler::Modal::Send::CreatePartyInvite(std::string(25, 'a'), "Me"));
    UI().OnAnswer(1);
    // Only the header and the zero of an empty name remain, 16 + 1; the packet goes out
    // nevertheless.
    EXPECT_EQ(SentLength(sent.Count() - 1), 17);
}

TEST_F(ModalTest, APartyInvitationWithOverLongOrCutStringsIsDroppedAsMalformed)
{
    // The first three cases each have one string over its limit with the other two acceptable. The
    // fourth announces 2 + 3 bytes of names but brings 2, and the fifth ends after the first
    // length.
    const PacketBuilder cases[] = {
        PartyInvitation(std::string(25, 'a'), "Ann", ""),
        PartyInvitation("Me", std::string(25, 'a'), ""),
        PartyInvitation("Me", "Ann", std::string(40, 'p')),
        PacketBuilder(PARTYSETUPPACKETS::SN_Invite).U8(2).U8(3).U8(0).U8(0).Bytes("Me", 2),  // shorter than told
        PacketBuilder(PARTYSETUPPACKETS::SN_Invite).U8(2),                                    // no lengths
    };
    for (const PacketBuilder& packet : cases) {
        // Cleared for each packet, so that exactly one report per packet can be required.
        kernel.logs.clear();
        // A malformed invitation still counts as taken and is not passed on along the chain.
        EXPECT_TRUE(OfferToChain(packet));
        ASSERT_EQ(kernel.logs.size(), 1u);
        EXPECT_THAT(kernel.logs[0].text, testing::StartsWith("Malformed packet 05100003"));
    }
    EXPECT_EQ(sent.Count(), 0u);
    EXPECT_EQ(ModalShows(), 0u);
    EXPECT_EQ(Pending().GetKind(), IModal::kNone);
}

TEST_F(ModalTest, ACharacterDeletionSendsItsRequestOnceOnYes)
{
    Pending().Set(IModal::kDeleteChar, "Hero");
    Pending().SetSend(GameHandler::Modal::Send::CreateDeleteChar("Hero"));
    UI().OnAnswer(0);
    // The no has used up the action, so a yes that comes after it cannot delete the character.
    UI().OnAnswer(1);
    EXPECT_EQ(sent.Count(), 0u) << "no, then nothing more";

    // A long name is cut to 27 bytes on a whole character, so its zero fits the field.
    const std::string name = std::string(26, 'a') + "\xC3\xA9";
    // The name has 26 + 2 = 28 bytes. A cut at 27 would split the last character, so the whole
    // character goes and 26 bytes remain.
    Pending().SetSend(GameHandler::Modal::Send::CreateDeleteChar(name));
    UI().OnAnswer(1);
    UI().OnAnswer(1);
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), 0x03020002u);
    // A 16-byte header and a name field of 28 bytes, which holds at most 27 bytes and the zero.
    EXPECT_EQ(SentLength(0), 44);
    EXPECT_EQ(Network::PacketHeader::GetTime(sent.Packet(0)), 0u);
    const std::vector<std::uint8_t> bytes = sent.Bytes(0);
    // Read as a C string, so a missing zero or half a character would show up as a difference.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 16)), std::string(26, 'a'));
}

TEST_F(ModalTest, GuildAnswersGoThroughTheGuildUIHandlerOnce)
{
    Pending().SetSend(GameHandler::Modal::Send::CreateGuildInvite("Lions", "Ann"));
    UI().OnAnswer(0);
    // The invitation was answered with 0 above, so this yes must not add a second reply.
    UI().OnAnswer(1);
    Pending().SetSend(GameHandler::Modal::Send::CreateGuildDisband());
    UI().OnAnswer(1);
    Pending().SetSend(GameHandler::Modal::Send::CreateGuildDisband());
    UI().OnAnswer(0);
    Pending().SetSend(GameHandler::Modal::Send::CreateGuildDisband());
    UI().OnAnswer(2);  // another value: used, nothing done
    UI().OnAnswer(1);
    // The yes to the first disband gives both "disband" and "hide disband", the no to the second
    // gives the last "hide disband", and the value 2 adds nothing.
    EXPECT_THAT(guild.calls, ElementsAre("reply Lions Ann 0", "disband", "hide disband", "hide disband"));
}

TEST_F(ModalTest, TheUIHandlerPostsTheBoxShowAndHideAndTakesNoMessage)
{
    UI().Show();
    UI().Hide();
    ASSERT_EQ(kernel.posted.size(), 2u);
    EXPECT_EQ(kernel.posted[0]->GetType(), 0x70060000u);
    EXPECT_EQ(kernel.posted[1]->GetType(), 0x70060001u);
    GameHandler::Message::Modal::ShowUI show;
    // The handler posts this message but does not take it, so it stays available to others.
    EXPECT_FALSE(UI().OnMessage(&show));
}

} // namespace
