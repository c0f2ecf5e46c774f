/*
 * Runs the target window and the player pop-up, which share the pop-up's logic object. The target
 * window reads name, level, kind and health from the target handlers and redraws on ticks and
 * refresh messages; its buttons open or hide the pop-up. The pop-up window passes its button
 * clicks on as action numbers and hides on a press outside it. Both windows ask the logic whether
 * the pop-up is open and keep no flag of their own.
 */
#include "module/uihandler/handler/common/targetpopwnd.h"

#include <iterator>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/operation/player.h"
#include "module/gamehandler/pcdialog.h"
#include "module/gamehandler/target.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/ui/control/label.h"
#include "module/ui/control/processbar.h"
#include "module/ui/window.h"
#include "share/logicobject/support/levelcap/iflyweight.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::IPCDialog;
using Framework::GameHandler::ITarget;

constexpr std::uint32_t kWhiteName = 0xFFFFFFFF;
// The position in this list is the action number given to Execute, so the order matters:
// "btn_follow" is entry 4 and must agree with kFollowAction.
constexpr const char* kPopUpActions[] = {"btn_trade", "btn_party", "btn_whisper", "btn_friend", "btn_follow", "btn_inviteguild"};
constexpr std::uint32_t kFollowAction = 4;

ITarget::IUIHandler* TargetUI() { return ITarget::IUIHandler::ms_pInstance; }
IPCDialog::IUIHandler* PopUp() { return IPCDialog::IUIHandler::ms_pInstance; }
bool PopUpOpen() { return PopUp() != nullptr && PopUp()->IsShown(); }
// The mouse event kinds of a button press.
constexpr std::uint32_t kLeftPress = 1, kRightPress = 3;

} // namespace

std::uint32_t TargetNameColor(std::int32_t kind, std::uint16_t targetLevel, std::uint16_t playerLevel)
{
    using Framework::Support::LevelCap::IFlyweight;
    // The comparison with AT_PC also catches the -1 that DrawName passes when there is no target
    // reference.
    if (targetLevel == 0 || kind <= Framework::ModelCenter::Model2::AT_PC || kind == Framework::ModelCenter::Model2::AT_SERVANT)
        return kWhiteName;
    IFlyweight::IContainer* bands = IFlyweight::IContainer::GetInstance();
    const IFlyweight* band = bands != nullptr ? bands->FindByLevelDiff(playerLevel, targetLevel) : nullptr;
    return band != nullptr ? band->Get()->dwColour : kWhiteName;
}

TagetPopWnd::TagetPopWnd() : Base(kId, "UI/Game2/ui_targetpop.txt")
{
    DrawName();
    DrawHealth();
    DrawButtons();
}

// The pop-up acts on the player targeted here, so it does not stay open once this window goes.
TagetPopWnd::~TagetPopWnd()
{
    if (PopUpOpen())
        PopUp()->Hide();
}

void TagetPopWnd::DrawName()
{
    auto* label = m_Check.Need<Framework::UI::Control::Label>(*this, "lbl_name");
    if (label == nullptr)
        return;
    std::string name;
    // Stays -1 without a target reference, which makes TargetNameColor answer white.
    std::int32_t kind = -1;
    std::uint16_t level = 0;
    if (TargetUI() != nullptr) {
        TargetUI()->GetName(name);
        level = TargetUI()->GetLevel();
    }
    if (ITarget::IReference::ms_pInstance != nullptr)
        kind = ITarget::IReference::ms_pInstance->GetActorKind();
    label->SetTextColor(TargetNameColor(kind, level, Framework::GameHandler::Operation::Player::Level()));
    label->SetText(Framework::ModelCenter::Model2::Actor::Info::EscapeName(name));
}

