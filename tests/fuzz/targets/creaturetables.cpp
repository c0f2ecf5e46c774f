// The creature tables. The first byte of the input picks the loader that reads the rest into empty
// tables: the monster, NPC, remote or servant sheet.

#include <iterator>
#include <string>

#include "share/logicobject/creature/monster/flyweight/container.h"
#include "share/logicobject/creature/npc/flyweight/container.h"
#include "share/logicobject/creature/remote/flyweight/container.h"
#include "share/logicobject/creature/servant/flyweight/container.h"
#include "share/logicprocess/loader/creature/facade.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/tables.h"
#include "tools/writers/sheet_grid.h"

namespace Fuzz::CreatureTables {

namespace {

using Index = Framework::Loader::Creature::IFacade::Index;
namespace Creature = Framework::Creature;

// The tables, made for one input, with the loaders' facade.
struct Tables {
    // Members are destroyed in reverse order, so the four containers outlive the facade declared
    // after them.
    Creature::Monster::Flyweight::Container monsters;
    Creature::Servant::Flyweight::Container servants;
    Creature::NPC::Flyweight::Container npcs;
    Creature::Remote::Flyweight::Container remotes;
    Framework::Loader::Creature::Facade::Provider loaders;
};

using Kind = TableKind<Tables, Index>;

// A row's position is what the first input byte selects: 0 monster, 1 NPC, 2 remote, 3 servant.
// Moving a row sends stored inputs to another loader. The last function of a row looks up an id
// that the row's own sheet holds.
const Kind kKinds[] = {
    {Index::Monster,
     [] {
         return CreatureSheets::Vertical(CreatureSheets::kMonsterRows, {7, 0, 3})
             .Set(1, 1, "Wolf")
             .Set(7, 1, 9)
             .Set(8, 1, 5)
             .Set(18, 1, "1.5")
             .Set(186, 3, "")
             .Text();
     },
     [](Tables& t) { return t.monsters.Find(7) != nullptr; }},
    {Index::NPC,
     [] {
         return CreatureSheets::Vertical(10, {11, 12})
             .Set(1, 1, "Smith")
             .Set(5, 1, 2)
             .Set(8, 1, 0)
             .Set(9, 1, 12)
             .Set(5, 2, 30)
             .Text();
     },
     [](Tables& t) { return t.npcs.Find(11) != nullptr; }},
    {Index::Remote,
     [] {
         // The rows are uneven: the header and row 1 have 11 cells, row 2 stops after 3 with one
         // empty, and the last runs to 18 with an index, 70000, that does not fit 16 bits.
         return Sheet({{"Index", "A", "B", "C", "Name", "E", "F", "G", "H", "Charge", "Byte"},
                       {"1", "5", "0", "0", "Arrow", "0", "0", "0", "0", "3", "9"},
                       {"2", "", "0"},
                       {"70000", "1", "0", "0", "Far", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "17"}});
     },
     [](Tables& t) { return t.remotes.Find(1) != nullptr; }},
    {Index::Servant,
     [] {
         return CreatureSheets::Vertical(CreatureSheets::kServantRows, {5})
             .Set(24, 1, 88)
             .Set(29, 1, 40)
             .Set(30, 1, 10)
             .Set(157, 1, "2.25")
             .Text();
     },
     [](Tables& t) { return t.servants.Find(5) != nullptr; }},
};

} // namespace

bool Run(std::string_view input)
{
    // Reading input[0] below needs at least one byte.
    if (input.empty())
        return false;
    // The cast keeps bytes above 127 positive where char is signed. Byte 6 gives 6 % 4 = 2, the
    // remote sheet.
    const std::size_t kind = static_cast<std::uint8_t>(input[0]) % std::size(kKinds);
    // A one-byte input is valid here and loads an empty sheet.
    return LoadTable(kKinds[kind], input.substr(1));
}

Seeds MakeSeeds()
{
    return TableSeeds(kKinds);
}

} // namespace Fuzz::CreatureTables
