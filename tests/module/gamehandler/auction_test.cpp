// The personal store: the requests, the announcements that show the open store, the income, and
// the walk through its states (setting up, selling, visiting and buying).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "inven_fixture.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/auction/provider.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/operation.h"
#include "module/system/console/commandmsg.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/istore.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/creature/tradepc/provider.h"
#include "share/packet/catalogue.h"

namespace InvenFixture {
namespace {

namespace AM = GH::Message::Auction;
using Strings = std::vector<std::string>;
using StorePlace = GH::IAuction::Place;

// Drives the personal store with player requests and with server answers, and checks the packets
// sent, the messages posted, the chat lines and the items and money moved. Setting up leads from
// None to Ready and the opening answer on to Sell; visiting leads from None to Buy once the
// entering answer arrives. Item requests share one wait, so a test has to release it or offer the
// answer before the next request gets through. The records of sent and posted things pile up from
// step to step, and Clear empties them so that counts start at zero.
constexpr std::uint32_t kOwnerId = 0x00030003;
constexpr std::uint32_t kStoreContents = 0x02040013;
// The order is page, x, y, the same as the three place bytes in the packets: 0, 3, 2.
constexpr StorePlace kStoreCell{0, 3, 2};

class AuctionTest : public InvenTest {
protected:
    // Two further characters are needed: the partner, whose store is the visited one, and other,
    // whose store serves only as the source from which contents packets are saved.
    void SetUp() override
    {
        InvenTest::SetUp();
        player.partner = partners.Create(1, nullptr);
        other = pcs.Create(1, nullptr);
        ASSERT_TRUE(other->LoadInfoRecord(Record()));
    }
    // Both characters are reset before they go back to their factories. The partner pointer is
    // cleared too, so that the player does not keep a released character while the base fixture is
    // torn down.
    void TearDown() override
    {
        player.partner->Reset();
        partners.Release(1, player.partner);
        player.partner = nullptr;
        other->Reset();
        pcs.Release(1, other);
        InvenTest::TearDown();
    }

    static GH::IAuction& Store() { return *GH::IAuction::ms_pInstance; }
    // This is the same instance as Store, seen as its concrete type to reach the announcements and
    // the buying state. The cast is unchecked and relies on the instance being that provider.
    static GH::Auction::Provider& Provider() { return static_cast<GH::Auction::Provider&>(Store()); }
    IItem::IStore& Own() { return Of<IItem::IStore>(); }
    IItem::IStore& Visited() { return *player.partner->GetArticleOf<IItem::IStore>(); }
    static std::uint32_t Mode() { return UI().GetState(); }
    static std::int32_t GameState() { return GH::IGameState::ms_pInstance->GetState(); }
    bool Post(Framework::System::IMessage&& message) { return GH::IProcess::ms_pInstance->OnMessage(&message); }
    void Hold(IItem* item) { ASSERT_TRUE(Of<IItem::ICursor>().PutArticle(item)); }
    // Puts a priced item straight into the own store, without a request or an answer. The price is
    // set by hand because no price dialogue takes place.
    IItem* Stored(StorePlace place, std::uint16_t index, std::int32_t price)
    {
        IItem* item = Make(index);
        item->SetPrice(price);
        EXPECT_TRUE(Own().PutItem(place, item));
        return item;
    }
    // Empties the records only. The store state, the wait and kernel.logs stay as they are, so a
    // test that counts log entries clears those itself.
    void Clear()
    {
        sent.Clear();
        chat.lines.clear();
        kernel.posted.clear();
        debugOutput.clear();
    }
    // The store set up (Ready), then opened (Sell) when asked.
    void SetUp(bool open)
    {
        Store().SetUpStore();
        // A failed ASSERT in a helper leaves the helper alone, and the calling test runs on.
        ASSERT_EQ(Store().GetState(), GH::IAuction::kReady);
        if (open) {
            Store().OpenStore("Stall");
            ASSERT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_OpenStore).U8(0)));
            ASSERT_EQ(Store().GetState(), GH::IAuction::kSell);
        }
        // Drops the opening request and the first announcement, so that the caller counts only its
        // own packets.
        Clear();
    }
    // Entering the owner's store (Buy), its contents loaded from a character's store with the
    // items given.
    void Enter(const std::vector<std::pair<StorePlace, std::uint16_t>>& stocked = {})
    {
        Store().Visit(kOwnerId);
        // The body is one result byte, three filler bytes and then the name, which therefore
        // starts at its fifth byte.
        ASSERT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_EnterStore).U8(0).Skip(3).Text("Bazaar")));
        ASSERT_EQ(Store().GetState(), GH::IAuction::kBuy);
        if (!stocked.empty()) {
            ASSERT_TRUE(Offer(Contents(stocked)));
        }
        Clear();
    }
    // The store contents packet of a character whose store holds the items (priced 500 each).
    PacketBuilder Contents(const std::vector<std::pair<StorePlace, std::uint16_t>>& stocked)
    {
        auto* store = other->GetArticleOf<IItem::IStore>();
        for (const auto& [place, index] : stocked) {
            IItem* item = Make(index);
            item->SetPrice(500);
            EXPECT_TRUE(store->PutItem(place, item));
        }
        // SaveStore gets the full 4096 bytes to write into and returns the size it used; shrinking
        // the vector to that size leaves just the saved part for the packet.
        std::vector<std::uint8_t> part(4096);
        const Framework::SectionBlock block{static_cast<std::uint32_t>(part.size()), part.data()};
        part.resize(parser.SaveStore(&block, other));
        // The store is closed once it is saved, because other is the source for any later call in
        // the same test.
        store->Close();
        return PacketBuilder(kStoreContents).Skip(8).Bytes(part.data(), part.size());
    }
    // The body has nine bytes: the amount in four, the place in three, then the result and the
    // destination. Destination 0 delivers to the cursor and 1 to the inventory.
    PacketBuilder BuyAnswer(std::uint32_t amount, StorePlace place, std::uint8_t result, std::uint8_t destination)
    {
        return PacketBuilder(AUCTIONPACKETS::SA_BuyItem).U32(amount).U8(place.byPage).U8(place.byX).U8(place.byY).U8(result).U8(destination);
    }
    std::uint32_t StoreMoney() { return *Own().GetAccount()->Get(); }

    Framework::Creature::TradePC::Factory partners;
    Framework::Creature::IPC* other = nullptr;
};

