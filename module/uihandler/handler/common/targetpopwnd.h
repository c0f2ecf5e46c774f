#pragma once
// The windows around the current target: the target window (27) with the target's name, coloured
// by the level difference, its health bar and, for another player, the buttons that open and close
// the player pop-up; and the player pop-up (13) with six actions on that player (trade, party,
// whisper, friend, follow, guild invitation). The window manager makes them on the target's and the
// player pop-up's show messages and destroys them on the hides.

#include <cstdint>
#include <string>

#include "module/gamehandler/consolewords.h"
#include "module/uihandler/handler/controlcheck.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Common {

// The colour of the target's name: white (0xFFFFFFFF) for level 0, for an actor kind of a player
// character, a servant or none (negative), and when no level cap band holds target level - player
// level; else the band's colour.
std::uint32_t TargetNameColor(std::int32_t kind, std::uint16_t targetLevel, std::uint16_t playerLevel);

class TagetPopWnd final : public Base {
public:
    static constexpr std::int32_t kId = 27;

    // Builds "UI/Game2/ui_targetpop.txt" and draws the name, the health bar and the buttons.
    TagetPopWnd();
    // Hides the player pop-up when it is open.
    ~TagetPopWnd() override;

    // The tick redraws the health bar (not taken); RefreshAllUI redraws everything and
    // RefreshContentsUI the bar, both taken. Nothing else.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Button clicks: "btn_showpcpop" opens the pop-up for a player target, "btn_closepcpop" hides
    // an open pop-up; taken. Nothing else.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

private:
    void DrawName();
    void DrawHealth();
    void DrawButtons();

    ControlCheck m_Check;
};

class PcPopWnd final : public Base {
public:
    static constexpr std::int32_t kId = 13;

    // Builds "UI/Game2/ui_pcpopwnd.txt" and registers the console word "follow" while it lives.
    PcPopWnd();

    // The console word "follow" asks to follow the player (taken). A mouse press on anything but
    // this window closes the pop-up and is left to the others. Nothing else is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Button clicks of the six actions hand 0 to 5 to the player pop-up's logic, which then closes
    // the pop-up; taken. Nothing else.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

private:
    Framework::GameHandler::Common::ConsoleWords m_Words;
};

} // namespace Framework::UIHandler::Handler::Common
