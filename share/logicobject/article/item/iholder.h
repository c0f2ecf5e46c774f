#pragma once
// What the item articles with a grid share (the bag, the trade window, the storage and the
// personal store): the grid of places {page, x, y} with its items, and the money kept
// beside it. The grid holds item pointers; the items belong to the item pool.

#include <cstdint>

#include "share/logicobject/article/item/iaccount.h"
#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/ipackage.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class IItem::IHolder : public Framework::IArticle::IManager {
public:
    using Place = IPackage::Place;
    using Test = IPackage::Test;

    // What a click with the cursor at the place would do: BLOCKED for a cursor holding money;
    // for an item on the cursor the grid's place test of that item at the place; for an empty
    // cursor (or none) COVERED when an item covers the place, else BLOCKED (a place outside the
    // grid prints "[ WARNING ] INVALID PLACE...getitem\n").
    virtual Test CheckPutItem(const Place& place, const ICursor* cursor) const = 0;
    // Writes the anchor of the item; false when the grid does not hold it.
    virtual bool FindItemPlace(const IItem* item, Place& place) const = 0;
    // Lays the item at the place when the place is free.
    virtual bool PutItem(const Place& place, IItem* item) = 0;
    // Takes out the item covering the place and answers it (the caller's from then on); null for
    // a free place or one outside the grid.
    virtual IItem* PopItem(const Place& place) = 0;
    // The item covering the place, or null.
    virtual IItem* GetItem(const Place& place) const = 0;
    // The grid's items in place order: First starts the walk, Next goes on; null at the end.
    // Nothing may be laid or taken during a walk.
    virtual IItem* First() = 0;
    virtual IItem* Next() = 0;
    // The grid's items in place order, each with its anchor, as the grid copies them
    // (IPackage::CopyItems).
    virtual std::uint32_t CopyItems(IPackage::Anchored* out, std::uint32_t room) const = 0;
    // The money kept beside the grid.
    virtual IAccount* GetAccount() = 0;
};

} // namespace Framework::Article
