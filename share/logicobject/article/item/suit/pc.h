#pragma once
// The player character's suit.

#include <cstdint>

#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/article/item/list/provider.h"

namespace Framework::Article::Item::Suit {

class PC final : public IItem::ISuit {
public:
    // Both place lists with all 18 places.
    PC();
    // Forgets the backup; the current places give their items back to the item pool.
    ~PC() override;

    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::ITEM; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    void Close() override;
    IItem::IPackage::Test TestPlace(std::uint8_t place, const IItem::ICursor* cursor) const override;
    IItem* Pop(std::uint8_t place) override;
    bool Put(std::uint8_t place, IItem* item) override;
    bool ExchangeWithCursor(std::uint8_t place, IItem::ICursor* cursor) override;
    IItem* GetItem(std::uint8_t place) const override { return m_Current.Get(place); }
    std::uint32_t CopyItems(IItem::IList::Held* out, std::uint32_t room) const override
    {
        return m_Current.CopyItems(out, room);
    }
    bool FindEquipPlace(const IItem* item, std::uint8_t& place) const override;
    bool CanEquip(const IItem* item) const override;
    bool Equip(IItem* item) override;
    bool SwapWeapons() override;
    bool Backup() override;
    bool Restore() override;
    void DropBackup() override;
    const EquipmentSummary* GetSummary() override;
    void FillOptionValues(OptionTotals& totals) const override;
    bool RefreshUsability() override { return false; }
    bool HasSameWeapons() const override { return false; }
    bool HasItem(const IItem* item) const override;

private:
    // Whether the item rules let the wearer equip the item.
    bool MayEquip(const IItem* item) const;
    // The item of the active place when it counts for the wearer (the place is enabled and the
    // wearer may equip it), else null.
    const IItem* Counted(std::uint8_t place) const;
    // After a change of the worn items: the wearer's shape is refreshed and the summary will be
    // recomputed.
    void Changed();
    // Recomputes the summary from the counted worn items.
    void Summarise();

    List::Provider m_Current;
    List::Provider m_Backup;
    std::uint8_t m_byBackup = 0;
    std::uint8_t m_byRecompute = 1;
    EquipmentSummary m_Summary;
};

} // namespace Framework::Article::Item::Suit