// Builds the chat line expected for a text code: Line(96) gives 10|0:110:96 and Line(97, 6) gives
// 6|0:110:97.
std::string Line(std::uint16_t code, std::uint32_t kind = 10) { return std::to_string(kind) + "|0:110:" + std::to_string(code); }

TEST_F(AuctionTest, EachRequestCarriesItsFieldsAndWaitsForItsAnswer)
{
    // Visiting: CQ_EnterStore with the owner.
    Store().Visit(kOwnerId);
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), AUCTIONPACKETS::CQ_EnterStore);
    // A request without fields is 16 bytes long, and the owner adds four.
    EXPECT_EQ(SentLength(0), 20);
    EXPECT_EQ(Network::GetU32(sent.Packet(0), 16), kOwnerId);
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(Mode(), GH::IInven::kAuction);
    Store().Visit(kOwnerId);
    EXPECT_EQ(sent.Count(), 1u) << "dropped while the wait is blocked";
    Release();
    // The visit has already switched the inventory to its auction mode. Without this close the
    // setting up below would be refused, as it needs the normal mode.
    Store().Close();
    EXPECT_EQ(Mode(), GH::IInven::kNormal);

    // Setting up: CQ_EntryItem after the price, CQ_RemoveItem of a stored item, CQ_OpenStore.
    SetUp(false);
    Hold(Make(Rows::kTonic, 3));
    // With an item on the cursor, choosing a place sends nothing yet. The place is kept and the
    // price asked for; the answer to that question sends the request.
    Store().StorePlace(kStoreCell);
    EXPECT_EQ(kernel.PostedOf<AM::AskPrice>().size(), 1u);
    EXPECT_TRUE(Post(AM::AnswerPrice(1234)));
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Bytes(0), PacketBuilder(AUCTIONPACKETS::CQ_EntryItem).U8(0).U8(3).U8(2).Skip(1).U32(1234).Time(kNow).Wire());
    // A further price answer is taken as a message but leads to no second request.
    EXPECT_TRUE(Post(AM::AnswerPrice(99)));
    EXPECT_EQ(sent.Count(), 1u);
    Release();

    // The cursor has to be empty here, because with an item held the same call would mean storing
    // it instead of removing the one at the place.
    Of<IItem::ICursor>().Close();
    Stored({0, 7, 0}, Rows::kTonic, 10);
    Clear();
    Store().StorePlace({0, 7, 0});
    ASSERT_EQ(sent.Count(), 1u);
    // The length is the 16 bytes of the header, three place bytes and one filler byte.
    EXPECT_EQ(sent.Bytes(0), PacketBuilder(AUCTIONPACKETS::CQ_RemoveItem).U8(0).U8(7).U8(0).Skip(1).Length(20).Time(kNow).Wire());
    EXPECT_TRUE(Waiting());
    Release();

    Clear();
    Store().OpenStore("Fine Goods");
    ASSERT_EQ(sent.Count(), 1u);
    // The name has a fixed field of 25 bytes, which is 24 characters and the terminator. Three
    // filler bytes bring the body to 28 and the packet to 44.
    EXPECT_EQ(sent.Bytes(0), PacketBuilder(AUCTIONPACKETS::CQ_OpenStore).Text("Fine Goods", 25).Skip(3).Length(44).Time(kNow).Wire());
    EXPECT_TRUE(Waiting());
    // In Ready the store closes at once, even though the wait of the opening request is still
    // blocked.
    Store().CloseStore();
    EXPECT_EQ(Store().GetState(), GH::IAuction::kNone);
    Release();

    // The income is taken while the wait is blocked, and blocks nothing.
    GH::IWait::ms_pInstance->Block(GH::E_TYPE::ITEM);
    Clear();
    Store().TakeIncome();
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), AUCTIONPACKETS::CQ_TakeIncome);
    EXPECT_EQ(SentLength(0), 16);
    Release();
    EXPECT_FALSE(Waiting());
}

