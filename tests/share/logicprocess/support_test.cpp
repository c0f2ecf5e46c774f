// The support table loaders behind their facades.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "loader_fixture.h"
#include "share/logicprocess/loader/arrange/facade.h"
#include "share/logicprocess/loader/support/facade.h"

namespace {

using SupportFacade = Framework::Loader::Support::IFacade;
using Index = SupportFacade::Index;

// Runs sheets through the support facade, which picks the loader by index. Warps belong to the
// arrange facade, so a second provider stands beside it. The providers are members and so live as
// long as the test.
class SupportLoaderTest : public LoaderTest {
protected:
    void Load(Index index, const std::string& text)
    {
        // The reader lives for this one call, so a load has to finish its reading before it
        // returns.
        BytesReader reader(text);
        facade.Load(index, &reader);
    }

    Framework::Loader::Support::Facade::Provider facade;
    Framework::Loader::Arrange::Facade::Provider arrange;
};

TEST_F(SupportLoaderTest, ATableOfOnlyItsTitleRowInsertsNothing)
{
    // Constructing the Provider member makes it the instance that other code reaches through the
    // interface.
    EXPECT_EQ(SupportFacade::ms_pInstance, &facade);
    // The same nine titles serve for all the tables; the loaders skip the first row without
    // comparing its words.
    const std::string titles = SheetWriter().Row({"Index", "A", "B", "C", "D", "E", "F", "G", "H"}).Text();
    for (Index index : {Index::Combo, Index::Direction, Index::Teleport, Index::StartPoint, Index::Location, Index::Map,
                        Index::LevelCap, Index::ItemUpgrade})
        Load(index, titles);
    BytesReader reader(titles);
    arrange.Load(Framework::Loader::Arrange::IFacade::Index::Warp, &reader);
    EXPECT_EQ(warps->First(), nullptr);
    EXPECT_EQ(maps->First(), nullptr);
    // A title such as "Index" read as a number would most likely end up under key 0, so the low
    // keys are where a title row taken for data would show.
    for (std::uint16_t key : {0, 1})
        EXPECT_EQ(locations->Find(key), nullptr);
    EXPECT_EQ(combos->Find({}), nullptr);
    EXPECT_EQ(upgrades->Find(0, 0), nullptr);
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(SupportLoaderTest, ItemUpgradeRowsFindTheirClassByName)
{
    // The key of an upgrade is the pair of class code and value. The class cell is a name that
    // must first be turned into the code, for example SWORD into 1025.
    Load(Index::ItemUpgrade, SheetWriter()
                                 .Row({"Class", "Value", "Material", "A", "B", "C"})
                                 .Row({"SWORD", "3", "700", "-5", "1", "257"})
                                 .Row({"GLOVES", "1", "2", "3", "4", "5"})
                                 .Row({"TWIN_SWORD", "1", "2", "3", "4", "5"})
                                 .Row({"", "9", "9", "9", "9", "9"})
                                 .Text());
    ASSERT_NE(upgrades->Find(1025, 3), nullptr);
    const auto& sword = *upgrades->Find(1025, 3)->Get();
    EXPECT_EQ(sword.wMaterial, 700);
    // The value is signed, unlike the material before it, so -5 comes back unchanged.
    EXPECT_EQ(sword.nValue, -5);
    EXPECT_EQ(sword.byValue[0], 1);
    EXPECT_EQ(sword.byValue[1], 1); // 257 cut to a byte
    // GLOVES and TWIN_SWORD are found under the codes 1284 and 1041, both with value 1 from their
    // second cell.
    EXPECT_NE(upgrades->Find(1284, 1), nullptr);
    EXPECT_NE(upgrades->Find(1041, 1), nullptr);
    EXPECT_EQ(upgrades->Find(0, 9), nullptr); // the row without a class name is skipped
    EXPECT_TRUE(debugOutput.empty());

    // Names are matched with their case. An unknown one is reported, and its row is still
    // inserted, under class 0.
    Load(Index::ItemUpgrade, SheetWriter().Row({"Class", "Value"}).Row({"sword", "4", "1", "1", "1", "1"}).Text());
    EXPECT_EQ(Lines("Item Upgrade Table에 아이템코드 명이 적절하지 않습니다...\n코드명 : sword\n"), 1);
    // The 117 is a line number in the loader's source, so this expectation must follow when lines
    // are added or removed above that report.
    EXPECT_EQ(Reports("loader/support/itemupgrade.cpp", 117), 1);
    ASSERT_NE(upgrades->Find(0, 4), nullptr);
    EXPECT_EQ(upgrades->Find(0, 4)->Get()->dwClass, 0u);
}

TEST_F(SupportLoaderTest, LevelCapRowsHoldTheirBandAndColour)
{
    Load(Index::LevelCap, SheetWriter()
                              .Row({"Index", "Low", "High", "Value", "F1", "F2", "R", "G", "B"})
                              .Row({"1", "-5", "5", "7", "1", "0", "255", "128", "0"})
                              .Row({"2", "5", "100", "0", "0", "2", "256", "1", "511"})
                              .Text());
    // Find takes the index from column 0; the band's low and high ends are signed.
    const auto& band = *levelCaps->Find(1)->Get();
    EXPECT_EQ(band.nLow, -5);
    EXPECT_EQ(band.nHigh, 5);
    EXPECT_EQ(band.byValue, 7);
    EXPECT_EQ(band.byFlag[0], 1);
    EXPECT_EQ(band.byFlag[1], 0);
    // The colour is packed as 0xAARRGGBB with a fixed alpha of 0xFF: 255, 128, 0 becomes
    // 0xFFFF8000.
    EXPECT_EQ(band.dwColour, 0xFFFF8000u);
    // 256 cut to a byte is 0 and 511 is 255, so 256, 1, 511 gives red 00, green 01 and blue FF.
    EXPECT_EQ(levelCaps->Find(2)->Get()->dwColour, 0xFF0001FFu); // each colour cut to a byte
    // The flag cell holds 2 and is stored as 1.
    EXPECT_EQ(levelCaps->Find(2)->Get()->byFlag[1], 1);
    // The difference 15 - 10 = 5 is the high end of band 1 and the low end of band 2. Band 2
    // answers, so a shared border belongs to the upper band here.
    EXPECT_EQ(levelCaps->FindByLevelDiff(10, 15), levelCaps->Find(2));
}

// A map list row of 33 columns: every cell holds a value of its own.
std::vector<std::string> MapRow()
{
    // Values differ from column to column so that a loader reading a neighbouring column is
    // caught. The two flags in columns 30 and 32 are the ones that can hold no more than 1 and 0.
    std::vector<std::string> row(33);
    row[0] = "7";
    for (int c = 1; c <= 6; ++c)
        row[c] = "text" + std::to_string(c);
    for (int c = 7; c <= 17; ++c)
        row[c] = std::to_string(c * 10);
    // Replaces the 90 written by the loop, because 180 degrees gives pi and is easy to check.
    row[9] = "180";
    row[18] = "1440";
    row[19] = "light.env";
    row[20] = "sky.dds";
    row[21] = "5000.5";
    row[22] = "text22";
    for (int c = 23; c <= 29; ++c)
        row[c] = std::to_string(c) + ".5";
    row[30] = "1";
    row[31] = "0.25";
    row[32] = "0";
    return row;
}

TEST_F(SupportLoaderTest, MapListRowsConvertTheirAnglesToRadians)
{
    std::vector<std::string> odd = MapRow();
    odd[0] = "8";
    odd[23] = "abc"; // read without a check: 0, not reported
    // The number is read up to the first character that does not belong to it, so "2.5x" gives
    // 2.5.
    odd[24] = "2.5x";
    odd[25] = "";
    Load(Index::Map, SheetWriter().Row(std::vector<std::string>(33, "Title")).Row(MapRow()).Row(odd).Text());
    EXPECT_TRUE(debugOutput.empty());

    const auto& map = *maps->Find(7)->Get();
    EXPECT_STREQ(map.strText[0].c_str(), "text1");
    EXPECT_STREQ(map.strText[5].c_str(), "text6");
    EXPECT_EQ(map.fCamera[2], 3.1415927f); // column 9: 180 degrees
    // The other columns between 7 and 17, which are 7, 8, 11, 12 and 15, are stored as written.
    const int angleColumns[] = {9, 10, 13, 14, 16, 17};
    for (int c = 7; c <= 17; ++c) {
        SCOPED_TRACE(c);
        const bool angle = std::find(std::begin(angleColumns), std::end(angleColumns), c) != std::end(angleColumns);
        const float written = c == 9 ? 180.0f : static_cast<float>(c * 10);
        // Compared exactly, not approximately: the expected value comes from the same single float
        // multiplication. Column 10 holds 100 and gives 100 * 0.017453292.
        EXPECT_EQ(map.fCamera[c - 7], angle ? written * 0.017453292f : written);
    }
    EXPECT_EQ(map.nDayLength, 1440);
    EXPECT_STREQ(map.strLight.c_str(), "light.env");
    EXPECT_STREQ(map.strEnvironment.c_str(), "sky.dds");
    EXPECT_FLOAT_EQ(map.fFarClip, 5000.5f);
    EXPECT_STREQ(map.strText22.c_str(), "text22");
    EXPECT_FLOAT_EQ(map.fOption[0], 23.5f);
    // fOption starts at column 23, so entry 4 would be column 27 in plain order. Environment
    // exchanges 4 and 5: it answers column 28 for 4 and column 27 for 5, while 6 is column 29 as
    // expected.
    EXPECT_FLOAT_EQ(map.Environment(4), 28.5f);
    EXPECT_FLOAT_EQ(map.Environment(5), 27.5f);
    EXPECT_FLOAT_EQ(map.Environment(6), 29.5f);
    EXPECT_EQ(map.bTerrainLod, 1);
    EXPECT_FLOAT_EQ(map.fTerrainLod, 0.25f);
    EXPECT_EQ(map.bFlag, 0);

    const auto& other = *maps->Find(8)->Get();
    EXPECT_EQ(other.fOption[0], 0.0f);
    EXPECT_EQ(other.fOption[1], 2.5f);
    EXPECT_EQ(other.fOption[2], 0.0f);
}

TEST_F(SupportLoaderTest, TeleportRowsReadTheirDestinationsOnly)
{
    // A row is index, title and count, then five cells per destination: destination, location,
    // text, cost and level. With a count of 2 the data ends after 3 + 2 * 5 = 13 cells.
    std::vector<std::string> two = {"3", "10", "2", "100", "11", "20", "5000", "15", "101", "12", "21", "6000", "25"};
    two.insert(two.end(), {"x", "x", "x", "x", "x"}); // after the last destination: never read
    std::vector<std::string> none = {"4", "11", "0", "x"};
    std::vector<std::string> many = {"5", "12", "9"};
    // Writes all nine destinations the count promises, numbered 0 to 8, so the last one kept shows
    // where the cut falls.
    for (int u = 0; u < 9; ++u)
        many.insert(many.end(), {std::to_string(u), "1", "2", "3", "4"});
    Load(Index::Teleport, SheetWriter().Row({"Index"}).Row(two).Row(none).Row(many).Text());

    const auto& teleport = *teleports->Find(3)->Get();
    EXPECT_EQ(teleport.wTitle, 10);
    EXPECT_EQ(teleport.byUnitCount, 2);
    EXPECT_EQ(teleport.stUnit.GetCount(), 2u);
    EXPECT_EQ(teleport.stUnit[0].wDestination, 100);
    EXPECT_EQ(teleport.stUnit[0].wLocation, 11);
    EXPECT_EQ(teleport.stUnit[0].wText, 20);
    EXPECT_EQ(teleport.stUnit[0].dwCost, 5000u);
    EXPECT_EQ(teleport.stUnit[0].wLevel, 15);
    EXPECT_EQ(teleport.stUnit[1].wDestination, 101);
    EXPECT_EQ(teleport.stUnit[1].wLevel, 25);
    // Entry 2 lies past the count of 2 and reads as zero, not as something from the extra cells.
    EXPECT_EQ(teleport.stUnit[2].wDestination, 0);

    EXPECT_EQ(teleports->Find(4)->Get()->byUnitCount, 0);
    EXPECT_EQ(teleports->Find(4)->Get()->stUnit.GetCount(), 0u);

    // A count above 8 is reported and cut to 8, and the count of units follows it.
    const auto& cut = *teleports->Find(5)->Get();
    EXPECT_EQ(cut.byUnitCount, 8);
    EXPECT_EQ(cut.stUnit.GetCount(), 8u);
    EXPECT_EQ(cut.stUnit[7].wDestination, 7);
    // The one report is the count of 9. The "x" cells would have added more if they had been read
    // as numbers.
    ASSERT_EQ(debugOutput.size(), 1u) << "the cells after the last destination are never read";
    // The pattern must match the whole line but accepts any line number, so edits to the loader's
    // source do not break it.
    EXPECT_THAT(debugOutput[0], testing::MatchesRegex("File: .*loader/support/teleport.cpp, Line: [0-9]+\n"));
}

TEST_F(SupportLoaderTest, LocationStartPointAndWarpRows)
{
    // The cells after the name go to map, x, y and value in that order.
    Load(Index::Location, SheetWriter().Row({"Index"}).Row({"4", "Harbour Gate", "2", "100", "200", "9"}).Text());
    const auto& place = *locations->Find(4)->Get();
    EXPECT_STREQ(place.strName.c_str(), "Harbour Gate");
    EXPECT_EQ(place.wMap, 2);
    EXPECT_EQ(place.wX, 100);
    EXPECT_EQ(place.wY, 200);
    EXPECT_EQ(place.wValue, 9);

    // The fields have 16 bits: 65535 is the largest value that fits, and 65536 wraps to 0.
    Load(Index::StartPoint, SheetWriter().Row({"Index"}).Row({"1", "65535", "65536"}).Text());
    EXPECT_EQ(startPoints->Find(1)->Get()->wValue[0], 65535);
    EXPECT_EQ(startPoints->Find(1)->Get()->wValue[1], 0);

    BytesReader reader(SheetWriter().Row({"Index"}).Row({"12", "4", "30", "40", "-7"}).Row({"12", "5"}).Text());
    arrange.Load(Framework::Loader::Arrange::IFacade::Index::Warp, &reader);
    const auto& warp = *warps->Find(12)->Get();
    EXPECT_EQ(warp.wLocation, 4);
    EXPECT_EQ(warp.wWidth, 30);
    EXPECT_EQ(warp.wHeight, 40);
    EXPECT_EQ(warp.nValue, -7);
    // The second row of a taken index is reported by the container and not stored, which is why
    // wLocation is still 4 and not 5. The 59 is a source line and must follow changes to that
    // header.
    EXPECT_EQ(Reports("arrange/warp/flyweight/container.h", 59), 1); // the second row of warp 12
}

TEST_F(SupportLoaderTest, ComboKeepsRowsWithoutAFirstCellAndDirectionLoadsNothing)
{
    // An empty first cell counts as 0 here, while the upgrade loader skips such a row. It is part
    // of the key {0, 2, 3}, made of the first three cells.
    Load(Index::Combo, SheetWriter().Row({"A"}).Row({"", "2", "3", "4", "5", "6", "7", "300"}).Text());
    const auto* combo = combos->Find({0, 2, 3});
    ASSERT_NE(combo, nullptr);
    // 300 does not fit a byte: 300 - 256 = 44.
    EXPECT_EQ(combo->Get()->byValue[7], 44);

    // The row is complete, so it is not a missing cell that keeps the container empty.
    Load(Index::Direction, SheetWriter().Row({"A"}).Row({"1", "2", "3", "4"}).Text());
    EXPECT_EQ(directions->Find(1), nullptr);
}

TEST_F(SupportLoaderTest, ALoaderWithoutItsContainerIsReportedAndReadsNothing)
{
    // Destroys the container before the load, so the loader finds none to fill. It reports this
    // once, from the row reading code in rows.h, and leaves the sheet alone.
    locations.reset();
    Load(Index::Location, SheetWriter().Row({"Index"}).Row({"4", "x"}).Text());
    ASSERT_EQ(debugOutput.size(), 1u);
    EXPECT_THAT(debugOutput[0], testing::MatchesRegex("File: .*loader/rows.h, Line: [0-9]+\n"));
}

} // namespace
