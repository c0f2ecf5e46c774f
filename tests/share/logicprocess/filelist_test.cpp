// The action, skill and quest file lists behind their facade.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/logicprocess/loader/filelist/facade.h"
#include "share/logicprocess/loader/filelist/filelists.h"

namespace {

using Framework::Loader::FileList::Action;
using FileListFacade = Framework::Loader::FileList::IFacade;
using Framework::Loader::FileList::Quest;

class FileListTest : public TableTest {
protected:
    void Load(FileListFacade::Index index, const std::string& text)
    {
        // The reader lives only for this call, while the tests look at the names afterwards, so a
        // list has to take in all its text during Load.
        BytesReader reader(text);
        facade.Load(index, &reader);
    }

    std::vector<std::string> Actions() const
    {
        std::vector<std::string> names;
        for (std::uint32_t i = 0; i < Action::ms_pInstance->GetCount(); ++i)
            names.emplace_back(Action::ms_pInstance->GetEntry(i));
        return names;
    }

    Framework::Loader::FileList::Facade::Provider facade;
};

TEST_F(FileListTest, TheActionListSkipsEmptyLinesAndKeepsTheOrder)
{
    ASSERT_NE(Action::ms_pInstance, nullptr);
    // The empty line and the line of two blanks give no entry, only the first cell of
    // "monster_action.csv, extra" counts, and the last line is read although no line break ends
    // it. That leaves three names, so entry 3 is the first to give null.
    Load(FileListFacade::Index::Action, "pc_action.csv\n\n  \nmonster_action.csv, extra\nZ.csv");
    EXPECT_EQ(Actions(), (std::vector<std::string>{"pc_action.csv", "monster_action.csv", "Z.csv"}));
    EXPECT_EQ(Action::ms_pInstance->GetEntry(3), nullptr);
    EXPECT_TRUE(debugOutput.empty());

    // A list is read anew.
    Load(FileListFacade::Index::Action, "npc.csv\n");
    // One name and not four: the second load replaces the first list instead of adding to it.
    EXPECT_EQ(Actions(), (std::vector<std::string>{"npc.csv"}));
}

TEST_F(FileListTest, TheActionListStopsAt512NamesWithAReport)
{
    SheetWriter sheet;
    // Names a0 to a514 are offered. a511 takes the last place, and the three names left over cause
    // a single report together, not one each.
    for (int i = 0; i < 515; ++i)
        sheet.Row({"a" + std::to_string(i) + ".csv"});
    Load(FileListFacade::Index::Action, sheet.Text());
    EXPECT_EQ(Action::ms_pInstance->GetCount(), 512u);
    EXPECT_STREQ(Action::ms_pInstance->GetEntry(511), "a511.csv");
    ASSERT_EQ(debugOutput.size(), 1u);
    EXPECT_NE(debugOutput[0].find("loader/filelist/filelists.cpp"), std::string::npos);
}

TEST_F(FileListTest, TheQuestListReadsNumberedNamesOfRows1To511)
{
    SheetWriter sheet;
    // Row 0 is the title and these are rows 1 to 4. Row 2 has a number without a name and is
    // dropped; row 3 has a name without a number and is kept under number 0.
    sheet.Row({"Number", "File"}).Row({"7", "q7.txt"}).Row({"8", ""}).Row({"", "q0.txt"}).Row({"9", "q9.txt"});
    // Five rows precede this loop, so the number in each name equals its row in the sheet, and
    // "r511" marks the last row that may be read.
    for (int row = 5; row <= 520; ++row)
        sheet.Row({std::to_string(row), "r" + std::to_string(row)});
    Load(FileListFacade::Index::Quest, sheet.Text());
    // The count expected below is 510: rows 1, 3 and 4 give three entries and rows 5 to 511
    // another 507.
    const Quest& quests = *Quest::ms_pInstance;
    // Rows 1 to 511: the row with a number but no name adds nothing, rows after 511 are not read.
    ASSERT_EQ(quests.GetCount(), 3u + (511u - 5u + 1u));
    EXPECT_EQ(quests.GetEntry(0)->wNumber, 7);
    EXPECT_STREQ(quests.GetEntry(0)->strName.c_str(), "q7.txt");
    EXPECT_EQ(quests.GetEntry(1)->wNumber, 0); // the empty number is reported and read as 0
    EXPECT_STREQ(quests.GetEntry(1)->strName.c_str(), "q0.txt");
    EXPECT_EQ(quests.GetEntry(2)->wNumber, 9);
    EXPECT_STREQ(quests.GetEntry(quests.GetCount() - 1)->strName.c_str(), "r511");
    EXPECT_EQ(quests.GetEntry(quests.GetCount()), nullptr);
    // Only the empty number in row 3 is reported. The word "Number" in row 0 causes no report,
    // because the title row is not converted.
    EXPECT_EQ(Reports("support/itable.h", 186), 1);
}

TEST_F(FileListTest, TheSkillListNeedsTheSkillTable)
{
    // No skill container has been created in this test, so the load has nowhere to put its names
    // and ends in one report.
    Load(FileListFacade::Index::Skill, "a\n");
    ASSERT_EQ(debugOutput.size(), 1u);
    EXPECT_NE(debugOutput[0].find("filelist/filelists.cpp"), std::string::npos);
}

TEST_F(FileListTest, TheSkillListReadsEveryThirdColumnFromRowTwoAndWalksTheNamesInOrder)
{
    // The container has to exist before the load, because the loader finds it by itself and
    // nothing here hands it over.
    Framework::Article::Skill::Flyweight::Container skills;
    // Rows 0 and 1 are titles; names stand in columns 3, 6, ... 24 of rows 2 to 101.
    std::vector<std::vector<std::string>> rows(103, std::vector<std::string>(26));
    rows[0][3] = "title0";
    rows[1][6] = "title1";
    rows[2][3] = "B.csv";
    rows[2][6] = "A.csv";
    // Column 4 is not a multiple of three, so this name must not turn up in the walk. The names in
    // row 102 and column 25 below likewise lie just outside the area that is read.
    rows[2][4] = "column4.csv";
    // The last cell that is read: last row and last column at once.
    rows[101][24] = "Z.csv";
    rows[102][3] = "row102.csv";
    rows[50][9] = "B.csv"; // a second B
    rows[7][25] = "column25.csv";
    SheetWriter sheet;
    for (const auto& row : rows)
        sheet.Row(row);
    Load(FileListFacade::Index::Skill, sheet.Text());

    std::vector<std::string> walked;
    // FirstFile and NextFile tell whether there is a current name, so CurrentFile is asked only
    // after one of them returned true. An empty container would skip the loop altogether.
    for (bool more = skills.FirstFile(); more; more = skills.NextFile())
        walked.emplace_back(skills.CurrentFile());
    // The walk goes by name and not by place in the sheet: B.csv stands before A.csv in row 2 but
    // comes after it here. The second B.csv is reported and does not appear twice.
    EXPECT_EQ(walked, (std::vector<std::string>{"A.csv", "B.csv", "Z.csv"}));
    EXPECT_EQ(Reports("skill/flyweight/container.cpp", Framework::Article::ISkill::IFlyweight::IContainer::kLineDuplicateFile), 1);
    EXPECT_STREQ(skills.CurrentFile(), "") << "the walk has ended";
    // Asking for the current file after the end is allowed, but it costs a report besides the
    // empty string.
    EXPECT_EQ(Reports("skill/flyweight/container.cpp", Framework::Article::ISkill::IFlyweight::IContainer::kLineNoFile), 1);
}

} // namespace
