// The item upgrade and the repair: choosing items, the requests and their refusals, the server's
// answers on the bag, the equipment and the money, and the openings and closings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "inven_fixture.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/repair.h"
#include "module/gamehandler/upgrade.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/irepair.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/packet/catalogue.h"

namespace InvenFixture {
namespace {

using Strings = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// A sword (type 1025) whose row allows the upgrade, and its next grade.
constexpr std::uint16_t kUpgradable = 701;
// Its row has the same values as the first one, so a raised item is told apart by its index.
constexpr std::uint16_t kRaised = 702;
constexpr std::uint32_t kCost = 500; // the fixture's step of the swords' grade 0

// The sheet starts with a row of titles, one for each column, and the two item rows follow. Both
// are one cell wide and three high, which is why tests can pick a sword by a lower cell.
std::string UpgradeSheet()
{
    SheetWriter writer;
    writer.Row(std::vector<std::string>(ItemRow::kColumns, "Title"));
    writer.Row(ItemRow(kUpgradable, 4, 1).Size(1, 3).Set(74, 1).Cells());
    writer.Row(ItemRow(kRaised, 4, 1).Size(1, 3).Set(74, 1).Cells());
    return writer.Text();
}

class UpgradeTest : public InvenTest {
protected:
    void SetUp() override
    {
        // The real upgrade family replaces the inventory's stand-ins.
        GH::IUpgrade::IUIHandler::ms_pInstance = nullptr;
        GH::IUpgrade::IReference::ms_pInstance = nullptr;
        InvenTest::SetUp();
        // Loaded after the base setup, and in addition to its items: the tests go on using the
        // fixture's plain sword, potion and stones beside these two rows.
        Load(Index::Item, UpgradeSheet());
    }

