/*
 * Shows the servant's name, portrait, hit points and command, and passes a newly chosen command
 * back to its handler. Two panels take turns: OpenCommandList shows the list and hides the short
 * panel, and SelectCommand swaps them back. A click on a command button and the servant's own
 * message both end in SelectCommand, while the tick runs RefreshHp, which touches the bar only
 * when the values have changed. Controls are fetched through m_Check, and a step whose control is
 * missing is left out.
 */
#include "module/uihandler/handler/common/servantwnd.h"

#include "module/controller/message/timemsg.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/servant.h"
#include "module/ui/control/button.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/processbar.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

constexpr std::uint16_t kServantTexts = 400;
// Indexed by command like kButtons, so both must keep the same order. The codes have a gap:
// command 2 reads text code 4, not 3.
constexpr std::uint16_t kCommandCodes[ServantWnd::kCommands] = {1, 2, 4, 5, 6};
// The smallest maximum RefreshHp will divide by.
constexpr float kLeastHp = 0.000001f;

Framework::GameHandler::IServant::IUIHandler* Servant() { return Framework::GameHandler::IServant::IUIHandler::ms_pInstance; }

} // namespace

ServantWnd::ServantWnd() : Base(kId, "UI/Game2/ui_servantwnd.txt")
{
    SetupButtons();
    // This does more than set the display: it also sends the free command to the servant when the
    // window is made.
    SelectCommand(Framework::GameHandler::IServant::kFree);
    RefreshName();
    RefreshPortrait();
    RefreshHp();
}

void ServantWnd::SetupButtons()
{
    for (std::uint32_t command = 0; command < kCommands; ++command) {
        if (auto* button = Require<Framework::UI::Control::Button>(kButtons[command], "pButton != NULL"))
            button->SetTooltip(CommandText(command));
    }
}

void ServantWnd::RefreshName()
{
    if (auto* name = Require<Framework::UI::Control::Label>("lbl_name", "pLabel != NULL")) {
        // Stays empty without a servant handler, which clears the label.
        std::string text;
        if (Servant() != nullptr)
            Servant()->GetName(text);
        name->SetText(text);
    }
}

void ServantWnd::RefreshPortrait()
{
    if (auto* portrait = Require<Framework::UI::Control::Panel>("pan_servant", "pPanel != NULL"))
        ShowPicture(*portrait, "servant",
                    Servant() != nullptr ? Servant()->GetPortraitIndex() : Framework::GameHandler::IServant::kNoPortrait);
}

std::string ServantWnd::CommandText(std::uint32_t command)
{
    // The test guards the array: a number past the last command gives an empty text instead of a
    // read beyond its end.
    return command < kCommands ? GameText(0, kServantTexts, kCommandCodes[command]) : std::string();
}

void ServantWnd::SelectCommand(std::uint32_t command)
{
    // Only the five commands exist; any other number changes neither the window nor the servant.
    if (command >= kCommands)
        return;
    if (Framework::UI::IControl::IComposite* list = RequireComposite("pan_command"))
        list->SetVisible(false);
    if (Framework::UI::IControl::IComposite* collapsed = RequireComposite("pan_shortcommand"))
        collapsed->SetVisible(true);
    auto* current = Require<Framework::UI::Control::Panel>("pan_curcommand", "pPanel != NULL");
    auto* button = Require<Framework::UI::Control::Button>(kButtons[command], "pButton != NULL");
    if (current != nullptr && button != nullptr) {
        // The picture for the current command is borrowed from the command button's normal state,
        // so the layout alone decides it. A button without that state falls back to index 0.
        const auto& images = button->GetProperty().images;
        const auto normal = images.find(Framework::UI::kImageNone);
        ShowPicture(*current, "servant", normal != images.end() ? normal->second.index : 0);
        current->SetTooltip(CommandText(command));
    }
    // Kept outside the control test above, so the servant gets the command even when the panel or
    // the button is missing.
    if (Servant() != nullptr)
        Servant()->SetCommand(command);
}

void ServantWnd::OpenCommandList()
{
    if (Framework::UI::IControl::IComposite* list = RequireComposite("pan_command")) {
        list->SetVisible(true);
        list->Refresh();
    }
    if (Framework::UI::IControl::IComposite* collapsed = RequireComposite("pan_shortcommand"))
        collapsed->SetVisible(false);
    // Puts each button back to its normal picture, so none opens with a hover or pressed look left
    // from the last use.
    for (const char* name : kButtons) {
        if (auto* button = Require<Framework::UI::Control::Button>(name, "pButton != NULL"))
            button->ShowImageState(Framework::UI::kImageNone);
    }
}

void ServantWnd::RefreshHp()
{
    // Starting from the stored values means that, without a servant handler, the comparison below
    // finds no change and the bar keeps its last state.
    float hp = m_fHp;
    float maximum = m_fMaxHp;
    if (Servant() != nullptr)
        Servant()->GetHitPoints(hp, maximum);
    // The flag lets the very first read through even if it equals the initial 0 and 0. The exact
    // comparison is enough, as it only asks whether the same numbers came again.
    if (m_bHpRead && hp == m_fHp && maximum == m_fMaxHp)
        return;
    m_bHpRead = true;
    m_fHp = hp;
    m_fMaxHp = maximum;
    auto* bar = Require<Framework::UI::Control::ProcessBar>("bar_hp", "pComposite != NULL");
    // 30 of 120 hit points set the bar to 25. A maximum of 0 leaves the bar as it is, which avoids
    // a division by zero.
    if (bar != nullptr && maximum >= kLeastHp)
        bar->SetPercent(hp / maximum * 100.0f);
}

bool ServantWnd::OnMessage(Framework::System::IMessage* message)
{
    switch (message->GetType()) {
    case CTimeMsg::kType: RefreshHp(); return false;
    case Framework::GameHandler::Message::Servant::SelectCommand::kType:
        // The cast relies on the type number just matched by the case.
        SelectCommand(static_cast<const Framework::GameHandler::Message::Servant::SelectCommand*>(message)->m_dwCommand);
        return true;
    default: return false;
    }
}

bool ServantWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (subtype != 1)
        return false;
    if (type == Framework::UI::IControl::kPanel && name == "pan_curcommand") {
        OpenCommandList();
        return true;
    }
    if (type != Framework::UI::IControl::kButton)
        return false;
    // The position of the name in kButtons is the command number: "btn_call" selects command 2.
    for (std::uint32_t command = 0; command < kCommands; ++command) {
        if (name == kButtons[command]) {
            SelectCommand(command);
            return true;
        }
    }
    return false;
}

} // namespace Framework::UIHandler::Handler::Common
