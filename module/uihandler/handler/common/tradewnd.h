#pragma once
// The trade window (id 10), shown while the player trades with another player in place of the
// inventory window: the player's bag and equipment (offered items shaded), both offers with their
// money, the partner's name and both OK states. Clicks on the bag and the equipment go to the
// inventory's window logic, which offers the items in its Trade mode; OK, cancel, money and the
// take-back of an offered item go to the trade's window logic. No weapon swap during a trade.

#include <cstdint>
#include <string>
#include <vector>

#include "module/uihandler/handler/common/itemwnd.h"

namespace Framework::UIHandler::Handler::Common {

// Built from "UI/Game2/ui_tradewnd.txt".
class TradeWnd final : public ItemWnd {
public:
    static constexpr std::int32_t kId = 10;

    // Builds the window and shows the trade.
    TradeWnd();

    // The tick runs the bag's cool-time display; the trade's redraw message refreshes the window;
    // nothing is taken, so the redraw also reaches the windows after it.
    bool OnMessage(Framework::System::IMessage* message) override;
    // The window stays as the window manager opened it: nothing.
    void Show(bool) override {}
    // Asks the trade to close; true.
    bool OnClose() override;
    // "btn_ok", "btn_exit", "btn_cancel" and "btn_drop" (the offer money box); the bag grid and
    // the own offer grid clicked with the cursor's item; the item cells' pick, use, hover and
    // split; the bag tab shows the page, the weapon tabs show the refusal line.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // A pick of an own offer's cell "slotme_X_Y" asks to take that item back.
    bool OnOtherPick(const std::vector<std::string>& parts) override;

    // Rereads both offers, the names, money, OK states, bag, equipment and tabs.
    void Refresh();

protected:
    void OnPageShown() override { Refresh(); }
};

} // namespace Framework::UIHandler::Handler::Common
