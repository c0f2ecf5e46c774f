#pragma once
// The loaders of the creature tables. Each reads one table ("\n" rows, "," columns, trimmed). The
// monster, servant and NPC sheets are vertical: each column from column 1 describes one creature,
// sheet row r being field r of its row. The remote sheet holds one row per line from line 1, one
// field per column. Every minimum/maximum pair of a row takes its maximum cell only when that is
// not smaller than its minimum; otherwise the maximum is the minimum.

#include <cstdint>

#include "framework/storage/istorage.h"
#include "share/logicprocess/iloader.h"

namespace Framework::Loader::Creature {

// "Monster": the columns from 1 whose row 0 is not empty, sheet rows 0 to 186; an empty last row
// reads 0 without a report.
class Monster final : public Framework::ILoader {
public:
    static constexpr std::uint32_t kLastRow = 186;

    void Load(Framework::IStorage::IReader* reader) override;
};

// "Servant": as the monster sheet, with sheet rows 0 to 157.
class Servant final : public Framework::ILoader {
public:
    static constexpr std::uint32_t kLastRow = 157;

    void Load(Framework::IStorage::IReader* reader) override;
};

// "NPC": columns 1 to 249, whatever the sheet's width, whose row 0 is not empty: index, name,
// body file, text, value, the job count (at most 20; more is reported and read as 20), then the
// jobs as (kind, value) from row 6 on.
class NPC final : public Framework::ILoader {
public:
    static constexpr std::uint32_t kEndColumn = 250;

    void Load(Framework::IStorage::IReader* reader) override;
};

// "Remote": lines from 1 whose column 1 is not empty, columns 0 to 17.
class Remote final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

} // namespace Framework::Loader::Creature
