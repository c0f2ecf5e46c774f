#pragma once
// The perform operations' way to a creature's articles.

#include <cstdint>

#include "framework/common/check.h"
#include "share/logicobject/icreature.h"

namespace Framework::Perform::Detail {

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
