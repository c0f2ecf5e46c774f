/*
 * Builds layout scripts as text, writes them into the test installation and drives the editor
 * windows made from them by control name. Blocks flow from Buttons and literal lists through Join
 * into Script, which renders the text of one window. MaptoolWndTest lets its base set up first,
 * drops that editor, writes the four layouts and only then makes the editor again, so the order
 * inside SetUp matters. Tests then act through the press and release helpers and read the results
 * from the controls or from the messages kept in kernel.posted. FakeEffectScene stands in for the
 * effect table and is registered while it lives.
 */
#pragma once
// The map editor's windows under test: the four window layouts written to the installation (the
// controls and groups the windows use), the editor made again on them with the game mode of the
// map tool, and helpers that press, release and type into the windows' controls.

#include <cstdint>
#include <string>
#include <vector>

#include "maptool_fixture.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/customtilewnd.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/mappackeditwnd.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolbar.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/objectpackwnd.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/button.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/controlkit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/list.h"
#include "module/resmanager/resource/units/effectscene.h"

namespace MaptoolWndFiles {

// One create_control block of a layout. The extra text goes in just before the closing brace, so
// it must be empty or end with a newline.
struct Block {
    std::string kind;
    std::string name;
    std::int32_t group = 0;
    std::string extra;
};

// Renders a whole layout: a window header of fixed position and size, then one block per control
// in the order given. Each control starts visible and enabled whatever its group, so a hidden
// group is the work of the window's code.
inline std::string Script(bool visible, const std::vector<Block>& blocks)
{
    std::string script = std::string("window_position 0 0\nwindow_size 1000 700\nwindow_visible ") +
                         (visible ? "true" : "false") + "\n";
    // Controls are 10 high and 12 apart, so they never overlap: the first three stand at y 0, 12
    // and 24.
    std::int32_t y = 0;
    for (const Block& block : blocks) {
        script += "create_control " + block.kind + " " + block.name + "\n{\ncontrol_drawpoint 0 " + std::to_string(y) +
                  "\ncontrol_drawsize 60 10\ncontrol_image oooo b.dds 0 0 60 10\ncontrol_group " +
                  std::to_string(block.group) + "\ncontrol_visible true\ncontrol_enable true\n" + block.extra + "}\n";
        y += 12;
    }
    return script;
}

// The two column widths of 30 fill the control's width of 60. The pack list needs the second
// column, where the tests look for the doll id.
inline constexpr const char* kList = "clist_size 2 4\nclist_columnwidth 30 30\nclist_lineheight 10\n";
// Ends with a newline, like kList, because Script adds the closing brace directly after it.
inline constexpr const char* kCombo = "ccombobox_size 10\nccombobox_lineheight 10\ncontrol_build\n";

// Makes one block per name, all in the same group and without extra lines.
inline std::vector<Block> Buttons(std::initializer_list<const char*> names, std::int32_t group = 0)
{
    std::vector<Block> blocks;
    for (const char* name : names)
        blocks.push_back({"button", name, group, ""});
    return blocks;
}

// Keeps the order of the parts, and that order decides the y each control gets in Script.
inline std::vector<Block> Join(std::initializer_list<std::vector<Block>> parts)
{
    std::vector<Block> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The attribute controls share group 90 and the height panel stands alone in 80, so a test can see
// one mode's group shown while the other is hidden.
inline std::string PackEdit()
{
    return Script(true, Join({Buttons({"btn_lock", "btn_boxvisible", "btn_packattr_visible", "btn_packattr01",
                                       "btn_packheight", "btn_packnew", "btn_packsave", "btn_init",
                                       "edt_packattr_spin_upbutton", "edt_packattr_spin_downbutton"}),
                              {{"list", "lst_pack", 0, kList}, {"edit", "edt_packattr", 90, ""},
                               {"panel", "pan_attrmode", 90, ""}, {"panel", "pan_heightmode", 80, ""}}}));
}

// The window starts hidden, and ObjectPackTest shows it itself. The combo box is alone in group
// 11, so hiding that group after a choice leaves the two lists and the kind panel in group 0
// untouched.
inline std::string ObjectPack()
{
    return Script(false, Join({Buttons({"btn_category1"}),
                               {{"combobox", "cbb_packkind", 11, kCombo}, {"panel", "pan_packkind", 0, ""},
                                {"list", "lst_packfolder", 0, kList}, {"list", "lst_packfile", 0, kList}}}));
}

// Starts hidden too; its test sends messages to the window and clicks the list without showing it
// first.
inline std::string CustomTile() { return Script(false, {{"list", "lst_stilefile", 0, kList}}); }

// The tool bar's buttons by the option group they stand in.
inline std::string ToolBar()
{
    // Groups 11 to 19 each have a panel, and the edits and bars of a group stand beside it:
    // edt_height is in 13 with pan_size. The shown state of a group can therefore be read from its
    // panel.
    return Script(
        true,
        Join({Buttons({"btn_new", "btn_open", "btn_save", "btn_heightrand", "btn_heightlevel", "btn_exit", "btn_packlist",
                       "btn_comfirm", "btn_refresh", "btn_replay", "btn_attribute", "btn_nothing"}),
              Buttons({"btn_attr1on", "btn_wateron", "btn_objanion", "btn_objon", "btn_mapon", "btn_gridon"}, 2),
              Buttons({"btn_camerazoom", "btn_camerarot", "btn_camerapan", "btn_tile", "btn_vcolor", "btn_water",
                       "btn_height", "btn_heightb", "btn_selector", "btn_height4", "btn_height4b", "btn_attr01",
                       "btn_objstamp", "btn_objmovexz", "btn_objmovey", "btn_objrotatey", "btn_objrotatex",
                       "btn_objrotatez", "btn_objscale", "btn_objdelete", "btn_playeron"},
                      1),
              Buttons({"btn_const", "btn_hup", "btn_hup2", "btn_hdown"}, 40),
              {{"panel", "pan_tiles", 11, ""},       {"panel", "pan_vcolor", 12, ""},     {"panel", "pan_size", 13, ""},
               {"panel", "pan_attr", 14, ""},        {"panel", "pan_water", 15, ""},      {"panel", "pan_select", 16, ""},
               {"panel", "pan_grid", 17, ""},        {"panel", "pan_kinds", 18, ""},      {"panel", "pan_stamp", 19, ""},
               {"edit", "edt_vcbrush", 12, ""},      {"edit", "edt_vcopacity", 12, ""},   {"edit", "edt_heightb", 13, ""},
               {"edit", "edt_height", 13, ""},       {"edit", "edt_height_scale_brush", 13, ""},
               {"edit", "edt_height_feather", 13, ""}, {"edit", "edt_waterbrush", 15, ""},
               {"edit", "edt_waterheight", 15, ""},  {"edit", "edt_attrbrush", 14, ""},  {"edit", "edt_color_r", 17, ""},
               {"edit", "edt_color_g", 17, ""},      {"edit", "edt_color_b", 17, ""},     {"edit", "edt_path", 11, ""},
               {"edit", "edt_other", 0, ""},
               {"slidebar", "vcbrushbar", 12,
                "cslidebar_length 10\ncslidebar_value 0\naddcontrol_image btn knob.dds 0 0 10 10\naddcontrol_drawsize 10 10\n"},
               {"slidebar", "heightbar", 13,
                "cslidebar_length 50\ncslidebar_value 0\naddcontrol_image btn knob.dds 0 0 10 10\naddcontrol_drawsize 10 10\n"},
               {"panel", "pan_tile01", 11, "control_alignaxis left top\n"},
               {"panel", "pan_tile02", 11, ""},
               {"panel", "pan_tile03", 11, ""},
               {"panel", "pan_tile04", 11, ""},
               {"panel", "pan_tile05", 11, ""},
               {"panel", "pan_tilemark", 11, ""},
               {"panel", "tilewnd_title", 11, ""},
               {"panel", "pan_attribute", 14, ""},
               {"combobox", "cbb_attribute", 14, kCombo},
               {"panel", "vertexcolor", 12, ""},
               {"edit", "edt_lifeTime", 19, ""},
               {"edit", "edt_flytime", 19, ""},
               {"edit", "edt_positionX", 19, ""},
               {"edit", "edt_positionY", 19, ""},
               {"edit", "edt_positionZ", 19, ""},
               {"list", "lst_sceneId", 19, kList}}}));
}

} // namespace MaptoolWndFiles

// An effect scene table of the categories given.
class FakeEffectScene final : public Framework::DriverKernel::Table::IEffectScene {
public:
    // The instance is the registered effect table from here until its destructor runs, so it must
    // outlive the code that looks effects up in it.
    FakeEffectScene() { Register(this); }
    ~FakeEffectScene() override { Unregister(); }
    // Splits the key into the category in the upper 16 bits and the effect in the lower 16: 589828
    // is 9 << 16 | 4, so category 9, effect 4. Gives null when either of the two is missing.
    const Framework::ResManager::Resource::Units::EffectDesc* Find(Framework::DriverKernel::Table::EffectKey key) override
    {
        const auto* category = FindCategory(static_cast<std::uint16_t>(key >> 16));
        if (category == nullptr)
            return nullptr;
        const auto effect = category->i_mapEffect.find(static_cast<std::uint16_t>(key & 0xFFFF));
        return effect != category->i_mapEffect.end() ? &effect->second : nullptr;
    }
    // Does nothing, so the categories a test has filled in stay as they are.
    void Reload() override {}
    const Categories& GetCategories() override { return categories; }
    // The pointer leads into categories, so the entry must not be erased while the pointer is in
    // use.
    const Framework::ResManager::Resource::Units::EffectCategory* FindCategory(std::uint16_t code) override
    {
        const auto found = categories.find(code);
        return found != categories.end() ? &found->second : nullptr;
    }
    // Public so that tests can fill the table directly.
    Categories categories;
};

class MaptoolWndTest : public MaptoolTest {
protected:
    void SetUp() override
    {
        MaptoolTest::SetUp();
        // The old editor must go first. Assigning a new one over it would build the new editor
        // while the old one's windows, which bear the same names, still stood.
        maptool.reset();
        // The layouts and the mode must be in place before the editor is made and initialised
        // below.
        data->Write("ui/maptool/ui_mappackedit.txt", MaptoolWndFiles::PackEdit());
        data->Write("ui/objectpacktool/ui_objectpackwindow.txt", MaptoolWndFiles::ObjectPack());
        data->Write("ui/maptool/ui_mapcustomtilewindow.txt", MaptoolWndFiles::CustomTile());
        data->Write("ui/maptool/ui_maptoolbar.txt", MaptoolWndFiles::ToolBar());
        mode.SetMode(1);
        maptool = std::make_unique<CMaptool>();
        maptool->Init();
        // The cast gives null both for a missing window and for one of another class. The
        // assertions below catch either case, and a fatal failure in SetUp keeps the test body
        // from running.
        bar = dynamic_cast<CUIMaptoolBar*>(manager->FindWindowByName("maptoolbar"));
        packEdit = dynamic_cast<CUIMapPackEditWnd*>(manager->FindWindowByName("packeditwnd"));
        objectPack = dynamic_cast<CUIObjectpackWnd*>(manager->FindWindowByName("objectpackwnd"));
        customTile = dynamic_cast<CUICustomTileWnd*>(manager->FindWindowByName("customtilewnd"));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(packEdit, nullptr);
        ASSERT_NE(objectPack, nullptr);
        ASSERT_NE(customTile, nullptr);
        // Drops what was posted while the editor was made, so a test counts only the messages it
        // causes itself.
        kernel.posted.clear();
    }
    void TearDown() override
    {
        // Applies to every test of this fixture. One that provokes a trap on purpose has to empty
        // traps before it ends.
        EXPECT_TRUE(traps.empty()) << "first broken invariant: " << (traps.empty() ? "" : traps.front());
        MaptoolTest::TearDown();
    }

