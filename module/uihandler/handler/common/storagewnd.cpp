/*
 * Draws the storage's two pages and money, and turns clicks into requests to the storage's window
 * logic. Refresh copies the logic's state into m_Pages and m_byPage and redraws from there; it
 * runs at construction and on each RefreshAll message. The event methods change none of that copy
 * themselves: they call the logic, and the window shows a new state at the next Refresh.
 */
#include "module/uihandler/handler/common/storagewnd.h"

#include <cstdlib>

#include "module/gamehandler/inven.h"
#include "module/gamehandler/message.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/ui/control/itemslot.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/common/itemwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "share/logicobject/article/item/iflyweight.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::IInven;
using Framework::GameHandler::IStorage;

// Looked up anew at each use and may be null, so callers check it first.
IStorage::IUIHandler* Keeper() { return IStorage::IUIHandler::ms_pInstance; }

} // namespace

StorageWnd::StorageWnd() : Base(kId, "UI/Game2/ui_storagewnd.txt") { Refresh(); }

bool StorageWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message != nullptr && message->GetType() == Framework::GameHandler::Message::Storage::RefreshAll::kType)
        Refresh();
    return false;
}

bool StorageWnd::OnClose()
{
    // The request goes out only while the storage is shown; false tells the caller that nothing
    // was asked.
    if (Keeper() == nullptr || !Keeper()->IsShown())
        return false;
    Keeper()->CQ_Close();
    return true;
}

bool StorageWnd::OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text)
{
    if (owner != kId)
        return false;
    // Other answers of this window's boxes do nothing but still count as taken. Text that
    // ReadAmount turns down is refused with a notice, and no money is requested.
    if (result == 1 && subCode == kWithdraw && Keeper() != nullptr) {
        if (const std::optional<std::uint32_t> amount = ReadAmount(text))
            Keeper()->CQ_LOADMONEY(*amount);
        else
            RefuseTyped(text, kMoreThanAnAmount, kMostAmount);
    }
    return true;
}

bool StorageWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    using Framework::UI::IControl;
    IStorage::IUIHandler* keeper = Keeper();
    if (keeper == nullptr)
        return false;
    switch (type) {
    case IControl::kButton:
        if (subtype != 1)
            return false;
        if (name == "btn_exit") {
            keeper->CQ_Close();
            return true;
        }
        if (name == "btn_tab0" || name == "btn_tab1") {
            // Only the logic's page changes here; m_byPage and the button checks follow in
            // Refresh.
            keeper->SetPage(name == "btn_tab0" ? 0 : 1);
            return true;
        }
        if (name == "btn_payment")
            OpenMessageBox("ui_paymentmoney.txt", kWithdrawFamily, kWithdraw, kId);
        return false;
    case IControl::kItemSlot: {
        IInven::IUIHandler* inventory = IInven::IUIHandler::ms_pInstance;
        const Framework::Article::IItem* held = inventory != nullptr ? inventory->GetCursorItem() : nullptr;
        // The held item's row gives its width and height in cells, which CellUnderPointer needs to
        // find the target cell. With no item on the cursor the click does nothing.
        const Framework::Article::Item::STOCK* row = held != nullptr ? held->GetRow() : nullptr;
        if (subtype == 1 && name == "slotitem" && row != nullptr) {
            const IInven::BagPlace cell = CellUnderPointer(parameter, m_byPage, row->byWidth, row->byHeight);
            keeper->CQ_Change({m_byPage, cell.byX, cell.byY});
        }
        return false;
    }
    case IControl::kItem: {
        // A name such as "slotitem_3_2" yields three parts, and the request goes out for column 3,
        // row 2 of the page shown.
        const std::vector<std::string> parts = SplitName(name);
        if (subtype != 1 || parts.size() != 3 || parts[0] != "slotitem")
            return false;
        keeper->CQ_Change({m_byPage, static_cast<std::uint8_t>(std::atoi(parts[1].c_str())),
                           static_cast<std::uint8_t>(std::atoi(parts[2].c_str()))});
        return true;
    }
    default: return false;
    }
}

void StorageWnd::Refresh()
{
    IStorage::IUIHandler* keeper = Keeper();
    // Cleared before the null check, so the window keeps no item pointers from an earlier refresh
    // when the logic is gone.
    m_Pages[0].clear();
    m_Pages[1].clear();
    if (keeper == nullptr)
        return;
    // An entry with a null item ends the walk. The mask keeps the index within the two pages: page
    // 1 stays 1, and a 2 would land in page 0.
    for (IStorage::StorageEntry entry = keeper->FirstItem(); entry.pItem != nullptr; entry = keeper->NextItem())
        m_Pages[entry.stPlace.byPage & 1].push_back({entry.pItem, entry.stPlace.byX, entry.stPlace.byY});
    m_byPage = keeper->GetPage() & 1;
    if (auto* shown = FindControl<Framework::UI::Control::Button>(*this, Util::Format("btn_tab%d", m_byPage)))
        shown->SetCheck(true);
    // The two buttons act as a pair: checking one does not clear the other here, so both are set.
    if (auto* other = FindControl<Framework::UI::Control::Button>(*this, m_byPage == 0 ? "btn_tab1" : "btn_tab0"))
        other->SetCheck(false);
    if (auto* slot = FindControl<Framework::UI::Control::ItemSlot>(*this, "slotitem")) {
        std::vector<Framework::UI::Control::ItemSlotEntry> shown;
        for (const Entry& entry : m_Pages[m_byPage])
            shown.push_back({entry.item, entry.x, entry.y, 0});
        slot->SetItems(shown, false);
    }
    if (auto* money = FindControl<Framework::UI::Control::Label>(*this, "lbl_money"))
        money->SetText(Util::FormatThousands(keeper->GetMoney()));
}

} // namespace Framework::UIHandler::Handler::Common
