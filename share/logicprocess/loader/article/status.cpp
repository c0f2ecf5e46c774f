/*
 * Turns two tables into records held by the status and status effect containers. Status rows go
 * through LoadRows, which clears a record, has the lambda fill it and inserts it. Effect rows are
 * walked here, since column 1, not column 0, decides whether a row counts. Both ways pass through
 * LoadTable, so without a container the table is reported and not read.
 */
#include <cstdint>
#include <optional>

#include "share/logicobject/article/status/effect/iflyweight.h"
#include "share/logicobject/article/status/iflyweight.h"
#include "share/logicprocess/loader/article/loaders.h"
#include "share/logicprocess/loader/optioncode.h"
#include "share/logicprocess/loader/rows.h"
#include "share/logicprocess/loader/words.h"

namespace Framework::Loader::Article {

void Status::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Status::IFlyweight;
    using Framework::Support::ITable;
    // With this set the word NONE is found and gives code 0; without it, such a cell would be
    // reported as unknown.
    Framework::Loader::Option::Names names(Framework::Loader::Option::Names::Set::WithNone);
    const auto fill = [&names](const ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        constexpr std::uint32_t kFirstOption = 4;
        stock.wCode = Cut<std::uint16_t>(table, row, 0);
        table.GetString(row, 1, stock.strName);
        stock.byIcon = Cut<std::uint8_t>(table, row, 2);
        stock.dwOptionCount = CountOf<std::uint32_t>(table, row, 3, IFlyweight::Stock::kOptions, __FILE__, __LINE__);
        // Every slot is read, whatever dwOptionCount says. Words and values alternate from column
        // 4: option 1 has its word in column 6 and its value in column 7.
        for (std::uint32_t k = 0; k < IFlyweight::Stock::kOptions; ++k) {
            const std::uint32_t column = kFirstOption + 2 * k;
            const std::optional<std::uint16_t> code = names.Find(table.Cell(row, column));
            if (!code) {
                ReportUnknownWord("Item Option Table Error : Unknown Option Information\n", row, column);
                // The slot stays as the cleared record had it; the row's other options are still
                // read and the record is still inserted.
                continue;
            }
            stock.stOption[k] = {*code, table.GetInt(row, column + 1)};
        }
        stock.bShowIcon = table.GetInt(row, 10) != 0 ? 1 : 0;
    };
    LoadRows<IFlyweight>("Satatus", reader, Rows::Keyed, fill);
}

void StatusEffect::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Status::Effect::IFlyweight;
    using Framework::Support::ITable;
    LoadTable<IFlyweight>("SatatusEffect", reader, [](const ITable& table, IFlyweight::IContainer& effects) {
        Framework::Support::ForEachDataRow(
            table,
            [&](std::uint32_t row) {
                if (table.IsEmpty(row, 1))
                    return;
                IFlyweight::Stock stock;
                stock.byCode = Cut<std::uint8_t>(table, row, 0);
                stock.byValue1 = Cut<std::uint8_t>(table, row, 1);
                stock.wValue2 = Cut<std::uint16_t>(table, row, 2);
                stock.wValue3 = Cut<std::uint16_t>(table, row, 3);
                stock.dwValue4 = Cut<std::uint32_t>(table, row, 4);
                // Takes columns 5 to 8, so the next field is in column 9.
                for (std::uint32_t i = 0; i < 4; ++i)
                    stock.wValue5[i] = Cut<std::uint16_t>(table, row, 5 + i);
                stock.dwValue9 = Cut<std::uint32_t>(table, row, 9);
                effects.Insert(stock);
            },
            true);
    });
}

} // namespace Framework::Loader::Article
