#pragma once
// Item instances: one item that exists in the game (in a grid, worn, on the cursor or on the
// ground), its record and its row of the item table. Instances come from the item pool and go
// back to it; nobody creates or deletes one.

#include <cstdint>

#include "framework/common/factory/ifactory.h"
#include "framework/common/singleton.h"
#include "framework/section/isection.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/logicobject/iarticle.h"

namespace Framework::Article {

class IItem : public Framework::IArticle {
public:
    class IFactory;
    class IFacade;
    class IPackage;
    class IAccount;
    class ICursor;
    class IHolder;
    class IBag;
    class ITrade;
    class IStorage;
    class IStore;
    class IList;
    class ISuit;
    class IShop;
    class IRepair;

    // False for an item index of 0. Otherwise copies the record and looks its row up: without
    // one, false (the record stays, the item is not open); with one the item is open (traded and
    // repair flags 0, the row flag from the row) and true.
    virtual bool Open(const ItemRecord& record) = 0;
    // Reads the record from the block in the item's wire form, then opens the item on its row;
    // false when there is no section service or converter, the read fails or the index has no row
    // (printed as "Index: %d\n"), and then the item is not open.
    virtual bool Load(const Framework::SectionBlock* block) = 0;
    // Not open: no row, the record and the open, traded, repair and row flags zero; the user flag
    // and the price stay.
    virtual void Close() = 0;
    virtual const ItemRecord* GetRecord() const = 0;
    virtual ItemRecord* GetRecord() = 0;
    // Sets the record's item index only; the row stays.
    virtual void SetIndex(std::uint16_t index) = 0;
    virtual std::uint16_t GetIndex() const = 0;
    // Sets the stack count; a count above the row's largest stack stores that largest, prints
    // "[ASSERT] StackCount is Larger Than MaxStackCount.\n" and answers false. Without a row,
    // false and nothing changes.
    virtual bool SetStackCount(std::uint8_t count) = 0;
    virtual void SetDurabilityState(std::uint8_t state) = 0;
    virtual void SetDurability(std::uint16_t durability) = 0;
    // The row's common part; null without a row.
    virtual const Item::STOCK* GetRow() const = 0;
    // The row's wear part; null without a row.
    virtual const Item::STOCK::Wear* GetWear() const = 0;
    // Sets the stone's item index into the empty socket of the number; false, printing why, for a
    // number not below the socket count or a socket already filled.
    virtual bool SetSocket(std::uint32_t socket, std::uint16_t stone) = 0;
    // Replaces the row; the record does not change.
    virtual void SetFlyweight(const Item::IFlyweight* row) = 0;
    virtual const Item::IFlyweight* GetFlyweight() const = 0;
    virtual bool IsOpen() const = 0;
    // A flag kept for the item's users.
    virtual std::uint8_t GetUserFlag() const = 0;
    virtual void SetUserFlag(std::uint8_t flag) = 0;
    // Part of the current trade.
    virtual void SetTraded(std::uint8_t traded) = 0;
    virtual bool IsTraded() const = 0;
    // Chosen for repair.
    virtual void SetRepair(std::uint8_t repair) = 0;
    virtual bool IsRepair() const = 0;
    // The sale price in a personal store; 10 for a new instance.
    virtual void SetPrice(std::int32_t price) = 0;
    virtual std::int32_t GetPrice() const = 0;
    virtual void SetSerial(std::uint32_t serial) = 0;
    virtual std::uint32_t GetSerial() const = 0;
    // Set while open on a row whose value 74 is not 0.
    virtual bool HasRowFlag() const = 0;
};

// The item pool. An item is taken with Create (1, null), a closed instance as its last user left
// it, opened with Open or Load, and given back with Release (1, item), which closes it when the
// last reference goes.
class IItem::IFactory : public Framework::Basis::IFactory<IItem>, public Framework::Common::Single<IItem::IFactory> {};

namespace Item {

// The type code of the item's row; 0 for no item and for an item without a row.
inline std::uint32_t TypeOf(const IItem* item)
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    return row != nullptr ? row->dwType : 0;
}

// Gives the item back to the item pool; nothing for no item, a report without a pool.
void GiveBack(IItem* item);

// The durability of a new item of the row: a row that wears out starts at durability state 2 and
// that state's maximum; another row's record does not change.
inline void StartDurability(ItemRecord& record, const STOCK& row)
{
    if (row.bDurability == 0)
        return;
    record.byDurabilityState = 2;
    record.wDurability = row.wDurabilityMax[1];
}

} // namespace Item

} // namespace Framework::Article
