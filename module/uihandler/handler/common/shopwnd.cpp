/*
 * Shows the goods of the open shop one tab at a time and turns clicks into buy and sell requests.
 * ShowTab copies the entries of one page into m_Goods; a click on a cell notes its place in
 * m_Pending, and Buy later finds the entry of m_Goods at that place. Whether the cursor holds an
 * item decides if a click means selling or buying. Confirmed trades go through a message box whose
 * answer comes back in OnModalResult, so m_Pending has to be set before the box opens.
 */
#include "module/uihandler/handler/common/shopwnd.h"

#include <cstdlib>

#include "module/gamehandler/inven.h"
#include "module/gamehandler/message.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/ui/control/item.h"
#include "module/ui/control/itemslot.h"
#include "module/uihandler/handler/common/itemwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "share/logicobject/article/item/shop/iflyweight.h"

namespace Framework::UIHandler::Handler::Common {

namespace {

using Framework::GameHandler::IInven;
using Framework::GameHandler::IShop;

constexpr const char* kGoodsGrid = "slotitemlist";

IShop::IUIHandler* Seller() { return IShop::IUIHandler::ms_pInstance; }

// An item on the cursor turns a click on the goods into an offer to sell it.
bool Holding()
{
    IInven::IUIHandler* inventory = IInven::IUIHandler::ms_pInstance;
    return inventory != nullptr && inventory->GetCursorItem() != nullptr;
}

// The open shop's row; null without one.
const Framework::Article::Item::Shop::Stock* OpenShopRow()
{
    using Shops = Framework::Article::Item::Shop::IFlyweight::IContainer;
    // Two lookups are needed: the reference gives the open shop's index, the container the row for
    // it. If either object or the row is missing, the result is null.
    const IShop::IReference* goods = IShop::IReference::ms_pInstance;
    if (goods == nullptr || Shops::ms_pInstance == nullptr)
        return nullptr;
    const Framework::Article::Item::Shop::IFlyweight* row = Shops::ms_pInstance->Find(goods->GetShopIndex());
    return row != nullptr ? row->Get() : nullptr;
}

} // namespace

StoreWnd::StoreWnd() : Base(kId, "UI/Game2/ui_storewnd.txt")
{
    // Sets the pictures and visibility of the tab buttons before the first one is checked and its
    // goods are listed.
    SetUpTabs();
    if (auto* first = FindControl<Framework::UI::Control::Button>(*this, "btn_tab0"))
        first->SetCheck(true);
    ShowTab(0);
}

void StoreWnd::SetUpTabs()
{
    const Framework::Article::Item::Shop::Stock* row = OpenShopRow();
    // No row means no tabs, so all the buttons are hidden. It also means the row is only read
    // below when it exists, since an index under this count needs one.
    const std::uint32_t tabs = row != nullptr ? row->stTab.GetCount() : 0;
    for (std::uint32_t i = 0; i < kTabs; ++i) {
        const std::string name = Util::Format("btn_tab%u", i);
        auto* button = FindControl<Framework::UI::Control::Button>(*this, name);
        if (i >= tabs) {
            ShowComposite(*this, name, false);
            continue;
        }
        ShowComposite(*this, name, true);
        if (button == nullptr)
            continue;
        // The tab's name field is read as a number, the index of the first of its four pictures;
        // text without a leading number gives 0.
        const std::int32_t base = std::atoi(row->stTab[i].strName.c_str());
        Framework::UI::ControlProperty property;
        // Begins with the button's present settings, so that only the four picture indexes change
        // and the rest is applied again as it was.
        property.button = button->GetProperty();
        const std::int32_t states[] = {Framework::UI::kImageNone, Framework::UI::kImageOver, Framework::UI::kImageDown, Framework::UI::kImageCheck};
        // The pictures lie in a row in the order of the states above: base 20 gives 20 for normal,
        // 21 for hover, 22 for pressed and 23 for checked.
        for (std::int32_t step = 0; step < 4; ++step)
            property.button.images[states[step]].index = base + step;
        button->ApplyProperty(property);
    }
}

bool StoreWnd::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != Framework::GameHandler::Message::Shop::RefreshUI::kType)
        return false;
    // The current tab is read again, so a refresh doesn't throw the player back to the first one.
    ShowTab(m_byTab);
    return true;
}

// True only when there is a shop handler and its close request returns true.
bool StoreWnd::OnClose() { return Seller() != nullptr && Seller()->CQ_Close(); }

