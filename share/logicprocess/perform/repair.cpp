/*
 * Prices and carries out repairs of worn and carried items. DurabilityState decides for both
 * RepairItem and RepairCost whether an item may be repaired, and only its answer 0 lets them go
 * on. The sums run through CostOf and the bulk repairs through ForEachItem, so both meet the same
 * items. A bulk repair works in a fixed order: sum the cost, check the bag's money, mend, pay. The
 * cost has to be taken before the mending, because an item at its maximum durability prices at 0.
 */
#include "share/logicprocess/perform/repair.h"

#include <algorithm>
#include <cstdint>

#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/ifacade.h"
#include "share/logicobject/article/item/irepair.h"
#include "share/logicobject/article/item/isuit.h"
#include "share/logicobject/support/iconfig.h"
#include "share/logicprocess/perform/articles.h"

namespace Framework::Parser {

std::uint8_t DurabilityState(const Framework::Article::IItem* item)
{
    const Framework::Article::Item::STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (row == nullptr || row->bDurability == 0)
        return 2;
    if (row->bSecond == 0)
        return 3;
    const std::uint16_t durability = item->GetRecord()->wDurability;
    if (durability == 0)
        return 4;
    const Framework::Article::IItem::IFacade* rules = Framework::Article::IItem::IFacade::ms_pInstance;
    // Without the rules object the maximum counts as 0, which any durability reaches, so the
    // answer is 1 and the repair is refused. With a maximum of 900, a durability of 700 gives 0
    // and one of 900 gives 1.
    const std::uint16_t most = rules != nullptr ? rules->GetMaxDurability(item) : 0;
    return durability >= most ? 1 : 0;
}

} // namespace Framework::Parser

