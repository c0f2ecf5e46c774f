// The item shape table: the money shapes of "Item\Money.txt" and the bare part shapes of
// "Item\default.txt", read through the repository as property files, then every shape asked for.
// The input is a multi-file input: the money file, then "Item/default.txt" and any other.

#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::ItemShapes {

bool Run(std::string_view input)
{
    WriteDataFiles(input, "Item/Money.txt");
    ResourceManager resources;
    ItemShapeTable::CItemShapeTable table;
    table.Load();
    for (const std::uint32_t amount : {0u, 9u, 10u, 999u, 10000u, 0xFFFFFFFFu})
        table.GetMoneyShape(amount);
    bool bare = false;
    for (std::uint32_t charClass = 0; charClass < 5; ++charClass) {
        for (std::uint32_t part = 0; part < 6; ++part)
            bare = !table.GetShape(charClass, part, 0).game_mesh.empty() || bare;
    }
    table.GetShape(0, 0, 7);
    return bare && !table.GetMoneyShape(5).field_mesh.empty();
}

Seeds MakeSeeds()
{
    const std::string money = TextFile({"effectid 10004", "[0]", "mesh coin.msh", "tpack coin.tpack", "pos 0 1 0",
                                        "rot X 90 y 45 Z", "scale 2", "[/0]", "[1]", "mesh coins.msh", "[/1]", "[4]",
                                        "mesh bag.msh", "tpack bag.tpack", "[3]", "tpack x"});
    const std::string bare = TextFile({"[SWD_HEL]", "game_mesh swd_hel.msh", "game_tpack swd_hel.tpack", "[/SWD_HEL]",
                                       "[SUM_BOT]", "game_mesh", "[ARC_COT]", "game_tpack arc.tpack"});
    return {JoinFiles({{"", money}, {"Item/default.txt", bare}})};
}

} // namespace Fuzz::ItemShapes
