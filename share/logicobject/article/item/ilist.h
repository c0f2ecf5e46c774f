#pragma once
// The equipment places of a player character and the list that holds them by place number. Each
// place holds one item at most and decides by itself which items it accepts. The answers of the
// place tests mean what the grid's place test answers mean (IPackage::Test).

#include <cstdint>

#include "share/logicobject/article/item/icursor.h"
#include "share/logicobject/article/item/ipackage.h"

namespace Framework::Article {

class IItem::IList {
public:
    class IPlace;

    // Deletes the places, which give the items they still hold back to the item pool.
    virtual ~IList() = default;
    // Makes the place of the number and adds it; false for a number above 17 and for one already
    // added ("LogicObjet Article Item List ePlace Register FAILED\n").
    virtual bool Register(std::uint8_t place) = 0;
    // Empties every place, giving the items back to the item pool.
    virtual void ReleaseAll() = 0;
    // Detaches every place of the other list, then puts each item of this list into the place of
    // the same number there: both lists then hold the same items.
    virtual void CopyTo(IList& other) const = 0;
    // Empties every place; the items are not given back.
    virtual void DetachAll() = 0;
    // The place's operations by place number; null, false or BLOCKED for a number without a
    // place.
    virtual IItem* Pop(std::uint8_t place) = 0;
    virtual bool Put(std::uint8_t place, IItem* item) = 0;
    virtual IItem* Get(std::uint8_t place) const = 0;
    virtual bool ExchangeWithCursor(std::uint8_t place, ICursor* cursor) = 0;
    virtual IPackage::Test TestPlace(std::uint8_t place, const IItem* item) const = 0;
    // The places in ascending number: First starts the walk, Next goes on; null at the end.
    virtual IPlace* First() = 0;
    virtual IPlace* Next() = 0;
    // An item and the number of the place that holds it.
    struct Held {
        std::uint8_t byPlace = 0;
        IItem* pItem = nullptr;
    };
    // Writes the items held in ascending place number, each with its place, into out, at most
    // room of them; the number written. The walk of First and Next is left where it was.
    virtual std::uint32_t CopyItems(Held* out, std::uint32_t room) const = 0;
    virtual bool IsEnabled(std::uint8_t place) const = 0;
    virtual void SetEnabled(std::uint8_t place, std::uint8_t enabled) = 0;
};

class IItem::IList::IPlace {
public:
    // The equipment places.
    struct E_TYPE {
        enum TYPE : std::uint8_t {
            SLOT_0,  // 0 to 3: rings and the other accessories
            SLOT_1,
            SLOT_2,
            SLOT_3,
            HAND_0,  // 4 and 5: the weapons in use
            HAND_1,
            OPTION_0, // 6 and 7: take nothing
            OPTION_1,
            HELMET,
            COAT,
            PANTS,
            GLOVES,
            BOOTS,
            SPARE_HAND_0, // 13 and 14: the spare weapon pair
            SPARE_HAND_1,
            BELT_0,  // 15 to 17: belt items
            BELT_1,
            BELT_2,
            MAX
        };
    };

    // Gives an item still held back to the item pool.
    virtual ~IPlace() = default;
    // The place number.
    virtual std::uint8_t GetKind() const = 0;
    // Whether the place takes items of the item's row at all.
    virtual bool Accepts(const IItem* item) const = 0;
    // No item: COVERED when the place holds one, else BLOCKED. An item: BLOCKED when not accepted,
    // else SWAP when the place holds one and FREE when it is empty; the hands and the accessory
    // slots add their own rules.
    virtual IPackage::Test TestPlace(const IItem* item) const = 0;
    // Holds the item; false when the place holds one already.
    virtual bool Put(IItem* item) = 0;
    // Answers the item held (or null) and empties the place.
    virtual IItem* Pop() = 0;
    virtual IItem* Get() const = 0;
    // Exchanges what the place and the cursor hold: the cursor's item (or none) goes into the
    // place and the place's item (or none) onto the cursor; true. False for a cursor holding
    // money. A hand first merges the cursor's stack into the one it holds: the cursor keeps what
    // does not fit, and an emptied stack goes back to the item pool.
    virtual bool ExchangeWithCursor(ICursor* cursor) = 0;
    // Set after construction.
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(std::uint8_t enabled) = 0;
};

} // namespace Framework::Article
