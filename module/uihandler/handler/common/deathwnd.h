#pragma once
// The death window (id 38), shown while the player's character lies dead: "btn_rebirth" asks the
// server to revive him and closes the window. The window manager makes it on the death window's
// show message.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class DeathWnd final : public Base {
public:
    static constexpr std::int32_t kId = 38;

    // Builds "UI/Game2/ui_deathwnd.txt".
    DeathWnd();

    void Show(bool) override {}
    // A click on "btn_rebirth" sends one revive request (0x05060007, 16 bytes, time 0, no
    // payload) and posts the death window's hide; taken. Nothing else is taken.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;
};

} // namespace Framework::UIHandler::Handler::Common
