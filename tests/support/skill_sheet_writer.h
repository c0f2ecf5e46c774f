#pragma once
// Two standard skills for tests and fuzz seeds, written with the skill file writer.

#include "item_sheets.h"
#include "skill_sheet.h"

namespace SkillSheets {
// Skill 7 "Whirl", an ACTION-CAST skill of class SWD for the sword and the shield-sword styles:
// levels 0 to 2; level 1 casts 500 ms, runs combo steps 2 to 3 (300 and 200 ms), cools 1000 ms,
// costs 10 HP, 20 MP and one item 201; level 2 asks level 1 of skill 9 and character level 20.
SkillSheet CastSkill();
// Skill 9 "Toughness", a PASSIVE skill of class ARC, levels 0 to 1: level 1 adds 30 to HP_MAX_ADD
// and 5 to STAT_STR_ADD.
SkillSheet PassiveSkill();
} // namespace SkillSheets