TEST_F(AuctionTest, ClosingAndLeavingAreGuardedRequests)
{
    SetUp(true);
    Store().CloseStore();
    // The first call blocked the wait, so the second is dropped and a single request goes out.
    Store().CloseStore();
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), AUCTIONPACKETS::CQ_CloseStore);
    EXPECT_EQ(SentLength(0), 16);
    Release();
    Store().Close();

    Enter({{kStoreCell, Rows::kTonic}});
    // The same call sends a leave request here, since the state is Buy and not Sell.
    Store().CloseStore();
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), AUCTIONPACKETS::CQ_LeaveStore);
    EXPECT_EQ(SentLength(0), 16);
    EXPECT_TRUE(Waiting());
}

TEST_F(AuctionTest, TheOpenStoreIsAnnouncedAtMostOncePerSecondAndItsCloseAlways)
{
    SetUp(true);
    // The opening sent one announcement at once.
    Clear();
    // The last announcement went out at kNow when the store opened, and the clock has not moved
    // since.
    Provider().AnnounceOpen("Stall");
    EXPECT_EQ(sent.Count(), 0u) << "within 1000 ms of the last";
    // Exactly 1000 ms after the last one is enough; the limit is not exclusive.
    clock.SetServer(kNow + 1000);
    const std::string name(30, 'n');
    Provider().AnnounceOpen(name);
    ASSERT_EQ(sent.Count(), 1u);
    const std::vector<std::uint8_t> open = sent.Bytes(0);
    EXPECT_EQ(SentOpcode(0), 0x050D0000u);
    // The fixed part takes 48 bytes, so 48 + 24 + 1 gives 73. A one-letter name gives 50 in the
    // same way, and a closing announcement stays at 48.
    EXPECT_EQ(SentLength(0), 73) << "the name cut to 24 characters and its terminator";
    EXPECT_EQ(Network::GetU32(sent.Packet(0), 16), kOwnId);
    EXPECT_EQ(Network::GetU32(sent.Packet(0), 20), kNow + 1000);
    EXPECT_EQ(Network::GetU16(sent.Packet(0), 24), 100 * 128);
    EXPECT_EQ(Network::GetU16(sent.Packet(0), 26), 100 * 128);
    // This byte tells the two announcements apart: 17 for an open store and 18 for a closed one.
    EXPECT_EQ(open[31], 17);
    EXPECT_EQ(std::vector<std::uint8_t>(open.begin() + 32, open.begin() + 48), std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(open.data() + 48)), std::string(24, 'n'));

    clock.SetServer(kNow + 1001);
    Provider().AnnounceClose();
    Provider().AnnounceClose();
    ASSERT_EQ(sent.Count(), 3u);
    EXPECT_EQ(SentLength(1), 48);
    EXPECT_EQ(sent.Bytes(1)[31], 18);
    clock.SetServer(kNow + 1500);
    Provider().AnnounceOpen("x");
    EXPECT_EQ(sent.Count(), 3u) << "the closing ones do not move the last opening";
    // This is 1000 ms after the opening announced at kNow + 1000. Had the closing at kNow + 1001
    // counted, only 999 ms would have passed and nothing would be sent.
    clock.SetServer(kNow + 2000);
    Provider().AnnounceOpen("x");
    EXPECT_EQ(sent.Count(), 4u);
    EXPECT_EQ(SentLength(3), 50);

    // The tick announces again when the action allows it, and is not taken.
    clock.SetServer(kNow + 3000);
    CTimeMsg tick(16, kNow + 3000, kNow + 3000);
    // The result is false although an announcement was sent, so the tick stays available to
    // whatever else handles it.
    EXPECT_FALSE(GH::IProcess::ms_pInstance->OnMessage(&tick));
    EXPECT_EQ(sent.Count(), 5u);
}

