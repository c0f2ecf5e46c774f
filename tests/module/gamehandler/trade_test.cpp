// The trade between the player and another player: the requests, the answers and the partner's
// notices on both trade articles, and the end of a trade that exchanges or restores the items.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "inven_fixture.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/system/console/commandmsg.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/itrade.h"
#include "share/logicobject/creature/tradepc/provider.h"
#include "share/logicprocess/perform/trade.h"
#include "share/packet/catalogue.h"

namespace InvenFixture {
namespace {

using Strings = std::vector<std::string>;
// SetUp registers the partner's actor under this id, so a packet that carries it resolves to the
// player character "Aria".
constexpr std::uint32_t kPartnerId = 0x00020002;

// Sets just the serial number and the index and leaves the other fields at the record's defaults,
// then returns the raw form that the partner's item notice carries.
std::vector<std::uint8_t> PartnerRecord(std::uint16_t index)
{
    Framework::Article::ItemRecord record;
    record.dwSerialNumber = 77;
    record.wIndex = index;
    std::uint8_t raw[Framework::Article::ItemRecord::kRawSize];
    record.WriteRaw(raw);
    return {raw, raw + sizeof raw};
}

// The payload is the change (1 puts an item in, 0 takes one away), the place as page, column and
// row, and then the whole raw record, which is sent even with a removal.
PacketBuilder PartnerItem(std::uint8_t change, Place place, std::uint16_t index)
{
    const std::vector<std::uint8_t> raw = PartnerRecord(index);
    return PacketBuilder(TRADEPACKETS::SN_PartnerItem).U8(change).U8(place.byPage).U8(place.byX).U8(place.byY).Bytes(raw.data(), raw.size());
}

class TradeTest : public InvenTest {
protected:
    void SetUp() override
    {
        // The real trade family replaces the inventory's trade stand-ins.
        GH::ITrade::IUIHandler::ms_pInstance = nullptr;
        GH::ITrade::INetHandler::ms_pInstance = nullptr;
        GH::ITrade::IReference::ms_pInstance = nullptr;
        // The base setup has to come after the pointers are emptied and before the partner is
        // built, because the lines below use the player, the pools and the actors of the base
        // fixture.
        InvenTest::SetUp();
        player.partner = partners.Create(1, nullptr);
        auto* partnerActor = new StubActor(Model2::AT_PC, kPartnerId);
        partnerActor->info.name = "Aria";
        Framework::Creature::Info record = Record();
        // The name is written twice, in the actor's info and in the character's record, so that
        // both sources agree on "Aria".
        std::snprintf(record.szName, sizeof record.szName, "%s", "Aria");
        other = pcs.Create(1, nullptr);
        ASSERT_TRUE(other->LoadInfoRecord(record));
        partnerActor->info.creature = other;
        ASSERT_TRUE(actors.Add(kPartnerId, partnerActor));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so both pointers are
        // checked first. Each object is reset before it goes back to its factory, and both go back
        // before the base fixture is taken down.
        if (player.partner != nullptr) {
            player.partner->Reset();
            partners.Release(1, player.partner);
            player.partner = nullptr;
        }
        if (other != nullptr) {
            other->Reset();
            pcs.Release(1, other);
        }
        InvenTest::TearDown();
    }

    static GH::ITrade::IUIHandler& Trade() { return *GH::ITrade::IUIHandler::ms_pInstance; }
    IItem::ITrade& Own() { return Of<IItem::ITrade>(); }
    // The partner's side is a separate trade article that hangs on player.partner, while Own()
    // reads the one of the player.
    IItem::ITrade& Partner() { return *player.partner->GetArticleOf<IItem::ITrade>(); }
    // Sends a console word through the game process. The message has to be taken even when the
    // arguments are refused, so a refusal shows in what was sent and not in this result.
    void Word(const std::string& word, std::vector<std::string> args)
    {
        CConsoleCommandMsg command(word, std::move(args), word);
        EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&command)) << word;
    }
    // Opens a trade with the partner actor, the player's id second.
    void Open()
    {
        // A failed ASSERT leaves just this helper and not the calling test, which would then run
        // on without an open trade.
        ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_Open).U32(kPartnerId).U32(kOwnId)));
        // The lines and messages of the opening itself are dropped, so that a test counts what
        // happens after it.
        chat.lines.clear();
        kernel.posted.clear();
    }
    std::int32_t GameState() const { return GH::IGameState::ms_pInstance->GetState(); }

    Framework::Perform::Article::Item::Trade::Reference::Provider scan;
    Framework::Creature::TradePC::Factory partners;
    Framework::Creature::IPC* other = nullptr; // the partner's character, named "Aria"
};

