#pragma once
// The loaders of the support tables. Each reads one table ("\n" rows, "," columns, trimmed) whose
// row 0 holds the column titles, converts rows 1 to the last (skipping those whose column 0 is
// empty, except Combo) and inserts them into its container.

#include "framework/storage/istorage.h"
#include "share/logicprocess/iloader.h"

namespace Framework::Loader::Support {

// "Combo": columns 0 to 7, each cut to a byte.
class Combo final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// Nothing fills the direction table: loads nothing.
class Direction final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader*) override {}
};

// "Teleport": index, title code, the count of destinations (at most 8; a larger count is reported
// and cut to 8), then five columns per destination from column 3 on.
class Teleport final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// "StartPoint": three unsigned 16-bit values.
class StartPoint final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// "Location": index, name, then map, x, y and a further value.
class Location final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// "Map" (the file "maplist.csv"): the map list's 33 columns; angles are written in degrees.
class Map final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// "LevelCap": index, the band's bounds, a value, two flags and the colour's red, green and blue.
class LevelCap final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

// "ItemUpgrade": the item class by its name (an unknown name is reported and stored as 0), the
// key value, the material and three values.
class ItemUpgrade final : public Framework::ILoader {
public:
    // The report of an item class name not in the table.
    static constexpr int kLineUnknownClass = 117;

    void Load(Framework::IStorage::IReader* reader) override;
};

} // namespace Framework::Loader::Support
