#pragma once
// The sums of a creature's option values by option code, filled from its items, statuses and
// passive skills and read by its state computation.

#include <cstdint>

#include "share/logicprocess/loader/optioncode.h"

namespace Framework::Article {

struct OptionTotals {
    static constexpr std::uint32_t kCount = Framework::Loader::Option::kTotals;

    // Adds the value to the sum of the code (wrapping like 32-bit arithmetic); a code of kCount or
    // more has no sum and is passed over.
    void Add(std::uint32_t code, std::int32_t value)
    {
        if (code < kCount)
            nTotal[code] = static_cast<std::int32_t>(static_cast<std::uint32_t>(nTotal[code]) + static_cast<std::uint32_t>(value));
    }

    // Adds every sum of the other totals into this one's.
    void Add(const OptionTotals& other)
    {
        for (std::uint32_t code = 0; code < kCount; ++code)
            Add(code, other.nTotal[code]);
    }

    std::int32_t nTotal[kCount] = {};
};

} // namespace Framework::Article
