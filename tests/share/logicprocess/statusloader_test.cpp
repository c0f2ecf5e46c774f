// The status and status-effect loaders.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "item_tables.h"
#include "share/logicobject/article/status/effect/flyweight/container.h"
#include "share/logicobject/article/status/flyweight/container.h"

namespace {

namespace Status = Framework::Article::Status;

// The order is the column order the rows below must follow: option words in columns 4, 6 and 8
// with their values right after them, and Show last in column 10.
const std::vector<std::string> kStatusTitles = {"Code", "Name", "Icon", "Count", "Option0", "Value0",
                                                "Option1", "Value1", "Option2", "Value2", "Show"};

// Holds one container for each of the two tables. The tests load text through the Load of the base
// class and look the rows up here by code.
class StatusLoaderTest : public ItemTableTest {
protected:
    // The option values of the status, as {code, value} pairs.
    std::vector<std::pair<std::uint32_t, std::int32_t>> OptionsOf(std::uint16_t code)
    {
        // EXPECT is used because ASSERT needs a function that returns void. A missing row
        // therefore fails here and then gives an empty list, without reading through the null
        // pointer.
        std::vector<std::pair<std::uint32_t, std::int32_t>> values;
        const auto* row = statuses.Find(code);
        EXPECT_NE(row, nullptr) << code;
        if (row != nullptr) {
            // Walks the whole option array, whatever dwOptionCount says, so unused options show up
            // as {0, 0} in the expected lists.
            for (const auto& option : row->Get()->stOption)
                values.emplace_back(option.dwCode, option.nValue);
        }
        return values;
    }

    Status::Flyweight::Container statuses;
    Status::Effect::Flyweight::Container effects;
};

using OptionList = std::vector<std::pair<std::uint32_t, std::int32_t>>;

TEST_F(StatusLoaderTest, StatusRowsTakeTheirOptionWordsAndValues)
{
    // Three data rows: one option used, two options used with a negative value, and a row whose
    // code cell is empty.
    Load(Index::Status, SheetWriter()
                            .Row(kStatusTitles)
                            .Row({"7", "Might", "12", "1", "STAT_STR_ADD", "5", "NONE", "0", "NONE", "0", "2"})
                            .Row({"8", "Haste", "3", "2", "SPEED_MOVE_MUL", "20", "SPEED_ATTACK_MUL", "-10", "NONE", "0", "0"})
                            .Row({"", "Unkeyed", "1", "1", "STAT_STR_ADD", "1", "NONE", "0", "NONE", "0", "1"})
                            .Text());
    EXPECT_TRUE(debugOutput.empty());
    EXPECT_EQ(OptionsOf(7), (OptionList{{1, 5}, {0, 0}, {0, 0}}));
    // NONE is a known word: it gives code 0 without a report, unlike a word the table does not
    // have.
    EXPECT_EQ(OptionsOf(8), (OptionList{{43, 20}, {40, -10}, {0, 0}}));
    const Status::Stock& might = *statuses.Find(7)->Get();
    EXPECT_STREQ(might.strName.c_str(), "Might");
    EXPECT_EQ(might.byIcon, 12);
    EXPECT_EQ(might.dwOptionCount, 1u);
    // The Show cell holds 2 and is stored as 1, so the field is a yes or no and not the number
    // written.
    EXPECT_EQ(might.bShowIcon, 1);
    EXPECT_EQ(statuses.Find(8)->Get()->bShowIcon, 0);
    EXPECT_EQ(statuses.Find(0), nullptr) << "a row without a code is passed over";
}

TEST_F(StatusLoaderTest, AnUnknownWordGivesItsOptionNothingAndALargeCountIsCut)
{
    // The first row fills option 1 with a real word, so a value left over from it would be visible
    // in the second row.
    Load(Index::Status, SheetWriter()
                            .Row(kStatusTitles)
                            .Row({"1", "First", "1", "2", "HP_MAX_ADD", "30", "MP_MAX_ADD", "40", "NONE", "0", "1"})
                            .Row({"2", "Second", "1", "9", "HP_MAX_ADD", "50", "hp_max_add", "60", "NONE", "0", "1"})
                            .Text());
    // Option words are matched with their case: hp_max_add is unknown although HP_MAX_ADD is code
    // 8. Its value 60 is dropped along with it.
    EXPECT_EQ(OptionsOf(2), (OptionList{{8, 50}, {0, 0}, {0, 0}})) << "not the option of the row before";
    // The count of 9 is cut to the three options a row has.
    EXPECT_EQ(statuses.Find(2)->Get()->dwOptionCount, 3u);
    EXPECT_EQ(Lines("Item Option Table Error : Unknown Option Information\n"), 1);
    // Rows are counted from the title row as 0, and columns from 0 as well, so column 6 is the
    // word of Option1.
    EXPECT_EQ(Lines("      -> Row 2 Col 6\n"), 1);
    EXPECT_EQ(ReportsFrom("loader/article/status.cpp"), 1) << "the count of 9";
}

TEST_F(StatusLoaderTest, TheTablesAreNamedAsTheirReportsSayAndTitleRowsAloneLoadNothing)
{
    // The data row ends after its fourth cell. It is still inserted, and the missing cells are
    // reported one by one; the line checked is the one for Show.
    Load(Index::Status, SheetWriter().Row(kStatusTitles).Row({"3", "Short", "1", "0"}).Text());
    EXPECT_NE(statuses.Find(3), nullptr);
    // The table names in these messages are compared letter by letter, so they must be spelled as
    // the loader writes them.
    EXPECT_EQ(Lines("Satatus : Cell(1, 10) is NULL\n"), 1);

    // The two rows have their gap in different places. An empty last column is reported and the
    // row kept; an empty column 1 drops the row.
    Load(Index::StatusEffect, SheetWriter()
                                  .Row({"Code", "A", "B", "C", "D", "E", "F", "G", "H", "I"})
                                  .Row({"5", "1", "2", "3", "4", "5", "6", "7", "8", ""})
                                  .Row({"6", "", "2", "3", "4", "5", "6", "7", "8", "9"})
                                  .Text());
    EXPECT_EQ(Lines("SatatusEffect : Cell(1, 9) is NULL\n"), 1);
    ASSERT_NE(effects.Find(5), nullptr);
    const Status::Effect::Stock& five = *effects.Find(5)->Get();
    EXPECT_EQ(five.byValue1, 1);
    EXPECT_EQ(five.wValue3, 3);
    EXPECT_EQ(five.dwValue4, 4u);
    // wValue5 is an array of four, filled from columns 5 to 8.
    EXPECT_EQ(std::vector<int>(five.wValue5, five.wValue5 + 4), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(effects.Find(6), nullptr) << "a row with an empty column 1 is passed over";

    // Drops the lines of the loads above, so that the final check speaks for the two title-only
    // loads alone.
    debugOutput.clear();
    Status::Flyweight::Container fresh;
    Status::Effect::Flyweight::Container freshEffects;
    Load(Index::Status, SheetWriter().Row(kStatusTitles).Text());
    Load(Index::StatusEffect, SheetWriter().Row({"Code", "A"}).Text());
    EXPECT_EQ(fresh.Find(0), nullptr);
    EXPECT_EQ(freshEffects.Find(0), nullptr);
    EXPECT_TRUE(debugOutput.empty());
}

} // namespace
