// The AI's files, loaded as the model center loads them. The first byte of the input picks the
// file that the rest stands for (its value modulo four): "PatternInfo.csv" (every file it names
// reads as one small pattern file), a pattern file (named by a fixed list), "Info.csv" or
// "AISetting.csv"; the other files are absent.
//
// One AI root serves every input: building its pools for each would cost more than the load. Each
// input loads into tables of its own (pattern tables, monster records, settings), which take the
// root's places while the input runs, so no input sees what an earlier one loaded.

#include <cstdint>
#include <memory>
#include <string>

#include "share/sequence/actor/flyweight/container.h"
#include "share/sequence/actor/pattern/provider.h"
#include "share/sequence/aisetting/provider.h"
#include "share/sequence/construct.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/support/bytes_reader.h"

namespace Fuzz::AITables {

namespace {

namespace Sequence = Framework::Sequence;

enum Kind : std::uint8_t { kPatternList, kPatternFile, kInfo, kSetting, kKinds };

const char kRule[] = "Event,Mood,Next,Action\nUNDER_ATTACK,REST,RAGE,PERSUIT\n";

// Whether the loaded tables hold what the seed of the kind files.
bool Filed(Kind kind)
{
    const Sequence::Actor::IPattern::Key key{Sequence::REST, Sequence::UNDER_ATTACK};
    switch (kind) {
    case kPatternList:
    case kPatternFile:
        return Sequence::Actor::Pattern::Flyweight::Container::ms_pInstance->Find(7)->Find(key) != nullptr;
    case kInfo:
        return Sequence::Actor::Flyweight::Container::ms_pInstance->Find(7)->Get()->PersuitRange != 0;
    default:
        return Sequence::AISetting::Provider::ms_pInstance->Setting3 != 0;
    }
}

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const auto kind = static_cast<Kind>(static_cast<std::uint8_t>(input[0]) % kKinds);
    const std::string file(input.substr(1));
    static Sequence::SquenceConstruct::Provider root;
    Sequence::Actor::Pattern::Flyweight::Container patterns;
    Sequence::Actor::Flyweight::Container infos;
    Sequence::AISetting::Provider setting;
    Sequence::SquenceConstruct::Provider::LoadTables([&](const std::string& name) -> std::unique_ptr<BytesReader> {
        if (name == "AI\\PatternInfo.csv")
            return std::make_unique<BytesReader>(kind == kPatternList ? file : "Id,File\n7,p.csv\n");
        if (name == "AI\\Info.csv")
            return kind == kInfo ? std::make_unique<BytesReader>(file) : nullptr;
        if (name == "AI\\AISetting.csv")
            return kind == kSetting ? std::make_unique<BytesReader>(file) : nullptr;
        return std::make_unique<BytesReader>(kind == kPatternFile ? file : kRule);
    });
    return Filed(kind);
}

Seeds MakeSeeds()
{
    std::string info = "Id,Explore,Sight,Persuit\n7";
    for (int column = 1; column <= 39; ++column)
        info += "," + std::to_string(column);
    info += "\n8,1,9,2\n";
    return {
        std::string(1, kPatternList) + "Id,File\n7,wolf.csv\n8,../x.csv\n,skip.csv\n",
        std::string(1, kPatternFile) + kRule + "UNDER_ATTACK,REST,FEAR,AVOID\nbogus,x,y,SUMMONS\n",
        std::string(1, kInfo) + info,
        std::string(1, kSetting) + "a,b,c,d\r\n 1 ,-2,3,4000\n",
    };
}

} // namespace Fuzz::AITables
