// Item instances, the item pool, the item rules and the raw item record.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "item_tables.h"
#include "share/logicobject/article/item/facade/provider.h"
#include "share/logicobject/article/item/provider.h"
#include "share/logicobject/creature/monster/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/config/provider.h"

namespace {

namespace Item = Framework::Article::Item;
using Framework::Article::IItem;
using Framework::Article::ItemRecord;

// Fixture for tests on live items: the standard sheets fill the base class's tables, Make opens
// items against those rows, and TearDown hands each recorded item back. A test that calls
// pool.Create itself must release the item or push it to made.
class ItemsTest : public ItemTableTest {
protected:
    void SetUp() override
    {
        ItemTableTest::SetUp();
        LoadStandardSheets();
        // Emptied after the sheets are loaded, so that the counts from Lines cover just what the
        // test itself causes.
        debugOutput.clear();
    }

    // An open item of the index from the pool.
    IItem* Make(std::uint16_t index, std::uint8_t stack = 0)
    {
        // The serial is derived from the index, so item 101 carries 1101 and two items of one
        // index share a serial. A failed Open is reported with EXPECT_TRUE because the fatal
        // ASSERT forms need a function returning void.
        ItemRecord record;
        record.wIndex = index;
        record.dwSerialNumber = 1000 + index;
        record.byStackCount = stack;
        IItem* item = pool.Create(1, nullptr);
        EXPECT_TRUE(item->Open(record)) << index;
        made.push_back(item);
        return item;
    }

    // Items go back before the base teardown, because open ones still point at rows in the base
    // fixture's tables.
    void TearDown() override
    {
        for (IItem* item : made)
            pool.Release(1, item);
        ItemTableTest::TearDown();
    }

