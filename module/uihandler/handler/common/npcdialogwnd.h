#pragma once
// The NPC dialog window (id 1): the current page of a talk with a non-player character, its text
// and the answers the player can choose, in one text box that makes an answer button per choice.
// A chosen answer and the close button go back to the NPC dialog UI handler, which decides what
// follows. The window manager makes it on the dialog's show message and destroys it on the hide.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::GameHandler {
class INPCDialog;
}

namespace Framework::UIHandler::Handler::Common {

// The text box text of the page: its text, then for every answer "@", the answer's text, "=" and
// its value written with "%u".
std::string DialogPageText(const Framework::GameHandler::INPCDialog& page);

class DialogWnd final : public Base {
public:
    static constexpr std::int32_t kId = 1;

    // Builds "UI/Game2/ui_dialog.txt" and shows the current page. A layout without "textbox"
    // is reported once and shows nothing.
    DialogWnd();

    // The dialog's RefreshAll shows the current page again (taken); nothing else is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Show(bool) override {}
    // While the NPC dialog UI handler reports the talk open: asks it to close the talk and
    // answers true; otherwise asks nothing and answers false.
    bool OnClose() override;
    // Button clicks only, all taken: "btn_exit" closes the talk; a name whose second '_' field is
    // "select" chooses the answer of the first field read as a decimal number (0 when it is not
    // one); any other button does nothing. Every other event is not taken.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

private:
    void Refresh();

    bool m_bReported = false;
};

} // namespace Framework::UIHandler::Handler::Common
