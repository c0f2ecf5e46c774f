// The table containers of the support tables: order, cursor, duplicate keys and band lookups.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform_fixture.h"
#include "share/logicobject/arrange/warp/flyweight/container.h"
#include "share/logicobject/support/combo/flyweight/container.h"
#include "share/logicobject/support/direction/flyweight/container.h"
#include "share/logicobject/support/itemupgrade/flyweight/container.h"
#include "share/logicobject/support/language/flyweight/container.h"
#include "share/logicobject/support/levelcap/flyweight/container.h"
#include "share/logicobject/support/location/flyweight/container.h"
#include "share/logicobject/support/map/flyweight/container.h"
#include "share/logicobject/support/map/list/flyweight/container.h"
#include "share/logicobject/support/startpoint/flyweight/container.h"
#include "share/logicobject/support/teleport/flyweight/container.h"

namespace {

namespace Warp = Framework::Arrange::Warp;
namespace Support = Framework::Support;

// Adds the counting of duplicate reports to the platform fixture, whose debugOutput collects the
// texts written during a test.
class ContainerTest : public PlatformTest {
protected:
    // Counts the texts that end in the source path and line number, so whatever stands before the
    // path in a report does not matter. The expected numbers are lines of the container headers
    // and change when code is moved there.
    int Reports(const std::string& source, int line) const
    {
        const std::string tail = source + ", Line: " + std::to_string(line) + "\n";
        int count = 0;
        for (const std::string& text : debugOutput) {
            // The size is checked first because the subtraction is unsigned: for a text shorter
            // than the tail it would wrap, and compare would throw.
            if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
                ++count;
        }
        return count;
    }
};

// The value has no part in the key; it tells two rows of one key apart.
Warp::Stock WarpRow(std::uint16_t index, std::int32_t value = 0)
{
    Warp::Stock stock;
    stock.wIndex = index;
    stock.nValue = value;
    return stock;
}

// Uses the container's own cursor, so it starts a new walk and leaves that cursor at the end.
std::vector<std::uint16_t> WarpWalk(Warp::IFlyweight::IContainer& warps)
{
    std::vector<std::uint16_t> keys;
    for (const auto* row = warps.First(); row != nullptr; row = warps.Next())
        keys.push_back(row->Get()->wIndex);
    return keys;
}

TEST_F(ContainerTest, RowsWalkInKeyOrderAndTheCursorSurvivesLookups)
{
    // Held by pointer so that the test can destroy it and look at the shared instance afterwards.
    auto warps = std::make_unique<Warp::Flyweight::Container>();
    EXPECT_EQ(Warp::IFlyweight::IContainer::ms_pInstance, warps.get());
    EXPECT_EQ(warps->Next(), nullptr); // no walk started
    EXPECT_EQ(warps->First(), nullptr);
    EXPECT_EQ(warps->Next(), nullptr);
    // Inserted out of order; the walk has to come back sorted by key.
    for (std::uint16_t key : {5, 1, 3})
        warps->Insert(WarpRow(key));
    EXPECT_EQ(WarpWalk(*warps), (std::vector<std::uint16_t>{1, 3, 5}));

    ASSERT_EQ(warps->First()->Get()->wIndex, 1);
    // The lookup rearranges the tree in the middle of a walk, yet the cursor still stands on 1 and
    // goes on to 3.
    EXPECT_EQ(warps->Find(5)->Get()->wIndex, 5); // raises 5 to the root
    // Key 4 lies ahead of the cursor, so the running walk meets it between 3 and 5.
    warps->Insert(WarpRow(4));
    EXPECT_EQ(warps->Next()->Get()->wIndex, 3);
    EXPECT_EQ(warps->Next()->Get()->wIndex, 4);
    // A lookup that finds nothing does not move the cursor either.
    EXPECT_EQ(warps->Find(2), nullptr);
    EXPECT_EQ(warps->Next()->Get()->wIndex, 5);
    EXPECT_EQ(warps->Next(), nullptr);
    // At the end the cursor stays there; it does not start over.
    EXPECT_EQ(warps->Next(), nullptr);

    // The destructor clears the shared instance, so no dangling pointer is left behind.
    warps.reset();
    EXPECT_EQ(Warp::IFlyweight::IContainer::ms_pInstance, nullptr);
}

TEST_F(ContainerTest, RowsBeyondTheBlockAreAllKept)
{
    Warp::Flyweight::Container warps; // block of 128
    Support::Map::List::Flyweight::Container maps; // block of 32
    // 129 rows are one more than the warp block of 128 and one more than four map blocks of 32.
    for (std::uint16_t key = 0; key < 129; ++key) {
        // The warps go in from key 128 down to 0 and the maps upwards. Since key 128 - k gets the
        // value k, the row found under a key holds 128 - key.
        warps.Insert(WarpRow(static_cast<std::uint16_t>(128 - key), key));
        Support::Map::List::Stock map;
        map.wIndex = key;
        // A null answer means that the key was new and the row was stored.
        EXPECT_EQ(maps.Insert(map), nullptr);
    }
    const std::vector<std::uint16_t> keys = WarpWalk(warps);
    ASSERT_EQ(keys.size(), 129u);
    for (std::uint16_t key = 0; key < 129; ++key) {
        EXPECT_EQ(keys[key], key);
        EXPECT_EQ(warps.Find(key)->Get()->nValue, 128 - key);
        EXPECT_NE(maps.Find(key), nullptr);
    }
    // Serves as the expected key during the walk and as the row count after it.
    int mapRows = 0;
    for (const auto* row = maps.First(); row != nullptr; row = maps.Next())
        EXPECT_EQ(row->Get()->wIndex, mapRows++);
    EXPECT_EQ(mapRows, 129);
    EXPECT_TRUE(debugOutput.empty());
}

// A reporting container keeps the first row of a key and writes one report naming its own source.
TEST_F(ContainerTest, AReportingContainerKeepsTheFirstRowOfAKey)
{
    Support::Location::Stock firstPlace;
    firstPlace.wIndex = 4;
    firstPlace.wMap = 1;
    // Copied before the first place is named, so the second differs from it in both its empty name
    // and its map.
    Support::Location::Stock secondPlace = firstPlace;
    secondPlace.wMap = 2;
    firstPlace.strName = "first";
    Support::Location::Flyweight::Container places;
    places.Insert(firstPlace);
    places.Insert(secondPlace);
    EXPECT_EQ(Reports("support/location/flyweight/container.h", 56), 1);
    EXPECT_STREQ(places.Find(4)->Get()->strName.c_str(), "first");
    EXPECT_EQ(places.Find(4)->Get()->wMap, 1);
    // Drops the report of the places so that the total at the end covers only the five containers
    // below.
    debugOutput.clear();

    // Inserts two rows of one key and answers a value of the row found under it.
    const auto twice = [](auto& container, auto first, auto second, auto find, auto value) {
        container.Insert(first);
        container.Insert(second);
        // The row found is dereferenced without a check, so find must ask for the key the two rows
        // share.
        return value(*find(container)->Get());
    };

    {
        Warp::Flyweight::Container warps;
        // The rows share key 7 and differ in their value; the answer 1 is that of the first row.
        EXPECT_EQ(twice(warps, WarpRow(7, 1), WarpRow(7, 2), [](auto& c) { return c.Find(7); },
                        [](const Warp::Stock& s) { return s.nValue; }),
                  1);
        EXPECT_EQ(Reports("arrange/warp/flyweight/container.h", 59), 1);
    }
    {
        Support::ItemUpgrade::Flyweight::Container upgrades;
        Support::ItemUpgrade::Stock a;
        // The key of this table has two parts, class and value; the material is the payload that
        // tells the rows apart.
        a.dwClass = 1025;
        a.wValue = 3;
        a.wMaterial = 10;
        Support::ItemUpgrade::Stock b = a;
        b.wMaterial = 20;
        EXPECT_EQ(twice(upgrades, a, b, [](auto& c) { return c.Find(1025, 3); },
                        [](const Support::ItemUpgrade::Stock& s) { return s.wMaterial; }),
                  10);
        EXPECT_EQ(Reports("support/itemupgrade/flyweight/container.h", 56), 1);
        // Changing either half of the key finds nothing, so both parts take part in the
        // comparison.
        EXPECT_EQ(upgrades.Find(1025, 4), nullptr);
        EXPECT_EQ(upgrades.Find(1026, 3), nullptr);
    }
    {
        Support::LevelCap::Flyweight::Container caps;
        Support::LevelCap::Stock a;
        a.wIndex = 1;
        a.dwColour = 0xFF000001u;
        Support::LevelCap::Stock b = a;
        b.dwColour = 2;
        EXPECT_EQ(twice(caps, a, b, [](auto& c) { return c.Find(1); },
                        [](const Support::LevelCap::Stock& s) { return s.dwColour; }),
                  0xFF000001u);
        EXPECT_EQ(Reports("support/levelcap/flyweight/container.h", 56), 1);
    }
    {
        Support::StartPoint::Flyweight::Container points;
        Support::StartPoint::Stock a;
        a.wIndex = 2;
        a.wValue[0] = 5;
        Support::StartPoint::Stock b = a;
        b.wValue[0] = 6;
        EXPECT_EQ(twice(points, a, b, [](auto& c) { return c.Find(2); },
                        [](const Support::StartPoint::Stock& s) { return s.wValue[0]; }),
                  5);
        EXPECT_EQ(Reports("support/startpoint/flyweight/container.h", 56), 1);
    }
    {
        Support::Teleport::Flyweight::Container teleports;
        Support::Teleport::Stock a;
        a.wIndex = 9;
        a.wTitle = 1;
        Support::Teleport::Stock b = a;
        b.wTitle = 2;
        EXPECT_EQ(twice(teleports, a, b, [](auto& c) { return c.Find(9); },
                        [](const Support::Teleport::Stock& s) { return s.wTitle; }),
                  1);
        EXPECT_EQ(Reports("support/teleport/flyweight/container.h", 56), 1);
    }
    // Five containers with one duplicate each make five reports, and nothing else was written.
    EXPECT_EQ(debugOutput.size(), 5u);
}

TEST_F(ContainerTest, AnAnsweringContainerReturnsTheEntryAlreadyStored)
{
    Support::Map::List::Flyweight::Container maps;
    Support::Map::List::Stock map;
    map.wIndex = 3;
    map.strText[0] = "first";
    EXPECT_EQ(maps.Insert(map), nullptr);
    // Kept to show that the refused insert answers with this very entry and not with a copy.
    const auto* stored = maps.Find(3);
    map.strText[0] = "second";
    EXPECT_EQ(maps.Insert(map), stored);
    EXPECT_STREQ(maps.Find(3)->Get()->strText[0].c_str(), "first");

    Support::Language::Flyweight::Container texts;
    Support::Language::Stock text;
    // The top bit is set, so a key handled as a signed number somewhere would show up here.
    text.dwIndex = 0x80000000u;
    EXPECT_EQ(texts.Insert(text), nullptr);
    EXPECT_EQ(texts.Insert(text), texts.Find(0x80000000u));

    // The direction table's key is the record's first byte.
    Support::Direction::Flyweight::Container directions;
    Support::Direction::Stock direction;
    // The low byte comes first in memory, so this record is filed under 0x34.
    direction.nFirst = 0x1234;
    direction.nValue[0] = 1;
    EXPECT_EQ(directions.Insert(direction), nullptr);
    ASSERT_NE(directions.Find(0x34), nullptr);
    EXPECT_EQ(directions.Find(0x34)->Get()->nValue[0], 1);
    // The lookup does not cut its argument down to a byte, so the full number finds nothing.
    EXPECT_EQ(directions.Find(0x1234), nullptr);
    // Differs from 0x1234 only in the high byte, so the key is 0x34 again and the insert is
    // refused.
    direction.nFirst = 0x5634;
    EXPECT_EQ(directions.Insert(direction), directions.Find(0x34));

    auto grids = std::make_unique<Support::Map::Flyweight::Container>();
    auto grid = std::make_unique<Support::Map::Stock>();
    grid->wIndex = 1;
    grid->byGrid[5] = 1;
    EXPECT_EQ(grids->Insert(*grid), nullptr);
    // Changes the caller's grid after the first insert. The stored cell still reads 1, so the
    // container holds a copy and the second insert did not overwrite it.
    grid->byGrid[5] = 0;
    EXPECT_EQ(grids->Insert(*grid), grids->Find(1));
    EXPECT_EQ(grids->Find(1)->Get()->byGrid[5], 1);
    EXPECT_TRUE(debugOutput.empty()); // answering containers leave the report to their callers
}

TEST_F(ContainerTest, CombinationKeysAreFoundWhateverTheInsertionOrder)
{
    using Key = Support::Combo::IFlyweight::KEY;
    // The first three bytes are the key and the fourth identifies the row. The keys share leading
    // bytes and include 0 and 255, which tests the ordering on every byte.
    const std::vector<std::vector<std::uint8_t>> rows = {
        {1, 2, 3, 9}, {1, 2, 0, 8}, {0, 255, 255, 7}, {200, 0, 1, 6}, {1, 3, 0, 5}};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        Support::Combo::Flyweight::Container combos;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The second pass inserts from the back: with five rows, i = 0 takes rows[4].
            const auto& row = rows[reversed ? rows.size() - 1 - i : i];
            Support::Combo::Stock stock;
            for (std::size_t b = 0; b < row.size(); ++b)
                stock.byValue[b] = row[b];
            EXPECT_EQ(combos.Insert(stock), nullptr);
        }
        for (const auto& row : rows) {
            const auto* found = combos.Find(Key{row[0], row[1], row[2]});
            ASSERT_NE(found, nullptr);
            // The fourth byte is no part of the key, so it proves that the right row was found.
            EXPECT_EQ(found->Get()->byValue[3], row[3]);
        }
        // Agrees with two stored keys in its first two bytes, so only the third can rule it out.
        EXPECT_EQ(combos.Find(Key{1, 2, 4}), nullptr);
    }
}

