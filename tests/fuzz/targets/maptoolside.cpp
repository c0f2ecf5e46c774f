// The map editor's side files: the same bytes as an object file (".mol"), an effect file (".mel")
// and a keep-out file (".mal"), loaded by the tool objects and the keep-out cells and imported
// whole and by a rectangle into a 16 x 16 map the editor has made.

#include <string>
#include <vector>

#include "module/modelcenter/message/producermsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/system/console/commandmsg.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"
#include "tests/fuzz/harness/seeds.h"

namespace Fuzz::MaptoolSide {

namespace {

void Console(CMaptool& maptool, const std::string& word, std::vector<std::string> args)
{
    CConsoleCommandMsg command(word, std::move(args), word);
    maptool.OnMessage(&command);
}

} // namespace

bool Run(std::string_view input)
{
    const Installation& installation = Installation::Get();
    installation.Clear();
    for (const char* name : {"Data/side.mol", "Data/side.mel", "Data/side.mal"})
        installation.Write(name, input);
    ResourceManager resources;
    MessageDrain drain;
    CMaptool maptool;
    maptool.Init();
    CPDCreateMapMsg create("fuzzside.map", 16, 16);
    maptool.OnMessage(&create);

    CPDLoadObjectMsg objects("side.mol");
    maptool.OnMessage(&objects);
    CPDLoadEffectMsg effects("side.mel");
    maptool.OnMessage(&effects);
    CPDLoadAttributeMsg keepout("side.mal");
    maptool.OnMessage(&keepout);
    for (const char* name : {"side.mol", "side.mel", "side.mal"}) {
        Console(maptool, "importmap", {"3", "-2", name});
        Console(maptool, "importmapex", {"-5", "7", name, "-1", "2", "2147483647", "9"});
    }
    Console(maptool, "reverseheight", {});

    // What was read stays inside the map and its lists.
    const std::int32_t cells = 16 * 16;
    for (const std::int32_t cell : maptool.GetAttribute()->GetCells()) {
        if (cell < 0 || cell >= cells)
            Fail("a keep-out cell outside the map");
    }
    for (const std::int32_t kind : {1, 3}) {
        for (const ToolObjectEntry& entry : maptool.GetToolObjects().FindContainer(kind)->GetEntries()) {
            if (kind == 3 && entry.name.empty())
                Fail("an object without a name was placed");
        }
    }
    return !maptool.GetAttribute()->GetCells().empty() || !maptool.GetToolObjects().FindContainer(3)->GetEntries().empty() ||
           !maptool.GetToolObjects().FindContainer(1)->GetEntries().empty();
}

Seeds MakeSeeds()
{
    return {Seed::MapObjectFile(), Seed::MapEffectFile(), Seed::KeepoutFile(16, 16), Seed::KeepoutFile(32, 4)};
}

} // namespace Fuzz::MaptoolSide
