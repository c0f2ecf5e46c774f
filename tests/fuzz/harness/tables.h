#pragma once
// What the harnesses of the comma-separated tables share: the table builder and the sheets of
// their seeds.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "share/logicobject/support/itable.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/support/bytes_reader.h"

namespace Fuzz {

// The table builder, made at the first call and kept for the process, as the program keeps its one.
Framework::Support::ITable::IBuilder& TableBuilder();

// The sheet of the rows, as the sheet writer writes it.
std::string Sheet(std::initializer_list<std::vector<std::string>> rows);

// One table of a harness: its loader's index, the sheet of its seed, and whether the seed's rows
// were filed into the tables (Tables holds the containers and the loaders' facade).
template <typename Tables, typename Index>
struct TableKind {
    Index index;
    std::string (*seed)();
    bool (*filed)(Tables& tables);
};

// Loads the bytes with the kind's loader into tables made for them; answers whether the rows
// were filed.
template <typename Tables, typename Index>
bool LoadTable(const TableKind<Tables, Index>& kind, std::string_view bytes)
{
    TableBuilder();
    Tables tables;
    BytesReader reader{std::string(bytes)};
    tables.loaders.Load(kind.index, &reader);
    return kind.filed(tables);
}

// The seeds of the kinds: each kind's number as the first byte, then its sheet.
template <typename Tables, typename Index, std::size_t N>
Seeds TableSeeds(const TableKind<Tables, Index> (&kinds)[N])
{
    Seeds seeds;
    for (std::size_t kind = 0; kind < N; ++kind)
        seeds.push_back(static_cast<char>(kind) + kinds[kind].seed());
    return seeds;
}

} // namespace Fuzz
