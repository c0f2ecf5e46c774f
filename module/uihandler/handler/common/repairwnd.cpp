/*
 * Shows the state of the repair feature and turns clicks into requests to its handler. A click
 * doesn't touch the window's own list of chosen items: the handler is asked, and Refresh rereads
 * everything when the refresh message comes. Bag cells, stack splitting and the tabs are left to
 * the ItemWnd base, which this class supplies with IsChosen and OnPageShown.
 */
#include "module/uihandler/handler/common/repairwnd.h"

#include <cstdlib>
#include <string>

#include "module/controller/message/timemsg.h"
#include "module/gamehandler/message.h"
#include "module/ui/control.h"
#include "module/ui/control/itemslot.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/wndtools.h"
#include "share/logicobject/article/iitem.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::IInven;
using Framework::GameHandler::IRepair;

// Read anew on each use and possibly null, so each caller tests it.
IRepair::IUIHandler* Repairer() { return IRepair::IUIHandler::ms_pInstance; }

// Turns one part of a cell name into a number: "7" gives 7, and text that doesn't start with a
// number gives 0.
std::uint8_t Number(const std::string& text) { return static_cast<std::uint8_t>(std::atoi(text.c_str())); }

} // namespace

// The base is constructed with the layout first, so Refresh can look up its controls.
RepairWnd::RepairWnd() : ItemWnd(kId, "UI/Game2/ui_repairwnd.txt") { Refresh(); }

bool RepairWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    // The tick only runs the cool-time display; the full reread waits for the refresh message,
    // since it rebuilds the lists and the grid.
    if (message->GetType() == CTimeMsg::kType)
        RunCoolTime();
    else if (message->GetType() == Framework::GameHandler::Message::Repair::RefreshAll::kType)
        Refresh();
    return false;
}

bool RepairWnd::OnClose()
{
    if (Repairer() != nullptr)
        Repairer()->RequestClose();
    return true;
}

bool RepairWnd::OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text)
{
    if (owner != kId)
        return false;
    // The stack box belongs to the base, which carries out the split. Any other box of this window
    // is taken here with no action.
    if (subCode == kStackSplit)
        return ItemWnd::OnModalResult(owner, subCode, result, text);
    return true;
}

bool RepairWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    using Framework::UI::IControl;
    IRepair::IUIHandler* repairer = Repairer();
    // With no handler nothing is taken, not even the exit button; the cases below can use the
    // pointer without a test.
    if (repairer == nullptr)
        return false;
    switch (type) {
    case IControl::kButton:
        if (subtype != 1)
            return false;
        if (name == "btn_slotRepair")
            repairer->RequestRepairMarked();
        else if (name == "btn_exit")
            OnClose();
        else
            return false;
        return true;
    case IControl::kItem: {
        // These three go to the base's cell handling. Subtype 13 is let through only for bag
        // cells, named like "slotbag_3_1", while 4 and 5 pass for a cell of any name.
        if (subtype == 13 || subtype == 4 || subtype == 5) {
            const std::vector<std::string> parts = SplitName(name);
            if (subtype == 13 && (parts.size() != 3 || parts[0] != "slotbag"))
                return false;
            return OnItemCell(name, subtype);
        }
        const std::vector<std::string> parts = SplitName(name);
        if (subtype != 1)
            return false;
        // Worn items carry one number in their name, as in "suititem_5", so two parts are expected
        // here against three for grid cells.
        if (parts.size() == 2 && parts[0] == "suititem") {
            repairer->RequestMarkSuit(Number(parts[1]), 1);
            return true;
        }
        if (parts.size() == 3 && parts[0] == "slotbag") {
            // A bag cell's name holds only its column and row; the page has to come from the one
            // now shown.
            repairer->RequestMarkBag({GetShownPage(), Number(parts[1]), Number(parts[2])}, 1);
            return true;
        }
        if (parts.size() == 3 && parts[0] == "slotRepair") {
            // The grid of chosen items has a single page, so the page is 0, and the two numbers
            // are the place Refresh gave the item in that grid.
            repairer->Unmark({0, Number(parts[1]), Number(parts[2])});
            return true;
        }
        return false;
    }
    case IControl::kTabButton: return OnTab(name, subtype, parameter, 6);
    default: return false;
    }
}

void RepairWnd::Refresh()
{
    IRepair::IUIHandler* repairer = Repairer();
    if (auto* cost = FindControl<Framework::UI::Control::Label>(*this, "lbl_repairCost"))
        cost->SetText(std::to_string(repairer != nullptr ? repairer->GetRepairCost() : 0u));
    m_Chosen.clear();
    // The walk ends at the first entry without an item. With no handler the empty entry ends it at
    // once, and the grid is then shown empty.
    for (IRepair::RepairEntry entry = repairer != nullptr ? repairer->FirstRepairItem() : IRepair::RepairEntry{}; entry.pItem != nullptr;
         entry = repairer->NextRepairItem())
        m_Chosen.push_back(entry);
    if (auto* slot = FindControl<Framework::UI::Control::ItemSlot>(*this, "slotRepair")) {
        std::vector<Framework::UI::Control::ItemSlotEntry> shown;
        for (const IRepair::RepairEntry& entry : m_Chosen)
            shown.push_back({entry.pItem, entry.stPlace.byX, entry.stPlace.byY, 0});
        slot->SetItems(shown, false);
    }
    IInven::IUIHandler* inventory = IInven::IUIHandler::ms_pInstance;
    ShowMoney("lbl_money", inventory != nullptr ? inventory->GetMoney() : 0);
    RefreshBag(true);
    RefreshSuit(true);
    RefreshTabs();
}

} // namespace Framework::UIHandler::Handler::Common
