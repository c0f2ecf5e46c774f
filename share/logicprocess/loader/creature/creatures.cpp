// The creature tables' loaders.

#include <cstdint>

#include "share/logicobject/creature/monster/iflyweight.h"
#include "share/logicobject/creature/npc/iflyweight.h"
#include "share/logicobject/creature/remote/iflyweight.h"
#include "share/logicobject/creature/servant/iflyweight.h"
#include "share/logicprocess/loader/creature/loaders.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Creature {

namespace {

using Framework::Support::ITable;
namespace Shared = Framework::Creature::Shared;

// A minimum and a maximum from two sheet rows of a column: the maximum is at least the minimum.
template <typename Field>
void ReadPair(const ITable& table, std::uint32_t row, std::uint32_t column, Field& min, Field& max)
{
    // Both cells are cut to Field before they are compared. Cells 10 and 15 give 10 and 15; cells
    // 10 and 7 give 10 and 10, so a maximum below its minimum never reaches the record.
    min = Cut<Field>(table, row, column);
    const Field cell = Cut<Field>(table, row + 1, column);
    max = cell < min ? min : cell;
}

// Sheet rows 0 to 23 of a monster or servant column, and the float of its last row (0 without a
// report when that cell is empty).
void ReadBody(const ITable& table, std::uint32_t column, std::uint32_t lastRow, Shared::Body& body)
{
    // The row numbers are the sheet layout that monsters and servants share. Only the position of
    // the last row differs, so the caller passes it: 186 for a monster, 157 for a servant.
    body.wIndex = Cut<std::uint16_t>(table, 0, column);
    table.GetString(1, column, body.szName);
    body.nSize = table.GetInt(2, column);
    body.nValue3 = table.GetInt(3, column);
    body.wLevel = Cut<std::uint16_t>(table, 4, column);
    body.nMaxHP = table.GetInt(5, column);
    body.wHPRecovery = Cut<std::uint16_t>(table, 6, column);
    // A pair uses two rows, here 7 and 8, so the next field starts at row 9.
    ReadPair(table, 7, column, body.wDefenseMin, body.wDefenseMax);
    body.byGuardRate = Cut<std::uint8_t>(table, 9, column);
    body.byGuardEfficiency = Cut<std::uint8_t>(table, 10, column);
    body.byBlockRate = Cut<std::uint8_t>(table, 11, column);
    body.byValue12 = Cut<std::uint8_t>(table, 12, column);
    body.byResistFire = Cut<std::uint8_t>(table, 14, column);
    body.byResistIce = Cut<std::uint8_t>(table, 15, column);
    // Lightning stands in row 13, ahead of fire in 14 and ice in 15, so these reads do not follow
    // the sheet's order.
    body.byResistLightning = Cut<std::uint8_t>(table, 13, column);
    body.byResistPoison = Cut<std::uint8_t>(table, 16, column);
    body.byResistCurse = Cut<std::uint8_t>(table, 17, column);
    body.fWalkSpeed = table.GetFloat(18, column);
    body.fValue19 = table.GetFloat(19, column);
    body.byValue20 = Cut<std::uint8_t>(table, 20, column);
    body.byValue21 = Cut<std::uint8_t>(table, 21, column);
    table.GetString(22, column, body.szText22);
    table.GetString(23, column, body.szText23);
    body.fLast = table.IsEmpty(lastRow, column) ? 0.0f : table.GetFloat(lastRow, column);
}

// The four defeat directions from four sheet rows.
void ReadDirections(const ITable& table, std::uint32_t row, std::uint32_t column, Shared::Defeat::Directions& directions)
{
    // Direction d comes from row + d, in the order of E_DIR. The callers go on four rows later (a
    // monster reads directions from 30 to 33 and its next pair from 34), so another value of MAX
    // would no longer fit their row numbers.
    for (std::uint32_t d = 0; d < static_cast<std::uint32_t>(Shared::Defeat::E_DIR::MAX); ++d)
        directions[d] = Cut<std::uint16_t>(table, row + d, column);
}

// The eight attacks of fifteen sheet rows each from the row.
void ReadAttacks(const ITable& table, std::uint32_t row, std::uint32_t column, Shared::Attacks& attacks)
{
    for (std::uint32_t a = 0; a < 8; ++a) {
        Shared::Attack& attack = attacks[a];
        // The first row of this attack: for a monster, whose attacks start at row 36, attack 2
        // starts at 36 + 15 * 2 = 66.
        const std::uint32_t at = row + Shared::kAttackRows * a;
        attack.byValueA = Cut<std::uint8_t>(table, at, column);
        // The two pairs fill offsets 1 to 4, which puts byValueB at offset 5.
        ReadPair(table, at + 1, column, attack.wMin, attack.wMax);
        ReadPair(table, at + 3, column, attack.wFurtherMin, attack.wFurtherMax);
        attack.byValueB = Cut<std::uint8_t>(table, at + 5, column);
        attack.nValueC = table.GetInt(at + 6, column);
        attack.nValueD = table.GetInt(at + 7, column);
        // The seven parameters take offsets 8 to 14, the last of the attack's fifteen rows; one
        // more would read into the next attack.
        for (std::uint32_t p = 0; p < 7; ++p)
            attack.nParam[p] = table.GetInt(at + 8 + p, column);
    }
}

} // namespace

