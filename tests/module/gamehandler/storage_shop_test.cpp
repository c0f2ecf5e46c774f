// The NPC storage and shop: their requests, the server's openings and closings, the storage's
// moves with their fee, the money moves, and the shop's purchases and sales.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "inven_fixture.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/shop.h"
#include "module/gamehandler/storage.h"
#include "module/system/console/commandmsg.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/ishop.h"
#include "share/logicobject/article/item/istorage.h"
#include "share/logicprocess/perform/item.h"
#include "share/packet/catalogue.h"

namespace InvenFixture {
namespace {

using Strings = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;
// The storage fee for each cell of an item. The armour of 2 x 3 cells has 6 of them, so taking it
// out costs 6 * 7 = 42.
constexpr std::uint32_t kPerUnit = 7;

// Gives the name from the item's table row, so that expected chat lines follow the table. The item
// must have a row, since the pointer is followed unchecked.
std::string NameOf(const IItem* item) { return item->GetRow()->strName.c_str(); }

class ServiceTest : public InvenTest {
protected:
    // The shop tests inherit this too, since ShopTest adds no set-up of its own.
    void SetUp() override
    {
        InvenTest::SetUp();
        SetStorageCost(kPerUnit);
    }

    static GH::IStorage::IUIHandler& Storage() { return *GH::IStorage::IUIHandler::ms_pInstance; }
    static GH::IShop::IUIHandler& Shop() { return *GH::IShop::IUIHandler::ms_pInstance; }
    IItem::IStorage& Stored() { return Of<IItem::IStorage>(); }
    // Puts the item straight into the storage, with no request and no answer, so a test can begin
    // with stored goods before any move. The check is an EXPECT because gtest's ASSERT macros need
    // a function that returns void, and this one returns the item. The caller still has to check
    // the results that depend on the place.
    IItem* InStorage(std::uint16_t index, Place place, std::uint8_t stack = 0)
    {
        IItem* item = Make(index, stack);
        EXPECT_TRUE(Stored().PutItem(place, item));
        return item;
    }
    // The cursor has to accept the item, so a test that holds a second one empties the cursor
    // first, by a sale or by PopArticle. A failed ASSERT leaves just this helper; the test body
    // goes on.
    void Hold(IItem* item) { ASSERT_TRUE(Of<IItem::ICursor>().PutArticle(item)); }
    // Sends a console word without arguments through the whole handler chain, which must take it.
    void Word(const std::string& word)
    {
        CConsoleCommandMsg command(word, {}, word);
        EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&command)) << word;
    }
    static std::int32_t GameState() { return GH::IGameState::ms_pInstance->GetState(); }
    // Returns what follows the 16 header bytes of a sent packet. The packet must have at least
    // those 16 bytes, or the start would lie past the end. The bytes are held in one local so that
    // both iterators belong to the same vector.
    Bytes Payload(std::size_t index) const
    {
        const Bytes bytes = sent.Bytes(index);
        return Bytes(bytes.begin() + 16, bytes.end());
    }
    // Sends a move of the place and clears what it posted, so that its answer can be offered.
    void Move(Place place)
    {
        Storage().CQ_Change(place);
        // The answer that the test offers next is meant to end this wait, so a wait has to be
        // running here.
        ASSERT_TRUE(Waiting());
        chat.lines.clear();
        kernel.posted.clear();
        events.calls.clear();
    }
    // Counts by walking the bag to the null that ends it. Next takes no position, so the bag
    // itself keeps the place of the walk; don't call this in the middle of another walk over the
    // bag.
    int BagCount()
    {
        int count = 0;
        for (IItem* item = Of<IItem::IBag>().First(); item != nullptr; item = Of<IItem::IBag>().Next())
            ++count;
        return count;
    }
    // Reads the account inside the storage itself, which gives an independent check on the amount
    // the window reports through GetMoney.
    std::uint32_t StoredMoney() { return *Stored().GetAccount()->Get(); }
};

