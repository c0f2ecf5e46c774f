#pragma once
// The map editor's tool bar: tool buttons, view toggles and brush settings. It selects the
// editor's tool mode and runs its menu commands by posting menu messages, passes brush settings
// typed into edits or set with sliders as edit-control messages, shows and hides the option groups
// of the chosen tool and the editor's side windows, and answers a few keys. Its option panels
// (maptoolbarpanels.cpp) hold the tile palette, the ground attribute of a tile, the grid colour
// and the effect panel. Every decision about what a command does is the editor's.
//
// Option groups of the layout: 11 tiles, 12 vertex colour, 13 height brush size, 14 ground
// attribute, 15 water, 16 selection, 17 grid colour, 18 and 40 height brush kinds, 19 object
// placing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"

class CEffectInfoMsg;
class CMapCustomTilePreviewMsg;
class CUIControlColorMsg;

class CUIMaptoolBar final : public CUIWindow {
public:
    // The mark laid over the chosen tile panel.
    static constexpr std::uint32_t kMarkColor = 0x404040FF;
    static constexpr std::int32_t kTileSize = 64;
    // The ground attribute texts by code 0 to 9.
    static const char* const kAttributeTexts[10];

    CUIMaptoolBar() = default;
    ~CUIMaptoolBar() override = default;
    CUIMaptoolBar(const CUIMaptoolBar&) = delete;
    CUIMaptoolBar& operator=(const CUIMaptoolBar&) = delete;

    // The view toggles first for every button event, then the button, edit, slider, panel, combo
    // box and list tables; what no table takes goes to the tail (the water highlight hidden while
    // "btn_water" is unchecked, then the window base).
    bool OnControlEvent(const ControlEvent& event) override;
    // The window base first; then the keys, the custom tile preview and the tile window refresh
    // (taken), the attribute and effect notices (never taken).
    bool OnMessage(Framework::System::IMessage* message) override;

    // ---- Tool bar operations ----
    void PostMenu(std::int32_t command);
    // The image state of the button, which must exist.
    void SetButtonState(const std::string& name, std::int32_t state);
    // The image state of the control of the name; skipped when there is none.
    void CheckButton(const std::string& name, std::int32_t state = 2);
    void ShowObjectPackWnd(bool flag);
    // Shown: the custom tile window's refill asked first.
    void ShowCustomTileWnd(bool flag);
    // The pack edit window and the editor's pack edit flag.
    void ShowPackEditWnd(bool flag);
    // The tool button's radio group cleared but for it, the option groups hidden, the mode posted,
    // the selection group hidden unless the button is "btn_selector", the side windows hidden.
    void SelectTool(const std::string& name, std::int32_t mode);
    // A view toggle button's event: the on command when pressed to checked, the off command when
    // released unchecked; true in these two cases.
    bool ToggleView(std::int32_t event, const std::string& name, std::int32_t onCommand, std::int32_t offCommand);
    // The water's and the grid's toggle commands for the way they stand (the on command when
    // checked, else the off command): the stage shows a new map without its grid and, once the old
    // map is dropped, without its water; so a map just created or opened shows them as the toggles
    // say.
    void PostMapViews();
    // The slider (when there is one) follows the edit's number.
    void EditToSlider(const std::string& slider, const std::string& edit);
    // The edit shows the slider's value; that text.
    std::string SliderToEdit(const std::string& slider, const std::string& edit);
    // "btn_camerarot" between the top view (state 3, disabled, command 48) and the free view
    // (state 0, enabled, command 49).
    void ToggleTopView();

    // ---- Panels ----
    // Tile k (0 to 4) chosen: posted with the tile texture name, made current and marked.
    void SelectTile(std::int32_t k);
    // The tile folder typed into "edt_path" (Enter): posted and shown; a refused folder only
    // tells the console.
    void ApplyTilePath();
    // The palette of the map's own tile folder; true.
    bool ShowMapTiles();
    // The custom tile texture shown on "pan_tile05", marked, made current and posted as tile 4;
    // true.
    bool ShowCustomTilePreview(const CMapCustomTilePreviewMsg& message);
    // The name of the tile panel of tile k (0 to 4): "pan_tile01" to "pan_tile05".
    static std::string TilePanelName(std::int32_t k);
    // Posts the colour dialog's request with a copy of the "vertexcolor" panel's information.
    void RequestColor();
    // Shows the chosen colour on the control the message names when it is one of this window's;
    // true then.
    bool ShowControlColor(const CUIControlColorMsg& message);
    // The attribute combo box filled and shown or hidden; hidden, the code is shown and posted for
    // the custom tile and the current tile.
    void ShowAttributes(bool show, std::int32_t code);
    // "pan_attribute" shows the code's text.
    void ShowAttributeCode(std::int32_t code);
    // The editor's notice of an effect fills the effect panel; false for the bar's own.
    bool ShowEffectInfo(const CEffectInfoMsg& message);
    // The effect panel's values go back to the editor.
    void ConfirmEffect();

    std::int32_t GetCurrentTile() const { return m_nCurrentTile; }
    const std::string& GetTileTexture() const { return m_strTileTexture; }
    const std::vector<std::uint32_t>& GetSceneIds() const { return m_SceneIds; }
    std::uint32_t GetSelectedScene() const { return m_dwSelectedScene; }
    std::uint32_t GetEffectDoll() const { return m_dwEffectDoll; }

private:
    bool OnButtonEvent(const ControlEvent& event);
    bool OnButtonClicked(const std::string& name);
    bool OnButtonPressed(const std::string& name);
    bool OnEditEvent(const ControlEvent& event);
    bool OnSlideEvent(const ControlEvent& event);
    bool OnPanelEvent(const ControlEvent& event);
    bool OnKeyDown(std::uint32_t key);
    bool Tail(const ControlEvent& event);
    void PostEditControl(std::int32_t kind, const std::string& text);
    void SetGroupsVisible(std::initializer_list<std::int32_t> groups, bool flag);
    // The title and the four tile layers of the folder.
    void ShowTileFolder(const std::string& folder);
    void MarkTile(std::int32_t k);
    void ShowAttributeText(std::int32_t code);

    std::int32_t m_nCurrentTile = 0;
    std::string m_strTileTexture;
    std::vector<std::uint32_t> m_SceneIds;
    std::uint32_t m_dwSelectedScene = 0;
    std::uint32_t m_dwEffectDoll = 0;
};
