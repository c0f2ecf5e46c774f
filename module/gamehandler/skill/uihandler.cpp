// The skill windows' side: show and hide, their refresh, the skill on the cursor and the notice
// lines.

#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/skill/provider.h"

namespace Framework::GameHandler::Skill {

// Takes RefreshRegistry alone. Its value becomes the index of the skill on the cursor, where 0
// means none, and the cursor is then asked to redraw.
bool UIHandler::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != Message::Skill::RefreshRegistry::kType)
        return false;
    m_wCursor = static_cast<std::uint16_t>(static_cast<const Message::Skill::RefreshRegistry*>(message)->m_dwValue);
    PostMessageToKernel(new Message::Skill::RefreshCursor());
    return true;
}

void UIHandler::Show()
{
    PostMessageToKernel(new Message::Skill::ShowUI());
    m_bShown = true;
    // Opening and closing both empty the cursor, so no held skill carries over from one showing to
    // the next.
    ClearCursor();
}

void UIHandler::Hide()
{
    PostMessageToKernel(new Message::Skill::HideUI());
    m_bShown = false;
    ClearCursor();
}

void UIHandler::RefreshAll() { PostMessageToKernel(new Message::Skill::RefreshAll()); }

// Only the index is stored, and the skill is looked up on each call, so a skill no longer learned
// gives null instead of a stale pointer.
const Framework::Article::ISkill::IFlyweight* UIHandler::GetHeldSkill() const
{
    // FindLearnedSkill belongs to the concrete Handler and not to the interface, hence the cast; a
    // null handler stays null through it.
    auto* handler = dynamic_cast<Handler*>(ISkill::IHandler::ms_pInstance);
    const Framework::Article::ISkill* skill = m_wCursor != 0 && handler != nullptr ? handler->FindLearnedSkill(m_wCursor) : nullptr;
    return skill != nullptr ? skill->GetFlyweight() : nullptr;
}

void UIHandler::ShowNotice(const std::string& text)
{
    // Empty texts are dropped here, so callers need not test for them.
    if (!text.empty() && IChat::IUIHandler::ms_pInstance != nullptr)
        IChat::IUIHandler::ms_pInstance->AddLine(IChat::kSystemLine, text);
}

void ShowNotice(const std::string& text)
{
    if (ISkill::IUIHandler::ms_pInstance != nullptr)
        ISkill::IUIHandler::ms_pInstance->ShowNotice(text);
}

void UIHandler::ClearCursor()
{
    m_wCursor = 0;
    PostMessageToKernel(new Message::Skill::RefreshCursor());
}

} // namespace Framework::GameHandler::Skill
