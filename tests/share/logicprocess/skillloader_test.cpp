// The skill file loader, over files written by the skill sheet writer.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "share/logicprocess/loader/article/loaders.h"
#include "skill_sheets.h"

namespace {

using Framework::Article::ISkill;
using SkillLoader = Framework::Loader::Article::Skill;
using SkillRow = ISkill::IFlyweight;

// Tests load one or two sheets, then read the result back from the skills container by index. The
// sheet's own index decides where the row lands, so the number passed to LoadSkill must be the one
// the sheet carries.
class SkillLoaderTest : public ItemTableTest {
protected:
    // Loads the sheet's text through the article facade and answers the row of the index.
    const SkillRow* LoadSkill(const std::string& text, std::uint16_t index)
    {
        // Find runs after the load and gives null when no row has the index, so the tests assert
        // on the pointer before they read through it.
        Load(Index::Skill, text);
        return skills.Find(index);
    }
    // Counts reports by source file and line number. The kLine constants of the loader tell its
    // checks apart, so a test can say which check fired and how often.
    int LoaderReports(int line) const { return Reports("article/skill.cpp", line); }

    Framework::Article::Skill::Flyweight::Container skills;
};

// The clean case: a full sheet must load without a single debug line, so the values below are read
// from a row that met no fault.
TEST_F(SkillLoaderTest, ACastSkillFileFillsEverySectionWithoutAReport)
{
    const SkillRow* row = LoadSkill(SkillSheets::CastSkill().Text(), 7);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(debugOutput.empty()) << debugOutput.front();
    const SkillRow::Stock& stock = *row->Get();
    EXPECT_STREQ(stock.strName.c_str(), "Whirl");
    EXPECT_STREQ(stock.strDescription.c_str(), "Whirl text");
    EXPECT_EQ(stock.dwType, 48u);
    EXPECT_FALSE(row->IsPassive()) << "ACTION-CAST is neither passive";
    EXPECT_FALSE(row->IsMastery()) << "nor mastery";
    // The mask counts classes down from the top bit: class n sets bit 31 - n. Class 0 gives
    // 0x80000000, class 1 gives 0x40000000.
    EXPECT_EQ(stock.dwClassMask, 0x80000000u) << "SWD is class 0";
    // The cell holds a list of numbers that are OR-ed together: 1 | 2 = 3.
    EXPECT_EQ(stock.dwTarget, 3u) << "1 2";
    EXPECT_EQ(stock.stReady.byActionType, 1) << "ACTION";
    EXPECT_EQ(stock.stCharge.byActionType, 1);
    ASSERT_EQ(stock.vStyles.GetCount(), 2u);
    EXPECT_EQ(stock.vStyles[0], Framework::Article::IStyle::SWORD);
    EXPECT_EQ(stock.vStyles[1], Framework::Article::IStyle::SHIELD_SWORD);
    // MaxLevel 2: three levels, read from the blocks at rows 184, 190 and 196.
    ASSERT_EQ(stock.vLevels.GetCount(), 3u);
    // vLevels is indexed by the level itself, with an entry 0 below the first level. That is why
    // MaxLevel 2 gives three entries and the first level is entry 1.
    const auto& first = stock.vLevels[1];
    EXPECT_EQ(first.stCast.dwTimeTick, 500u);
    EXPECT_EQ(first.stCast.byActionType, 1) << "the skill's action type";
    EXPECT_EQ(first.dwCoolTick, 1000u);
    EXPECT_EQ(first.byStartCombo, 2);
    EXPECT_EQ(first.byEndCombo, 3);
    EXPECT_EQ(first.wHP, 10);
    EXPECT_EQ(first.wMP, 20);
    EXPECT_EQ(first.dwItemCode, 201u);
    EXPECT_EQ(first.byItemCount, 1);
    EXPECT_EQ(first.bySPCost, 1);
    const auto& second = stock.vLevels[2];
    EXPECT_EQ(second.byPCLevel, 20);
    ASSERT_EQ(second.vRequires.GetCount(), 1u);
    EXPECT_EQ(second.vRequires[0].wIndex, 9);
    EXPECT_EQ(second.vRequires[0].byLevel, 1);
    // Combos 2 and 3 are the ones the first level names as its start and end combo.
    EXPECT_EQ(stock.aCombos[2].stTiming.dwTimeTick, 300u);
    EXPECT_EQ(stock.aCombos[3].stTiming.dwTimeTick, 200u);
    // Index 149 is the last of the 150 combo rows, so this also shows that the loop over them runs
    // to its end.
    EXPECT_EQ(stock.aCombos[149].stTiming.byActionType, 1);
}

TEST_F(SkillLoaderTest, APassiveSkillCarriesItsOptionsAndClass)
{
    const SkillRow* row = LoadSkill(SkillSheets::PassiveSkill().Text(), 9);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(debugOutput.empty()) << debugOutput.front();
    EXPECT_TRUE(row->IsPassive());
    EXPECT_FALSE(row->IsMastery());
    EXPECT_EQ(row->Get()->dwClassMask, 0x40000000u) << "ARC is class 1";
    EXPECT_EQ(row->Get()->dwTarget, 0u);
    // Options hang on a level, not on the skill, so they are read from entry 1, the first level.
    const auto& levelOptions = row->Get()->vLevels[1].vOptions;
    ASSERT_EQ(levelOptions.GetCount(), 2u);
    EXPECT_EQ(levelOptions[0].dwCode, 8u);
    EXPECT_EQ(levelOptions[0].nValue, 30);
    EXPECT_EQ(levelOptions[1].dwCode, 1u);
    EXPECT_EQ(levelOptions[1].nValue, 5);
}

TEST_F(SkillLoaderTest, FaultsAreReportedAndTheFileStillLoads)
{
    // Puts one fault of several kinds into a sheet that loads without reports otherwise. Faults in
    // field values go into the SkillSheet before Grid(); faults in titles and index cells need the
    // grid itself.
    SkillSheet sheet = SkillSheets::PassiveSkill();
    sheet.pcClass = "SOR";
    sheet.target = "1 3";
    sheet.levels[1].options = {{"STAT_DEX_ADD", 4}, {"NONE", 6}};
    SheetGrid grid = sheet.Grid();
    // Row 5, column 0 holds a title word. A wrong title is reported but does not stop the load.
    grid.Set(5, 0, "Distanse");
    // Combo row r stands for index r - 31, so row 35 should hold 4 and row 38 should hold 7. Here
    // the two claims are swapped, both still within range.
    grid.Set(35, 0, 7).Set(35, 4, 777); // combo row 35 claims index 7, row 38 index 4
    grid.Set(38, 0, 4).Set(38, 4, 444);
    // Level 1 starts six rows after level 0, and its option rows carry their index in column 4.
    // Swapping 0 and 1 makes the first option row fill option 1.
    grid.Set(SkillSheet::kFirstLevelRow + 6, 4, 1).Set(SkillSheet::kFirstLevelRow + 7, 4, 0); // index cells 1, 0
    const SkillRow* row = LoadSkill(grid.Text(), 9);
    ASSERT_NE(row, nullptr);
    const SkillRow::Stock& stock = *row->Get();

    EXPECT_EQ(Lines("Wrong Title : Distanse, Distance\n"), 1);
    EXPECT_EQ(LoaderReports(SkillLoader::kLineTitle), 1);
    // The message gives the index found in the cell first and the one expected from the row
    // second. An index in range is obeyed after the report, so the tick lands where the cell says.
    EXPECT_EQ(Lines("Wrong Combo Index : 7 - 4\n"), 1);
    EXPECT_EQ(Lines("Wrong Combo Index : 4 - 7\n"), 1);
    EXPECT_EQ(LoaderReports(SkillLoader::kLineComboIndex), 2);
    EXPECT_EQ(stock.aCombos[7].stTiming.dwTimeTick, 777u) << "row 35 went to combo 7";
    EXPECT_EQ(stock.aCombos[4].stTiming.dwTimeTick, 444u);
    EXPECT_EQ(LoaderReports(SkillLoader::kLineTarget), 1);
    // The target cell "1 3" gives 1 | 3 = 3, the same mask as "1 2", so the report is what tells
    // the faulty sheet from a good one.
    EXPECT_EQ(stock.dwTarget, 3u) << "the 3 is still OR-ed in";
    EXPECT_EQ(stock.dwClassMask, 1u << 29) << "SOR sets only bit 29";
    EXPECT_EQ(Lines("Wrong LevelCharge Option Index : 1 - 0\n"), 1);
    EXPECT_EQ(Lines("Wrong LevelCharge Option Index : 0 - 1\n"), 1);
    EXPECT_EQ(LoaderReports(SkillLoader::kLineOptionIndex), 2);
    EXPECT_EQ(Lines("Wrong Option Code : NONE\n"), 1);
    EXPECT_EQ(LoaderReports(SkillLoader::kLineOptionCode), 1);
    const auto& levelOptions = stock.vLevels[1].vOptions;
    ASSERT_EQ(levelOptions.GetCount(), 2u);
    EXPECT_EQ(levelOptions[0].dwCode, 0u) << "option 0 comes from row b + 1, whose word is NONE";
    // The value is kept although its word gave code 0: the word and the value are stored
    // independently.
    EXPECT_EQ(levelOptions[0].nValue, 6);
    EXPECT_EQ(levelOptions[1].dwCode, 2u) << "option 1 from row b: STAT_DEX_ADD";
    EXPECT_EQ(levelOptions[1].nValue, 4);
}

TEST_F(SkillLoaderTest, UnknownWordsGiveZeroWithTheirReports)
{
    // Four words are wrong at once. None of them stops the load, and the untouched index 7 still
    // finds the row.
    SkillSheet sheet = SkillSheets::CastSkill();
    sheet.type = "ACTIVE";
    sheet.pcClass = "MAGE";
    sheet.action = "STRIKE";
    sheet.styles = {"SWORD", "LANCE"};
    const SkillRow* row = LoadSkill(sheet.Text(), 7);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Lines("Wrong Type Flag : ACTIVE\n"), 1);
    EXPECT_EQ(LoaderReports(SkillLoader::kLineTypeFlag), 1);
    EXPECT_EQ(row->Get()->dwType, 0u);
    EXPECT_EQ(Lines("Wrong PC Class : MAGE\n"), 1);
    EXPECT_EQ(LoaderReports(SkillLoader::kLineClass), 1);
    EXPECT_EQ(row->Get()->dwClassMask, 0x80000000u) << "an unknown class is class 0";
    // The skill's action type, then the 150 combo rows, all with the unknown word.
    EXPECT_EQ(LoaderReports(SkillLoader::kLineActionType), 151);
    EXPECT_EQ(row->Get()->stReady.byActionType, 0);
    // LANCE adds nothing to the debug output, which the total below relies on.
    EXPECT_EQ(row->Get()->vStyles[1], Framework::Article::IStyle::FREE) << "an unknown style is 0 without a report";
    // The type and class faults write two lines apiece, the message and the place of the report.
    // The action type fault writes its place alone, once for each of 151 cells: 2 + 2 + 151 = 155.
    EXPECT_EQ(debugOutput.size(), 2u + 2u + 151u);
}