TEST_F(TradeTest, TheRequestsCarryTheirFieldsAndWaitForTheirAnswers)
{
    Trade().RequestTrade(kPartnerId, "Aria");
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), 0x050e0000u);
    // The ids stand at 16 and 20, behind the 16 header bytes, and the name starts at 24, which
    // leaves 28 bytes up to the length of 52.
    EXPECT_EQ(SentLength(0), 52);
    const std::vector<std::uint8_t> request = sent.Bytes(0);
    EXPECT_EQ(Network::GetU32(sent.Packet(0), 16), kOwnId);
    EXPECT_EQ(Network::GetU32(sent.Packet(0), 20), kPartnerId);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 24)), "Hero");
    EXPECT_FALSE(Waiting()) << "the trade request is not guarded";

    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing, and they can
        // call Trade() without the test object because it is static.
        void (*send)();
        std::uint32_t opcode;
        std::uint16_t length;
        std::vector<std::uint8_t> payload;
    };
    // Each length is 16 header bytes plus the payload. Cancel and close send the same bare packet.
    // The money goes out with its low byte first: 1234567 is 0x0012d687 and becomes 87 d6 12 00.
    // The take-back carries page 0, column 3, row 2 and a zero byte.
    const Case cases[] = {
        {"ok", [] { Trade().Ok(); }, 0x050e000c, 20, {0, 0, 0, 0}},
        {"cancel", [] { Trade().Cancel(); }, 0x050e0005, 16, {}},
        {"close", [] { Trade().Close(); }, 0x050e0005, 16, {}},
        {"money", [] { Trade().OfferMoney(1234567); }, 0x050e0008, 20, {0x87, 0xd6, 0x12, 0x00}},
        {"take back", [] { Trade().RemoveItem({0, 3, 2}); }, 0x050e0006, 20, {0, 3, 2, 0}},
    };
    for (const Case& c : cases) {
        sent.Clear();
        c.send();
        ASSERT_EQ(sent.Count(), 1u) << c.name;
        EXPECT_EQ(SentOpcode(0), c.opcode) << c.name;
        EXPECT_EQ(SentLength(0), c.length) << c.name;
        const std::vector<std::uint8_t> bytes = sent.Bytes(0);
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 16, bytes.end()), c.payload) << c.name;
        EXPECT_TRUE(Waiting()) << c.name;
        // The first send blocked the wait, so the same call again must leave the count at 1.
        // Release then frees the wait, without which the next case would send nothing.
        c.send();
        EXPECT_EQ(sent.Count(), 1u) << c.name << " while the wait is blocked";
        Release();
    }
}

TEST_F(TradeTest, AnOverlongOwnNameGoesOutEmpty)
{
    // 25 characters and their terminator take 26 bytes, one more than the 25 bytes checked from 24
    // to 48. The name is expected to go out as zeros and not cut to fit.
    std::snprintf(const_cast<char*>(pc->GetInfo()->szName), 26, "%s", std::string(25, 'x').c_str());
    Trade().RequestTrade(kPartnerId, "Aria");
    ASSERT_EQ(sent.Count(), 1u);
    for (std::size_t at = 24; at < 49; ++at)
        EXPECT_EQ(sent.Packet(0).bytes[at], 0) << at;
}

TEST_F(TradeTest, TradeAskAsksAPlayerInViewWhateverTheWaitAndOnlyWithOneName)
{
    // The wait is blocked before the first word, so the request sent further down shows that
    // trade_ask does not look at it.
    GH::IWait::ms_pInstance->Block(GH::E_TYPE::ITEM);
    // Two names, an unknown name and no name must each send nothing. "Aria" is in view here, so it
    // is the second argument that stops the first word.
    Word("trade_ask", {"Aria", "Bo"});
    Word("trade_ask", {"Nobody"});
    Word("trade_ask", {});
    EXPECT_EQ(sent.Count(), 0u);
    Word("trade_ask", {"Aria"});
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(Network::GetU32(sent.Packet(0), 20), kPartnerId);

    // The answer names the player the last request asked.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Request).U32(0)));
    // The answer carries a result and no name, so the name in the message has to come from the
    // request remembered before it.
    const auto asks = kernel.PostedOf<GH::Message::Trade::TradeAsk>();
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0]->m_strName, "Aria");
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Request).U32(1)));
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Request).U32(9)));
    EXPECT_EQ(Lines(), (Strings{"6|0:110:1", "6|0:110:37", "6|0:110:40"}));
    EXPECT_TRUE(Waiting()) << "the answer does not touch the wait";
}

