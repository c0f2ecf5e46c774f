#pragma once
// The NPC shop window (id 9), beside the inventory while a shop is open: the goods of the tab
// shown (up to five tabs, their buttons drawn from the shop row's images). Picking goods opens
// the buy box, double-clicking buys one piece at once; holding an item, a click on the goods opens
// the sell box for the cursor's item.

#include <cstdint>
#include <string>
#include <vector>

#include "module/gamehandler/shop.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

// Built from "UI/Game2/ui_storewnd.txt".
class StoreWnd final : public Base {
public:
    static constexpr std::int32_t kId = 9;
    // The buy box (family 8, sub-code 1) and the sell box (family 9, sub-code 2).
    static constexpr std::uint8_t kBuyFamily = 8;
    static constexpr std::uint8_t kBuy = 1;
    static constexpr std::uint8_t kSellFamily = 9;
    static constexpr std::uint8_t kSell = 2;
    static constexpr std::uint8_t kTabs = 5;

    // Builds the window, sets up the tab buttons from the open shop's row and shows tab 0.
    StoreWnd();

    // The shop's redraw message shows the tab shown again and is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Show(bool) override {}
    // Asks the shop to close: whether the request went out.
    bool OnClose() override;
    // The buy box answered 1 buys the pending goods with count 0; the sell box sells the cursor's
    // item. The window's boxes are taken.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
    // The tab buttons, "btn_exit" and "btn_close", the goods grid clicked holding an item, a pick
    // (buy or sell box) and a double-click (buy one) of goods "slotitemlist_X_Y".
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // Shows the goods of the tab (0 to 4).
    void ShowTab(std::uint8_t tab);

    std::uint8_t GetShownTab() const { return m_byTab; }
    const Framework::GameHandler::IShop::ShopPlace& GetPendingPlace() const { return m_Pending; }

private:
    // Buys the goods at the pending place with the count.
    void Buy(std::uint8_t count);
    void SetUpTabs();

    std::uint8_t m_byTab = 0;
    Framework::GameHandler::IShop::ShopPlace m_Pending;
    std::vector<Framework::GameHandler::IShop::ShopEntry> m_Goods;
};

} // namespace Framework::UIHandler::Handler::Common
