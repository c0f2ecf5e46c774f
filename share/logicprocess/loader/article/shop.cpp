// The vertical sheets of the item tables: item sets, shop sets and shops.

#include <cstdint>
#include <cstring>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/set/iflyweight.h"
#include "share/logicobject/article/item/shop/iflyweight.h"
#include "share/logicobject/article/item/shop/set/iflyweight.h"
#include "share/logicprocess/loader/article/loaders.h"
#include "share/logicprocess/loader/rows.h"

namespace Framework::Loader::Article {

namespace {

using Framework::Support::ITable;

// A set token's type from its word: "ALL" 0, "LIMIT" 1; any other word is reported and gives 1.
std::uint32_t SetTypeOf(const char* word)
{
    // The comparison is exact, so "all" or an empty cell counts as a wrong word too; the token
    // still loads, as type 1.
    if (std::strcmp(word, "ALL") == 0)
        return 0;
    if (std::strcmp(word, "LIMIT") != 0) {
        System::DebugOutput(Util::Format("Wrong Set Type : %s\n", word).c_str());
        // The line reported is the constant, not the place of this call, so it stays the same when
        // code moves. The CountOf calls pass __LINE__ and do shift.
        Framework::Common::ReportCheck(__FILE__, Shop::kLineWrongSetType);
    }
    return 1;
}

// One tab of a shop column from the row it starts at.
void ReadTab(const ITable& table, std::uint32_t column, std::uint32_t first,
             Framework::Article::Item::Shop::Stock::Tab& tab)
{
    table.GetString(first, column, tab.strName);
    tab.wBuyRate = Cut<std::uint16_t>(table, first + 1, column);
    // The size is set before the loop so that the tokens indexed there exist. Cutting the count to
    // the capacity keeps the reads inside the tab's own rows.
    tab.stToken.SetSize(CountOf<std::uint32_t>(table, first + 2, column, tab.stToken.Capacity(), __FILE__, __LINE__));
    for (std::uint32_t k = 0; k < tab.stToken.GetCount(); ++k) {
        auto& token = tab.stToken[k];
        // Tokens start after name, rate and count. In the tab that starts at row 22, token 2 has
        // its set in row 31, its type in row 32 and its value in row 33.
        const std::uint32_t at = first + 3 + 3 * k;
        token.wSet = Cut<std::uint16_t>(table, at, column);
        token.dwType = SetTypeOf(table.Cell(at + 1, column));
        token.byValue = Cut<std::uint8_t>(table, at + 2, column);
    }
}

} // namespace

void ItemSet::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Item::Set::IFlyweight;
    const auto fill = [](const ITable& table, std::uint32_t column, IFlyweight::Stock& stock) {
        stock.wIndex = Cut<std::uint16_t>(table, 0, column);
        table.GetString(1, column, stock.strName);
        stock.dwChance = Cut<std::uint32_t>(table, 2, column);
        // The count does not limit the loop below: all token slots are filled from their cells, so
        // users of the stock have to go by wTokenCount.
        stock.wTokenCount = CountOf<std::uint16_t>(table, 3, column, IFlyweight::Stock::kTokens, __FILE__, __LINE__);
        for (std::uint32_t k = 0; k < IFlyweight::Stock::kTokens; ++k) {
            auto& token = stock.stToken[k];
            // Four heading rows come first, then five rows per token: token 0 takes rows 4 to 8
            // and token 49 rows 249 to 253.
            const std::uint32_t at = 4 + 5 * k;
            token.wIndex = Cut<std::uint16_t>(table, at, column);
            token.dwWeight = Cut<std::uint32_t>(table, at + 1, column);
            for (std::uint32_t g = 0; g < 3; ++g)
                token.dwGrade[g] = Cut<std::uint32_t>(table, at + 2 + g, column);
        }
    };
    LoadColumns<IFlyweight>("ItemSet", reader, Columns::Keyed, fill);
}

void ShopSet::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Item::Shop::Set::IFlyweight;
    const auto fill = [](const ITable& table, std::uint32_t column, IFlyweight::Stock& stock) {
        stock.wIndex = Cut<std::uint16_t>(table, 0, column);
        table.GetString(1, column, stock.strName);
        stock.wTokenCount = CountOf<std::uint16_t>(table, 2, column, IFlyweight::Stock::kTokens, __FILE__, __LINE__);
        for (std::uint32_t k = 0; k < IFlyweight::Stock::kTokens; ++k) {
            // Three heading rows come first, then pairs of index and count: token 0 lies in rows 3
            // and 4, token 49 in rows 101 and 102.
            stock.stToken[k].wIndex = Cut<std::uint16_t>(table, 3 + 2 * k, column);
            stock.stToken[k].byCount = Cut<std::uint8_t>(table, 4 + 2 * k, column);
        }
    };
    LoadColumns<IFlyweight>("ShopSet", reader, Columns::Keyed, fill);
}

void Shop::Load(Framework::IStorage::IReader* reader)
{
    using Framework::Article::Item::Shop::IFlyweight;
    // A tab is three heading rows plus five tokens of three rows, 3 + 5 * 3 = 18. Tab 1 starts at
    // row 22 and tab 4 at row 76; the step is the same when a tab uses fewer tokens.
    constexpr std::uint32_t kFirstTabRow = 4;
    constexpr std::uint32_t kTabRows = 18;
    const auto fill = [](const ITable& table, std::uint32_t column, IFlyweight::Stock& stock) {
        stock.wIndex = Cut<std::uint16_t>(table, 0, column);
        stock.wSellRate = Cut<std::uint16_t>(table, 1, column);
        stock.dwMaxSellPrice = Cut<std::uint32_t>(table, 2, column);
        // The report does not reject the shop; it goes on loading with a price of 0.
        if (stock.dwMaxSellPrice == 0) {
            System::DebugOutput(
                Util::Format("ITEMSHOP ... shop index %d\n-> MaxSellCost Should Be Larger than ZERO.!!!\n", stock.wIndex)
                    .c_str());
            Framework::Common::ReportCheck(__FILE__, kLineZeroMaxPrice);
        }
        stock.stTab.SetSize(CountOf<std::uint32_t>(table, 3, column, stock.stTab.Capacity(), __FILE__, __LINE__));
        for (std::uint32_t t = 0; t < stock.stTab.GetCount(); ++t)
            ReadTab(table, column, kFirstTabRow + kTabRows * t, stock.stTab[t]);
    };
    // The first empty key ends the sheet, so a blank column between shops hides the ones after it.
    // The two set sheets pass over such a column instead.
    LoadColumns<IFlyweight>("Shop", reader, Columns::UntilEmpty, fill);
}

} // namespace Framework::Loader::Article