    // A check button of the window.
    CUIButton* CheckStyled(CUIWindow* window, const std::string& name)
    {
        // The layouts set no check style, so a button behaves as a plain one until this is called.
        // The cast is not checked at run time: the name must be a button's.
        auto* button = static_cast<CUIButton*>(Control(window, name));
        button->AddStyle(CUIButton::kCheckStyle);
        return button;
    }
    // A left press on the control (button event 0).
    void Press(CUIWindow* window, const std::string& name) { ToolUITest::Mouse(Control(window, name), UIControl::kLeftPress); }
    // The left release that ends a press on the control (button event 1 unless checked).
    void Release(CUIWindow* window, const std::string& name) { Click(Control(window, name)); }
    void PressAndRelease(CUIWindow* window, const std::string& name)
    {
        Press(window, name);
        Release(window, name);
    }
    CUIEdit* EditOf(CUIWindow* window, const std::string& name) { return static_cast<CUIEdit*>(Control(window, name)); }
    CUIList* ListOf(CUIWindow* window, const std::string& name) { return static_cast<CUIList*>(Control(window, name)); }
    // The first column of each line of the list.
    std::vector<std::string> Lines(CUIWindow* window, const std::string& name)
    {
        // Takes the names in the order of the list, so an index into the result is also the line
        // number in a select area's name. Each line needs at least one column.
        std::vector<std::string> lines;
        CUIList* list = ListOf(window, name);
        for (std::int32_t i = 0; i < list->GetLineCount(); ++i)
            lines.push_back(list->GetLine(i)->GetColumns().front());
        return lines;
    }
    bool Shown(CUIWindow* window, const std::string& name) { return Control(window, name)->IsShown(); }
    // The flags of the posted messages of the class, oldest first; the posted messages are kept.
    template <typename Message>
    std::vector<bool> Flags() const
    {
        // Since nothing is removed, a later call returns the earlier flags as well. Clear
        // kernel.posted between steps to see only the new ones.
        std::vector<bool> flags;
        for (const Message* message : kernel.PostedOf<Message>())
            flags.push_back(message->m_bFlag);
        return flags;
    }

    // These four are not owned here. Resetting maptool removes the windows, after which the
    // pointers must not be used.
    CUIMaptoolBar* bar = nullptr;
    CUIMapPackEditWnd* packEdit = nullptr;
    CUIObjectpackWnd* objectPack = nullptr;
    CUICustomTileWnd* customTile = nullptr;
};
