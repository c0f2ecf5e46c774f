#pragma once
// The game handlers' keys while the game scene is shown: the chat's (Enter, Alt, 'V'), the main
// toolbar's ('R', F1 to F3), the inventory's (Tab, 'I') and the automatic pick-up's (Space). Each
// holds no feature data; a key becomes a message or a call on a game handler. The game scene adds
// them to the window key handler after its own shortcut and deletes them when it is left.

#include "module/ui/window.h"

namespace Framework::GameHandler {

namespace Chat {
class Shortcut final : public Framework::UI::IWindow::IHandler::IShortcut {
public:
    // Enter confirms an open message box (window 5) through its enabled "btn_yes", or else opens
    // the chat input; Alt down and up show and hide the speech bubbles for as long as it is held;
    // 'V' flips the lasting bubble state. Each of these keys is taken.
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    bool m_bBubbles = true;
};
} // namespace Chat

namespace MainToolBar {
class Shortcut final : public Framework::UI::IWindow::IHandler::IShortcut {
public:
    // 'R' posts PressRun; F1, F2 and F3 use the belt places 15, 16 and 17. Taken.
    bool OnMessage(Framework::System::IMessage* message) override;
};
} // namespace MainToolBar

namespace Inven {
class Shortcut final : public Framework::UI::IWindow::IHandler::IShortcut {
public:
    // Tab asks for the other weapon set; 'I' flips the inventory window, nothing while trading.
    // Taken.
    bool OnMessage(Framework::System::IMessage* message) override;
};
} // namespace Inven

namespace AutoPickup {
class Shortcut final : public Framework::UI::IWindow::IHandler::IShortcut {
public:
    // Space starts a pick-up; taken only when one started.
    bool OnMessage(Framework::System::IMessage* message) override;
};
} // namespace AutoPickup

} // namespace Framework::GameHandler
