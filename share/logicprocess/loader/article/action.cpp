/*
 * Turns one creature's action sheet into a single row object and gives it to the action container.
 * The first three rows name the creature and form the header; each later row that is not blank
 * becomes an entry. An entry's key has three parts, and a part whose cell is empty carries on from
 * the row above, so rows must be read from top to bottom. The words for kinds and types are set up
 * in the constructor and looked up by Load.
 */
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "module/system/runtime.h"
#include "share/logicobject/article/action/flyweight/provider.h"
#include "share/logicobject/article/action/iflyweight.h"
#include "share/logicprocess/loader/article/loaders.h"
#include "share/logicprocess/loader/rows.h"
#include "share/logicprocess/loader/words.h"
#include "share/packet/actionrecord.h"

namespace Framework::Loader::Article {

namespace {

using Entry = Framework::Article::Action::IFlyweight::Action;
using Framework::Support::ITable;

// The creature kinds' words, by kind.
constexpr const char* kKindWords[] = {"PC",     "MONSTER", "NPC",    "ITEM",   "MONEY",
                                      "MINIPC", "TRADEPC", "REMOTE", "SERVANT"};

// The action types' words, by type.
constexpr const char* kTypeWords[] = {
    "ENTER",  "STAND",    "MOVE",    "MOVETO",   "FLY",    "HOMING", "ATTACK",     "DEFEAT",      "DEAD", "LEAVE", "SKILL",
    "REVIVE", "BLOCKING", "BLOCKED", "GUARDING", "MOTION", "AIR",    "OPENMARKET", "CLOSEMARKET", "TRAP", "TIMER",
};
// A word's position is its code, so the list must keep the enum's order. This catches a word too
// many or too few, but not two that changed places.
static_assert(sizeof(kTypeWords) / sizeof(kTypeWords[0]) == static_cast<std::size_t>(Packet::ActionType::MAX));

// The columns of an entry row.
constexpr std::uint32_t kEntryColumns = 15;
// The first entry row: rows 3 and 4 hold titles.
constexpr std::uint32_t kFirstEntryRow = 5;
// A table needs the creature, category and name rows and at least one title row.
constexpr std::uint32_t kLeastRows = 4;

// Without this test a blank row would add an entry under the key carried from the row above. Cells
// past the entry columns do not count.
bool IsBlankRow(const ITable& table, std::uint32_t row)
{
    for (std::uint32_t column = 0; column < kEntryColumns; ++column) {
        if (!table.IsEmpty(row, column))
            return false;
    }
    return true;
}

// An integer column that is read only when its cell is not empty.
std::int32_t IntIfAny(const ITable& table, std::uint32_t row, std::uint32_t column)
{
    // An empty cell gives 0 without being parsed.
    return table.IsEmpty(row, column) ? 0 : table.GetInt(row, column);
}

// Columns 3 to 14 of an entry row.
void ReadEntryValues(const ITable& table, std::uint32_t row, Entry& entry)
{
    // The caller reuses one entry for all rows, so every value must be assigned here each time, or
    // the last row's value would stay in it.
    table.GetString(row, 3, entry.strName);
    entry.fValue4 = table.GetFloat(row, 4);
    entry.fValue5 = table.GetFloat(row, 5);
    entry.fValue6 = table.GetFloat(row, 6);
    entry.byValue7 = Cut<std::uint8_t>(table, row, 7);
    entry.byValue8 = Cut<std::uint8_t>(table, row, 8);
    entry.fValue9 = table.GetFloat(row, 9);
    entry.bFlag10 = table.GetBool(row, 10) ? 1 : 0;
    entry.fCancelRatio = table.GetFloat(row, 11);
    entry.fValue12 = table.GetFloat(row, 12);
    entry.nValue13 = IntIfAny(table, row, 13);
    entry.nValue14 = IntIfAny(table, row, 14);
}

} // namespace

Action::Action()
{
    m_Kinds.AddAll(kKindWords);
    m_Types.AddAll(kTypeWords);
}

void Action::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Action::IFlyweight;
    using Row = Framework::Article::Action::Flyweight::Provider;
    LoadTable<IFlyweight>("Action", reader, [this](const ITable& table, IFlyweight::IContainer& actions) {
        // This covers rows 0 to 2, which are read before the loop. A table of 4 or 5 rows passes
        // and gives a row object without entries.
        if (table.RowCount() < kLeastRows) {
            System::DebugOutput("Invalid Action Table\n");
            return;
        }
        const std::optional<std::uint16_t> kind = m_Kinds.Find(table.Cell(0, 1));
        // The kind is part of the header, so an unknown word gives up the whole sheet, not just a
        // row.
        if (!kind) {
            ReportUnknownWord("Action Table Error : Unknown CREATURE Information\n", 0, 1);
            return;
        }
        Framework::Article::Action::Header header;
        header.stCategory.nKind = *kind;
        header.stCategory.wIndex = Cut<std::uint16_t>(table, 1, 1);
        table.GetString(2, 1, header.strName);
        // The pointer owns the row object while entries are added, until release at the end.
        auto row = std::make_unique<Row>();
        row->Init(header);

        // Declared outside the loop so that key parts carry over. After a row with 2, ATTACK and
        // 0, a row with two empty cells and then 1 gets the key 2, ATTACK, 1. STAND holds until a
        // type is named.
        Entry entry;
        entry.stKey.nType = static_cast<std::int32_t>(Packet::ActionType::STAND);
        const std::uint32_t rows = table.RowCount();
        for (std::uint32_t r = kFirstEntryRow; r < rows; ++r) {
            if (IsBlankRow(table, r))
                continue;
            if (!table.IsEmpty(r, 0))
                entry.stKey.byVariant = Cut<std::uint8_t>(table, r, 0);
            if (!table.IsEmpty(r, 1)) {
                const std::optional<std::uint16_t> type = m_Types.Find(table.Cell(r, 1));
                if (!type) {
                    ReportUnknownWord("Action Table Error : Unknown ACTION Information\n", r, 1);
                    // Drops this row alone. A variant read from column 0 above still carries on to
                    // later rows, while the type and sub-index stay as they were.
                    continue;
                }
                entry.stKey.nType = *type;
            }
            if (!table.IsEmpty(r, 2))
                entry.stKey.dwSubIndex = Cut<std::uint32_t>(table, r, 2);
            ReadEntryValues(table, r, entry);
            row->AddAction(entry);
        }
        // Ownership leaves this code here, after the last entry is in, so the row must not be
        // touched afterwards.
        actions.Insert(row.release());
    });
}

} // namespace Framework::Loader::Article