TEST_F(TradeTest, OpeningNamesTheOtherActorShowsTheWindowAndClosesTheTradeBox)
{
    SetMoney(5000);
    // The box is set up as open with a trade question, so that the opening has something to close
    // and the hide message can be counted.
    GH::IModal::IReference::ms_pInstance->SetModal(GH::IModal::kTradeAsk, "Aria");
    GH::IModal::IReference::ms_pInstance->SetBoxOpen(true);
    // The packet names both traders, here with the player first. The partner is whichever id is
    // not the player's own.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_Open).U32(kOwnId).U32(kPartnerId)));
    EXPECT_EQ(GameState(), GH::IGameState::kTrade);
    EXPECT_EQ(Trade().GetPartnerName(), "Aria");
    // Nothing is offered yet, so the remaining money is the whole 5000.
    EXPECT_EQ(Trade().GetRemainingMoney(), 5000u);
    EXPECT_TRUE(Trade().InTrade());
    EXPECT_EQ(UI().GetState(), GH::IInven::kTrade);
    EXPECT_EQ(Posted<GH::Message::Trade::ShowUI>(), 1u);
    EXPECT_EQ(Posted<GH::Message::Modal::HideUI>(), 1u);

    // Opened the other way round, the first actor is the partner; without the player, nothing.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_Open).U32(kPartnerId).U32(kOwnId)));
    EXPECT_EQ(Trade().GetPartnerName(), "Aria");
    kernel.posted.clear();
    // Neither id is the player's, although the first one is in view. The packet is still taken,
    // but it shows no window and leaves a line in the debug output.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_Open).U32(kPartnerId).U32(0x7777)));
    EXPECT_EQ(Posted<GH::Message::Trade::ShowUI>(), 0u);
    EXPECT_TRUE(std::any_of(debugOutput.begin(), debugOutput.end(),
                            [](const std::string& line) { return line.find("without the player") != std::string::npos; }));
}

// A trade with nobody the player can trade with could never be settled nor cancelled by its
// partner, and would keep the bag closed: its opening is refused with a line and changes nothing.
TEST_F(TradeTest, AnOpeningWithNoPlayerCharacterInViewIsRefusedAndChangesNothing)
{
    // A monster that is in view, so its refusal rests on the kind of actor and not on a failed
    // lookup.
    constexpr std::uint32_t kWolfId = 0x03000005;
    ASSERT_TRUE(actors.Add(kWolfId, new StubActor(Model2::AT_MONSTER, kWolfId)));
    struct Case {
        const char* what;
        std::uint32_t first, second;
        const char* line;
    };
    // The refused actor stands second in the first case and first in the next, so both orders of
    // the ids are covered. In the last case both ids are the player's.
    const Case cases[] = {
        {"an actor not in view", kOwnId, 0x7777, "SN_Open refused: no actor 00007777 in view"},
        {"a monster", kWolfId, kOwnId, "SN_Open refused: actor 03000005 is no player character"},
        {"the player himself", kOwnId, kOwnId, "SN_Open refused: the player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records are emptied for each case, otherwise the line of an earlier refusal could
        // satisfy the search of a later one.
        debugOutput.clear();
        kernel.posted.clear();
        ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_Open).U32(c.first).U32(c.second)));
        EXPECT_EQ(GameState(), GH::IGameState::kPlay);
        EXPECT_FALSE(Trade().InTrade());
        EXPECT_EQ(UI().GetState(), GH::IInven::kNormal);
        EXPECT_EQ(Posted<GH::Message::Trade::ShowUI>(), 0u);
        EXPECT_TRUE(std::any_of(debugOutput.begin(), debugOutput.end(),
                                [&](const std::string& line) { return line.find(c.line) != std::string::npos; }));
    }
    // The partner in view still opens it.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_Open).U32(kOwnId).U32(kPartnerId)));
    EXPECT_TRUE(Trade().InTrade());
}

