#pragma once
// The grid of item cells behind every item container of a creature (bag, storage, personal
// store, trade window, shop tabs, repair selection), and the place test that decides where an
// item may go.
//
// A place is {page, x, y}; the cell of a place has the index x + width × (y + height × page).
// An item covers the rectangle of its row's width × height cells from its anchor, the top-left
// cell; it is counted, listed and found by its anchor only. The grid holds item pointers: items
// belong to the item pool, and the grid gives one back only in Clear, in StackItem when the
// arriving stack ends empty and in StackPick when the new item cannot be opened.

#include <cstdint>

#include "share/logicobject/article/iitem.h"

namespace Framework::Article {

class IItem::IPackage {
public:
    struct Place {
        std::uint8_t byPage = 0;
        std::uint8_t byX = 0;
        std::uint8_t byY = 0;
    };

    struct Size {
        std::uint8_t byPages = 0;
        std::uint8_t byWidth = 0;
        std::uint8_t byHeight = 0;
    };

    // The answers of the place test.
    enum Test : std::uint8_t {
        BLOCKED = 0, // outside the grid, over two items, or a stone that no socket takes
        FREE = 1,    // the item can be laid here
        COVERED = 2, // no item given, and the place is covered
        SWAP = 3,    // the item would cover exactly one other item
        JOIN = 4,    // a socket stone over an item with a free socket that accepts it
        STACK = 5,   // stacks of the same item index
    };

    // Frees the cells; the items are not touched.
    virtual ~IPackage() = default;
    // Allocates the cells, all free; false when the grid has cells already.
    virtual bool Create(std::uint8_t pages, std::uint8_t width, std::uint8_t height) = 0;
    virtual Size GetSize() const = 0;
    // Gives every item back to the item pool, then frees every cell.
    virtual void Clear() = 0;
    // Frees every cell; the items are not given back.
    virtual void Reset() = 0;
    // Resets the other grid, then lays every item of this one into it at the same anchor, without
    // a place test; both grids then hold the same items. Cells the other grid lacks stay untouched.
    virtual void CopyTo(IPackage& other) const = 0;
    // The item covering the place, or null; a place outside the grid prints
    // "[ WARNING ] INVALID PLACE...getitem\n".
    virtual IItem* GetItem(const Place& place) const = 0;
    // Writes the anchor of the item; false when the grid does not hold it.
    virtual bool FindItemPlace(const IItem* item, Place& place) const = 0;
    // The first item in cell order, or null; starts the grid's one walk.
    virtual IItem* First() = 0;
    // The next item of the walk, or null. Nothing may be laid or taken during a walk.
    virtual IItem* Next() = 0;
    // The number of items.
    virtual std::int32_t Count() const = 0;
    // An item and its anchor.
    struct Anchored {
        Place stPlace;
        IItem* pItem = nullptr;
    };
    // Writes the items in cell order, each with its anchor, into out, at most room of them; the
    // number written. The walk of First and Next is left where it was.
    virtual std::uint32_t CopyItems(Anchored* out, std::uint32_t room) const = 0;
    // The place test of the item (or of no item) at the place.
    virtual Test TestPlace(const Place& place, const IItem* item) const = 0;
    // Lays the item at the place when the test answers FREE.
    virtual bool PutItem(const Place& place, IItem* item) = 0;
    // When the test answers SWAP: takes out the one item the new one would cover, lays the new
    // one and answers the one taken out; else null.
    virtual IItem* SwapItem(const Place& place, IItem* item) = 0;
    // Takes out the item covering the place and answers it (it is not given back); null for a
    // free place or one outside the grid ("[ WARNING ] INVALID PLACE...popitem\n").
    virtual IItem* PopItem(const Place& place) = 0;
    // When the test answers JOIN: sets the stone into the first free socket of the item covering
    // the place and answers that item; else null. The stone stays the caller's.
    virtual IItem* JoinItem(const Place& place, IItem* stone) = 0;
    // When the test answers STACK: merges the arriving stack into the one at the place. An arriving
    // stack left empty goes back to the item pool (null); otherwise it is answered with what is
    // left of it. Null when nothing merges.
    virtual IItem* StackItem(const Place& place, IItem* item) = 0;
    // Writes the first place, pages, then rows, then columns from 0, where the test of the item
    // answers FREE; false when there is none.
    virtual bool CheckRandomInsert(const IItem* item, Place& place) const = 0;
    virtual bool IsValidPlace(const Place& place) const = 0;
    // Writes the first place, in the same order over every cell, where the test of the item
    // answers STACK, the stack there takes the whole arriving stack and its row stacks.
    virtual bool FindStackPlace(const IItem* item, Place& place) const = 0;
    // Splits count pieces off the stack at the place into a new item with a fresh serial number,
    // in no grid; null (printing why) when there is no item, the count is not below its stack, or
    // the new item cannot be made or opened.
    virtual IItem* StackPick(const Place& place, std::uint8_t count) = 0;
};

} // namespace Framework::Article