    static GH::IUpgrade::IUIHandler& Upgrade() { return *GH::IUpgrade::IUIHandler::ms_pInstance; }
    static std::int32_t GameState() { return GH::IGameState::ms_pInstance->GetState(); }
    // Opens the feature and chooses the item and the stone at their places.
    void Choose(Place item, Place stone)
    {
        // The opening puts the inventory into its upgrade state, where a pick chooses an item for
        // the upgrade. The item has to come before the stone, since a stone picked first is
        // refused.
        ASSERT_TRUE(Offer(PacketBuilder(UPGRADEPACKETS::SN_Open)));
        UI().CQPick_Inven(item);
        UI().CQPick_Inven(stone);
        // Drops the lines and messages of the opening and the choosing, so that a test sees just
        // those of its request and answer.
        chat.lines.clear();
        kernel.posted.clear();
    }
    // The result is the last byte, behind four bytes of money and two of the new index, so the
    // whole packet has 23 bytes with the header.
    static PacketBuilder Answer(std::uint32_t money, std::uint16_t index, std::uint8_t result)
    {
        return PacketBuilder(UPGRADEPACKETS::SA_Upgrade).U32(money).U16(index).U8(result);
    }
};

TEST_F(UpgradeTest, OpeningAndClosingSetTheModesAndKeepPendingChoices)
{
    // The inventory window is shown first, otherwise its being hidden by the opening could not be
    // seen.
    UI().ShowWindow();
    ASSERT_EQ(UI().IsWindowShown(), 1);
    ASSERT_TRUE(Offer(PacketBuilder(UPGRADEPACKETS::SN_Open)));
    EXPECT_EQ(Posted<GH::Message::Upgrade::ShowUI>(), 1u);
    EXPECT_TRUE(Upgrade().IsShown());
    EXPECT_EQ(UI().IsWindowShown(), 0);
    EXPECT_EQ(UI().GetState(), GH::IInven::kUpgrade);
    EXPECT_EQ(GameState(), GH::IGameState::kUpgrade);

    InBag(kUpgradable, {0, 0, 0});
    InBag(Rows::kUpgradeStone, {0, 5, 0});
    // The sword covers rows 0 to 2 of its column, so the middle cell chooses it as well as the top
    // one.
    UI().CQPick_Inven({0, 0, 1});
    UI().CQPick_Inven({0, 5, 0});
    ASSERT_TRUE(Upgrade().CanUpgrade());
    SetMoney(kCost);
    Upgrade().RequestUpgrade();
    ASSERT_TRUE(Waiting());

    // The close request is never held back; closing while the upgrade is unanswered keeps both.
    Upgrade().RequestClose();
    // The upgrade request still blocks the wait here, and the close goes out all the same, as a
    // bare header of 16 bytes.
    EXPECT_EQ(SentOpcode(sent.Count() - 1), 0x051c0003u);
    EXPECT_EQ(SentLength(sent.Count() - 1), 16);
    ASSERT_TRUE(Offer(PacketBuilder(UPGRADEPACKETS::SA_Close)));
    EXPECT_EQ(Posted<GH::Message::Upgrade::HideUI>(), 1u);
    EXPECT_FALSE(Upgrade().IsShown());
    EXPECT_EQ(UI().GetState(), GH::IInven::kNormal);
    EXPECT_EQ(GameState(), GH::IGameState::kPlay);
    // The request for these two items is still unanswered, so closing must not empty the slots.
    EXPECT_NE(Upgrade().GetUpgradeItem(), nullptr);
    EXPECT_NE(Upgrade().GetStone(), nullptr);

    // With the wait free again nothing is pending, and hiding the window now clears both slots.
    Release();
    Upgrade().HideUI();
    EXPECT_EQ(Upgrade().GetUpgradeItem(), nullptr);
    EXPECT_EQ(Upgrade().GetStone(), nullptr);
}

TEST_F(UpgradeTest, ChoicesFollowTheItemsKindsAndTheUpgradeRow)
{
    ASSERT_TRUE(Offer(PacketBuilder(UPGRADEPACKETS::SN_Open)));
    IItem* stone = InBag(Rows::kUpgradeStone, {0, 9, 0});
    InBag(Rows::kOtherStone, {0, 9, 1});
    InBag(Items::kPotion, {0, 9, 2}, 3);
    IItem* first = InBag(kUpgradable, {0, 0, 0});
    IItem* second = InBag(Items::kSword, {0, 1, 0});
    IItem* armour = InBag(Rows::kArmour, {0, 3, 0});

    // No item is chosen yet, so the stone is refused with text 22. The potion is neither a stone
    // nor an item to upgrade and gets text 5.
    UI().CQPick_Inven({0, 9, 0});
    UI().CQPick_Inven({0, 9, 2});
    EXPECT_EQ(Lines(), (Strings{"6|0:1001:22", "6|0:1001:5"}));
    EXPECT_EQ(Upgrade().GetStone(), nullptr);

    chat.lines.clear();
    // With the weapon chosen by its lowest cell, the other stone is refused as not matching, with
    // text 21, and the right one is taken without a line.
    UI().CQPick_Inven({0, 0, 2});
    UI().CQPick_Inven({0, 9, 1});
    EXPECT_EQ(Lines(), (Strings{"6|0:1001:21"}));
    UI().CQPick_Inven({0, 9, 0});
    ASSERT_NE(Upgrade().GetStone(), nullptr);
    EXPECT_EQ(Upgrade().GetStone()->pItem, stone);
    EXPECT_EQ(Upgrade().GetCost(), kCost);

    // This plain sword lacks the upgrade flag and is accepted as a choice even so. The flag is
    // checked when the upgrade is requested.
    UI().CQPick_Inven({0, 1, 0});
    ASSERT_NE(Upgrade().GetUpgradeItem(), nullptr);
    EXPECT_EQ(Upgrade().GetUpgradeItem()->pItem, second) << "a second weapon replaces the first";
    EXPECT_EQ(Upgrade().GetStone()->pItem, stone) << "the stone stays";
    EXPECT_NE(first, second);

    // Armour has no step: no cost, and its stones are refused without a word.
    chat.lines.clear();
    Upgrade().ClearSlots();
    UI().CQPick_Inven({0, 3, 0});
    EXPECT_EQ(Upgrade().GetUpgradeItem()->pItem, armour);
    // A cost of 0 stands for an item with no upgrade step, so callers must not read it as a free
    // upgrade.
    EXPECT_EQ(Upgrade().GetCost(), 0u);
    UI().CQPick_Inven({0, 9, 0});
    EXPECT_EQ(Upgrade().GetStone(), nullptr);
    EXPECT_EQ(Lines(), Strings{});
}

TEST_F(UpgradeTest, AChosenItemThatLeftItsPlaceEmptiesItsSlot)
{
    InBag(kUpgradable, {0, 0, 0});
    InBag(Rows::kUpgradeStone, {0, 5, 0});
    Choose({0, 0, 0}, {0, 5, 0});
    ASSERT_TRUE(Upgrade().CanUpgrade());
    // Moves the stone to the same cell of the next page without telling the upgrade. The slot
    // remembers the place, and it reads as empty once the item is no longer found there.
    IItem* moved = Of<IItem::IBag>().PopItem({0, 5, 0});
    ASSERT_TRUE(Of<IItem::IBag>().PutItem({1, 5, 0}, moved));
    EXPECT_EQ(Upgrade().GetStone(), nullptr);
    EXPECT_FALSE(Upgrade().CanUpgrade());
    // The money is enough, so the missing stone is what keeps the request from being sent.
    SetMoney(kCost);
    Upgrade().RequestUpgrade();
    EXPECT_EQ(sent.Count(), 0u);
}

TEST_F(UpgradeTest, TheRequestChecksMoneyAndTheUpgradeFlag)
{
    InBag(kUpgradable, {0, 0, 0});
    InBag(Rows::kUpgradeStone, {1, 5, 2});
    Choose({0, 0, 1}, {1, 5, 2});
    // One short of the cost, 499 against 500, so the check is tested right at its limit.
    SetMoney(kCost - 1);
    Upgrade().RequestUpgrade();
    EXPECT_EQ(Lines(), (Strings{"6|0:1001:3"}));
    EXPECT_EQ(sent.Count(), 0u);

    SetMoney(kCost);
    // Set to 1 beforehand so that the 0 expected below can only come from the request, which
    // starts a new unanswered upgrade.
    Upgrade().SetAnswered(1);
    Upgrade().RequestUpgrade();
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), 0x051c0001u);
    EXPECT_EQ(SentLength(0), 28);
    const Bytes bytes = sent.Bytes(0);
    // Four zero bytes, then the item's place 0, 0, 1, the stone's place 1, 5, 2 and two zero
    // bytes. The item's place is the cell that was picked and not the top cell of the sword.
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.end()), (Bytes{0, 0, 0, 0, 0, 0, 1, 1, 5, 2, 0, 0}));
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(Upgrade().IsAnswered(), 0);
    EXPECT_FALSE(Upgrade().CanUpgrade());
    // The wait is still blocked, so a second request must not reach the server and pay for the
    // same upgrade twice.
    Upgrade().RequestUpgrade();
    EXPECT_EQ(sent.Count(), 1u);

    // A plain sword lacks the upgrade flag.
    Release();
    chat.lines.clear();
    // The money still covers the cost, so the refusal with text 4 comes from the missing flag.
    InBag(Items::kSword, {0, 3, 0});
    UI().CQPick_Inven({0, 3, 0});
    Upgrade().RequestUpgrade();
    EXPECT_EQ(Lines(), (Strings{"6|0:1001:4"}));
    EXPECT_EQ(sent.Count(), 1u);
}

