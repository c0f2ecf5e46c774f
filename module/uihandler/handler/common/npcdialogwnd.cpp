/*
 * Shows the current page of an NPC dialog and passes the player's choice back to the dialog
 * feature. The page itself is not kept here: Refresh reads it anew on construction and on each
 * refresh message, and turns it into one marked-up string for the text box.
 */
#include "module/uihandler/handler/common/npcdialogwnd.h"

#include <vector>

#include "module/gamehandler/message.h"
#include "module/gamehandler/npcdialog.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/textbox.h"
#include "module/uihandler/handler/wndtools.h"
#include "platform/debug.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::INPCDialog;

INPCDialog::IUIHandler* DialogUI() { return INPCDialog::IUIHandler::ms_pInstance; }

} // namespace

// Appends each answer as @text=value, so a page "Hello" with answers Yes 1 and No 2 becomes
// "Hello@Yes=1@No=2".
std::string DialogPageText(const INPCDialog& page)
{
    std::string text = page.GetText();
    const std::uint32_t count = page.GetAnswerCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        const INPCDialog::Answer& answer = page.GetAnswer(i);
        text += '@';
        text += answer.strText;
        text += '=';
        text += Util::Format("%u", answer.dwValue);
    }
    return text;
}

DialogWnd::DialogWnd() : Base(kId, "UI/Game2/ui_dialog.txt") { Refresh(); }

void DialogWnd::Refresh()
{
    if (GetWindow() == nullptr)
        return;
    auto* textbox = FindControl<Framework::UI::Control::TextBox>(*this, "textbox");
    if (textbox == nullptr) {
        // The trap fires only once per window, however often a refresh comes.
        if (!m_bReported)
            Platform::DebugTrap("textbox");
        m_bReported = true;
        return;
    }
    const INPCDialog* page = DialogUI() != nullptr ? DialogUI()->GetDialog() : nullptr;
    // Without a dialog or page the text box is emptied, so no old page stays on screen.
    textbox->SetText(page != nullptr ? DialogPageText(*page) : std::string(), true);
}

bool DialogWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message->GetType() != Framework::GameHandler::Message::NPCDialog::RefreshAll::kType)
        return false;
    Refresh();
    return true;
}

bool DialogWnd::OnClose()
{
    INPCDialog::IUIHandler* dialog = DialogUI();
    // Not taken when no dialog is shown, so the close request can go elsewhere.
    if (dialog == nullptr || !dialog->IsShown())
        return false;
    dialog->CloseDialog();
    return true;
}

bool DialogWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    INPCDialog::IUIHandler* dialog = DialogUI();
    if (name == "btn_exit") {
        if (dialog != nullptr)
            dialog->CloseDialog();
        return true;
    }
    std::vector<std::string> fields;
    Util::Split(name, fields, "_");
    // Answer buttons carry their number in the name: "3_select" splits into "3" and "select" and
    // chooses 3.
    if (fields.size() >= 2 && fields[1] == "select" && dialog != nullptr)
        dialog->Choose(static_cast<std::uint32_t>(Util::ToInt(fields[0])));
    // Every button click is taken, even one whose name matches nothing.
    return true;
}

} // namespace Framework::UIHandler::Handler::Common
