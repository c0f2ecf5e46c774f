#include <algorithm>
#include <cstdint>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/istorage.h"
#include "share/logicobject/article/item/shop/iflyweight.h"
#include "share/logicprocess/perform/articles.h"
#include "share/logicprocess/perform/item.h"

namespace Framework::Perform {

namespace {

// The account of the creature's holder article of the interface, or null.
template <typename Holder>
Framework::Article::IItem::IAccount* AccountOf(const Framework::ICreature& creature)
{
    Holder* holder = Detail::Need<Holder>(creature);
    return holder != nullptr ? holder->GetAccount() : nullptr;
}

// Moves the amount from one account to the other when the first holds it.
bool Move(IItem::IAccount* from, IItem::IAccount* to, std::uint32_t amount)
{
    if (from == nullptr || to == nullptr || !from->Spend(amount))
        return false;
    to->Add(amount);
    return true;
}

// The item row's price shared out to the pieces of the item's stack when the row stacks: price ×
// pieces / the row's largest stack (the whole price, with a report naming the operation, for a
// stack of no pieces).
std::uint64_t StackShare(const IItem& item, const char* operation)
{
    const Framework::Article::Item::STOCK& row = *item.GetRow();
    const std::uint32_t count = item.GetRecord()->byStackCount;
    if (row.byMaxStackCount == 0)
        return row.dwPrice;
    if (count == 0) {
        System::DebugOutput(
            Util::Format("[ ASSERT ] byStackCount is 0 for stack item. itemIndex %d in %s\n", item.GetIndex(), operation).c_str());
        return row.dwPrice;
    }
    return std::uint64_t{row.dwPrice} * count / row.byMaxStackCount;
}

// The shop's row when there is one and the item has a row; null, with a report, otherwise.
const Framework::Article::Item::Shop::Stock* ShopFor(std::uint16_t shop, const IItem* item)
{
    using Shops = Framework::Article::Item::Shop::IFlyweight::IContainer;
    Shops* shops = Shops::ms_pInstance;
    const Framework::Article::Item::Shop::IFlyweight* row = shops != nullptr ? shops->Find(shop) : nullptr;
    if (row == nullptr || item == nullptr || item->GetRow() == nullptr) {
        REPORT_CHECK();
        return nullptr;
    }
    return row->Get();
}

} // namespace

bool SpendMoney(Framework::ICreature& creature, std::uint32_t amount)
{
    IItem::IAccount* money = AccountOf<IItem::IBag>(creature);
    return money != nullptr && money->Spend(amount);
}

void SetMoney(Framework::ICreature& creature, std::uint32_t amount)
{
    if (IItem::IAccount* money = AccountOf<IItem::IBag>(creature))
        money->Set(amount);
}

void AddMoney(Framework::ICreature& creature, std::uint32_t amount)
{
    if (IItem::IAccount* money = AccountOf<IItem::IBag>(creature))
        money->Add(amount);
}

bool WithdrawMoney(Framework::ICreature& creature, std::uint32_t amount)
{
    return Move(AccountOf<IItem::IStorage>(creature), AccountOf<IItem::IBag>(creature), amount);
}

bool DepositMoney(Framework::ICreature& creature, std::uint32_t amount)
{
    return Move(AccountOf<IItem::IBag>(creature), AccountOf<IItem::IStorage>(creature), amount);
}

std::uint32_t SellPrice(std::uint16_t shop, const IItem* item)
{
    const Framework::Article::Item::Shop::Stock* row = ShopFor(shop, item);
    if (row == nullptr)
        return 0;
    if (item->GetRow()->dwType == Framework::Article::Item::STOCK::E_CODE::SELLS_FOR_ONE)
        return 1;
    // In 64 bits: a dear item at a high rate does not wrap to a small price.
    const std::uint64_t value = row->wSellRate * StackShare(*item, "SellPrice") / 1000;
    const std::uint64_t capped = value < row->dwMaxSellPrice ? value : row->dwMaxSellPrice;
    return capped != 0 ? static_cast<std::uint32_t>(capped) : 1;
}

std::uint32_t BuyPrice(std::uint16_t shop, std::uint8_t tab, const IItem* item)
{
    const Framework::Article::Item::Shop::Stock* row = ShopFor(shop, item);
    if (row == nullptr)
        return 0;
    if (tab >= row->stTab.GetCount()) {
        REPORT_CHECK();
        return 0;
    }
    const std::uint64_t price = row->stTab[tab].wBuyRate * StackShare(*item, "BuyPrice") / 1000;
    return Detail::CappedPrice(price);
}

std::uint32_t StorageCost(Framework::ICreature& creature, const GridPlace& place)
{
    const IItem::IStorage* storage = Detail::Need<IItem::IStorage>(creature);
    const IItem::ICursor* cursor = Detail::Need<IItem::ICursor>(creature);
    if (storage == nullptr || cursor == nullptr)
        return 0;
    return storage->StorageCost(storage->GetCoveredItem(place, cursor));
}

} // namespace Framework::Perform