TEST_F(UpgradeTest, TheAnswerRaisesOrDestroysAndSetsTheMoney)
{
    struct Case {
        std::uint8_t result;
        const char* line;
        bool itemStays;
        bool stoneStays;
        bool moneySet;
    };
    // Results 0 and 4 use up the stone, 3 destroys the item, and 5 destroys both. Results 1 and 6
    // change nothing, not even the money, and 2 sets the money alone. The unknown 9 is handled
    // like 1, with the same text.
    const Case cases[] = {
        {0, "6|0:1001:6", true, false, true},  {1, "6|0:1001:11", true, true, false}, {2, "6|0:1001:10", true, true, true},
        {3, "6|0:1001:9", false, true, true},  {4, "6|0:1001:8", true, false, true},  {5, "6|0:1001:7", false, false, true},
        {6, "6|0:1001:3", true, true, false},  {9, "6|0:1001:11", true, true, false},
    };
    for (const Case& c : cases) {
        // Empties the bag and the slots, so that an item kept by one case does not occupy the
        // cells of the next.
        Of<IItem::IBag>().Close();
        Upgrade().ClearSlots();
        IItem* item = InBag(kUpgradable, {0, 0, 0});
        IItem* stone = InBag(Rows::kUpgradeStone, {0, 5, 0});
        Choose({0, 0, 0}, {0, 5, 0});
        SetMoney(kCost);
        Upgrade().RequestUpgrade();
        ASSERT_TRUE(Waiting()) << int(c.result);
        // Money 77 and the raised index are sent with every result, so a result that should ignore
        // them gives itself away if it does not.
        ASSERT_TRUE(Offer(Answer(77, kRaised, c.result)));
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(Lines(), Strings{c.line}) << int(c.result);
        // Failures count as answered too. Success has a flag of its own, which is set for result 0
        // alone.
        EXPECT_EQ(Upgrade().IsAnswered(), 1) << int(c.result);
        EXPECT_EQ(Upgrade().HasSucceeded(), c.result == 0 ? 1 : 0) << int(c.result);
        // Compares the pointer, so an item that stays must be the same object, even when its index
        // was raised.
        EXPECT_EQ(Of<IItem::IBag>().GetItem({0, 0, 0}) == item, c.itemStays) << int(c.result);
        EXPECT_EQ(Of<IItem::IBag>().GetItem({0, 5, 0}) == stone, c.stoneStays) << int(c.result);
        EXPECT_EQ(Upgrade().GetUpgradeItem() != nullptr, c.itemStays) << int(c.result);
        EXPECT_EQ(Upgrade().GetStone() != nullptr, c.stoneStays) << int(c.result);
        EXPECT_EQ(Money(), c.moneySet ? 77u : kCost) << int(c.result);
        if (c.result == 0) {
            EXPECT_EQ(item->GetIndex(), kRaised);
        }
        EXPECT_EQ(Posted<GH::Message::Upgrade::RefreshAll>(), 1u) << int(c.result);
    }
    // Too short for its result: dropped, the wait ends.
    Of<IItem::IBag>().Close();
    IItem* item = InBag(kUpgradable, {0, 0, 0});
    InBag(Rows::kUpgradeStone, {0, 5, 0});
    Choose({0, 0, 0}, {0, 5, 0});
    Upgrade().SetAnswered(0);
    // The last case left the money at 500, so this request still passes the money check.
    Upgrade().RequestUpgrade();
    // The result byte is missing, so the answer is 22 bytes long and not 23. The wait ends, but
    // neither the answered flag nor the item may change.
    ASSERT_TRUE(Offer(PacketBuilder(UPGRADEPACKETS::SA_Upgrade).U32(1).U16(kRaised)));
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Upgrade().IsAnswered(), 0);
    EXPECT_EQ(item->GetIndex(), kUpgradable);
}

