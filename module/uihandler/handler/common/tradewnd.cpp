/*
 * Puts the state of the trade and bag logic objects on the window's controls and turns clicks into
 * requests to them. Refresh rereads both objects and rewrites the controls; it runs at
 * construction, on the trade's redraw message and when a page is shown. OnEvent and OnOtherPick
 * only ask for changes and redraw nothing themselves, so an offer changes on screen with a later
 * Refresh. The code keeps no copy of the trade and looks both objects up at use, since either can
 * be absent.
 */
#include "module/uihandler/handler/common/tradewnd.h"

#include <cstdlib>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/trade.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/ui/control/itemslot.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/common/chattext.h"
#include "module/uihandler/handler/wndtools.h"
#include "share/logicobject/article/item/iflyweight.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::IInven;
using Framework::GameHandler::ITrade;

IInven::IUIHandler* Bag() { return IInven::IUIHandler::ms_pInstance; }
ITrade::IUIHandler* Deal() { return ITrade::IUIHandler::ms_pInstance; }

// The offer of one side into its grid.
template <typename Count, typename Entry>
void ShowOffer(const Framework::UI::IUIHandler& window, const char* grid, Count count, Entry entry)
{
    // An offer without items still reaches SetItems as an empty list, so the grid also learns that
    // the last item was taken back.
    std::vector<Framework::UI::Control::ItemSlotEntry> shown;
    for (std::uint32_t i = 0; i < count(); ++i) {
        const ITrade::TradeEntry offered = entry(i);
        shown.push_back({offered.pItem, offered.stPlace.byX, offered.stPlace.byY, 0});
    }
    if (auto* slot = FindControl<Framework::UI::Control::ItemSlot>(window, grid))
        slot->SetItems(shown, false);
}

// A button the layout lacks is skipped, so the rest of Refresh still runs.
void Check(const Framework::UI::IUIHandler& window, const char* button, bool check)
{
    if (auto* control = FindControl<Framework::UI::Control::Button>(window, button))
        control->SetCheck(check);
}

} // namespace

// The first Refresh fills the controls at once instead of leaving them as the layout has them
// until a redraw message comes.
TradeWnd::TradeWnd() : ItemWnd(kId, "UI/Game2/ui_tradewnd.txt") { Refresh(); }

bool TradeWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    if (message->GetType() == CTimeMsg::kType)
        RunCoolTime();
    else if (message->GetType() == Framework::GameHandler::Message::Trade::RefreshAll::kType)
        Refresh();
    return false;
}

bool TradeWnd::OnClose()
{
    if (Deal() != nullptr)
        Deal()->Close();
    return true;
}

bool TradeWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    using Framework::UI::IControl;
    IInven::IUIHandler* bag = Bag();
    ITrade::IUIHandler* deal = Deal();
    // Both objects are needed before any event is looked at, so even cell and tab events go
    // unhandled while one of them is absent.
    if (bag == nullptr || deal == nullptr)
        return false;
    switch (type) {
    case IControl::kButton:
        if (subtype != 1)
            return false;
        if (name == "btn_ok")
            deal->Ok();
        else if (name == "btn_exit")
            OnClose();
        else if (name == "btn_cancel")
            deal->Cancel();
        else if (name == "btn_drop")
            OpenMoneyBox(IInven::kTrade);
        else
            return false;
        return true;
    case IControl::kItemSlot: {
        // Only the bag and the own offer react to a click; the partner's grid "slottrader" falls
        // out here.
        if (subtype != 1 || (name != "slotbag" && name != "slotme"))
            return false;
        if (name == "slotbag") {
            PickFromBag(parameter);
            return true;
        }
        const Framework::Article::IItem* held = bag->GetCursorItem();
        const Framework::Article::Item::STOCK* row = held != nullptr ? held->GetRow() : nullptr;
        // The cursor item's width and height are needed to find the cell it covers. With no item
        // on the cursor, or no row for it, nothing is requested, yet the click counts as handled.
        if (row != nullptr) {
            const IInven::BagPlace cell = CellUnderPointer(parameter, 0, row->byWidth, row->byHeight);
            deal->RemoveItem({0, cell.byX, cell.byY});
        }
        return true;
    }
    case IControl::kItem: return OnItemCell(name, subtype);
    case IControl::kTabButton: return OnTab(name, subtype, parameter, 6);
    default: return false;
    }
}

bool TradeWnd::OnOtherPick(const std::vector<std::string>& parts)
{
    // The name must come in exactly three parts: "slotme", "3", "1" asks for the place {0, 3, 1}
    // back, the same form the grid click builds.
    if (parts.size() != 3 || parts[0] != "slotme" || Deal() == nullptr)
        return false;
    Deal()->RemoveItem({0, static_cast<std::uint8_t>(std::atoi(parts[1].c_str())), static_cast<std::uint8_t>(std::atoi(parts[2].c_str()))});
    return true;
}

void TradeWnd::Refresh()
{
    ITrade::IUIHandler* deal = Deal();
    // Without a trade object the trade's controls keep what they last showed, while the bag, the
    // equipment and the tabs below are still refreshed.
    if (deal != nullptr) {
        if (auto* label = FindControl<Framework::UI::Control::Label>(*this, "lbl_tradername"))
            label->SetText(ChatText::Escape(deal->GetPartnerName()));
        ShowMoney("lbl_tradermoney", deal->GetPartnerMoney());
        ShowMoney("lbl_mymoney", deal->GetOwnMoney());
        ShowOffer(*this, "slotme", [deal] { return deal->GetOwnCount(); }, [deal](std::uint32_t i) { return deal->GetOwnEntry(i); });
        ShowOffer(*this, "slottrader", [deal] { return deal->GetPartnerCount(); },
                  [deal](std::uint32_t i) { return deal->GetPartnerEntry(i); });
        Check(*this, "btn_confirm", deal->GetPartnerOk() != 0);
        Check(*this, "btn_myConfirm", deal->GetOwnOk() != 0);
        // The OK button's check follows the trade's own OK state, as "btn_myConfirm" does, so a
        // click alone does not decide how it looks after a refresh.
        Check(*this, "btn_ok", deal->GetOwnOk() != 0);
        ShowMoney("lbl_money", deal->GetRemainingMoney());
    }
    RefreshBag(true);
    RefreshSuit(true);
    RefreshTabs();
}

} // namespace Framework::UIHandler::Handler::Common
