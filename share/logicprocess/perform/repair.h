#pragma once
// The repair of the player's items at a repair NPC: the price of repairing one item, all worn
// items, the bag's items or the items chosen for repair (repair flag set, lying in the repair
// selection), and the repairs themselves, paid from the bag's money. Items that cannot be
// repaired cost 0 and stay as they are.

#include <cstdint>

#include "share/logicobject/article/iitem.h"
#include "share/logicobject/icreature.h"

namespace Framework::Parser {

// The repair check of an item: 2 when its row does not wear out, 3 when the row's second flag is
// clear, 4 when the durability is 0, 1 when the durability is at least its maximum, and 0 when it
// is below: only 0 lets a repair or its price go on. 2 for no item or one without a row.
std::uint8_t DurabilityState(const Framework::Article::IItem* item);

} // namespace Framework::Parser

namespace Framework::Perform {

// When the repair check passes, the durability becomes its maximum; true. False otherwise.
bool RepairItem(Framework::Article::IItem* item);
// The price of repairing the item: 0 when the check refuses, when the durability lies in the same
// hundred as its maximum, or when the item is broken; else the missing durability's share of the
// rate (the damaged rate for a damaged item, else the normal rate, per cent) of the row's price,
// at least 1 and at most the largest 32-bit price.
std::uint32_t RepairCost(const Framework::Article::IItem* item);
// The sums below stop at the largest 32-bit price.
// The sum of RepairCost over the equipment places.
std::uint32_t SuitRepairCost(Framework::ICreature& creature);
// The sum over the bag's items.
std::uint32_t BagRepairCost(Framework::ICreature& creature);
// The sum over the worn and bag items chosen for repair.
std::uint32_t FlaggedRepairCost(Framework::ICreature& creature);
// Repairs the worn and then the bag items chosen for repair, clears their choice, pays the cost
// and empties the repair selection; false, and nothing changes, when the money does not cover it.
bool RepairFlagged(Framework::ICreature& creature);
// Repairs every worn item, clears its choice and takes it out of the repair selection, and pays;
// false, and nothing changes, when the money does not cover the cost.
bool RepairSuit(Framework::ICreature& creature);
// Repairs every worn and bag item, pays, then ClearRepairFlags; false, and nothing changes, when
// the money does not cover the cost (the worn and bag items' sum, stopping like the sums above).
bool RepairAll(Framework::ICreature& creature);
// No worn or bag item is chosen for repair any more and the repair selection is emptied; true.
bool ClearRepairFlags(Framework::ICreature& creature);

// The repair window's names of the three operations on the items marked for repair.
inline std::uint32_t MarkedRepairCost(Framework::ICreature& creature) { return FlaggedRepairCost(creature); }
inline bool RepairMarked(Framework::ICreature& creature) { return RepairFlagged(creature); }
inline bool ClearRepairMarks(Framework::ICreature& creature) { return ClearRepairFlags(creature); }

} // namespace Framework::Perform