    Item::Factory pool;
    Item::Facade::Provider facade;
    std::vector<IItem*> made;
};

TEST_F(ItemsTest, OpenNeedsAnIndexWithARowAndCloseKeepsOnlyTheUserFlagAndPrice)
{
    IItem* item = pool.Create(1, nullptr);
    // A new instance has a price of 10 before any record is opened.
    EXPECT_EQ(item->GetPrice(), 10);
    EXPECT_EQ(item->GetFamily(), Framework::ArticleFamily::ITEM);
    ItemRecord record;
    record.dwSerialNumber = 55;
    // The two failures differ in what they leave behind. Index 0 is refused before the record is
    // taken, so the serial remains 0; index 999 is taken with its serial 55, but finds no row and
    // leaves the item closed.
    EXPECT_FALSE(item->Open(record)) << "index 0, whatever the serial";
    EXPECT_EQ(item->GetSerial(), 0u);
    record.wIndex = 999;
    EXPECT_FALSE(item->Open(record));
    EXPECT_EQ(item->GetSerial(), 55u) << "the record stays";
    EXPECT_FALSE(item->IsOpen());
    EXPECT_EQ(item->GetRow(), nullptr);

    record.wIndex = Items::kRing;
    // Both flags are set before opening to show that a successful Open resets them.
    item->SetTraded(1);
    item->SetRepair(1);
    ASSERT_TRUE(item->Open(record));
    EXPECT_TRUE(item->IsOpen());
    EXPECT_FALSE(item->IsTraded());
    EXPECT_FALSE(item->IsRepair());
    EXPECT_TRUE(item->HasRowFlag());
    EXPECT_EQ(item->GetFlyweight(), items.Find(Items::kRing));
    EXPECT_EQ(item->GetRow()->dwType, 517u);
    EXPECT_EQ(item->GetWear(), &items.Find(Items::kRing)->Get()->stStock.stWear);

    ItemRecord unknown = record;
    unknown.wIndex = 999;
    EXPECT_FALSE(item->Open(unknown));
    EXPECT_FALSE(item->IsOpen()) << "the ring's row is not kept for the new record";
    EXPECT_EQ(item->GetRow(), nullptr);
    ASSERT_TRUE(item->Open(record));

    // These two values are set on the open item because they must outlive the release below, while
    // index, row and row flag are cleared.
    item->SetUserFlag(3);
    item->SetPrice(250);
    // Release returns the references left. Reaching 0 closes the item; with one left, as in the
    // next test, it stays open.
    EXPECT_EQ(pool.Release(1, item), 0u);
    EXPECT_FALSE(item->IsOpen());
    EXPECT_FALSE(item->HasRowFlag());
    EXPECT_EQ(item->GetIndex(), 0);
    EXPECT_EQ(item->GetFlyweight(), nullptr);
    EXPECT_EQ(pool.Create(1, nullptr), item) << "the pool hands the same instance out again";
    EXPECT_EQ(item->GetUserFlag(), 3);
    EXPECT_EQ(item->GetPrice(), 250);
    // The second Create took a new reference, so TearDown has to give this one back.
    made.push_back(item);
}

TEST_F(ItemsTest, AnItemStillReferencedStaysOpen)
{
    IItem* item = Make(Items::kSword);
    // Passing an existing item to Create adds a reference to it instead of taking another
    // instance, so Count and Capacity both stay at 1. The release below drops that extra
    // reference, and TearDown drops the one from Make.
    EXPECT_EQ(pool.Create(1, item), item);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(pool.Capacity(), 1u);
    EXPECT_EQ(pool.Release(1, item), 1u);
    EXPECT_TRUE(item->IsOpen());
}

TEST_F(ItemsTest, StackCountsAndSocketsAreBounded)
{
    Item::Stock small;
    small.wIndex = 900;
    small.stStock.byMaxStackCount = 3;
    items.Insert(small);
    IItem* item = Make(900);
    // A count over the row's maximum is cut down and still stored: 5 becomes 3, and the false
    // result tells the caller that it was changed. Callers can't read false as "nothing happened".
    EXPECT_FALSE(item->SetStackCount(5));
    EXPECT_EQ(item->GetRecord()->byStackCount, 3);
    EXPECT_EQ(Lines("[ASSERT] StackCount is Larger Than MaxStackCount.\n"), 1);
    EXPECT_TRUE(item->SetStackCount(2));
    EXPECT_EQ(item->GetRecord()->byStackCount, 2);

    IItem* sword = Make(Items::kSword);
    // The socket count, not the size of the array, limits the index. With 2 sockets, 0 and 1 are
    // valid and 2 is refused although the record has room for four. An occupied socket is refused
    // too, even for the same stone.
    sword->GetRecord()->SockCount = 2;
    EXPECT_TRUE(sword->SetSocket(0, Items::kStone));
    EXPECT_FALSE(sword->SetSocket(0, Items::kStone));
    EXPECT_FALSE(sword->SetSocket(2, Items::kStone));
    EXPECT_EQ(Lines("Item SetSocket FAil : Exist Socket Index\n"), 1);
    EXPECT_EQ(Lines("Item SetSocket FAil : Invalid Socket Array Index\n"), 1);
    EXPECT_EQ(sword->GetRecord()->wSocket[0], Items::kStone);
    EXPECT_EQ(sword->GetRecord()->wSocket[1], 0);
}

TEST_F(ItemsTest, TheTwoHandsHoldOnlyPairsTheRulesAllow)
{
    IItem* sword = Make(Items::kSword);
    IItem* great = Make(Items::kGreatSword);
    IItem* shield = Make(Items::kShield);
    IItem* bow = Make(Items::kBow);
    IItem* arrows = Make(Items::kArrows);
    IItem* bolts = Make(Items::kBolts);
    IItem* helmet = Make(Items::kHelmet);
    struct Case {
        const IItem* a;
        const IItem* b;
        bool pair;
    };
    // Sword with shield and bow with arrows are tried in both orders, since the answer must not
    // depend on which hand comes first. A sword may stand alone or beside another sword, whereas
    // arrows need their bow and two empty hands are no pair. Two helmets pass, but a helmet beside
    // a sword does not.
    const Case cases[] = {
        {sword, shield, true}, {shield, sword, true}, {great, shield, false}, {bow, arrows, true},
        {arrows, bow, true},   {bow, bolts, false},   {sword, nullptr, true}, {nullptr, sword, true},
        {arrows, nullptr, false}, {nullptr, nullptr, false}, {sword, sword, true}, {shield, shield, false},
        {helmet, helmet, true}, {sword, helmet, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.a ? c.a->GetIndex() : 0) << " with " << (c.b ? c.b->GetIndex() : 0));
        EXPECT_EQ(facade.CanPair(c.a, c.b), c.pair);
    }
    EXPECT_FALSE(facade.IsNotAmmunition(bolts));
    EXPECT_TRUE(facade.IsNotAmmunition(sword));