// ---- Repair ----

class RepairTest : public InvenTest {
protected:
    static GH::IRepair::IUIHandler& Repair() { return *GH::IRepair::IUIHandler::ms_pInstance; }
    // Leaves the repair open with no messages recorded. The chat lines are not cleared here.
    void Open()
    {
        ASSERT_TRUE(Offer(PacketBuilder(REPAIRPACKETS::SN_Open)));
        kernel.posted.clear();
    }
    // Chooses and has the server accept: the suit's or the bag's answer.
    void Accept(bool bag)
    {
        // Checks first that a request really went out. The answer holds just a result, so the item
        // and the direction of the change must come from the request remembered by the client.
        ASSERT_TRUE(Waiting());
        ASSERT_TRUE(Offer(PacketBuilder(bag ? REPAIRPACKETS::SA_MarkBag : REPAIRPACKETS::SA_MarkSuit).U8(0)));
    }
    // Asks whether the repair selection holds the item. The place found is of no interest here and
    // is thrown away.
    bool Listed(const IItem* item)
    {
        Place place;
        return Of<IItem::IRepair>().FindItemPlace(item, place);
    }
};

TEST_F(RepairTest, OpeningHidesTheInventoryAndClosingClearsEveryMark)
{
    UI().ShowWindow();
    Open();
    EXPECT_EQ(Repair().IsOpen(), 1);
    EXPECT_EQ(UI().IsWindowShown(), 0);
    EXPECT_EQ(UI().GetState(), GH::IInven::kRepair);

    IItem* sword = Worn(Items::kSword, 4);
    IItem* helmet = InBag(Items::kHelmet, {1, 0, 0});
    Repair().RequestMarkSuit(4, 1);
    Accept(false);
    // The helmet lies at 0, 0 of that page and covers more than one cell, so a choice by an inner
    // cell has to find it too.
    Repair().RequestMarkBag({1, 1, 1}, 1);
    Accept(true);
    EXPECT_TRUE(sword->IsRepair());
    EXPECT_TRUE(helmet->IsRepair());
    EXPECT_TRUE(Listed(helmet));

    ASSERT_TRUE(Offer(PacketBuilder(REPAIRPACKETS::SA_Close)));
    EXPECT_EQ(Posted<GH::Message::Repair::HideUI>(), 1u);
    EXPECT_EQ(Repair().IsOpen(), 0);
    EXPECT_EQ(UI().GetState(), GH::IInven::kNormal);
    // The marks sit on the items themselves, so emptying the selection is not enough: the worn
    // sword and the helmet in the bag must both lose theirs.
    EXPECT_FALSE(sword->IsRepair());
    EXPECT_FALSE(helmet->IsRepair());
    EXPECT_EQ(Repair().FirstRepairItem().pItem, nullptr);
}

