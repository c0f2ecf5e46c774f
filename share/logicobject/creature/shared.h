#pragma once
// The parts of a row that the monster and servant tables share: the fields of sheet rows 0 to 23
// with the last sheet row's float, one attack of fifteen sheet rows, and the four defeat
// directions.

#include <cstdint>

#include "framework/common/array.h"
#include "framework/common/string.h"

namespace Framework::Creature::Shared {

// One attack. Each maximum is at least its minimum.
struct Attack {
    std::uint8_t byValueA = 0;
    std::uint16_t wMin = 0; // attack 0: the melee attack; attack 3: the second (ranged and magic) attack
    std::uint16_t wMax = 0;
    std::uint16_t wFurtherMin = 0; // attack 0: the row's pair
    std::uint16_t wFurtherMax = 0;
    std::uint8_t byValueB = 0; // attack 0: the creature's grade
    std::int32_t nValueC = 0;
    std::int32_t nValueD = 0;
    Framework::Basis::Array<7, std::int32_t> nParam;
};

// The attacks of a row: attack 0 is the melee attack, attack 3 the second attack.
using Attacks = Framework::Basis::Array<8, Attack>;
constexpr std::uint32_t kAttackRows = 15;
constexpr std::uint32_t kMeleeAttack = 0;
constexpr std::uint32_t kSecondAttack = 3;

namespace Defeat {
enum class E_DIR : std::uint32_t { FRONT, BACK, LEFT, RIGHT, MAX };
using Directions = Framework::Basis::ArrayEnum<E_DIR, std::uint16_t>;
} // namespace Defeat

// Sheet rows 0 to 23 (the resistances from rows 14, 15, 13, 16, 17) and the sheet's last row.
struct Body {
    std::uint16_t wIndex = 0; // the key
    Framework::Common::String<25> szName;
    std::int32_t nSize = 0; // its low byte is the creature's size
    std::int32_t nValue3 = 0;
    std::uint16_t wLevel = 0;
    std::int32_t nMaxHP = 0;
    std::uint16_t wHPRecovery = 0; // HP per second
    std::uint16_t wDefenseMin = 0;
    std::uint16_t wDefenseMax = 0;
    std::uint8_t byGuardRate = 0;
    std::uint8_t byGuardEfficiency = 0;
    std::uint8_t byBlockRate = 0;
    std::uint8_t byValue12 = 0;
    std::uint8_t byResistFire = 0;
    std::uint8_t byResistIce = 0;
    std::uint8_t byResistLightning = 0;
    std::uint8_t byResistPoison = 0;
    std::uint8_t byResistCurse = 0;
    std::uint8_t byValue20 = 0;
    std::uint8_t byValue21 = 0;
    float fWalkSpeed = 0.0f;
    float fValue19 = 0.0f;
    float fLast = 0.0f;
    Framework::Common::String<128> szText22;
    Framework::Common::String<25> szText23;
};

} // namespace Framework::Creature::Shared
