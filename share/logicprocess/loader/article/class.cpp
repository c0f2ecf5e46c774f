/*
 * Loads the class, level and peerage tables. The class sheet lies on its side: column 0 holds
 * field titles and each further column is one class, so PCClass::Load first turns the titles into
 * codes and then walks column by column, with StoreClassField choosing the field for each code.
 * Level and Peerage have one record per row and leave the walk to LoadRows.
 */
#include <cstdint>
#include <optional>
#include <vector>

#include "share/logicobject/article/class/iflyweight.h"
#include "share/logicobject/article/level/iflyweight.h"
#include "share/logicobject/article/peerage/iflyweight.h"
#include "share/logicprocess/loader/article/loaders.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Article {

namespace {

using Framework::Article::Class::ClassRecord;
using Framework::Support::ITable;

// The titles of the class sheet by their field's code; code 36 (the shield factor) has none.
constexpr const char* kClassTitles[] = {
    "class",
    "size",
    "name_eng",
    "name_kor",
    "sex",
    "HP_DEF",
    "MP_DEF",
    "HP_RPS",
    "MP_RPS",
    "SHIELD_RPS",
    "GUARD_RATE",
    "GUARD_EFFICIENCY",
    "STR_DEF",
    "DEX_DEF",
    "CON_DEF",
    "SPR_DEF",
    "Speed_WALK",
    "HP_UP",
    "MP_UP",
    "HP_UP_PER_CON",
    "MP_UP_PER_SPR",
    "STR_MELEEDAMAGE_RATIO",
    "LEVEL_MELEEDAMAGE_RATIO",
    "DEX_RANGEDAMAGE_RATIO",
    "LEVEL_RANGEDAMAGE_RATIO",
    "SPR_MAGICDAMAGE_RATIO",
    "LEVEL_MAGICDAMAGE_RATIO",
    "CON_DEFENSE_RATIO",
    "LEVEL_DEFENSE_RATIO",
    "DEFEATRATE_MIN",
    "DEFEATRATE_MAX",
    "BLOCKRATE_MAX",
    "GUARDRATE_MAX",
    "BLOCKDEX_FACTOR",
    "GUARDDEX_FACTOR",
    "EFFICIENCY",
    nullptr,
    "DEFWEIGHTPOINT",
    "LEVELWEIGHTPOINT",
};

// Stores the cell into the record's field of the title's code.
void StoreClassField(const ITable& table, std::uint32_t row, std::uint32_t column, std::uint32_t code,
                     ClassRecord& record)
{
    // These parse the cell when called, not here, so a text cell is not read as a number on the
    // way to its case.
    const auto Float = [&] { return table.GetFloat(row, column); };
    const auto Int = [&] { return table.GetInt(row, column); };
    // The code is the title's position in kClassTitles, so STR_DEF, at position 12, lands in wSTR.
    // Inserting a title in the middle shifts the codes after it, and the cases must move with
    // them.
    switch (code) {
    case 0: record.byClass = Cut<std::uint8_t>(table, row, column); break;
    case 1: record.bySize = Cut<std::uint8_t>(table, row, column); break;
    case 2: table.GetString(row, column, record.strNameEng); break;
    case 3: table.GetString(row, column, record.strNameKor); break;
    // The value passes through 8 bits on its way to the wider field, which therefore gets 0 to
    // 255.
    case 4: record.dwSex = Cut<std::uint8_t>(table, row, column); break;
    case 5: record.nHP = Int(); break;
    case 6: record.nMP = Int(); break;
    case 7: record.fHPRecovery = Float(); break;
    case 8: record.fMPRecovery = Float(); break;
    case 9: record.fShieldRecovery = Float(); break;
    case 10: record.byGuardRate = Cut<std::uint8_t>(table, row, column); break;
    case 11: record.byGuardEfficiency = Cut<std::uint8_t>(table, row, column); break;
    case 12: record.wSTR = Cut<std::uint16_t>(table, row, column); break;
    case 13: record.wDEX = Cut<std::uint16_t>(table, row, column); break;
    case 14: record.wCON = Cut<std::uint16_t>(table, row, column); break;
    case 15: record.wSPR = Cut<std::uint16_t>(table, row, column); break;
    case 16: record.fWalkSpeed = Float(); break;
    case 17: record.fHPPerLevel = Float(); break;
    case 18: record.fMPPerLevel = Float(); break;
    case 19: record.fHPPerCON = Float(); break;
    case 20: record.fMPPerSPR = Float(); break;
    case 21: record.fMeleePerSTR = Float(); break;
    case 22: record.fMeleePerLevel = Float(); break;
    case 23: record.fRangePerDEX = Float(); break;
    case 24: record.fRangePerLevel = Float(); break;
    case 25: record.fMagicPerSPR = Float(); break;
    case 26: record.fMagicPerLevel = Float(); break;
    case 27: record.fDefensePerCON = Float(); break;
    case 28: record.fDefensePerLevel = Float(); break;
    case 29: record.nDefeatRateMin = Int(); break;
    case 30: record.nDefeatRateMax = Int(); break;
    case 31: record.byBlockRateMax = Cut<std::uint8_t>(table, row, column); break;
    case 32: record.byGuardRateMax = Cut<std::uint8_t>(table, row, column); break;
    case 33: record.fBlockPerDEX = Float(); break;
    case 34: record.fGuardPerDEX = Float(); break;
    case 35: record.fShieldHPWeight = Float(); break;
    case 37: record.fShieldDefenseWeight = Float(); break;
    case 38: record.fShieldLevelWeight = Float(); break;
    // A code without a case leaves the record as it is; 36 is such a code.
    default: break;
    }
}

} // namespace

