#include "share/logicobject/article/item/facade/provider.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/ilevel.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/item/ibag.h"
#include "share/logicobject/article/item/isuit.h"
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
        return type < Code::SHORT_SWORD || type > Code::TWIN_SWORD;
    }
}

using Place = IItem::ISuit::Place;

bool IsPC(const Framework::ICreature* creature)
{
    return creature != nullptr && creature->GetCreatureKind() == Framework::CreatureKind::PC;
}

// Whether the player character's class is among the row's classes (class c: bit 31 - c of the
// mask) and its level at least the row's; false without a class or level article.
bool FitsClassAndLevel(const Framework::ICreature& creature, const STOCK& row)
{
    const IClass::IManager* classes = creature.GetArticleOf<IClass::IManager>();
    const ILevel::IManager* level = creature.GetArticleOf<ILevel::IManager>();
    if (classes == nullptr || level == nullptr)
        return false;
    const std::uint8_t number = classes->GetValue()->GetClass();
    if (number > 31 || (row.dwClassMask >> (31 - number) & 1) == 0)
        return false;
    return level->GetValue()->GetLevel() >= row.wRequiredLevel;
}

// The row of an item that a player character offers to the class and level test; null otherwise.
const IFlyweight* RowToTest(const Framework::ICreature* creature, const IItem* item)
{
    if (item == nullptr || !IsPC(creature))
        return nullptr;
    const IFlyweight* row = item->GetFlyweight();
    return row != nullptr && FitsClassAndLevel(*creature, row->Get()->stStock) ? row : nullptr;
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
        return Pairs(a, b) && Pairs(b, a);
    }
    return IsNotAmmunition(item) || IsNotAmmunition(other);
}

bool Provider::CanUse(const Framework::ICreature* creature, const IItem* item) const
{
    const IFlyweight* row = RowToTest(creature, item);
    return row != nullptr && !row->IsWear();
}

