/*
 * Declares the bag as a Holder with a backup beside it. Queries and insertions answer from the
 * inherited grid, while the backup is a second grid and a second account that Backup fills and
 * Restore reads back.
 */
#pragma once
// The bag article.

#include <cstdint>

#include "share/logicobject/article/item/holder.h"
#include "share/logicobject/article/item/ibag.h"

namespace Framework::Article::Item::Bag {

class Bag final : public Holder<IItem::IBag> {
public:
    // Gives the items back to the item pool and forgets the backup.
    ~Bag() override;

    void Close() override;
    Test ExchangeWithCursor(const Place& place, IItem::ICursor* cursor) override;
    bool CheckRandomInsert(const IItem* item, Place& place) const override { return m_Grid.CheckRandomInsert(item, place); }
    bool CanInsert(const IItem* item) const override { return HasRoom(item); }
    bool Insert(IItem* item) override { return InsertAnywhere(item); }
    void CopyTo(IItem::IBag& other) const override;
    bool Backup() override;
    bool Restore() override;
    void DropBackup() override;
    bool CanStack(const IItem* item) const override;
    bool Stack(IItem* item) override;
    bool StackPick(const Place& place, IItem::ICursor* cursor, std::uint8_t count) override;
    bool HasItem(const IItem* item) const override { return Holds(item); }

private:
    // 1 while a backup exists. The contents cannot tell, since an empty bag without money can be
    // backed up too.
    std::uint8_t m_byBackup = 0;
    // Holds the same pointers as m_Grid, not items of its own.
    Package m_Backup{kPages, kWidth, kHeight};
    Account m_BackupMoney;
};

} // namespace Framework::Article::Item::Bag
