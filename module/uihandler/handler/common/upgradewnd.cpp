/*
 * Shows the item and stone chosen for an upgrade and carries the upgrade from the button to its
 * result. The button only opens a timed box; the box's answer comes back through OnModalResult,
 * which sends the request, and the tick then polls the upgrade object until it is answered.
 * Refresh rereads the upgrade and inventory objects and is separate from that chain. Either object
 * may be absent, so each use checks for null.
 */
#include "module/uihandler/handler/common/upgradewnd.h"

#include "module/controller/message/timemsg.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/upgrade.h"
#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/ui/control.h"
#include "module/ui/control/child.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/system/util/util.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::IInven;
using Framework::GameHandler::IUpgrade;

constexpr std::int32_t kResultEvent = 22;

IUpgrade::IUIHandler* Upgrader() { return IUpgrade::IUIHandler::ms_pInstance; }

// An absent slot and a slot without an item both give null, so callers need one test for "nothing
// chosen".
const Framework::Article::IItem* ItemOf(const IUpgrade::UpgradeSlot* slot) { return slot != nullptr ? slot->pItem : nullptr; }

} // namespace

UpgradeWnd::UpgradeWnd() : ItemWnd(kId, "UI/Game2/ui_upgradewnd.txt")
{
    SetBoxTime(kBoxTime);
    Refresh();
}

bool UpgradeWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType)
        UpdateCoolTime();
    else if (message->GetType() == Framework::GameHandler::Message::Upgrade::RefreshAll::kType)
        Refresh();
    return false;
}

bool UpgradeWnd::OnClose()
{
    if (Upgrader() != nullptr)
        Upgrader()->RequestClose();
    return true;
}

bool UpgradeWnd::OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text)
{
    // A result that belongs to another window is left unhandled.
    if (owner != kId)
        return false;
    if (subCode == kProgress) {
        // Any result but 1 ends the attempt without a request and still counts as handled. The
        // upgrade object is looked up anew because it may have gone while the box was open.
        if (result == 1 && Upgrader() != nullptr)
            Upgrader()->RequestUpgrade();
        return true;
    }
    // Only these two boxes are finished by the base class; other sub-codes with this owner are
    // taken and do nothing.
    if (subCode == kSocket || subCode == kStackSplit)
        return ItemWnd::OnModalResult(owner, subCode, result, text);
    return true;
}

bool UpgradeWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    using Framework::UI::IControl;
    switch (type) {
    case IControl::kButton:
        if (subtype != 1)
            return false;
        if (name == "btn_strength")
            OpenMessageBox("ui_upgradeprogress.txt", kProgressFamily, kProgress, kId, kBoxTime);
        else if (name == "btn_exit")
            OnClose();
        else
            return false;
        return true;
    case IControl::kItemSlot:
        if (subtype != 1 || name != "slotbag")
            return false;
        PickFromBag(parameter);
        return true;
    case IControl::kItem: return OnItemCell(name, subtype);
    case IControl::kTabButton: return OnTab(name, subtype, parameter, 28);
    default: return false;
    }
}

void UpgradeWnd::UpdateCoolTime()
{
    // The cool-times run first, so they advance on ticks without an upgrade object or an answer
    // too.
    RunCoolTime();
    IUpgrade::IUIHandler* upgrader = Upgrader();
    if (upgrader == nullptr || upgrader->IsAnswered() == 0)
        return;
    // One outcome drives both effects: success gives event 101 and panel value 2, failure gives
    // 100 and 1.
    const bool succeeded = upgrader->HasSucceeded() != 0;
    PlayEventEffect(kResultEvent, succeeded ? 101 : 100, 0, 0, 0);
    Framework::UI::Control::PostPanelEffect(FindComposite(*this, "pan_effect"), kEffectScene, 1000, 0, 1, true, succeeded ? 1 : 2);
    // Clearing the answer makes the effects play once; left set, they would start again on every
    // tick.
    upgrader->SetAnswered(0);
}

void UpgradeWnd::Refresh()
{
    IUpgrade::IUIHandler* upgrader = Upgrader();
    ShowInCell("upgrade_item", upgrader != nullptr ? ItemOf(upgrader->GetUpgradeItem()) : nullptr);
    ShowInCell("stone_item", upgrader != nullptr ? ItemOf(upgrader->GetStone()) : nullptr);
    ShowMoney("lbl_cost", upgrader != nullptr ? upgrader->GetCost() : 0);
    // Without an upgrade object the button is disabled rather than left in its last state.
    if (Framework::UI::IControl::IComposite* button = FindComposite(*this, "btn_strength"))
        button->SetEnable(upgrader != nullptr && upgrader->CanUpgrade());
    IInven::IUIHandler* inventory = IInven::IUIHandler::ms_pInstance;
    ShowMoney("lbl_money", inventory != nullptr ? inventory->GetMoney() : 0);
    RefreshBag(true);
    RefreshSuit(true);
    RefreshTabs();
}

bool UpgradeWnd::IsChosen(const Framework::Article::IItem* item) const
{
    const IUpgrade::IUIHandler* upgrader = Upgrader();
    // Items are compared by address, so of two equal items in the bag only the chosen one matches.
    // The null test on the item matters: an empty slot also gives null, and a null item would
    // otherwise count as chosen.
    return item != nullptr && upgrader != nullptr && (ItemOf(upgrader->GetUpgradeItem()) == item || ItemOf(upgrader->GetStone()) == item);
}

} // namespace Framework::UIHandler::Handler::Common
