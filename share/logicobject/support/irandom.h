#pragma once
// Random values that can replay a prepared sequence, so that two clients that prepare alike draw
// the same values. Each value is composed of three draws of the program's rand: a = rand() mod
// 4096, b = rand() mod 4096, c = rand() mod 256, value = a × 2^20 + b × 2^8 + c.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::Support {

class IRandom : public Framework::Common::Single<IRandom> {
public:
    virtual ~IRandom() = default;
    // Composes count values into the table, which replaces any earlier one (0: no table). True.
    virtual bool Prepare(std::uint32_t count) = 0;
    // Moves the table's cursor to n modulo the count; false (and nothing changes) without a table.
    virtual bool Seed(std::uint32_t n) = 0;
    // The table's value at the cursor, the cursor moving on cyclically; without a table a freshly
    // composed value.
    virtual std::uint32_t Next() = 0;
    // first when first >= last, else first + Next() modulo (last - first).
    virtual std::uint32_t Range(std::uint32_t first, std::uint32_t last) = 0;
};

} // namespace Framework::Support
