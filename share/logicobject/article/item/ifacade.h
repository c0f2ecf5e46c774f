#pragma once
// The item rules: which items may be held together in the two hands, how many hands an item
// takes, and what an item adds to the option totals.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/article/optiontotals.h"
#include "share/logicobject/icreature.h"

namespace Framework::Article {

class IItem::IFacade : public Framework::Common::Single<IItem::IFacade> {
public:
    virtual ~IFacade() = default;
    // False for no item and for arrows and bolts.
    virtual bool IsNotAmmunition(const IItem* item) const = 0;
    // Whether the two may be held in the two hands: a sword, mace or axe with another of them or
    // a shield, a bow with arrows, a crossbow with bolts; the other weapons alone; anything that
    // is not a weapon with anything. With one item or none: whether one of them is not ammunition.
    virtual bool CanPair(const IItem* item, const IItem* other) const = 0;
    // 2 for the two-handed weapons, else 1; 255 for no item or a creature that is not a player
    // character.
    virtual std::uint8_t GetHandCount(const Framework::ICreature* creature, const IItem* item) const = 0;
    // Adds the item's random options (minimum + (maximum - minimum) × strength / 100 of each
    // option row found) and, for a worn row, the row's fixed options to the totals.
    virtual void AddOptionValues(const IItem* item, OptionTotals& totals) const = 0;
    // Adds the fixed options of the stones in the item's sockets to the totals; a stone without a
    // row prints "AddSocketOption : Wrong Socket Index ... socketindex %d / item %d\n".
    virtual void AddSocketValues(const IItem* item, OptionTotals& totals) const = 0;
    // The row's durability maximum of the item's durability state 1, 2 or 3; else 0.
    virtual std::uint16_t GetMaxDurability(const IItem* item) const = 0;
    // For a row that wears out: the durability is above 0 and at most the game constants' damaged
    // rate (per cent of the maximum).
    virtual bool IsDamaged(const IItem* item) const = 0;
    // For a row that wears out: the durability is 0.
    virtual bool IsBroken(const IItem* item) const = 0;
};

} // namespace Framework::Article
