/*
 * Polls the ammunition in the character's hands on the time message and shows, hides and relabels
 * the window to match. The count is not stored: it is worked out anew on each such message, so a
 * change of equipment needs no notice of its own.
 */
#include "module/uihandler/handler/stackcount.h"

#include <string>

#include "module/controller/message/timemsg.h"
#include "module/ui/control/label.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/message/envwndmsg.h"
#include "share/logicobject/creature/ipc.h"
#include "share/logicprocess/perform/item.h"

namespace Framework::UIHandler::Handler::StackCount {

namespace {

constexpr const char* kLayout = "UI/Game2/ui_stackcountwnd.txt";
constexpr const char* kCountLabel = "lbl_stock";

} // namespace

StackCountWnd::StackCountWnd(Framework::Creature::IPC* character) : Base(kId, kLayout), m_pCharacter(character) {}

bool StackCountWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        UpdateCount();
        return false;
    }
    if (message->GetType() == ::Model::Message::EnvWnd::StackCount::kType) {
        Framework::UI::IWindow* window = GetWindow();
        // Setting the state it already has changes nothing but makes the window refresh. A hidden
        // or missing window is skipped, yet the message still counts as taken.
        if (window != nullptr && window->GetState().visible)
            window->SetState(window->GetState());
        return true;
    }
    return false;
}

void StackCountWnd::UpdateCount()
{
    // No character counts as no ammunition, so both cases hide the window below.
    const std::uint8_t count = m_pCharacter != nullptr ? Framework::Perform::HandAmmunitionCount(*m_pCharacter) : 0;
    if (count == 0) {
        Show(false);
        return;
    }
    Show(true);
    auto* label = FindControl<Framework::UI::Control::Label>(*this, kCountLabel);
    if (label == nullptr) {
        Show(false);
        return;
    }
    // Show sets the visibility of the root composite alone, so the label is made visible
    // separately.
    ShowComposite(*this, kCountLabel, true);
    label->SetText(std::to_string(count));
}

} // namespace Framework::UIHandler::Handler::StackCount
