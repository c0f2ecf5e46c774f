// The item tables: duplicate keys, option levels, set drops, socket rows and shop lookups.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "item_tables.h"

namespace {

namespace Item = Framework::Article::Item;

// Fixture for tests on the tables themselves: the standard sheets are loaded and the output of
// loading is dropped, so that reports can be counted exactly.
class ItemTablesTest : public ItemTableTest {
protected:
    void SetUp() override
    {
        ItemTableTest::SetUp();
        LoadStandardSheets();
        debugOutput.clear();
    }

    // Supplies the draws behind FindByLevel and GetRandomDrop. A script lists the numbers in the
    // order they are used up, so a change in how many draws a method makes shifts the later
    // results.
    ScriptedRandom random;
};

TEST_F(ItemTablesTest, ItemRowsWalkInIndexOrderAndARepeatedIndexKeepsTheFirst)
{
    std::vector<int> walked;
    // Next takes no argument, so the table itself remembers the position, and a second walk begun
    // inside this loop would disturb it.
    for (const Item::IFlyweight* row = items.First(); row != nullptr; row = items.Next())
        walked.push_back(row->Get()->wIndex);
    EXPECT_EQ(walked, (std::vector<int>{101, 102, 103, 104, 105, 106, 201, 301, 401, 501}));
    EXPECT_EQ(items.Count(), 10u);

    // The type of the new row is left unset, so finding 1025 below proves that the first row
    // stayed.
    Item::Stock again;
    again.wIndex = Items::kSword;
    items.Insert(again);
    EXPECT_EQ(Lines("LogicObjet Article Item Flyweight Insert FAILED\n"), 1);
    EXPECT_EQ(Reports("article/item/flyweight/container.cpp", 56), 1);
    EXPECT_EQ(Row(Items::kSword).stStock.dwType, 1025u);
    EXPECT_EQ(items.Count(), 10u);

    Item::Shop::Stock shop;
    shop.wIndex = 1;
    shops.Insert(shop);
    Item::Shop::Set::Stock shopSet;
    shopSet.wIndex = 1;
    shopSets.Insert(shopSet);
    EXPECT_EQ(Reports("article/item/shop/flyweight/container.h", 56), 1);
    EXPECT_EQ(Reports("article/item/shop/set/flyweight/container.h", 56), 1);
    // The item table writes two entries for a repeated index, a message and a position; the two
    // shop tables write one each, which makes 4.
    EXPECT_EQ(debugOutput.size(), 4u) << "shops report only the line";
}

TEST_F(ItemTablesTest, AnOptionLevelOffersItsOnlyOptionOrOneOfAllButTheLast)
{
    EXPECT_EQ(options.FindByLevel(1), options.Find(11));
    EXPECT_EQ(options.FindByLevel(9), nullptr);
    // Draws are reduced modulo 2 for this level: even ones give option 21 and odd ones 22, so 1001
    // gives 22.
    random.Script({0, 1, 2, 3, 1001});
    std::vector<int> drawn;
    for (int i = 0; i < 5; ++i)
        drawn.push_back(options.FindByLevel(2)->Get()->wIndex);
    EXPECT_EQ(drawn, (std::vector<int>{21, 22, 21, 22, 22}));
    EXPECT_EQ(options.Find(22)->Get()->strName.c_str(), std::string("Dexterity"));

    // A repeated id: the id keeps its first row, the level of the new one still offers it.
    Item::Option::Stock again;
    again.wLevel = 4;
    again.wIndex = 11;
    again.dwCode = 3;
    options.Insert(again);
    EXPECT_EQ(Lines("LogicObject Article Item Option Flyweight Insert FAILED\n"), 1);
    EXPECT_EQ(options.Find(11)->Get()->wLevel, 1);
    ASSERT_NE(options.FindByLevel(4), nullptr);
    // Code 3 identifies the repeated row: it can be reached through level 4, while a lookup by id
    // 11 still gives the level 1 row.
    EXPECT_EQ(options.FindByLevel(4)->Get()->dwCode, 3u);
}

TEST_F(ItemTablesTest, SetDropsFollowTheChanceTheWeightsAndTheGradeChances)
{
    // GetRandomDrop looks up the set it is given by number, so the row of set 2 serves for drawing
    // from the others. Contains asks about the row it is called on.
    const Item::Set::IFlyweight& any = *sets.Find(2);
    Item::Set::IFlyweight::Drop drop;
    random.Script({0});
    EXPECT_FALSE(any.GetRandomDrop(2, drop)) << "a chance of 0 never drops";
    EXPECT_FALSE(any.GetRandomDrop(3, drop)) << "no set 3";

    struct Case {
        std::uint32_t draw;
        std::uint32_t grades[3];
        std::uint16_t item;
        std::uint32_t grade;
    };
    // The first draw, modulo 100000, picks the item: up to 59999 it is the sword, from 60000 the
    // shield. Up to three grade draws follow. A draw of 0 passes to the next grade and the first
    // miss stops there, giving 0, 1 or 2; passing all three gives 6.
    const Case cases[] = {
        {0, {5, 0, 0}, Items::kSword, 0},
        {159999, {0, 7, 0}, Items::kSword, 1},   // 59999 after the modulo; grade draws 0, then 7
        {60000, {0, 0, 9}, Items::kShield, 2},
        {99999, {0, 0, 0}, Items::kShield, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        random.Script({c.draw, c.grades[0], c.grades[1], c.grades[2]});
        ASSERT_TRUE(any.GetRandomDrop(1, drop));
        EXPECT_EQ(drop.wIndex, c.item);
        EXPECT_EQ(drop.dwGrade, c.grade);
    }
    random.Script({12345, 99999, 99999, 99999});
    ASSERT_TRUE(any.GetRandomDrop(4, drop));
    EXPECT_EQ(drop.wIndex, Items::kPotion);
    EXPECT_EQ(drop.dwGrade, 6u) << "three grade chances of 100000 always give grade 6";
    EXPECT_TRUE(debugOutput.empty());

    Item::Set::Stock gap;
    gap.wIndex = 7;
    gap.dwChance = 100000;
    gap.wTokenCount = 1;
    // The one counted token covers draws below 50000 while the set's chance is 100000, so 70000
    // hits nothing. The report shows the three numbers in hexadecimal: 11170, C350 and 186A0.
    gap.stToken[0] = {Items::kRing, 50000, {}};
    gap.stToken[1] = {Items::kBow, 0, {}};
    sets.Insert(gap);
    random.Script({70000});
    EXPECT_FALSE(any.GetRandomDrop(7, drop));
    EXPECT_EQ(Lines("[ FAILED ] cannot find right item...rand 00011170 / sum 0000C350 / sum in table 000186A0\n"), 1);

    // This row keeps index 0. Even with a full chance it can't drop, because 0 is treated as no
    // set at all.
    Item::Set::Stock zero;
    zero.dwChance = 100000;
    sets.Insert(zero);
    EXPECT_FALSE(any.GetRandomDrop(0, drop));
    EXPECT_EQ(Lines("[ FAILED ] NULL SET 0 !!! ... GetRandomDrop\n"), 1);

    EXPECT_TRUE(any.Contains(Items::kSword));
    EXPECT_TRUE(sets.Find(1)->Contains(Items::kShield));
    EXPECT_FALSE(sets.Find(1)->Contains(Items::kPotion));
    EXPECT_TRUE(sets.Find(7)->Contains(Items::kRing));
    EXPECT_FALSE(sets.Find(7)->Contains(Items::kBow)) << "a token past the count";
}

TEST_F(ItemTablesTest, SocketRowsKeepEachTypeCodeOnce)
{
    Item::Socket::IFlyweight* row = sockets.Create();
    row->Add(1030);
    row->Add(1030);
    EXPECT_TRUE(row->Accepts(1030));
    // One Remove is enough after two Adds, since a repeated code is not stored twice. The second
    // Remove shows that an absent code is tolerated.
    row->Remove(1030);
    EXPECT_FALSE(row->Accepts(1030));
    row->Remove(1030);
    // Insert returns the row that already holds the key, or null when the new one went in, so a
    // non-null result means refusal.
    EXPECT_EQ(sockets.Insert(Items::kStone, row), sockets.Find(Items::kStone)) << "the first row stays";
    // The refused row never held 1025, so this answer comes from the row loaded with the sheets.
    EXPECT_TRUE(sockets.Find(Items::kStone)->Accepts(1025));

    Item::Socket::IFlyweight* other = sockets.Create();
    EXPECT_EQ(sockets.Insert(302, other), nullptr);
    EXPECT_EQ(sockets.Find(302), other);
}

TEST_F(ItemTablesTest, AShopFindsItsItemsThroughTheItemSetsOfItsTabs)
{
    const Item::Shop::IFlyweight& shop = *shops.Find(1);
    EXPECT_TRUE(shop.IsInShop(Items::kSword));
    EXPECT_TRUE(shop.IsInShop(Items::kPotion));
    // Hits write nothing. The two misses that follow write one line each, which gives the count of
    // 2.
    EXPECT_TRUE(debugOutput.empty());
    EXPECT_FALSE(shop.IsInShop(Items::kRing));
    EXPECT_FALSE(shops.Find(2)->IsInShop(Items::kSword)) << "a shop without tabs";
    EXPECT_EQ(Lines("Cannot Find This.......... Item in Shop\n"), 2);
}

} // namespace
