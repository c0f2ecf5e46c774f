// The action file loader: the category rows, the entries with their carried keys, and the
// reports of short tables, unknown words and repeated categories.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "item_tables.h"
#include "share/logicobject/article/action/flyweight/container.h"

namespace {

namespace ActionTable = Framework::Article::Action;
using ActionKey = ActionTable::IFlyweight::Action::Key;

// Columns 0 to 14: the three key columns, then the values as FullEntry fills them.
constexpr std::uint32_t kEntryColumns = 15;

// An action file: the creature word, the category index and the name in column 1 of rows 0 to 2,
// two title rows, then the entry rows given as {column, text} cells.
std::string ActionFile(const std::string& creature, const std::string& index, const std::string& name,
                       const std::vector<std::vector<std::pair<std::uint32_t, std::string>>>& entries)
{
    SheetWriter sheet;
    sheet.Row({"Creature", creature}).Row({"Index", index}).Row({"Name", name});
    // These are rows 3 and 4, so the first entry of a file is sheet row 5, which the row numbers
    // in the reports depend on.
    sheet.Row(std::vector<std::string>(kEntryColumns, "Title")).Row(std::vector<std::string>(kEntryColumns, "Title"));
    for (const auto& cells : entries)
        sheet.Sparse(kEntryColumns, cells);
    return sheet.Text();
}

// Every value column of an entry row filled, with the variant, type and sub-index given.
std::vector<std::pair<std::uint32_t, std::string>> FullEntry(const std::string& variant, const std::string& type,
                                                             const std::string& sub, const std::string& cancel)
{
    // 260 does not fit in 8 bits and -13 needs a signed field, so both show how a column is
    // converted. The cancel value is the mark by which a test tells which row made an entry.
    return {{0, variant}, {1, type}, {2, sub}, {3, "text"}, {4, "1.5"}, {5, "2"}, {6, "3"}, {7, "260"}, {8, "8"},
            {9, "9.5"}, {10, "1"}, {11, cancel}, {12, "12"}, {13, "-13"}, {14, "14"}};
}

class ActionLoaderTest : public ItemTableTest {
protected:
    // Gives a null pointer when no file made the category. The kinds used below are 0 for PC, 1
    // for MONSTER, 2 for NPC and 8 for SERVANT.
    const ActionTable::IFlyweight* Row(std::int32_t kind, std::uint16_t index) { return actions.Find({kind, index}); }

    // Every test gets a fixture of its own and so starts with an empty container.
    ActionTable::Flyweight::Container actions;
};

TEST_F(ActionLoaderTest, EntriesCarryTheirKeyFromTheRowAbove)
{
    // The eight entries are sheet rows 5 to 12. An empty key cell keeps the value of the row
    // above, starting from {0, 1, 0}, and 300 becomes 44 because the variant keeps 8 bits.
    Load(Index::Action, ActionFile("PC", "2", "Archer",
                                   {
                                       FullEntry("", "", "", "0.1"),              // STAND {0, 1, 0}
                                       FullEntry("3", "ATTACK", "1", "0.5"),
                                       FullEntry("", "", "2", "0.6"),             // {3, ATTACK, 2}
                                       {},                                        // blank: passed over
                                       FullEntry("300", " SKILL ", "", "0.7"),    // {44, SKILL, 2}
                                       FullEntry("", "", "", "0.8"),              // the same key: dropped
                                       FullEntry("5", "skill", "7", "0.9"),       // unknown word: passed over
                                       {{14, "77"}},                              // {5, SKILL, 2}
                                   }));
    const ActionTable::IFlyweight* row = Row(0, 2);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->Get()->strName.c_str(), "Archer");
    // The 0.7 under {44, 10, 2} shows that the first row of a repeated key stays, as the second
    // carried 0.8.
    const std::vector<std::pair<ActionKey, float>> expected = {
        {{0, 1, 0}, 0.1f}, {{3, 6, 1}, 0.5f}, {{3, 6, 2}, 0.6f}, {{44, 10, 2}, 0.7f}};
    for (const auto& [key, cancel] : expected) {
        const auto* entry = row->Find(key);
        ASSERT_NE(entry, nullptr) << int{key.byVariant} << " " << key.nType << " " << key.dwSubIndex;
        EXPECT_FLOAT_EQ(entry->fCancelRatio, cancel);
    }
    const auto& full = *row->Find({3, 6, 1});
    EXPECT_STREQ(full.strName.c_str(), "text");
    EXPECT_FLOAT_EQ(full.fValue4, 1.5f);
    EXPECT_FLOAT_EQ(full.fValue6, 3.0f);
    EXPECT_EQ(full.byValue7, 4) << "the low 8 bits of 260";
    EXPECT_EQ(full.byValue8, 8);
    EXPECT_FLOAT_EQ(full.fValue9, 9.5f);
    EXPECT_EQ(full.bFlag10, 1);
    EXPECT_FLOAT_EQ(full.fValue12, 12.0f);
    EXPECT_EQ(full.nValue13, -13);
    EXPECT_EQ(full.nValue14, 14);