    Framework::Creature::PC::Provider pc;
    Framework::Creature::Monster::Provider monster;
    // 255 is the answer where no hand count applies, here for a missing item and for a monster, so
    // it must be tested for before the result is used as a number.
    EXPECT_EQ(facade.GetHandCount(&pc, shield), 1);
    EXPECT_EQ(facade.GetHandCount(&pc, bow), 2);
    EXPECT_EQ(facade.GetHandCount(&pc, great), 2);
    EXPECT_EQ(facade.GetHandCount(&pc, nullptr), 255);
    EXPECT_EQ(facade.GetHandCount(&monster, sword), 255);
}

TEST_F(ItemsTest, OptionValuesAddTheirStrengthAndWornRowsTheirFixedOptions)
{
    Item::Option::Stock wide;
    wide.wIndex = 40;
    // A code past the end of the totals must be dropped, not written, or it would land outside the
    // array.
    wide.dwCode = 200; // beyond the totals
    wide.nMin = 7;
    options.Insert(wide);
    IItem* sword = Make(Items::kSword);
    ItemRecord& record = *sword->GetRecord();
    // Option 11 fills two slots and both count. Option 99 has no row and option 40 has a code
    // outside the totals, so neither may add anything.
    record.byOptionCount = 4;
    record.stOption[0] = {11, 50};
    record.stOption[1] = {11, 0};
    record.stOption[2] = {99, 50}; // no such option
    record.stOption[3] = {40, 100};
    // Slot 1 stays 0, an empty socket between two filled ones, so the walk has to go on past it to
    // reach 777, which has no row and is reported.
    record.SockCount = 3;
    record.wSocket[0] = Items::kStone;
    record.wSocket[2] = 777;
    Framework::Article::OptionTotals totals;
    facade.AddOptionValues(sword, totals);
    EXPECT_EQ(totals.nTotal[8], 25) << "15 and 10";
    EXPECT_EQ(totals.nTotal[1], 3) << "the sword's own fixed option";
    facade.AddSocketValues(sword, totals);
    EXPECT_EQ(totals.nTotal[1], 8) << "the stone's fixed option";
    EXPECT_EQ(Lines("AddSocketOption : Wrong Socket Index ... socketindex 777 / item 101\n"), 1);
    // Adding up the whole array catches a value that landed in a wrong total: 25 from the options
    // plus 8 from the fixed options of sword and stone makes 33.
    int sum = 0;
    for (std::int32_t value : totals.nTotal)
        sum += value;
    EXPECT_EQ(sum, 33);

    // A stone's own fixed options count only in a socket: its row is not worn.
    Framework::Article::OptionTotals stone;
    // The stone that added 5 from a socket, taking the total from 3 to 8, adds nothing as an item
    // of its own. The helmet then goes into the same totals to show that a worn row's fixed
    // options do count.
    facade.AddOptionValues(Make(Items::kStone), stone);
    EXPECT_EQ(stone.nTotal[1], 0);
    facade.AddOptionValues(Make(Items::kHelmet), stone);
    EXPECT_EQ(stone.nTotal[8], 30);
}