TEST_F(ServiceTest, StorageRequestsCarryTheirFieldsAndKeepTheirTargets)
{
    // The send member is a plain function pointer, so the lambdas in the table can't capture
    // anything. That works because Storage() is static and needs no fixture object.
    struct Case {
        const char* name;
        void (*send)();
        std::uint32_t opcode;
        Bytes payload;
    };
    // Numbers travel with the lowest byte first: 1234567 is 0x0012d687 and goes out as 87 d6 12
    // 00, and 258 is 0x0102 and goes out as 02 01 00 00. A move sends page, x and y, then one zero
    // byte that brings it to four.
    const Case cases[] = {
        {"move", [] { Storage().CQ_Change({1, 4, 9}); }, 0x050b0001, {1, 4, 9, 0}},
        {"deposit", [] { Storage().CQ_SaveMoney(1234567); }, 0x050b0003, {0x87, 0xd6, 0x12, 0x00}},
        {"withdrawal", [] { Storage().CQ_LOADMONEY(258); }, 0x050b0005, {0x02, 0x01, 0, 0}},
        {"close", [] { Storage().CQ_Close(); }, 0x050b0007, {}},
    };
    for (const Case& c : cases) {
        sent.Clear();
        c.send();
        ASSERT_EQ(sent.Count(), 1u) << c.name;
        EXPECT_EQ(SentOpcode(0), c.opcode) << c.name;
        EXPECT_EQ(SentLength(0), 16 + c.payload.size()) << c.name;
        EXPECT_EQ(Payload(0), c.payload) << c.name;
        EXPECT_TRUE(Waiting()) << c.name;
        // Ends the wait by hand, as no answer is offered here. Without this the next request in
        // the table would be blocked and send nothing.
        Release();
    }
    // The two fields outlive later requests: 258 comes from the withdrawal and 9 from the move at
    // the head of the table, and neither the money requests nor the close wiped the place.
    EXPECT_EQ(Storage().GetPending().dwAmount, 258u);
    EXPECT_EQ(Storage().GetPending().stPlace.byY, 9);

    // A blocked wait sends nothing and keeps what the request in flight remembered.
    Storage().CQ_SaveMoney(500);
    // Drops the packet of the 500 deposit, so that the count of 0 below speaks for the two blocked
    // calls alone.
    sent.Clear();
    Storage().CQ_SaveMoney(900);
    Storage().CQ_Change({0, 1, 1});
    EXPECT_EQ(sent.Count(), 0u);
    EXPECT_EQ(Storage().GetPending().dwAmount, 500u);
    EXPECT_EQ(Storage().GetPending().stPlace.byY, 9);
}

TEST_F(ServiceTest, TheServerOpensAndClosesTheStorage)
{
    Word("show_storagewnd");
    EXPECT_EQ(Posted<GH::Message::Storage::ShowUI>(), 1u);
    EXPECT_EQ(UI().GetState(), GH::IInven::kNormal) << "the word only shows the window";
    EXPECT_EQ(GameState(), GH::IGameState::kPlay);
    EXPECT_FALSE(Storage().IsShown());

    // The console word has already posted one ShowUI; if it stayed in the list, the count after
    // the server's opening would include it.
    kernel.posted.clear();
    ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SN_Open)));
    EXPECT_EQ(Posted<GH::Message::Storage::ShowUI>(), 1u);
    EXPECT_TRUE(Storage().IsShown());
    EXPECT_EQ(UI().GetState(), GH::IInven::kStorage);
    EXPECT_EQ(UI().IsWindowShown(), 1);
    EXPECT_EQ(GameState(), GH::IGameState::kStorage);

    // The request starts a wait and SA_Close ends it. The hidden window, the normal inventory
    // state and the return to play are all checked after that answer.
    Storage().CQ_Close();
    ASSERT_TRUE(Waiting());
    ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SA_Close)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Posted<GH::Message::Storage::HideUI>(), 1u);
    EXPECT_FALSE(Storage().IsShown());
    EXPECT_EQ(UI().GetState(), GH::IInven::kNormal);
    EXPECT_EQ(UI().IsWindowShown(), 0);
    EXPECT_EQ(GameState(), GH::IGameState::kPlay);
}

