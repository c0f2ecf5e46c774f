/*
 * Fills values into skill texts from the game's text table, and joins one such text for each cost
 * of a level that is not 0, in the order HP, MP, cool time.
 */
#include "module/uihandler/handler/skilltext.h"

#include "module/system/util/util.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler {

std::string SkillValueText(std::uint16_t code, const std::string& value)
{
    std::string text = GameText(2, 0, code);
    // The backslash is the line break and comes in with the value, so a text without "<VALUE>"
    // gets none.
    Util::ReplaceAll(text, "<VALUE>", value + "\\");
    return text;
}

// A cool time of 1500 is divided by 1000.0 and padded to four characters, giving " 1.5".
std::string SkillCostLines(const Framework::Article::ISkill::IFlyweight::Element::Level& level)
{
    std::string text;
    if (level.wHP != 0)
        text += SkillValueText(112, Util::Format("%u", static_cast<unsigned>(level.wHP)));
    if (level.wMP != 0)
        text += SkillValueText(113, Util::Format("%u", static_cast<unsigned>(level.wMP)));
    // Seconds with their tenth: a whole-second division would always show a zero tenth.
    if (level.dwCoolTick != 0)
        text += SkillValueText(114, Util::Format("%4.1f", level.dwCoolTick / 1000.0));
    return text;
}

} // namespace Framework::UIHandler::Handler
