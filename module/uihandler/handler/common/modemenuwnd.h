#pragma once
// The mode menu (window 0), the start menu of the program's first scene: its buttons choose the
// game or a developer tool, and the console word "show_option" opens the options window while it
// exists.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class ModeMenuWnd final : public Base {
public:
    static constexpr std::int32_t kId = 0;
    static constexpr const char* kOptionWord = "show_option";

    // Registers "show_option" (no arguments, empty usage) and builds "UI/Com/ui_initScene.txt".
    ModeMenuWnd();
    // Unregisters "show_option"; the window is destroyed.
    ~ModeMenuWnd() override;

    // Keeps the flag only: the window's visibility does not change.
    void Show(bool show) override { m_bMenuShown = show; }
    bool IsMenuShown() const { return m_bMenuShown; }
    // "show_option" posts the options window's show message and is taken; nothing else is.
    bool OnMessage(Framework::System::IMessage* message) override;
    // A button click posts CModeMenuMsg with the button's mode ("btn_game" 0, "btn_demo" 1,
    // "btn_maptool" 2, "btn_ceviewer" 4, "btn_actionscr" 8, "btn_exit" 14) and is taken.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

private:
    bool m_bMenuShown = false;
};

} // namespace Framework::UIHandler::Handler::Common