TEST_F(ItemsTest, DurabilityCountsOnlyForRowsThatWearOut)
{
    Framework::Support::Config::Provider config; // damaged at 80 per cent or less
    Item::Stock worn;
    worn.wIndex = 901;
    worn.stStock.bDurability = 1;
    // State n reads entry n - 1: state 1 has a maximum of 100 and state 3 has 300. Entry 1 is left
    // at 0, so state 2 has no maximum.
    worn.stStock.wDurabilityMax[0] = 100;
    worn.stStock.wDurabilityMax[2] = 300;
    items.Insert(worn);
    IItem* item = Make(901);
    IItem* plain = Make(Items::kSword);
    struct Case {
        std::uint8_t state;
        std::uint16_t durability;
        std::uint16_t most;
        bool damaged;
        bool broken;
    };
    // The limit itself counts as damaged: 80 of 100 is, 81 is not, and 240 of 300 is again exactly
    // 80 per cent. Durability 0 is broken and not damaged, so the two answers exclude each other.
    // Where the maximum is 0, as in states 0, 2 and 4, neither holds.
    const Case cases[] = {
        {1, 50, 100, true, false}, {1, 80, 100, true, false}, {1, 81, 100, false, false}, {1, 0, 100, false, true},
        {2, 10, 0, false, false},  {3, 240, 300, true, false}, {0, 5, 0, false, false},  {4, 5, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.state} << " " << c.durability);
        item->SetDurabilityState(c.state);
        item->SetDurability(c.durability);
        EXPECT_EQ(facade.GetMaxDurability(item), c.most);
        EXPECT_EQ(facade.IsDamaged(item), c.damaged);
        EXPECT_EQ(facade.IsBroken(item), c.broken);
        // The sword gets the same state and durability, so the row alone makes the difference.
        plain->SetDurabilityState(c.state);
        plain->SetDurability(c.durability);
        EXPECT_FALSE(facade.IsDamaged(plain));
        EXPECT_FALSE(facade.IsBroken(plain));
    }
}

class ItemRecordTest : public TableTest {};

TEST_F(ItemRecordTest, TheRawFormLiesFieldByFieldAndRefusesMoreThanFourSockets)
{
    ItemRecord record;
    // The values differ from field to field and byte to byte, so a swapped field or a wrong byte
    // order shows up in the comparison.
    record.dwSerialNumber = 0x11223344;
    record.wIndex = 0x5566;
    record.wDurability = 0x7788;
    for (std::uint16_t i = 0; i < 4; ++i) {
        record.wSocket[i] = static_cast<std::uint16_t>(0x0100 + i);
        record.stOption[i] = {static_cast<std::uint16_t>(0x0200 + i), static_cast<std::uint8_t>(10 + i)};
    }
    record.byStackCount = 7;
    record.SockCount = 4;
    record.byOptionCount = 3;
    record.byDurabilityState = 2;
    record.bStackable = 1;
    std::uint8_t raw[ItemRecord::kRawSize];
    // The filler makes bytes that WriteRaw skips visible. The gap after each option's strength and
    // the last three bytes are expected to be 0, not 0xEE.
    std::memset(raw, 0xEE, sizeof raw);
    record.WriteRaw(raw);
    // Numbers lie low byte first, so 0x11223344 becomes 44 33 22 11. The options start at byte 16
    // and take four bytes each; the single-byte fields follow from byte 32.
    const std::uint8_t expected[ItemRecord::kRawSize] = {
        0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 0x00, 0x01, 0x01, 0x01, 0x02, 0x01, 0x03, 0x01, 0x00, 0x02, 10, 0,
        0x01, 0x02, 11,   0,    0x02, 0x02, 12,   0,    0x03, 0x02, 13,   0,    7,    4,    3,    2,    1,    0,    0,  0,
    };
    EXPECT_EQ(std::memcmp(raw, expected, sizeof raw), 0);
    ItemRecord back;
    ASSERT_TRUE(back.ReadRaw(raw));
    std::uint8_t again[ItemRecord::kRawSize];
    back.WriteRaw(again);
    EXPECT_EQ(std::memcmp(again, expected, sizeof again), 0);

    // Bytes 33 and 34 hold the socket count and the option count. A 5 is one more than the four
    // entries of either array, so ReadRaw must refuse it, and it leaves a blank record instead of
    // a half-filled one.
    for (int at : {33, 34}) {
        std::uint8_t bad[ItemRecord::kRawSize];
        std::memcpy(bad, expected, sizeof bad);
        bad[at] = 5;
        EXPECT_FALSE(back.ReadRaw(bad)) << at;
        EXPECT_EQ(back.SockCount, 0);
        EXPECT_EQ(back.byOptionCount, 0);
        EXPECT_EQ(back.wIndex, 0);
    }
    // One report for each of the two refusals; the successful read before them wrote none.
    ASSERT_EQ(debugOutput.size(), 2u);
    for (const std::string& text : debugOutput)
        EXPECT_THAT(text, testing::MatchesRegex("File: .*article/itemrecord.cpp, Line: [0-9]+\n"));
}

} // namespace