TEST_F(RepairTest, ChoicesAreSentOnceAndOnlyWhenTheyChangeSomething)
{
    Open();
    IItem* sword = Worn(Items::kSword, 4);
    InBag(Items::kHelmet, {0, 2, 1});
    Repair().RequestMarkSuit(4, 1);
    ASSERT_EQ(sent.Count(), 1u);
    EXPECT_EQ(SentOpcode(0), 0x051b0002u);
    EXPECT_EQ(SentLength(0), 20);
    // The payload starts with the place on the player, 4, followed by 1 for choosing. A 0 there
    // takes the choice back.
    EXPECT_EQ(sent.Bytes(0)[16], 4);
    EXPECT_EQ(sent.Bytes(0)[17], 1);
    Accept(false);
    EXPECT_TRUE(Listed(sword));
    EXPECT_EQ(Posted<GH::Message::Repair::RefreshAll>(), 1u);

    Repair().RequestMarkSuit(4, 1);
    // The helmet was not chosen, so un-choosing it would change nothing and must not be sent.
    Repair().RequestMarkBag({0, 3, 2}, 0);
    EXPECT_EQ(sent.Count(), 1u) << "chosen again, or un-chosen while not chosen";
    EXPECT_EQ(Lines(), Strings{});

    Repair().RequestMarkBag({0, 3, 2}, 1);
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(SentOpcode(1), 0x051b0004u);
    EXPECT_EQ(SentLength(1), 20);
    const Bytes bag = sent.Bytes(1);
    // The helmet lies at 2, 1 but the request carries the picked cell 3, 2, with the 1 for
    // choosing as the last byte.
    EXPECT_EQ(Bytes(bag.begin() + 16, bag.end()), (Bytes{0, 3, 2, 1}));
    // Frees the wait without an answer. Were it left blocked, the calls below would send nothing
    // for that reason and prove nothing about empty places.
    Release();

    // Places without an item send nothing.
    debugOutput.clear();
    // The calls cover places 7 and 40 on the player, a bag cell without an item, and a place in
    // the selection where nothing is listed.
    Repair().RequestMarkSuit(7, 1);
    Repair().RequestMarkSuit(40, 1);
    Repair().RequestMarkBag({1, 9, 4}, 1);
    Repair().Unmark({0, 9, 13});
    EXPECT_EQ(sent.Count(), 2u);
    EXPECT_FALSE(Waiting());
}

