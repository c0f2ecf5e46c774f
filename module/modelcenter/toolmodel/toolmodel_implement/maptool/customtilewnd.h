#pragma once
// The map editor's list of custom tile textures: the files of the map's tile folder whose names
// begin with "s" (under "Texture\"), in "lst_stilefile". A click makes the line the editor's
// custom tile and shows it on the tool bar's fifth tile; the list is refilled on request.

#include <optional>
#include <string>

#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"

class CUICustomTileWnd final : public CUIWindow {
public:
    static constexpr const char* kList = "lst_stilefile";

    CUICustomTileWnd() = default;
    ~CUICustomTileWnd() override = default;
    CUICustomTileWnd(const CUICustomTileWnd&) = delete;
    CUICustomTileWnd& operator=(const CUICustomTileWnd&) = delete;

    // A "lst_stilefile" line click posts the custom tile, then its preview (taken); the rest goes
    // to the window base.
    bool OnControlEvent(const ControlEvent& event) override;
    // The window base first; the refill request is taken.
    bool OnMessage(Framework::System::IMessage* message) override;

    // The list refilled from the map's tile folder; nothing without a tile folder (or with one the
    // editor refuses).
    void FillCustomTiles();
    const std::string& GetChosen() const { return m_strChosen; }

private:
    std::string m_strChosen;
};

namespace MaptoolWnd {

// The tile folder of the map the map editor holds (possibly empty); none without an editor or a
// map, or when the editor refuses the folder (a console line then).
std::optional<std::string> MapTileFolder();

} // namespace MaptoolWnd
