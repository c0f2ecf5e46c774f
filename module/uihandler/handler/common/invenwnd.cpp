/*
 * Connects the inventory window's controls to the inventory logic. Refresh pulls money, bag,
 * equipment, tabs and mode from that logic, while OnEvent sends clicks back to it; the bag and
 * cell work itself lies in ItemWnd. The window redraws when it is built and on the inventory's
 * refresh message, and each tick advances the cool-time display.
 */
#include "module/uihandler/handler/common/invenwnd.h"


#include "module/controller/message/timemsg.h"
#include "module/gamehandler/message.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/uihandler/handler/wndtools.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::IInven;

IInven::IUIHandler* InvenLogic() { return IInven::IUIHandler::ms_pInstance; }

// The drop button's first image of the mode (normal, then pointer over and pressed); 0 hides it,
// -1 leaves it as it is.
std::int32_t DropImage(std::uint32_t mode)
{
    switch (mode) {
    case IInven::kNormal: return 10;
    case IInven::kShop: return 0;
    case IInven::kTrade: return 90;
    case IInven::kStorage: return 70;
    default: return -1;
    }
}

} // namespace

InvenWnd::InvenWnd() : ItemWnd(kId, "UI/Game2/ui_invenwnd.txt") { Refresh(); }

bool InvenWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType) {
        // The tick is used but reported as not taken.
        RunCoolTime();
        return false;
    }
    if (message->GetType() == Framework::GameHandler::Message::Inven::RefreshAll::kType) {
        Refresh();
        return true;
    }
    return false;
}

bool InvenWnd::OnClose()
{
    IInven::IUIHandler* inventory = InvenLogic();
    return inventory != nullptr && inventory->IsWindowShown() != 0 && inventory->HideWindow();
}

bool InvenWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    using Framework::UI::IControl;
    IInven::IUIHandler* inventory = InvenLogic();
    // Without the inventory logic no event is taken, so the cases below may use the pointer
    // unchecked.
    if (inventory == nullptr)
        return false;
    switch (type) {
    case IControl::kButton:
        if (subtype != 1)
            return false;
        if (name == "btn_exit") {
            inventory->HideWindow();
            return true;
        }
        if (name == "btn_drop") {
            OpenMoneyBox(inventory->GetState());
            return true;
        }
        return false;
    case IControl::kItemSlot:
        if (subtype != 1)
            return false;
        // Taken even when the cursor holds no item, in which case PickFromBag sends nothing.
        PickFromBag(parameter);
        return true;
    case IControl::kItem: return OnItemCell(name, subtype);
    case IControl::kTabButton:
        if (subtype != 1)
            return false;
        if (name == "tab_chang_weapon" || name == "tab_chang_shield") {
            // The window's own set changes at once, before the swap is requested; the next Refresh
            // rereads it from the inventory.
            SetWeaponSet(static_cast<std::uint8_t>(parameter));
            inventory->CQSwap_Weapon(static_cast<std::uint8_t>(parameter));
            return true;
        }
        if (name == "tab_chang_bag") {
            SetShownPage(static_cast<std::uint8_t>(parameter));
            inventory->SetBagPage(static_cast<std::uint8_t>(parameter));
            return true;
        }
        return false;
    default: return false;
    }
}

void InvenWnd::Refresh()
{
    IInven::IUIHandler* inventory = InvenLogic();
    ShowMoney("lbl_money", inventory != nullptr ? inventory->GetMoney() : 0);
    // RefreshBag and RefreshSuit read the shown page and the weapon set that RefreshTabs then
    // selects, so the tabs must come last.
    RefreshBag(false);
    RefreshSuit(false);
    RefreshTabs();
    const std::int32_t image = DropImage(inventory != nullptr ? inventory->GetState() : IInven::kNormal);
    auto* drop = FindControl<Framework::UI::Control::Button>(*this, "btn_drop");
    // A negative image means a mode without a case in DropImage: the button keeps its visibility
    // and pictures.
    if (image < 0 || drop == nullptr)
        return;
    ShowComposite(*this, "btn_drop", image != 0);
    if (image == 0)
        return;
    Framework::UI::ControlProperty property;
    // Starts from the button's present properties so that only the three image indexes change. In
    // storage mode they become 70 plus the state's number.
    property.button = drop->GetProperty();
    for (std::int32_t state : {Framework::UI::kImageNone, Framework::UI::kImageOver, Framework::UI::kImageDown})
        property.button.images[state].index = image + state;
    drop->ApplyProperty(property);
}

} // namespace Framework::UIHandler::Handler::Common
