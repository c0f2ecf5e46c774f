#pragma once
// The item upgrade window (id 43), open while the upgrade feature is: the player's bag (chosen
// items shaded), the worn equipment, the money, the chosen item and stone, the step's cost and
// the upgrade button. Bag picks go to the inventory, whose Upgrade mode chooses; the button runs a
// two-second progress box before the request; the answer plays its success or failure effect.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/common/itemwnd.h"

namespace Framework::UIHandler::Handler::Common {

// Built from "UI/Game2/ui_upgradewnd.txt".
class UpgradeWnd final : public ItemWnd {
public:
    static constexpr std::int32_t kId = 43;
    // The progress box: family 16, sub-code 11, 2000 ms (also the time of the window's other boxes).
    static constexpr std::uint8_t kProgressFamily = 16;
    static constexpr std::uint8_t kProgress = 11;
    static constexpr std::uint32_t kBoxTime = 2000;
    // The result effect on "pan_effect".
    static constexpr std::int32_t kEffectScene = 0x80014;

    UpgradeWnd();

    // The tick runs UpdateCoolTime; the upgrade's redraw message refreshes; nothing is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Show(bool) override {}
    // Asks the upgrade to close; true (the window goes with the server's answer).
    bool OnClose() override;
    // The progress box answered 1 sends the upgrade; the socket and stack boxes as the item windows.
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override;
    // "btn_strength" (the progress box), "btn_exit", the bag grid, the item cells and the tabs.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;
    // The bag's cool-times; after an answer, its sound and model event and the panel effect, once.
    void UpdateCoolTime();

    // Rereads the chosen cells, the cost, the button, the money, the bag, the equipment and tabs.
    void Refresh();

protected:
    bool IsChosen(const Framework::Article::IItem* item) const override;
    void OnPageShown() override { Refresh(); }
};

} // namespace Framework::UIHandler::Handler::Common
