#pragma once
// The main toolbar (window 7): the heads-up bar at the bottom of the game screen with the player's
// name, class, level, hit points, mana and experience, the three belt items with their counts and
// their shared cool time, and the skill quick slots. Its buttons open and close the character,
// quest, inventory, party, system and help windows, reset the camera, switch running and open a
// personal store. It refreshes its values from the player's logic object on every tick. The window
// manager makes it on the toolbar's show message and destroys it on the hide.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/controlcheck.h"
#include "module/uihandler/handler/maintoolbar/quickslot.h"
#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::MainToolBar {

// The "EXP %d%%" percentage of experience over the experience the level needs, computed in 64
// bits; 0 when the level needs none.
std::uint32_t ExperiencePercent(std::uint32_t experience, std::uint32_t needed);

class Provider final : public Base {
public:
    static constexpr std::int32_t kId = 7;
    // The belt places the cells "item0" to "item2" show.
    static constexpr std::uint32_t kBeltCells = 3;
    // The camera a "btn_cam" click sets: distance, horizontal and vertical angle.
    static constexpr float kCameraDistance = 18.0f;
    static constexpr float kCameraHorizontal = 4.72f;
    static constexpr float kCameraVertical = 0.55f;
    // How long the help button shows each of its two looks, in milliseconds of the server clock.
    static constexpr std::uint32_t kBlinkPeriod = 1000;

    // Builds "UI/Game2/ui_maintoolbar.txt", makes the quick-slot strip, shows every value, sets
    // the run check from the toolbar UI handler, gives the buttons their tool-tips (texts 0x07 to
    // 0x0e of category 0x28) and the belt cells their cool-time panels, and starts the help blink
    // one period from now.
    Provider();

    // The tick refreshes hit points, mana, experience, level, belt counts, the belt cool time,
    // the quick slots' cool times and the help blink while the local player exists, and is never
    // taken. UpdateAll shows every value, PressRun flips running, ChangeMode sets the player's
    // style and refreshes his appearance; those three are taken. Nothing else is.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Show(bool) override {}
    // Button clicks, belt cell presses (subtype 1 picks, 2 uses the belt place) and quick-slot
    // events (1 press, 2 clear, 10 redraw; 4, 5 and 11 taken without action). Nothing else.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    QuickSlot& GetQuickSlot() { return m_QuickSlot; }
    bool IsBlinkOn() const { return m_bBlink; }
    bool IsBlinkFinished() const { return m_bBlinkFinished; }

    // The steps of the refresh, each skipped without what it needs.
    void UpdateAll();
    void ShowHitPoints();
    void ShowExperience();
    void ShowLevel();
    void ShowNameAndClass();
    void ShowBeltCells();
    void ShowBeltCounts();
    void ShowBeltCoolTime();

private:
    void OnTick();
    void Blink();
    void ToggleRun();
    void ChangeStyle(std::uint32_t style);
    void OnCharacterButton();
    void OnStoreButton();
    bool OnButton(const std::string& name);

    ControlCheck m_Check;
    QuickSlot m_QuickSlot{*this};
    bool m_bBlink = false;
    bool m_bBlinkFinished = false;
    std::uint32_t m_dwNextBlink = 0;
    bool m_bBeltCooling = false;
};

} // namespace Framework::UIHandler::Handler::MainToolBar