TEST_F(TradeTest, EveryChangeOfEitherSideClearsBothOks)
{
    Open();
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Ok).U8(0)));
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_PartnerOk).U8(0)));
    EXPECT_EQ(Trade().GetOwnOk(), 1);
    EXPECT_EQ(Trade().GetPartnerOk(), 1);
    // Both OKs stand at 1 here, and one notice from the partner takes back the player's OK as well
    // as the partner's own.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_PartnerMoney).U32(300)));
    EXPECT_EQ(Trade().GetPartnerMoney(), 300u);
    EXPECT_EQ(Trade().GetOwnOk(), 0);
    EXPECT_EQ(Trade().GetPartnerOk(), 0);

    // A result other than 0 is a refusal, so the OK that the money notice cleared must stay at 0.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Ok).U8(1)));
    EXPECT_EQ(Trade().GetOwnOk(), 0) << "a refused OK";
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Ok).U8(0)));
    ASSERT_TRUE(Offer(PartnerItem(1, {0, 0, 0}, Items::kPotion)));
    EXPECT_EQ(Trade().GetOwnOk(), 0);
    ASSERT_EQ(Trade().GetPartnerCount(), 1u);
    EXPECT_EQ(Trade().GetPartnerEntry(0).pItem->GetIndex(), Items::kPotion);

    // The OK is given again before the next change, because a 0 after the change would prove
    // nothing if it had been 0 before.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Ok).U8(0)));
    InBag(Items::kSword, kCell);
    // While the trade is open, picking an item in the bag asks to offer it. The item enters the
    // offer when SA_PickInven answers with 0.
    UI().CQPick_Inven(kCell);
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_PickInven).U8(0)));
    EXPECT_EQ(Trade().GetOwnOk(), 0) << "the inventory's offer";
    ASSERT_EQ(Trade().GetOwnCount(), 1u);
    EXPECT_EQ(Trade().GetOwnEntry(0).pItem->GetIndex(), Items::kSword);
    // A lower bound on purpose: the changes above must each reach the window, but an extra refresh
    // does no harm.
    EXPECT_GE(Posted<GH::Message::Trade::RefreshAll>(), 5u);
}

TEST_F(TradeTest, ThePartnersItemNoticesAreCheckedBeforeTheyChangeAnything)
{
    Open();
    ASSERT_TRUE(Offer(PartnerItem(1, {0, 0, 0}, Items::kPotion)));
    ASSERT_EQ(Trade().GetPartnerCount(), 1u);
    kernel.posted.clear();
    // Five notices that must change nothing: column 10, page 1, the unknown change 7, the unknown
    // item index 9999, and a removal at a place the potion does not cover.
    ASSERT_TRUE(Offer(PartnerItem(0, {0, 10, 0}, 0)));
    ASSERT_TRUE(Offer(PartnerItem(0, {1, 0, 0}, 0)));
    ASSERT_TRUE(Offer(PartnerItem(7, {0, 0, 0}, 0)));
    ASSERT_TRUE(Offer(PartnerItem(1, {0, 0, 0}, 9999)));
    ASSERT_TRUE(Offer(PartnerItem(0, {0, 9, 4}, 0)));
    EXPECT_EQ(Trade().GetPartnerCount(), 1u);
    // This removal is valid but for its length, and it names the potion's place. If the length
    // were not checked, the count would fall to 0.
    const PacketBuilder cut = PartnerItem(0, {0, 0, 0}, 0).Length(59);
    ASSERT_TRUE(Offer(cut));
    EXPECT_EQ(Trade().GetPartnerCount(), 1u) << "a short packet";
    EXPECT_EQ(kernel.posted.size(), 0u);
    // The same removal at full length succeeds, which shows that the cut alone stopped it. Its
    // record has index 0, so the item is found by its place.
    ASSERT_TRUE(Offer(PartnerItem(0, {0, 0, 0}, 0)));
    EXPECT_EQ(Trade().GetPartnerCount(), 0u);
}

