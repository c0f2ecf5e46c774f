/*
 * Turns the control events, window messages and keys of the tool bar into kernel messages. A
 * control event is sorted by the control's kind, then matched by name against the tables below,
 * which pair a button, edit or slider with its command number or setting kind. Handlers answer
 * true when they took the event; the rest falls to Tail, which also ends the water highlight. Tool
 * buttons go through SelectTool, which hides the option groups, so a handler opens its own groups
 * afterwards. The bar has no field for the active tool or view; it reads the buttons' states
 * instead.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolbar.h"

#include <cstdio>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolmsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolwndkit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/button.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/combobox.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/panel.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/slidebar.h"
#include "platform/input.h"

namespace {

// A button and the command or mode it stands for.
struct BarCommand {
    const char* name;
    std::int32_t command;
};

// The view toggles: button, command when checked, command when unchecked.
struct BarToggle {
    const char* name;
    std::int32_t on;
    std::int32_t off;
};
// A row holds the checked command before the unchecked one: a checked btn_wateron posts 32, an
// unchecked one 40. PostMapViews looks its two rows up by name.
constexpr BarToggle kViewToggles[] = {{"btn_attr1on", 36, 46}, {"btn_wateron", 32, 40}, {"btn_objanion", 33, 41},
                                      {"btn_objon", 34, 44},   {"btn_mapon", 35, 45},   {"btn_gridon", 37, 43}};

// Clicked (released) buttons that post a menu command.
constexpr BarCommand kClickMenus[] = {{"btn_new", 0},         {"btn_save", 5},       {"btn_heightrand", 17},
                                     {"btn_heightlevel", 18}, {"btn_exit", 47}};

// Pressed tool buttons that only select their mode.
constexpr BarCommand kPlainTools[] = {{"btn_camerazoom", 6}, {"btn_camerarot", 7},  {"btn_camerapan", 8},
                                      {"btn_height", 9},     {"btn_height4", 15},   {"btn_objmovexz", 24},
                                      {"btn_objmovey", 25},  {"btn_objrotatey", 26}, {"btn_objrotatex", 27},
                                      {"btn_objrotatez", 28}, {"btn_objscale", 29}, {"btn_objdelete", 30},
                                      {"btn_playeron", 38}};

// Pressed height brush kinds: a menu command, their radio group 40 cleared.
constexpr BarCommand kBrushKinds[] = {{"btn_const", 14}, {"btn_hup", 11}, {"btn_hup2", 12}, {"btn_hdown", 13}};
constexpr std::int32_t kBrushKindGroup = 40;

// A brush setting's control, the control kept in step with it ("" none) and the setting's kind.
struct BarField {
    // The event's control, by which FindEntry finds the row: the edit in kBrushEdits, but the
    // slider in kHeightSliders, where the partner is the edit.
    const char* name;
    const char* partner;
    std::int32_t kind;
};
// Edits whose changed text is a brush setting, with their sliders.
constexpr BarField kBrushEdits[] = {{"edt_vcbrush", "vcbrushbar", 1},
                                    {"edt_vcopacity", "vcopacitybar", 2},
                                    {"edt_heightb", "", 7},
                                    {"edt_height", "heightbar", 13},
                                    {"edt_height_scale_brush", "height_scale_brushbar", 9},
                                    {"edt_height_feather", "height_featherbar", 8},
                                    {"edt_waterbrush", "", 14},
                                    {"edt_waterheight", "", 15},
                                    {"edt_attrbrush", "", 16}};
// The sliders that raise 1 when let go, told apart by name, with their edits.
constexpr BarField kHeightSliders[] = {{"height_scale_brushbar", "edt_height_scale_brush", 9},
                                       {"height_featherbar", "edt_height_feather", 8},
                                       {"heightbar", "edt_height", 13}};

// The grid colour edits and their channels.
struct BarChannel {
    const char* edit;
    char channel;
};
constexpr BarChannel kGridEdits[] = {{"edt_color_r", 'r'}, {"edt_color_g", 'g'}, {"edt_color_b", 'b'}};

// Works on an array whose entries have a name member. The first exact match wins, and the pointer
// leads into the table itself; null means the name is not listed.
template <typename Entry, std::size_t N>
const Entry* FindEntry(const Entry (&entries)[N], const std::string& name)
{
    for (const Entry& entry : entries) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

} // namespace

void CUIMaptoolBar::PostMenu(std::int32_t command) { PostMessageToKernel(new CMaptoolbarMenuMsg(command)); }

void CUIMaptoolBar::PostEditControl(std::int32_t kind, const std::string& text)
{
    PostMessageToKernel(new CMaptoolEditControlMsg(kind, text));
}

void CUIMaptoolBar::SetGroupsVisible(std::initializer_list<std::int32_t> groups, bool flag)
{
    for (std::int32_t group : groups)
        SetGroupVisible(group, flag);
}

void CUIMaptoolBar::SetButtonState(const std::string& name, std::int32_t state)
{
    if (CUIControl* button = MaptoolWnd::Require(*this, name, "pButton != NULL"))
        button->SetImageState(state);
}

void CUIMaptoolBar::CheckButton(const std::string& name, std::int32_t state)
{
    if (CUIControl* control = FindControlByName(name))
        control->SetImageState(state);
}

void CUIMaptoolBar::ShowObjectPackWnd(bool flag) { PostMessageToKernel(new CUIWndVisibleMsg("objectpackwnd", flag)); }

void CUIMaptoolBar::ShowCustomTileWnd(bool flag)
{
    if (flag)
        PostMessageToKernel(new CMapCustomTileWndUpdateMsg());
    PostMessageToKernel(new CUIWndVisibleMsg("customtilewnd", flag));
}

void CUIMaptoolBar::ShowPackEditWnd(bool flag)
{
    PostMessageToKernel(new CUIWndVisibleMsg("packeditwnd", flag));
    PostMessageToKernel(new CPackEditMsg(flag));
}

// A missing button ends the call before anything is hidden or posted. Otherwise the visitor gets
// the button's own group and name, the option groups are hidden and the mode goes out. Callers
// that open option groups or side windows must do so after this call, or they would be hidden
// again.
void CUIMaptoolBar::SelectTool(const std::string& name, std::int32_t mode)
{
    CUIControl* button = MaptoolWnd::Require(*this, name, "pButton != NULL");
    if (button == nullptr)
        return;
    CRadioGroupImageStateVisitor others(button->GetGroup(), name);
    VisitControls(others);
    SetGroupsVisible({11, 12, 13, 14, 15, 17, 18, 19, 40}, false);
    PostMenu(mode);
    // Group 16 is left out of the list above so that btn_selector can keep it: its press shows the
    // group before calling here, and its release leaves it as it stands.
    if (name != "btn_selector")
        SetGroupVisible(16, false);
    ShowObjectPackWnd(false);
    PostMessageToKernel(new CUIWndVisibleMsg("customtilewnd", false));
}

// Tests the event against the state the button has now: a press counts only if it is checked, a
// release only if it is unchecked. Event and state have to agree before a command goes out.
bool CUIMaptoolBar::ToggleView(std::int32_t event, const std::string& name, std::int32_t onCommand,
                               std::int32_t offCommand)
{
    CUIControl* control = MaptoolWnd::Require(*this, name, "pButton != NULL");
    if (control == nullptr)
        return false;
    const bool checked = control->GetKind() == CK_BUTTON && static_cast<CUIButton*>(control)->IsButtonChecked();
    if (event == CUIButton::kPressed && checked) {
        PostMenu(onCommand);
        return true;
    }
    if (event == CUIButton::kReleased && !checked) {
        PostMenu(offCommand);
        return true;
    }
    return false;
}

// Posts for the state rather than for an event, so it needs no click: with the water checked and
// the grid unchecked it sends 32, then 43. A button missing from the layout is skipped.
void CUIMaptoolBar::PostMapViews()
{
    for (const char* name : {"btn_wateron", "btn_gridon"}) {
        const BarToggle* toggle = FindEntry(kViewToggles, name);
        const auto* button = MaptoolWnd::FindKind<CUIButton>(*this, name, CK_BUTTON);
        if (toggle != nullptr && button != nullptr)
            PostMenu(button->IsButtonChecked() ? toggle->on : toggle->off);
    }
}

void CUIMaptoolBar::EditToSlider(const std::string& slider, const std::string& edit)
{
    auto* bar = MaptoolWnd::FindKind<CUISlideBar>(*this, slider, CK_SLIDEBAR);
    if (bar == nullptr)
        return;
    if (auto* field = MaptoolWnd::RequireKind<CUIEdit>(*this, edit, CK_EDIT, "pEdit != NULL", nullptr))
        bar->SetSlideValue(MaptoolWnd::WholeNumber(field->GetText()));
}

// Both controls are needed: when either is missing the edit stays as it was and the text is empty.
// Otherwise the slider's value becomes a decimal text, which the caller posts, so edit and message
// carry the same characters.
std::string CUIMaptoolBar::SliderToEdit(const std::string& slider, const std::string& edit)
{
    auto* bar = MaptoolWnd::RequireKind<CUISlideBar>(*this, slider, CK_SLIDEBAR, "pSliderBar != NULL", nullptr);
    auto* field = MaptoolWnd::RequireKind<CUIEdit>(*this, edit, CK_EDIT, "pEdit != NULL", nullptr);
    if (bar == nullptr || field == nullptr)
        return std::string();
    const std::string text = std::to_string(bar->GetSlideValue());
    field->SetTextString(text);
    return text;
}

void CUIMaptoolBar::ToggleTopView()
{
    CUIControl* camera = FindControlByName("btn_camerarot");
    if (camera == nullptr)
        return;
    // The button's state 3 is this class's only record of the top view. Two calls starting from
    // state 2 send 48, then 49, and leave the button at 0, not at 2 again.
    if (camera->GetImageInfo().state == 3) {
        camera->SetImageState(0);
        camera->SetEnabled(true);
        PostMenu(49);
    } else {
        camera->SetImageState(3);
        camera->SetEnabled(false);
        PostMenu(48);
    }
}

// Runs for what the handlers did not take. The highlight is switched off here on each such event
// while btn_water is unchecked, so no other tool has to do it when it replaces the water tool; the
// window base then decides the answer.
bool CUIMaptoolBar::Tail(const ControlEvent& event)
{
    if (const auto* water = MaptoolWnd::FindKind<CUIButton>(*this, "btn_water", CK_BUTTON);
        water != nullptr && !water->IsButtonChecked())
        PostMessageToKernel(new CMapWaterHighlightVisibilityMsg(0));
    return CUIWindow::OnControlEvent(event);
}

bool CUIMaptoolBar::OnControlEvent(const ControlEvent& event)
{
    switch (event.kind) {
    case CK_BUTTON:
        return OnButtonEvent(event);
    case CK_EDIT:
        return OnEditEvent(event);
    case CK_SLIDEBAR:
        return OnSlideEvent(event);
    case CK_PANEL:
        return OnPanelEvent(event);
    case CK_COMBOBOX:
        if (event.argument1 == CUIComboBox::kChosen && event.name == "cbb_attribute") {
            // The combo is filled from kAttributeTexts in order, so the chosen row is the
            // attribute code. Passing false hides the combo and posts the code.
            ShowAttributes(false, event.argument2);
            return true;
        }
        return Tail(event);
    case CK_LIST:
        if (event.argument1 == CUIList::kSelected && event.name == "lst_sceneId") {
            // Row i of the list belongs to entry i of m_SceneIds, as ShowEffectInfo filled both
            // together. A negative or too large row keeps the former scene, and the event still
            // counts as taken.
            if (event.argument2 >= 0 && static_cast<std::size_t>(event.argument2) < m_SceneIds.size())
                m_dwSelectedScene = m_SceneIds[static_cast<std::size_t>(event.argument2)];
            return true;
        }
        return Tail(event);
    default:
        return Tail(event);
    }
}

// A view toggle does not end the handling: its event goes on through the later tests and, not
// being listed there, reaches Tail and the window base.
bool CUIMaptoolBar::OnButtonEvent(const ControlEvent& event)
{
    if (const BarToggle* toggle = FindEntry(kViewToggles, event.name)) {
        if (ToggleView(event.argument1, toggle->name, toggle->on, toggle->off) && event.name == "btn_gridon") {
            // Both ways of the grid close the tools' option groups; group 17 stays open only when
            // the grid was just checked.
            SetGroupVisible(17, true);
            SetGroupsVisible({11, 12, 13, 14, 15, 16, 18, 40}, false);
            if (event.argument1 == CUIButton::kReleased)
                SetGroupVisible(17, false);
        }
    }
    if (event.argument1 == CUIButton::kReleased && OnButtonClicked(event.name))
        return true;
    if (event.argument1 == CUIButton::kPressed && event.name == "btn_attribute") {
        ShowAttributes(true, event.argument2);
        return true;
    }
    if (event.argument1 == CUIButton::kPressed && OnButtonPressed(event.name))
        return true;
    return Tail(event);
}

// True only for the three effect panel buttons, which end the event here. The others do their work
// and answer false, so Tail and the window base still see the release.
bool CUIMaptoolBar::OnButtonClicked(const std::string& name)
{
    if (const BarCommand* menu = FindEntry(kClickMenus, name)) {
        PostMenu(menu->command);
        return false;
    }
    if (name == "btn_open") {
        PostMenu(1);
        // These three toggles are only set to state 2; their commands are not posted here. The
        // water and grid commands follow from PostMapViews when the tile window message arrives.
        for (const char* view : {"btn_objanion", "btn_objon", "btn_mapon"})
            SetButtonState(view, 2);
        return false;
    }
    if (name == "btn_selector") {
        SelectTool(name, 42);
        return false;
    }
    if (name == "btn_packlist") {
        ShowPackEditWnd(false);
        return false;
    }
    if (name == "btn_comfirm") {
        ConfirmEffect();
        return true;
    }
    if (name == "btn_refresh") {
        if (IDriverKernel::ms_pInstance != nullptr)
            IDriverKernel::ms_pInstance->ExecuteConsole("refresh_effect");
        return true;
    }
    if (name == "btn_replay") {
        PostMessageToKernel(new CEffectReplayMsg());
        return true;
    }
    return false;
}

// The tables come first; the branches after them do more than select a mode. True keeps the press
// from Tail, so the window base does not get it.
bool CUIMaptoolBar::OnButtonPressed(const std::string& name)
{
    if (const BarCommand* tool = FindEntry(kPlainTools, name)) {
        SelectTool(name, tool->command);
        return true;
    }
    // A kind changes the brush, not the tool: it skips SelectTool, so groups 13, 18 and 40 opened
    // by btn_heightb stay visible, and the visitor is given group 40 alone.
    if (const BarCommand* kind = FindEntry(kBrushKinds, name)) {
        PostMenu(kind->command);
        CRadioGroupImageStateVisitor others(kBrushKindGroup, name);
        VisitControls(others);
        return true;
    }
    if (name == "btn_tile") {
        SelectTool(name, 19);
        SetGroupVisible(11, true);
        // Has to follow SelectTool, which posts that this same window be hidden.
        ShowCustomTileWnd(true);
    } else if (name == "btn_vcolor") {
        SelectTool(name, 20);
        SetGroupVisible(12, true);
    } else if (name == "btn_water") {
        SelectTool(name, 21);
        SetGroupVisible(15, true);
        ShowObjectPackWnd(true);
        PostMessageToKernel(new CMapWaterHighlightVisibilityMsg(1));
    } else if (name == "btn_heightb") {
        SelectTool(name, 10);
        SetGroupsVisible({13, 18, 40}, true);
    } else if (name == "btn_selector") {
        SetGroupVisible(16, true);
        SelectTool(name, 31);
    } else if (name == "btn_height4b") {
        SelectTool(name, 16);
        SetGroupVisible(13, true);
    } else if (name == "btn_attr01") {
        SelectTool(name, 22);
        SetGroupVisible(14, true);
        CheckButton("btn_attr1on", 2);
    } else if (name == "btn_objstamp") {
        SelectTool(name, 23);
        ShowObjectPackWnd(true);
        SetGroupVisible(19, true);
    } else if (name == "btn_packlist") {
        ShowPackEditWnd(true);
    } else {
        return false;
    }
    return true;
}

bool CUIMaptoolBar::OnEditEvent(const ControlEvent& event)
{
    if (event.argument1 == CUIEdit::kEnter && event.name == "edt_path") {
        ApplyTilePath();
        return true;
    }
    if (event.argument1 != CUIEdit::kChanged)
        return Tail(event);
    const auto* edit = MaptoolWnd::RequireKind<CUIEdit>(*this, event.name, CK_EDIT, "pUIControl != NULL",
                                                        "pUIControl->GetKind() == CK_EDIT");
    if (edit == nullptr)
        return Tail(event);
    if (const BarField* brush = FindEntry(kBrushEdits, event.name)) {
        // The slider is moved first, then the message carries the edit's own text, not a number
        // read back from the slider. The edit edt_heightb, for one, has no slider and only posts
        // kind 7.
        if (brush->partner[0] != '\0')
            EditToSlider(brush->partner, brush->name);
        PostEditControl(brush->kind, edit->GetText());
        return true;
    }
    for (const BarChannel& grid : kGridEdits) {
        if (event.name == grid.edit) {
            // Only the low 8 bits are kept, so a channel wraps instead of stopping at 255: 300 is
            // 0x12C and gives 0x2C, which is 44.
            const auto value = static_cast<std::uint8_t>(MaptoolWnd::WholeNumber(edit->GetText()) & 0xFF);
            PostMessageToKernel(new CMapGridColorMag(grid.channel, value));
            return true;
        }
    }
    return Tail(event);
}

bool CUIMaptoolBar::OnSlideEvent(const ControlEvent& event)
{
    if (event.argument1 == CUISlideBar::kDragged) {
        // The two vertex colour sliders are told apart by their event values.
        if (event.argument2 == 0) {
            PostEditControl(1, SliderToEdit("vcbrushbar", "edt_vcbrush"));
            return true;
        }
        if (event.argument2 == 1) {
            PostEditControl(2, SliderToEdit("vcopacitybar", "edt_vcopacity"));
            return true;
        }
        return Tail(event);
    }
    if (event.argument1 == CUISlideBar::kOther) {
        if (const BarField* height = FindEntry(kHeightSliders, event.name)) {
            PostEditControl(height->kind, SliderToEdit(height->name, height->partner));
            return true;
        }
    }
    return Tail(event);
}

// Does not return early: even a handled drop goes on to Tail, so the window base sees every panel
// event.
bool CUIMaptoolBar::OnPanelEvent(const ControlEvent& event)
{
    if (event.argument1 == CUIPanel::kDropped) {
        if (event.name == "vertexcolor")
            RequestColor();
        for (std::int32_t k = 0; k < 5; ++k) {
            if (event.name == TilePanelName(k))
                SelectTile(k);
        }
    }
    return Tail(event);
}

bool CUIMaptoolBar::OnMessage(Framework::System::IMessage* message)
{
    if (CUIWindow::OnMessage(message))
        return true;
    if (message == nullptr)
        return false;
    // The type number decides the static cast, so each case must cast to the class whose kType it
    // names. True marks a message as taken.
    switch (message->GetType()) {
    case CKeyDownMsg::kType:
        return OnKeyDown(static_cast<const CKeyDownMsg*>(message)->m_dwKey);
    case CMapCustomTilePreviewMsg::kType:
        return ShowCustomTilePreview(*static_cast<const CMapCustomTilePreviewMsg*>(message));
    case CMapTileWndUpdateMsg::kType:
        // Sent when the map is created, opened or given a new tile folder.
        PostMapViews();
        return ShowMapTiles();
    case CMaptoolbarAttributesg::kType:
        ShowAttributeCode(static_cast<const CMaptoolbarAttributesg*>(message)->m_nValue);
        return false;
    case CEffectInfoMsg::kType:
        ShowEffectInfo(*static_cast<const CEffectInfoMsg*>(message));
        return false;
    case CUIControlColorMsg::kType:
        return ShowControlColor(*static_cast<const CUIControlColorMsg*>(message));
    default:
        return false;
    }
}

void CUIMaptoolBar::RequestColor()
{
    if (CUIControl* panel = MaptoolWnd::Require(*this, "vertexcolor", "pPanel != NULL"))
        PostMessageToKernel(new CUIPaletteDlgMsg(panel->GetInfo()));
}

bool CUIMaptoolBar::ShowControlColor(const CUIControlColorMsg& message)
{
    // Control ids are looked up within this window, so the owner is tested first; otherwise a
    // message for another window could hit a control here that has the same id.
    if (message.m_Info.ownerWindowId != GetId())
        return false;
    CUIControl* control = FindControlById(message.m_Info.id);
    if (control == nullptr)
        return false;
    control->SetColor(message.m_Info.color.on != 0, message.m_Info.color.argb);
    return true;
}

// D, E, W, M and R work by putting a button in state 2. Except for Space, no key asks whether the
// bar is visible.
bool CUIMaptoolBar::OnKeyDown(std::uint32_t key)
{
    switch (key) {
    case Platform::VK_SPACE:
        // Hiding the bar takes the object pack and custom tile windows along; showing it again
        // does not bring them back. The test must come before SetVisible flips the state.
        if (IsVisible()) {
            ShowObjectPackWnd(false);
            ShowCustomTileWnd(false);
        }
        SetVisible(!IsVisible());
        return true;
    case 'D':
        CheckButton("btn_objdelete");
        return true;
    case 'E':
        CheckButton("btn_objscale");
        return true;
    case 'W':
        CheckButton("btn_objstamp");
        return true;
    case 'M': {
        const auto* moveXZ = MaptoolWnd::FindKind<CUIButton>(*this, "btn_objmovexz", CK_BUTTON);
        if (moveXZ == nullptr)
            return false;
        CheckButton(moveXZ->IsButtonChecked() ? "btn_objmovey" : "btn_objmovexz");
        return true;
    }
    // Cycles Y, X, Z and back to Y. With Z or none of them checked both tests fail and Y is
    // chosen.
    case 'R': {
        const auto* rotateY = MaptoolWnd::FindKind<CUIButton>(*this, "btn_objrotatey", CK_BUTTON);
        if (rotateY == nullptr)
            return false;
        if (rotateY->IsButtonChecked()) {
            CheckButton("btn_objrotatex");
            return true;
        }
        const auto* rotateX = MaptoolWnd::FindKind<CUIButton>(*this, "btn_objrotatex", CK_BUTTON);
        if (rotateX == nullptr)
            return false;
        CheckButton(rotateX->IsButtonChecked() ? "btn_objrotatez" : "btn_objrotatey");
        return true;
    }
    case 'V':
        ToggleTopView();
        return true;
    default:
        // F5 to F11 are bound to nothing.
        return key >= Platform::VK_F1 + 4u && key <= Platform::VK_F1 + 10u;
    }
}