namespace Framework::Perform {

namespace {

using Framework::Article::IItem;
using Detail::kSuitPlaces;


// Calls fn (item) for every worn item, then for every bag item; a missing article is reported and
// passed over.
template <typename Fn>
void ForEachItem(Framework::ICreature& creature, Fn fn, bool worn = true, bool carried = true)
{
    if (worn) {
        if (IItem::ISuit* suit = Detail::Need<IItem::ISuit>(creature)) {
            for (std::uint8_t place = 0; place < kSuitPlaces; ++place) {
                if (IItem* item = suit->GetItem(place))
                    fn(*item);
            }
        }
    }
    if (carried) {
        if (IItem::IBag* bag = Detail::Need<IItem::IBag>(creature)) {
            // The bag itself keeps the position of this walk, so fn must not take items out of the
            // bag or start another walk over it.
            for (IItem* item = bag->First(); item != nullptr; item = bag->Next())
                fn(*item);
        }
    }
}

// The sum of the repair costs of the items ForEachItem meets that the filter takes.
template <typename Filter>
std::uint32_t CostOf(Framework::ICreature& creature, bool worn, bool carried, Filter takes)
{
    std::uint32_t cost = 0;
    ForEachItem(
        creature,
        [&](const IItem& item) {
            const std::uint32_t add = takes(item) ? RepairCost(&item) : 0;
            // Capped at each addition, so the running sum stays at the largest 32-bit price
            // instead of wrapping to a small one that the money would cover.
            cost = Detail::CappedPrice(std::uint64_t{cost} + add);
        },
        worn, carried);
    return cost;
}

bool Any(const IItem&) { return true; }
bool Chosen(const IItem& item) { return item.IsRepair(); }

// The bag's money account, reported when missing.
IItem::IAccount* Money(Framework::ICreature& creature)
{
    IItem::IBag* bag = Detail::Need<IItem::IBag>(creature);
    return bag != nullptr ? bag->GetAccount() : nullptr;
}

// Whether the bag's money covers the cost.
bool Covers(Framework::ICreature& creature, std::uint32_t cost)
{
    const IItem::IAccount* money = Money(creature);
    // A missing bag refuses even a cost of 0. A true answer therefore also tells the bulk repairs
    // that Money has an account for them to spend from.
    return money != nullptr && *money->Get() >= cost;
}

// Repairs the item and clears its choice.
void Mend(IItem& item)
{
    RepairItem(&item);
    item.SetRepair(0);
}

} // namespace

bool RepairItem(IItem* item)
{
    if (item == nullptr || Framework::Parser::DurabilityState(item) != 0)
        return false;
    // State 0 proves that the rules object exists, since DurabilityState answers 1 without it.
    // RepairCost relies on the same rule when it dereferences the pointer.
    item->SetDurability(IItem::IFacade::ms_pInstance->GetMaxDurability(item));
    return true;
}

std::uint32_t RepairCost(const IItem* item)
{
    if (item == nullptr || Framework::Parser::DurabilityState(item) != 0)
        return 0;
    const IItem::IFacade& rules = *IItem::IFacade::ms_pInstance;
    const std::uint32_t most = rules.GetMaxDurability(item);
    const std::uint32_t current = item->GetRecord()->wDurability;
    // Whole hundreds are compared: 950 of 999 costs nothing (9 against 9), while 899 of 900 is
    // charged (8 against 9). With a maximum below 100 the price is therefore 0 at any durability.
    if (current / 100 >= most / 100 || rules.IsBroken(item))
        return 0;
    const Framework::Support::ConfigRecord constants = Framework::Support::IConfig::ms_pInstance != nullptr
                                                           ? *Framework::Support::IConfig::ms_pInstance->Get()
                                                           : Framework::Support::ConfigRecord{};
    const std::uint32_t rate =
        rules.IsDamaged(item) ? constants.byDamagedRepairPriceRate : constants.byNormalRepairPriceRate;
    // The missing share of the rated price, exact in 64 bits: share * missing / most, split so no
    // product leaves the range.
    const std::uint64_t share = std::uint64_t{rate} * item->GetRow()->dwPrice / 100;
    const std::uint64_t missing = most - current;
    // Rate 50 and price 1000 give a share of 500. With a maximum of 300 and a durability of 120,
    // 180 is missing: 500 / 300 * 180 is 180, the remainder 200 * 180 / 300 is 120, and the cost
    // is 300.
    const std::uint64_t cost = share / most * missing + share % most * missing / most;
    return cost == 0 ? 1 : Detail::CappedPrice(cost);
}

std::uint32_t SuitRepairCost(Framework::ICreature& creature) { return CostOf(creature, true, false, Any); }

std::uint32_t BagRepairCost(Framework::ICreature& creature) { return CostOf(creature, false, true, Any); }

std::uint32_t FlaggedRepairCost(Framework::ICreature& creature) { return CostOf(creature, true, true, Chosen); }

bool RepairFlagged(Framework::ICreature& creature)
{
    const std::uint32_t cost = FlaggedRepairCost(creature);
    if (!Covers(creature, cost))
        return false;
    ForEachItem(creature, [](IItem& item) {
        if (item.IsRepair())
            Mend(item);
    });
    Money(creature)->Spend(cost);
    if (IItem::IRepair* selection = Detail::Need<IItem::IRepair>(creature))
        selection->Reset();
    return true;
}

bool RepairSuit(Framework::ICreature& creature)
{
    const std::uint32_t cost = SuitRepairCost(creature);
    if (!Covers(creature, cost))
        return false;
    // A missing selection does not stop the repair. Only the worn items are taken out of it one by
    // one, so bag items chosen for repair stay there, which a Reset would not allow.
    IItem::IRepair* selection = Detail::Need<IItem::IRepair>(creature);
    ForEachItem(
        creature,
        [selection](IItem& item) {
            Mend(item);
            IItem::IPackage::Place place;
            if (selection != nullptr && selection->FindItemPlace(&item, place))
                selection->PopItem(place);
        },
        true, false);
    Money(creature)->Spend(cost);
    return true;
}

bool RepairAll(Framework::ICreature& creature)
{
    // The worn and the carried items' costs summed as one, so the total is capped, never wrapped.
    const std::uint32_t cost = CostOf(creature, true, true, Any);
    if (!Covers(creature, cost))
        return false;
    // Mend already clears the choice of each item it meets; the call to ClearRepairFlags at the
    // end is what empties the selection.
    ForEachItem(creature, Mend);
    Money(creature)->Spend(cost);
    return ClearRepairFlags(creature);
}

bool ClearRepairFlags(Framework::ICreature& creature)
{
    ForEachItem(creature, [](IItem& item) { item.SetRepair(0); });
    if (IItem::IRepair* selection = Detail::Need<IItem::IRepair>(creature))
        selection->Reset();
    return true;
}

} // namespace Framework::Perform
