#pragma once
// The NPC shop: the goods an NPC sells, on up to five tabs of 10 x 10 cells. A shop place is
// {tab, x, y}: the place's page is the tab. The NPC opens it with its shop index and builds it
// from the shop row and the shop-set rows; the shop's items are its own.

#include <cstdint>

#include "share/logicobject/article/item/ipackage.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class IItem::IShop : public Framework::IArticle::IManager {
public:
    using Place = IPackage::Place;

    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::SHOP;
    static constexpr std::uint8_t kTabs = 5;
    static constexpr std::uint8_t kWidth = 10;
    static constexpr std::uint8_t kHeight = 10;
    // The most set tokens a tab can be built from.
    static constexpr std::uint32_t kMostTokens = 4;

    // Not open; every tab's items go back to the item pool.
    void Close() override = 0;
    // The item covering (x, y) of the place's tab; a tab of 5 or more prints "SHOPPLACE is
    // Invalid\n" and answers null.
    virtual IItem* GetItem(const Place& place) const = 0;
    // Whether some tab has a free place for the item; false for no item.
    virtual bool CanInsert(const IItem* item) const = 0;
    // Lays the item at the first free place of the first tab that has one; false when none does
    // or for no item.
    virtual bool Insert(IItem* item) = 0;
    // Keeps the shop index, opens the shop and finds the shop row; without one, "Shop Open
    // Fail..... Cannot Find Shop Flyweight\n" and false.
    virtual bool Open(std::uint16_t shop) = 0;
    // Fills the tabs from the shop row: a tab of five or more set tokens is refused ("Too Many
    // SetToken in Tab\n"); a tab's first token whose set cannot be made ends that tab ("[[[ ERROR
    // ]]] Cannot Generate ItemSet in SHOP : setindex %d\n"); an "ALL" token lays one new item
    // (serial 0) per entry of its shop set, a "LIMIT" token nothing; an item index without a row
    // prints "[[[ ERROR ]]] Invalid Item Index %d\n", and an item without a free place goes back
    // to the item pool. True.
    virtual bool Build() = 0;
    virtual std::uint16_t GetShopIndex() const = 0;
    // The walk over every tab's items, tab 0 first; null at the end. One walk at a time.
    virtual IItem* First() = 0;
    virtual IItem* Next() = 0;
    // Writes the item's place, the tab as its page; false when no tab holds it.
    virtual bool FindItemPlace(const IItem* item, Place& place) const = 0;
};

} // namespace Framework::Article
