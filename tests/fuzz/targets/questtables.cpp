// The quest table, a quest text file and the three player-kill range tables, each read by its
// loader into empty tables from a stream as the program hands it over. The first byte of the input
// picks the loader (its value modulo the count of kKinds); the rest is the file.

#include <iterator>

#include "share/logicobject/article/chaotic/manager.h"
#include "share/logicobject/article/quest/reference.h"
#include "share/logicprocess/loader/article/facade.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/tables.h"

namespace Fuzz::QuestTables {

namespace {

using Index = Framework::Loader::Article::IFacade::Index;
namespace Quest = Framework::Article::Quest;
namespace Chaotic = Framework::Article::Chaotic;

struct Tables {
    Quest::Flyweight::Factory questRows;
    Quest::Flyweight::Reference quests;
    Quest::Text::Factory textRows;
    Quest::Text::Reference texts;
    Chaotic::PKLevelCap::Flyweight::Container caps;
    Chaotic::PKCount::Flyweight::Container counts;
    Chaotic::Flyweight::Container chaotics;
    Framework::Loader::Article::Facade::Provider loaders;
};

using Kind = TableKind<Tables, Index>;

const Kind kKinds[] = {
    {Index::Quest,
     [] { return Sheet({{"Index", "Group", "A", "B", "C"}, {"3", "1", "2", "70000", "-1"}, {"", "4"}, {"3", "9"}}); },
     [](Tables& t) { return t.quests.Find(3) != nullptr; }},
    {Index::QuestText,
     [] {
         return Sheet({{"QuestIndex", "15999"},
                       {"Text", "Message", "L1", "L2", "L3", "L4", "L5"},
                       {"", ""},
                       {"1", "11", "0", "5", "0", "6", "0"},
                       {"1", "12"},
                       {"x", "y", "7", "8", "9", "10", "11"}});
     },
     [](Tables& t) { return t.texts.Find({15999, 1}) != nullptr; }},
    {Index::PKLevelCap, [] { return Sheet({{"Index", "Min", "Max", "Unused", "Value"}, {"1", "-10", "0", "99", "3"}}); },
     [](Tables& t) { return t.caps.Find(1) != nullptr; }},
    {Index::PKCount, [] { return Sheet({{"Index", "Min", "Max", "A", "B"}, {"2", "0", "10", "7", "70000"}, {""}}); },
     [](Tables& t) { return t.counts.Find(2) != nullptr; }},
    {Index::Chaotic, [] { return Sheet({{"Index", "Min", "Max", "Value"}, {"4", "1", "50", "9"}, {"4", "x"}}); },
     [](Tables& t) { return t.chaotics.Find(4) != nullptr; }},
};

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const std::size_t kind = static_cast<std::uint8_t>(input[0]) % std::size(kKinds);
    return LoadTable(kKinds[kind], input.substr(1));
}

Seeds MakeSeeds()
{
    return TableSeeds(kKinds);
}

} // namespace Fuzz::QuestTables
