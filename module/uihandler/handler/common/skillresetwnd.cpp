/*
 * Shows the numbers of a skill reset offer in a confirmation text and turns a button click into
 * the answer. SetValues fills the text; OnEvent closes the window and, on yes, sends the request
 * through the skill net handler.
 */
#include "module/uihandler/handler/common/skillresetwnd.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/operation/player.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/textbox.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Common {

void SkillResetWnd::SetValues(std::uint32_t value1, std::uint32_t value2, std::uint32_t value3, std::uint32_t value4)
{
    m_dwValues = {value1, value2, value3, value4};
    // Values 12, 30, 1 and 5000 give "12 ( 30 )" for the skill points, "1" for the count and
    // "5000" for the amount.
    const std::string text = Framework::GameHandler::Operation::Player::Text(
        0, 60, 29,
        {{"<SKILLPOINT>", Util::Format("%u ( %u )", value1, value2)},
         {"<COUNT>", Util::Format("%u", value3)},
         {"<BUYVALUE>", Util::Format("%u", value4)}});
    if (auto* textbox = FindControl<Framework::UI::Control::TextBox>(*this, "textbox"))
        textbox->SetText(text, false);
}

bool SkillResetWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    // Posted before the name is looked at, so a click on another button closes the window without
    // sending a request.
    PostMessageToKernel(new Framework::GameHandler::Message::Skill::ResetHideUI());
    if (name == "btn_yes") {
        if (auto* net = Framework::GameHandler::ISkill::INetHandler::ms_pInstance)
            net->SendReset();
    }
    return true;
}

} // namespace Framework::UIHandler::Handler::Common