TEST_F(SkillLoaderTest, CountsAndIndicesBeyondTheRowAreCutOrSkipped)
{
    // Overfills the lists of the row and gives three index cells a number past the end. A count
    // that is too large is cut to the limit, while a row with an index out of range is left out.
    SkillSheet sheet = SkillSheets::PassiveSkill();
    sheet.levels.resize(18); // MaxLevel 17: 18 levels, two more than a row holds
    sheet.styles.assign(22, "BOW");
    sheet.levels[1].options.assign(8, {"HP_MAX_ADD", 1});
    sheet.levels[1].needs.assign(5, {3, 1});
    SheetGrid grid = sheet.Grid();
    // Valid combo indices end at 149, so 150 is the first one outside. Row 170 should hold 170 -
    // 31 = 139.
    grid.Set(170, 0, 150);                             // combo row 170 claims index 150
    // Level 2 begins at 2 * 6 = 12 rows after the first level. The row keeps 16 levels, indices 0
    // to 15, so 16 is just past the end.
    grid.Set(SkillSheet::kFirstLevelRow + 12, 0, 16);  // level 2 claims index 16
    grid.Set(32, 19, 25);                              // style row 1 claims index 25
    const SkillRow* row = LoadSkill(grid.Text(), 9);
    ASSERT_NE(row, nullptr);
    const SkillRow::Stock& stock = *row->Get();
    // The limits shown here are 16 levels, 20 styles, 6 options and 4 requirements, against 18,
    // 22, 8 and 5 in the sheet.
    EXPECT_EQ(stock.vLevels.GetCount(), 16u);
    EXPECT_EQ(stock.vStyles.GetCount(), 20u);
    EXPECT_EQ(stock.vLevels[1].vOptions.GetCount(), 6u);
    EXPECT_EQ(stock.vLevels[1].vRequires.GetCount(), 4u);
    EXPECT_EQ(Lines("Wrong Combo Index : 150 - 139\n"), 1);
    EXPECT_EQ(Lines("Wrong Level Index : 16 - 2\n"), 1);
    EXPECT_EQ(Lines("Wrong Item Index : 25 - 1\n"), 1);
    // Entry 1 exists because the count covers it, but no row filled it, so it holds the zero style
    // and not BOW.
    EXPECT_EQ(stock.vStyles[1], Framework::Article::IStyle::FREE) << "the style of index 25 went nowhere";
    EXPECT_EQ(LoaderReports(SkillLoader::kLineComboIndex), 1);
    EXPECT_EQ(LoaderReports(SkillLoader::kLineLevelIndex), 1);
    EXPECT_EQ(LoaderReports(SkillLoader::kLineStyleIndex), 1);
    // The level, style, option and requirement counts were cut, each with a report.
    EXPECT_EQ(ReportsFrom("article/skill.cpp"), 3 + 4);
}

TEST_F(SkillLoaderTest, TheFirstFileOfAnIndexStays)
{
    // Both sheets carry index 7 and differ in name, so the name shows which of them the container
    // kept.
    SkillSheet other = SkillSheets::CastSkill();
    other.name = "Second";
    LoadSkill(SkillSheets::CastSkill().Text(), 7);
    const SkillRow* row = LoadSkill(other.Text(), 7);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->Get()->strName.c_str(), "Whirl");
    EXPECT_EQ(skills.Find(8), nullptr);
}

} // namespace
