/*
 * Builds a window script with six buttons, four edit boxes and two lists, under the names by which
 * the tests find them. A test writes it to the layout path before the viewer or its UI manager is
 * initialised, because the window is made from it. One running y places all the controls.
 */
#pragma once
// The character viewer's main window layout, written to the installation of a tool UI test.

#include <string>

namespace CharViewerFiles {

inline constexpr const char* kLayoutFile = "ui/charview/ui_charviewmainwnd.txt";

inline std::string Layout()
{
    std::string script = "window_visible true\n";
    int y = 0;
    for (const char* button : {"btn_skel", "btn_mesh", "btn_anim", "btn_tpack", "btn_add", "btn_allclear"}) {
        script += std::string("create_control button ") + button + "\n{\ncontrol_drawpoint 0 " + std::to_string(y) +
                  "\ncontrol_drawsize 20 10\ncontrol_image oooo b.dds 0 0 20 10\ncontrol_visible true\ncontrol_enable true\n}\n";
        // Buttons are 10 high, so a step of 12 keeps them apart: they stand at 0 to 60, the edits
        // start at 72 and the lists at 160.
        y += 12;
    }
    for (const char* edit : {"edt_skel", "edt_mesh", "edt_tpack", "edt_time"}) {
        script += std::string("create_control edit ") + edit + "\n{\ncontrol_drawpoint 40 " + std::to_string(y) +
                  "\ncontrol_drawsize 200 20\ncontrol_visible true\ncontrol_enable true\n}\n";
        y += 22;
    }
    for (const char* list : {"lst_list", "lst_anim"}) {
        script += std::string("create_control list ") + list + "\n{\ncontrol_drawpoint 300 " + std::to_string(y) +
                  "\ncontrol_drawsize 200 60\ncontrol_visible true\ncontrol_enable true\nclist_size 1 3\n"
                  "clist_columnwidth 180\nclist_lineheight 16\n}\n";
        y += 70;
    }
    return script;
}

} // namespace CharViewerFiles
