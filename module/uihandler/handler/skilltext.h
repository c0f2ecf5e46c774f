#pragma once
// The skill texts that more than one window writes into its tool-tips: a skill text with its value
// and the use costs of a skill level.

#include <cstdint>
#include <string>

#include "share/logicobject/article/skill/iflyweight.h"

namespace Framework::UIHandler::Handler {

// The skill text (type 2, category 0) of the code with "<VALUE>" replaced by the value and a line
// break; "" without a text table.
std::string SkillValueText(std::uint16_t code, const std::string& value);

// The level's use costs as tool-tip lines: its HP cost (code 112), MP cost (113) and cool time in
// seconds with one decimal (114), each only when it is not 0.
std::string SkillCostLines(const Framework::Article::ISkill::IFlyweight::Element::Level& level);

} // namespace Framework::UIHandler::Handler
