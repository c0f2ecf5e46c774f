#pragma once
// The player trade as the client mirrors it: offering items into the player's trade window and
// taking them back, the partner's offer filled from the server's records, taking the partner's
// offer over, and the end of a trade, completed or cancelled, after which no item object may be
// held in two places at once. An offered item stays where it was and is also laid into the trade
// window, with its traded flag set.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "framework/common/singleton.h"
#include "share/logicobject/article/item/ipackage.h"
#include "share/logicobject/article/item/itrade.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/logicobject/icreature.h"

namespace Framework::Perform::Article::Item::Trade {

// The items one duplicate scan has met, by address; it never owns them.
class IReference : public Framework::Common::Single<IReference> {
public:
    virtual ~IReference() = default;
    // Adds the item; true when it was not yet in the set.
    virtual bool Track(const Framework::Article::IItem* item) = 0;
    // Empties the set.
    virtual void Clear() = 0;
};

namespace Reference {

class Provider final : public IReference {
public:
    // Empty; registers the instance.
    Provider() { Register(this); }
    // Clears the instance, then forgets the items.
    ~Provider() override;

    bool Track(const Framework::Article::IItem* item) override;
    void Clear() override { m_Items.Clear(); }

private:
    Framework::Common::Catalogue::IdentitySet<Framework::Article::IItem, 256> m_Items;
};

} // namespace Reference

} // namespace Framework::Perform::Article::Item::Trade

namespace Framework::Perform {

using TradePlace = Framework::Article::IItem::IPackage::Place;

// Offers the bag item at the place: refused (false, nothing changes) for an item of type code 4
// or one offered already; "BagItemPick::Execute : pItem is NULL\n" and false for a free place.
namespace BagItemPick {
bool Execute(Framework::ICreature& creature, const TradePlace& place);
}
// Offers the item worn in the equipment place; places 13 to 17 are refused, as the bag's refusals.
bool SuitItemToTrade(Framework::ICreature& creature, std::uint8_t place);
// Takes the item at the trade place out of the offer (its traded flag 0); false for a free place.
bool TakeBackTradeItem(Framework::ICreature& creature, const TradePlace& place);
// Changes the partner's offer: mode 0 gives the item at the place back to the item pool (false for
// a free place); mode 1 opens a new item from the record and lays it at the first free place
// (the place is not used), false with its line when it cannot; other modes change nothing, true.
namespace SuitItemPick {
bool Execute(Framework::ICreature& partner, std::uint8_t mode, const TradePlace& place,
             const Framework::Article::ItemRecord& record);
}
// Takes the partner's offer over: each item is equipped when it can be, else laid at the first
// free bag place (traded flag 0); false when one finds no room (those placed stay). Then the money
// becomes money + the partner's offered money - the own offered money, within 0 to the limit.
bool ReceiveTrade(Framework::ICreature& creature, Framework::Article::IItem::ITrade& partner);
// Takes every worn and bag item whose traded flag is set off its place (not given back).
void RemoveTradedItems(Framework::ICreature& creature);
// Ends a cancelled trade: the offered items' traded flags 0, the trade window reset, then the
// duplicate scan (below).
namespace CancelTrade {
void Execute(Framework::ICreature& creature);
}
// Ends a completed trade: the trade window reset, then the duplicate scan. The scan tracks every
// worn and then every bag item in the trade reference; an item met a second time is reported
// (debug line and a dump to the file log), taken off that place and replaced there by a copy
// with serial number 123456789; a copy that cannot be opened goes back to the item pool and the
// place stays empty.
namespace EndTrade {
void Execute(Framework::ICreature& creature);
}

} // namespace Framework::Perform
