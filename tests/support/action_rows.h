#pragma once
// Rows of the action table made by the tests: a creature category with its name and entries,
// each entry naming its animation file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "share/logicobject/article/action/flyweight/provider.h"
#include "share/logicobject/article/action/iflyweight.h"

namespace TestFiles {

// An entry: its key, the animation file, values 13 and 14 and the hold fraction (value 4).
struct ActionRowEntry {
    Framework::Article::Action::IFlyweight::Action::Key key;
    std::string file;
    std::int32_t value13 = 0;
    std::int32_t value14 = 0;
    float hold = 0.0f;
};

// A row of the category (creature kind, index) with the name and the entries, for the table to
// take.
inline std::unique_ptr<Framework::Article::Action::Flyweight::Provider> ActionRowOf(
    std::int32_t kind, std::uint16_t index, const std::string& name, const std::vector<ActionRowEntry>& entries)
{
    Framework::Article::Action::Header header;
    header.stCategory = {kind, index};
    header.strName = name.c_str();
    auto row = std::make_unique<Framework::Article::Action::Flyweight::Provider>();
    row->Init(header);
    for (const ActionRowEntry& made : entries) {
        Framework::Article::Action::IFlyweight::Action entry;
        entry.stKey = made.key;
        entry.strName = made.file.c_str();
        entry.nValue13 = made.value13;
        entry.nValue14 = made.value14;
        entry.fValue4 = made.hold;
        row->AddAction(entry);
    }
    return row;
}

} // namespace TestFiles
