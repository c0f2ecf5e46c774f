#pragma once
// The item rules facade; it keeps no state.

#include "share/logicobject/article/item/ifacade.h"

namespace Framework::Article::Item::Facade {

class Provider final : public IItem::IFacade {
public:
    // Registers the instance.
    Provider() { Register(this); }
    // Clears the instance.
    ~Provider() override { Unregister(); }

    bool IsNotAmmunition(const IItem* item) const override;
    bool CanPair(const IItem* item, const IItem* other) const override;
    bool CanUse(const Framework::ICreature* creature, const IItem* item) const override;
    bool CheckEquip(const Framework::ICreature* creature, const IItem* item) const override;
    std::uint8_t GetHandCount(const Framework::ICreature* creature, const IItem* item) const override;
    std::uint8_t CountHeldWeapons(const Framework::ICreature* creature) const override;
    bool SwapWeapons(Framework::ICreature* creature) const override;
    Room CheckRoom(const Framework::ICreature* creature, const IItem* item) const override;
    Room PutInRoom(Framework::ICreature* creature, IItem* item) const override;
    bool HasLauncher(const Framework::ICreature* creature) const override;
    void AddOptionValues(const IItem* item, OptionTotals& totals) const override;
    void AddSocketValues(const IItem* item, OptionTotals& totals) const override;
    std::uint16_t GetMaxDurability(const IItem* item) const override;
    bool IsDamaged(const IItem* item) const override;
    bool IsBroken(const IItem* item) const override;
};

} // namespace Framework::Article::Item::Facade
