/*
 * Answers the item rules from an item's record, its table row and the shared option, item and
 * config tables. Pairing works on type codes alone. The option methods add to the caller's totals
 * without clearing them, so several items can be summed in one OptionTotals. GetMaxDurability
 * picks the maximum that IsDamaged measures against, while IsBroken looks only for 0.
 */
#include "share/logicobject/article/item/facade/provider.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/option/iflyweight.h"
#include "share/logicobject/support/iconfig.h"

namespace Framework::Article::Item::Facade {

namespace {

using Code = STOCK::E_CODE;

bool IsOneOf(std::uint32_t code, std::initializer_list<std::uint32_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Whether a weapon of the type may be held with an item of the other type.
bool Pairs(std::uint32_t type, std::uint32_t other)
{
    switch (type) {
    case Code::SWORD:
    case Code::MACE:
    case Code::AX:
        return IsOneOf(other, {Code::SWORD, Code::MACE, Code::AX, Code::SHIELD});
    case Code::SHIELD:
        return IsOneOf(other, {Code::SWORD, Code::MACE, Code::AX});
    case Code::BOW:
        return other == Code::ARROW;
    case Code::ARROW:
        return other == Code::BOW;
    case Code::CROSS_BOW:
        return other == Code::BOLT;
    case Code::BOLT:
        return other == Code::CROSS_BOW;
    default:
        // Types outside SHORT_SWORD to TWIN_SWORD accept anything; a type inside that range
        // without a case above accepts nothing.
        return type < Code::SHORT_SWORD || type > Code::TWIN_SWORD;
    }
}

// Adds the fixed options of the row to the totals.
void AddStaticOptions(const STOCK& row, OptionTotals& totals)
{
    const auto& options = row.stWear.stStatic;
    for (std::uint32_t i = 0; i < options.GetCount(); ++i)
        totals.Add(options[i].wCode, options[i].nValue);
}

} // namespace

bool Provider::IsNotAmmunition(const IItem* item) const
{
    return item != nullptr && !IsAmmunition(TypeOf(item));
}

bool Provider::CanPair(const IItem* item, const IItem* other) const
{
    if (item != nullptr && other != nullptr) {
        const std::uint32_t a = TypeOf(item);
        const std::uint32_t b = TypeOf(other);
        // Both directions must agree. A sword rejects a type outside the weapon range even though
        // that type accepts the sword, so the pair fails.
        return Pairs(a, b) && Pairs(b, a);
    }
    // Reached with at least one hand empty. IsNotAmmunition is false for null, so two empty hands
    // give false, and so does a lone arrow stack.
    return IsNotAmmunition(item) || IsNotAmmunition(other);
}

std::uint8_t Provider::GetHandCount(const Framework::ICreature* creature, const IItem* item) const
{
    if (item == nullptr || creature == nullptr || creature->GetCreatureKind() != Framework::CreatureKind::PC)
        return 255;
    const bool twoHanded = IsOneOf(TypeOf(item), {Code::SHORT_SWORD, Code::LONG_SWORD, Code::GREAT_SWORD, Code::SPEAR,
                                                  Code::POLEARM, Code::GREAT_MACE, Code::GREAT_AX, Code::BOW,
                                                  Code::CROSS_BOW, Code::STAFF, Code::TWIN_SWORD});
    return twoHanded ? 2 : 1;
}

void Provider::AddOptionValues(const IItem* item, OptionTotals& totals) const
{
    if (item == nullptr)
        return;
    const ItemRecord& record = *item->GetRecord();
    using Options = Option::IFlyweight::IContainer;
    // Without the option table only the random options are left out; the fixed ones below are
    // still added.
    if (Options* options = Options::ms_pInstance) {
        // The count comes from the record, so it is capped at the size of stOption.
        const std::uint32_t count = std::min<std::uint32_t>(record.byOptionCount, ItemRecord::kOptions);
        for (std::uint32_t i = 0; i < count; ++i) {
            const Option::IFlyweight* option = options->Find(record.stOption[i].wOption);
            if (option == nullptr)
                continue;
            const Option::Stock& stock = *option->Get();
            // Taken in 64 bits so that neither the difference nor its product with the strength
            // overflows.
            const std::int64_t span = static_cast<std::int64_t>(stock.nMax) - stock.nMin;
            // Multiplies before dividing to keep the precision. With nMin 10, nMax 30 and byValue
            // 33 the span is 20, 20 * 33 / 100 gives 6, and the value is 16.
            const auto value = static_cast<std::int32_t>(stock.nMin + span * record.stOption[i].byValue / 100);
            totals.Add(stock.dwCode, value);
        }
    }
    const IFlyweight* row = item->GetFlyweight();
    if (row != nullptr && row->IsWear())
        AddStaticOptions(row->Get()->stStock, totals);
}

void Provider::AddSocketValues(const IItem* item, OptionTotals& totals) const
{
    IFlyweight::IContainer* items = IFlyweight::IContainer::ms_pInstance;
    if (item == nullptr || items == nullptr)
        return;
    const ItemRecord& record = *item->GetRecord();
    const std::uint32_t count = std::min<std::uint32_t>(record.SockCount, ItemRecord::kSockets);
    for (std::uint32_t i = 0; i < count; ++i) {
        // 0 marks an empty socket. The loop goes on, since a later socket may still hold a stone.
        if (record.wSocket[i] == 0)
            continue;
        const IFlyweight* stone = items->Find(record.wSocket[i]);
        if (stone == nullptr) {
            System::DebugOutput(Util::Format("AddSocketOption : Wrong Socket Index ... socketindex %d / item %d\n",
                                             record.wSocket[i], record.wIndex)
                                    .c_str());
            continue;
        }
        // Unlike the item's own row in AddOptionValues, the stone's row is not asked whether it is
        // worn.
        AddStaticOptions(stone->Get()->stStock, totals);
    }
}

std::uint16_t Provider::GetMaxDurability(const IItem* item) const
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    const std::uint8_t state = item != nullptr ? item->GetRecord()->byDurabilityState : 0;
    if (row == nullptr || state < 1 || state > 3)
        return 0;
    // States count from 1 and the array from 0, so state 2 reads wDurabilityMax[1].
    return row->wDurabilityMax[state - 1];
}

bool Provider::IsDamaged(const IItem* item) const
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (row == nullptr || row->bDurability == 0)
        return false;
    const std::uint16_t durability = item->GetRecord()->wDurability;
    const std::uint16_t most = GetMaxDurability(item);
    // Durability 0 counts as broken, not damaged, so IsDamaged and IsBroken are never both true. A
    // maximum of 0 must stop here, as it is the divisor below.
    if (durability == 0 || most == 0)
        return false;
    const Framework::Support::IConfig* config = Framework::Support::IConfig::ms_pInstance;
    if (config == nullptr) {
        REPORT_CHECK();
        return false;
    }
    // Whole per cent, rounded down: 59 of 200 gives 29, and so still counts as damaged at a
    // configured rate of 29.
    const auto rate = static_cast<std::uint8_t>(static_cast<std::uint32_t>(durability) * 100 / most);
    return rate <= config->Get()->byDamagedRepairPriceRate;
}

bool Provider::IsBroken(const IItem* item) const
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    return row != nullptr && row->bDurability != 0 && item->GetRecord()->wDurability == 0;
}

} // namespace Framework::Article::Item::Facade
