// The background sound table "bgsound.csv": any bytes loaded as the table, then every key played,
// left past its longest pause and stopped.

#include <string>

#include "module/modelcenter/systemmodel/eventsound.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::BgSound {

bool Run(std::string_view input)
{
    WriteDataFiles(input, CEventSound::kTable);
    ResourceManager resources;
    MessageDrain drain;
    CEventSound sound;
    sound.Load();
    for (const auto& [key, row] : sound.GetTable()) {
        sound.Command(CEventSound::kPlay, key);
        if (sound.GetWait() < CEventSound::kShortestWait || sound.GetWait() > CEventSound::kShortestWait + CEventSound::kWaitSpread)
            Fail("a pause outside five to ten minutes");
        sound.Tick(CEventSound::kShortestWait + CEventSound::kWaitSpread + row.extraWait + 1);
        sound.Command(CEventSound::kStop, key);
        if (sound.GetWait() != 0)
            Fail("a replay left pending after the stop");
    }
    return !sound.GetTable().empty();
}

Seeds MakeSeeds()
{
    return {
        "9999,login.ogg,0,1\n9999,other.ogg,5,5\n12,field.ogg,30000,2\n13,once.ogg,0,0\n",
        "14,wide.ogg,65537,-1,extra\n15,short.ogg,1\nx,zero.ogg,y,z\n",
        "\n,,,\n",
    };
}

} // namespace Fuzz::BgSound
