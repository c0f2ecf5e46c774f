/*
 * Loads the item options, turning the option word in column 2 into its numeric code. Load builds
 * the word list, and the lambda it gives to LoadRows looks up each row's word there.
 */
#include <cstdint>
#include <optional>

#include "framework/common/check.h"
#include "share/logicobject/article/item/option/iflyweight.h"
#include "share/logicprocess/loader/article/loaders.h"
#include "share/logicprocess/loader/optioncode.h"
#include "share/logicprocess/loader/rows.h"
#include "share/logicprocess/loader/words.h"

namespace Framework::Loader::Article {

void ItemOption::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Item::Option::IFlyweight;
    // Built anew for each call and lent to the lambda by reference, so it must outlive the
    // LoadRows call below.
    Framework::Loader::Option::Names names(Framework::Loader::Option::Names::Set::WithoutNone);
    const auto fill = [&names](const Framework::Support::ITable& table, std::uint32_t row, IFlyweight::Stock& stock) {
        constexpr std::uint32_t kWordColumn = 2;
        stock.wLevel = Cut<std::uint16_t>(table, row, 0);
        stock.wIndex = Cut<std::uint16_t>(table, row, 1);
        table.GetString(row, 3, stock.strName);
        stock.nMin = table.GetInt(row, 4);
        stock.nMax = table.GetInt(row, 5);
        const std::optional<std::uint16_t> code = names.Find(table.Cell(row, kWordColumn));
        if (code) {
            stock.dwCode = *code;
            return;
        }
        // The other fields are already set and the lambda cannot refuse a row, so an unknown word
        // is reported twice and dwCode keeps its initial value.
        ReportUnknownWord("Item Option Table Error : Unknown Option Information\n", row, kWordColumn);
        Framework::Common::ReportCheck(__FILE__, kLineUnknownWord);
    };
    LoadRows<IFlyweight>("ItemOption", reader, Rows::Keyed, fill, 2);
}

} // namespace Framework::Loader::Article
