/*
 * Translates the buttons of three windows into numbered actions, posted to the kernel as selection
 * or creation messages. Simple buttons go through name tables; the others are matched by hand. The
 * creation window is the only one with state: it remembers which turn button went down, and its
 * message handler polls that button until it is released. Its OK button opens the start map
 * window, whose choice is posted with the same creation message.
 */
#include "module/uihandler/handler/common/charwnd.h"

#include <string_view>
#include <utility>

#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/modelcenter/scene/scenemsg.h"
#include "module/ui/control/button.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/handlers.h"
#include "platform/debug.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

bool IsClick(std::int32_t type, std::int32_t subtype) { return type == Framework::UI::IControl::kButton && subtype == 1; }

// The second value is the action number carried by CSelectCharMsg. Action 4 is not in the table
// because it also needs a slot number.
constexpr std::pair<std::string_view, std::uint32_t> kSelectButtons[] = {
    {"btn_create_char", 0}, {"btn_logout", 1}, {"btn_connect", 2}, {"btn_delete_char", 3},
};
constexpr std::string_view kCharacterListButton = "character_list_btn_";
constexpr std::uint32_t kCharacterSlots = 6;

constexpr std::pair<std::string_view, std::uint32_t> kClassButtons[] = {
    {"btn_list_1", 4}, {"btn_list_2", 5}, {"btn_list_3", 6}, {"btn_list_4", 7},
};

void PostCreate(std::uint32_t action, std::uint32_t value = 0) { PostMessageToKernel(new CCreateCharMsg(action, value)); }

} // namespace

bool CharSelectWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (!IsClick(type, subtype))
        return false;
    for (const auto& [button, action] : kSelectButtons) {
        if (name == button) {
            PostMessageToKernel(new CSelectCharMsg(action, 0));
            return true;
        }
    }
    // The length check allows exactly one character after the prefix, so a name ending in "12" is
    // not read as slot 2.
    if (name.size() == kCharacterListButton.size() + 1 && name.starts_with(kCharacterListButton)) {
        // The cast to unsigned lets one comparison reject both sides: '5' gives 5 and passes, '6'
        // gives 6 and fails, and a character below '0' wraps to a huge number and fails.
        const std::uint32_t slot = static_cast<std::uint32_t>(name.back() - '0');
        if (slot < kCharacterSlots) {
            PostMessageToKernel(new CSelectCharMsg(4, slot));
            return true;
        }
    }
    return false;
}

bool CharSelectWnd::OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text)
{
    if (owner != kId)
        return false;
    // The box belongs to this window, so its result is taken even when it confirms nothing.
    if (result != 1 || subCode != 1)
        return true;
    // A table without the confirmation word confirms nothing: an empty box must never delete.
    const std::string word = GameText(0, 30, 27);
    if (!word.empty() && text == word && Framework::GameHandler::IModal::IUIHandler::ms_pInstance != nullptr)
        Framework::GameHandler::IModal::IUIHandler::ms_pInstance->OnAnswer(1);
    return true;
}

bool CharCreateWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    // Turning starts on subtype 0, the press, so this must stand before the click test, which
    // turns away everything but subtype 1.
    if (subtype == 0 && (name == "btn_turn_left" || name == "btn_turn_right")) {
        const bool left = name == "btn_turn_left";
        m_byTurning = left ? 1 : 2;
        PostCreate(left ? 2 : 3);
        return true;
    }
    if (!IsClick(type, subtype))
        return false;
    if (name == "btn_ok") {
        if (UI::IUIHandler::IFactory::ms_pInstance != nullptr)
            UI::IUIHandler::IFactory::ms_pInstance->Create(CharStartWnd::kId);
        return true;
    }
    if (name == "btn_back") {
        PostCreate(0);
        return true;
    }
    for (const auto& [button, action] : kClassButtons) {
        if (name == button) {
            PostCreate(action);
            return true;
        }
    }
    // These two buttons are taken without posting anything; any other name is left to others.
    return name == "btn_list_5" || name == "btn_list_6";
}

bool CharCreateWnd::OnMessage(Framework::System::IMessage* message)
{
    // A tick does not return here, because the release check below has to run on it too.
    if (message != nullptr && message->GetType() == CTimeMsg::kType)
        PostCreate(13, static_cast<const CTimeMsg*>(message)->m_dwElapsed);
    if (m_byTurning == 0)
        return false;
    Framework::UI::IControl::IComposite* composite =
        FindComposite(*this, m_byTurning == 1 ? "btn_turn_left" : "btn_turn_right");
    const auto* button =
        composite != nullptr ? dynamic_cast<const Framework::UI::Control::Button*>(composite->GetControl()) : nullptr;
    if (button == nullptr) {
        // Reported once: the turning ends with the button that cannot be watched.
        Platform::DebugTrap(composite == nullptr ? "pComposite != NULL" : "pControl != NULL");
        m_byTurning = 0;
        return false;
    }
    // The release is found by polling the button, not by an event. Clearing the flag makes action
    // 12 go out once for each turn.
    if (!button->IsPressed()) {
        PostCreate(12);
        m_byTurning = 0;
    }
    return false;
}

bool CharStartWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (!IsClick(type, subtype))
        return false;
    if (name == "btn_briken" || name == "btn_loa") {
        // The choice, 10 or 11, is posted ahead of action 1, so it is already queued when the
        // creation is asked for. The window's close goes between them.
        PostCreate(name == "btn_briken" ? 10 : 11);
        PostMessageToKernel(new Framework::GameHandler::Message::SelectCreate::HideStartMap());
        PostCreate(1);
        return true;
    }
    if (name == "btn_exit") {
        PostMessageToKernel(new Framework::GameHandler::Message::SelectCreate::HideStartMap());
        return true;
    }
    return false;
}

} // namespace Framework::UIHandler::Handler::Common
