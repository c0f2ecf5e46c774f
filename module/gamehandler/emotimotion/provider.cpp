/*
 * Turns emote requests into calls on the local player and tells the window to open or close
 * through kernel messages.
 */
#include "module/gamehandler/emotimotion/provider.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/util/util.h"

namespace Framework::GameHandler::EmotiMotion {

void UIHandler::Show()
{
    // Set before the message is posted, so IsShown already gives the new state when the message is
    // handled.
    m_bShown = true;
    PostMessageToKernel(new Message::EmotiMotion::ShowUI());
}

void UIHandler::Hide()
{
    m_bShown = false;
    PostMessageToKernel(new Message::EmotiMotion::HideUI());
}

void UIHandler::Play(std::int32_t motion)
{
    // These motions belong to states of the character, not to emotes.
    if (motion >= 12 && motion <= 14)
        return;
    Util::FormatDebug("Emotimotion Play %d", motion);
    using Framework::ModelCenter::Model2::IGameUser;
    // Without a game user the request is logged and then dropped.
    if (IGameUser::ms_pInstance != nullptr)
        IGameUser::ms_pInstance->Emotion(static_cast<std::uint32_t>(motion));
}

} // namespace Framework::GameHandler::EmotiMotion
