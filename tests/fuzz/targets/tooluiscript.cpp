// The tool UI files through the real tool UI manager: the input's first file read as the command
// table "UI\Com\ui_command.txt", its file "window.txt" (of a multi-file input) as the script of a
// window added to the manager, on a 1024 x 768 display with a measurer of 7 pixels a byte; the
// window gets a tick, a press, a drag and a key, and is removed again.

#include <memory>
#include <string>
#include <string_view>

#include "module/controller/message/inputmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/modelcenter/systemmodel/mode.h"
#include "module/modelcenter/uimodel/uimanager.h"
#include "module/modelcenter/uimodel/uiwindow/uiwindow.h"
#include "module/system/console/console.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/support/tool_ui_files.h"

namespace Fuzz::ToolUIScript {

namespace {

// Text size depends only on the byte count, so line wrapping comes out the same on every machine
// whatever fonts it has. The first argument is ignored, so a script cannot change a width through
// it. The text must be a non-null, NUL-terminated string, because the length is found by scanning
// for the NUL; an empty string measures 0 by 12.
class FixedMeasurer final : public IFontDescription {
public:
    void MeasureText(int, const char* text, int& width, int& height) override
    {
        // Bytes are counted, not characters: "abc" gives 21 pixels, and so does a single character
        // of three UTF-8 bytes.
        width = static_cast<int>(std::string_view(text).size()) * 7;
        height = 12;
    }
};

// Offers the window's first control a press, a drag and a dropped drag, then keys, typed and
// composed text and a tick.
void Touch(CUIManager& manager, CUIWindow& window)
{
    // A script that is short or broken may create no control, and front() on an empty list is
    // undefined. Returning here still lets Run go on to remove the window.
    if (window.GetControls().empty())
        return;
    // The mouse messages below all carry this one id, so only the first control of the list is
    // aimed at; the others are reached only if the manager or the window passes something on.
    const auto id = static_cast<std::uint32_t>(window.GetControls().front()->GetId());
    MouseRecord mouse;
    // The record repeats the id that the message itself carries, so both name the same control as
    // the one under the pointer.
    mouse.pickKind = MouseRecord::kPanel;
    mouse.pickId = id;
    // The press goes out before x and y are set, so it carries the position a new MouseRecord
    // starts with; the two drag messages then carry 40, 30.
    CMouseEventMsg press(id, 1, mouse);
    manager.OnMessage(&press);
    // The held button names the same control as its source, which makes the messages below a drag
    // that starts and ends on one control.
    PressRecord held;
    held.button = PressRecord::kLeft;
    held.source = id;
    mouse.x = 40;
    mouse.y = 30;
    // The step has to precede the drop, so that the drop ends a drag already under way. The two
    // messages differ only in their second argument, 0 here and 1 for the drop.
    CDragNDropMsg step(id, 0, held, mouse);
    manager.OnMessage(&step);
    CDragNDropMsg drop(id, 1, held, mouse);
    manager.OnMessage(&drop);
    // Key and text messages carry no control id. Where they end up depends on the state that the
    // press and the drag left behind, which is why they come after the mouse messages.
    CKeyDownMsg tab(9);
    manager.OnMessage(&tab);
    CKeyDownMsg down(40);
    manager.OnMessage(&down);
    // A digit, so that an edit limited by "cedit_chartype number", as in the last seed, is offered
    // a character of its own kind.
    CCharMsg typed('1');
    manager.OnMessage(&typed);
    CImeCompStrMsg composed("\xEA\xB0\x80");
    manager.OnMessage(&composed);
    // Sent as a character and not as a key press, and after the typed digit and the composition,
    // so that a control which took them has something to delete.
    CCharMsg backspace(8);
    manager.OnMessage(&backspace);
    // The tick comes last, so that the controls are updated with whatever the input before it
    // changed.
    CTimeMsg tick(16, 1000, 1000);
    manager.OnMessage(&tick);
}

} // namespace

// The result is true for every input that gets to the end; what goes wrong is reported through
// Fail. An empty input is not turned away but goes through the same steps.
bool Run(std::string_view input)
{
    // The files must be written before the manager looks for them. The first file of the input has
    // no name of its own in the seeds, so the command table's name is passed in for it.
    WriteDataFiles(input, ToolUIFiles::kCommandTableFile);
    ResourceManager resources;
    // Neither this object nor the mode is used by name below. What matters is their lifetime: they
    // are made before the manager and, as locals of the outer scope, outlive it.
    Framework::System::Support::Console::Provider console;
    Framework::ModelCenter::Mode::Provider mode;
    IDriverKernel& kernel = *IDriverKernel::ms_pInstance;
    // Properties are set as text, and before the manager is made, so that it never sees another
    // display size. Nothing here sets them back, but each run writes the same two values.
    kernel.GetPropertyManager()->SetValue("display_width", "1024");
    kernel.GetPropertyManager()->SetValue("display_height", "768");
    FixedMeasurer measurer;
    // The kernel outlives this function and is given the address of a local, so ClearTextMeasurer
    // must run before the function returns.
    kernel.SetTextMeasurer(&measurer);
    {
        // The inner block ends the manager's life while the measurer is still set, so even its
        // destructor may cause text to be measured.
        CUIManager manager;
        // Called before any window is added, so that the command table is in place by the time a
        // script is read.
        manager.InitCommands();
        // There is no delete for this window here: it is handed over with AddWindow, and after
        // RemoveWindow the pointer must not be used again.
        auto* window = new CUIWindow();
        window->SetName("fuzzed");
        // The name must match the "window.txt" entry of the multi-file input. It is set before
        // AddWindow, so the window is complete when the manager receives it. An input without that
        // entry is still run, as a window whose script was not supplied.
        window->SetScriptFile("window.txt");
        manager.AddWindow(window, "fuzzed");
        // This must hold whatever the script contains: a bad script may leave the window empty,
        // but not unregistered. Comparing pointers also catches another window filed under the
        // same name.
        if (manager.FindWindowByName("fuzzed") != window)
            Fail("an added window is not found by its name");
        // Must come before RemoveWindow, as it works on the window by reference.
        Touch(manager, *window);
        manager.RemoveWindow("fuzzed");
        // Only the lookup is tested, straight after the removal and with no tick between, so the
        // name has to be gone at once.
        if (manager.FindWindowByName("fuzzed") != nullptr)
            Fail("a removed window is still found");
    }
    kernel.ClearTextMeasurer();
    return true;
}

// Each seed joins two files, the command table under an empty name and "window.txt"; two of the
// seeds write a table of their own in place of the regular one. The huge counts are there to
// strain sums and products: two columns of 2147483647 add up to more than a signed 32-bit integer
// holds, and a list of 100000 by 100000 would need 10000000000 cells.
Seeds MakeSeeds()
{
    Seeds seeds;
    // The kinds in order with placeholders, and a dialog of title, panel and text button.
    seeds.push_back(JoinFiles({{"", ToolUIFiles::CommandTable()}, {"window.txt", ToolUIFiles::kDialog}}));
    // Short lines of both files, quoted usages, comments and other first tokens.
    seeds.push_back(JoinFiles({{"", "#uicommand\n#uicommand word\n#uicommand ui_ x \"[a b] c\" tail\n#uicontrol_kind\n"
                                    "#uicontrol_kind panel\n#uicontrol_kind button\n#uicontrol_kind edit\n#uicontrol_kind text\n"
                                    "#uicontrol_state 'over' // comment\nother line\n"},
                               {"window.txt", "window_size 10\nwindow_position\ncreate_control\ncreate_control text\n"
                                              "create_control text t\n{\nctext_info\nctext_info 1\ncontrol_drawsize 50\n"
                                              "control_text 0 0 \"a long text wrapped\"\ncontrol_image o\n}\n"
                                              "load_script window.txt\nwindow_alignaxis center\n"}}));
    // Nested blocks deeper than the limit, and an unclosed block.
    std::string nested;
    // Each round opens a block and never closes it, so p0 holds p1 and so on down to p69, 70
    // levels deep. Should the nesting limit be raised to 70 or more, this count has to grow with
    // it, or the seed no longer passes the limit.
    for (int i = 0; i < 70; ++i)
        nested += "create_control panel p" + std::to_string(i) + "\n{\ncontrol_visible true\ncontrol_tab 1\n";
    // No closing braces are added, so the text ends with all 70 blocks open and the one seed
    // covers both the depth and the missing end.
    seeds.push_back(JoinFiles({{"", ToolUIFiles::CommandTable()}, {"window.txt", "window_visible true\n" + nested}}));
    // Tokens of 1024 bytes and a block of a kind that makes nothing.
    seeds.push_back(JoinFiles({{"", "#uicontrol_kind " + std::string(1024, 'k') + "\n#uicommand \"unclosed 3 usage\n"},
                               {"window.txt", "create_control " + std::string(1024, 'k') + " " + std::string(1024, 'n') +
                                                  "\n{\ncontrol_text 0 0 " + std::string(1024, 't') + "\n}\n" +
                                                  "create_control unused6 none\n{\ncreate_control panel inner\n{\n}\n}\n"}}));
    // The stepping, scrolling and choosing controls: every key, short lines and huge counts.
    seeds.push_back(JoinFiles(
        {{"", ToolUIFiles::CommandTable()},
         {"window.txt", "window_visible true\n"
                        "create_control button b\n{\ncontrol_image oooo b.dds 0 0 20 10\ncontrol_style radio\n"
                        "control_visible true\ncontrol_enable true\n}\n"
                        "create_control combobox c\n{\nccombobox_edge 1 2 3 4\nccombobox_edge 1\nccombobox_size 4\n"
                        "ccombobox_size 2147483647\nccombobox_size -5\nccombobox_lineheight 12\nccombobox_lineheight\n"
                        "ccombobox_color select 1 2 3\nccombobox_color other 1 2 3\nccombobox_color select\ncontrol_build\n"
                        "control_build\ncontrol_visible true\ncontrol_enable true\n}\n"
                        "create_control slidebar s\n{\ncontrol_drawsize 100 10\ncslidebar_type horizontal\ncslidebar_type\n"
                        "cslidebar_length 0\ncslidebar_length -1\ncslidebar_value 3\ncslidebar_minvalue 1.5\ncslidebar_minvalue x\n"
                        "addcontrol_image btn k.dds 0 0 200 10\naddcontrol_image btn\naddcontrol_check x p.dds 0 0 10 10\n"
                        "addcontrol_check x\naddcontrol_drawsize 10 10\naddcontrol_drawpoint 0 0\naddcontrol_drawdiv all 2\n"
                        "addcontrol_drawdiv\ncontrol_visible true\ncontrol_enable true\n}\n"
                        "create_control popupmenu m\n{\npopup_color 1 2 3 4\npopup_color 1\n"
                        "create_control button i\n{\ncontrol_enable true\n}\n}\n"
                        "create_control tabctrl t\n{\nctab_buttonsize 10 10\nctab_buttonimage t.dds 0 0 10 10\n"
                        "ctab_buttonimagediv all 2\nctab_tabstartwidth 5\nctab_addtabbutton f.dds 0 0 10 10 1 1\n"
                        "ctab_addtabbutton f.dds\nctab_checkleft 0 0 5 5\nctab_checkright 5 0 5 5\nctab_checkright\n"
                        "ctab_addexbutton 30 0 0 30 10\nctab_addexbutton 30\ncreate_tabcontrol inner 0\n"
                        "create_tabcontrol other -1\ncreate_tabcontrol\ncontrol_visible true\ncontrol_enable true\n}\n"
                        "create_control spin p\n{\n}\ncreate_control vscrollbar v\n{\n}\ncreate_control panel_drag d\n{\n}\n"
                        "create_control combo_itempanel r\n{\n}\ncreate_control tab_button tb\n{\n}\n"}}));
    // The edit, the list and list image, the press panels, the cooling panel and the property
    // sheet: every key, short lines and huge counts.
    seeds.push_back(JoinFiles(
        {{"", ToolUIFiles::CommandTable()},
         {"window.txt", "window_visible true\n"
                        "create_control edit e\n{\ncontrol_drawsize 100 20\ncedit_length 4\ncedit_length\ncedit_length -3\n"
                        "cedit_chartype number\ncedit_chartype\ncedit_range 0 100\ncedit_range -1\ncedit_initvalue 12345678\n"
                        "cedit_initvalue\ncedit_attribute 2\naddcontrol_drawsize 12 24\naddcontrol_drawpoint 80 0\n"
                        "addcontrol_drawdiv all 2\naddcontrol_drawdiv\naddcontrol_image up s.dds 0 0 12 12\n"
                        "addcontrol_image down s.dds 0 12 12 12\naddcontrol_image\naddcontrol\nspin_build\ncontrol_Pw PW\n"
                        "control_Pw\nctext_info 1\nctext_info\ncedit_type account\ncedit_type\ncontrol_color true 1 2 3 4\n"
                        "control_visible true\ncontrol_enable true\n}\n"
                        "create_control list l\n{\ncontrol_drawsize 200 100\ncontrol_drawdiv all 2147483647\nclist_type multi\n"
                        "clist_type\nclist_size 3 4\nclist_size 100000 100000\nclist_size -1 -1\nclist_size 2\n"
                        "clist_columnwidth 2147483647\nclist_columnwidth 2147483647\nclist_columnwidth 9\nclist_columnwidth\n"
                        "clist_columnheight 2147483647\nclist_lineheight 2147483647\nclist_lineheight\n"
                        "clist_color select 1 2 3\nclist_color grid 300 -1 2\nclist_color\naddcontrol_image up a.dds 0 0 15 15\n"
                        "addcontrol_image down a.dds 0 15 15 15\naddcontrol_image bar a.dds 0 30 15 15\n"
                        "addcontrol_image back color 255 1 2 3\naddcontrol_image back a.dds 0 45 15 15\naddcontrol_image back\n"
                        "addcontrol_image\ncontrol_visible true\ncontrol_enable true\n}\n"
                        "create_control listimage li\n{\ncontrol_drawsize 100 100\nlstige_image up oooo a.dds 0 0 15 15 85 0\n"
                        "lstige_image down oooo a.dds 0 15 15 15 85 85\nlstige_image panel oooo a.dds 0 30 15 2147483647 85 15\n"
                        "lstige_image panel\nlstige_image other oooo a.dds 0 0 1 1 0 0\n"
                        "create_control panel inside\n{\ncontrol_drawpoint 0 -2147483647\ncontrol_drawsize 10 2147483647\n}\n"
                        "control_visible true\ncontrol_enable true\n}\n"
                        "create_control skillpress sp\n{\ncontrol_image oooo p.dds 2147483647 0 2147483647 10\n"
                        "control_buttonpress 1\ncontrol_buttonpress\ncontrol_visible true\ncontrol_enable true\n}\n"
                        "create_control buttonpress bp\n{\ncontrol_image oo-o p.dds 0 0 10 10\ncontrol_visible true\n"
                        "control_enable true\n}\n"
                        "create_control coolingpanel cp\n{\ncs_coolinginfo 12 4\ncs_coolinginfo 12\ncs_coolinginfo 0 0\n"
                        "cs_coolinginfo -1 -1\n}\n"
                        "create_control propertyctrl pr\n{\ncproperty_title_width 2147483647\ncproperty_value_width 2147483647\n"
                        "cproperty_property Speed\ncproperty_property \"Two words\"\ncproperty_property\n"
                        "cproperty_title_width\ncontrol_visible true\ncontrol_enable true\n}\n"
                        "create_control list_itempanel row\n{\n}\n"}}));
    return seeds;
}

} // namespace Fuzz::ToolUIScript
