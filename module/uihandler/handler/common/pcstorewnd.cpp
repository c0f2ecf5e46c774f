/*
 * Shows a personal store from either side of the counter and passes the player's actions to the
 * store object. Buttons and cell clicks call the store directly. When the store needs a price or
 * an agreement it sends a message, the window opens a box, and OnModalResult posts the answer to
 * the kernel as a new message. Refresh rebuilds everything shown from the store's state and items,
 * at construction and on each PCStoreRefresh message, so the window keeps no store data beyond the
 * last item list.
 */
#include "module/uihandler/handler/common/pcstorewnd.h"

#include <cstdlib>
#include <optional>

#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/message.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/itemslot.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/common/chattext.h"
#include "module/uihandler/handler/common/itemwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/article/item/istore.h"

namespace Framework::UIHandler::Handler::Auction {

namespace {

using Framework::GameHandler::IAuction;
namespace AM = Framework::GameHandler::Message::Auction;

IAuction* Store() { return IAuction::ms_pInstance; }

void SetLabel(const Base& window, const char* name, const std::string& text)
{
    if (auto* label = FindControl<Framework::UI::Control::Label>(window, name))
        label->SetText(text);
}

void Enable(const Base& window, const char* name, bool enable)
{
    if (Framework::UI::IControl::IComposite* composite = FindComposite(window, name))
        composite->SetEnable(enable);
}

// The price in the box text: its leading digits (none: 0), through the item windows' amount
// reader, which refuses more than the money any buyer can hold.
std::optional<std::uint32_t> PriceOf(const std::string& text)
{
    // Text after the digits is ignored: "1500 gold" gives 1500, and "abc" gives 0 because it has
    // no leading digit. Only a number that ReadAmount refuses gives no price.
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    return digits == 0 ? std::optional<std::uint32_t>(0) : Common::ReadAmount(text.substr(0, digits));
}

// The store place of a cell "itemlist_X_Y" inside the store grid; none otherwise.
std::optional<IAuction::Place> CellPlace(const std::string& name)
{
    const std::vector<std::string> parts = Common::SplitName(name);
    // At most two characters per field keep the numbers at 99 or below, so the casts to a byte
    // further down lose nothing. Without this limit a field of 256 would turn into cell 0.
    if (parts.size() != 3 || parts[1].empty() || parts[2].empty() || parts[1].size() > 2 || parts[2].size() > 2)
        return std::nullopt;
    for (const std::string& part : {parts[1], parts[2]}) {
        for (char c : part) {
            if (c < '0' || c > '9')
                return std::nullopt;
        }
    }
    const IAuction::Place place{0, static_cast<std::uint8_t>(std::atoi(parts[1].c_str())), static_cast<std::uint8_t>(std::atoi(parts[2].c_str()))};
    // Both coordinates are unsigned, so only the upper bounds need a test.
    if (place.byX >= Framework::Article::IItem::IStore::kWidth || place.byY >= Framework::Article::IItem::IStore::kHeight)
        return std::nullopt;
    return place;
}

} // namespace

PCStoreWnd::PCStoreWnd() : Base(kId, "UI/Game2/Auction/ui_auctionwnd.txt") { Refresh(); }

bool PCStoreWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case AM::PCStoreRefresh::kType: Refresh(); return true;
    case AM::AskPrice::kType: Common::OpenMessageBox("ui_sellprice.txt", kBoxFamily, kPriceBox, kId); return true;
    case AM::AskBuy::kType: Common::OpenMessageBox("ui_buyitem.txt", kBoxFamily, kBuyBox, kId); return true;
    default: return false;
    }
}

bool PCStoreWnd::OnClose()
{
    // The window does not hide itself here; it only asks the store to close. The request counts as
    // handled even when no store exists.
    if (Store() != nullptr)
        Store()->CloseStore();
    return true;
}

bool PCStoreWnd::OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text)
{
    if (owner != kId || result != 1)
        return false;
    switch (subCode) {
    case kPriceBox:
        // A refused price posts nothing, yet the box still counts as handled.
        if (const std::optional<std::uint32_t> price = PriceOf(text))
            PostMessageToKernel(new AM::AnswerPrice(*price));
        return true;
    case kBuyBox: PostMessageToKernel(new AM::AnswerBuy()); return true;
    default: return false;
    }
}

