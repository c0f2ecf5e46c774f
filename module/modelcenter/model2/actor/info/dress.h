#pragma once
// The rules that dress a player character's doll from its look: the equipment of each place, which
// weapon each hand shows and at which bone, the grade of an item's meshes and the enchant level
// of a weapon's glow. Also the name a character shows over its head.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "share/logicobject/creature/iminipc.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

// A character's look read field by field.
struct Appearance {
    // Equipment places: 0 left hand, 1 right hand, 2 to 6 the armour places. 0 is an empty place.
    std::array<std::uint16_t, 7> items = {};
    // Per hand (0 left, 1 right): the socket count and the items set into the sockets.
    std::array<std::uint8_t, 2> socketCounts = {};
    std::array<std::array<std::uint16_t, 4>, 2> sockets = {};
    std::uint8_t classByte = 0;
};

// Reads the look's shape record (seven item numbers, two socket counts, four socket items per
// hand, all little-endian) and its class.
Appearance ReadAppearance(const Framework::Creature::IMiniPC::Look& look);

// Two looks dress a doll the same when their shape record and class are equal (the look's last
// byte does not dress anything).
bool SameDress(const Framework::Creature::IMiniPC::Look& a, const Framework::Creature::IMiniPC::Look& b);

// The name with every backslash replaced by "[:BS:]", then every "<" by "[:GT:]" and every ">" by
// "[:LT:]": the window text layer turns "[:GT:]" back into "<" and "[:LT:]" into ">".
std::string EscapeName(std::string_view name);

// One hand's weapon: its item number and the socket data it shows.
struct HandWeapon {
    std::uint16_t item = 0;
    std::uint8_t socketCount = 0;
    std::array<std::uint16_t, 4> sockets = {};
};

// The item class of an item number; nothing for an empty place or an unknown item.
using ItemClassLookup = std::function<std::optional<std::uint32_t>(std::uint16_t item)>;

// The weapons both hands show (index 0 left, 1 right); an empty optional for a hand without a
// known item. A twin sword in the right hand with nothing known in the left shows in both hands,
// each with the right weapon's socket data.
std::array<std::optional<HandWeapon>, 2> PickWeapons(const Appearance& appearance, const ItemClassLookup& classOf);

// The bone at which a hand's weapon hangs, for the character's class byte, the weapon's item
// class, the hand and the weapon style (0 carried, other values drawn).
const char* WeaponBone(std::uint8_t classByte, std::uint32_t itemClass, bool rightHand, std::uint8_t style);

// The mesh grade of an equipment item from its row's grade: 0 stays 0, 1 to 3 give 1, 4 to 6 give
// 2, 7 and above 3; a weapon adds 10 to a non-zero grade.
std::uint32_t MeshGrade(std::uint8_t rowGrade, bool weapon);

// The socket kind of an item from its two row columns p and q.
std::uint32_t SocketKind(std::uint32_t p, std::uint32_t q);

// The enchant level of a hand's weapon: 7 (no glow) unless the hand's socket count equals the
// weapon's socket kind and is at least 1; then the common enchant value of the socket items
// given, 6 when they differ, 7 when there are none.
std::uint32_t EnchantLevel(std::uint8_t socketCount, std::uint32_t socketKind, std::span<const std::uint32_t> enchantValues);

// The highest enchant level that shows a glow.
constexpr std::uint32_t kMaxGlowLevel = 6;

} // namespace Framework::ModelCenter::Model2::Actor::Info
