#pragma once
// The minimap (window 28): the small map in a corner of the screen that scrolls with the player,
// with the map name and the player's place, the party members (an edge indicator turned toward a
// member outside the shown part), the map's NPCs and a clock strip of the day's hours. Its buttons
// fold it and open or close the big map (mapwnd.h). The window manager makes it on the minimap's
// show message and destroys it on the hide.

#include <cstdint>
#include <string>

#include "module/uihandler/handler/common/mapwnd.h"

namespace Framework::UIHandler::Handler::Common {

// The clock strip of an hour: the left edges of the two bars and of the sun or moon, and which of
// the two shows. An hour below 0 or from 24 on shows nothing.
struct ClockStrip {
    bool shown = false;
    std::int32_t firstBar = 0;
    std::int32_t secondBar = 0;
    bool sun = false;
    bool moon = false;
    std::int32_t icon = 0; // the left edge of the sun or moon
};
ClockStrip ClockStripAt(float hour);

class MinimapWnd final : public MapView {
public:
    static constexpr std::int32_t kId = 28;
    // The minimap pixel the player stands at, across and down.
    static constexpr std::int32_t kCentre = 80;

    // Builds "UI/Game2/ui_minimapwnd.txt": unfolded, the big-map show button, the frame and map
    // pictures, the NPC markers; the next tick draws the place.
    MinimapWnd();

    // The tick shows the clock strip, and with the player's actor his place (when it changed),
    // the arrow and the party (not taken). MinimapShow and MinimapHide unfold and fold it,
    // BigmapButton shows the big map's buttons; taken. Nothing else.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Show(bool) override {}
    // Button clicks: "btn_bigmap_show" and "btn_bigmap_hide" open and close the big map,
    // "btn_minimap_show" and "btn_minimap_hide" unfold and fold; taken. Nothing else.
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    // "btn_bigmap_show" shown when the flag is set, "btn_bigmap_hide" when it is not.
    void ShowBigmapButtons(bool closed);
    // "btn_minimap_show" shown when folded; "btn_minimap_hide" and "pan_minimap" when not.
    void Fold(bool folded);

private:
    void OnTick();
    void ShowClock();
    void ShowPlace();
    void ShowParty();
    // Places the member's edge indicator on the minimap's edge, turned toward him, when he lies
    // outside the shown part; whether it shows.
    bool ShowIndicator(Framework::UI::IControl::IComposite& indicator, float memberX, float memberY);

    std::int32_t m_nShownX = -1;
    std::int32_t m_nShownY = -1;
};

} // namespace Framework::UIHandler::Handler::Common
