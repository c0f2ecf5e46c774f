#pragma once
// The NPC shop article.

#include <cstdint>
#include <memory>

#include "share/logicobject/article/item/ishop.h"
#include "share/logicobject/article/item/package.h"
#include "share/logicobject/article/item/shop/iflyweight.h"

namespace Framework::Article::Item::Shop {

class Provider final : public IItem::IShop {
public:
    // The five tab grids, empty.
    Provider();
    // Gives every tab's items back to the item pool.
    ~Provider() override;

    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::ITEM; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override;
    IItem* GetItem(const Place& place) const override;
    bool CanInsert(const IItem* item) const override;
    bool Insert(IItem* item) override;
    bool Open(std::uint16_t shop) override;
    bool Build() override;
    std::uint16_t GetShopIndex() const override { return m_wShop; }
    IItem* First() override;
    IItem* Next() override;
    bool FindItemPlace(const IItem* item, Place& place) const override;

private:
    // The grid of the tab, or null for a tab of 5 or more or one whose grid is missing.
    IItem::IPackage* Tab(std::uint32_t tab) const { return tab < kTabs ? m_Tabs[tab].get() : nullptr; }
    // Lays the goods of the tab's set tokens into the grid.
    void BuildTab(const Stock::Tab& tab, IItem::IPackage& grid);
    // Lays one item of each entry of an "ALL" set into the grid; false when the set cannot be made.
    bool GenerateSet(const Stock::Tab::SetToken& token, IItem::IPackage& grid);
    // Lays one new item of the index and count into the grid's first free place.
    void GenerateItem(std::uint16_t index, std::uint8_t count, IItem::IPackage& grid);
    // The first item of the walk from the tab on, moving over empty tabs.
    IItem* WalkFrom(IItem* item);

    std::unique_ptr<Package> m_Tabs[kTabs];
    std::uint8_t m_byOpen = 0;
    std::uint16_t m_wShop = 0;
    std::uint8_t m_byCursor = 0;
    const IFlyweight* m_pRow = nullptr;
};

} // namespace Framework::Article::Item::Shop
