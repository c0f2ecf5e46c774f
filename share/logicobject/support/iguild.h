#pragma once
// Five guild constants from the table "GuildData" (the values in column 1 of rows 0 to 4). The
// client creates the service but neither loads nor reads it.

#include <array>
#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"

namespace Framework::Support {

class IGuild : public Framework::Common::Single<IGuild> {
public:
    using Values = std::array<std::int32_t, 5>;

    virtual ~IGuild() = default;
    // The five values, 0 until loaded.
    virtual const Values* Get() const = 0;
    // Value i is the integer in cell (i, 1).
    virtual void Load(Framework::IStorage::IReader* reader) = 0;
};

} // namespace Framework::Support