TEST_F(ContainerTest, TheLevelCapBandHoldsTheDifferenceOfTheLevels)
{
    Support::LevelCap::Flyweight::Container caps;
    // An empty table answers null.
    EXPECT_EQ(caps.FindByLevelDiff(1, 1), nullptr);
    // The lower bound belongs to a band and the upper one does not, so neighbouring bands meet
    // without overlapping.
    const std::int32_t bands[][2] = {{5, 100}, {-100, -5}, {-5, 5}};
    std::uint16_t index = 3;
    for (const auto& band : bands) { // inserted out of key order: index 1 holds [-5, 5)
        Support::LevelCap::Stock stock;
        // Counts down from 3: [5, 100) gets index 3, [-100, -5) gets 2 and [-5, 5) gets 1.
        stock.wIndex = index--;
        stock.nLow = band[0];
        stock.nHigh = band[1];
        caps.Insert(stock);
    }
    // The difference is the monster's level minus the player's: 7 - 10 = -3 falls into [-5, 5). It
    // is taken in a wider signed type, so 0 - 65535 stays -65535 and does not wrap.
    const struct {
        std::uint16_t player;
        std::uint16_t monster;
        int index; // 0: none
    } cases[] = {
        {10, 7, 1},    // -3
        {10, 15, 3},   // exactly 5: the band of [5, 100)
        {10, 5, 1},    // exactly -5: the band of [-5, 5)
        {10, 14, 1},   // 4
        {0, 65535, 0}, // the levels are unsigned: 65535, in no band
        {65535, 0, 0}, // -65535
        {200, 100, 2}, // -100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " " << c.monster);
        const auto* row = caps.FindByLevelDiff(c.player, c.monster);
        // 0 can stand for no row because the bands inserted so far have the indices 1 to 3.
        EXPECT_EQ(row == nullptr ? 0 : row->Get()->wIndex, c.index);
    }
    // Overlapping bands: the first in key order wins.
    Support::LevelCap::Stock wide;
    // Index 0 puts this row at the front of the key order. The difference -3 also lies in the band
    // of index 1, which comes later and loses.
    wide.wIndex = 0;
    wide.nLow = -1000;
    wide.nHigh = 1000;
    caps.Insert(wide);
    EXPECT_EQ(caps.FindByLevelDiff(10, 7)->Get()->wIndex, 0);
}

TEST_F(ContainerTest, TheMapListNumbersTheEnvironmentValues)
{
    Support::Map::List::Stock map;
    for (int i = 0; i < 7; ++i)
        map.fOption[i] = static_cast<float>(23 + i); // the column each value comes from
    // Indexed by the environment number. Numbers 4 and 5 are crossed, giving columns 28 and 27, so
    // the values do not simply follow the option array. Numbers 0 and 7 name nothing and give 0,
    // and none of the numbers tried reaches column 23.
    const float columns[] = {0, 24, 25, 26, 28, 27, 29, 0};
    for (std::uint32_t number = 0; number <= 7; ++number)
        EXPECT_EQ(map.Environment(number), columns[number]) << number;
}

} // namespace
