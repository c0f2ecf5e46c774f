// The NPC locations of a map: the input read as the big map's "NPCLocation" table, its entries
// walked from the first, over an NPC table of one row (index 60, a shop).

#include <string>
#include <string_view>

#include "module/gamehandler/minimap/provider.h"
#include "share/logicobject/creature/npc/flyweight/container.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/tables.h"
#include "tests/support/bytes_reader.h"

namespace Fuzz::NPCLocations {

bool Run(std::string_view input)
{
    TableBuilder();
    Framework::Creature::NPC::Flyweight::Container npcs;
    Framework::Creature::NPC::Stock smith;
    smith.wIndex = 60;
    smith.szName = "Smith";
    smith.szText3 = "4";
    smith.byJobCount = 1;
    smith.stJob.SetSize(1);
    smith.stJob[0] = {0, 3};
    npcs.Insert(smith);
    Framework::GameHandler::Minimap::NPCLocation locations;
    BytesReader reader{std::string(input)};
    locations.Load(&reader);
    for (const auto* entry = locations.First(); entry != nullptr; entry = locations.Next()) {
        if (entry->dwIcon > 5)
            Fail("an icon kind above 5");
    }
    if (locations.Next() != nullptr)
        Fail("an entry past the end");
    return true;
}

Seeds MakeSeeds()
{
    return {
        "index,facing,x,y\n60,180,12.5,-3\n,90,1,1\n61,45,7,8\n",
        "index,facing,x,y\n60,0,12a,\n60,-,.5.5,--1\n",
        "\n\n,,,,\n",
    };
}

} // namespace Fuzz::NPCLocations