TEST_F(AuctionTest, TheIncomeAnswerMovesTheMoneyOrShowsTheRefusal)
{
    Of<IItem::IBag>().GetAccount()->Set(100);
    Own().GetAccount()->Set(700);
    // Results 1 and 2 are refusals: each shows its own line, and the 800 offered is not paid.
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_TakeIncome).U32(800).U8(1)));
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_TakeIncome).U32(800).U8(2)));
    EXPECT_EQ(Lines(), (Strings{Line(90), Line(107)}));
    EXPECT_EQ(Money(), 100u);
    // The sum would be 100 + 2000000000, which still fits 32 bits and is then cut to the limit of
    // 1000000000. The store's account is emptied whatever the amount was.
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_TakeIncome).U32(2000000000).U8(0)));
    EXPECT_EQ(Money(), 1000000000u) << "capped";
    EXPECT_EQ(StoreMoney(), 0u);
    EXPECT_EQ(Posted<AM::PCStoreRefresh>(), 1u);
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_TakeIncome).U32(5))) << "too short: taken, reported";
    EXPECT_EQ(Money(), 1000000000u);
}

TEST_F(AuctionTest, TheConsoleWordSetsUpOnlyWithoutAStore)
{
    CConsoleCommandMsg word("show_auction", {}, "show_auction");
    EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&word));
    EXPECT_EQ(Store().GetState(), GH::IAuction::kReady);
    EXPECT_EQ(Posted<AM::PCStoreShowUI>(), 1u);
    EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&word));
    // The records are not cleared between the two words, so a count that stays at 1 means that the
    // second word posted nothing.
    EXPECT_EQ(Posted<AM::PCStoreShowUI>(), 1u) << "outside None nothing";
}

TEST_F(AuctionTest, SettingUpIsRefusedWhileATalkEndsOrTheInventoryHasAMode)
{
    // Each obstacle is put up alone and taken away before the next one, so each refusal has a
    // single cause.
    GH::IWait::ms_pInstance->Block(GH::E_TYPE::END_TALK);
    Store().SetUpStore();
    EXPECT_EQ(Store().GetState(), GH::IAuction::kNone);
    GH::IWait::ms_pInstance->Release(GH::E_TYPE::END_TALK);
    UI().SetState(GH::IInven::kShop);
    Store().SetUpStore();
    EXPECT_EQ(Store().GetState(), GH::IAuction::kNone);
    UI().SetState(GH::IInven::kNormal);
    Store().SetUpStore();
    EXPECT_EQ(Store().GetState(), GH::IAuction::kReady);
    EXPECT_EQ(UI().IsWindowShown(), 1);
}

TEST_F(AuctionTest, OpeningIsRefusedInOrderAndAnEmptyNameBecomesTheCharacters)
{
    SetUp(false);
    UI().SetState(GH::IInven::kShop);
    Act(Packet::ActionType::ATTACK);
    Store().OpenStore("x");
    UI().SetState(GH::IInven::kNormal);
    Store().OpenStore("x");
    EXPECT_EQ(Lines(), (Strings{Line(96), Line(97, 6)}));
    EXPECT_EQ(sent.Count(), 0u);

    // The clock and the standing action move on together by 6000 ms, after which the opening is no
    // longer refused.
    clock.SetServer(kNow + 6000);
    Act(Packet::ActionType::STAND, kNow + 6000);
    // An empty name is replaced by the character's name followed by text 98, which gives
    // Hero0:110:98.
    Store().OpenStore("");
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.Bytes(0).data() + 16)), "Hero0:110:98");
}

TEST_F(AuctionTest, TheOpeningAnswerOpensTheStoreUnlessRefused)
{
    struct Case {
        std::uint8_t result;
        Strings lines;
        std::uint32_t state;
    };
    // Only result 2 keeps the store from opening. Result 1 shows a line but opens it all the same,
    // and a result with no meaning of its own, such as 9, counts as success.
    const Case cases[] = {
        {2, {Line(64)}, GH::IAuction::kReady},
        {1, {Line(65)}, GH::IAuction::kSell},
        {0, {}, GH::IAuction::kSell},
        {9, {}, GH::IAuction::kSell},
    };
    std::uint32_t now = kNow;
    for (const Case& c : cases) {
        SetUp(false);
        Store().OpenStore("Stall");
        // Each case moves the clock by 2000 ms. Without this the announcement would fall within
        // 1000 ms of the one before it, and the count of 1 below would fail.
        now += 2000;
        clock.SetServer(now);
        Clear();
        EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_OpenStore).U8(c.result)));
        EXPECT_EQ(Lines(), c.lines) << int(c.result);
        EXPECT_EQ(Store().GetState(), c.state) << int(c.result);
        EXPECT_FALSE(Waiting());
        if (c.state == GH::IAuction::kSell) {
            EXPECT_EQ(Mode(), GH::IInven::kAuction);
            EXPECT_EQ(GameState(), GH::IGameState::kStore);
            ASSERT_EQ(sent.Count(), 1u) << "announced";
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.Bytes(0).data() + 48)), "Stall");
        } else {
            EXPECT_EQ(sent.Count(), 0u);
        }
        Store().Close();
        // The game state is set back by hand so that every case starts from play.
        GH::IGameState::ms_pInstance->SetState(GH::IGameState::kPlay);
    }
}

