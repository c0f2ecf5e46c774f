// The set's data of the two developer tools the start menu opens: the window scripts of the map
// editor and the character viewer, the file and colour dialog scripts, the workshop map with its
// map description, the placeable objects, the water description and custom tiles the editor's
// lists read from the disk, and the armour the editor's test character wears and the viewer lists.

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "mesh_file.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/modelcenter/toolmodel/charviewerui.h"
#include "module/modelcenter/toolmodel/tooldialog.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptooluimgr.h"
#include "sampledata.h"

namespace SampleData {

namespace {

namespace Data = Framework::DriverKernel::Data;

// The one texture of the tool windows: a row of four 32 x 32 button states (normal, cursor over,
// pressed, disabled), then a frame and a knob.
constexpr const char* kToolTexture = "toolui.dds";

// ---- Window scripts ---------------------------------------------------------------------------

struct ToolRect {
    int x, y, w, h;
};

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

std::string ToolImage(const char* prefix, int left, int top, int w, int h)
{
    return std::string(prefix) + " " + kToolTexture + " " + std::to_string(left) + " " + std::to_string(top) + " " +
           std::to_string(w) + " " + std::to_string(h) + "\n";
}

// A button of four image states with a caption; the style "radio" or "check" when given.
std::string ToolButton(const std::string& name, ToolRect at, const char* caption, int group = 0, const char* style = nullptr, bool shown = true)
{
    std::string lines = ToolImage("control_image oooo", 0, 0, 32, 32) + "control_text 3 4 \"" + caption + "\"\n";
    if (style != nullptr)
        lines += std::string("control_style ") + style + "\n";
    return ToolControl("button", name, at, lines, group, shown);
}

std::string ToolPanel(const std::string& name, ToolRect at, int group = 0, bool shown = true)
{
    return ToolControl("panel", name, at, ToolImage("control_image o---", 0, 32, 32, 32), group, shown);
}

std::string ToolText(const std::string& name, ToolRect at, const char* caption = "", int group = 0, bool shown = true)
{
    return ToolControl("text", name, at, std::string("control_text 0 0 \"") + caption + "\"\n", group, shown);
}

std::string ToolEdit(const std::string& name, ToolRect at, const char* initial = "", int group = 0, bool shown = true)
{
    std::string lines = "cedit_length 64\n";
    if (*initial != '\0')
        lines += std::string("cedit_initvalue ") + initial + "\n";
    return ToolControl("edit", name, at, lines, group, shown);
}

// A list of one column with its scroll bar.
std::string ToolList(const std::string& name, ToolRect at, int lines, int group = 0, bool shown = true)
{
    const std::string text = "clist_size 1 " + std::to_string(lines) + "\nclist_columnwidth " + std::to_string(at.w - 16) +
                             "\nclist_lineheight 16\n" + ToolImage("addcontrol_image up", 64, 32, 16, 16) +
                             ToolImage("addcontrol_image down", 80, 32, 16, 16) + ToolImage("addcontrol_image bar", 96, 32, 16, 16) +
                             ToolImage("addcontrol_image back", 112, 32, 16, 16);
    return ToolControl("list", name, at, text, group, shown);
}

std::string ToolCombo(const std::string& name, ToolRect at, int rows, int group = 0)
{
    return ToolControl("combobox", name, at, "ccombobox_size " + std::to_string(rows) + "\nccombobox_lineheight 16\ncontrol_build\n",
                   group, false);
}

// A horizontal slide bar of the length; the value its drag events carry.
std::string ToolSlider(const std::string& name, ToolRect at, int length, int value, int group = 0, bool shown = true)
{
    return ToolControl("slidebar", name, at,
                   "cslidebar_type horizontal\ncslidebar_length " + std::to_string(length) + "\ncslidebar_value " +
                       std::to_string(value) + "\n" + ToolImage("addcontrol_image btn", 32, 32, 16, 16) + "addcontrol_drawsize 16 16\n",
                   group, shown);
}

std::string ToolWindow(ToolRect at, bool visible)
{
    return "window_layer normal\nwindow_position " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwindow_size " +
           std::to_string(at.w) + " " + std::to_string(at.h) + "\nwindow_visible " + (visible ? "true" : "false") + "\n";
}

// The map editor's tool bar (layout groups as the bar's options: 11 tiles, 12 vertex colour, 13
// brush size, 14 keep-out, 15 water, 16 selection, 17 grid colour, 18 and 40 height brush, 19
// effects). Tool buttons are the radio group 2, view toggles check buttons of group 3.
std::string MaptoolBar()
{
    std::string text = ToolWindow({0, 0, 800, 150}, true);
    int x = 4;
    const auto next = [&x] {
        const ToolRect at{x, 4, 32, 32};
        x += 34;
        return at;
    };
    for (const auto& [name, caption] : {std::pair{"btn_new", "New"}, std::pair{"btn_open", "Open"}, std::pair{"btn_save", "Save"},
                                        std::pair{"btn_exit", "Exit"}, std::pair{"btn_packlist", "Pack"}})
        text += ToolButton(name, next(), caption, 4);
    const char* const tools[][2] = {{"btn_camerazoom", "Zoom"}, {"btn_camerarot", "Turn"},  {"btn_camerapan", "Pan"},
                                    {"btn_height", "Vert"},     {"btn_heightb", "Hill"},    {"btn_height4", "Pick"},
                                    {"btn_height4b", "Stamp"},  {"btn_tile", "Tile"},       {"btn_vcolor", "Paint"},
                                    {"btn_water", "Water"},     {"btn_attr01", "Block"},    {"btn_selector", "Area"},
                                    {"btn_objstamp", "Place"},  {"btn_objmovexz", "Move"},  {"btn_objmovey", "Lift"},
                                    {"btn_objrotatey", "RotY"}, {"btn_objrotatex", "RotX"}, {"btn_objrotatez", "RotZ"},
                                    {"btn_objscale", "Size"},   {"btn_objdelete", "Del"},   {"btn_playeron", "Walk"}};
    for (const auto& tool : tools)
        text += ToolButton(tool[0], next(), tool[1], 2, "radio");
    x = 4;
    const auto below = [&x] {
        const ToolRect at{x, 40, 32, 32};
        x += 34;
        return at;
    };
    for (const auto& [name, caption] : {std::pair{"btn_attr1on", "Blk"}, std::pair{"btn_wateron", "Wtr"}, std::pair{"btn_objanion", "Anim"},
                                        std::pair{"btn_objon", "Objs"}, std::pair{"btn_mapon", "Map"}, std::pair{"btn_gridon", "Grid"}})
        text += ToolButton(name, below(), caption, 3, "check");

    // The option row.
    constexpr int kRow = 80;
    for (int k = 0; k < 5; ++k)
        text += ToolPanel("pan_tile0" + std::to_string(k + 1), {4 + k * 68, kRow, 64, 64}, 11, false);
    text += ToolPanel("pan_tilemark", {4, kRow, 64, 64}, 11, false);
    text += ToolText("tilewnd_title", {350, kRow, 200, 14}, "title", 11, false);
    text += ToolEdit("edt_path", {350, kRow + 16, 120, 16}, "", 11, false);
    text += ToolButton("btn_attribute", {480, kRow + 16, 32, 32}, "Attr", 11, nullptr, false);
    text += ToolPanel("pan_attribute", {520, kRow + 16, 80, 16}, 11, false);
    text += ToolCombo("cbb_attribute", {520, kRow + 34, 80, 0}, 10, 11);

    text += ToolPanel("vertexcolor", {4, kRow, 32, 32}, 12, false);
    text += ToolEdit("edt_vcbrush", {40, kRow, 40, 16}, "0", 12, false);
    text += ToolSlider("vcbrushbar", {84, kRow, 120, 16}, 10, 0, 12, false);
    text += ToolEdit("edt_vcopacity", {40, kRow + 20, 40, 16}, "100", 12, false);
    text += ToolSlider("vcopacitybar", {84, kRow + 20, 120, 16}, 100, 1, 12, false);

    text += ToolEdit("edt_height", {4, kRow, 40, 16}, "0", 13, false);
    text += ToolSlider("heightbar", {48, kRow, 120, 16}, 10, 2, 13, false);
    text += ToolEdit("edt_height_scale_brush", {4, kRow + 20, 40, 16}, "1", 13, false);
    text += ToolSlider("height_scale_brushbar", {48, kRow + 20, 120, 16}, 10, 3, 13, false);
    text += ToolEdit("edt_height_feather", {4, kRow + 40, 40, 16}, "0", 13, false);
    text += ToolSlider("height_featherbar", {48, kRow + 40, 120, 16}, 10, 4, 13, false);
    text += ToolEdit("edt_heightb", {180, kRow, 40, 16}, "0.1", 18, false);
    x = 230;
    for (const auto& [name, caption] :
         {std::pair{"btn_const", "Flat"}, std::pair{"btn_hup", "Up"}, std::pair{"btn_hup2", "Up2"}, std::pair{"btn_hdown", "Down"}}) {
        text += ToolButton(name, {x, kRow, 32, 32}, caption, 40, "radio", false);
        x += 34;
    }

    text += ToolEdit("edt_attrbrush", {4, kRow, 40, 16}, "0", 14, false);
    text += ToolEdit("edt_waterbrush", {4, kRow, 40, 16}, "0", 15, false);
    text += ToolEdit("edt_waterheight", {48, kRow, 40, 16}, "0", 15, false);
    text += ToolButton("btn_heightrand", {4, kRow, 32, 32}, "Rand", 16, nullptr, false);
    text += ToolButton("btn_heightlevel", {40, kRow, 32, 32}, "Level", 16, nullptr, false);
    text += ToolEdit("edt_color_r", {4, kRow, 40, 16}, "0", 17, false);
    text += ToolEdit("edt_color_g", {48, kRow, 40, 16}, "0", 17, false);
    text += ToolEdit("edt_color_b", {92, kRow, 40, 16}, "0", 17, false);

    x = 4;
    for (const char* name : {"edt_lifeTime", "edt_flytime", "edt_positionX", "edt_positionY", "edt_positionZ"}) {
        text += ToolEdit(name, {x, kRow, 60, 16}, "", 19, false);
        x += 64;
    }
    text += ToolList("lst_sceneId", {330, kRow, 160, 64}, 4, 19, false);
    text += ToolButton("btn_comfirm", {500, kRow, 32, 32}, "OK", 19, nullptr, false);
    text += ToolButton("btn_refresh", {534, kRow, 32, 32}, "Load", 19, nullptr, false);
    text += ToolButton("btn_replay", {568, kRow, 32, 32}, "Play", 19, nullptr, false);
    return text;
}

// The list of custom tile textures of the map's tile folder.
std::string CustomTileScript()
{
    return ToolWindow({600, 160, 200, 220}, false) + ToolText("title", {4, 4, 190, 14}, "Custom tiles") +
           ToolList("lst_stilefile", {4, 20, 190, 190}, 11);
}

// The palette of things to place: kind, folder and item.
std::string ObjectPackScript()
{
    return ToolWindow({600, 160, 200, 400}, false) + ToolPanel("pan_packkind", {4, 4, 150, 20}) +
           ToolButton("btn_category1", {158, 4, 32, 20}, "Kind") + ToolCombo("cbb_packkind", {4, 26, 150, 0}, 3, 11) +
           ToolList("lst_packfolder", {4, 80, 190, 140}, 8) + ToolList("lst_packfile", {4, 230, 190, 160}, 9);
}

// The pack edit switches and the list of the pack's members (attribute controls in group 90).
std::string PackEditScript()
{
    std::string text = ToolWindow({400, 160, 200, 300}, false);
    int x = 4;
    for (const auto& [name, caption] : {std::pair{"btn_lock", "Lock"}, std::pair{"btn_boxvisible", "Box"}, std::pair{"btn_packattr_visible", "Attr"},
                                        std::pair{"btn_packheight", "High"}, std::pair{"btn_packnew", "New"}}) {
        text += ToolButton(name, {x, 4, 32, 32}, caption, 0, "check");
        x += 36;
    }
    text += ToolButton("btn_packsave", {4, 40, 32, 32}, "Save") + ToolButton("btn_init", {40, 40, 32, 32}, "Init");
    text += ToolButton("btn_packattr01", {76, 40, 32, 32}, "Set", 90, nullptr, false);
    text += ToolControl("edit", "edt_packattr", {112, 40, 40, 16},
                    "cedit_length 4\ncedit_initvalue 0\naddcontrol_drawpoint 42 0\naddcontrol_drawsize 16 16\n" +
                        ToolImage("addcontrol_image up", 64, 32, 16, 16) + ToolImage("addcontrol_image down", 80, 32, 16, 16),
                    90, false);
    return text + ToolList("lst_pack", {4, 80, 190, 210}, 12);
}

// The viewer's main window: the pickers, what they chose and the animation lists.
std::string ViewerScript()
{
    std::string text = ToolWindow({0, 0, 240, 420}, true);
    int y = 4;
    for (const auto& [button, caption, edit] : {std::tuple{"btn_skel", "Skel", "edt_skel"}, std::tuple{"btn_mesh", "Mesh", "edt_mesh"},
                                                 std::tuple{"btn_tpack", "Pack", "edt_tpack"}}) {
        text += ToolButton(button, {4, y, 32, 32}, caption) + ToolEdit(edit, {40, y + 8, 190, 16});
        y += 36;
    }
    text += ToolButton("btn_anim", {4, y, 32, 32}, "Anim") + ToolEdit("edt_time", {40, y + 8, 60, 16}, "1");
    text += ToolList("lst_anim", {4, y + 36, 230, 60}, 3);
    text += ToolButton("btn_add", {4, y + 100, 32, 32}, "Add") + ToolButton("btn_allclear", {40, y + 100, 32, 32}, "Clear");
    return text + ToolList("lst_list", {4, y + 136, 230, 150}, 9);
}

// The file dialog: title, filter, the folder and file lists, the name and the buttons.
std::string FileDialogScript()
{
    return ToolWindow({190, 120, 420, 340}, false) + ToolText("txt_title", {8, 4, 400, 14}) + ToolText("txt_filter", {8, 22, 300, 14}) +
           ToolButton("btn_filter", {316, 18, 96, 24}, "Filter") + ToolCombo("cmb_filter", {8, 44, 300, 0}, 4) +
           ToolList("lst_folder", {8, 48, 196, 220}, 13) + ToolList("lst_file", {212, 48, 200, 220}, 13) +
           ToolEdit("edt_name", {8, 276, 404, 16}) + ToolButton("btn_ok", {236, 300, 84, 32}, "OK") +
           ToolButton("btn_cancel", {328, 300, 84, 32}, "Cancel");
}

// The colour dialog: a slide bar with its edit per component, and the buttons.
std::string ColorDialogScript()
{
    std::string text = ToolWindow({250, 180, 300, 170}, false);
    int y = 8;
    for (const auto& [bar, edit] : {std::pair{"sld_red", "edt_red"}, std::pair{"sld_green", "edt_green"}, std::pair{"sld_blue", "edt_blue"}}) {
        text += ToolSlider(bar, {8, y, 200, 16}, 255, 0) + ToolEdit(edit, {216, y, 60, 16}, "0");
        y += 28;
    }
    return text + ToolButton("btn_ok", {112, 128, 84, 32}, "OK") + ToolButton("btn_cancel", {204, 128, 84, 32}, "Cancel");
}

// ---- Textures, meshes and the map -------------------------------------------------------------

// The tool texture: four framed button states, then a plain frame, a knob and the list parts.
std::string ToolUITexture()
{
    return PaintedTexture(128, 64, [](std::uint32_t x, std::uint32_t y) -> std::uint32_t {
        const std::uint32_t cellX = x % 32, cellY = y % 32;
        const bool rim = cellX == 0 || cellY == 0 || cellX == 31 || cellY == 31;
        if (y < 32) {
            const std::uint32_t shades[4] = {0xFF505a64u, 0xFF6a7886u, 0xFF34404cu, 0xFF3a3a3au};
            return rim ? 0xFFb0b8c0u : shades[x / 32];
        }
        return rim ? 0xFF8090a0u : 0xC0202830u;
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
