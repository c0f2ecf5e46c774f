#pragma once
// What several harnesses do alike: loading the bytes of a file as a data object, loading a
// resource unit through the repository, and making seed files with the formats' own writers.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/resmanager/resource.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/support/message_drain.h"

namespace Fuzz {

// Calls take(line) for each line of the input split at '\n', in order; the bytes after a final
// '\n' (none) make no further line.
template <typename Take>
void ForEachLine(std::string_view input, Take take)
{
    std::size_t start = 0;
    while (start < input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        take(input.substr(start, end - start));
        start = end + 1;
    }
}

// Loads the bytes as a data object of the type through the data factory, as the loader does with
// a file's bytes; true when it loads. A loaded object that has a writer must save a file that
// loads again and saves the same bytes (a finding otherwise).
bool RunDataKind(Framework::DriverKernel::DataTypeId type, std::string_view input);

// Writes the input's files under the data folder (the first one under the name) and loads the
// unit of {name, type} for each type through the repository of a resource manager started for
// this input; use(unit) then reads each unit that came back, which is given back afterwards. True
// when a unit came back.
template <typename Use>
bool RunUnits(std::initializer_list<Framework::ResManager::ResourceType> types, const std::string& name,
              std::string_view input, Use use)
{
    using Framework::ResManager::IResource;
    WriteDataFiles(input, name);
    ResourceManager resources;
    bool loaded = false;
    for (const Framework::ResManager::ResourceType type : types) {
        IResource* unit = IResource::IRepository::ms_pInstance->Load({name, type});
        if (unit == nullptr)
            continue;
        loaded = true;
        use(*unit);
        IResource::IRepository::ms_pInstance->Release(unit);
    }
    return loaded;
}

// Writes the input's files under the data folder (the first one under the name), then, in a
// resource manager started for this input, makes the table with create, asks it with ask, reloads
// it, asks it again and deletes it with destroy. What the first ask answered (whether the table
// answered anything).
template <typename Table, typename Ask>
bool RunTable(const std::string& name, std::string_view input, void (*create)(), void (*destroy)(), Ask ask)
{
    WriteDataFiles(input, name);
    ResourceManager resources;
    create();
    Table& table = *Table::ms_pInstance;
    const bool answered = ask(table);
    table.Reload();
    ask(table);
    destroy();
    return answered;
}

// Preloads the key through the pre-loader, a step at a time as a loading screen does, and gives
// back what it preloaded. Every step builds a part of an entry of a file, so an input of n bytes
// that takes more than 4 n + 64 steps is a finding.
void Preload(const Framework::ResManager::ResourceKey& key, std::size_t inputSize);

// The bytes the object's writer writes; a finding when it has none.
std::string Saved(const Framework::DriverKernel::IData& data);
// The bytes of a sample file of the type as its writer writes them once loaded: a seed made by
// the format's own writer from a sample built field by field. A finding when the sample does not
// load.
std::string Resaved(Framework::DriverKernel::DataTypeId type, const std::string& sample);
// A text file of the lines, as the text writer writes it.
std::string TextFile(std::initializer_list<std::string> lines);

} // namespace Fuzz