TEST_F(ServiceTest, LiftingAnItemCostsItsSizeAndPuttingOneInIsFree)
{
    SetMoney(1000);
    // A place is page, x, y. From its corner at x 0, y 0 on page 1 the armour reaches to x 1, y 2,
    // so the move below names the far corner of the item and must still find it.
    IItem* armour = InStorage(Rows::kArmour, {1, 0, 0});
    Move({1, 1, 2}); // a cell the 2 x 3 armour covers
    ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SA_Change).U8(0)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Held(), armour);
    // 6 cells at 7 each: 1000 - 42 = 958.
    EXPECT_EQ(Money(), 1000 - 6 * kPerUnit);
    // The line is a text reference followed directly by the item's name and a closing bracket.
    // Lifting uses text 30 and putting in uses text 31.
    EXPECT_EQ(Lines(), (Strings{"6|0:110:30" + NameOf(armour) + "]"}));
    EXPECT_EQ(Posted<GH::Message::Storage::RefreshAll>(), 1u);
    EXPECT_EQ(Posted<GH::Message::Inven::RefreshAll>(), 1u);

    // The answer has the same single result byte as before. What differs is the cursor: it now
    // holds the armour and the cell is free, so the same success means putting in.
    Move({0, 5, 5});
    ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SA_Change).U8(0)));
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(Stored().GetItem({0, 5, 5}), armour);
    EXPECT_EQ(Money(), 1000 - 6 * kPerUnit) << "nothing left the storage";
    EXPECT_EQ(Lines(), (Strings{"6|0:110:31" + NameOf(armour) + "]"}));
    // Move cleared the earlier calls, so this one belongs to the putting in.
    ASSERT_EQ(events.calls.size(), 1u);
    EXPECT_EQ(events.calls[0].args.at(0), 11u);
}

TEST_F(ServiceTest, ASwapCostsTheLeavingItemAndNothingStacks)
{
    SetMoney(1000);
    IItem* armour = InStorage(Rows::kArmour, {0, 0, 0});
    IItem* tonic = InStorage(Rows::kTonic, {0, 6, 6}, 5);
    Hold(Make(Items::kSword));
    // The sword on the cursor meets the armour in the cell, and the two change places. The fee
    // counts the 6 cells of the armour that leaves, not the sword that enters, so the money is
    // again 958.
    Move({0, 0, 0});
    ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SA_Change).U8(0)));
    EXPECT_EQ(Held(), armour);
    EXPECT_EQ(Money(), 1000 - 6 * kPerUnit);

    // Frees the cursor for the next item. The armour now lies neither in the cursor nor in the
    // storage, so the test has to give it back itself at the end.
    Of<IItem::ICursor>().PopArticle();
    Hold(Make(Rows::kTonic, 3));
    IItem* held = Held();
    // Both stacks are the same item, 3 on the cursor and 5 in the cell. Even after a success
    // answer they neither merge to 8 nor change places: the cursor keeps its own item and the
    // stored count stays 5.
    Move({0, 6, 6});
    ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SA_Change).U8(0)));
    EXPECT_EQ(Held(), held) << "stacks are not merged in the storage";
    EXPECT_EQ(tonic->GetRecord()->byStackCount, 5);
    EXPECT_EQ(Stored().GetItem({0, 6, 6}), tonic);
    Framework::Article::Item::GiveBack(armour);
}

