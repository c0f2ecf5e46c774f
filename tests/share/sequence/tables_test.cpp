/*
 * Checks how comma-separated text becomes a table of cells and how the AI tables are filled from
 * such files. Table tests pass a text to the builder through Build and hand the table back with
 * Release. Loading tests put file texts into a map, call Load, and then read the results from the
 * global containers and providers, as loading returns nothing to them. Reports are checked through
 * debugOutput, which a test clears first when earlier lines would spoil its count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bytes_reader.h"
#include "platform_fixture.h"
#include "share/sequence/actor/flyweight/container.h"
#include "share/sequence/actor/pattern/provider.h"
#include "share/sequence/aisetting/provider.h"
#include "share/sequence/construct.h"
#include "share/sequence/itable.h"
#include "share/sequence/table/builder.h"

namespace {

namespace Sequence = Framework::Sequence;
using Key = Sequence::Actor::IPattern::Key;
using Facade = Sequence::Actor::IPattern::IFacade;

// The AI with its files kept in memory by name.
class SequenceTablesTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The provider is made after the platform is set up and goes before it is torn down.
        PlatformTest::SetUp();
        construct = std::make_unique<Sequence::SquenceConstruct::Provider>();
    }
    void TearDown() override
    {
        construct.reset();
        PlatformTest::TearDown();
    }

    // With rows at 0 the row count follows from the text; another value fixes it. The caller must
    // release the table. Each call replaces the reader, so the reader of an earlier table is gone
    // after the next Build.
    Sequence::ITable* Build(const std::string& text, std::int32_t columns = 255, std::int32_t rows = 0)
    {
        reader = std::make_unique<BytesReader>(text);
        const Sequence::TableRequest request{reader.get(), ',', columns, rows};
        return Sequence::ITable::IBuilder::ms_pInstance->Build(&request);
    }
    void Load()
    {
        Sequence::SquenceConstruct::Provider::LoadTables([this](const std::string& name) {
            // The name is noted before the lookup, so a file that is missing, and gives a null
            // reader, still appears in the list.
            opened.push_back(name);
            auto found = files.find(name);
            return found == files.end() ? nullptr : std::make_unique<BytesReader>(found->second);
        });
    }
    std::size_t Reports(const std::string& text) const
    {
        // Counts entries equal to the whole text, so the closing line feed must be part of it.
        return static_cast<std::size_t>(std::count(debugOutput.begin(), debugOutput.end(), text));
    }
    static const Sequence::AIInfoRecord& Info(std::uint32_t id)
    {
        // There is no null check: an id without a row must still lead to a record, the default
        // one.
        return *Sequence::Actor::Flyweight::Container::ms_pInstance->Find(id)->Get();
    }

    std::unique_ptr<Sequence::SquenceConstruct::Provider> construct;
    std::unique_ptr<BytesReader> reader;
    // Keys are the full names the loader asks for, with the folder and backslash in front.
    std::map<std::string, std::string> files;
    std::vector<std::string> opened;
};

const Sequence::Actor::IPattern::Task* RuleOf(std::uint32_t pattern, std::int32_t mood, std::int32_t event)
{
    // The key takes the mood first, while the pattern files list the event first. The result is
    // null when the pattern has no such rule.
    return Sequence::Actor::Pattern::Flyweight::Container::ms_pInstance->Find(pattern)->Find(Key{mood, event});
}

// An Info.csv line: the id, then the values of columns 1 to 39.
std::string InfoLine(std::uint32_t id, std::int32_t sight, std::int32_t persuit)
{
    std::string line = std::to_string(id);
    for (int column = 1; column <= 39; ++column) {
        // Apart from columns 2 and 3, a value tells its own column: column 16 holds 116, so a
        // field mapped to the wrong column shows up by its number.
        const int value = column == 2 ? sight : column == 3 ? persuit : 100 + column;
        line += "," + std::to_string(value);
    }
    return line + "\r\n";
}

TEST_F(SequenceTablesTest, CellsAreTrimmedUnquotedAndCutToTheColumns)
{
    std::string wide;
    for (int i = 0; i < 256; ++i)
        wide += (i == 0 ? "" : ",") + std::to_string(i);
    // Quotes do not protect a comma: the quoted b,c splits into two cells, each keeping its quote.
    // The wide line offers 0 to 255 and then x, of which 255 cells, 0 to 254, are kept.
    Sequence::ITable* table = Build(" a\t,\"b,c\" \r\n\n" + wide + ",x\nlast");
    EXPECT_EQ(table->GetRowCount(), 4); // one more than the line feeds
    EXPECT_EQ(table->GetColumnCount(), 255);
    EXPECT_STREQ(table->GetCell(0, 0), "a");
    EXPECT_STREQ(table->GetCell(0, 1), "\"b");
    EXPECT_STREQ(table->GetCell(0, 2), "c\"");
    EXPECT_STREQ(table->GetCell(0, 3), "");
    EXPECT_STREQ(table->GetCell(1, 0), "");
    EXPECT_STREQ(table->GetCell(2, 254), "254");
    EXPECT_STREQ(table->GetCell(3, 0), "last"); // the rest of the wide line was skipped
    Sequence::ITable::IBuilder::ms_pInstance->Release(table);
}

TEST_F(SequenceTablesTest, LongCellsAreCutAndLookupsOutsideReadEmpty)
{
    Sequence::ITable* table = Build(std::string(300, 'z') + ",1");
    EXPECT_EQ(std::string(table->GetCell(0, 0)), std::string(255, 'z'));
    // The 45 characters cut from the first cell do not spill over; the next cell starts after the
    // comma.
    EXPECT_STREQ(table->GetCell(0, 1), "1");
    debugOutput.clear();
    EXPECT_STREQ(table->GetCell(1, 0), "");
    EXPECT_STREQ(table->GetCell(0, 255), "");
    EXPECT_STREQ(table->GetCell(-1, 0), "");
    EXPECT_EQ(table->GetInt(5, 5), 0);
    // The three GetCell calls report once each and GetInt twice, for the lookup and for converting
    // the empty text: 3 + 2 = 5.
    EXPECT_EQ(debugOutput.size(), 5u); // each outside lookup, and the empty cell it reads
    Sequence::ITable::IBuilder::ms_pInstance->Release(table);
}

TEST_F(SequenceTablesTest, GetIntConvertsWithReports)
{
    struct Case {
        const char* cell;
        std::int32_t value;
        bool reported;
    };
    // A report does not mean a wrong value: -5 converts correctly and is still reported. Nor does
    // silence mean an exact one: 4294967297 is 2^32 + 1 and wraps to 1 unreported.
    const Case cases[] = {
        {" 12 ", 12, false}, {"-5", -5, true}, {"", 0, true}, {"7x9", 7, true}, {"abc", 0, true}, {"4294967297", 1, false},
    };
    for (const Case& c : cases) {
        Sequence::ITable* table = Build(c.cell);
        // Drops what building the table may have written, so that just the conversion is judged.
        debugOutput.clear();
        EXPECT_EQ(table->GetInt(0, 0), c.value) << c.cell;
        EXPECT_EQ(!debugOutput.empty(), c.reported) << c.cell;
        Sequence::ITable::IBuilder::ms_pInstance->Release(table);
    }
}

TEST_F(SequenceTablesTest, FixedRowsCutTheFileAndTextBeyondRowsIsIgnored)
{
    Sequence::ITable* table = Build("a\nb\nc\nd", 255, 2);
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_STREQ(table->GetCell(1, 0), "b");
    Sequence::ITable::IBuilder::ms_pInstance->Release(table);
    // Zero columns is taken literally, unlike zero rows: no cell is kept and even the first lookup
    // reads empty.
    table = Build("a,b", 0);
    EXPECT_EQ(table->GetColumnCount(), 0);
    EXPECT_STREQ(table->GetCell(0, 0), "");
    Sequence::ITable::IBuilder::ms_pInstance->Release(table);
}

TEST_F(SequenceTablesTest, AFileIsReadWholeUpToTheTextLimit)
{
    // A file longer than the limit is cut there: of the line that crosses it only its first
    // character is kept.
    constexpr std::uint32_t kLimit = Sequence::Table::Provider::kMaxText;
    // The head has 4 + (kLimit - 6) + 1 = kLimit - 1 characters, which leaves room for exactly one
    // more, the c of the next line.
    const std::string head = "a,b\n" + std::string(kLimit - 6, 'x') + "\n";
    Sequence::ITable* table = Build(head + "cut,off\nmore\n");
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_STREQ(table->GetCell(0, 1), "b");
    EXPECT_EQ(std::string(table->GetCell(1, 0)).size(), 255u);
    EXPECT_STREQ(table->GetCell(2, 0), "c");
    EXPECT_STREQ(table->GetCell(2, 1), "");
    Sequence::ITable::IBuilder::ms_pInstance->Release(table);
    // One that ends just below it is read to its last row.
    table = Build(head.substr(0, kLimit - 10) + "\nlast,row");
    // This text has kLimit - 10 characters of the head plus 9 more, kLimit - 1 in total, so
    // nothing is cut. Its two line feeds make three rows.
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_STREQ(table->GetCell(2, 1), "row");
    Sequence::ITable::IBuilder::ms_pInstance->Release(table);
}

TEST_F(SequenceTablesTest, InfoRowsMapTheirColumnsAndDropBadSight)
{
    std::string sheet = "Id,Explore,Sight,Persuit\n";
    sheet += InfoLine(5, 10, 10);  // equal: kept
    sheet += InfoLine(6, 11, 10);  // larger: dropped
    sheet += InfoLine(5, 1, 2);    // the first row of an id wins
    sheet += ",1,2,3\n";           // no id: skipped
    sheet += InfoLine(0, 3, 4);    // the default stays
    files["AI\\Info.csv"] = sheet;
    Load();

    const Sequence::AIInfoRecord& r = Info(5);
    EXPECT_EQ(r.Sight, 10);
    EXPECT_EQ(r.PersuitRange, 10);
    EXPECT_EQ(r.ExploreRange, 101);
    EXPECT_EQ(r.AvoidRange, 104);
    EXPECT_EQ(r.MaxPersuers, 116);
    EXPECT_EQ(r.Special1HP, 117);
    EXPECT_EQ(r.Special2RangeRate, 122);
    EXPECT_EQ(r.Column23, 123);
    EXPECT_EQ(r.Column30, 130);
    EXPECT_EQ(r.Column31, 131);
    EXPECT_EQ(r.Column32, 132);
    EXPECT_EQ(r.Column35, 135);
    EXPECT_EQ(r.SummonMax, 136);
    EXPECT_EQ(r.SummonPlayers, 139);
    EXPECT_EQ(r.BlockedKeepsBusy, 115 & 0xFF);
    // Of these rows just the one with id 6 has a sight above its range, yet the text is expected
    // three times: the number counts messages, not dropped rows.
    EXPECT_EQ(Reports("Info.csv Error : Sight > PersuitRange\n"), 3u);
    // Id 0 has a row with 4 and id 6 one with 10, so a 0 proves that neither was stored; id 77 has
    // no row.
    for (std::uint32_t id : {0u, 6u, 77u})
        EXPECT_EQ(Info(id).PersuitRange, 0) << id;
}

TEST_F(SequenceTablesTest, InfoKeepsOnlyItsFixedRows)
{
    std::string sheet = "header\n";
    for (std::uint32_t id = 1; id <= 260; ++id)
        sheet += InfoLine(id, 1, 2);
    files["AI\\Info.csv"] = sheet;
    Load();
    // The header is row 0, so id 254 stands in row 254, the last of 255 rows, and id 255 is the
    // first one cut off.
    EXPECT_EQ(Info(254).PersuitRange, 2);
    EXPECT_EQ(Info(255).PersuitRange, 0);
}

TEST_F(SequenceTablesTest, PatternsLoadByTheListAndKeepTheFirstRule)
{
    files["AI\\PatternInfo.csv"] = "Id,File\n3,wolf.csv\n,ghost.csv\n4,sub/bear.csv\n9,../secret.csv\n10,/etc/x\n";
    // The second rule repeats the key of the first with another result. The fourth differs from
    // known names by case alone, so its event and mood both become unknown, and it is found under
    // that key.
    files["AI\\wolf.csv"] = "Event,Mood,Next,Action\n"
                            "UNDER_ATTACK,REST,RAGE,PERSUIT\n"
                            "UNDER_ATTACK,REST,FEAR,AVOID\n"
                            "SIGHT_IN,ANNOYED,RAGE,SUMMONS\n"
                            "under_attack,Rest,RAGE,CALLTEAM\n"
                            ",REST,RAGE,PERSUIT\n";
    // A fifth cell does no harm to the rule.
    files["AI\\sub/bear.csv"] = "h\nMASTER_ASSIST,BERSERK,REST,CALLTEAM,extra\n";
    files["AI\\ghost.csv"] = "h\nDEAD,REST,REST,AVOID\n";
    // The file exists in the map, so a missing rule for id 9 comes from the refused name and not
    // from a failed lookup.
    files["AI\\../secret.csv"] = "h\nDEAD,REST,REST,AVOID\n";
    Load();

    const auto* first = RuleOf(3, Sequence::REST, Sequence::UNDER_ATTACK);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nextMood, Sequence::RAGE);
    EXPECT_EQ(first->action, Sequence::ACTION_PERSUIT);
    EXPECT_EQ(Reports("중복 AI KEY 발생\n"), 1u);
    const auto* summons = RuleOf(3, Sequence::ANNOYED, Sequence::SIGHT_IN);
    ASSERT_NE(summons, nullptr);
    // An unknown action does not drop the rule; it is stored with the unknown value.
    EXPECT_EQ(summons->action, Sequence::AIACTION_UNKNOWN);
    EXPECT_NE(RuleOf(3, Sequence::AIMOOD_UNKNOWN, Sequence::AIEVENT_UNKNOWN), nullptr);
    const auto* bear = RuleOf(4, Sequence::BERSERK, Sequence::MASTER_ASSIST);
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->action, Sequence::ACTION_CALLTEAM);
    // Unknown and refused ids give the empty pattern.
    EXPECT_EQ(RuleOf(9, Sequence::REST, Sequence::DEAD), nullptr);
    EXPECT_EQ(RuleOf(77, Sequence::REST, Sequence::UNDER_ATTACK), nullptr);
    // The order is part of the check: the list, its accepted files in list order, then the two
    // other tables, which are asked for although the map lacks them. The files without an id or
    // with a refused name must not appear.
    const std::vector<std::string> expected = {"AI\\PatternInfo.csv", "AI\\wolf.csv", "AI\\sub/bear.csv", "AI\\Info.csv",
                                               "AI\\AISetting.csv"};
    EXPECT_EQ(opened, expected);
}

TEST_F(SequenceTablesTest, NamesParseWholeAndCaseSensitive)
{
    EXPECT_EQ(Facade::ParseEvent("MASTER_WARP_RANGE"), Sequence::MASTER_WARP_RANGE);
    // Spelled without an underscore between UNDER and ATTACK, unlike UNDER_ATTACK; names must
    // match letter by letter.
    EXPECT_EQ(Facade::ParseEvent("COMPULSION_UNDERATTACK"), Sequence::COMPULSION_UNDERATTACK);
    // The parser does not trim. Cells from a table reach it already trimmed.
    EXPECT_EQ(Facade::ParseEvent("SLIDE "), Sequence::AIEVENT_UNKNOWN);
    EXPECT_EQ(Facade::ParseEvent(""), Sequence::AIEVENT_UNKNOWN);
    EXPECT_EQ(Facade::ParseMood("BERSERK"), Sequence::BERSERK);
    EXPECT_EQ(Facade::ParseMood("rage"), Sequence::AIMOOD_UNKNOWN);
    EXPECT_EQ(Facade::ParseAction("COMEBACK"), Sequence::ACTION_COMEBACK);
    EXPECT_EQ(Facade::ParseAction("SUMMONS"), Sequence::AIACTION_UNKNOWN);
}

TEST_F(SequenceTablesTest, SettingsComeFromTheSecondRow)
{
    // The first row is a heading and the third is ignored; the spaces around 2 are trimmed by the
    // table.
    files["AI\\AISetting.csv"] = "a,b,c,d\n1, 2 ,3,4\n9,9,9,9\n";
    Load();
    const auto* s = Sequence::AISetting::Provider::ms_pInstance;
    EXPECT_EQ(s->Setting0, 1);
    EXPECT_EQ(s->Setting1, 2);
    EXPECT_EQ(s->Setting2, 3);
    EXPECT_EQ(s->Setting3, 4);
}

TEST_F(SequenceTablesTest, MissingFilesLeaveDefaults)
{
    // Covers two cases at once: a settings file with nothing after its heading, and the other
    // files missing, for which the opener gives null.
    files["AI\\AISetting.csv"] = "a,b,c,d\n";
    Load();
    EXPECT_EQ(Sequence::AISetting::Provider::ms_pInstance->Setting2, 0);
    EXPECT_EQ(Info(1).Sight, 0);
    EXPECT_EQ(RuleOf(1, Sequence::REST, Sequence::UNDER_ATTACK), nullptr);
}

TEST(SequencePatternNamesTest, OnlyNamesInsideTheFolderAreTaken)
{
    using Framework::Sequence::SquenceConstruct::IsPatternFileName;
    // Two dots count only as a complete path part, so a..b.csv passes. Either slash may separate
    // folders.
    for (const char* good : {"wolf.csv", "sub/bear.csv", "a..b.csv", "sub\\x.csv"})
        EXPECT_TRUE(IsPatternFileName(good)) << good;
    // Refused are an empty name, a parent part at any depth with either slash, a leading slash and
    // a drive letter.
    for (const char* bad : {"", "..", "../x.csv", "sub/../../x", "a\\..\\b", "/etc/passwd", "\\x", "C:x.csv"})
        EXPECT_FALSE(IsPatternFileName(bad)) << bad;
}

} // namespace
