#pragma once
// The bag: the player character's carried items in 2 pages of 10 x 5 cells, and its money (the
// character's money). A bag place in the character record is page × 50 + y × 10 + x. The bag can
// keep a backup of its grid and money while a trade is open.

#include <cstdint>

#include "share/logicobject/article/item/iholder.h"

namespace Framework::Article {

class IItem::IBag : public IItem::IHolder {
public:
    static constexpr Framework::ArticleKind kKind = Framework::ArticleKind::BAG;
    static constexpr std::uint8_t kPages = 2;
    static constexpr std::uint8_t kWidth = 10;
    static constexpr std::uint8_t kHeight = 5;

    // Gives every item back to the item pool and forgets the backup; the money stays.
    void Close() override = 0;
    // Carries out a click with the cursor at the place, once the server has agreed, and answers
    // what it did. An item on the cursor: FREE, laid there; SWAP, exchanged with the one item it
    // covers, which goes onto the cursor; JOIN, a socket stone set into the covered item's free
    // socket, the stone going back to the item pool; STACK, merged into the stack there, the
    // cursor keeping what does not fit (nothing is left on it when everything fits, and the
    // emptied stack goes back to the item pool). An empty cursor: COVERED, the covered item is
    // taken onto the cursor. Anything else, money on the cursor included: BLOCKED, and nothing
    // changes.
    virtual Test ExchangeWithCursor(const Place& place, ICursor* cursor) = 0;
    // Writes the first free place for the item, pages, then rows, then columns from 0; false when
    // there is none or no item.
    virtual bool CheckRandomInsert(const IItem* item, Place& place) const = 0;
    // Whether CheckRandomInsert finds a place.
    virtual bool CanInsert(const IItem* item) const = 0;
    // Lays the item at the place CheckRandomInsert finds; false when there is none.
    virtual bool Insert(IItem* item) = 0;
    // The other bag's grid becomes a copy of this one's: both hold the same items.
    virtual void CopyTo(IBag& other) const = 0;
    // Keeps a copy of the grid (the same item pointers) and of the money; true.
    virtual bool Backup() = 0;
    // After Backup: the grid and the money become those of the backup, which is forgotten; true.
    // Without a backup nothing changes and the answer is false.
    virtual bool Restore() = 0;
    // Forgets the backup.
    virtual void DropBackup() = 0;
    // Whether a stack in the bag can take the whole stack of the item.
    virtual bool CanStack(const IItem* item) const = 0;
    // Merges the whole stack of the item into the stack that CanStack finds; the emptied item goes
    // back to the item pool; true. False when no stack takes it all (the item stays the caller's).
    virtual bool Stack(IItem* item) = 0;
    // Splits count pieces off the stack at the place into a new item and puts it onto the cursor;
    // true. False, and nothing changes, when the cursor is missing or holds something, or the
    // split fails.
    virtual bool StackPick(const Place& place, ICursor* cursor, std::uint8_t count) = 0;
    // Whether the item is one of the bag's.
    virtual bool HasItem(const IItem* item) const = 0;
};

} // namespace Framework::Article
