/*
 * Fills in two fixed skill sheets, one cast and one passive, whose numbers tests can rely on.
 */
#include "skill_sheet_writer.h"

namespace SkillSheets {

SkillSheet CastSkill()
{
    SkillSheet sheet;
    sheet.index = 7;
    sheet.name = "Whirl";
    sheet.type = "ACTION-CAST";
    sheet.target = "1 2";
    sheet.styles = {"SWORD", "SHIELD_SWORD"};
    // Indexed by combo step: steps 2 and 3 take 300 and 200 ms, together the 500 ms cast.
    sheet.comboTicks = {0, 0, 300, 200};
    SkillSheet::Level first;
    first.sp = 1;
    first.cast = 500;
    first.cool = 1000;
    first.firstCombo = 2;
    first.lastCombo = 3;
    first.hp = 10;
    first.mp = 20;
    first.itemCode = 201;
    first.itemCount = 1;
    // Copied once first is complete, so level 2 keeps its cast, cooldown and costs.
    SkillSheet::Level second = first;
    second.sp = 2;
    second.pcLevel = 20;
    second.needs = {{9, 1}};
    // The position is the level number, so a default entry fills level 0.
    sheet.levels = {SkillSheet::Level{}, first, second};
    return sheet;
}

SkillSheet PassiveSkill()
{
    SkillSheet sheet;
    sheet.index = 9;
    sheet.name = "Toughness";
    sheet.type = "PASSIVE";
    sheet.pcClass = "ARC";
    sheet.target = "0";
    sheet.action = "PREPARE";
    SkillSheet::Level first;
    first.sp = 1;
    first.options = {{"HP_MAX_ADD", 30}, {"STAT_STR_ADD", 5}};
    sheet.levels = {SkillSheet::Level{}, first};
    return sheet;
}

} // namespace SkillSheets
