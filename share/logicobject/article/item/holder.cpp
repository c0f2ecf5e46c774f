/*
 * Carries clicks between the cursor and a grid. CheckPut only predicts the outcome, while Exchange
 * performs it; for a held item both ask the grid's TestPlace. An item leaves the cursor only after
 * the grid has accepted it, so a refused click leaves it where it was.
 */
#include "share/logicobject/article/item/holder.h"

namespace Framework::Article::Item {

IItem::IPackage::Test CheckPut(const IItem::IPackage& grid, const IItem::IPackage::Place& place,
                               const IItem::ICursor* cursor)
{
    const Framework::IArticle* held = cursor != nullptr ? cursor->GetArticle() : nullptr;
    if (held == nullptr)
        return grid.GetItem(place) != nullptr ? IItem::IPackage::COVERED : IItem::IPackage::BLOCKED;
    const IItem* item = HeldItem(cursor);
    // Something is held here, so a null item means it is not an item, such as money.
    return item != nullptr ? grid.TestPlace(place, item) : IItem::IPackage::BLOCKED;
}

IItem::IPackage::Test Exchange(IItem::IPackage& grid, const IItem::IPackage::Place& place, IItem::ICursor* cursor,
                               bool joining)
{
    using Test = IItem::IPackage::Test;
    if (cursor == nullptr)
        return Test::BLOCKED;
    if (cursor->GetArticle() == nullptr) {
        IItem* covered = grid.PopItem(place);
        if (covered == nullptr)
            return Test::BLOCKED;
        cursor->PutArticle(covered);
        return Test::COVERED;
    }
    IItem* item = HeldItem(cursor);
    if (item == nullptr)
        return Test::BLOCKED;
    switch (grid.TestPlace(place, item)) {
    case Test::FREE:
        if (!grid.PutItem(place, item))
            return Test::BLOCKED;
        cursor->PopArticle();
        return Test::FREE;
    case Test::SWAP: {
        IItem* taken = grid.SwapItem(place, item);
        if (taken == nullptr)
            return Test::BLOCKED;
        // The pop must come before the put, because a cursor that still holds something refuses a
        // new article and the taken item would be left in neither place.
        cursor->PopArticle();
        cursor->PutArticle(taken);
        return Test::SWAP;
    }
    case Test::JOIN:
        if (!joining || grid.JoinItem(place, item) == nullptr)
            return Test::BLOCKED;
        // The stone leaves the cursor before it goes back to the pool, so the cursor keeps no
        // pointer to it.
        cursor->PopArticle();
        GiveBack(item);
        return Test::JOIN;
    case Test::STACK:
        // A stack the row refuses to merge stays whole on the cursor.
        if (!joining)
            return Test::BLOCKED;
        MergeFromCursor(*grid.GetItem(place), *cursor);
        return Test::STACK;
    default:
        return Test::BLOCKED;
    }
}

bool MergeFromCursor(IItem& held, IItem::ICursor& cursor)
{
    IItem* arriving = HeldItem(&cursor);
    if (arriving == nullptr || !MergeStack(held, *arriving))
        return false;
    // With 5 pieces arriving and room for 2, the count is 3 and the stack stays on the cursor;
    // only a count of 0 releases it.
    if (arriving->GetRecord()->byStackCount == 0) {
        cursor.PopArticle();
        GiveBack(arriving);
    }
    return true;
}

} // namespace Framework::Article::Item
