#pragma once
// The storage: the items and money the player keeps with the storage keeper, 2 pages of 10 x 10
// cells. A storage place in the character record is page × 100 + y × 10 + x. Taking an item out
// costs a fee by its size.

#include <cstdint>

#include "share/logicobject/article/item/iholder.h"

namespace Framework::Article {

class IItem::IStorage : public IItem::IHolder {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::STORAGE;
    static constexpr std::uint8_t kPages = 2;
    static constexpr std::uint8_t kWidth = 10;
    static constexpr std::uint8_t kHeight = 10;

    // Gives every item back to the item pool; the money becomes 0.
    void Close() override = 0;
    // The item a click with the cursor at the place would take out of the storage, or null: none
    // when CheckPutItem answers BLOCKED or FREE; for an empty cursor the item covering the place;
    // for an item on the cursor the first item its footprint laid at the place covers, scanned
    // column by column.
    virtual IItem* GetCoveredItem(const Place& place, const ICursor* cursor) const = 0;
    // Carries out a click as the bag does, but only laying an item at a free place, exchanging it
    // with the one item it covers, or taking the covered item onto an empty cursor; true for
    // those. Stones and stacks are neither joined nor merged: false, and nothing changes.
    virtual bool ExchangeWithCursor(const Place& place, ICursor* cursor) = 0;
    // The fee for taking the item out: its width × height × the game constants'
    // stStorageCostPerUnit; 0 for no item.
    virtual std::uint32_t StorageCost(const IItem* item) const = 0;
};

} // namespace Framework::Article
