/*
 * Turns the numbers of a blow and of the creature it hit into the words the split script uses.
 * Each public function passes its own table, with a complaint and a fallback word, to one shared
 * linear search, so the lookups differ only in their data. No state is kept between calls; the one
 * side effect is a console line for a number the table lacks.
 */
#include "module/dollstage/doll/human/splitnames.h"

#include <span>

#include "module/driverkernel/idriverkernel.h"

namespace Framework::DollStage::Doll::Human::Split {

namespace {

struct SplitName {
    // Wide enough for the signed weapon class and the unsigned numbers alike: -1 stays -1, while
    // an unsigned 0xFFFFFFFF arrives as 4294967295 and cannot match it.
    std::int64_t value;
    const char* name;
};

// What a table answers for a value it does not list.
struct Unlisted {
    const char* complaint;
    const char* fallback;
};

// The numbers have gaps: 1027, for one, matches no row and takes the complaint path.
constexpr SplitName kWeaponClasses[] = {
    {1024, "short_sword"}, {1025, "sword"}, {1026, "long_sword"}, {1028, "spear"}, {1030, "mace"},
    {1032, "axe"},         {1034, "bow"},   {1035, "cross_bow"},  {1037, "wand"},  {-1, "magic"},
};
constexpr SplitName kMonsterTypes[] = {{1, "twolimbs"}, {2, "fourlimbs"}, {3, "insect"}, {4, "head"}};
constexpr SplitName kAttackDirections[] = {
    {0, "right_left"},       {1, "left_right"},       {2, "up_down"},          {3, "down_up"},
    {4, "upright_downleft"}, {5, "downright_upleft"}, {6, "upleft_downright"}, {7, "downleft_upright"},
};
constexpr SplitName kAttackTypes[] = {{0, "strike"}, {1, "cut"}};
constexpr SplitName kFinishTypes[] = {{0, "normal_finish"}, {1, "big_finish"}, {2, "enormous_finish"}};

std::string NameIn(std::span<const SplitName> table, std::int64_t value, const Unlisted& unlisted)
{
    for (const SplitName& entry : table) {
        if (entry.value == value)
            return entry.name;
    }
    // Without a kernel the complaint is dropped, but the caller still gets the fallback.
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->PrintConsole(unlisted.complaint);
    return unlisted.fallback;
}

} // namespace

std::string WeaponClassName(std::int32_t weaponClass)
{
    return NameIn(kWeaponClasses, weaponClass, {"Invalid weapon class", ""});
}

std::string MonsterTypeName(std::uint8_t monsterType)
{
    return NameIn(kMonsterTypes, monsterType, {"Invalid Monster Type", "twolimbs"});
}

std::string AttackDirectionName(std::uint32_t direction)
{
    return NameIn(kAttackDirections, direction, {"Invalid Attack Dir", ""});
}

std::string AttackTypeName(std::uint32_t type) { return NameIn(kAttackTypes, type, {"Invalid Attack Type", ""}); }

std::string FinishTypeName(std::uint32_t finish) { return NameIn(kFinishTypes, finish, {"Invalid Finish Type", ""}); }

} // namespace Framework::DollStage::Doll::Human::Split
