/*
 * Implements the bag's own operations on the grid and money it inherits. Clicks go to Exchange,
 * and whole stacks are merged through MergeStack. Backup copies grid and money aside, and Restore
 * or DropBackup ends that copy, so one Backup serves at most one Restore.
 */
#include "share/logicobject/article/item/bag/bag.h"

#include "framework/common/check.h"
#include "module/system/runtime.h"

namespace Framework::Article::Item::Bag {

Bag::~Bag()
{
    m_Grid.Clear();
    m_Backup.Reset();
}

void Bag::Close()
{
    m_Grid.Clear();
    // Reset, not Clear: the backup shares its item pointers with the grid, whose items have just
    // been given back.
    m_Backup.Reset();
    m_byBackup = 0;
}

IItem::IPackage::Test Bag::ExchangeWithCursor(const Place& place, IItem::ICursor* cursor)
{
    return Exchange(m_Grid, place, cursor, true);
}

void Bag::CopyTo(IItem::IBag& other) const
{
    auto* bag = dynamic_cast<Bag*>(&other);
    if (bag == nullptr) {
        REPORT_CHECK();
        return;
    }
    m_Grid.CopyTo(bag->m_Grid);
}

bool Bag::Backup()
{
    m_Grid.CopyTo(m_Backup);
    m_BackupMoney.Set(*m_Money.Get());
    m_byBackup = 1;
    return true;
}

bool Bag::Restore()
{
    if (m_byBackup != 1)
        return false;
    m_Backup.CopyTo(m_Grid);
    m_Money.Set(*m_BackupMoney.Get());
    // Comes last because it zeroes the backup money that the line above still reads.
    DropBackup();
    return true;
}

void Bag::DropBackup()
{
    m_Backup.Reset();
    m_BackupMoney.Set(0);
    m_byBackup = 0;
}

bool Bag::CanStack(const IItem* item) const
{
    Place place;
    return m_Grid.FindStackPlace(item, place);
}

bool Bag::Stack(IItem* item)
{
    Place place;
    if (!m_Grid.FindStackPlace(item, place) || !MergeStack(*m_Grid.GetItem(place), *item))
        return false;
    if (item->GetRecord()->byStackCount == 0) {
        GiveBack(item);
        return true;
    }
    System::DebugOutput("Bag::Stack : the stack found did not take the whole stack\n");
    return false;
}

bool Bag::StackPick(const Place& place, IItem::ICursor* cursor, std::uint8_t count)
{
    // Checked before the split, so that the new item is sure to have an empty cursor to go to.
    if (cursor == nullptr || cursor->GetArticle() != nullptr)
        return false;
    IItem* picked = m_Grid.StackPick(place, count);
    return picked != nullptr && cursor->PutArticle(picked);
}

} // namespace Framework::Article::Item::Bag
