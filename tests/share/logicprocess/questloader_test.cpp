// The quest table, quest text and player-kill table loaders behind the article loader facade.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet.h"
#include "share/logicobject/article/chaotic/manager.h"
#include "share/logicobject/article/quest/reference.h"
#include "share/logicprocess/loader/article/facade.h"

namespace {

using QuestIndex = Framework::Loader::Article::IFacade::Index;
namespace QuestRows = Framework::Article::Quest;
namespace PlayerKill = Framework::Article::Chaotic;

// The fixture owns the pools, the tables that the loaders fill and the loader facade. A test
// writes a sheet as text, loads it under an index and then looks at the tables, which keep their
// rows from one load to the next within a test.
class QuestLoaderTest : public TableTest {
protected:
    void Load(QuestIndex index, const std::string& text)
    {
        // The reader exists just for this call, so the loader has to be finished with the text
        // when it returns.
        BytesReader reader(text);
        loaders.Load(index, &reader);
    }

    // A quest text file of the header cells and the rows from row 1.
    static std::string TextFile(const std::string& word, const std::string& quest,
                                const std::vector<std::vector<std::string>>& rows)
    {
        SheetWriter sheet;
        sheet.Row({word, quest});
        for (const auto& row : rows)
            sheet.Row(row);
        return sheet.Text();
    }

    // A wrong header word and a quest index out of range give this same line, so a test cannot
    // tell the two apart by it.
    static const char* Missing() { return "< In Quest Text File > QuestIndex is Missing or Error.\n"; }

    // Members are destroyed in reverse order. Each pool stands before the reference that holds its
    // rows, so the reference can still give them back.
    QuestRows::Flyweight::Factory questRows;
    QuestRows::Flyweight::Reference quests;
    QuestRows::Text::Factory textRows;
    QuestRows::Text::Reference texts;
    PlayerKill::PKLevelCap::Flyweight::Container caps;
    PlayerKill::PKCount::Flyweight::Container counts;
    PlayerKill::Flyweight::Container chaotics;
    Framework::Loader::Article::Facade::Provider loaders;
};

TEST_F(QuestLoaderTest, TheQuestTableReadsRowsOneTo1023)
{
    SheetWriter sheet;
    sheet.Row({"Index", "Group", "A", "B", "C"});
    // More rows than the table takes, to show that reading stops by row number: row 1024 is in the
    // sheet but not in the table. The last value, 70000, needs more than 16 bits and must arrive
    // whole.
    for (int row = 1; row <= 1500; ++row)
        sheet.Row({std::to_string(row), "1", "2", "3", "70000"});
    sheet.Row({""});
    Load(QuestIndex::Quest, sheet.Text());
    ASSERT_NE(quests.Find(1023), nullptr);
    EXPECT_EQ(quests.Find(1024), nullptr);
    const QuestRows::Stock& stock = *quests.Find(7)->Get();
    EXPECT_EQ(stock.wGroup, 1);
    EXPECT_EQ(stock.wValue[1], 3);
    EXPECT_EQ(stock.dwValue, 70000u);

    SheetWriter again;
    // The second load meets the 1023 rows of the first. Index 7 is taken, so its old group 1 stays
    // and the 9 is dropped. The row with a blank index adds nothing, as the unchanged count shows.
    again.Row({"Index"}).Row({"7", "9"}).Row({"", "5"});
    Load(QuestIndex::Quest, again.Text());
    EXPECT_EQ(quests.Find(7)->Get()->wGroup, 1);
    EXPECT_EQ(Lines("Quest Table 에 중복된 ID 존재 - index 7\n"), 1);
    EXPECT_EQ(questRows.Count(), 1023u) << "the row of the repeated index went back to the pool";
}

TEST_F(QuestLoaderTest, AQuestTextFileNeedsItsHeaderAndAQuestIndexBelow16000)
{
    // After the header and two skipped rows, each row gives a text index, a message and then
    // links. Links of 0 are passed over, so the first text keeps 5 and 6 and the last one 4 and 7.
    // The row with a blank index makes no text.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "100", "0", "0", "0", "0", "0"},   // row 1: never read
        {"2", "100", "0", "0", "0", "0", "0"},   // row 2: never read
        {"1", "11", "0", "5", "0", "6", "0"},
        {"", "12"},
        {"3", "13", "4", "0", "7"},
    };
    struct Case {
        std::string word;
        std::string quest;
        bool loads;
    };
    // The word must match in case as well. 15999 is the largest index accepted and stands last,
    // because the texts stay loaded and the earlier cases expect to find none.
    const Case cases[] = {{"questindex", "7", false}, {"QuestIndex", "16000", false}, {"QuestIndex", "-1", false},
                          {"Index", "7", false},      {"QuestIndex", "15999", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word + " " + c.quest);
        debugOutput.clear();
        Load(QuestIndex::QuestText, TextFile(c.word, c.quest, rows));
        const QuestRows::IText* text = texts.Find({15999, 1});
        EXPECT_EQ(text != nullptr, c.loads);
        EXPECT_EQ(Lines(Missing()), c.loads ? 0 : 1);
    }
    const QuestRows::IText* text = texts.Find({15999, 1});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetMessage(), 11) << "rows 1 and 2 are not read";
    ASSERT_EQ(text->GetLinkCount(), 2);
    EXPECT_EQ(text->GetLink(0), 5);
    EXPECT_EQ(text->GetLink(1), 6);
    EXPECT_EQ(texts.Find({15999, 2}), nullptr);
    EXPECT_EQ(texts.Find({15999, 3})->GetLinkCount(), 2);
    // Two texts for three rows read: the row without an index keeps none out of the pool.
    EXPECT_EQ(textRows.Count(), 2u) << "the texts come from the text pool";

    debugOutput.clear();
    // Loading the same file again repeats both keys. The texts already filed stay, and those made
    // for the repeats return to the pool, so the count is still 2.
    Load(QuestIndex::QuestText, TextFile("QuestIndex", "15999", rows));
    EXPECT_EQ(textRows.Count(), 2u) << "the texts of repeated keys went back to the pool";
    EXPECT_EQ(Lines("[ERROR] Duplicate Index in QuestText. Quest 15999, TextIndex 1\n"), 1);
    EXPECT_EQ(texts.Find({15999, 1})->GetLinkCount(), 2);
}