bool PCStoreWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    using Framework::UI::IControl;
    IAuction* store = Store();
    // The store is tested once for all branches below. Without one, no event is taken.
    if (store == nullptr || subtype != 1)
        return false;
    switch (type) {
    case IControl::kButton:
        if (name == "btn_exit" || name == "btn_close") {
            store->CloseStore();
        } else if (name == "btn_open") {
            const auto* edit = FindControl<Framework::UI::Control::Edit>(*this, "edt_storename");
            store->OpenStore(edit != nullptr ? edit->GetText() : std::string());
        } else if (name == "btn_get") {
            store->TakeIncome();
        } else {
            return false;
        }
        return true;
    case IControl::kItemSlot: {
        Framework::GameHandler::IInven::IUIHandler* inventory = Framework::GameHandler::IInven::IUIHandler::ms_pInstance;
        const Framework::Article::IItem* held = inventory != nullptr ? inventory->GetCursorItem() : nullptr;
        // The size of the held item is needed to work out the target cell. With an empty cursor,
        // or an item without a row, nothing is placed, but the click is still taken.
        const auto* row = held != nullptr ? held->GetRow() : nullptr;
        if (row != nullptr) {
            const Framework::GameHandler::IInven::BagPlace cell = Common::CellUnderPointer(parameter, 0, row->byWidth, row->byHeight);
            store->StorePlace({cell.byPage, cell.byX, cell.byY});
        }
        return true;
    }
    case IControl::kItem:
        // A click on an item already in the list carries its cell in the control's name instead of
        // the pointer position. Both ways end in StorePlace, which gets just a place; a name
        // outside the grid leaves the event to others.
        if (const std::optional<IAuction::Place> place = CellPlace(name)) {
            store->StorePlace(*place);
            return true;
        }
        return false;
    default: return false;
    }
}

void PCStoreWnd::Refresh()
{
    IAuction* store = Store();
    const std::uint32_t state = store != nullptr ? store->GetState() : IAuction::kNone;
    // This state can only have come from a store, so the pointer needs no test in this branch. A
    // visitor gets the store's name and no income.
    if (state == IAuction::kBuy) {
        ShowComposite(*this, "pan_store_2", false);
        SetLabel(*this, "lbl_pcname", Common::ChatText::Escape(store->GetStoreName()));
    } else {
        // Ready offers opening the store and taking the income; Sell offers only closing it, with
        // "btn_get" disabled. In the None state the title and buttons keep what they had, and only
        // the income is written.
        if (state == IAuction::kReady || state == IAuction::kSell) {
            const bool ready = state == IAuction::kReady;
            SetLabel(*this, "lbl_pcname", GameText(0, 40, ready ? 20 : 21));
            Enable(*this, "btn_get", ready);
            ShowComposite(*this, "btn_close", !ready);
            ShowComposite(*this, "btn_open", ready);
        }
        SetLabel(*this, "lbl_imcome", Util::Format("%d", static_cast<int>(store != nullptr ? store->GetIncome() : 0)));
    }
    // The list is built from nothing each time. Its entries point to items that the window does
    // not own, so they are meant to last only until the next refresh.
    m_Items.clear();
    for (Framework::Article::IItem* item = store != nullptr ? store->FirstStoreItem() : nullptr; item != nullptr; item = store->NextStoreItem()) {
        IAuction::Place place;
        // An item for which the store finds no place is left out, since it could not be drawn in a
        // cell.
        if (store->FindStoreItem(item, place))
            m_Items.push_back({item, place, 0});
    }
    if (auto* list = FindControl<Framework::UI::Control::ItemSlot>(*this, "itemlist")) {
        std::vector<Framework::UI::Control::ItemSlotEntry> shown;
        for (const Entry& entry : m_Items)
            shown.push_back({entry.item, entry.place.byX, entry.place.byY, entry.chosen});
        list->SetItems(shown, false);
    }
}

} // namespace Framework::UIHandler::Handler::Auction
