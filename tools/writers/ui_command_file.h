#pragma once
// The tool UI library's command table: a kind section that lists the kind names in kind order 0
// to 34 (placeholders where no control exists), then the styles, states, divisions, font, character,
// bar and move types.

#include <string>

namespace Writers {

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
    text += "#uicontrol_style none\n#uicontrol_style check\n#uicontrol_style radio\n"
            "#uicontrol_state normal\n#uicontrol_state over\n#uicontrol_state down\n#uicontrol_state disable\n"
            "#uicontrol_drawdiv none\n#uicontrol_drawdiv horizontal\n#uicontrol_drawdiv vertical\n#uicontrol_drawdiv all\n"
            "#uicontrol_fonttype small\n#uicontrol_fonttype big\n"
            "#uicontrol_chartype none\n#uicontrol_chartype letters\n#uicontrol_chartype number\n#uicontrol_chartype letters_digits\n"
            "#uicontrol_bartype none\n#uicontrol_bartype horizontal\n"
            "#uicontrol_movetype none\n#uicontrol_movetype free\n";
    return text;
}

} // namespace Writers