TEST_F(RepairTest, UnmarkFindsTheItemOnThePlayerFirstThenInTheBag)
{
    Open();
    IItem* sword = Worn(Items::kSword, 4);
    IItem* helmet = InBag(Items::kHelmet, {1, 6, 3});
    Repair().RequestMarkSuit(4, 1);
    Accept(false);
    Repair().RequestMarkBag({1, 6, 3}, 1);
    Accept(true);

    std::vector<GH::IRepair::RepairEntry> listed;
    // The entries are copied before the first Unmark, because each accepted answer takes an entry
    // out of the selection that this loop walks through.
    for (auto entry = Repair().FirstRepairItem(); entry.pItem != nullptr; entry = Repair().NextRepairItem())
        listed.push_back(entry);
    ASSERT_EQ(listed.size(), 2u);
    sent.Clear();
    for (const auto& entry : listed) {
        // The place given is the one in the repair selection. Unmark has to find the item there
        // and then work out where it really lies, worn or in the bag.
        Repair().Unmark(entry.stPlace);
        ASSERT_EQ(sent.Count(), 1u);
        const Bytes bytes = sent.Bytes(0);
        // The test does not rely on the order of the list, so each entry is matched by its item
        // and checked against the request of its own kind.
        if (entry.pItem == sword) {
            EXPECT_EQ(SentOpcode(0), 0x051b0002u);
            EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 18), (Bytes{4, 0}));
        } else {
            EXPECT_EQ(SentOpcode(0), 0x051b0004u);
            EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.end()), (Bytes{1, 6, 3, 0}));
        }
        // The answer has to match the request: the suit's for the sword and the bag's for the
        // helmet.
        Accept(entry.pItem != sword);
        sent.Clear();
    }
    EXPECT_FALSE(sword->IsRepair());
    EXPECT_FALSE(helmet->IsRepair());
    EXPECT_EQ(Repair().FirstRepairItem().pItem, nullptr);
}

TEST_F(RepairTest, AFullSelectionRefusesAnotherChoice)
{
    Open();
    // Fills each cell of the selection with a potion of its own, put in directly, so there is no
    // room left for the sword.
    for (std::uint8_t y = 0; y < IItem::IRepair::kHeight; ++y) {
        for (std::uint8_t x = 0; x < IItem::IRepair::kWidth; ++x)
            ASSERT_TRUE(Of<IItem::IRepair>().PutItem({0, x, y}, Make(Items::kPotion, 1)));
    }
    Worn(Items::kSword, 4);
    Repair().RequestMarkSuit(4, 1);
    // The refusal comes before anything is sent, so the server is not asked for a choice the
    // client could not list.
    EXPECT_EQ(Lines(), (Strings{"6|0:110:78"}));
    EXPECT_EQ(sent.Count(), 0u);
    // The potions were put into the selection by hand and lie in no bag, so the test empties it
    // itself.
    Of<IItem::IRepair>().Reset();
}

