// The effect events' tables: the first byte picks the file (0 "Effect\soundscript.csv", any other
// "Effect\modeleffect.csv") and the rest is loaded as it; every key read is then looked up, found
// and fired (there is no local player, so nothing plays), and the table is refreshed.

#include <string>

#include "module/modelcenter/eventeffect/provider.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::EffectTables {

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const bool sound = input[0] == '\0';
    WriteDataFiles(input.substr(1), sound ? "Effect/soundscript.csv" : "Effect/modeleffect.csv");
    ResourceManager resources;
    MessageDrain drain;
    Model::EventEffect::Provider events;
    events.LoadTables();
    const std::size_t count = events.GetEventCount();
    events.Refresh();
    if (events.GetEventCount() != count)
        Fail("a refresh that reads another table");
    // Nothing plays without the local player.
    if (events.FireEvent({0, 0, 0, 0, 0}) != 0)
        Fail("an event played without the local player");
    events.AddDelayedEvent({{0, 0, 0, 0, 0}, 1});
    events.UpdateDelayedEvents(1);
    if (events.GetDelayedCount() != 0)
        Fail("a delayed event left after its time");
    return count > 0;
}

Seeds MakeSeeds()
{
    const std::string sound(1, '\0');
    const std::string model(1, '\1');
    return {
        sound + "kind,a,b,c,sound,p1,p2\n12,0,0,0,5,1,300\n12,0,0,0,6,2,400\n13,1,2\n-4,4294967295,2,3,7,1,20,extra\n",
        sound + "header\n,,,,,,\nx,y,z,w,v,u,t\n99999999999,1,1,1,1,1,1\n",
        model + "kind,a,b,c,high,low,p1,p2,flag\n20,1,0,0,2,3,10,20,0\n21,1,0,0,65537,65538,10,20,257\n22,0,0,0,1,2,3,4\n",
        model + "header\n1,2,3,4,5,6,7,8,9,10,11\n-1,-1,-1,-1,-1,-1,-1,-1,-1\n",
    };
}

} // namespace Fuzz::EffectTables
