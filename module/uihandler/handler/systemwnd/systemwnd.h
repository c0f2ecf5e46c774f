#pragma once
// The system menu (id 35): options, log out, back to the character selection and quit. The three
// ways out ask first with a count-down box owned by this window; its answer 1 goes. The window
// manager makes it on the system window's show message.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::SystemWnd {

class SystemWnd final : public Base {
public:
    static constexpr std::int32_t kId = 35;

    // Builds "UI/Game2/SystemWnd/ui_systemwnd.txt".
    SystemWnd();

    void Show(bool) override {}
    // Button clicks: "btn_option" opens the options and closes the menu; "btn_exit",
    // "btn_charselect" and "btn_logout" ask their question unless a box is open already;
    // "btn_cancel" closes the menu. Those are taken; nothing else is.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;
    // A box of another owner is not taken. An answer other than 1 does nothing; 1 to box 0 quits
    // the program, to box 1 goes back to the character selection, to box 2 logs out.
    bool OnModalResult(std::int32_t owner, std::uint8_t code, std::int32_t result, const std::string& text) override;

    // Posts the system window's hide.
    static void Close();
};

} // namespace Framework::UIHandler::Handler::SystemWnd