TEST_F(ServiceTest, RefusedMovesShowTheirTextsAndChangeNothing)
{
    SetMoney(1000);
    IItem* armour = InStorage(Rows::kArmour, {0, 0, 0});
    // The texts don't follow the order of the results: 1 shows 34, 2 shows 32 and 3 shows 33.
    // Result 9 stands for a code without a text and leaves the chat empty.
    const std::pair<std::uint8_t, std::string> cases[] = {{1, "6|0:110:34"}, {2, "6|0:110:32"}, {3, "6|0:110:33"}, {9, ""}};
    for (const auto& [result, line] : cases) {
        Move({0, 0, 0});
        // Cleared in each round, so after the loop it holds just what the last case, result 9,
        // wrote. Keep that case last, or the check for the debug line would look at another
        // result.
        debugOutput.clear();
        ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SA_Change).U8(result)));
        EXPECT_FALSE(Waiting()) << int(result);
        EXPECT_EQ(Lines(), line.empty() ? Strings{} : Strings{line}) << int(result);
        EXPECT_EQ(Held(), nullptr);
        EXPECT_EQ(Stored().GetItem({0, 0, 0}), armour);
        EXPECT_EQ(Money(), 1000u);
    }
    EXPECT_NE(std::find(debugOutput.begin(), debugOutput.end(), "FALSE\n"), debugOutput.end());
    // An answer too short for its result is dropped but still ends the wait.
    Move({0, 0, 0});
    ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SA_Change)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Held(), nullptr);
}

TEST_F(ServiceTest, MoneyMovesTheRememberedAmount)
{
    SetMoney(1000);
    // The answer has no amount, just a result byte, so the 300 must come from the request: 1000 -
    // 300 = 700 in hand and 300 stored.
    Storage().CQ_SaveMoney(300);
    ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SA_SaveMoney).U8(0)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Money(), 700u);
    EXPECT_EQ(StoredMoney(), 300u);
    EXPECT_EQ(Storage().GetMoney(), 300u);

    // The withdrawal runs the other way: 700 + 100 = 800 in hand and 300 - 100 = 200 stored.
    Storage().CQ_LOADMONEY(100);
    ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SA_LoadMoney).U8(0)));
    EXPECT_EQ(Money(), 800u);
    EXPECT_EQ(StoredMoney(), 200u);

    chat.lines.clear();
    // Both refused requests remember 50, yet neither amount is applied. Text 35 belongs to the
    // withdrawal and 36 to the deposit, in the order they are refused.
    Storage().CQ_LOADMONEY(50);
    ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SA_LoadMoney).U8(1)));
    Storage().CQ_SaveMoney(50);
    ASSERT_TRUE(Offer(PacketBuilder(STORAGEPACKETS::SA_SaveMoney).U8(1)));
    EXPECT_EQ(Lines(), (Strings{"6|0:110:35", "6|0:110:36"}));
    EXPECT_EQ(Money(), 800u);
    EXPECT_EQ(StoredMoney(), 200u);
}

TEST_F(ServiceTest, TheStoredItemsAreListedWithTheirPlaces)
{
    IItem* first = InStorage(Items::kSword, {0, 3, 1});
    // Lies on another page than the first item, which shows that the walk below covers the pages
    // together and not just the one in view.
    IItem* second = InStorage(Items::kPotion, {1, 9, 9}, 4);
    GH::IStorage::StorageEntry entry = Storage().FirstItem();
    EXPECT_EQ(entry.pItem, first);
    EXPECT_EQ(entry.stPlace.byX, 3);
    entry = Storage().NextItem();
    EXPECT_EQ(entry.pItem, second);
    EXPECT_EQ(entry.stPlace.byPage, 1);
    // Entries come back by value, so the end of the list is marked by a null item inside the
    // entry.
    EXPECT_EQ(Storage().NextItem().pItem, nullptr);
    Storage().SetPage(1);
    EXPECT_EQ(Storage().GetPage(), 1);
    EXPECT_EQ(Posted<GH::Message::Storage::RefreshAll>(), 1u);
}

// ---- The shop ----

constexpr std::uint32_t kNpc = 0x00030003;
constexpr std::uint16_t kShop = 1; // the standard shop: tab 0 sells item set 1, tab 1 nothing yet

