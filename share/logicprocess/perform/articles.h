#pragma once
// The perform operations' way to a creature's articles, and their one cap of a price.

#include <cstdint>

#include "framework/common/check.h"
#include "share/logicobject/icreature.h"

namespace Framework::Perform::Detail {

// A price worked out in 64 bits as a 32-bit price: the largest 32-bit price beyond that range.
constexpr std::uint32_t CappedPrice(std::uint64_t price)
{
    return price < UINT32_MAX ? static_cast<std::uint32_t>(price) : UINT32_MAX;
}

// The number of equipment places.
constexpr std::uint8_t kSuitPlaces = 18;

// The creature's article of the interface; null, with a report naming the caller's file and line,
// when the creature lacks it. (The builtins stand in for std::source_location, which the fuzz
// build's clang lacks.)
template <typename Manager>
Manager* Need(const Framework::ICreature& creature, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    Manager* article = creature.GetArticleOf<Manager>();
    if (article == nullptr)
        Framework::Common::ReportCheck(file, line);
    return article;
}

} // namespace Framework::Perform::Detail