// Each kept column becomes one record: ReadBody fills the part shared with servants from rows 0 to
// 23 and row 186, and the lambda fills rows 24 to 185. The row numbers are fixed, so a row added
// to the sheet moves every number after it, kLastRow included.
void Monster::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Creature::Monster::IFlyweight;
    const auto fill = [](const ITable& table, std::uint32_t column, IFlyweight::Stock& stock) {
        ReadBody(table, column, kLastRow, stock);
        stock.dwValue24 = Cut<std::uint32_t>(table, 24, column);
        ReadPair(table, 25, column, stock.dwRange25Min, stock.dwRange25Max);
        stock.dwValue27 = Cut<std::uint32_t>(table, 27, column);
        stock.wPattern = Cut<std::uint16_t>(table, 28, column);
        stock.wValue29 = Cut<std::uint16_t>(table, 29, column);
        ReadDirections(table, 30, column, stock.wDefeat);
        ReadPair(table, 34, column, stock.byDefeatRateMin, stock.byDefeatRateMax);
        // Eight attacks of fifteen rows take 120 rows, 36 to 155, so the drop sets begin at row
        // 156.
        ReadAttacks(table, 36, column, stock.stAttack);
        // Value and amount alternate: set 0 is in rows 156 and 157, set 14 in rows 184 and 185,
        // just before the last row.
        for (std::uint32_t d = 0; d < 15; ++d) {
            stock.stDropSet[d].wValue = Cut<std::uint16_t>(table, 156 + 2 * d, column);
            stock.stDropSet[d].nAmount = table.GetInt(157 + 2 * d, column);
        }
    };
    // Keyed skips a column with an empty row 0 and goes on, so a gap between two monsters does not
    // end the load.
    LoadColumns<IFlyweight>("Monster", reader, Columns::Keyed, fill);
}

// Works as the monster loader does, but the rows from 24 on have their own layout: the pattern is
// in row 24 instead of 28, and the directions start at 25 instead of 30. Row numbers cannot be
// carried over from one loader to the other.
void Servant::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Creature::Servant::IFlyweight;
    const auto fill = [](const ITable& table, std::uint32_t column, IFlyweight::Stock& stock) {
        ReadBody(table, column, kLastRow, stock);
        stock.wPattern = Cut<std::uint16_t>(table, 24, column);
        ReadDirections(table, 25, column, stock.wDefeat);
        ReadPair(table, 29, column, stock.byDefeatRateMin, stock.byDefeatRateMax);
        // Takes rows 31 to 150, so the servant's own values follow from row 151 and end at 156,
        // before the last row.
        ReadAttacks(table, 31, column, stock.stAttack);
        stock.wValue151 = Cut<std::uint16_t>(table, 151, column);
        stock.wValue152 = Cut<std::uint16_t>(table, 152, column);
        stock.nValue153 = table.GetInt(153, column);
        stock.wValue154 = Cut<std::uint16_t>(table, 154, column);
        stock.wValue155 = Cut<std::uint16_t>(table, 155, column);
        stock.wValue156 = Cut<std::uint16_t>(table, 156, column);
    };
    LoadColumns<IFlyweight>("Servant", reader, Columns::Keyed, fill);
}

