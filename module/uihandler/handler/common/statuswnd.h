#pragma once
// The status window (id 26): the row of icons of the player's statuses (buffs and ailments), one
// panel per status from the first panel on, each showing the status's picture and its name as the
// tool-tip. It draws only: the status game handler opens and closes it through the window manager
// and asks it to redraw whenever the player's statuses change.

#include <cstdint>

#include "module/uihandler/handler/controlcheck.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class StatusWnd final : public Base {
public:
    static constexpr std::int32_t kId = 26;
    // The icon panels "pan_status_0" to "pan_status_38".
    static constexpr std::uint32_t kPanels = 39;

    // Builds "UI/Game2/ui_statuswnd.txt"; the panels stay as the layout has them until the first
    // refresh.
    StatusWnd() : Base(kId, "UI/Game2/ui_statuswnd.txt") {}

    // The status RefreshAll redraws the row (taken); nothing else is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // The window manager opens and closes the window; showing changes nothing.
    void Show(bool) override {}

private:
    // Hides every panel, then shows the statuses the status game handler lists, in its order,
    // from panel 0 on, until it answers 0 or the panels run out. A panel the layout lacks is
    // reported once and passed by.
    void Refresh();

    ControlCheck m_Check;
};

} // namespace Framework::UIHandler::Handler::Common
