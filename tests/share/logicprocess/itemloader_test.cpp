// The item table loaders: the item, item option, item set, socket, shop-set and shop sheets.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "item_tables.h"
#include "share/logicprocess/loader/article/loaders.h"

namespace {

namespace Item = Framework::Article::Item;

class ItemLoaderTest : public ItemTableTest {
protected:
    // Loads the item sheet of the title row and these rows.
    void LoadItems(const std::vector<ItemRow>& rows)
    {
        SheetWriter writer;
        // The loader passes over row 0. Without this title row the first item of each test would
        // be lost.
        writer.Row(std::vector<std::string>(ItemRow::kColumns, "Title"));
        for (const ItemRow& row : rows)
            writer.Row(row.Cells());
        Load(Index::Item, writer.Text());
    }
};

TEST_F(ItemLoaderTest, EveryItemColumnGoesToItsField)
{
    ItemRow row(7, 4, 1);
    // Each cell holds its own column number, so a value that lands in the wrong field shows which
    // column it came from.
    for (std::uint32_t c = 2; c < ItemRow::kColumns; ++c)
        row.Set(c, static_cast<int>(c));
    // These cells cannot keep their column number: the name, the kind and sub type that form the
    // type code, the class mask, and the flag in column 16.
    row.Set(1, "Blade of Seven").Set(3, 4).Set(4, 1).Set(7, "1-0-1").Set(16, 2);
    // The six fixed options are pairs of code and value in columns 42 to 53. Clearing the codes
    // alone is enough to drop the pairs, though the values keep their column numbers.
    for (std::uint32_t c = 42; c < 54; c += 2)
        row.Set(c, 0); // no fixed options
    for (std::uint32_t c = 54; c < 60; ++c)
        row.Set(c, 0); // no option ranges
    LoadItems({row});
    EXPECT_TRUE(debugOutput.empty());
    const Item::Stock& stock = Row(7);
    const Item::STOCK& common = stock.stStock;
    const Item::STOCK::Wear& wear = common.stWear;
    EXPECT_STREQ(common.strName.c_str(), "Blade of Seven");
    EXPECT_EQ(common.dwNameColour, 2u);
    EXPECT_EQ(common.dwKind, 4u);
    // The type is kind * 256 + sub type: 4 * 256 + 1 = 1025.
    EXPECT_EQ(common.dwType, 1025u);
    EXPECT_EQ(common.dwStoneEffect, 5u);
    EXPECT_EQ(common.dwSound, 6u);
    // The digits of "1-0-1" are read as the binary number 101, which is 5.
    EXPECT_EQ(common.dwClassMask, 5u);
    const std::vector<std::uint32_t> fields = {
        common.dwValue8, common.wValue, common.wValue10, common.wRequiredLevel, common.dwPrice, common.byWidth,
        common.byHeight, common.byMaxStackCount, common.bStack, common.byValue17, common.byValue18,
        common.bDurability, common.bSecond, common.wDurabilityMax[0], common.wDurabilityMax[1],
        common.wDurabilityMax[2], common.dwValue24, common.dwValue25, common.dwValue26,
    };
    // The 2 in column 16 gives bStack 1, while 19 and 20 in the columns of bDurability and bSecond
    // give 0. Those two flags therefore do not accept just any non-zero cell.
    EXPECT_EQ(fields, (std::vector<std::uint32_t>{8, 9, 10, 11, 12, 13, 14, 15, 1, 17, 18, 0, 0, 21, 22, 23, 24, 25, 26}));
    // The bytes are gathered as int so that signed and unsigned fields can be compared in one
    // list, and a mismatch prints as a number and not as a character.
    std::vector<int> bytes = {wear.byGrade, wear.chSpeed, wear.byCritical, wear.byValue31, wear.byValue32};
    for (std::uint8_t allowed : wear.bySockets)
        bytes.push_back(allowed);
    for (std::int8_t rate : wear.chSizeDamageRate)
        bytes.push_back(rate);
    EXPECT_EQ(bytes, (std::vector<int>{28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41}));
    const std::vector<std::uint32_t> combat = {
        wear.byUpgrade,    wear.wPhysicalMin, wear.wPhysicalMax, wear.wMagicalMin, wear.wMagicalMax,
        wear.wDefenceMin,  wear.wDefenceMax,  wear.byBlocking,   wear.byValue68,   wear.wRequiredStr,
        wear.wRequiredDex, wear.wRequiredSpr, wear.dwValue72,    wear.wValue73,    wear.wValue74,
    };
    EXPECT_EQ(combat, (std::vector<std::uint32_t>{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74}));
    EXPECT_EQ(wear.stStatic.GetCount(), 0u);
    EXPECT_EQ(wear.stDynamic.GetCount(), 0u);
    EXPECT_EQ(stock.bWear, 1);
}

TEST_F(ItemLoaderTest, KindsTypesAndClassMasks)
{
    struct Case {
        std::uint16_t index;
        int kind;
        int sub;
        const char* mask;
        std::uint32_t type;
        std::uint8_t wear;
        std::uint32_t classMask;
    };
    // The type is again kind * 256 + sub type, for example 2 * 256 + 5 = 517. Kinds 2, 4, 5 and 6
    // count as wear, kinds 0, 1 and 3 do not. In the mask the dashes are ignored and the last
    // digit is bit 0, so "1-1-0-0" is 12; 32 digits fill the whole mask and an empty cell gives 0.
    const Case cases[] = {
        {1, 4, 1, "1-0-0-0", 1025, 1, 8},
        {2, 1, 0, "1-1-0-0", 256, 0, 12},
        {3, 5, 0, "0-1-1-0", 1280, 1, 6},
        {4, 0, 2, "11000000000000000000000000000000", 2, 0, 0xC0000000u},
        {5, 3, 1, "", 769, 0, 0},
        {6, 2, 5, "1", 517, 1, 1},
        {7, 6, 0, "0-0", 1536, 1, 0},
    };
    std::vector<ItemRow> rows;
    for (const Case& c : cases)
        rows.push_back(ItemRow(c.index, c.kind, c.sub).Set(7, c.mask));
    rows.push_back(ItemRow(9, 4, 1).Set(0, "")); // no key: passed over
    LoadItems(rows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Item::IFlyweight* row = items.Find(c.index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Get()->stStock.dwType, c.type);
        EXPECT_EQ(row->IsWear(), c.wear == 1);
        EXPECT_EQ(row->Get()->stStock.dwClassMask, c.classMask);
    }
    // The row without a key must not be filed under 0 either, so the count stays at that of the
    // cases.
    EXPECT_EQ(items.Count(), std::size(cases));
}

TEST_F(ItemLoaderTest, OptionPairsWithoutACodeOrALowestLevelArePassedOver)
{
    ItemRow row(1, 4, 1);
    // Read as pairs of code and value: (0,0) (1,30) (0,0) (24,5) (0,9) (150,2). The code alone
    // decides, so (0,9) is dropped despite its value, and the three pairs kept move together at
    // indexes 0 to 2.
    const int fixed[] = {0, 0, 1, 30, 0, 0, 24, 5, 0, 9, 150, 2};
    for (std::uint32_t i = 0; i < std::size(fixed); ++i)
        row.Set(42 + i, fixed[i]);
    // Read as pairs of lowest and highest: (5,3) (0,7) (2,2). The middle one is dropped for its
    // lowest value of 0. The first is the wrong way round, which is reported, but it is stored as
    // it stands and not swapped.
    const int ranges[] = {5, 3, 0, 7, 2, 2};
    for (std::uint32_t i = 0; i < std::size(ranges); ++i)
        row.Set(54 + i, ranges[i]);
    LoadItems({row, ItemRow(2, 4, 1).Set(1, "A name of twenty-five ch.")});
    const Item::STOCK::Wear& wear = Row(1).stStock.stWear;
    ASSERT_EQ(wear.stStatic.GetCount(), 3u);
    EXPECT_EQ(wear.stStatic[0].wCode, 1);
    EXPECT_EQ(wear.stStatic[0].nValue, 30);
    EXPECT_EQ(wear.stStatic[1].wCode, 24);
    EXPECT_EQ(wear.stStatic[1].nValue, 5);
    EXPECT_EQ(wear.stStatic[2].wCode, 150) << "kept, with a report: no option total has its code";
    ASSERT_EQ(wear.stDynamic.GetCount(), 2u);
    EXPECT_EQ(wear.stDynamic[0].wLowest, 5);
    EXPECT_EQ(wear.stDynamic[0].wHighest, 3);
    EXPECT_EQ(wear.stDynamic[1].wLowest, 2);
    EXPECT_EQ(Reports("loader/article/item.cpp", Framework::Loader::Article::Item::kLineDynamicRange), 1);
    // Two reports in all from this loader: the reversed range and the option code 150.
    EXPECT_EQ(ReportsFrom("loader/article/item.cpp"), 2);
    // A name that is too long is not cut: the field stays empty and the table reports it, while
    // the rest of the row is still loaded.
    EXPECT_STREQ(Row(2).stStock.strName.c_str(), "") << "25 characters do not fit";
    EXPECT_EQ(Reports("support/itable.h", Framework::Support::ITable::kLineTooLongForField), 1);
}

TEST_F(ItemLoaderTest, OptionWordsBecomeCodesAndAnUnknownWordIsReported)
{
    // Row 1 is a complete option with key 90, so it would be found if only one title row were
    // skipped. Rows 2 to 5 are then one good option, one without a level, and two whose words are
    // unknown here: the item options do not know NONE, and case matters.
    Load(Index::ItemOption, SheetWriter()
                                .Row({"Level", "Id", "Option", "Name", "Min", "Max"})
                                .Row({"9", "90", "HP_MAX_ADD", "Second title row", "1", "1"})
                                .Row({"1", "11", "HP_MAX_ADD", "Health", "-10", "20"})
                                .Row({"", "12", "HP_MAX_ADD", "No level", "1", "1"})
                                .Row({"3", "31", "NONE", "Nothing", "0", "0"})
                                .Row({"3", "32", "hp_max_add", "Lower case", "0", "0"})
                                .Text());
    EXPECT_EQ(options.Find(90), nullptr) << "two title rows";
    EXPECT_EQ(options.Find(12), nullptr);
    const Item::Option::Stock& health = *options.Find(11)->Get();
    EXPECT_EQ(health.dwCode, 8u);
    EXPECT_EQ(health.wLevel, 1);
    EXPECT_EQ(health.nMin, -10);
    EXPECT_EQ(health.nMax, 20);
    EXPECT_STREQ(health.strName.c_str(), "Health");
    // An unknown word does not cost the option its place: it is filed under its key with code 0.
    EXPECT_EQ(options.Find(31)->Get()->dwCode, 0u);
    EXPECT_EQ(options.Find(32)->Get()->dwCode, 0u);
    EXPECT_EQ(Lines("Item Option Table Error : Unknown Option Information\n"), 2);
    // The row is counted from 0 with both title rows included, so the option with key 31 is row 4.
    EXPECT_EQ(Lines("      -> Row 4 Col 2\n"), 1);
    EXPECT_EQ(Lines("      -> Row 5 Col 2\n"), 1);
    EXPECT_EQ(Reports("loader/article/itemoption.cpp", 196), 2);
    // Each of the two unknown words writes three texts: the error line, the row and column, and
    // the file and line. The row without a level is passed over silently.
    EXPECT_EQ(debugOutput.size(), 6u);
}

TEST_F(ItemLoaderTest, ItemSetColumnsWithoutAKeyArePassedOverAndCountsAreCut)
{
    LoadStandardSheets();
    EXPECT_EQ(debugOutput.size(), 3u) << "only the three lines of the option sheet's NONE";
    // The column without a key must not leave a set filed under 0.
    EXPECT_EQ(sets.Find(0), nullptr);
    const Item::Set::Stock& drops = *sets.Find(1)->Get();
    EXPECT_STREQ(drops.strName.c_str(), "Drops");
    EXPECT_EQ(drops.dwChance, 100000u);
    EXPECT_EQ(drops.wTokenCount, 2);
    EXPECT_EQ(drops.stToken[1].wIndex, Items::kShield);
    EXPECT_EQ(drops.stToken[1].dwWeight, 40000u);
    EXPECT_NE(sets.Find(4), nullptr) << "the column after the one without a key";
    EXPECT_EQ(sets.Find(4)->Get()->stToken[0].dwGrade[2], 100000u);

    // In this sheet a set is a column, not a row. Four head rows come first and then five rows for
    // each token, so 4 + 5 * 50 rows hold exactly the 50 tokens a set can take.
    SheetGrid grid(4 + 5 * 50, 2);
    // The count in row 3 claims 60 tokens. Token 49, the last that fits, starts in row 4 + 5 * 49
    // = 249 and has its first grade two rows further down.
    grid.Set(0, 1, 8).Set(3, 1, 60).Set(4 + 5 * 49, 1, Items::kRing).Set(6 + 5 * 49, 1, 3);
    Load(Index::ItemSet, grid.Text());
    const Item::Set::Stock& cut = *sets.Find(8)->Get();
    EXPECT_EQ(cut.wTokenCount, 50);
    EXPECT_EQ(cut.stToken[49].wIndex, Items::kRing);
    EXPECT_EQ(cut.stToken[49].dwGrade[0], 3u);
    // The cut count gives one report, and it carries the name shop.cpp although an item set was
    // loaded.
    EXPECT_EQ(ReportsFrom("loader/article/shop.cpp"), 1);
}

TEST_F(ItemLoaderTest, SocketRows2To511AreRead)
{
    SheetGrid grid(601, 23);
    // Row 1 has a key but belongs to the titles. The description of row 2 is longer than its
    // field, and its flags stand in the first, a middle and the last type column.
    grid.Set(1, 0, 300).Set(2, 0, Items::kStone).Set(2, 1, std::string(140, 'd')).Set(2, 2, 1).Set(2, 17, 1);
    // Row 3 has no key and is passed over without a report. Row 511 is the last one read.
    grid.Set(2, 22, 1).Set(3, 0, "").Set(511, 0, 311).Set(511, 16, 1).Set(600, 0, 320);
    Load(Index::ItemSocket, grid.Text());
    EXPECT_EQ(sockets.Find(300), nullptr) << "row 1 is a title";
    EXPECT_EQ(sockets.Find(320), nullptr) << "row 600 is never read";
    const Item::Socket::IFlyweight& stone = *sockets.Find(Items::kStone);
    // Here a text that is too long is cut to 127 characters without a report, unlike an item name,
    // which is left empty and reported.
    EXPECT_EQ(stone.Get()->strDescription.c_str(), std::string(127, 'd'));
    // Every known type is asked, so the three flags must allow their three types and no other.
    for (const Item::TypeName& type : Item::kTypeNames)
        EXPECT_EQ(stone.Accepts(type.code), type.code == 1024 || type.code == 1041 || type.code == 1284) << type.name;
    // Row 511 has a flag in column 16 only, which stands for type 1038.
    EXPECT_TRUE(sockets.Find(311)->Accepts(1038));
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(ItemLoaderTest, ShopSetsAndShopsReadTheirColumns)
{
    LoadStandardSheets();
    EXPECT_EQ(debugOutput.size(), 3u) << "only the three lines of the option sheet's NONE";
    const Item::Shop::Set::Stock& supplies = *shopSets.Find(1)->Get();
    EXPECT_STREQ(supplies.strName.c_str(), "Supplies");
    EXPECT_EQ(supplies.wTokenCount, 2);
    EXPECT_EQ(supplies.stToken[1].wIndex, Items::kArrows);
    EXPECT_EQ(supplies.stToken[1].byCount, 1);

    const Item::Shop::Stock& shop = *shops.Find(1)->Get();
    EXPECT_EQ(shop.wSellRate, 500);
    EXPECT_EQ(shop.dwMaxSellPrice, 100000u);
    ASSERT_EQ(shop.stTab.GetCount(), 2u);
    EXPECT_STREQ(shop.stTab[0].strName.c_str(), "Weapons");
    EXPECT_EQ(shop.stTab[0].wBuyRate, 1000);
    ASSERT_EQ(shop.stTab[0].stToken.GetCount(), 1u);
    EXPECT_EQ(shop.stTab[0].stToken[0].wSet, 1);
    EXPECT_EQ(shop.stTab[0].stToken[0].dwType, 0u);
    EXPECT_STREQ(shop.stTab[1].strName.c_str(), "Potions");
    EXPECT_EQ(shop.stTab[1].stToken[0].wSet, 4);
    EXPECT_EQ(shop.stTab[1].stToken[0].dwType, 1u);
    EXPECT_EQ(shop.stTab[1].stToken[0].byValue, 3);
    // A shop without tabs is still filed; it just has nothing to show.
    EXPECT_EQ(shops.Find(2)->Get()->stTab.GetCount(), 0u);
    EXPECT_EQ(shops.Find(9), nullptr) << "the column without a key ends the load";
}

TEST_F(ItemLoaderTest, ShopCountsAreCutAndWrongWordsReported)
{
    // A shop is a column too: four head rows, then 18 rows for each tab. The sheet has room for
    // seven tabs, so the limit of five comes from the loader and not from the end of the sheet.
    SheetGrid grid(4 + 18 * 7, 2);
    // Key 5, a highest sell price of 0, which is reported though the shop is kept, and a count of
    // seven tabs, which is cut to five.
    grid.Set(0, 1, 5).Set(2, 1, 0).Set(3, 1, 7);
    // The token count stands in the third row of a tab. Six is one more than a tab can take.
    grid.Set(4 + 2, 1, 6);
    // The type word of token k is in row 8 + 3 * k. Tokens 0 to 4 end within rows 4 to 21 of the
    // first tab, while the word for k = 5 falls in row 23, which already belongs to the second
    // tab.
    for (std::uint32_t k = 0; k < 6; ++k)
        grid.Set(4 + 4 + 3 * k, 1, k == 1 ? "SOME" : "ALL");
    // Tab 4 starts in row 4 + 18 * 4 = 76 and is the last one kept.
    grid.Set(4 + 18 * 4, 1, "Fifth");
    Load(Index::Shop, grid.Text());
    const Item::Shop::Stock& shop = *shops.Find(5)->Get();
    EXPECT_EQ(shop.stTab.GetCount(), 5u);
    EXPECT_STREQ(shop.stTab[4].strName.c_str(), "Fifth");
    EXPECT_EQ(shop.stTab[0].stToken.GetCount(), 5u);
    // The unknown word SOME is reported, but its token stays in the list with type 1.
    EXPECT_EQ(shop.stTab[0].stToken[1].dwType, 1u);
    EXPECT_EQ(Lines("ITEMSHOP ... shop index 5\n-> MaxSellCost Should Be Larger than ZERO.!!!\n"), 1);
    EXPECT_EQ(Reports("loader/article/shop.cpp", 103), 1);
    EXPECT_EQ(Lines("Wrong Set Type : SOME\n"), 1);
    EXPECT_EQ(Reports("loader/article/shop.cpp", 151), 1);
    EXPECT_EQ(ReportsFrom("loader/article/shop.cpp"), 4) << "and the two counts cut";

    debugOutput.clear();
    // Column 0 holds the titles and shops start in column 1, so there is nothing to load here and
    // nothing to report.
    Load(Index::Shop, SheetWriter().Row({"Index"}).Row({"Sell"}).Text());
    EXPECT_TRUE(debugOutput.empty()) << "a sheet of one column holds no shop";
}

} // namespace
