/*
 * Turns the packed look of a player character into the choices that dress its doll. ReadAppearance
 * decodes the bytes, and PickWeapons works on the result with an item class lookup supplied by the
 * caller. The other functions are independent rules on plain values, though EnchantLevel expects
 * the socket kind that SocketKind computes. Nothing is kept between calls, so equal input gives
 * equal output as long as the lookup answers the same.
 */
#include "module/modelcenter/model2/actor/info/dress.h"

#include <cstring>

#include "share/logicobject/article/item/iflyweight.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

namespace {

using Code = Framework::Article::Item::STOCK::E_CODE;

// Assembled byte by byte, so neither host byte order nor alignment matters: 0x34, 0x12 gives
// 0x1234.
std::uint16_t ReadWord(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

void ReplaceAll(std::string& text, char from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement that contained the searched
    // character would not loop forever.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, 1, to);
}

// Short one-handed weapons that a class-3 character draws at its own right-hand bone and that
// everyone carries on the back or side.
bool IsOneHandBlade(std::uint32_t itemClass)
{
    return itemClass == Code::SHORT_SWORD || itemClass == Code::SWORD || itemClass == Code::MACE ||
           itemClass == Code::AX || itemClass == Code::TWIN_SWORD;
}

} // namespace

Appearance ReadAppearance(const Framework::Creature::IMiniPC::Look& look)
{
    Appearance appearance;
    const std::uint8_t* shape = look.byShape;
    for (std::size_t place = 0; place < appearance.items.size(); ++place)
        appearance.items[place] = ReadWord(shape + place * 2);
    appearance.socketCounts = {shape[14], shape[15]};
    // Each hand takes eight bytes from offset 16: the right hand's slot 2 is read at 16 + 8 + 4 =
    // 28.
    for (std::size_t hand = 0; hand < 2; ++hand)
        for (std::size_t slot = 0; slot < 4; ++slot)
            appearance.sockets[hand][slot] = ReadWord(shape + 16 + hand * 8 + slot * 2);
    appearance.classByte = look.byClass;
    return appearance;
}

bool SameDress(const Framework::Creature::IMiniPC::Look& a, const Framework::Creature::IMiniPC::Look& b)
{
    return std::memcmp(a.byShape, b.byShape, sizeof a.byShape) == 0 && a.byClass == b.byClass;
}

std::string EscapeName(std::string_view name)
{
    std::string text(name);
    ReplaceAll(text, '\\', "[:BS:]");
    ReplaceAll(text, '<', "[:GT:]");
    ReplaceAll(text, '>', "[:LT:]");
    return text;
}

std::array<std::optional<HandWeapon>, 2> PickWeapons(const Appearance& appearance, const ItemClassLookup& classOf)
{
    std::array<std::optional<HandWeapon>, 2> hands;
    for (std::size_t hand = 0; hand < 2; ++hand) {
        const std::uint16_t item = appearance.items[hand];
        // An item the lookup does not know leaves the hand empty, just like item 0.
        if (item != 0 && classOf(item))
            hands[hand] = HandWeapon{item, appearance.socketCounts[hand], appearance.sockets[hand]};
    }
    // This runs after both hands are resolved, because a known left item must keep its place.
    if (hands[1] && !hands[0] && classOf(hands[1]->item) == Code::TWIN_SWORD)
        hands[0] = hands[1];
    return hands;
}

const char* WeaponBone(std::uint8_t classByte, std::uint32_t itemClass, bool rightHand, std::uint8_t style)
{
    // Ammunition comes first: for class byte 1 neither hand nor style changes its bone.
    if (classByte == 1 && itemClass == Code::ARROW)
        return "weaponB2";
    if (classByte == 1 && itemClass == Code::BOLT)
        return "Bip01 L Thigh";
    if (style != 0) {
        if (!rightHand)
            return "weaponL";
        return classByte == 3 && IsOneHandBlade(itemClass) ? "weaponR01" : "weaponR";
    }
    // Tested before the blade group, which also holds the short sword; otherwise it would hang at
    // weaponB2 or weaponS1.
    if (itemClass == Code::SHORT_SWORD)
        return "weaponB1";
    if (IsOneHandBlade(itemClass))
        return rightHand ? "weaponB2" : "weaponS1";
    switch (itemClass) {
    case Code::LONG_SWORD:
    case Code::GREAT_SWORD:
    case Code::SPEAR:
    case Code::POLEARM:
    case Code::GREAT_MACE:
    case Code::GREAT_AX:
        return "weaponB2";
    case Code::BOW:
        return "weaponS1";
    case Code::CROSS_BOW:
    case Code::STAFF:
    case Code::WAND:
    case Code::SHIELD:
        return "weaponS2";
    default:
        return "weaponB1";
    }
}

std::uint32_t MeshGrade(std::uint8_t rowGrade, bool weapon)
{
    if (rowGrade == 0)
        return 0;
    // A row grade of 5 gives 2, or 12 for a weapon.
    const std::uint32_t grade = rowGrade <= 3 ? 1 : rowGrade <= 6 ? 2 : 3;
    return weapon ? grade + 10 : grade;
}

std::uint32_t SocketKind(std::uint32_t p, std::uint32_t q)
{
    // Only the pair 2 and 2 gives 4; p = 2 with q = 1 still gives 1.
    if (p == 2)
        return q == 2 ? 4 : q;
    return q;
}

std::uint32_t EnchantLevel(std::uint8_t socketCount, std::uint32_t socketKind, std::span<const std::uint32_t> enchantValues)
{
    // One above the highest glow level, so it cannot be confused with the result for mixed values.
    constexpr std::uint32_t kNone = kMaxGlowLevel + 1;
    if (socketCount < 1 || socketCount != socketKind || enchantValues.empty())
        return kNone;
    // Values 3, 3 give 3, while 3, 5 give 6.
    for (const std::uint32_t value : enchantValues)
        if (value != enchantValues.front())
            return kMaxGlowLevel;
    return enchantValues.front();
}

} // namespace Framework::ModelCenter::Model2::Actor::Info