// Adds the shop's opening and the building of purchase answers to the storage fixture, whose
// helpers for the cursor, bag and packets the shop tests reuse.
class ShopTest : public ServiceTest {
protected:
    // Opens the shop as the server would, then drops the messages and chat lines this caused. The
    // sent packets are left alone: the request test counts them from 0, so opening must not send
    // anything.
    void Open()
    {
        ASSERT_TRUE(Offer(PacketBuilder(SHOPPACKETS::SN_Open).U32(kNpc).U16(kShop)));
        kernel.posted.clear();
        chat.lines.clear();
    }
    // SA_BUY with the money, result, destination and the record of an item of the index.
    static PacketBuilder Bought(std::uint32_t money, std::uint8_t result, std::uint8_t destination, std::uint16_t index)
    {
        Framework::Article::ItemRecord record;
        record.wIndex = index;
        record.dwSerialNumber = 55;
        std::uint8_t raw[Framework::Article::ItemRecord::kRawSize];
        record.WriteRaw(raw);
        // Money, result, destination and two zero bytes make 8 bytes ahead of the record. The
        // record goes through WriteRaw, so the packet holds its raw form and not the struct's
        // layout in memory.
        return PacketBuilder(SHOPPACKETS::SA_BUY).U32(money).U8(result).U8(destination).U16(0).Bytes(raw, sizeof raw);
    }
};

TEST_F(ShopTest, OpeningListsTheGoodsWithTheirBuyPrices)
{
    Word("show_storewnd");
    EXPECT_EQ(Posted<GH::Message::Shop::ShowUI>(), 1u);
    EXPECT_EQ(UI().GetState(), GH::IInven::kNormal) << "the word only shows the window";
    kernel.posted.clear();

    ASSERT_TRUE(Offer(PacketBuilder(SHOPPACKETS::SN_Open).U32(kNpc).U16(kShop)));
    EXPECT_EQ(Posted<GH::Message::Shop::ShowUI>(), 1u);
    EXPECT_EQ(UI().GetState(), GH::IInven::kShop);
    EXPECT_EQ(UI().IsWindowShown(), 1);
    EXPECT_EQ(GameState(), GH::IGameState::kShop);
    ASSERT_EQ(Shop().GetCount(), 2u);
    for (std::uint32_t i = 0; i < Shop().GetCount(); ++i) {
        const GH::IShop::ShopEntry entry = Shop().GetEntry(i);
        ASSERT_NE(entry.pItem, nullptr);
        EXPECT_EQ(entry.stPlace.byPage, 0);
        EXPECT_EQ(entry.dwPrice, Framework::Perform::BuyPrice(kShop, 0, entry.pItem));
        // Starts at a wrong value so that a lookup which left it untouched would show, unless the
        // price itself were 1.
        std::uint32_t price = 1;
        EXPECT_TRUE(Shop().FindPrice(entry.pItem, price));
        EXPECT_EQ(price, entry.dwPrice);
    }
    std::uint32_t price = 1;
    // An item from the player's bag is not among the shop's entries. The lookup must then report
    // failure and also overwrite the 1 with 0.
    EXPECT_FALSE(Shop().FindPrice(InBag(Items::kSword, kCell), price));
    EXPECT_EQ(price, 0u);

    // Opened again, the shop lists its goods once.
    ASSERT_TRUE(Offer(PacketBuilder(SHOPPACKETS::SN_Open).U32(kNpc).U16(kShop)));
    EXPECT_EQ(Shop().GetCount(), 2u);

    // Offered with no close request before it, so the closing does not depend on a wait. It
    // empties both the list of entries and the shop's own store of items.
    ASSERT_TRUE(Offer(PacketBuilder(SHOPPACKETS::SA_Close)));
    EXPECT_EQ(Posted<GH::Message::Shop::HideUI>(), 1u);
    EXPECT_EQ(UI().GetState(), GH::IInven::kNormal);
    EXPECT_EQ(GameState(), GH::IGameState::kPlay);
    EXPECT_EQ(Shop().GetCount(), 0u);
    EXPECT_EQ(Of<IItem::IShop>().First(), nullptr);
}

