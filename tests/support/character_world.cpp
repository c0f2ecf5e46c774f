/*
 * Fills the class, level and skill containers with the few rows the fixture's characters draw on,
 * and builds a record to match: its class 1 and level 5 both have rows from SetUp.
 */
#include "character_world.h"

#include <cstring>

#include "share/logicobject/article/iclass.h"
#include "share/logicobject/article/iskill.h"

void CharacterWorldTest::SetUp()
{
    // The base fixture is set up before any row is added on top of it.
    ItemArticleTest::SetUp();
    Framework::Article::Class::ClassRecord row;
    row.byClass = 1;
    row.nHP = 100;
    row.fHPPerLevel = 10.0f;
    row.nMP = 40;
    row.fMPPerLevel = 5.0f;
    classes.Insert(row);
    for (std::uint8_t level = 1; level < 150; ++level)
        levels.Insert({level, 100, {}});
    skillServices.rows.Insert(SkillServices::MakeRow(7, Framework::Article::ISkill::IFlyweight::TYPE_PASSIVE, 3, 0, 0, 0, 0, {}));
    // Comes last, so a test starts without the output written during setup.
    debugOutput.clear();
}

Framework::Creature::Info CharacterWorldTest::Record()
{
    // Fields not set below keep what Info's own construction gives them.
    Framework::Creature::Info info;
    Framework::Creature::InfoRecord& r = info.stRecord;
    r.EXP = 50;
    r.MONEY = 1000;
    r.STORE_MONEY = 2000;
    r.STORAGE_MONEY = 3000;
    r.HP = 120;
    r.MP = 30;
    r.STR_DEF = 11;
    r.DEX_DEF = 12;
    r.CON_DEF = 13;
    r.SPR_DEF = 14;
    r.POS_X = 10;
    r.POS_Y = 20;
    r.RETURNPOS_X = 3;
    r.RETURNPOS_Y = 4;
    r.MAPINDEX = 7;
    r.RETURN_MAPINDEX = 8;
    r.STATPOINT = 4;
    r.SKILLPOINT = 2;
    r.LEVEL = 5;
    r.PCCLASS = 1;
    r.DIRECTION = 3;
    r.RETURN_DIRECTION = 6;
    r.SKILL_CLEAR_COUNT = 1;
    std::strcpy(info.szName, "Hero");
    return info;
}