// Registers each title under its position. Load depends on this being done first, since it finds
// fields by these titles alone.
PCClass::PCClass()
{
    std::uint32_t code = 0;
    for (const char* title : kClassTitles) {
        if (title != nullptr)
            m_Titles.Add(title, code);
        // Counts the empty slot too, so that DEFWEIGHTPOINT gets 37 and matches its case.
        ++code;
    }
}

// Builds one record per class column and inserts it once all rows of that column have been
// applied. Titles are matched by word, so the sheet's rows may come in any order.
void PCClass::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Class::IFlyweight;
    LoadTable<IFlyweight>("PCClass", reader, [this](const ITable& table, IFlyweight::IContainer& classes) {
        const std::uint32_t rows = table.RowCount();
        // Titles are looked up once per row rather than again for each class. A row whose title is
        // unknown keeps an empty code and is passed over without a report.
        std::vector<std::optional<std::uint32_t>> codes(rows);
        for (std::uint32_t row = 0; row < rows; ++row)
            codes[row] = m_Titles.Find(table.Cell(row, 0));
        // One record for the whole sheet: a field no row names keeps its value from column to
        // column.
        ClassRecord record;
        const std::uint32_t columns = table.ColumnCount();
        // Starts at 1 because column 0 holds the titles. A sheet with 5 columns gives 4 classes,
        // and one with a single column gives none.
        for (std::uint32_t column = 1; column < columns; ++column) {
            for (std::uint32_t row = 0; row < rows; ++row) {
                if (codes[row])
                    StoreClassField(table, row, column, *codes[row], record);
            }
            // Runs for each class column, even when no title in the sheet was recognised.
            classes.Insert(record);
        }
    });
}

// Reads a level, its experience and a run of further values whose number depends on the sheet's
// width.
void Level::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Level::IFlyweight;
    const auto fill = [](const ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        constexpr std::uint32_t kFirstValue = 2;
        constexpr std::uint32_t kValues = IFlyweight::Stock::kValues;
        stock.byLevel = Cut<std::uint8_t>(table, row, 0);
        stock.dwExp = Cut<std::uint32_t>(table, row, 1);
        const std::uint32_t columns = table.ColumnCount();
        // Stops at the end of the sheet or of the record's array, whichever comes first. With 5
        // columns, columns 2 to 4 fill dwValue[0] to dwValue[2] and the other elements are left
        // alone; columns past the array are ignored.
        for (std::uint32_t column = kFirstValue; column < columns && column < kFirstValue + kValues; ++column)
            stock.dwValue[column - kFirstValue] = Cut<std::uint32_t>(table, row, column);
    };
    LoadRows<IFlyweight>("Level", reader, Rows::All, fill);
}

// The record takes a single value, from column 0, which is also the cell that Rows::Keyed tests: a
// row where it is empty is skipped.
void Peerage::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Peerage::IFlyweight;
    const auto fill = [](const ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        stock.dwValue = Cut<std::uint32_t>(table, row, 0);
    };
    LoadRows<IFlyweight>("Peerage", reader, Rows::Keyed, fill);
}

} // namespace Framework::Loader::Article
