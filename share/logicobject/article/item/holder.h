#pragma once
// The part the bag, the trade window, the storage and the personal store share: the grid and the
// money beside it, and the clicks of the cursor on a grid.

#include <cstdint>

#include "share/logicobject/article/item/account.h"
#include "share/logicobject/article/item/iholder.h"
#include "share/logicobject/article/item/package.h"

namespace Framework::Article::Item {

// CheckPutItem of a grid (IHolder).
IItem::IPackage::Test CheckPut(const IItem::IPackage& grid, const IItem::IPackage::Place& place,
                               const IItem::ICursor* cursor);

// Carries out a click with the cursor at the place of the grid as the bag does (IBag), and answers
// what it did. Without joining, stones and stacks change nothing and answer BLOCKED (the storage).
IItem::IPackage::Test Exchange(IItem::IPackage& grid, const IItem::IPackage::Place& place, IItem::ICursor* cursor,
                               bool joining);

// Merges the stack on the cursor into the held one (MergeStack): false, and nothing changes, when
// they do not merge. Otherwise the cursor keeps what does not fit; an emptied stack leaves the
// cursor and goes back to the item pool; true.
bool MergeFromCursor(IItem& held, IItem::ICursor& cursor);

// Interface: the article's interface, an IHolder with kKind, kPages, kWidth and kHeight.
template <typename Interface>
class Holder : public Interface {
public:
    using Place = IItem::IPackage::Place;
    using Test = IItem::IPackage::Test;

    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::ITEM; }
    Framework::ArticleKind GetKind() const override { return Interface::kKind; }
    Test CheckPutItem(const Place& place, const IItem::ICursor* cursor) const override
    {
        return CheckPut(m_Grid, place, cursor);
    }
    bool FindItemPlace(const IItem* item, Place& place) const override { return m_Grid.FindItemPlace(item, place); }
    bool PutItem(const Place& place, IItem* item) override { return m_Grid.PutItem(place, item); }
    IItem* PopItem(const Place& place) override { return m_Grid.PopItem(place); }
    IItem* GetItem(const Place& place) const override { return m_Grid.GetItem(place); }
    IItem* First() override { return m_Grid.First(); }
    IItem* Next() override { return m_Grid.Next(); }
    std::uint32_t CopyItems(IItem::IPackage::Anchored* out, std::uint32_t room) const override
    {
        return m_Grid.CopyItems(out, room);
    }
    IItem::IAccount* GetAccount() override { return &m_Money; }

protected:
    Holder() : m_Grid(Interface::kPages, Interface::kWidth, Interface::kHeight) {}

    // Whether the grid has a free place for the item.
    bool HasRoom(const IItem* item) const
    {
        Place place;
        return m_Grid.CheckRandomInsert(item, place);
    }
    // Lays the item at the first free place; false when there is none or no item.
    bool InsertAnywhere(IItem* item)
    {
        Place place;
        return m_Grid.CheckRandomInsert(item, place) && m_Grid.PutItem(place, item);
    }
    // Whether the item is one of the grid's.
    bool Holds(const IItem* item) const
    {
        Place place;
        return item != nullptr && m_Grid.FindItemPlace(item, place);
    }

    Package m_Grid;
    Account m_Money;
};

} // namespace Framework::Article::Item
