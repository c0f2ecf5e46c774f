// The class, level and peerage loaders: the vertical class sheet, exp.csv and the peerage table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "item_tables.h"
#include "share/logicobject/article/class/flyweight/container.h"
#include "share/logicobject/article/level/flyweight/container.h"
#include "share/logicobject/article/peerage/flyweight/container.h"
#include "share/logicobject/support/itable.h"

namespace {

using Framework::Article::Class::ClassRecord;

// The class sheet's rows: a title, then the cells of the classes.
using ClassSheet = std::vector<std::vector<std::string>>;

// Two classes; the second leaves its HP recovery empty.
ClassSheet TwoClasses()
{
    // Several numbers are too wide for their fields: 260 for a byte, 257 where the low byte is
    // kept, 70000 for 16 bits. Counted from 0, HP_RPS is row 7, and its empty cell in column 2 is
    // the one the loader reports as Cell(7, 2).
    return {
        {"class", "1", "2"},
        {"size", "3", "260"},
        {"name_eng", "Swordsman", "Archer"},
        {"name_kor", "Geomsa", "Gungsu"},
        {"sex", "257", "2"},
        {"HP_DEF", "120", "-80"},
        {"MP_DEF", "30", "60"},
        {"HP_RPS", "1.5", ""},
        {"STR_DEF", "70000", "9"},
        {"Speed_WALK", "4.25", "5"},
        {"DEFEATRATE_MIN", "15", "10"},
        {"GUARDRATE_MAX", "40", "30"},
        {"EFFICIENCY", "0.5", "0.25"},
        {"LEVELWEIGHTPOINT", "2", "3"},
    };
}

std::string Text(const ClassSheet& sheet)
{
    SheetWriter writer;
    for (const auto& row : sheet)
        writer.Row(row);
    return writer.Text();
}

// The numbers of a class row, in field order, for comparing whole rows.
std::vector<double> Numbers(const ClassRecord& r)
{
    // A double holds every 32-bit integer and every float exactly, so whole rows can be compared
    // with == and no tolerance. The two names are strings and stay out of the list, so a test that
    // cares about them must compare them itself.
    const auto d = [](auto value) { return static_cast<double>(value); };
    return {d(r.byClass), d(r.bySize), d(r.dwSex), d(r.nHP), d(r.nMP), d(r.fHPRecovery), d(r.fMPRecovery),
            d(r.fShieldRecovery), d(r.byGuardRate), d(r.byGuardEfficiency), d(r.wSTR), d(r.wDEX), d(r.wCON),
            d(r.wSPR), d(r.fWalkSpeed), d(r.fHPPerLevel), d(r.fMPPerLevel), d(r.fHPPerCON), d(r.fMPPerSPR),
            d(r.fMeleePerSTR), d(r.fMeleePerLevel), d(r.fRangePerDEX), d(r.fRangePerLevel), d(r.fMagicPerSPR),
            d(r.fMagicPerLevel), d(r.fDefensePerCON), d(r.fDefensePerLevel), d(r.nDefeatRateMin),
            d(r.nDefeatRateMax), d(r.byBlockRateMax), d(r.byGuardRateMax), d(r.fBlockPerDEX), d(r.fGuardPerDEX),
            d(r.fShieldFactor), d(r.fShieldHPWeight), d(r.fShieldDefenseWeight), d(r.fShieldLevelWeight)};
}

class ClassLoaderTest : public ItemTableTest {
protected:
    // A missing class is recorded as a failure, and an empty record is returned so the caller can
    // go on reading fields. EXPECT is needed here because gtest's fatal ASSERT macros can't be
    // used in a function that returns a value.
    const ClassRecord& Class(std::uint32_t number)
    {
        const auto* row = classes.Find(number);
        EXPECT_NE(row, nullptr) << number;
        static const ClassRecord kNone;
        return row != nullptr ? *row->Get() : kNone;
    }

    // Next takes no position, so the place in the walk belongs to the container. Don't start a
    // second walk over the same container inside this loop.
    std::vector<int> ClassNumbers()
    {
        std::vector<int> numbers;
        for (const auto* row = classes.First(); row != nullptr; row = classes.Next())
            numbers.push_back(row->Get()->byClass);
        return numbers;
    }