TEST_F(ShopTest, ShopRequestsCarryTheShopAndThePlace)
{
    Open();
    const GH::IShop::ShopEntry entry = Shop().GetEntry(1);
    Shop().CQ_Buy(entry, 3);
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), 0x050a0001u);
    // 16 header bytes and 12 of payload: 4 for the NPC, 2 for the shop, 3 for page, x and y, 1 for
    // the count of 3, and 2 zero bytes.
    EXPECT_EQ(SentLength(0), 28);
    EXPECT_EQ(Payload(0), (Bytes{0x03, 0, 0x03, 0, kShop, 0, entry.stPlace.byPage, entry.stPlace.byX, entry.stPlace.byY, 3, 0, 0}));
    EXPECT_TRUE(Waiting());
    // While the purchase waits, the close reports the refusal by its return value. The sale
    // returns nothing, so the unchanged packet count has to show that it was held back.
    EXPECT_FALSE(Shop().CQ_Close()) << "blocked";
    Shop().CQ_Sell();
    EXPECT_EQ(sent.Count(), 1u);
    Release();

    Shop().CQ_Sell();
    EXPECT_EQ(SentOpcode(1), 0x050a0003u);
    // 16 + 8: the NPC, the shop and two zero bytes. The request names no item.
    EXPECT_EQ(SentLength(1), 24);
    EXPECT_EQ(Payload(1), (Bytes{0x03, 0, 0x03, 0, kShop, 0, 0, 0}));
    Release();
    EXPECT_TRUE(Shop().CQ_Close());
    EXPECT_EQ(SentOpcode(2), 0x050a0005u);
    EXPECT_EQ(SentLength(2), 16);
}

TEST_F(ShopTest, APurchaseGoesWhereTheServerSaid)
{
    Open();
    SetMoney(5000);
    Shop().CQ_Buy(Shop().GetEntry(0), 1);
    // Destination 0 is the cursor. The money becomes the 4000 named in the answer; it is not
    // reckoned from the price of the goods.
    ASSERT_TRUE(Offer(Bought(4000, 0, 0, Items::kSword)));
    EXPECT_FALSE(Waiting());
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(Held()->GetIndex(), Items::kSword);
    EXPECT_EQ(Money(), 4000u);
    EXPECT_EQ(appearance.refreshes, 1);

    // Destination 1 is the bag. No request came before this answer, and it is applied all the
    // same.
    ASSERT_TRUE(Offer(Bought(3000, 0, 1, Items::kPotion)));
    IItem::IPackage::Place place;
    IItem* potion = Of<IItem::IBag>().First();
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->GetIndex(), Items::kPotion);
    EXPECT_TRUE(Of<IItem::IBag>().FindItemPlace(potion, place));
    EXPECT_EQ(Money(), 3000u);

    // Another destination places nothing and keeps the money, but still redraws.
    kernel.posted.clear();
    // The answer names 1 as the money, which must be ignored along with the potion: 3000 stays,
    // and the bag still has the one potion from before.
    ASSERT_TRUE(Offer(Bought(1, 0, 2, Items::kPotion)));
    EXPECT_EQ(Money(), 3000u);
    EXPECT_EQ(BagCount(), 1);
    EXPECT_EQ(Posted<GH::Message::Inven::RefreshAll>(), 1u);
    EXPECT_EQ(Lines(), Strings{});
}

