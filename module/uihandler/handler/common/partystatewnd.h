#pragma once
// The party state window (id 2): beside the game view, one entry per other party member (name,
// level, class picture, hit points) below the layout's first entry "state0", entries "state1" and
// up made at run time from it, and the eight status panels of the window. It is hidden while the
// party has fewer than two members. The window manager makes it on the party's status show
// message.

#include <cstdint>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

class PartyStateWnd final : public Base {
public:
    static constexpr std::int32_t kId = 2;
    // The height of an entry made at run time.
    static constexpr std::int32_t kEntryHeight = 76;

    // Builds "UI/Game2/ui_partystate.txt"; the display stays as the layout has it until the
    // first refresh.
    PartyStateWnd() : Base(kId, "UI/Game2/ui_partystate.txt") {}

    // The party's RefreshAll shows the window and refreshes it; no message is taken, so that the
    // party window gets it too.
    bool OnMessage(Framework::System::IMessage* message) override;
    // The visible flag of the window's state.
    void Show(bool show) override;

    // How many entries ("state0" included) exist.
    std::uint32_t GetEntryCount() const { return m_dwEntries; }

private:
    void Refresh();
    // Makes or removes entries until there are n.
    void Ensure(std::uint32_t n);
    void MakeEntry(std::uint32_t index);

    std::uint32_t m_dwEntries = 0;
};

} // namespace Framework::UIHandler::Handler::Common
