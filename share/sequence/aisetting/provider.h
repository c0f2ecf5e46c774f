#pragma once
// The AI's global tuning values, read from "AISetting.csv".

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/storage/istorage.h"

namespace Framework::Sequence::AISetting {

class Provider final : public Framework::Common::Single<Provider> {
public:
    Provider() { Register(this); }
    ~Provider() { Unregister(); }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Takes Setting0 to Setting3 from row 1, columns 0 to 3 (row 0 is the header, later rows are
    // ignored); a missing row reads 0. Needs the table builder.
    void Load(Framework::IStorage::IReader* reader);

    std::int32_t Setting0 = 0;
    std::int32_t Setting1 = 0;
    // The pursuit range's shrink step, in map cells.
    std::int32_t Setting2 = 0;
    // The pursuit range's shrink interval, in milliseconds.
    std::int32_t Setting3 = 0;
};

} // namespace Framework::Sequence::AISetting