TEST_F(AuctionTest, AnEntryAnswerStoresTheCursorItemAtThePendingPlaceWithItsPrice)
{
    SetUp(false);
    IItem* tonic = Make(Rows::kTonic, 3);
    Hold(tonic);
    Store().StorePlace(kStoreCell);
    Post(AM::AnswerPrice(250));
    // The answer brings just a result. The place and the price come from the request before it,
    // and the item from the cursor, so the item must still be held when the answer arrives.
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_EntryItem).U8(0)));
    EXPECT_EQ(Own().GetItem(kStoreCell), tonic);
    EXPECT_EQ(tonic->GetPrice(), 250);
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(Store().GetStorePrice(kStoreCell), 250u);
    StorePlace found;
    EXPECT_TRUE(Store().FindStoreItem(tonic, found));
    EXPECT_EQ(Store().FirstStoreItem(), tonic);
    // Next continues from where First stopped and gives null after the last item, here after the
    // only one.
    EXPECT_EQ(Store().NextStoreItem(), nullptr);

    // A place the store refuses sends the item back to the cursor.
    IItem* sword = Make(Items::kSword);
    Hold(sword);
    Store().StorePlace({0, 3, 3});
    Post(AM::AnswerPrice(1));
    // The tonic goes in after the request, so the place is free when it is asked for and blocked
    // when the answer comes: the sword at y 3 would also cover y 4.
    Stored({0, 3, 4}, Rows::kTonic, 5);
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_EntryItem).U8(0)));
    EXPECT_EQ(Held(), sword);

    Clear();
    // The lines of all three results are gathered and compared in order, so an extra line from any
    // of them fails the test.
    for (std::uint8_t result : {4, 5, 7})
        EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_EntryItem).U8(result)));
    EXPECT_EQ(Lines(), (Strings{Line(101), Line(102)}));
    EXPECT_EQ(debugOutput, (Strings{"SA_EntryItem : COUNT_OVER\n", "SA_EntryItem : COUNT_OVER\n"}));
}

TEST_F(AuctionTest, ARemoveAnswerPutsTheStoredItemOnTheCursor)
{
    SetUp(false);
    IItem* tonic = Stored(kStoreCell, Rows::kTonic, 10);
    Store().StorePlace(kStoreCell);
    // The answer names no place. The item is found through the place kept from the StorePlace call
    // before it.
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_RemoveItem).U8(0)));
    EXPECT_EQ(Held(), tonic);
    EXPECT_EQ(Own().GetItem(kStoreCell), nullptr);
    Clear();
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_RemoveItem).U8(2)));
    EXPECT_EQ(Lines(), Strings{Line(54)});
}

TEST_F(AuctionTest, ClosingTheOwnOpenStoreReturnsToReadyWithItsItems)
{
    SetUp(true);
    IItem* tonic = Stored(kStoreCell, Rows::kTonic, 10);
    // The packet carries the owner first and then the result. In Sell it acts only when the owner
    // is the player's own character.
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_RemoveStore).U32(kOwnerId).U8(0)));
    EXPECT_EQ(Store().GetState(), GH::IAuction::kSell) << "another owner's store: taken, nothing more";
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_RemoveStore).U32(kOwnId).U8(0)));
    EXPECT_EQ(Store().GetState(), GH::IAuction::kReady);
    // Going back to Ready does not empty the store, so it can be opened again with the same goods.
    EXPECT_EQ(Own().GetItem(kStoreCell), tonic);
    EXPECT_EQ(Mode(), GH::IInven::kNormal);
    EXPECT_EQ(GameState(), GH::IGameState::kPlay);
    EXPECT_EQ(Posted<AM::PCStoreHideUI>(), 0u);
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Bytes(0)[31], 18) << "the closing announcement";
}

