#pragma once
// The perform operations' way to a creature's articles.

#include <source_location>

#include "framework/common/check.h"
#include "share/logicobject/icreature.h"

namespace Framework::Perform::Detail {

// The creature's article of the interface; null, with a report naming the caller's line, when the
// creature lacks it.
template <typename Manager>
Manager* Need(const Framework::ICreature& creature, std::source_location caller = std::source_location::current())
{
    Manager* article = creature.GetArticleOf<Manager>();
    if (article == nullptr)
        Framework::Common::ReportCheck(caller.file_name(), static_cast<int>(caller.line()));
    return article;
}

} // namespace Framework::Perform::Detail