bool StoreWnd::OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string&)
{
    if (owner != kId)
        return false;
    // A yes in the buy box passes 0 as the count, while the direct purchase in OnEvent passes 1.
    // The place to buy from is the one stored in m_Pending when the box was opened.
    if (result == 1 && subCode == kBuy)
        Buy(0);
    else if (result == 1 && subCode == kSell && Seller() != nullptr)
        Seller()->CQ_Sell();
    return true;
}

bool StoreWnd::OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter)
{
    (void)parameter;
    using Framework::UI::IControl;
    switch (type) {
    case IControl::kButton:
        if (subtype != 1)
            return false;
        for (std::uint8_t tab = 0; tab < kTabs; ++tab) {
            if (name != Util::Format("btn_tab%u", tab))
                continue;
            // Every tab button is set, not just the clicked one, so that the tabs act as a group
            // with one checked.
            for (std::uint8_t other = 0; other < kTabs; ++other) {
                if (auto* button = FindControl<Framework::UI::Control::Button>(*this, Util::Format("btn_tab%u", other)))
                    button->SetCheck(other == tab);
            }
            ShowTab(tab);
            return true;
        }
        if (name == "btn_exit" || name == "btn_close") {
            OnClose();
            return true;
        }
        return false;
    case IControl::kItemSlot:
        if (subtype != 1 || name != kGoodsGrid)
            return false;
        // This is a click on the grid itself rather than on a cell, so there is nothing to buy: it
        // offers a sale if an item is held and is otherwise taken without action.
        if (Holding())
            OpenMessageBox("ui_sellitem.txt", kSellFamily, kSell, kId);
        return true;
    case IControl::kItem: {
        const std::vector<std::string> parts = SplitName(name);
        // A goods cell is named like "slotitemlist_3_1", giving x 3 and y 1. For other names both
        // stay 0 and are not used.
        const bool goods = parts.size() == 3 && parts[0] == kGoodsGrid;
        const auto x = static_cast<std::uint8_t>(goods ? std::atoi(parts[1].c_str()) : 0);
        const auto y = static_cast<std::uint8_t>(goods ? std::atoi(parts[2].c_str()) : 0);
        if (subtype == 1 && goods) {
            // Noted before the box opens, because its answer brings only the owner, a code and the
            // result, not the cell.
            m_Pending = {m_byTab, x, y};
            if (Holding())
                OpenMessageBox("ui_sellitem.txt", kSellFamily, kSell, kId);
            else
                OpenMessageBox("ui_buyitem.txt", kBuyFamily, kBuy, kId);
            return true;
        }
        // Buys at once, without a box. The event is taken for other cells as well, though only a
        // goods cell leads to a purchase.
        if (subtype == 2) {
            if (goods) {
                m_Pending = {m_byTab, x, y};
                Buy(1);
            }
            return true;
        }
        return false;
    }
    default: return false;
    }
}

void StoreWnd::ShowTab(std::uint8_t tab)
{
    m_byTab = tab;
    m_Goods.clear();
    IShop::IUIHandler* seller = Seller();
    // With no handler the loop never runs, and the grid is given an empty list instead of keeping
    // old goods.
    for (std::uint32_t i = 0; seller != nullptr && i < seller->GetCount(); ++i) {
        const IShop::ShopEntry entry = seller->GetEntry(i);
        if (entry.stPlace.byPage == tab)
            m_Goods.push_back(entry);
    }
    if (auto* slot = FindControl<Framework::UI::Control::ItemSlot>(*this, kGoodsGrid)) {
        std::vector<Framework::UI::Control::ItemSlotEntry> shown;
        for (const IShop::ShopEntry& entry : m_Goods)
            shown.push_back({entry.pItem, entry.stPlace.byX, entry.stPlace.byY, 0});
        slot->SetItems(shown, false);
    }
}

void StoreWnd::Buy(std::uint8_t count)
{
    IShop::IUIHandler* seller = Seller();
    if (seller == nullptr)
        return;
    for (const IShop::ShopEntry& entry : m_Goods) {
        if (entry.stPlace.byX != m_Pending.byX || entry.stPlace.byY != m_Pending.byY)
            continue;
        // The entry in m_Goods is const here, so a copy carries the page noted at the click to the
        // request.
        IShop::ShopEntry bought = entry;
        bought.stPlace.byPage = m_Pending.byPage;
        seller->CQ_Buy(bought, count);
        if (!Holding())
            continue;
        // Builds the same cell name that OnEvent takes apart, to find the bought cell and drop its
        // highlight once the cursor holds an item.
        if (auto* cell = FindControl<Framework::UI::Control::Item>(*this, Util::Format("%s_%d_%d", kGoodsGrid, m_Pending.byX, m_Pending.byY)))
            cell->SetHighlight(false);
    }
}

} // namespace Framework::UIHandler::Handler::Common
