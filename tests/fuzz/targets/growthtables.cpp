// The tables of classes, levels, peerages, statuses, status effects and actions, and the action
// records of the action packets. The first byte of the input picks what reads the rest: one of the
// loaders, into empty tables; or the action records, read one after another as the packets carry
// them (a record taken holds its type's length of the bytes and nothing after them).

#include <cstring>
#include <iterator>
#include <vector>

#include "share/logicobject/article/action/flyweight/container.h"
#include "share/logicobject/article/class/flyweight/container.h"
#include "share/logicobject/article/level/flyweight/container.h"
#include "share/logicobject/article/peerage/flyweight/container.h"
#include "share/logicobject/article/status/effect/flyweight/container.h"
#include "share/logicobject/article/status/flyweight/container.h"
#include "share/logicprocess/loader/article/facade.h"
#include "share/packet/actionrecord.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/tables.h"

namespace Fuzz::GrowthTables {

namespace {

using Index = Framework::Loader::Article::IFacade::Index;
namespace Article = Framework::Article;
using Packet::ActionRecord;
using Packet::ActionType;

// The tables, made for one input, with the loaders' facade.
struct Tables {
    Article::Class::Flyweight::Container classes;
    Article::Level::Flyweight::Container levels;
    Article::Peerage::Flyweight::Container peerages;
    Article::Status::Flyweight::Container statuses;
    Article::Status::Effect::Flyweight::Container effects;
    Article::Action::Flyweight::Container actions;
    Framework::Loader::Article::Facade::Provider loaders;
};

using Kind = TableKind<Tables, Index>;

// An action file: the creature word, the category index and the name in column 1 of rows 0 to 2,
// two title rows, then the entries.
std::string ActionFile()
{
    const std::vector<std::string> titles(15, "Title");
    return Sheet({{"Creature", "PC"},
                  {"Index", "2"},
                  {"Name", "Archer"},
                  titles,
                  titles,
                  {"", "", "", "text", "1.5", "2", "3", "260", "8", "9.5", "1", "0.1", "12", "-13", "14"},
                  {"3", "ATTACK", "1", "text", "1", "2", "3", "4", "5", "6", "1", "0.5", "7", "8", "9"},
                  {"", "", "2"},
                  {"300", " SKILL ", "", "x"},
                  {"5", "skill", "7"}});
}

const Kind kKinds[] = {
    {Index::PCClass,
     [] {
         return Sheet({{"class", "1", "2"},
                       {"size", "3", "260"},
                       {"name_eng", "Swordsman", "Archer"},
                       {"sex", "257", "2"},
                       {"HP_DEF", "120", "-80"},
                       {"HP_RPS", "1.5", ""},
                       {"Speed_WALK", "4.25", "5"},
                       {"EFFICIENCY", "0.5", "0.25"},
                       {"unknown", "1", "1"}});
     },
     [](Tables& t) { return t.classes.Find(1) != nullptr; }},
    {Index::Level,
     [] {
         return Sheet({{"Level", "Exp", "A", "B", "C", "D", "E", "F", "G"},
                       {"10", "1500", "1", "2", "3", "4", "5", "6", "7"},
                       {"266", "4000000000"}});
     },
     [](Tables& t) { return t.levels.Find(10) != nullptr; }},
    {Index::Peerage, [] { return Sheet({{"Peerage"}, {"5"}, {""}, {"9"}}); },
     [](Tables& t) { return t.peerages.Find(5) != nullptr; }},
    {Index::Status,
     [] {
         return Sheet({{"Code", "Name", "Icon", "Count", "Option0", "Value0", "Option1", "Value1", "Option2", "Value2",
                        "Show"},
                       {"7", "Might", "12", "1", "STAT_STR_ADD", "5", "NONE", "0", "NONE", "0", "2"},
                       {"8", "Haste", "3", "9", "SPEED_MOVE_MUL", "20", "unknown", "-10", "NONE", "0", "0"}});
     },
     [](Tables& t) { return t.statuses.Find(7) != nullptr; }},
    {Index::StatusEffect,
     [] {
         return Sheet({{"Code", "A", "B", "C", "D", "E", "F", "G", "H", "I"},
                       {"5", "1", "2", "3", "4", "5", "6", "7", "8", ""},
                       {"6", "", "2"}});
     },
     [](Tables& t) { return t.effects.Find(5) != nullptr; }},
    {Index::Action, ActionFile, [](Tables& t) { return t.actions.Find({0, 2}) != nullptr; }},
};

// Reads records one after another; each one taken moves on by its length, each one refused by a
// byte.
bool ReadRecords(std::string_view input)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    bool read = false;
    for (std::size_t at = 0; at < input.size();) {
        ActionRecord record;
        if (!record.Read(bytes + at, input.size() - at)) {
            ++at;
            continue;
        }
        const std::uint32_t length = record.GetLength();
        if (length < 12 || length > ActionRecord::kMaxLength || length > input.size() - at ||
            std::memcmp(record.byData, bytes + at, length) != 0)
            Fail("an action record taken does not hold its type's length of the bytes");
        for (std::uint32_t i = length; i < ActionRecord::kMaxLength; ++i) {
            if (record.byData[i] != 0)
                Fail("an action record keeps bytes past its type's length");
        }
        record.GetPosition();
        read = true;
        at += length;
    }
    return read;
}

// A record of each type with bytes that count up, as the packets carry it.
std::string Records()
{
    std::string bytes;
    for (std::uint8_t type = 0; type < static_cast<std::uint8_t>(ActionType::MAX); ++type) {
        ActionRecord record;
        for (std::uint32_t i = 0; i < ActionRecord::kMaxLength; ++i)
            record.byData[i] = static_cast<std::uint8_t>(i + type);
        record.SetType(static_cast<ActionType>(type));
        bytes.append(reinterpret_cast<const char*>(record.byData), record.GetLength());
    }
    return bytes + std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\xFF", 12);
}

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const std::size_t kind = static_cast<std::uint8_t>(input[0]) % (std::size(kKinds) + 1);
    if (kind == std::size(kKinds))
        return ReadRecords(input.substr(1));
    return LoadTable(kKinds[kind], input.substr(1));
}

Seeds MakeSeeds()
{
    Seeds seeds = TableSeeds(kKinds);
    seeds.push_back(static_cast<char>(std::size(kKinds)) + Records());
    return seeds;
}

} // namespace Fuzz::GrowthTables
