/*
 * Declares the rules object that callers reach through the registered instance. It lives from
 * registration in the constructor to removal in the destructor, and its methods are const, working
 * only from their arguments and the shared tables.
 */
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
    std::uint8_t GetHandCount(const Framework::ICreature* creature, const IItem* item) const override;
    void AddOptionValues(const IItem* item, OptionTotals& totals) const override;
    void AddSocketValues(const IItem* item, OptionTotals& totals) const override;
    std::uint16_t GetMaxDurability(const IItem* item) const override;
    // Relies on GetMaxDurability, so an item whose durability state is not 1, 2 or 3 is not
    // damaged.
    bool IsDamaged(const IItem* item) const override;
    bool IsBroken(const IItem* item) const override;
};

} // namespace Framework::Article::Item::Facade
