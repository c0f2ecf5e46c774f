#pragma once
// The item rules: which items a player character may use and equip, which may be held together in
// the two hands, how many hands an item takes, the exchange of the weapon pairs, where a new item
// can go, and what an item adds to the option totals.

#include <cstdint>

#include "framework/common/singleton.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/article/optiontotals.h"
#include "share/logicobject/icreature.h"

namespace Framework::Article {

class IItem::IFacade : public Framework::Common::Single<IItem::IFacade> {
public:
    // Where CheckRoom finds room for an item.
    enum Room : std::uint8_t {
        ROOM_SUIT = 0, // a free equipment place that takes it
        ROOM_BAG = 1,  // a free bag place
        ROOM_NONE = 2,
    };

    virtual ~IFacade() = default;
    // False for no item and for arrows and bolts.
    virtual bool IsNotAmmunition(const IItem* item) const = 0;
    // Whether the two may be held in the two hands: a sword, mace or axe with another of them or
    // a shield, a bow with arrows, a crossbow with bolts; the other weapons alone; anything that
    // is not a weapon with anything. With one item or none: whether one of them is not ammunition.
    virtual bool CanPair(const IItem* item, const IItem* other) const = 0;
    // Whether the player character may use the item, which is not worn: its class is among the
    // row's classes and its level at least the row's. False for no item, another creature kind and
    // an item without a row.
    virtual bool CanUse(const Framework::ICreature* creature, const IItem* item) const = 0;
    // Whether the player character may equip the item: its class is among the row's classes, its
    // level at least the row's and, for a worn row, its derived STR, DEX and SPR (its state at
    // time 0) at least the row's requirements. False for no item, another creature kind and an
    // item without a row.
    virtual bool CheckEquip(const Framework::ICreature* creature, const IItem* item) const = 0;
    // 2 for the two-handed weapons, else 1; 255 for no item or a creature that is not a player
    // character.
    virtual std::uint8_t GetHandCount(const Framework::ICreature* creature, const IItem* item) const = 0;
    // The number of items in the player character's hands, places 4 and 5; 0 for another kind.
    virtual std::uint8_t CountHeldWeapons(const Framework::ICreature* creature) const = 0;
    // Takes the items out of places 4, 5, 13 and 14 of the player character's suit and puts each
    // into the other pair (4 with 13, 5 with 14); true. False for another creature kind or a
    // creature without a suit.
    virtual bool SwapWeapons(Framework::ICreature* creature) const = 0;
    // ROOM_SUIT when a free equipment place takes the item, else ROOM_BAG when the bag has a free
    // place for it, else ROOM_NONE; ROOM_NONE also for no item, another creature kind and a
    // creature without suit or bag.
    virtual Room CheckRoom(const Framework::ICreature* creature, const IItem* item) const = 0;
    // Puts the item where CheckRoom finds room. Answers ROOM_NONE whatever happened.
    virtual Room PutInRoom(Framework::ICreature* creature, IItem* item) const = 0;
    // Whether the item of place 4 or place 5 is a bow or a crossbow; false for no creature or one
    // without a suit.
    virtual bool HasLauncher(const Framework::ICreature* creature) const = 0;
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
