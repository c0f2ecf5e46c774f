/*
 * Runs the goods of a shop: one single-page grid for each tab, filled with new items and then
 * searched and walked as one collection. Open finds the shop's row and Build fills the grids from
 * it, so Open comes first. For callers the page of a place is the tab number, while inside a tab's
 * grid the page is 0. First and Next share m_byCursor, so two walks cannot run at the same time.
 */
#include "share/logicobject/article/item/shop/provider.h"

#include <new>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/flyweight/container.h"
#include "share/logicobject/article/item/shop/set/iflyweight.h"

namespace Framework::Article::Item::Shop {

Provider::Provider()
{
    // The nothrow form can leave a tab null, which is why the methods below test a grid before
    // using it.
    for (auto& tab : m_Tabs)
        tab.reset(new (std::nothrow) Package(1, kWidth, kHeight));
}

Provider::~Provider() { Close(); }

void Provider::Close()
{
    m_byOpen = 0;
    // The grids are emptied but not deleted, so the tabs are still there for a later Open and
    // Build.
    for (auto& tab : m_Tabs) {
        if (tab != nullptr)
            tab->Clear();
    }
}

IItem* Provider::GetItem(const Place& place) const
{
    if (place.byPage >= kTabs) {
        System::DebugOutput("SHOPPLACE is Invalid\n");
        return nullptr;
    }
    const IItem::IPackage* grid = Tab(place.byPage);
    if (grid == nullptr) {
        System::DebugOutput("SHOP Package is NULL\n");
        return nullptr;
    }
    // The page has already chosen the grid: place {1, 3, 2} reads cell x 3, y 2 on page 0 of tab
    // 1.
    return grid->GetItem({0, place.byX, place.byY});
}

bool Provider::CanInsert(const IItem* item) const
{
    // Only whether a place exists matters here; the place found is thrown away, and Insert
    // searches again.
    Place place;
    for (std::uint32_t t = 0; item != nullptr && t < kTabs; ++t) {
        if (const IItem::IPackage* grid = Tab(t); grid != nullptr && grid->CheckRandomInsert(item, place))
            return true;
    }
    return false;
}

bool Provider::Insert(IItem* item)
{
    Place place;
    for (std::uint32_t t = 0; item != nullptr && t < kTabs; ++t) {
        // The first tab with room decides: the answer of its PutItem is returned and later tabs
        // are not tried.
        if (IItem::IPackage* grid = Tab(t); grid != nullptr && grid->CheckRandomInsert(item, place))
            return grid->PutItem(place, item);
    }
    return false;
}

bool Provider::Open(std::uint16_t shop)
{
    m_wShop = shop;
    m_byOpen = 1;
    IFlyweight::IContainer* shops = IFlyweight::IContainer::ms_pInstance;
    m_pRow = shops != nullptr ? shops->Find(shop) : nullptr;
    if (m_pRow == nullptr) {
        System::DebugOutput("Shop Open Fail..... Cannot Find Shop Flyweight\n");
        return false;
    }
    return true;
}

bool Provider::Build()
{
    m_byCursor = 0;
    // True does not mean that goods were placed: a shop without a row, a missing grid and a failed
    // tab all end in true, the last two with a printed message.
    if (m_pRow == nullptr)
        return true;
    const Stock& row = *m_pRow->Get();
    for (std::uint32_t t = 0; t < row.stTab.GetCount(); ++t) {
        IItem::IPackage* grid = Tab(t);
        if (grid == nullptr)
            System::DebugOutput(Util::Format("[[[ ERROR ]]] Missing Package in Shop ... index %d\n", t).c_str());
        else
            BuildTab(row.stTab[t], *grid);
    }
    return true;
}

void Provider::BuildTab(const Stock::Tab& tab, IItem::IPackage& grid)
{
    // A tab over the limit is left without goods as a whole rather than filled in part.
    if (tab.stToken.GetCount() > kMostTokens) {
        System::DebugOutput("Too Many SetToken in Tab\n");
        return;
    }
    for (std::uint32_t k = 0; k < tab.stToken.GetCount(); ++k) {
        // The first set that fails ends the tab; goods of the tokens before it stay in the grid.
        if (!GenerateSet(tab.stToken[k], grid)) {
            System::DebugOutput(
                Util::Format("[[[ ERROR ]]] Cannot Generate ItemSet in SHOP : setindex %d\n", tab.stToken[k].wSet).c_str());
            return;
        }
    }
}

bool Provider::GenerateSet(const Stock::Tab::SetToken& token, IItem::IPackage& grid)
{
    Set::IFlyweight::IContainer* sets = Set::IFlyweight::IContainer::ms_pInstance;
    const Set::IFlyweight* set = sets != nullptr ? sets->Find(token.wSet) : nullptr;
    if (set == nullptr || set->Get()->wIndex == 0)
        return false;
    constexpr std::uint32_t kLimit = 1;
    // A limited token places nothing but counts as done, so BuildTab goes on to the next token
    // instead of ending the tab.
    if (token.dwType == kLimit)
        return true;
    const Set::Stock& goods = *set->Get();
    // Both bounds are needed: the count leaves out unused slots, and kTokens keeps a larger count
    // inside the array.
    for (std::uint32_t i = 0; i < goods.wTokenCount && i < Set::Stock::kTokens; ++i)
        GenerateItem(goods.stToken[i].wIndex, goods.stToken[i].byCount, grid);
    return true;
}

void Provider::GenerateItem(std::uint16_t index, std::uint8_t count, IItem::IPackage& grid)
{
    Item::IFlyweight::IContainer* items = Item::IFlyweight::IContainer::ms_pInstance;
    const Item::IFlyweight* row = items != nullptr ? items->Find(index) : nullptr;
    if (row == nullptr) {
        System::DebugOutput(Util::Format("[[[ ERROR ]]] Invalid Item Index %d\n", index).c_str());
        return;
    }
    const STOCK& stock = row->Get()->stStock;
    ItemRecord record;
    record.wIndex = index;
    record.dwSerialNumber = 0;
    StartDurability(record, stock);
    const std::uint8_t most = stock.byMaxStackCount;
    // The count has to agree with the row: 0 for an item that does not stack, otherwise 1 up to
    // the maximum. With a maximum of 20, counts 0 and 21 are reported; with a maximum of 0, a
    // count of 5 is.
    if ((most != 0 && count == 0) || (count != 0 && (most == 0 || most < count)))
        REPORT_CHECK();
    if (count != 0) {
        record.bStackable = 1;
        record.byStackCount = count;
    }
    IItem::IFactory* pool = IItem::IFactory::ms_pInstance;
    IItem* item = pool != nullptr ? pool->Create(1, nullptr) : nullptr;
    if (item == nullptr) {
        REPORT_CHECK();
        return;
    }
    Place place;
    // The order matters: the item must be open on its row before a place is sought, and PutItem
    // needs the place that CheckRandomInsert fills in. The first failure skips the rest, and the
    // item, held by no grid, goes to GiveBack.
    if (!item->Open(record) || !grid.CheckRandomInsert(item, place) || !grid.PutItem(place, item))
        GiveBack(item);
}

IItem* Provider::WalkFrom(IItem* item)
{
    // Passes over empty and missing tabs: when tab 0 has no more items and tab 1 is empty, the
    // cursor moves on to tab 2, if there is one. It stops on the last tab, and null then means the
    // walk is over.
    while (item == nullptr && m_byCursor + 1 < kTabs) {
        ++m_byCursor;
        if (IItem::IPackage* grid = Tab(m_byCursor))
            item = grid->First();
    }
    return item;
}

IItem* Provider::First()
{
    m_byCursor = 0;
    IItem::IPackage* grid = Tab(0);
    return WalkFrom(grid != nullptr ? grid->First() : nullptr);
}

IItem* Provider::Next()
{
    IItem::IPackage* grid = Tab(m_byCursor);
    return WalkFrom(grid != nullptr ? grid->Next() : nullptr);
}

bool Provider::FindItemPlace(const IItem* item, Place& place) const
{
    for (std::uint32_t t = 0; t < kTabs; ++t) {
        const IItem::IPackage* grid = Tab(t);
        if (grid != nullptr && grid->FindItemPlace(item, place)) {
            // The grid knows only its own page, so the tab number replaces it; the place can then
            // be passed to GetItem as it is.
            place.byPage = static_cast<std::uint8_t>(t);
            return true;
        }
    }
    return false;
}

} // namespace Framework::Article::Item::Shop
