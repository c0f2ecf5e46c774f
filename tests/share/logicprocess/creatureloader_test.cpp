// The creature table loaders: the vertical monster, servant and NPC sheets and the remote table.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "creature_tables.h"
#include "share/logicobject/support/itable.h"

namespace {

using CreatureSheets::Vertical;
using Framework::Support::ITable;

class CreatureLoaderTest : public CreatureTableTest {};

TEST_F(CreatureLoaderTest, OnlyColumnsWithAnIndexInRowZeroBecomeMonsters)
{
    LoadCreatures(Creatures::Monster, Vertical(CreatureSheets::kMonsterRows, {}).Text());
    EXPECT_EQ(monsters.Count(), 0u);
    // The column with index 0 is passed over, and the walk goes by rising index, so 3 comes before
    // 7 although the sheet has 7 first.
    LoadCreatures(Creatures::Monster, Vertical(CreatureSheets::kMonsterRows, {7, 0, 3}).Text());
    EXPECT_EQ(monsters.Count(), 2u);
    ASSERT_NE(monsters.First(), nullptr);
    EXPECT_EQ(monsters.First()->Get()->wIndex, 3);
    EXPECT_EQ(monsters.Next()->Get()->wIndex, 7);
    EXPECT_EQ(monsters.Next(), nullptr);
    EXPECT_TRUE(debugOutput.empty());

    // A repeated key keeps the first row.
    LoadCreatures(Creatures::Monster, Vertical(CreatureSheets::kMonsterRows, {7}).Set(5, 1, 999).Text());
    // A later load adds to the same container, so both earlier monsters are still there and the
    // repeated 7 makes no third.
    EXPECT_EQ(monsters.Count(), 2u);
    // Row 5 holds the largest HP. The 0 is from the first load, so the 999 was not written over
    // it.
    EXPECT_EQ(monsters.Find(7)->Get()->nMaxHP, 0);
}

TEST_F(CreatureLoaderTest, AMonsterColumnFillsEveryFieldFromItsSheetRow)
{
    // Set takes the row, the column and the value. Column 1 is the first creature's, and row 0
    // already holds its index, 42.
    SheetGrid sheet = Vertical(CreatureSheets::kMonsterRows, {42});
    sheet.Set(1, 1, "Wolf").Set(2, 1, 258).Set(4, 1, 12).Set(5, 1, 500).Set(6, 1, 4);
    sheet.Set(7, 1, 9).Set(8, 1, 5); // a maximum below its minimum
    // Rows 13 to 17 each hold their own number, so a resistance shows which row it came from. The
    // order isn't that of the checks below: lightning is 13, fire 14 and ice 15.
    for (std::uint32_t row = 13; row <= 17; ++row)
        sheet.Set(row, 1, static_cast<long long>(row));
    sheet.Set(18, 1, "1.5").Set(22, 1, "lair").Set(28, 1, 77).Set(30, 1, 1).Set(33, 1, 4);
    sheet.Set(34, 1, 20).Set(35, 1, 30);
    // An attack takes 15 rows, so attack 7 starts 105 rows after the first. Within a block, +1 and
    // +2 are the minimum and maximum, and +14 is the last row. Adding a to the values exposes an
    // attack read from a neighbour's block.
    for (std::uint32_t a = 0; a < 8; ++a) {
        const std::uint32_t at = CreatureSheets::kMonsterAttack + 15 * a;
        sheet.Set(at + 1, 1, 10 + a).Set(at + 2, 1, 20 + a).Set(at + 5, 1, a).Set(at + 14, 1, 100 + a);
    }
    // The 15 drop sets are pairs of value and amount from row 156 on. The last pair starts at 156
    // + 2 * 14 = 184, so only the two ends are filled and checked.
    sheet.Set(156, 1, 601).Set(157, 1, -3).Set(184, 1, 615).Set(185, 1, 15);
    sheet.Set(186, 1, "");
    LoadCreatures(Creatures::Monster, sheet.Text());
    const auto* row = monsters.Find(42);
    ASSERT_NE(row, nullptr);
    const auto& m = *row->Get();
    EXPECT_STREQ(m.szName.c_str(), "Wolf");
    // 258 is kept whole here, as the size isn't cut to a byte.
    EXPECT_EQ(m.nSize, 258);
    EXPECT_EQ(m.wLevel, 12);
    EXPECT_EQ(m.nMaxHP, 500);
    EXPECT_EQ(m.wHPRecovery, 4);
    EXPECT_EQ(m.wDefenseMin, 9);
    // The sheet says 5, below the minimum of 9, and the loader raises the maximum to the minimum.
    EXPECT_EQ(m.wDefenseMax, 9);
    EXPECT_EQ(m.byResistFire, 14);
    EXPECT_EQ(m.byResistIce, 15);
    EXPECT_EQ(m.byResistLightning, 13);
    EXPECT_EQ(m.byResistPoison, 16);
    EXPECT_EQ(m.byResistCurse, 17);
    EXPECT_FLOAT_EQ(m.fWalkSpeed, 1.5f);
    EXPECT_STREQ(m.szText22.c_str(), "lair");
    EXPECT_EQ(m.wPattern, 77);
    EXPECT_EQ(m.wDefeat[0], 1);
    EXPECT_EQ(m.wDefeat[3], 4);
    EXPECT_EQ(m.byDefeatRateMin, 20);
    EXPECT_EQ(m.byDefeatRateMax, 30);
    for (std::uint32_t a = 0; a < 8; ++a) {
        SCOPED_TRACE(a);
        EXPECT_EQ(m.stAttack[a].wMin, 10 + a);
        EXPECT_EQ(m.stAttack[a].wMax, 20 + a);
        EXPECT_EQ(m.stAttack[a].byValueB, a);
        EXPECT_EQ(m.stAttack[a].nParam[6], static_cast<std::int32_t>(100 + a));
    }
    EXPECT_EQ(m.stDropSet[0].wValue, 601);
    EXPECT_EQ(m.stDropSet[0].nAmount, -3);
    EXPECT_EQ(m.stDropSet[14].wValue, 615);
    EXPECT_EQ(m.stDropSet[14].nAmount, 15);
    EXPECT_EQ(m.fLast, 0.0f);
    EXPECT_TRUE(debugOutput.empty()) << "an empty last row reads 0 without a message";

    // An empty integer cell reads 0 with the reader's message.
    LoadCreatures(Creatures::Monster, Vertical(CreatureSheets::kMonsterRows, {43}).Set(5, 1, "").Text());
    EXPECT_EQ(monsters.Find(43)->Get()->nMaxHP, 0);
    // Unlike the last row, which may be empty in silence, an empty cell in an integer row leaves
    // one message.
    EXPECT_EQ(Reports(ITable::kHeader, ITable::kLineIntEmpty), 1);
}

TEST_F(CreatureLoaderTest, AServantColumnHasItsOwnTail)
{
    SheetGrid sheet = Vertical(CreatureSheets::kServantRows, {5});
    // The pattern is in row 24 here, where a monster has it in row 28. The rates are given the
    // wrong way round, 40 and then 10, so the maximum is raised to 40.
    sheet.Set(24, 1, 88).Set(29, 1, 40).Set(30, 1, 10);
    sheet.Set(CreatureSheets::kServantAttack + 1, 1, 7).Set(CreatureSheets::kServantAttack + 2, 1, 9);
    // 45 rows are three blocks of 15, so these two cells belong to the fourth attack, stAttack[3].
    sheet.Set(CreatureSheets::kServantAttack + 45 + 1, 1, 30).Set(CreatureSheets::kServantAttack + 45 + 2, 1, 35);
    sheet.Set(153, 1, -8).Set(156, 1, 6).Set(157, 1, "2.25");
    LoadCreatures(Creatures::Servant, sheet.Text());
    ASSERT_EQ(servants.Count(), 1u);
    const auto& s = *servants.Find(5)->Get();
    EXPECT_EQ(s.wPattern, 88);
    EXPECT_EQ(s.byDefeatRateMin, 40);
    EXPECT_EQ(s.byDefeatRateMax, 40);
    EXPECT_EQ(s.stAttack[0].wMin, 7);
    EXPECT_EQ(s.stAttack[0].wMax, 9);
    EXPECT_EQ(s.stAttack[3].wMin, 30);
    EXPECT_EQ(s.stAttack[3].wMax, 35);
    EXPECT_EQ(s.nValue153, -8);
    EXPECT_EQ(s.wValue156, 6);
    EXPECT_FLOAT_EQ(s.fLast, 2.25f);
    EXPECT_TRUE(debugOutput.empty());
}

TEST_F(CreatureLoaderTest, NpcColumnsUpTo249WithTheirJobs)
{
    // 251 columns are numbered 0 to 250, which puts one column past the last one the loader reads.
    // Row 0 is then emptied so that only the columns given an index below can become NPCs.
    SheetGrid sheet(10, 251);
    for (std::uint32_t column = 1; column <= 250; ++column)
        sheet.Set(0, column, "");
    // Row 5 holds the number of jobs, and the jobs follow as pairs from row 6: (3, 7) and then (0,
    // 12).
    sheet.Set(0, 1, 11).Set(1, 1, "Smith").Set(2, 1, "npc/smith.txt").Set(5, 1, 2);
    sheet.Set(6, 1, 3).Set(7, 1, 7).Set(8, 1, 0).Set(9, 1, 12);
    sheet.Set(0, 249, 249).Set(0, 250, 250);
    LoadCreatures(Creatures::NPC, sheet.Text());
    const auto* smith = npcs.Find(11);
    ASSERT_NE(smith, nullptr);
    EXPECT_STREQ(smith->Get()->szName.c_str(), "Smith");
    EXPECT_STREQ(smith->Get()->szBody.c_str(), "npc/smith.txt");
    ASSERT_EQ(smith->Get()->stJob.GetCount(), 2u);
    EXPECT_TRUE(smith->HasJob(3, 7));
    EXPECT_TRUE(smith->HasJob(0, 12));
    // 3 and 12 are both in the sheet but in different pairs, so a job matches only as a whole
    // pair.
    EXPECT_FALSE(smith->HasJob(3, 12));
    EXPECT_NE(npcs.Find(249), nullptr);
    EXPECT_EQ(npcs.Find(250), nullptr) << "column 250 is never read";

    // A job count above 20 is reported and read as 20.
    debugOutput.clear();
    SheetGrid many(60, 2);
    // The 20th job is in rows 6 + 38 = 44 and 7 + 38 = 45. All 25 jobs would end at row 55 of the
    // 60, so it is the limit of 20 that stops the reading and not the end of the sheet.
    many.Set(0, 1, 12).Set(5, 1, 25).Set(6 + 2 * 19, 1, 4).Set(7 + 2 * 19, 1, 44);
    LoadCreatures(Creatures::NPC, many.Text());
    const auto* crowded = npcs.Find(12);
    ASSERT_NE(crowded, nullptr);
    EXPECT_EQ(crowded->Get()->byJobCount, 20);
    EXPECT_TRUE(crowded->HasJob(4, 44));
    EXPECT_EQ(ReportsFrom("creatures.cpp"), 1);
}

TEST_F(CreatureLoaderTest, RemoteLinesNeedTheirSecondColumn)
{
    SheetWriter sheet;
    sheet.Row({"Index", "A", "B", "C", "Name", "E", "F", "G", "H", "Charge", "Byte"});
    sheet.Row({"1", "5", "0", "0", "Arrow", "0", "0", "0", "0", "3", "9"});
    // This line has an index and a name, but its empty second column is enough for it to be passed
    // over.
    sheet.Row({"2", "", "0", "0", "Skipped"});
    sheet.Row({"1", "6", "0", "0", "Again", "0", "0", "0", "0", "8"});
    // The index is above 65535 and must be kept whole: cut to 16 bits it would be stored under
    // 4464. The 17 stands in column 17, counted from 0, while the first line stops at column 10
    // and loads all the same.
    sheet.Row({"70000", "1", "0", "0", "Far", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "17"});
    LoadCreatures(Creatures::Remote, sheet.Text());
    const auto* arrow = remotes.Find(1);
    ASSERT_NE(arrow, nullptr);
    EXPECT_STREQ(arrow->Get()->szName.c_str(), "Arrow");
    // The later line with index 1 has a charge of 8 in column 9, so 3 shows that it was ignored.
    EXPECT_EQ(arrow->Get()->byMaxCharge, 3) << "the first row of a key stays";
    EXPECT_EQ(arrow->Get()->byValue10, 9);
    EXPECT_EQ(remotes.Find(2), nullptr);
    ASSERT_NE(remotes.Find(70000), nullptr);
    EXPECT_EQ(remotes.Find(70000)->Get()->dwValue17, 17u);
}

} // namespace
