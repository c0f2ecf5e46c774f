#pragma once
// The creature tables for tests: the four containers and the creature loader facade, beside the
// item tables.

#include <string>

#include "sheet_grid.h"
#include "item_tables.h"
#include "share/logicobject/creature/monster/flyweight/container.h"
#include "share/logicobject/creature/npc/flyweight/container.h"
#include "share/logicobject/creature/remote/flyweight/container.h"
#include "share/logicobject/creature/servant/flyweight/container.h"
#include "share/logicprocess/loader/creature/facade.h"

class CreatureTableTest : public ItemTableTest {
protected:
    using Creatures = Framework::Loader::Creature::IFacade::Index;

    // Hands the text to the creature loader of the index.
    void LoadCreatures(Creatures index, const std::string& text);

    Framework::Creature::Monster::Flyweight::Container monsters;
    Framework::Creature::Servant::Flyweight::Container servants;
    Framework::Creature::NPC::Flyweight::Container npcs;
    Framework::Creature::Remote::Flyweight::Container remotes;
    Framework::Loader::Creature::Facade::Provider creatureLoaders;
};