TEST_F(AuctionTest, ASoldItemLeavesTheStoreAndPaysTheIncome)
{
    SetUp(true);
    Stored(kStoreCell, Rows::kTonic, 10);
    // The account is 1000 below the limit, so a sale of 5000 would reach 1000004000 and is cut to
    // 1000000000.
    Own().GetAccount()->Set(999999000);
    EXPECT_TRUE(Offer(BuyAnswer(5000, kStoreCell, 0, 0)));
    EXPECT_EQ(Own().GetItem(kStoreCell), nullptr);
    EXPECT_EQ(StoreMoney(), 1000000000u) << "capped";
    ASSERT_EQ(chat.lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line and leaves the text after it open.
    EXPECT_EQ(chat.lines[0].second.rfind("0:110:106 ", 0), 0u) << chat.lines[0].second;
    EXPECT_EQ(Store().GetIncome(), 1000000000u);

    // A place outside the grid is taken, reported, and changes nothing.
    Clear();
    // The place is on page 1, which the store's grid does not have.
    EXPECT_TRUE(Offer(BuyAnswer(5, {1, 3, 2}, 0, 0)));
    EXPECT_EQ(debugOutput, Strings{"SA_BuyItem: no store place (1, 3, 2)\n"});
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(AuctionTest, VisitingEntersOnAnyResultButTheRefusals)
{
    for (std::uint8_t result : {1, 2, 3}) {
        Store().Visit(kOwnerId);
        EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_EnterStore).U8(result)));
        EXPECT_EQ(Store().GetState(), GH::IAuction::kNone);
        // A refused visit leaves the state at None, but the inventory mode was already changed by
        // the request; closing restores it for the next round.
        Store().Close();
    }
    EXPECT_EQ(Lines(), (Strings{Line(94), Line(93), Line(94)}));
    Store().Visit(kOwnerId);
    // This answer has no name after the result. It is accepted and the store name is then empty.
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_EnterStore).U8(0)));
    EXPECT_EQ(Store().GetState(), GH::IAuction::kBuy);
    EXPECT_EQ(Store().GetStoreName(), "");
    EXPECT_EQ(GameState(), GH::IGameState::kStore);
    EXPECT_EQ(Mode(), GH::IInven::kAuction);
    Store().Close();
    // A long name is cut at 24 bytes, never inside a character.
    Store().Visit(kOwnerId);
    // The 23 letters and the two-byte character make 25 bytes. A cut at 24 would split that
    // character, so it is dropped whole and 23 bytes remain.
    const std::string name = std::string(23, 'a') + "\xC3\xA9" + "zz";
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_EnterStore).U8(0).Skip(3).Text(name)));
    EXPECT_EQ(Store().GetStoreName(), std::string(23, 'a'));
}