TEST_F(TradeTest, MoneyAndTakeBackAnswersReleaseTheWaitEvenWhenShort)
{
    Open();
    SetMoney(1000);
    Trade().OfferMoney(400);
    // The full answer is 28 bytes, 16 of header and three numbers of 4, so 27 is one byte short.
    // The amounts are ignored, but the wait must still end or the player could send nothing more.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Money).U32(0).U32(400).Length(27)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Trade().GetOwnMoney(), 0u);
    Trade().OfferMoney(400);
    // The answer holds the result, the money offered and the money left: 400 of 1000 leaves 600.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Money).U32(0).U32(400).U32(600)));
    EXPECT_EQ(Trade().GetOwnMoney(), 400u);
    EXPECT_EQ(Trade().GetRemainingMoney(), 600u);
    // Refusals carry amounts too. The 9s would show up in the offer if they were taken over
    // without a look at the result.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Money).U32(1).U32(9).U32(9)));
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Money).U32(2).U32(9).U32(9)));
    EXPECT_EQ(Trade().GetOwnMoney(), 400u);
    EXPECT_EQ(Lines(), (Strings{"6|0:110:46", "6|0:110:47"}));

    IItem* sword = InBag(Items::kSword, kCell);
    UI().CQPick_Inven(kCell);
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_PickInven).U8(0)));
    ASSERT_TRUE(sword->IsTraded());
    // The take-back names the item by the place in its offer entry, which is read here and not
    // assumed to equal the bag cell.
    const Place at = Trade().GetOwnEntry(0).stPlace;
    Trade().RemoveItem(at);
    // A refusal leaves the item offered and still frees the wait, so the second take-back can go
    // out.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_RemoveItem).U32(1)));
    EXPECT_TRUE(sword->IsTraded()) << "refused";
    Trade().RemoveItem(at);
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_RemoveItem).U32(0)));
    EXPECT_FALSE(sword->IsTraded());
    EXPECT_EQ(Trade().GetOwnCount(), 0u);
    EXPECT_FALSE(Waiting());
}

TEST_F(TradeTest, ASettledTradeExchangesTheOffersAndTheMoney)
{
    Open();
    SetMoney(1000);
    IItem* sword = InBag(Items::kSword, kCell);
    UI().CQPick_Inven(kCell);
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_PickInven).U8(0)));
    Trade().OfferMoney(300);
    // The server's answer sets 300 as offered and 700 as left of the 1000.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Money).U32(0).U32(300).U32(700)));
    ASSERT_TRUE(Offer(PartnerItem(1, {0, 0, 0}, Items::kPotion)));
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_PartnerMoney).U32(50)));
    Trade().Ok();
    // The count is taken just before the end, so that the check below sees the one refresh of the
    // settlement alone.
    const int refreshes = appearance.refreshes;
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_End).U32(0)));
    EXPECT_FALSE(Of<IItem::IBag>().HasItem(sword));
    ASSERT_NE(Of<IItem::IBag>().First(), nullptr);
    EXPECT_EQ(Of<IItem::IBag>().First()->GetIndex(), Items::kPotion);
    // 1000 less the 300 given away and plus the 50 from the partner makes 750.
    EXPECT_EQ(Money(), 750u);
    EXPECT_EQ(Own().First(), nullptr);
    EXPECT_EQ(Partner().First(), nullptr);
    EXPECT_FALSE(Trade().InTrade());
    EXPECT_EQ(UI().GetState(), GH::IInven::kNormal);
    EXPECT_EQ(GameState(), GH::IGameState::kPlay);
    EXPECT_EQ(appearance.refreshes, refreshes + 1);
    // The OK sent above was still waiting, and the end of the trade is what answers it.
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Lines().back(), "6|0:110:41");
}