// The pool hands a text out as its last user left it: a text row after a repeated key gets only
// its own message and links, not those of the text that went back.
TEST_F(QuestLoaderTest, ATextAfterARepeatedKeyHoldsOnlyItsOwnLinks)
{
    // The first two rows just fill the places that are skipped. The repeated key 1 gives back a
    // text with the links 7, 8 and 9, and the row for key 4 then takes a text from the same pool.
    const std::vector<std::vector<std::string>> rows = {
        {"1"}, {"2"}, {"1", "11", "5", "6"}, {"1", "12", "7", "8", "9"}, {"4", "14", "3"},
    };
    Load(QuestIndex::QuestText, TextFile("QuestIndex", "9", rows));
    EXPECT_EQ(Lines("[ERROR] Duplicate Index in QuestText. Quest 9, TextIndex 1\n"), 1);
    const QuestRows::IText* text = texts.Find({9, 4});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetMessage(), 14);
    // Leftover links would raise this count above the single link in the row.
    ASSERT_EQ(text->GetLinkCount(), 1);
    EXPECT_EQ(text->GetLink(0), 3);
}

// The three tables are searched by index or by a range that includes its lower end. Their columns
// differ, so each sheet puts a distinct number in each column that is checked.
TEST_F(QuestLoaderTest, TheRangeTablesReadEveryRowAndKeepTheFirstOfAnIndex)
{
    SheetWriter levelCap;
    // The value comes from the fifth column; the 99 before it must not be taken. The lower bound
    // is signed.
    levelCap.Row({"Index", "Min", "Max", "Unused", "Value"}).Row({"1", "-10", "0", "99", "3"});
    Load(QuestIndex::PKLevelCap, levelCap.Text());
    const PlayerKill::PKLevelCap::Stock& cap = *caps.Find(1)->Get();
    EXPECT_EQ(cap.nMin, -10);
    EXPECT_EQ(cap.nMax, 0);
    EXPECT_EQ(cap.byValue, 3);

    SheetWriter count;
    // Index 5 comes twice and the first row wins, so 9 finds the value 7 and not 1. The last row's
    // range ends at 2, so it cannot answer for 9.
    count.Row({"Index"}).Row({"5", "0", "10", "7", "8"}).Row({"5", "0", "10", "1", "1"}).Row({"", "1", "2"});
    Load(QuestIndex::PKCount, count.Text());
    EXPECT_EQ(counts.FindByRange(9)->Get()->wValueA, 7);
    // Unlike in the quest table and quest text, a blank index does not skip the row here.
    EXPECT_NE(counts.Find(0), nullptr) << "a row without an index is filed as index 0";

    SheetWriter header;
    header.Row({"Index", "Min", "Max", "Value"});
    // A sheet with just its header adds nothing, so the header is not read as a row of index 0.
    Load(QuestIndex::Chaotic, header.Text());
    EXPECT_EQ(chaotics.Find(0), nullptr);
    SheetWriter values;
    // This table has no unused column, so the value stands in the fourth.
    values.Row({"Index"}).Row({"2", "1", "50", "9"});
    Load(QuestIndex::Chaotic, values.Text());
    EXPECT_EQ(chaotics.FindByRange(1)->Get()->byValue, 9);
}

} // namespace