// A cut-short answer to an item request is taken without acting on it, and it ends the wait, which
// has no time-out of its own.
TEST_F(AuctionTest, ACutShortAnswerEndsTheItemWaitAndChangesNothingElse)
{
    struct Case {
        std::uint32_t state;
        std::uint32_t opcode;
        std::uint32_t bytes;
    };
    const Case cases[] = {
        {GH::IAuction::kNone, AUCTIONPACKETS::SA_EnterStore, 0},   {GH::IAuction::kReady, AUCTIONPACKETS::SA_OpenStore, 0},
        {GH::IAuction::kReady, AUCTIONPACKETS::SA_EntryItem, 0},   {GH::IAuction::kReady, AUCTIONPACKETS::SA_RemoveItem, 0},
        {GH::IAuction::kBuy, AUCTIONPACKETS::SA_BuyItem, 4},
    };
    for (const Case& c : cases) {
        if (c.state == GH::IAuction::kReady)
            SetUp(false);
        else if (c.state == GH::IAuction::kBuy)
            Enter();
        ASSERT_EQ(Store().GetState(), c.state);
        // The wait is blocked directly instead of through a request, so all answers are tested
        // from the same starting point.
        GH::IWait::ms_pInstance->Block(GH::E_TYPE::ITEM);
        Clear();
        EXPECT_TRUE(Offer(PacketBuilder(c.opcode).Skip(c.bytes))) << std::hex << c.opcode;
        EXPECT_FALSE(Waiting()) << std::hex << c.opcode;
        EXPECT_EQ(Store().GetState(), c.state) << std::hex << c.opcode;
        EXPECT_TRUE(chat.lines.empty()) << std::hex << c.opcode;
        Store().Close();
        GH::IGameState::ms_pInstance->SetState(GH::IGameState::kPlay);
    }

    // The close answer of an open store is the own one by its owner id: with the result cut off
    // it still ends the wait; one cut before the owner, or another owner's, ends nothing.
    SetUp(true);
    // The first packet has two bytes where the owner needs four; the second has a whole owner, but
    // not the player's.
    const PacketBuilder notOwn[] = {PacketBuilder(AUCTIONPACKETS::SA_RemoveStore).U16(0),
                                    PacketBuilder(AUCTIONPACKETS::SA_RemoveStore).U32(kOwnerId)};
    Store().CloseStore();
    ASSERT_TRUE(Waiting());
    for (const PacketBuilder& packet : notOwn) {
        // Clear does not touch the logs, so they are emptied here to count one report for each
        // packet.
        kernel.logs.clear();
        EXPECT_TRUE(Offer(packet));
        EXPECT_TRUE(Waiting());
        EXPECT_EQ(kernel.logs.size(), 1u) << "reported as malformed";
    }
    kernel.logs.clear();
    // The owner can be read and is the player's own, which is enough to end the wait. Without a
    // result the store does not close and stays in Sell.
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_RemoveStore).U32(kOwnId)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(kernel.logs.size(), 1u) << "reported as malformed";
    EXPECT_EQ(Store().GetState(), GH::IAuction::kSell);
    EXPECT_EQ(Mode(), GH::IInven::kAuction);
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(AuctionTest, TheStoreContentsFillTheVisitedStoreOrAreRefusedWhole)
{
    Enter();
    EXPECT_TRUE(Offer(Contents({{kStoreCell, Rows::kTonic}, {{0, 0, 0}, Items::kSword}})));
    EXPECT_EQ(Visited().Count(), 2);
    EXPECT_EQ(Store().GetStorePrice(kStoreCell), 500u);
    EXPECT_EQ(Store().GetIncome(), 0u);
    // The item descriptions read the visited store's prices through the same provider.
    GH::IStorePrices& prices = *GH::IStorePrices::ms_pInstance;
    EXPECT_EQ(prices.GetState(), GH::IAuction::kBuy);
    EXPECT_TRUE(prices.FindStoreItem(Visited().GetItem(kStoreCell)));
    EXPECT_EQ(prices.GetStorePrice(Visited().GetItem(kStoreCell)), 500u);
    // The search goes by the item object itself: another tonic of the same kind is not in the
    // store and is not found.
    EXPECT_FALSE(prices.FindStoreItem(Make(Rows::kTonic)));
    EXPECT_TRUE(Offer(PacketBuilder(kStoreContents).Skip(8).U8(0).U8(1)));
    EXPECT_EQ(Lines(), Strings{Line(60, 6)});
    // Enter cleared the records, so the two refreshes come from the filled contents and from the
    // refused ones.
    EXPECT_EQ(Posted<AM::PCStoreRefresh>(), 2u);
}