bool Provider::CheckEquip(const Framework::ICreature* creature, const IItem* item) const
{
    const IFlyweight* row = RowToTest(creature, item);
    if (row == nullptr)
        return false;
    if (!row->IsWear())
        return true;
    IState::IManager* state = creature->GetArticleOf<IState::IManager>();
    if (state == nullptr)
        return false;
    const StateRecord& derived = *state->GetState(0)->GetRecord();
    const STOCK::Wear& wear = row->Get()->stStock.stWear;
    return derived.wSTR >= wear.wRequiredStr && derived.wDEX >= wear.wRequiredDex && derived.wSPR >= wear.wRequiredSpr;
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

std::uint8_t Provider::CountHeldWeapons(const Framework::ICreature* creature) const
{
    const IItem::ISuit* suit = IsPC(creature) ? creature->GetArticleOf<IItem::ISuit>() : nullptr;
    if (suit == nullptr)
        return 0;
    return static_cast<std::uint8_t>((suit->GetItem(Place::HAND_0) != nullptr ? 1 : 0) +
                                     (suit->GetItem(Place::HAND_1) != nullptr ? 1 : 0));
}

bool Provider::SwapWeapons(Framework::ICreature* creature) const
{
    IItem::ISuit* suit = IsPC(creature) ? creature->GetArticleOf<IItem::ISuit>() : nullptr;
    if (suit == nullptr)
        return false;
    // Each place and the place its item goes to.
    constexpr std::uint8_t kPairs[][2] = {
        {Place::HAND_0, Place::SPARE_HAND_0},
        {Place::HAND_1, Place::SPARE_HAND_1},
        {Place::SPARE_HAND_0, Place::HAND_0},
        {Place::SPARE_HAND_1, Place::HAND_1},
    };
    IItem* taken[4];
    for (std::uint32_t i = 0; i < 4; ++i)
        taken[i] = suit->Pop(kPairs[i][0]);
    for (std::uint32_t i = 0; i < 4; ++i) {
        if (taken[i] != nullptr)
            suit->Put(kPairs[i][1], taken[i]);
    }
    return true;
}

IItem::IFacade::Room Provider::CheckRoom(const Framework::ICreature* creature, const IItem* item) const
{
    if (item == nullptr || !IsPC(creature))
        return ROOM_NONE;
    const IItem::ISuit* suit = creature->GetArticleOf<IItem::ISuit>();
    const IItem::IBag* bag = creature->GetArticleOf<IItem::IBag>();
    if (suit == nullptr || bag == nullptr)
        return ROOM_NONE;
    std::uint8_t place = 0;
    if (suit->FindEquipPlace(item, place))
        return ROOM_SUIT;
    IItem::IPackage::Place free;
    return bag->CheckRandomInsert(item, free) ? ROOM_BAG : ROOM_NONE;
}

IItem::IFacade::Room Provider::PutInRoom(Framework::ICreature* creature, IItem* item) const
{
    switch (CheckRoom(creature, item)) {
    case ROOM_SUIT: {
        IItem::ISuit* suit = creature->GetArticleOf<IItem::ISuit>();
        std::uint8_t place = 0;
        if (suit->FindEquipPlace(item, place))
            suit->Put(place, item);
        break;
    }
    case ROOM_BAG: {
        IItem::IBag* bag = creature->GetArticleOf<IItem::IBag>();
        IItem::IPackage::Place place;
        if (bag->CheckRandomInsert(item, place))
            bag->PutItem(place, item);
        break;
    }
    case ROOM_NONE:
        break;
    }
    return ROOM_NONE;
}

bool Provider::HasLauncher(const Framework::ICreature* creature) const
{
    const IItem::ISuit* suit = creature != nullptr ? creature->GetArticleOf<IItem::ISuit>() : nullptr;
    if (suit == nullptr)
        return false;
    for (std::uint8_t place : {Place::HAND_0, Place::HAND_1}) {
        const std::uint32_t type = TypeOf(suit->GetItem(place));
        if (type == Code::BOW || type == Code::CROSS_BOW)
            return true;
    }
    return false;
}

void Provider::AddOptionValues(const IItem* item, OptionTotals& totals) const
{
    if (item == nullptr)
        return;
    const ItemRecord& record = *item->GetRecord();
    using Options = Option::IFlyweight::IContainer;
    if (Options* options = Options::ms_pInstance) {
        const std::uint32_t count = std::min<std::uint32_t>(record.byOptionCount, ItemRecord::kOptions);
        for (std::uint32_t i = 0; i < count; ++i) {
            const Option::IFlyweight* option = options->Find(record.stOption[i].wOption);
            if (option == nullptr)
                continue;
            const Option::Stock& stock = *option->Get();
            const std::int64_t span = static_cast<std::int64_t>(stock.nMax) - stock.nMin;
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
        if (record.wSocket[i] == 0)
            continue;
        const IFlyweight* stone = items->Find(record.wSocket[i]);
        if (stone == nullptr) {
            System::DebugOutput(Util::Format("AddSocketOption : Wrong Socket Index ... socketindex %d / item %d\n",
                                             record.wSocket[i], record.wIndex)
                                    .c_str());
            continue;
        }
        AddStaticOptions(stone->Get()->stStock, totals);
    }
}

std::uint16_t Provider::GetMaxDurability(const IItem* item) const
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    const std::uint8_t state = item != nullptr ? item->GetRecord()->byDurabilityState : 0;
    if (row == nullptr || state < 1 || state > 3)
        return 0;
    return row->wDurabilityMax[state - 1];
}

bool Provider::IsDamaged(const IItem* item) const
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    if (row == nullptr || row->bDurability == 0)
        return false;
    const std::uint16_t durability = item->GetRecord()->wDurability;
    const std::uint16_t most = GetMaxDurability(item);
    if (durability == 0 || most == 0)
        return false;
    const Framework::Support::IConfig* config = Framework::Support::IConfig::ms_pInstance;
    if (config == nullptr) {
        REPORT_CHECK();
        return false;
    }
    const auto rate = static_cast<std::uint8_t>(static_cast<std::uint32_t>(durability) * 100 / most);
    return rate <= config->Get()->byDamagedRepairPriceRate;
}

bool Provider::IsBroken(const IItem* item) const
{
    const STOCK* row = item != nullptr ? item->GetRow() : nullptr;
    return row != nullptr && row->bDurability != 0 && item->GetRecord()->wDurability == 0;
}

} // namespace Framework::Article::Item::Facade
