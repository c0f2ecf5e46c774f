#pragma once
// Option codes: the effects of item options, statuses and skill levels on a creature's derived
// values. The tables name an option by a word; the loaders turn it into its code, which indexes
// the option totals (kTotals sums). The codes leave gaps.

#include <cstdint>
#include <optional>

#include "framework/common/catalogue.h"
#include "share/logicprocess/loader/words.h"

namespace Framework::Loader::Option {

enum Code : std::uint16_t {
    NONE = 0, // known to the status table only
    STAT_STR_ADD = 1,
    STAT_DEX_ADD = 2,
    STAT_CON_ADD = 3,
    STAT_SPR_ADD = 4,
    HP_MAX_ADD = 8,
    HP_MAX_MUL = 9,
    HP_RECOVERY_ADD = 10,
    HP_RECOVERYRATE_MUL = 11,
    HP_DECREASE_ADD = 12,
    HP_DECREASERATE_MUL = 13,
    MP_MAX_ADD = 16,
    MP_MAX_MUL = 17,
    MP_RECOVERY_ADD = 18,
    MP_RECOVERYRATE_MUL = 19,
    MP_DECREASE_ADD = 20,
    MP_DECREASERATE_MUL = 21,
    RESIST_FIRE_ADD = 24,
    RESIST_ICE_ADD = 25,
    RESIST_LIGHTNING_ADD = 26,
    RESIST_POISON_ADD = 27,
    RESIST_CURSE_ADD = 28,
    DAMAGE_MINPHYSICAL_ADD = 32,
    DAMAGE_MAXPHYSICAL_ADD = 33,
    DAMAGE_PHYSICAL_MUL = 34,
    DAMAGE_MINMAGICAL_ADD = 35,
    DAMAGE_MAXMAGICAL_ADD = 36,
    DAMAGE_MAGICAL_MUL = 37,
    SPEED_ATTACK_MUL = 40,
    SPEED_CASTING_MUL = 41,
    SPEED_COOLTIME_MUL = 42,
    SPEED_MOVE_MUL = 43,
    RATING_ATTACK_ADD = 48,
    RATING_CRITICAL_ADD = 49,
    RATING_BLOCKING_ADD = 50,
    DAMAGERATE_FIRE_ADD = 56,
    DAMAGERATE_ICE_ADD = 57,
    DAMAGERATE_LIGHTNING_ADD = 58,
    DAMAGERATE_POISON_ADD = 59,
    DAMAGERATE_CURSE_ADD = 60,
    DAMAGERATE_CRITICAL_ADD = 61,
    SIZEDAMAGERATE_SMALL_ADD = 64,
    SIZEDAMAGERATE_NORMAL_ADD = 65,
    SIZEDAMAGERATE_LARGE_ADD = 66,
    SIZEDAMAGERATE_BOSS_ADD = 67,
    SIZEDAMAGERATE_UNDEAD_ADD = 68,
    DEFENSE_MIN_ADD = 72,
    DEFENSE_MAX_ADD = 73,
    DEFENSE_MUL = 74,
    DEFENSE_DEFEATRATE_MUL = 75,
    REFLECT_DAMAGEHP_MUL = 80,
    REFLECT_DAMAGEHP_ADD = 81,
    REFLECT_DAMAGEMP_MUL = 82,
    REFLECT_DAMAGEMP_ADD = 83,
    DAMAGEADD_FIRE_ADD = 88,
    DAMAGEADD_ICE_ADD = 89,
    DAMAGEADD_LIGHTNING_ADD = 90,
    DAMAGEADD_POISON_ADD = 91,
    DAMAGEADD_CURSE_ADD = 92,
};

// The number of option sums; every code is below it.
inline constexpr std::uint32_t kTotals = 104;

struct Word {
    const char* text;
    Code code;
};

// Every word with its code, in code order; "NONE" comes first.
extern const Word kWords[59];

// The words a loader knows, looked up exactly (case counts, blanks count). The status loader's
// set holds "NONE"; the item option and skill loaders' sets do not.
class Names {
public:
    enum class Set { WithNone, WithoutNone };

    explicit Names(Set set);
    Names(const Names&) = delete;
    Names& operator=(const Names&) = delete;

    // The code of the word; none for a word not in the set (a text of 256 or more characters
    // never is).
    std::optional<std::uint16_t> Find(const char* word);
    // The number of words in the set.
    std::uint32_t Count() const { return m_Words.Count(); }

private:
    Words<Framework::Common::Catalogue::WordTable> m_Words;
};

} // namespace Framework::Loader::Option
