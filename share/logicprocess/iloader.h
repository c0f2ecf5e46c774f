#pragma once
// The loaders of the logic processes: each turns one table file into the rows of one container.

#include <cstdint>

#include "framework/storage/istorage.h"

namespace Framework {

// A table loader. Loaders keep no state between calls (the file lists excepted).
class ILoader {
public:
    virtual ~ILoader() = default;
    // Builds the table from the reader and inserts its rows into the loader's container; bad cells
    // and duplicate keys are reported and loading goes on.
    virtual void Load(Framework::IStorage::IReader* reader) = 0;
};

// A loader of a grid of bytes for one map.
class IIndexLoader {
public:
    virtual ~IIndexLoader() = default;
    // Reads the grid from the reader and files it under the map index; true when it went in.
    virtual bool Load(std::uint16_t mapIndex, Framework::IStorage::IReader* reader) = 0;
};

} // namespace Framework