// Walks the columns itself instead of using LoadColumns, because its end is the constant
// kEndColumn and not the table's ColumnCount. The record must therefore be cleared and inserted
// here too.
void NPC::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Creature::NPC::IFlyweight;
    LoadTable<IFlyweight>("NPC", reader, [](const ITable& table, IFlyweight::IContainer& container) {
        for (std::uint32_t column = 1; column < kEndColumn; ++column) {
            if (table.IsEmpty(0, column))
                continue;
            IFlyweight::Stock stock{};
            stock.wIndex = Cut<std::uint16_t>(table, 0, column);
            table.GetString(1, column, stock.szName);
            table.GetString(2, column, stock.szBody);
            table.GetString(3, column, stock.szText3);
            stock.dwValue4 = Cut<std::uint32_t>(table, 4, column);
            // The limit is the capacity of stJob, so the size set next and the loop over the jobs
            // stay within it even when the sheet names a larger count.
            stock.byJobCount = CountOf<std::uint8_t>(table, 5, column, static_cast<std::uint8_t>(stock.stJob.Capacity()),
                                                      __FILE__, __LINE__);
            stock.stJob.SetSize(stock.byJobCount);
            for (std::uint32_t k = 0; k < stock.byJobCount; ++k) {
                // Kind and value alternate from row 6: job 2 has its kind in row 10 and its value
                // in row 11.
                stock.stJob[k].byKind = Cut<std::uint8_t>(table, 6 + 2 * k, column);
                stock.stJob[k].wValue = Cut<std::uint16_t>(table, 7 + 2 * k, column);
            }
            container.Insert(stock);
        }
    });
}

// Uses its own walk because column 1 decides whether a line counts, whereas the keyed walk of
// LoadRows tests column 0. A line with an index but an empty column 1 is left out.
void Remote::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Creature::Remote::IFlyweight;
    LoadTable<IFlyweight>("Remote", reader, [](const ITable& table, IFlyweight::IContainer& container) {
        const std::uint32_t rows = table.RowCount();
        // Row 0 is passed over; an empty column 1 skips only its own line, and the walk goes on to
        // the last row.
        for (std::uint32_t row = 1; row < rows; ++row) {
            if (table.IsEmpty(row, 1))
                continue;
            IFlyweight::Stock stock{};
            stock.dwIndex = Cut<std::uint32_t>(table, row, 0);
            stock.dwValue1 = Cut<std::uint32_t>(table, row, 1);
            stock.dwValue2 = Cut<std::uint32_t>(table, row, 2);
            stock.dwValue3 = Cut<std::uint32_t>(table, row, 3);
            table.GetString(row, 4, stock.szName);
            stock.dwValue5 = Cut<std::uint32_t>(table, row, 5);
            stock.wValue6 = Cut<std::uint16_t>(table, row, 6);
            stock.byValue7 = Cut<std::uint8_t>(table, row, 7);
            stock.byValue8 = Cut<std::uint8_t>(table, row, 8);
            stock.byMaxCharge = Cut<std::uint8_t>(table, row, 9);
            stock.byValue10 = Cut<std::uint8_t>(table, row, 10);
            stock.wValue11 = Cut<std::uint16_t>(table, row, 11);
            stock.wValue12 = Cut<std::uint16_t>(table, row, 12);
            stock.dwValue13 = Cut<std::uint32_t>(table, row, 13);
            stock.wValue14 = Cut<std::uint16_t>(table, row, 14);
            stock.wValue15 = Cut<std::uint16_t>(table, row, 15);
            stock.dwValue16 = Cut<std::uint32_t>(table, row, 16);
            stock.dwValue17 = Cut<std::uint32_t>(table, row, 17);
            container.Insert(stock);
        }
    });
}

} // namespace Framework::Loader::Creature