void TagetPopWnd::DrawHealth()
{
    auto* bar = m_Check.Need<Framework::UI::Control::ProcessBar>(*this, "processbar_hp");
    if (bar == nullptr)
        return;
    // This runs on every tick, so visibility is set only when the bar is really hidden.
    if (!bar->GetComposite()->GetDesc().visible)
        bar->GetComposite()->SetVisible(true);
    // The ratio is scaled to a percentage: 0.25 fills the bar to 25. Without a target handler the
    // bar is empty.
    bar->SetPercent((TargetUI() != nullptr ? TargetUI()->GetHitPointRatio() : 0.0f) * 100.0f);
}

void TagetPopWnd::DrawButtons()
{
    // All three controls must exist before one is touched; otherwise the group is left as the
    // layout has it.
    for (const char* name : {"pan_showpcpop", "btn_showpcpop", "btn_closepcpop"})
        if (m_Check.NeedComposite(*this, name) == nullptr)
            return;
    // Hidden first, so a target that is not a player leaves the whole group hidden.
    ShowComposite(*this, "pan_showpcpop", false);
    if (TargetUI() == nullptr || !TargetUI()->IsTargetPlayer())
        return;
    const bool open = PopUpOpen();
    ShowComposite(*this, "pan_showpcpop", true);
    // Exactly one of the two buttons shows, by whether the pop-up is open. The pair is updated
    // only here, at construction and on RefreshAllUI.
    ShowComposite(*this, "btn_showpcpop", !open);
    ShowComposite(*this, "btn_closepcpop", open);
}

bool TagetPopWnd::OnMessage(Framework::System::IMessage* message)
{
    namespace TM = Framework::GameHandler::Message::Target;
    switch (message->GetType()) {
    case CTimeMsg::kType:
        DrawHealth();
        // Not taken, so the tick can go on to other receivers.
        return false;
    case TM::RefreshAllUI::kType:
        DrawName();
        DrawHealth();
        DrawButtons();
        return true;
    case TM::RefreshContentsUI::kType:
        DrawHealth();
        return true;
    default:
        return false;
    }
}

bool TagetPopWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    if (name == "btn_showpcpop") {
        // The target is checked again at the click, since the buttons may have been drawn for an
        // earlier one. The click is taken even if nothing opens.
        if (TargetUI() != nullptr && TargetUI()->IsTargetPlayer() && PopUp() != nullptr)
            PopUp()->Open(TargetUI()->GetTargetId());
        return true;
    }
    if (name == "btn_closepcpop") {
        if (PopUpOpen())
            PopUp()->Hide();
        return true;
    }
    return false;
}

PcPopWnd::PcPopWnd() : Base(kId, "UI/Game2/ui_pcpopwnd.txt"), m_Words({{"follow", 0, ""}}) {}

bool PcPopWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message != nullptr && message->GetType() == CMouseEventMsg::kType) {
        const auto* mouse = static_cast<const CMouseEventMsg*>(message);
        const bool press = mouse->m_dwKind == kLeftPress || mouse->m_dwKind == kRightPress;
        const Framework::UI::IWindow* window = GetWindow();
        // The press target is looked up by id among this window's controls. A press on one of them
        // keeps the pop-up open, so the button's click can still arrive; without a built window
        // every press counts as outside.
        if (press && PopUpOpen() && (window == nullptr || window->FindById(static_cast<std::int32_t>(mouse->GetTarget())) == nullptr))
            PopUp()->Hide();
        return false;
    }
    if (m_Words.Match(message) == nullptr)
        return false;
    // Unlike the button, the console word leaves the pop-up as it is.
    if (PopUp() != nullptr)
        PopUp()->Execute(kFollowAction);
    return true;
}

bool PcPopWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t)
{
    if (type != Framework::UI::IControl::kButton || subtype != 1)
        return false;
    for (std::uint32_t action = 0; action < std::size(kPopUpActions); ++action) {
        if (name != kPopUpActions[action])
            continue;
        if (PopUp() != nullptr) {
            // The action runs before the hide, while the pop-up is still open.
            PopUp()->Execute(action);
            PopUp()->Hide();
        }
        return true;
    }
    return false;
}

} // namespace Framework::UIHandler::Handler::Common
