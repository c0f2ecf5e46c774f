#pragma once
// The inventory window (id 8): the player's bag (two pages), the thirteen worn equipment places,
// the weapon-set and bag-page tabs and the money. Its clicks go to the inventory's window logic,
// whose mode decides which request goes out; its drop button opens the money box of the mode
// (drop, offer to a trade, deposit) and it acts on that box's, the socket stone box's and the
// stack split box's results.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/common/itemwnd.h"

namespace Framework::UIHandler::Handler::Common {

// Built from "UI/Game2/ui_invenwnd.txt".
class InvenWnd final : public ItemWnd {
public:
    static constexpr std::int32_t kId = 8;

    // Builds the window and shows the inventory.
    InvenWnd();

    // The tick runs the bag's cool-time display (not taken); the inventory's redraw message
    // refreshes the window and is taken; nothing else is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // The window stays as the window manager opened it: nothing.
    void Show(bool) override {}
    // Closes the inventory window when it is open: the inventory's answer; false otherwise.
    bool OnClose() override;
    // "btn_exit" closes, "btn_drop" opens the money box of the inventory's mode; the bag grid's
    // click puts the cursor's item; an item cell's pick, use, hover and split; the weapon-set
    // tabs ask for a swap and the bag tab shows the page.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // Rereads money, bag, equipment, tabs and the drop button.
    void Refresh();
};

} // namespace Framework::UIHandler::Handler::Common