    // Load is given an index and a text but no container. The containers must therefore exist
    // before a test loads, which holds because the fixture's members are built before the test
    // body runs.
    Framework::Article::Class::Flyweight::Container classes;
    Framework::Article::Level::Flyweight::Container levels;
    Framework::Article::Peerage::Flyweight::Container peerages;
};

TEST_F(ClassLoaderTest, EachColumnIsAClassWhoseRowsAreNamedByTheirTitles)
{
    Load(Index::PCClass, Text(TwoClasses()));
    EXPECT_EQ(ClassNumbers(), (std::vector<int>{1, 2}));
    const ClassRecord& first = Class(1);
    EXPECT_STREQ(first.strNameEng.c_str(), "Swordsman");
    EXPECT_STREQ(first.strNameKor.c_str(), "Geomsa");
    EXPECT_EQ(first.bySize, 3);
    // 257 is 0x101, so its low byte is 1 although the field could hold the whole number.
    EXPECT_EQ(first.dwSex, 1u) << "the low byte in a 32-bit field";
    EXPECT_EQ(first.nHP, 120);
    EXPECT_FLOAT_EQ(first.fHPRecovery, 1.5f);
    // 70000 - 65536 = 4464: the number wraps to 16 bits and is not held at the largest value.
    EXPECT_EQ(first.wSTR, 70000 % 65536);
    EXPECT_FLOAT_EQ(first.fWalkSpeed, 4.25f);
    EXPECT_EQ(first.nDefeatRateMin, 15);
    EXPECT_EQ(first.byGuardRateMax, 40);
    // The titles differ from the field names here: 0.5 comes from the EFFICIENCY row, and the 2
    // checked next from LEVELWEIGHTPOINT.
    EXPECT_FLOAT_EQ(first.fShieldHPWeight, 0.5f);
    EXPECT_FLOAT_EQ(first.fShieldLevelWeight, 2.0f);
    EXPECT_FLOAT_EQ(first.fShieldFactor, 1.0f) << "no row names the shield factor";
    EXPECT_EQ(first.wCON, 0) << "a field no row names reads 0";

    const ClassRecord& second = Class(2);
    // 260 wraps to 4 in the byte field.
    EXPECT_EQ(second.bySize, 260 % 256);
    EXPECT_EQ(second.nHP, -80);
    EXPECT_FLOAT_EQ(second.fHPRecovery, 0.0f) << "an empty cell reads 0, not the first class's value";
    EXPECT_EQ(Lines("PCClass Cell(7, 2) is NULL\n"), 1);
}

TEST_F(ClassLoaderTest, TitlesInAnyOrderFillTheSameRowsAndUnknownTitlesArePassedOver)
{
    Load(Index::PCClass, Text(TwoClasses()));
    // Numbers copies the values out of the records, so the comparison below doesn't depend on what
    // the container holds after the second load.
    const std::vector<double> first = Numbers(Class(1));
    const std::vector<double> second = Numbers(Class(2));

    ClassSheet shuffled = TwoClasses();
    // Reversing puts the class row last, so the loader has to find the class numbers by title and
    // can't count on reading them first.
    std::reverse(shuffled.begin(), shuffled.end());
    // HP_DEFF is one letter longer than HP_DEF. If titles were matched by their beginning, 999
    // would reach nHP and the row comparison would fail.
    shuffled.insert(shuffled.begin() + 3, {"HP_DEFF", "999", "999"});
    shuffled.insert(shuffled.begin() + 5, {"", "998", "998"});
    {
        Framework::Article::Class::Flyweight::Container again; // takes the instance over
        Load(Index::PCClass, Text(shuffled));
        // This stops the test before the lines below follow the pointer for class 2.
        ASSERT_NE(again.Find(2), nullptr);
        EXPECT_EQ(Numbers(*again.Find(1)->Get()), first);
        EXPECT_EQ(Numbers(*again.Find(2)->Get()), second);
        EXPECT_STREQ(again.Find(2)->Get()->strNameEng.c_str(), "Archer");
    }
}

TEST_F(ClassLoaderTest, ASheetOfTitlesAloneInsertsNoClass)
{
    // Each row has a title and no further cell, so there is no class column to insert. This is a
    // normal outcome and leaves no message.
    Load(Index::PCClass, SheetWriter().Row({"class"}).Row({"size"}).Row({"name_eng"}).Text());
    EXPECT_EQ(classes.First(), nullptr);
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(ClassLoaderTest, ANameOfThirtyCharactersIsLeftEmpty)
{
    // The two names sit on either side of the limit: 29 characters are kept whole, while 30 are
    // dropped altogether and not cut to 29.
    const std::string kept(29, 'a');
    const std::string tooLong(30, 'b');
    Load(Index::PCClass, Text({{"class", "1", "2"}, {"name_eng", kept, tooLong}, {"name_kor", "x", "y"}}));
    EXPECT_EQ(Class(1).strNameEng.c_str(), kept);
    EXPECT_STREQ(Class(2).strNameEng.c_str(), "");
    EXPECT_STREQ(Class(2).strNameKor.c_str(), "y");
    // One report for two names shows that the 29-character name passes without a message.
    EXPECT_EQ(Reports(Framework::Support::ITable::kHeader, Framework::Support::ITable::kLineTooLongForField), 1);
}

TEST_F(ClassLoaderTest, LevelRowsTakeTheLowByteOfTheLevelAndFiveFurtherValues)
{
    // Columns A to E give the five values. The 6 and 7 under F and G are passed over, and the
    // level 10 row is given before level 1.
    Load(Index::Level, SheetWriter()
                           .Row({"Level", "Exp", "A", "B", "C", "D", "E", "F", "G"})
                           .Row({"10", "1500", "1", "2", "3", "4", "5", "6", "7"})
                           .Row({"1", "4000000000", "0", "0", "0", "0", "0", "0", "0"})
                           .Text());
    ASSERT_NE(levels.Find(10), nullptr);
    const auto& ten = *levels.Find(10)->Get();
    EXPECT_EQ(ten.dwExp, 1500u);
    std::vector<std::uint32_t> values;
    // The loop runs to the record's own kValues, so a change to that count makes the comparison
    // with five numbers fail.
    for (std::uint32_t k = 0; k < Framework::Article::Level::LevelRecord::kValues; ++k)
        values.push_back(ten.dwValue[k]);
    EXPECT_EQ(values, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    // 4000000000 is above the largest signed 32-bit integer and is held at 2147483647, although
    // the field itself is unsigned.
    EXPECT_EQ(levels.Find(1)->Get()->dwExp, 2147483647u) << "read as a 32-bit integer";
    EXPECT_TRUE(debugOutput.empty());

    Framework::Article::Level::Flyweight::Container again;
    // 266 = 256 + 10, so the row is stored under 10 and a search for 266 finds nothing. The sheet
    // also has no value columns, and its row still loads.
    Load(Index::Level, SheetWriter().Row({"Level", "Exp"}).Row({"266", "7"}).Text());
    ASSERT_NE(again.Find(10), nullptr);
    EXPECT_EQ(again.Find(10)->Get()->dwExp, 7u);
    EXPECT_EQ(again.Find(266), nullptr);

    Framework::Article::Level::Flyweight::Container empty;
    Load(Index::Level, SheetWriter().Row({"Level", "Exp"}).Text());
    // Level 0 is asked for too, because a title line mistaken for data could end up under that
    // key.
    for (std::uint16_t level : {0, 1, 10})
        EXPECT_EQ(empty.Find(level), nullptr);
}

TEST_F(ClassLoaderTest, PeerageRowsAreTheirValues)
{
    // The blank line between 5 and 9 makes no row under 0 and doesn't end the table, since 9 after
    // it is still found.
    Load(Index::Peerage, SheetWriter().Row({"Peerage"}).Row({"5"}).Row({""}).Row({"9"}).Text());
    EXPECT_NE(peerages.Find(5), nullptr);
    EXPECT_NE(peerages.Find(9), nullptr);
    EXPECT_EQ(peerages.Find(0), nullptr);
}

} // namespace
