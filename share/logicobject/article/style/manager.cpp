/*
 * Works out the fighting style that a creature's two hands give it. Refresh reads both weapon
 * indexes from the owner's shape article, UsableType turns each into a type code or 0, and StyleOf
 * chooses by which hands are filled and passes the result to the style value. A combination
 * outside the rules logs a line and falls back to BAREHANDS. Nothing here watches the shape, so a
 * weapon change reaches the style only with the next Refresh. CanPair judges two given items on
 * its own, without touching the shape or the value.
 */
#include "share/logicobject/article/style/manager.h"

#include <cstdint>

#include "module/system/runtime.h"
#include "share/logicobject/article/ishape.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicobject/icreature.h"

namespace Framework::Article::Style {

namespace {

using Type = Item::STOCK::E_CODE;

// The item category of weapons.
constexpr std::uint32_t kWeaponKind = 4;

// The type code of the weapon of the item index when it can be used: its row exists, it is a
// weapon and not ammunition; else 0.
std::uint32_t UsableType(std::uint16_t index)
{
    Item::IFlyweight::IContainer* items = Item::IFlyweight::IContainer::ms_pInstance;
    // Index 0 is never looked up, and a table that does not exist counts the same as a missing
    // row.
    const Item::IFlyweight* row = index != 0 && items != nullptr ? items->Find(index) : nullptr;
    if (row == nullptr)
        return 0;
    const Item::STOCK& stock = row->Get()->stStock;
    // Ammunition gives 0 like an empty hand, so a crossbow on the right with ammunition on the
    // left is still styled as a lone CROSS_BOW. A shield gets through only if its row has the
    // weapon category.
    return stock.dwKind == kWeaponKind && !Item::IsAmmunition(stock.dwType) ? stock.dwType : 0;
}

// A sword, a mace or an axe: the weapons that pair with each other and with a shield.
bool IsDualWeapon(std::uint32_t type) { return type == Type::SWORD || type == Type::MACE || type == Type::AX; }

// BAREHANDS after the fault's line.
IStyle::Code Fault(const char* line)
{
    System::DebugOutput(line);
    return IStyle::BAREHANDS;
}

IStyle::Code RightHandStyle(std::uint32_t type)
{
    switch (type) {
    case Type::SHORT_SWORD:
        return IStyle::SHORTSWORD;
    case Type::SWORD:
        return IStyle::SWORD;
    case Type::LONG_SWORD:
    case Type::GREAT_SWORD:
        return IStyle::LONGSWORD;
    case Type::SPEAR:
        return IStyle::SPEAR;
    case Type::POLEARM:
        return IStyle::POLEARM;
    case Type::MACE:
        return IStyle::MACE;
    case Type::GREAT_MACE:
        return IStyle::GREAT_MACE;
    case Type::AX:
        return IStyle::AX;
    case Type::GREAT_AX:
        return IStyle::GREAT_AX;
    case Type::CROSS_BOW:
        return IStyle::CROSS_BOW;
    case Type::STAFF:
        return IStyle::STAFF;
    case Type::WAND:
        return IStyle::WAND;
    case Type::TWIN_SWORD:
        return IStyle::TWIN_SWORD;
    default:
        return Fault("INVALID WEAPON in Right Hand.\n");
    }
}

IStyle::Code LeftHandStyle(std::uint32_t type)
{
    if (type == Type::BOW)
        return IStyle::BOW;
    if (type == Type::SHIELD)
        return IStyle::SHIELD;
    return Fault("INVALID WEAPON in Left Hand.\n");
}

IStyle::Code PairStyle(std::uint32_t right, std::uint32_t left)
{
    // The shield has to be handled before the dual checks: it is not a dual weapon, so a sword
    // with a shield would otherwise end as a fault instead of SHIELD_SWORD.
    if (left == Type::SHIELD) {
        switch (right) {
        case Type::SHORT_SWORD:
            return IStyle::SHIELD_SHORTSWORD;
        case Type::SWORD:
            return IStyle::SHIELD_SWORD;
        case Type::MACE:
            return IStyle::SHIELD_MACE;
        case Type::AX:
            return IStyle::SHIELD_AX;
        default:
            return Fault("Cannot Use with Shield\n");
        }
    }
    // The right hand is tested first, so only its line is logged when both are wrong. SWORD on the
    // right with BOW on the left passes here, fails the next test and gives BAREHANDS.
    if (!IsDualWeapon(right))
        return Fault("Right Hand Weapon is not for Dual Style.\n");
    if (!IsDualWeapon(left))
        return Fault("Left Hand Weapon is not for Dual Style.\n");
    return IStyle::DUAL;
}

// The style of the weapons' type codes (0 for a hand without a usable weapon).
IStyle::Code StyleOf(std::uint32_t right, std::uint32_t left)
{
    if (right == 0 && left == 0)
        return IStyle::BAREHANDS;
    if (left == 0)
        return RightHandStyle(right);
    if (right == 0)
        return LeftHandStyle(left);
    return PairStyle(right, left);
}

} // namespace

void Manager::Refresh()
{
    const Framework::ICreature* owner = GetOwner();
    const IShape::IManager* shape = owner != nullptr ? owner->GetArticleOf<IShape::IManager>() : nullptr;
    // Both stay 0 without an owner or a shape article, which makes the style BAREHANDS.
    std::uint32_t right = 0;
    std::uint32_t left = 0;
    if (shape != nullptr) {
        const ShapeRecord& record = *shape->GetValue()->GetShape();
        // Slot 1 is the right hand and slot 0 the left. The order matters: a lone BOW is known
        // only to LeftHandStyle.
        right = UsableType(record.wWeapon[1]);
        left = UsableType(record.wWeapon[0]);
    }
    m_Value.SetStyleCode(StyleOf(right, left));
}

bool Manager::CanPair(const IItem* item, const IItem* other) const
{
    const std::uint32_t a = Item::TypeOf(item);
    const std::uint32_t b = Item::TypeOf(other);
    if (a == 0 || b == 0)
        return true;
    // Two weapons go together only if both are a sword, mace or axe: SWORD with AX is accepted. An
    // item with type 0, or one that IsWeapon does not count, never blocks the pair.
    return !(Item::IsWeapon(a) && Item::IsWeapon(b) && !(IsDualWeapon(a) && IsDualWeapon(b)));
}

} // namespace Framework::Article::Style
