// The set's data of the two developer tools the start menu opens: the window scripts of the map
// editor and the character viewer, the file and colour dialog scripts, the workshop map with its
// map description, the placeable objects, the water description and custom tiles the editor's
// lists read from the disk, and the armour the editor's test character wears and the viewer lists.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "mesh_file.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/modelcenter/toolmodel/charviewerui.h"
#include "module/modelcenter/toolmodel/tooldialog.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolbar.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptooluimgr.h"
#include "sampledata.h"

namespace SampleData {

namespace {

namespace Data = Framework::DriverKernel::Data;

// The one texture of the tool windows, cells of 32 x 32 in its first row: the four states of a
// button (normal, cursor over, pressed or checked, disabled), a window's frame, a title bar, a
// field (edits and lists) and a mark; 16 x 16 parts in the second row: a slider's knob, the list's up and
// down arrows, its scroll bar's thumb and track.
constexpr const char* kToolTexture = "toolui.dds";

// ---- Window scripts ---------------------------------------------------------------------------

struct ToolRect {
    int x, y, w, h;
};

// Where the texture's pieces lie (left, top; 32 x 32 cells, 16 x 16 parts).
constexpr int kFrameCell[2] = {128, 0};
constexpr int kTitleCell[2] = {160, 0};
constexpr int kFieldCell[2] = {192, 0};
constexpr int kMarkCell[2] = {224, 0};
constexpr int kKnob[2] = {0, 32};
constexpr int kArrowUp[2] = {16, 32};
constexpr int kArrowDown[2] = {32, 32};
constexpr int kThumb[2] = {48, 32};
constexpr int kTrack[2] = {64, 32};

// The height of a button and of an edit, and the line height of the tool font (font 4, a cell of
// 14 pixels).
constexpr int kButtonHeight = 24;
constexpr int kEditHeight = 20;
constexpr int kLineHeight = 16;

// A control block of the kind and name at the rectangle, with the lines in between; the group when
// not 0; hidden controls start hidden.
std::string ToolControl(const char* kind, const std::string& name, ToolRect at, const std::string& lines, int group = 0, bool shown = true)
{
    std::string text = std::string("create_control ") + kind + " " + name + "\n{\n";
    text += "control_drawpoint " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    text += "control_drawsize " + std::to_string(at.w) + " " + std::to_string(at.h) + "\n";
    if (group != 0)
        text += "control_group " + std::to_string(group) + "\n";
    text += lines;
    text += std::string("control_visible ") + (shown ? "true" : "false") + "\ncontrol_enable true\n}\n";
    return text;
}

std::string ToolImage(const char* prefix, const int (&at)[2], int w, int h)
{
    return std::string(prefix) + " " + kToolTexture + " " + std::to_string(at[0]) + " " + std::to_string(at[1]) + " " + std::to_string(w) +
           " " + std::to_string(h) + "\n";
}

// A 32 x 32 cell of the texture stretched over the control, its rim of the border kept sharp.
std::string ToolCell(const char* states, const int (&at)[2], int border)
{
    return ToolImage((std::string("control_image ") + states).c_str(), at, 32, 32) + "control_drawdiv all " + std::to_string(border) + "\n";
}

// About how wide the tool font draws the text, in pixels: the captions are centred by it and the
// buttons sized to it (the legibility tests measure the real width).
int CaptionWidth(const std::string& text)
{
    int width = 0;
    for (const char c : text) {
        if (std::string_view("il.,:'|").find(c) != std::string_view::npos)
            width += 3;
        else if (std::string_view("ftrjI ()-").find(c) != std::string_view::npos)
            width += 5;
        else if (c == 'm' || c == 'w')
            width += 11;
        else if (c == 'M' || c == 'W')
            width += 12;
        else if (c >= 'A' && c <= 'Z')
            width += 9;
        else
            width += 8;
    }
    return width;
}

// The width of a button that shows the caption whole, at least the least.
int ButtonWidth(const std::string& caption, int least = 48) { return std::max(least, CaptionWidth(caption) + 16); }

// A text line in the middle of a control of the size.
std::string CentredText(const std::string& caption, int w, int h)
{
    return "control_text " + std::to_string(std::max(4, (w - CaptionWidth(caption)) / 2)) + " " + std::to_string(std::max(0, (h - 14) / 2)) +
           " \"" + caption + "\"\n";
}

// A button of four image states with its caption in the middle; the style "radio" or "check" when
// given.
std::string ToolButton(const std::string& name, ToolRect at, const std::string& caption, int group = 0, const char* style = nullptr,
                       bool shown = true)
{
    std::string lines = ToolCell("oooo", {0, 0}, 4) + CentredText(caption, at.w, at.h);
    if (style != nullptr)
        lines += std::string("control_style ") + style + "\n";
    return ToolControl("button", name, at, lines, group, shown);
}

// A window's or an option group's frame: a backdrop the other controls stand on, which the mouse
// passes through to them. It lies a step below the window's other controls (their layer delta is
// 100), so that it is drawn under each of them whatever order the stage gives one layer.
std::string ToolFrame(const std::string& name, ToolRect at, int group = 0, bool shown = true)
{
    return ToolControl("panel", name, at, ToolCell("o---", kFrameCell, 4) + "control_intersectable false\ncontrol_layerdelta 99\n", group,
                       shown);
}

// The title bar along the window's top edge, which drags the window, with the caption in the
// heading font.
std::string ToolTitle(const std::string& name, int width, const char* caption = "")
{
    return ToolControl("windowtitle", name, {0, 0, width, 26},
                       ToolCell("o---", kTitleCell, 4) + "control_textfont heading\ncontrol_textcolor 240 216 144\ncontrol_text 10 4 \"" +
                           caption + "\"\n");
}

// A panel that shows a picture or a text given by the program (a tile, a chosen value).
std::string ToolPanel(const std::string& name, ToolRect at, int group = 0, bool shown = true)
{
    return ToolControl("panel", name, at, ToolCell("o---", kFieldCell, 2), group, shown);
}

// A label: one line of text at the left of its rectangle, in its middle from top to bottom.
std::string ToolText(const std::string& name, ToolRect at, const char* caption = "", int group = 0, bool shown = true)
{
    return ToolControl("text", name, at, "control_text 0 " + std::to_string(std::max(0, (at.h - 14) / 2)) + " \"" + caption + "\"\n", group,
                       shown);
}

// A label at the left of a row of the height of an edit.
std::string ToolLabel(const std::string& name, int x, int y, const char* caption, int group = 0)
{
    return ToolText(name, {x, y, ButtonWidth(caption, 0) - 8, kEditHeight}, caption, group, group == 0);
}

std::string ToolEdit(const std::string& name, ToolRect at, const char* initial = "", int group = 0, bool shown = true)
{
    std::string lines = ToolCell("o---", kFieldCell, 2) + "control_text 4 3 \"\"\ncedit_length 64\n";
    if (*initial != '\0')
        lines += std::string("cedit_initvalue ") + initial + "\n";
    return ToolControl("edit", name, at, lines, group, shown);
}

// A list of one column with its scroll bar; the chosen line stands on a blue bar.
std::string ToolList(const std::string& name, ToolRect at, int group = 0, bool shown = true)
{
    const int lines = (at.h - 4) / kLineHeight;
    const std::string text = ToolCell("o---", kFieldCell, 2) + "clist_size 1 " + std::to_string(lines) + "\nclist_columnwidth " +
                             std::to_string(at.w - 20) + "\nclist_lineheight " + std::to_string(kLineHeight) +
                             "\nclist_color select 52 84 128\n" +
                             ToolImage("addcontrol_image up", kArrowUp, 16, 16) + ToolImage("addcontrol_image down", kArrowDown, 16, 16) +
                             ToolImage("addcontrol_image bar", kThumb, 16, 16) + ToolImage("addcontrol_image back", kTrack, 16, 16);
    return ToolControl("list", name, at, text, group, shown);
}

std::string ToolCombo(const std::string& name, ToolRect at, int rows, int group = 0)
{
    return ToolControl("combobox", name, at,
                       ToolCell("o---", kFieldCell, 2) + "ccombobox_size " + std::to_string(rows) + "\nccombobox_lineheight " +
                           std::to_string(kLineHeight) + "\ncontrol_build\n",
                       group, false);
}

// A horizontal slide bar of the length; the value its drag events carry.
std::string ToolSlider(const std::string& name, ToolRect at, int length, int value, int group = 0, bool shown = true)
{
    return ToolControl("slidebar", name, at,
                       ToolCell("o---", kFieldCell, 2) + "cslidebar_type horizontal\ncslidebar_length " + std::to_string(length) +
                           "\ncslidebar_value " + std::to_string(value) + "\n" + ToolImage("addcontrol_image btn", kKnob, 16, 16) +
                           "addcontrol_drawsize 16 16\n",
                       group, shown);
}

// The screen the tool windows are laid out for.
constexpr int kToolScreen[2] = {1024, 768};

// A window at the place, its frame and its title bar (named as given; a dialog's title the dialog
// fills itself).
std::string ToolWindow(ToolRect at, bool visible, const char* title, const char* titleName = "wnd_title")
{
    return "window_layer normal\nwindow_position " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwindow_size " +
           std::to_string(at.w) + " " + std::to_string(at.h) + "\nwindow_visible " + (visible ? "true" : "false") + "\n" +
           ToolFrame("wnd_frame", {0, 0, at.w, at.h}) + ToolTitle(titleName, at.w, title);
}

// A dialog in the middle of the screen; its title bar is "txt_title".
std::string ToolDialog(int w, int h)
{
    return ToolWindow({(kToolScreen[0] - w) / 2, (kToolScreen[1] - h) / 2, w, h}, false, "", "txt_title");
}

// A row of controls laid from the left: labels, buttons and gaps.
class ToolRow {
public:
    ToolRow(std::string& text, int x, int y) : m_Text(text), m_nX(x), m_nY(y) {}
    // A label for the buttons after it.
    ToolRow& Label(const std::string& name, const char* caption)
    {
        const int w = CaptionWidth(caption) + 6;
        m_Text += ToolText(name, {m_nX, m_nY, w, kButtonHeight}, caption);
        m_nX += w + 4;
        return *this;
    }
    ToolRow& Button(const std::string& name, const std::string& caption, int group = 0, const char* style = nullptr, bool shown = true)
    {
        const int w = ButtonWidth(caption);
        m_Text += ToolButton(name, {m_nX, m_nY, w, kButtonHeight}, caption, group, style, shown);
        m_nX += w + 2;
        return *this;
    }
    ToolRow& Gap(int pixels = 14)
    {
        m_nX += pixels;
        return *this;
    }
    int X() const { return m_nX; }

private:
    std::string& m_Text;
    int m_nX, m_nY;
};

// The map editor's tool bar: its title, three rows of buttons (the file commands and the view
// switches, the camera and ground tools, the object tools), then the option groups under them,
// each on its own frame (layout groups: 11 tiles, 12 vertex colour, 13 brush size, 14 keep-out, 15
// water, 16 selection, 17 grid colour, 18 and 40 height brush, 19 effects). Tool buttons are the
// radio group 2, view switches check buttons of group 3.
constexpr int kBarHeight = 116;
constexpr int kOptionTop = kBarHeight + 2;

std::string MaptoolBar()
{
    std::string text = "window_layer normal\nwindow_position 0 0\nwindow_size " + std::to_string(kToolScreen[0]) +
                       " 200\nwindow_visible true\n" + ToolFrame("wnd_frame", {0, 0, kToolScreen[0], kBarHeight}) +
                       ToolTitle("wnd_title", kToolScreen[0], "Map Editor");
    ToolRow files(text, 8, 30);
    files.Label("lbl_file", "File").Button("btn_open", "Open", 4).Button("btn_save", "Save", 4);
    files.Button("btn_exit", "Exit", 4).Gap();
    files.Label("lbl_show", "Show");
    for (const auto& [name, caption] : {std::pair{"btn_attr1on", "Blocked"}, std::pair{"btn_wateron", "Water"}, std::pair{"btn_objanion", "Animation"},
                                        std::pair{"btn_objon", "Objects"}, std::pair{"btn_mapon", "Terrain"}, std::pair{"btn_gridon", "Grid"}})
        files.Button(name, caption, 3, "check");
    files.Gap().Button("btn_packlist", "Packs", 4);

    ToolRow ground(text, 8, 58);
    ground.Label("lbl_camera", "Camera");
    for (const auto& [name, caption] : {std::pair{"btn_camerazoom", "Zoom"}, std::pair{"btn_camerarot", "Orbit"}, std::pair{"btn_camerapan", "Pan"}})
        ground.Button(name, caption, 2, "radio");
    ground.Gap().Label("lbl_ground", "Ground");
    for (const auto& [name, caption] :
         {std::pair{"btn_height", "Vertex"}, std::pair{"btn_heightb", "Height"}, std::pair{"btn_height4", "Area"}, std::pair{"btn_height4b", "Stamp"},
          std::pair{"btn_tile", "Tiles"}, std::pair{"btn_vcolor", "Colour"}, std::pair{"btn_water", "Add water"},
          std::pair{"btn_attr01", "Keep-out"}, std::pair{"btn_selector", "Select"}})
        ground.Button(name, caption, 2, "radio");

    ToolRow objects(text, 8, 86);
    objects.Label("lbl_objects", "Objects");
    for (const auto& [name, caption] :
         {std::pair{"btn_objstamp", "Place"}, std::pair{"btn_objmovexz", "Move"}, std::pair{"btn_objmovey", "Lift"},
          std::pair{"btn_objrotatey", "Turn Y"}, std::pair{"btn_objrotatex", "Turn X"}, std::pair{"btn_objrotatez", "Turn Z"},
          std::pair{"btn_objscale", "Size"}, std::pair{"btn_objdelete", "Delete"}})
        objects.Button(name, caption, 2, "radio");
    objects.Gap().Label("lbl_walker", "Walker");
    objects.Button("btn_playeron", "Walk", 2, "radio");

    // The option groups under the bar; each group's frame comes first.
    const int row0 = kOptionTop + 6, row1 = row0 + 24, row2 = row1 + 24;
    text += ToolFrame("opt_tiles", {0, kOptionTop, 664, 78}, 11, false);
    for (int k = 0; k < 5; ++k)
        text += ToolPanel("pan_tile0" + std::to_string(k + 1), {6 + k * 68, kOptionTop + 7, 64, 64}, 11, false);
    // The mark over the chosen tile: a light tint of the white cell, the one the bar gives it at each
    // choice, so the tile stays in sight under it; the mouse passes through it to the tile.
    const std::uint32_t mark = CUIMaptoolBar::kMarkColor;
    text += ToolControl("panel", "pan_tilemark", {6, kOptionTop + 7, 64, 64},
                        ToolCell("o---", kMarkCell, 0) + "control_color true " + std::to_string(mark >> 24) + " " +
                            std::to_string(mark >> 16 & 0xFFu) + " " + std::to_string(mark >> 8 & 0xFFu) + " " + std::to_string(mark & 0xFFu) +
                            "\ncontrol_intersectable false\n",
                        11, false);
    text += ToolText("tilewnd_title", {352, row0, 300, kEditHeight}, "", 11, false);
    text += ToolLabel("lbl_path", 352, row1, "Folder", 11) + ToolEdit("edt_path", {412, row1, 120, kEditHeight}, "", 11, false);
    text += ToolButton("btn_attribute", {352, row2 - 2, 72, kButtonHeight}, "Ground", 11, nullptr, false);
    text += ToolPanel("pan_attribute", {430, row2, 110, kEditHeight}, 11, false);
    // The ground choice shows only while it is asked for: it stays out of the group.
    text += ToolCombo("cbb_attribute", {546, row0, 110, kEditHeight}, 10);

    text += ToolFrame("opt_colour", {0, kOptionTop, 290, 56}, 12, false);
    text += ToolControl("panel", "vertexcolor", {8, row0, 40, 40}, ToolCell("o---", {0, 0}, 4), 12, false);
    text += ToolLabel("lbl_vcbrush", 56, row0, "Brush", 12) + ToolEdit("edt_vcbrush", {116, row0, 40, kEditHeight}, "0", 12, false);
    text += ToolSlider("vcbrushbar", {162, row0 + 2, 120, 16}, 10, 0, 12, false);
    text += ToolLabel("lbl_vcopacity", 56, row1, "Opacity", 12) + ToolEdit("edt_vcopacity", {116, row1, 40, kEditHeight}, "100", 12, false);
    text += ToolSlider("vcopacitybar", {162, row1 + 2, 120, 16}, 100, 1, 12, false);

    text += ToolFrame("opt_brush", {0, kOptionTop, 290, 80}, 13, false);
    int y = row0;
    for (const auto& [label, caption, edit, initial, bar, value] :
         {std::tuple{"lbl_height", "Select size", "edt_height", "0", "heightbar", 2},
          std::tuple{"lbl_height_scale_brush", "Radius", "edt_height_scale_brush", "1", "height_scale_brushbar", 3},
          std::tuple{"lbl_height_feather", "Falloff", "edt_height_feather", "0", "height_featherbar", 4}}) {
        text += ToolLabel(label, 8, y, caption, 13) + ToolEdit(edit, {100, y, 40, kEditHeight}, initial, 13, false);
        text += ToolSlider(bar, {146, y + 2, 136, 16}, 10, value, 13, false);
        y += 24;
    }
    text += ToolFrame("opt_heightbrush", {292, kOptionTop, 290, 80}, 18, false);
    text += ToolLabel("lbl_heightb", 300, row0, "Strength", 18) + ToolEdit("edt_heightb", {372, row0, 48, kEditHeight}, "0.1", 18, false);
    int x = 300;
    for (const auto& [name, caption] : {std::pair{"btn_const", "Plateau"}, std::pair{"btn_hup", "Raise"}, std::pair{"btn_hup2", "Bulge"},
                                        std::pair{"btn_hdown", "Lower"}}) {
        text += ToolButton(name, {x, row1 + 4, ButtonWidth(caption), kButtonHeight}, caption, 40, "radio", false);
        x += ButtonWidth(caption) + 2;
    }

    text += ToolFrame("opt_keepout", {0, kOptionTop, 130, 32}, 14, false);
    text += ToolLabel("lbl_attrbrush", 8, row0, "Brush", 14) + ToolEdit("edt_attrbrush", {70, row0, 40, kEditHeight}, "0", 14, false);
    text += ToolFrame("opt_water", {0, kOptionTop, 250, 32}, 15, false);
    text += ToolLabel("lbl_waterbrush", 8, row0, "Brush", 15) + ToolEdit("edt_waterbrush", {70, row0, 40, kEditHeight}, "0", 15, false);
    text += ToolLabel("lbl_waterheight", 124, row0, "Height", 15) +
            ToolEdit("edt_waterheight", {190, row0, 48, kEditHeight}, "0", 15, false);
    text += ToolFrame("opt_selection", {0, kOptionTop, 150, 36}, 16, false);
    text += ToolButton("btn_heightrand", {6, row0 - 1, 64, kButtonHeight}, "Noise", 16, nullptr, false);
    text += ToolButton("btn_heightlevel", {74, row0 - 1, 68, kButtonHeight}, "Flatten", 16, nullptr, false);
    // The grid colour shows beside any tool's options.
    text += ToolFrame("opt_grid", {kToolScreen[0] - 330, kOptionTop, 330, 32}, 17, false);
    x = kToolScreen[0] - 322;
    for (const auto& [label, caption, edit] : {std::tuple{"lbl_color_r", "Red", "edt_color_r"}, std::tuple{"lbl_color_g", "Green", "edt_color_g"},
                                               std::tuple{"lbl_color_b", "Blue", "edt_color_b"}}) {
        text += ToolLabel(label, x, row0, caption, 17) + ToolEdit(edit, {x + 48, row0, 40, kEditHeight}, "0", 17, false);
        x += 106;
    }

    text += ToolFrame("opt_effect", {0, kOptionTop, 620, 80}, 19, false);
    x = 8;
    for (const auto& [label, caption, edit] : {std::tuple{"lbl_lifeTime", "Life (s)", "edt_lifeTime"}, std::tuple{"lbl_flytime", "Flight (s)", "edt_flytime"},
                                               std::tuple{"lbl_positionX", "X", "edt_positionX"}, std::tuple{"lbl_positionY", "Y", "edt_positionY"},
                                               std::tuple{"lbl_positionZ", "Z", "edt_positionZ"}}) {
        text += ToolText(label, {x, row0, 64, kEditHeight}, caption, 19, false) + ToolEdit(edit, {x, row1, 64, kEditHeight}, "", 19, false);
        x += 70;
    }
    text += ToolList("lst_sceneId", {362, row0, 170, 68}, 19, false);
    text += ToolButton("btn_comfirm", {540, row0 - 2, 72, kButtonHeight}, "Apply", 19, nullptr, false);
    text += ToolButton("btn_refresh", {540, row1 - 1, 72, kButtonHeight}, "Reload", 19, nullptr, false);
    text += ToolButton("btn_replay", {540, row2, 72, kButtonHeight}, "Replay", 19, nullptr, false);
    return text;
}

// The side windows stand under the tool bar's options, at the screen's right (the custom tiles
// and the things to place, one at a time) and at its left (the pack).
constexpr int kSideTop = kOptionTop + 84;

// The list of custom tile textures of the map's tile folder.
std::string CustomTileScript()
{
    return ToolWindow({kToolScreen[0] - 220, kSideTop, 220, 270}, false, "Custom tiles") + ToolList("lst_stilefile", {8, 34, 204, 228});
}

// The palette of things to place: kind, folder and item.
std::string ObjectPackScript()
{
    return ToolWindow({kToolScreen[0] - 220, kSideTop, 220, 440}, false, "Things to place") + ToolPanel("pan_packkind", {8, 34, 128, kEditHeight}) +
           ToolButton("btn_category1", {140, 32, 72, kButtonHeight}, "Kind") +
           ToolCombo("cbb_packkind", {8, 56, 128, kEditHeight}, 3, 11) + ToolList("lst_packfolder", {8, 62, 204, 164}) +
           ToolList("lst_packfile", {8, 232, 204, 200});
}

// The pack edit switches and the list of the pack's members (attribute controls in group 90).
std::string PackEditScript()
{
    std::string text = ToolWindow({0, kSideTop, 240, 370}, false, "Pack");
    ToolRow switches(text, 8, 32);
    for (const auto& [name, caption] : {std::pair{"btn_lock", "Lock"}, std::pair{"btn_boxvisible", "Boxes"}, std::pair{"btn_packattr_visible", "Keep-out"}})
        switches.Button(name, caption, 0, "check");
    ToolRow modes(text, 8, 60);
    for (const auto& [name, caption] : {std::pair{"btn_packheight", "Height"}, std::pair{"btn_packnew", "New"}})
        modes.Button(name, caption, 0, "check");
    modes.Button("btn_packsave", "Save").Button("btn_init", "Done");
    text += ToolButton("btn_packattr01", {8, 88, 56, kButtonHeight}, "Set", 90, nullptr, false);
    text += ToolControl("edit", "edt_packattr", {70, 90, 60, kEditHeight},
                        ToolCell("o---", kFieldCell, 2) + "control_text 4 3 \"\"\ncedit_length 4\ncedit_initvalue 0\naddcontrol_drawpoint 42 2\n"
                                                          "addcontrol_drawsize 16 16\n" +
                            ToolImage("addcontrol_image up", kArrowUp, 16, 16) + ToolImage("addcontrol_image down", kArrowDown, 16, 16),
                        90, false);
    return text + ToolList("lst_pack", {8, 118, 224, 244});
}

// The viewer's main window: the pickers, what they chose and the animation lists.
std::string ViewerScript()
{
    std::string text = ToolWindow({0, 0, 380, 446}, true, "Character Viewer");
    int y = 34;
    for (const auto& [button, caption, edit] : {std::tuple{"btn_skel", "Skeleton", "edt_skel"}, std::tuple{"btn_mesh", "Mesh", "edt_mesh"},
                                                 std::tuple{"btn_tpack", "Textures", "edt_tpack"}, std::tuple{"btn_anim", "Animation", "edt_time"}}) {
        text += ToolButton(button, {8, y, 96, kButtonHeight}, caption);
        if (std::string_view(edit) == "edt_time")
            text += ToolLabel("lbl_time", 112, y + 2, "Length (s)") + ToolEdit(edit, {200, y + 2, 60, kEditHeight}, "1");
        else
            text += ToolEdit(edit, {112, y + 2, 260, kEditHeight});
        y += 28;
    }
    text += ToolText("lbl_anim", {8, y, 200, kLineHeight + 2}, "Playing");
    text += ToolList("lst_anim", {8, y + 20, 364, 56});
    y += 82;
    text += ToolButton("btn_add", {8, y, 120, kButtonHeight}, "Add to list") + ToolButton("btn_allclear", {134, y, 120, kButtonHeight}, "Clear list");
    return text + ToolList("lst_list", {8, y + 30, 364, 446 - y - 38});
}

// The file dialog: title, filter, the folder and file lists, the name and the buttons.
std::string FileDialogScript()
{
    return ToolDialog(440, 380) + ToolLabel("lbl_filter", 10, 34, "Show") + ToolText("txt_filter", {62, 34, 260, kEditHeight}) +
           ToolButton("btn_filter", {332, 32, 98, kButtonHeight}, "File types") + ToolCombo("cmb_filter", {62, 56, 260, kEditHeight}, 4) +
           ToolText("lbl_folders", {10, 60, 100, kLineHeight + 2}, "Folders") + ToolText("lbl_files", {222, 60, 100, kLineHeight + 2}, "Files") +
           ToolList("lst_folder", {10, 80, 204, 228}) + ToolList("lst_file", {222, 80, 208, 228}) + ToolLabel("lbl_name", 10, 316, "Name") +
           ToolEdit("edt_name", {62, 316, 368, kEditHeight}) + ToolButton("btn_ok", {238, 346, 92, kButtonHeight}, "OK") +
           ToolButton("btn_cancel", {338, 346, 92, kButtonHeight}, "Cancel");
}

// The colour dialog: a slide bar with its edit per component, and the buttons.
std::string ColorDialogScript()
{
    std::string text = ToolDialog(340, 170);
    int y = 36;
    for (const auto& [label, caption, bar, edit] : {std::tuple{"lbl_red", "Red", "sld_red", "edt_red"}, std::tuple{"lbl_green", "Green", "sld_green", "edt_green"},
                                                    std::tuple{"lbl_blue", "Blue", "sld_blue", "edt_blue"}}) {
        text += ToolLabel(label, 10, y, caption) + ToolSlider(bar, {62, y + 2, 200, 16}, 255, 0) + ToolEdit(edit, {270, y, 60, kEditHeight}, "0");
        y += 26;
    }
    return text + ToolButton("btn_ok", {138, 136, 92, kButtonHeight}, "OK") + ToolButton("btn_cancel", {238, 136, 92, kButtonHeight}, "Cancel");
}

// ---- Textures, meshes and the map -------------------------------------------------------------

// The tool texture (see kToolTexture): the colours of the start menu's windows, rims two pixels
// wide on the cells that are stretched with their borders kept.
std::string ToolUITexture()
{
    return PaintedTexture(256, 64, [](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
        const std::uint32_t cellX = x % 32, cellY = y % 32;
        const bool rim = cellX < 2 || cellY < 2 || cellX > 29 || cellY > 29;
        if (y < 32) {
            switch (x / 32) {
            case 0: return rim ? 0xFF8FA4BEu : 0xFF2E4660u;  // a button
            case 1: return rim ? 0xFFD0DCE8u : 0xFF3E5C7Eu;  // under the cursor
            case 2: return rim ? 0xFFE0C070u : 0xFF4A74A8u;  // pressed or checked
            case 3: return rim ? 0xFF6A6A6Au : 0xFF383838u;  // disabled
            case 4: return rim ? 0xFF8A9BB0u : 0xF41A2530u;  // a window's frame
            case 5: return cellY > 29 ? 0xFF8A9BB0u : 0xFF2A3A4Cu;  // a title bar, its rim at the bottom
            case 6: return rim ? 0xFF5A6A7Au : 0xFF0E141Au;  // a field
            default: return 0xFFFFFFFFu;  // a mark: plain white, which the colour it is given tints
            }
        }
        const std::uint32_t partX = x % 16, partY = y % 16;
        const bool edge = partX == 0 || partY == 0 || partX == 15 || partY == 15;
        switch (x / 16) {
        case 0: return edge ? 0xFFD0DCE8u : 0xFF8FA4BEu;  // a slider's knob
        case 1:                                           // an arrow up
        case 2: {                                         // an arrow down
            const auto row = static_cast<std::int32_t>(x / 16 == 1 ? partY : 15 - partY);
            const bool arrow = row >= 4 && row <= 11 && std::abs(static_cast<std::int32_t>(partX) * 2 - 15) <= (row - 4) * 2 + 1;
            return arrow ? 0xFFE8EEF4u : (edge ? 0xFF8FA4BEu : 0xFF2E4660u);
        }
        case 3: return edge ? 0xFFD0DCE8u : 0xFF6A84A4u;  // the scroll bar's thumb
        default: return 0xFF141C24u;  // its track
        }
    });
}

// A custom ground tile: stripes of the two colours along the diagonal.
std::string CustomTile(std::uint32_t first, std::uint32_t second)
{
    return PaintedTexture(64, 64, [=](std::uint32_t x, std::uint32_t y) { return ((x + y) / 6) % 2 == 0 ? first : second; });
}

// An open band of eight sides around the upright axis, from the bottom to the top height, with
// the texture: a piece of armour or the side of a barrel.
std::string BandMesh(float radius, float bottom, float top)
{
    Writers::MeshPart part;
    part.texture = 0;
    constexpr int kSides = 8;
    for (int side = 0; side <= kSides; ++side) {
        const float turn = 6.2831853f * static_cast<float>(side) / kSides;
        const float x = std::cos(turn), z = std::sin(turn);
        const float u = static_cast<float>(side) / kSides;
        part.vertices.push_back({{x * radius, bottom, z * radius}, {x, 0.0f, z}, u, 1.0f});
        part.vertices.push_back({{x * radius, top, z * radius}, {x, 0.0f, z}, u, 0.0f});
    }
    for (std::uint16_t side = 0; side < kSides; ++side) {
        const auto low = static_cast<std::uint16_t>(side * 2);
        part.triangles.insert(part.triangles.end(), {low, static_cast<std::uint16_t>(low + 1), static_cast<std::uint16_t>(low + 2),
                                                     static_cast<std::uint16_t>(low + 1), static_cast<std::uint16_t>(low + 3),
                                                     static_cast<std::uint16_t>(low + 2)});
    }
    return Writers::MeshOf({part});
}

// The armour pieces the editor's test character wears: the folder under Item\Armor\, the file
// name and the band's height span on the body.
struct ArmourPiece {
    const char* folder;
    const char* file;
    float radius, bottom, top;
};
constexpr ArmourPiece kArmourPieces[] = {{"Boots", "SWD_EQU_BOT_00", 0.22f, 0.0f, 0.3f},
                                         {"Coat", "SWD_EQU_COT_00", 0.3f, 0.9f, 1.5f},
                                         {"Glove", "SWD_EQU_GLV_00", 0.34f, 0.8f, 0.95f},
                                         {"Helmet", "SWD_EQU_HEL_00", 0.15f, 1.55f, 1.8f},
                                         {"Pants", "SWD_EQU_PAT_00", 0.26f, 0.3f, 0.9f}};

// The script of the map editor's window of the name.
std::string MaptoolWindowScript(const std::string& window)
{
    if (window == "maptoolbar")
        return MaptoolBar();
    if (window == "customtilewnd")
        return CustomTileScript();
    if (window == "objectpackwnd")
        return ObjectPackScript();
    return PackEditScript();
}

void AddToolWindows(Files& files)
{
    for (const CMaptoolUIMgr::WindowEntry& entry : CMaptoolUIMgr::kWindows)
        files["Data/" + SetName(entry.script)] = MaptoolWindowScript(entry.name);
    files["Data/" + SetName(CCharViewerUIMgr::kScriptFile)] = ViewerScript();
    files["Data/" + SetName(CFileDialogWnd::kScriptFile)] = FileDialogScript();
    files["Data/" + SetName(CColorDialogWnd::kScriptFile)] = ColorDialogScript();
    files[std::string("Data/Texture/") + kToolTexture] = ToolUITexture();
}

void AddWorkshop(Files& files)
{
    files[std::string("Data/Map/") + kWorkshopMapFile] = WorkshopMapFile();
    AddWorkshopSides(files);
    // The editor's open dialog lists the descriptions under Script\MapDescription\ and runs the one
    // chosen by its name below Script\; the script folder of this set is the data folder itself,
    // so the description lies in both places.
    const std::string description = WorkshopDescription();
    files[std::string("Data/Script/MapDescription/") + kWorkshopDescription] = description;
    files[std::string("Data/MapDescription/") + kWorkshopDescription] = description;

    // Custom tiles of the blank maps' tile folder (the names begin with "s").
    const std::string tiles = "Data/Texture/" + SetName(Data::Helper::kDefaultTileFolder);
    files[tiles + "s_flowers.dds"] = CustomTile(0xFF4E7A32u, 0xFFE0D050u);
    files[tiles + "s_pebbles.dds"] = CustomTile(0xFF8A8A80u, 0xFF6A6A60u);

    // Placeable objects by folder, and the water description the water tool lists.
    files["Data/Object/Static/Props/barrel.txt"] = "mesh barrel.mesh\ntexpack barrel.tpack\nshadow 1\n";
    files["Data/Object/Static/Props/post.txt"] = "mesh post.mesh\ntexpack barrel.tpack\nshadow 1\n";
    files["Data/Mesh/barrel.mesh"] = BandMesh(0.4f, 0.0f, 0.9f);
    files["Data/Mesh/post.mesh"] = BandMesh(0.1f, 0.0f, 2.2f);
    files["Data/TexturePack/barrel.tpack"] = "0 barrel.dds\n";
    files["Data/Texture/barrel.dds"] =
        PaintedTexture(32, 32, [](std::uint32_t x, std::uint32_t y) { return y % 8 == 0 ? 0xFF404040u : (x % 16 < 2 ? 0xFF6a4a2au : 0xFF8a6a3au); });
    files["Data/Property/Effect/Water/lake.txt"] =
        "texture 1 water.dds\ntime 2000\nbump 0\nspeed_0 0.5\namplitude_0 0.1\nwavelength_0 4\ndirection_0 1 0\n";
    files["Data/Texture/water.dds"] = PaintedTexture(32, 32, [](std::uint32_t x, std::uint32_t y) {
        return 0xA0000000u | ((((x * 3 + y * 5) % 32) * 2 + 40) << 8) | 0xC0u;
    });

    // The test character's armour, each piece with its texture pack.
    for (const ArmourPiece& piece : kArmourPieces) {
        const std::string name = std::string("Item/Armor/") + piece.folder + "/" + piece.file;
        files["Data/Mesh/" + name + ".mesh"] = BandMesh(piece.radius, piece.bottom, piece.top);
        files["Data/TexturePack/" + name + ".tpack"] = "0 armour.dds\n";
    }
    files["Data/Texture/armour.dds"] = PaintedTexture(32, 32, [](std::uint32_t x, std::uint32_t y) {
        return (x / 4 + y / 4) % 2 == 0 ? 0xFF8890a0u : 0xFF606878u;
    });
}

} // namespace

bool InToolFolder(const std::string& name)
{
    for (const char* folder : {"Data/Object/Static/", "Data/Property/Effect/Water/", "Data/Script/MapDescription/",
                               "Data/Mesh/Item/Armor/", "Data/TexturePack/Item/Armor/", "Data/Skel/", "Data/Anim/"})
        if (name.starts_with(folder))
            return true;
    // The custom tile list reads the maps' tile folder.
    return name.starts_with("Data/Texture/" + SetName(Data::Helper::kDefaultTileFolder)) ||
           name.starts_with(std::string("Data/Map/") + kWorkshopBaseName + ".");
}

void AddToolData(Files& files)
{
    AddToolWindows(files);
    AddWorkshop(files);
}

} // namespace SampleData
