#pragma once
// The stack count window (id 34): the small heads-up window that shows how many pieces of
// ammunition the player holds in hand while his hands hold a launcher and its ammunition (a bow
// and arrows, a crossbow and bolts), and hides otherwise. The game model makes it when the game
// starts, with the local player's character, offers it every message that the game field and the
// local player did not take and deletes it at the end; it is in no window registry.

#include <cstdint>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::System {
class IMessage;
}
namespace Framework::Creature {
class IPC;
}

namespace Framework::UIHandler::Handler::StackCount {

class StackCountWnd : public Base {
public:
    static constexpr std::int32_t kId = 34;

    // Builds the window "UI/Game2/ui_stackcountwnd.txt"; the character is not owned, null when
    // there is no local player (the window then stays hidden).
    explicit StackCountWnd(Framework::Creature::IPC* character);

    // The tick updates the count (shown as "%d" on the label "lbl_stock"; hidden at 0, or when the
    // label is missing) and is passed on; the stack count refresh redraws the shown window and is
    // taken; nothing else is taken.
    bool OnMessage(Framework::System::IMessage* message) override;

    Framework::Creature::IPC* GetCharacter() const { return m_pCharacter; }

private:
    void UpdateCount();

    Framework::Creature::IPC* m_pCharacter;
};

} // namespace Framework::UIHandler::Handler::StackCount
