#pragma once
// The names under which the split script knows a creature's numbers: the weapon that dealt the
// finishing blow, the creature's build, and the blow's direction, type and strength. A number the
// script does not know prints its complaint on the console and answers a fallback name.

#include <cstdint>
#include <string>

namespace Framework::DollStage::Doll::Human::Split {

// "short_sword", "sword", "long_sword", "spear", "mace", "axe", "bow", "cross_bow", "wand" for
// 1024, 1025, 1026, 1028, 1030, 1032, 1034, 1035, 1037, "magic" for -1; any other class prints
// "Invalid weapon class" and answers "".
std::string WeaponClassName(std::int32_t weaponClass);
// "twolimbs", "fourlimbs", "insect", "head" for 1 to 4; any other type prints
// "Invalid Monster Type" and answers "twolimbs".
std::string MonsterTypeName(std::uint8_t monsterType);
// "right_left", "left_right", "up_down", "down_up", "upright_downleft", "downright_upleft",
// "upleft_downright", "downleft_upright" for 0 to 7; any other prints "Invalid Attack Dir" and
// answers "".
std::string AttackDirectionName(std::uint32_t direction);
// "strike" for 0, "cut" for 1; any other prints "Invalid Attack Type" and answers "".
std::string AttackTypeName(std::uint32_t type);
// "normal_finish", "big_finish", "enormous_finish" for 0 to 2; any other prints
// "Invalid Finish Type" and answers "".
std::string FinishTypeName(std::uint32_t finish);

} // namespace Framework::DollStage::Doll::Human::Split