TEST_F(ShopTest, APurchaseThatCannotBePlacedIsReportedAndKeepsTheServersMoney)
{
    Open();
    SetMoney(5000);
    // The cursor is occupied, so a purchase sent to destination 0 has nowhere to go. The money
    // still follows the answer.
    Hold(Make(Items::kShield));
    ASSERT_TRUE(Offer(Bought(4000, 0, 0, Items::kSword)));
    EXPECT_EQ(Held()->GetIndex(), Items::kShield) << "the cursor keeps its item";
    EXPECT_NE(std::find(debugOutput.begin(), debugOutput.end(), "bSuccess\n"), debugOutput.end());
    EXPECT_EQ(Money(), 4000u);

    // Cleared so that the second report is known to come from the second purchase, which fails for
    // another reason: index 9999 is no known item.
    debugOutput.clear();
    ASSERT_TRUE(Offer(Bought(3000, 0, 1, 9999)));
    EXPECT_EQ(BagCount(), 0) << "an unknown item does not open";
    EXPECT_NE(std::find(debugOutput.begin(), debugOutput.end(), "bSuccess\n"), debugOutput.end());
    EXPECT_EQ(Money(), 3000u);
}

TEST_F(ShopTest, RefusedPurchasesShowTheirTextsAndEffects)
{
    Open();
    SetMoney(5000);
    struct Case {
        std::uint8_t result;
        const char* line;
        std::vector<EffectCall> effects;
    };
    // Results 3 and 2 fire the same event, 22, with a different second argument, 1 and 4. Result 7
    // has a text but no event, so its list of calls must stay empty.
    const Case cases[] = {
        {3, "6|0:110:87", {{"FireEvent", {22, 1, 0, 0, 0}}}},
        {2, "6|0:110:10", {{"FireEvent", {22, 4, 0, 0, 0}}}},
        {7, "6|0:110:88", {}},
    };
    for (const Case& c : cases) {
        chat.lines.clear();
        events.calls.clear();
        // Each answer ends its wait, so every round needs a new request. The answers name 1 as the
        // money, and the 5000 left in hand shows that a refusal ignores it.
        Shop().CQ_Buy(Shop().GetEntry(0), 1);
        ASSERT_TRUE(Offer(Bought(1, c.result, 0, Items::kSword)));
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(Lines(), Strings{c.line});
        EXPECT_EQ(events.calls, c.effects);
        EXPECT_EQ(Held(), nullptr);
        EXPECT_EQ(Money(), 5000u);
    }
    // Shorter than its item record: dropped, the wait ends.
    Shop().CQ_Buy(Shop().GetEntry(0), 1);
    // Its result 0 and destination 0 would mean a purchase into the cursor, but it stops before
    // the record, so neither the item nor the money may be applied.
    ASSERT_TRUE(Offer(PacketBuilder(SHOPPACKETS::SA_BUY).U32(1).U8(0).U8(0)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(Money(), 5000u);
}

TEST_F(ShopTest, ASalePaysTheLastSellRequestsPrice)
{
    Open();
    SetMoney(100);
    Hold(Make(Gear::kShortSword));
    // Taken while the item is still held, because the sale empties the cursor.
    const std::uint32_t price = Framework::Perform::SellPrice(kShop, Held());
    // A price of 1 could not be told apart from the fixed price of the token sold further down.
    ASSERT_GT(price, 1u);
    EXPECT_EQ(Shop().GetSellPrice(Held()), price);
    Shop().CQ_Sell();
    ASSERT_TRUE(Offer(PacketBuilder(SHOPPACKETS::SA_Sell).U8(0)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(Money(), 100 + price);

    Hold(Make(Gear::kToken));
    Shop().CQ_Sell();
    ASSERT_TRUE(Offer(PacketBuilder(SHOPPACKETS::SA_Sell).U8(0)));
    // 100 at the start, the sword's price, and 1 for the token.
    EXPECT_EQ(Money(), 101 + price) << "type code 4 sells for 1";

    IItem* kept = Make(Gear::kShortSword);
    Hold(kept);
    Shop().CQ_Sell();
    ASSERT_TRUE(Offer(PacketBuilder(SHOPPACKETS::SA_Sell).U8(1)));
    EXPECT_EQ(Held(), kept) << "a refused sale keeps the item";
    EXPECT_EQ(Money(), 101 + price);
}

} // namespace
} // namespace InvenFixture