    // The row with the unknown word leaves its variant 5 behind for the next row but not its
    // sub-index 7, so the next entry has the key {5, 10, 2}.
    EXPECT_EQ(row->Find({5, 10, 7}), nullptr);
    const auto* last = row->Find({5, 10, 2});
    ASSERT_NE(last, nullptr) << "a row of column 14 alone is an entry under the carried key";
    EXPECT_EQ(last->nValue14, 77);
    // Only the key is carried: column 13 is empty here and gives 0, not the -13 of the rows above.
    EXPECT_EQ(last->nValue13, 0);
    EXPECT_EQ(Lines("Action Table Error : Unknown ACTION Information\n"), 1);
    // Rows count from 0, so the seventh entry is row 5 + 6 = 11, and column 1 is the type.
    EXPECT_EQ(Lines("      -> Row 11 Col 1\n"), 1);
}

TEST_F(ActionLoaderTest, TheCategoryComesFromTheFirstRowsAndTheFirstFileOfACategoryStays)
{
    Load(Index::Action, ActionFile("MONSTER", "70000", std::string(255, 'n'), {FullEntry("1", "MOVE", "0", "0")}));
    // The index keeps 16 bits: 70000 - 65536 = 4464.
    const ActionTable::IFlyweight* wolf = Row(1, 4464);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->Get()->strName.c_str(), std::string(255, 'n'));
    // This file names the wrapped index directly and so hits the same category. It is refused as a
    // whole: the old row stays at its address with its ratio of 0.
    Load(Index::Action, ActionFile("MONSTER", "4464", "second", {FullEntry("1", "MOVE", "0", "0.5")}));
    EXPECT_EQ(Lines("Invalid Action CSV\n"), 1);
    EXPECT_EQ(Row(1, 4464), wolf);
    EXPECT_FLOAT_EQ(wolf->Find({1, 2, 0})->fCancelRatio, 0.0f);

    Load(Index::Action, ActionFile("SERVANT", "1", std::string(256, 'n'), {}));
    ASSERT_NE(Row(8, 1), nullptr) << "a file without entries makes an empty row";
    EXPECT_EQ(Row(8, 1)->Get()->strName.c_str(), std::string(255, 'n')) << "the table keeps a cell's first 255 characters";
}

TEST_F(ActionLoaderTest, ShortTablesAndUnknownCreaturesAddNoRow)
{
    // Three rows hold the whole category but no title row, and the file is refused.
    Load(Index::Action, SheetWriter().Row({"Creature", "PC"}).Row({"Index", "1"}).Row({"Name", "x"}).Text());
    EXPECT_EQ(Lines("Invalid Action Table\n"), 1);
    EXPECT_EQ(Row(0, 1), nullptr);

    // Four rows are enough, even with one title row and no entries. The row count serves as the
    // index too, so the two files do not collide.
    for (std::uint32_t rows : {4u, 5u}) {
        SheetWriter sheet;
        sheet.Row({"Creature", "NPC"}).Row({"Index", std::to_string(rows)}).Row({"Name", "short"});
        for (std::uint32_t r = 3; r < rows; ++r)
            sheet.Row({"Title", "Title"});
        Load(Index::Action, sheet.Text());
        ASSERT_NE(Row(2, static_cast<std::uint16_t>(rows)), nullptr) << rows;
    }

    // The whole vector is compared below, so the lines of the first file must go.
    debugOutput.clear();
    // Creature words are matched with their case, so pc is unknown although PC is not.
    Load(Index::Action, ActionFile("pc", "3", "lower case", {FullEntry("1", "MOVE", "0", "0")}));
    EXPECT_EQ(Row(0, 3), nullptr);
    EXPECT_EQ(debugOutput, (std::vector<std::string>{"Action Table Error : Unknown CREATURE Information\n",
                                                    "      -> Row 0 Col 1\n"}));
}

} // namespace
