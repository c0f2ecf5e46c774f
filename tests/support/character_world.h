#pragma once
// A player character that reads its whole record: the item articles' world (item_articles.h) with
// the section service, the record parser and its converter, the quest, skill, class, level, action
// and status services. Class 1 has 100 HP (10 a level) and 40 MP (5 a level), every level to 149
// takes 100 experience, and skill 7 is a passive skill of three levels.

#include "framework/section/section.h"
#include "item_articles.h"
#include "share/logicobject/article/action/state/container.h"
#include "share/logicobject/article/class/flyweight/container.h"
#include "share/logicobject/article/level/flyweight/container.h"
#include "share/logicobject/article/quest/manager.h"
#include "share/logicobject/article/status/flyweight/container.h"
#include "share/logicobject/article/status/provider.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/parser/converter/provider.h"
#include "share/logicprocess/parser/provider.h"
#include "skill_sheets.h"

class CharacterWorldTest : public ItemArticleTest {
protected:
    void SetUp() override;

    // An Info record of class 1 at level 5 on map 7, named "Hero".
    static Framework::Creature::Info Record();

    Framework::Section::Provider sections;
    Framework::Parser::Converter::Provider converter;
    Framework::Parser::Provider parser;
    Framework::Article::Quest::Factory quests;
    SkillServices skillServices;
    Framework::Article::Class::Flyweight::Container classes;
    Framework::Article::Level::Flyweight::Container levels;
    Framework::Article::Action::State::Container actionStates;
    Framework::Article::Status::Factory::Provider statusPool;
    Framework::Article::Status::Flyweight::Container statusRows;
};
