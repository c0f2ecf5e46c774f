#pragma once
// The personal store: the items the player offers for sale (1 page of 10 x 5 cells), each at the
// price it carries (IItem::GetPrice), the store's money and its title.

#include <cstdint>

#include "share/logicobject/article/item/iholder.h"

namespace Framework::Article {

class IItem::IStore : public IItem::IHolder {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::STORE;
    static constexpr std::uint8_t kPages = 1;
    static constexpr std::uint8_t kWidth = 10;
    static constexpr std::uint8_t kHeight = 5;
    // The longest title.
    static constexpr std::uint32_t kTitleLength = 24;

    // Gives every item back to the item pool; the money and the title stay.
    void Close() override = 0;
    // Writes the first free place for the item, pages, then rows, then columns from 0; false when
    // there is none or no item.
    virtual bool CheckRandomInsert(const IItem* item, Place& place) const = 0;
    // Whether CheckRandomInsert finds a place.
    virtual bool CanInsert(const IItem* item) const = 0;
    // Lays the item at the place CheckRandomInsert finds; false when there is none.
    virtual bool Insert(IItem* item) = 0;
    // The number of items.
    virtual std::int32_t Count() const = 0;
    // Whether the item is one of the store's.
    virtual bool HasItem(const IItem* item) const = 0;
    // The title; empty after construction.
    virtual const char* GetTitle() const = 0;
    // Copies the text; a text longer than kTitleLength leaves the title empty.
    virtual void SetTitle(const char* text) = 0;
};

} // namespace Framework::Article