TEST_F(AuctionTest, BuyingAsksFirstThenPaysAndDeliversToTheCursorOrTheBag)
{
    Enter({{kStoreCell, Rows::kTonic}, {{0, 5, 0}, Items::kSword}});
    SetMoney(10000);
    // Choosing an item in a visited store sends nothing; it posts the question, and the answer to
    // that sends the purchase.
    Store().StorePlace(kStoreCell);
    EXPECT_EQ(Posted<AM::AskBuy>(), 1u);
    EXPECT_TRUE(Post(AM::AnswerBuy()));
    ASSERT_EQ(sent.Count(), 1u);
    // The last byte is the destination asked for, 0 for the cursor because nothing is held.
    EXPECT_EQ(sent.Bytes(0), PacketBuilder(AUCTIONPACKETS::CQ_BuyItem).U32(kOwnerId).U8(0).U8(3).U8(2).U8(0).Length(24).Time(kNow).Wire());
    // The pointer is taken before the answer, because afterwards the item is no longer at this
    // place.
    IItem* tonic = Visited().GetItem(kStoreCell);
    EXPECT_TRUE(Offer(BuyAnswer(500, kStoreCell, 0, 0)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Held(), tonic);
    EXPECT_EQ(Money(), 9500u);

    // With the tonic held, the answer asks for the bag.
    Clear();
    Store().StorePlace({0, 5, 0});
    EXPECT_EQ(Posted<AM::AskBuy>(), 0u) << "nothing with an item held";
    Provider().GetBuy().StorePlace({0, 5, 0});
    Of<IItem::ICursor>().Close();
    // The place is chosen with an empty cursor and an item is picked up before the question is
    // answered. The destination is therefore settled when the request is sent: byte 23 is now 1.
    Store().StorePlace({0, 5, 0});
    Hold(Make(Rows::kTonic));
    EXPECT_TRUE(Post(AM::AnswerBuy()));
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(sent.Bytes(0)[23], 1);
    IItem* sword = Visited().GetItem({0, 5, 0});
    EXPECT_TRUE(Offer(BuyAnswer(500, {0, 5, 0}, 0, 1)));
    IItem::IPackage::Place inBag;
    // Destination 1 may also equip the sword, so slot 4 of the suit is accepted as well as a place
    // in the bag.
    EXPECT_TRUE(Of<IItem::IBag>().FindItemPlace(sword, inBag) || Of<IItem::ISuit>().GetItem(4) == sword);
}

TEST_F(AuctionTest, ABuyThatCannotBeDeliveredLeavesTheItemInTheVisitedStore)
{
    Enter({{kStoreCell, Rows::kTonic}});
    IItem* tonic = Visited().GetItem(kStoreCell);
    // The held sword blocks destination 0, and 7 is no known destination. In both cases the tonic
    // must stay where it is instead of being lost between two owners.
    Hold(Make(Items::kSword));
    for (std::uint8_t destination : {0, 7}) {
        EXPECT_TRUE(Offer(BuyAnswer(0, kStoreCell, 0, destination)));
        EXPECT_EQ(Visited().GetItem(kStoreCell), tonic) << int(destination);
    }
    // Result 2 takes the item out of the visited store although nothing is delivered, because the
    // offer no longer exists.
    EXPECT_TRUE(Offer(BuyAnswer(0, kStoreCell, 2, 0)));
    EXPECT_EQ(Visited().GetItem(kStoreCell), nullptr) << "sold out: gone";
    EXPECT_TRUE(Offer(BuyAnswer(0, kStoreCell, 4, 0)));
    EXPECT_EQ(Lines(), (Strings{Line(59), Line(55)}));
}

TEST_F(AuctionTest, LeavingOrTheOwnersCloseEndsTheVisit)
{
    Enter({{kStoreCell, Rows::kTonic}});
    // During a visit the owner that counts is the visited one, so here the player's own id is the
    // foreign one.
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_RemoveStore).U32(kOwnId).U8(0)));
    EXPECT_EQ(Store().GetState(), GH::IAuction::kBuy) << "another owner: taken, nothing more";
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_RemoveStore).U32(kOwnerId).U8(0)));
    EXPECT_EQ(Store().GetState(), GH::IAuction::kNone);
    EXPECT_EQ(Visited().Count(), 0);
    EXPECT_EQ(Lines(), Strings{Line(92)});
    EXPECT_EQ(GameState(), GH::IGameState::kPlay);
    EXPECT_EQ(Mode(), GH::IInven::kNormal);

    Enter({{kStoreCell, Rows::kTonic}});
    Store().CloseStore();
    // The leave answer has no body; its arrival alone ends the visit.
    EXPECT_TRUE(Offer(PacketBuilder(AUCTIONPACKETS::SA_LeaveStore)));
    EXPECT_EQ(Store().GetState(), GH::IAuction::kNone);
    EXPECT_EQ(Visited().Count(), 0);
    EXPECT_FALSE(Waiting());
    // Enter cleared the records, so this one message belongs to the leaving and not to the visit
    // that ended before.
    EXPECT_EQ(Posted<AM::PCStoreHideUI>(), 1u);
}

TEST_F(AuctionTest, CloseReturnsToNoneFromAnyStateWithoutSending)
{
    SetUp(true);
    UI().SetState(GH::IInven::kAuction);
    Store().Close();
    EXPECT_EQ(Store().GetState(), GH::IAuction::kNone);
    EXPECT_EQ(Mode(), GH::IInven::kNormal);
    EXPECT_EQ(Posted<AM::PCStoreHideUI>(), 1u);
    // Unlike CloseStore, Close works locally: it sends neither a request nor a closing
    // announcement, even from Sell.
    EXPECT_EQ(sent.Count(), 0u);
    // In None the packet is not taken, and Offer therefore reports false.
    EXPECT_FALSE(Offer(BuyAnswer(0, kStoreCell, 0, 0))) << "no state takes a sale outside a store";
}

TEST_F(AuctionTest, OpeningAShopOrTheStorageClosesTheStoreBeforeSettingTheirMode)
{
    const struct {
        PacketBuilder open;
        std::uint32_t mode;
    } cases[] = {
        {PacketBuilder(SHOPPACKETS::SN_Open).U32(3).U16(1), GH::IInven::kShop},
        {PacketBuilder(STORAGEPACKETS::SN_Open), GH::IInven::kStorage},
    };
    for (const auto& c : cases) {
        SetUp(false);
        EXPECT_TRUE(Offer(c.open));
        EXPECT_EQ(Store().GetState(), GH::IAuction::kNone);
        EXPECT_EQ(Posted<AM::PCStoreHideUI>(), 1u);
        // Closing the store sets the normal mode. If it came after the shop or the storage had set
        // theirs, it would overwrite that mode.
        EXPECT_EQ(Mode(), c.mode) << "the store's close comes first";
        // The normal mode has to be restored, or setting up the store for the next case would be
        // refused.
        UI().SetState(GH::IInven::kNormal);
    }
}

} // namespace
} // namespace InvenFixture