TEST_F(TradeTest, ACancelledTradeRestoresAndOutcomeOneKeepsTheWindow)
{
    Open();
    IItem* sword = InBag(Items::kSword, kCell);
    UI().CQPick_Inven(kCell);
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_PickInven).U8(0)));
    ASSERT_TRUE(Offer(PartnerItem(1, {0, 0, 0}, Items::kPotion)));

    // Outcome 1 takes the game state back to play but keeps the trade itself running, so a later
    // outcome can still settle or restore it.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_End).U32(1)));
    EXPECT_TRUE(Trade().InTrade());
    EXPECT_EQ(GameState(), GH::IGameState::kPlay);

    // Outcome 2 undoes the offer: the sword was in the bag all along and merely loses its traded
    // mark, while the partner's potion is dropped.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_End).U32(2)));
    EXPECT_TRUE(Of<IItem::IBag>().HasItem(sword));
    EXPECT_FALSE(sword->IsTraded());
    EXPECT_EQ(Own().First(), nullptr);
    EXPECT_EQ(Partner().First(), nullptr);
    EXPECT_FALSE(Trade().InTrade());
    // The lines for outcomes 1 and 2 are 42 and 43, following 41, the line of a settled trade.
    EXPECT_EQ(Lines(), (Strings{"6|0:110:2", "6|0:110:42", "6|0:110:43"}));

    // Outcomes 3 and 4 ask for new OKs; others only end the wait.
    Trade().Ok();
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_End).U32(3)));
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_End).U32(4)));
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_End).U32(5)));
    // Three lines stood before, outcomes 3 and 4 add one each, and 5 adds none.
    EXPECT_EQ(Lines().size(), 5u);
    EXPECT_FALSE(Waiting());
}

TEST_F(TradeTest, ASettlementNeverGivesBackAnItemThePlayerStillHolds)
{
    Open();
    // An item in the offer whose traded flag was lost stays in the bag through the settlement.
    IItem* sword = InBag(Items::kSword, kCell);
    // Putting the sword straight into the offer goes round the pick, so it lies there without the
    // traded flag that the pick would have set.
    ASSERT_TRUE(Own().PutItem({0, 0, 0}, sword));
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_End).U32(0)));
    EXPECT_TRUE(Of<IItem::IBag>().HasItem(sword));
    EXPECT_NE(sword->GetRow(), nullptr) << "still open, not given back";
    EXPECT_EQ(Own().First(), nullptr);
}

// An offered item stays what it was until the trade ends: using it is refused without a request,
// and were it used up all the same (an answer to a use already on its way), it leaves the offer,
// so that the settlement gives nothing back to the item pool a second time.
TEST_F(TradeTest, AnOfferedItemIsNotUsedAndOneUsedUpLeavesTheOffer)
{
    Open();
    IItem* tonic = InBag(Rows::kTonic, kCell, 1);
    InBag(Rows::kTonic, {0, 4, 0}, 1);
    // The number of items in use before anything is consumed. It falls by one whenever an item
    // goes back to the pool, which makes a double return visible.
    const std::uint32_t held = itemPool.Count();
    UI().CQPick_Inven(kCell);
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_PickInven).U8(0)));
    ASSERT_TRUE(tonic->IsTraded());
    sent.Clear();

    // The wait is free and the cell holds a usable tonic, so the traded mark is what holds back
    // both the use and a second offer.
    UI().CQUse_InvenItem(kCell);
    UI().CQPick_Inven(kCell);
    EXPECT_EQ(sent.Count(), 0u) << "neither used nor offered again";
    EXPECT_FALSE(Waiting());
    UI().CQUse_InvenItem({0, 4, 0});
    EXPECT_EQ(sent.Count(), 1u) << "an item not offered is still used";
    ASSERT_TRUE(Offer(PacketBuilder(BAGPACKETS::SA_Use).U8(0)));
    EXPECT_EQ(itemPool.Count(), held - 1);

    Release();
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SA_Ok).U8(0)));
    ASSERT_EQ(Trade().GetOwnOk(), 1);
    // Sets by hand the place that a use request leaves behind, which imitates a use sent before
    // the tonic was offered and answered only now.
    UI().GetPendingPlace().stBag = kCell;
    ASSERT_TRUE(Offer(PacketBuilder(BAGPACKETS::SA_Use).U8(0)));
    EXPECT_EQ(itemPool.Count(), held - 2) << "the used-up offered tonic went back";
    EXPECT_EQ(Own().First(), nullptr) << "and left the offer";
    EXPECT_EQ(Trade().GetOwnCount(), 0u);
    EXPECT_EQ(Trade().GetOwnOk(), 0) << "the OK was given for another offer";

    // The offer is empty by now, so settling must leave the count at two below the start.
    ASSERT_TRUE(Offer(PacketBuilder(TRADEPACKETS::SN_End).U32(0)));
    EXPECT_EQ(itemPool.Count(), held - 2) << "the settlement gives nothing back twice";
}

} // namespace
} // namespace InvenFixture