TEST_F(RepairTest, AnswersMapTheirResultsToTheirTexts)
{
    Open();
    IItem* sword = Worn(Items::kSword, 4);
    struct Case {
        PacketBuilder packet;
        const char* line;
    };
    // In SA_RepairMarked the result stands at 24, behind the header, one byte and seven skipped
    // ones. The byte at 16 differs from it in both cases, so reading the wrong one would give
    // another text.
    const Case cases[] = {
        {PacketBuilder(REPAIRPACKETS::SA_MarkSuit).U8(1), "6|0:110:67"},
        {PacketBuilder(REPAIRPACKETS::SA_MarkSuit).U8(9), "6|0:110:70"},
        {PacketBuilder(REPAIRPACKETS::SA_MarkBag).U8(1), "6|0:110:71"},
        {PacketBuilder(REPAIRPACKETS::SA_MarkBag).U8(4), "6|0:110:69"},
        {PacketBuilder(REPAIRPACKETS::SA_RepairMarked).U8(0).Skip(7).U8(1), "6|0:110:67"},
        {PacketBuilder(REPAIRPACKETS::SA_RepairMarked).U8(1).Skip(7).U8(2), "6|0:110:73"},
        {PacketBuilder(REPAIRPACKETS::SA_RepairSuit).U8(1), "6|0:110:73"},
        {PacketBuilder(REPAIRPACKETS::SA_RepairAll).U8(1), "6|0:110:73"},
    };
    for (const Case& c : cases) {
        chat.lines.clear();
        // Serves just to block the wait. The same request is used before all the answers, and the
        // wait must end whichever of them arrives.
        Repair().RequestRepairMarked();
        ASSERT_TRUE(Waiting());
        ASSERT_TRUE(Offer(c.packet));
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(Lines(), Strings{c.line}) << std::hex << c.packet.GetOpcode();
    }

    // SA_RepairMarked reads its result at 24 only; too short, it is dropped.
    Repair().RequestMarkSuit(4, 1);
    Accept(false);
    ASSERT_TRUE(sword->IsRepair());
    chat.lines.clear();
    Repair().RequestRepairMarked();
    // These are 24 bytes, so the result at 24 is missing. The 1 at 16 must not be taken for it,
    // and the sword keeps its mark.
    ASSERT_TRUE(Offer(PacketBuilder(REPAIRPACKETS::SA_RepairMarked).U8(1).Skip(7)));
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(sword->IsRepair());
    EXPECT_EQ(Lines(), Strings{});
    Repair().RequestRepairMarked();
    // One byte more brings the result 0, and the repaired sword loses its mark.
    ASSERT_TRUE(Offer(PacketBuilder(REPAIRPACKETS::SA_RepairMarked).U8(1).Skip(7).U8(0)));
    EXPECT_FALSE(sword->IsRepair()) << "repaired";
    EXPECT_EQ(Lines(), (Strings{"6|0:110:71"}));
}

TEST_F(RepairTest, DurabilityReachesOnlyAWornItem)
{
    IItem* sword = Worn(Items::kSword, 4);
    // The notice holds the new durability and then the place on the player. It works without an
    // opened repair, since this test does not call Open().
    ASSERT_TRUE(Offer(PacketBuilder(REPAIRPACKETS::SN_Durability).U16(321).U8(4)));
    EXPECT_EQ(sword->GetRecord()->wDurability, 321);
    // Place 7 has nothing worn in this test, and 18 and 200 must be refused as well without
    // reaching an item. Each notice leaves exactly one line in the debug output.
    for (std::uint8_t place : {std::uint8_t{7}, std::uint8_t{18}, std::uint8_t{200}}) {
        debugOutput.clear();
        ASSERT_TRUE(Offer(PacketBuilder(REPAIRPACKETS::SN_Durability).U16(5).U8(place)));
        EXPECT_EQ(debugOutput.size(), 1u) << int(place);
    }
    // The place is missing here, so the value 5 must not land on the sword, which keeps 321.
    ASSERT_TRUE(Offer(PacketBuilder(REPAIRPACKETS::SN_Durability).U16(5)));
    EXPECT_EQ(sword->GetRecord()->wDurability, 321);
}

TEST_F(RepairTest, AChoiceWhoseItemMovedIsDroppedWhenAccepted)
{
    Open();
    IItem* helmet = InBag(Items::kHelmet, {0, 0, 0});
    Repair().RequestMarkBag({0, 0, 0}, 1);
    // The helmet moves to the other page between the request and its answer, so the remembered
    // place is empty when the server accepts.
    ASSERT_EQ(Of<IItem::IBag>().PopItem({0, 0, 0}), helmet);
    ASSERT_TRUE(Of<IItem::IBag>().PutItem({1, 0, 0}, helmet));
    // The server's yes is for a place and not for an item. Marking the helmet at its new place
    // would list an item that was not the one accepted there.
    Accept(true);
    EXPECT_FALSE(helmet->IsRepair());
    EXPECT_FALSE(Listed(helmet));
}

} // namespace
} // namespace InvenFixture
