#pragma once
// The equipment places, one class for each rule of what a place accepts.

#include <cstdint>

#include "share/logicobject/article/item/ilist.h"

namespace Framework::Article::Item::List::Place {

// What every place does: it holds one item at most, tests an item by its acceptance and its rule,
// and exchanges its item with the cursor's.
class Provider : public IItem::IList::IPlace {
public:
    using Test = IItem::IPackage::Test;

    // The place of the number in the list, which answers for the other places.
    Provider(std::uint8_t number, const IItem::IList& list) : m_List(list), m_byNumber(number) {}
    // Gives the item still held back to the item pool.
    ~Provider() override { GiveBack(m_pItem); }

    std::uint8_t GetKind() const override { return m_byNumber; }
    Test TestPlace(const IItem* item) const override;
    bool Put(IItem* item) override;
    IItem* Pop() override;
    IItem* Get() const override { return m_pItem; }
    bool ExchangeWithCursor(IItem::ICursor* cursor) override;
    bool IsEnabled() const override { return m_byEnabled != 0; }
    void SetEnabled(std::uint8_t enabled) override { m_byEnabled = enabled; }

protected:
    // The answer of the test of an item the place accepts: SWAP when it holds one, else FREE.
    virtual Test Rule(const IItem& item) const;
    // Whether the cursor holds an item or nothing (not money).
    static bool HoldsItemOrNothing(const IItem::ICursor& cursor);

    const IItem::IList& m_List;

private:
    const std::uint8_t m_byNumber;
    IItem* m_pItem = nullptr;
    std::uint8_t m_byEnabled = 1;
};

// Places 0 to 3: the accessories (row kind 2), of which one only may be a single accessory
// (type code 517).
class Slot final : public Provider {
public:
    using Provider::Provider;
    bool Accepts(const IItem* item) const override;

protected:
    Test Rule(const IItem& item) const override;
};

// Places 4, 5, 13 and 14: the weapons (row kind 4). The other hand is place 5 for place 4 and
// place 4 for the others. With the other hand empty, ammunition alone is BLOCKED; with it holding
// an item, the pair must be one the item rules allow, and stacks of the same item index merge
// (STACK). On a click a hand first merges the cursor's stack into its own.
class Hand final : public Provider {
public:
    using Provider::Provider;
    bool Accepts(const IItem* item) const override;
    bool ExchangeWithCursor(IItem::ICursor* cursor) override;

protected:
    Test Rule(const IItem& item) const override;
};

// Places 6 and 7: they take nothing.
class Option final : public Provider {
public:
    using Provider::Provider;
    bool Accepts(const IItem*) const override { return false; }
};

// A place for the items of one type code.
template <std::uint32_t Type>
class Worn final : public Provider {
public:
    using Provider::Provider;
    bool Accepts(const IItem* item) const override { return TypeOf(item) == Type; }
};

using Helmet = Worn<STOCK::E_CODE::HELMET>; // place 8
using Coat = Worn<STOCK::E_CODE::COAT>;     // place 9
using Pants = Worn<STOCK::E_CODE::PANTS>;   // place 10
using Gloves = Worn<STOCK::E_CODE::GLOVES>; // place 11
using Boots = Worn<STOCK::E_CODE::BOOTS>;   // place 12

// Places 15 to 17: items of type codes 1, 2 and 3.
class Belt final : public Provider {
public:
    using Provider::Provider;
    bool Accepts(const IItem* item) const override;
};

// A new place of the number (the caller's) in the list; null for a number above 17.
IItem::IList::IPlace* Make(std::uint8_t number, const IItem::IList& list);

} // namespace Framework::Article::Item::List::Place
