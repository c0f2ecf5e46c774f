#pragma once
// The tool UI library's files for its tests and the seeds of its fuzz target: a command table
// whose kind section lists the kind names in kind order 0 to 34 (placeholders where no control
// exists), and small window scripts.

#include <string>

namespace ToolUIFiles {

// Where the command table lies in an installation (names are read in lower case with "/").
inline constexpr const char* kCommandTableFile = "ui/com/ui_command.txt";

// The kind names by kind number.
inline constexpr const char* kKindNames[] = {
    "panel",      "button",        "edit",          "text",       "list",        "vscrollbar",   "unused6",
    "slidebar",   "combobox",      "unused9",       "unused10",   "popupmenu",   "textbutton",   "unused13",
    "tabctrl",    "progressbar",   "unused16",      "unused17",   "unused18",    "unused19",     "spin",
    "windowtitle", "propertyctrl", "combo_itempanel", "list_itempanel", "unused25", "tab_button", "unused27",
    "unused28",   "panel_drag",    "buttonpress",   "listimage",  "unused32",    "coolingpanel", "skillpress"};

// A full command table: the kinds in order, then the other sections mixed.
inline std::string CommandTable()
{
    std::string text = "// the tool UI command table\n#uicommand ui_ 1 \"[allwindowname]\"\n";
    for (const char* name : kKindNames)
        text += std::string("#uicontrol_kind ") + name + "\n";
    text += "#uicontrol_style none\n#uicontrol_style radio\n"
            "#uicontrol_state normal\n#uicontrol_state over\n#uicontrol_state down\n#uicontrol_state disable\n"
            "#uicontrol_drawdiv none\n#uicontrol_drawdiv horizontal\n#uicontrol_drawdiv vertical\n#uicontrol_drawdiv all\n"
            "#uicontrol_fonttype small\n#uicontrol_fonttype big\n"
            "#uicontrol_chartype none\n#uicontrol_chartype letters\n#uicontrol_chartype number\n#uicontrol_chartype letters_digits\n"
            "#uicontrol_bartype none\n#uicontrol_bartype horizontal\n"
            "#uicontrol_movetype none\n#uicontrol_movetype free\n";
    return text;
}

// A window with a title, a panel and a text button, shown, at (100, 50) and 300 x 200.
inline constexpr const char* kDialog = "window_layer normal\n"
                                       "window_position 100 50\n"
                                       "window_size 300 200\n"
                                       "window_visible true\n"
                                       "create_control windowtitle title\n"
                                       "{\n"
                                       "control_drawpoint 0 0\n"
                                       "control_drawsize base 20\n"
                                       "control_visible true\n"
                                       "control_enable true\n"
                                       "}\n"
                                       "create_control panel frame\n"
                                       "{\n"
                                       "control_drawpoint 10 30\n"
                                       "control_drawsize 200 100\n"
                                       "control_image oooo frame.dds 0 0 32 32\n"
                                       "control_visible true\n"
                                       "control_enable true\n"
                                       "create_control textbutton ok\n"
                                       "{\n"
                                       "control_drawpoint 5 5\n"
                                       "control_drawsize 60 20\n"
                                       "control_image oo-- button.dds 0 0 60 20\n"
                                       "control_text 0 0 OK\n"
                                       "control_visible true\n"
                                       "control_enable true\n"
                                       "control_build\n"
                                       "}\n"
                                       "}\n";

} // namespace ToolUIFiles
