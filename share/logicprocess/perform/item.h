#pragma once
// The operations on items, money and prices: they change a creature's articles the way the game
// rules say, mostly once the server has confirmed a move, a purchase, a use or a change of money.
// Single moves between a grid or an equipment place and the cursor are the articles' own. Each
// operation takes the creature first and reaches its articles by kind (the player character has
// them all); a missing article is reported and the operation answers false, 0 or null. None keeps
// state.

#include <cstdint>

#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/article/item/ipackage.h"
#include "share/logicobject/article/itemrecord.h"
#include "share/logicobject/icreature.h"

namespace Framework::Perform {

using Framework::Article::IItem;
using GridPlace = Framework::Article::IItem::IPackage::Place;

// Puts the item where it belongs: at the first equipment place that takes it, else merged whole
// into a bag stack, else at the first free bag place. False when none takes it (the item stays
// the caller's).
bool PlaceItem(Framework::ICreature& creature, IItem* item);
// PlaceItem for an item picked up or shared.
bool PlacePickedItem(Framework::ICreature& creature, IItem* item);
// Puts the item onto the cursor; false when the cursor holds something.
bool PutOnCursor(Framework::ICreature& creature, IItem* item);
// Makes a new item of the index with a random serial number and lays it at the first free bag
// place: a row that stacks gives a stack of 1; another row gets that many empty sockets when the
// socket count is 1 to 4 and the row allows it; a row that wears out starts at durability state 2
// and its second maximum. False, with the item given back to the item pool, when it cannot be
// opened ("[ ASSERT ] Item Open Failed <LogicProcess::Perform::GiveItem>...... item index %d /
// Level %d\n", the level serving only this line) or the bag has no room ("Random Insert
// Failed\n").
bool GiveItem(Framework::ICreature& creature, std::uint16_t index, std::uint8_t level, std::uint8_t sockets);
// Rolls random options into the record from the row's option level ranges: grade 0 none, grade 1
// two from the first range (options 0 and 1), grade 2 also one from the second (option 2), grade 3
// or more also one from the third (option 3). Each option is one of the option level drawn from
// its range, at a random strength 0 to 99. The first option that cannot be rolled (the row lacks
// the range, or no option has the level: "Not Exist Option Flyweight... Level : %d\n") ends the
// work with false, keeping the options rolled before it.
bool GenerateOptions(Framework::Article::ItemRecord& record, const Framework::Article::Item::STOCK& row, std::uint8_t grade);
// Gives the item the index and that index's row; false, with "Not Exist Item Flyweight : %d\n",
// when the item table lacks the index (the item does not change).
bool ChangeItemIndex(IItem* item, std::uint16_t index);

// Takes the item out of the bag and gives it back to the item pool (an item offered in a trade
// leaves the offer as well, as in the operations below that use an item up); nothing when the bag
// does not hold it.
void RemoveBagItem(Framework::ICreature& creature, IItem* item);
// RemoveBagItem of the first bag item, in place order, of the index; false when there is none.
bool DeleteBagItemByIndex(Framework::ICreature& creature, std::uint16_t index);
// Takes the first bag item, in place order, of the type code out of the bag and answers it (the
// caller's from then on); null when there is none.
IItem* RemoveBagItemByType(Framework::ICreature& creature, std::uint32_t type);
// Uses one piece of the item at the bag place: a stack of 1 or none is taken out and given back to
// the item pool, a larger one loses a piece. Nothing for a free place.
void ConsumeBagItem(Framework::ICreature& creature, const GridPlace& place);
// The same for the item worn in the equipment place.
void ConsumeSuitItem(Framework::ICreature& creature, std::uint8_t place);
// Whether the hands (equipment places 4 and 5) hold a launcher and its ammunition (a bow and
// arrows, a crossbow and bolts, in either order), the ammunition stack not empty.
bool HasAmmunition(const Framework::ICreature& creature);
// The piece count of that ammunition stack; 0 when the hands do not hold such a pair.
std::uint8_t AmmunitionCount(const Framework::ICreature& creature);
// The same count, as the quick slots ask for it.
inline std::uint8_t HandAmmunitionCount(const Framework::ICreature& creature) { return AmmunitionCount(creature); }
// Uses one piece of that ammunition; a stack emptied so goes back to the item pool and the first
// bag item of the same type code, if any, takes its place. False when the hands do not hold such a
// pair or the stack is empty.
bool ConsumeAmmunition(Framework::ICreature& creature);

// The bag's money is the character's money. Takes the amount off when the money is enough; false
// otherwise.
bool SpendMoney(Framework::ICreature& creature, std::uint32_t amount);
// The money becomes the amount, at most the accounts' limit.
void SetMoney(Framework::ICreature& creature, std::uint32_t amount);
// The money grows by the amount, at most to the accounts' limit.
void AddMoney(Framework::ICreature& creature, std::uint32_t amount);
// Moves the amount from the storage's money to the bag's when the storage holds it; false
// otherwise.
bool WithdrawMoney(Framework::ICreature& creature, std::uint32_t amount);
// Moves the amount from the bag's money to the storage's when the bag holds it; false otherwise.
bool DepositMoney(Framework::ICreature& creature, std::uint32_t amount);

// What the shop pays for the item: 1 for type code 4; else the sell rate (per thousand) of the
// item's price, at most the shop's highest sell price and at least 1. A stackable row's price is
// shared out to the pieces of the item's stack. 0, with a report, for a shop index without a row
// or an item without a row. Computed without wrapping, however dear the item.
std::uint32_t SellPrice(std::uint16_t shop, const IItem* item);
// What the shop's tab charges for the item: the tab's buy rate (per thousand) of the item's price,
// shared out to its stack as for SellPrice. 0, with a report, for a shop index without a row, a tab
// beyond the row's tabs or an item without a row. Computed without wrapping; a charge beyond the
// 32-bit range is the largest 32-bit price.
std::uint32_t BuyPrice(std::uint16_t shop, std::uint8_t tab, const IItem* item);
// The storage fee of a click at the storage place with the creature's cursor: the storage's cost
// of the item the click would take out; 0 when none would.
std::uint32_t StorageCost(Framework::ICreature& creature, const GridPlace& place);

} // namespace Framework::Perform
