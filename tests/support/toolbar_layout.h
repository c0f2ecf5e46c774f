/*
 * Builds a window script as a fresh list of strings, where an entry is a whole element except for
 * a quick slot, which spreads over five: its opening tag, three child panels and its closing tag.
 * Loops add the repeated controls, and a last pass can take one entry out by its id.
 */
#pragma once
// The main toolbar's layout for tests and benchmarks: every control the toolbar names, the six
// quick slots with their children.

#include <string>
#include <vector>

#include "module/system/util/util.h"

// The toolbar's layout; `without` names a control left out.
inline std::vector<std::string> ToolBarLayout(const std::string& without = "")
{
    std::vector<std::string> lines = {
        "<window> name bar rect 0 500 800 100 </window>", "<panel> id pan_pcname rect 0 0 80 16 </panel>",
        "<panel> id pan_class rect 80 0 16 16 <image> screen cls index 9 color ff00ff00 </image> </panel>",
        "<panel> id pan_pclevel rect 100 0 40 16 </panel>"};
    for (const char* bar : {"hp", "mp", "exp"}) {
        lines.push_back(Util::Format("<label> id lbl_%s rect 0 20 80 16 </label>", bar));
        lines.push_back(Util::Format("<processbar> id %s rect 0 40 200 8 maxsize 200 </processbar>", bar));
    }
    for (int i = 0; i < 3; ++i) {
        // Steps of 40 put the items at x 300, 340 and 380; each ends at y 60 + 32 = 92, where its
        // label starts.
        lines.push_back(Util::Format("<item> id item%d rect %d 60 32 32 cellsize 32 32 </item>", i, 300 + i * 40));
        lines.push_back(Util::Format("<label> id lbl_item%d rect %d 92 32 8 </label>", i, 300 + i * 40));
    }
    for (const char* button : {"btn_char", "btn_quest", "btn_inv", "btn_party", "btn_cam", "btn_system", "btn_help", "btn_run",
                               "btn_pcstore", "btn_slot_up", "btn_slot_down"})
        lines.push_back(Util::Format("<button> id %s rect 600 0 20 20 "
                                     "<image> key 0 screen btn index 1 </image> <image> key 1 screen btn index 2 </image> "
                                     "<image> key 4 screen btn index 5 </image> </button>",
                                     button));
    for (int i = 0; i < 6; ++i) {
        const std::string slot = "slot_" + std::to_string(i);
        // The tag stays open so that the three panels pushed next nest inside it.
        lines.push_back(Util::Format("<quickslot> id %s rect %d 60 32 32", slot.c_str(), i * 40));
        for (const char* suffix : {"_skill", "_cool", "_grd"})
            lines.push_back("<panel> id " + slot + suffix + " rect 0 0 32 32 </panel>");
        lines.emplace_back("</quickslot>");
    }
    // The space after the id keeps the match exact: "slot_0" finds "id slot_0 " but not "id
    // slot_0_skill ". An unknown id leaves the list whole.
    if (!without.empty())
        for (auto it = lines.begin(); it != lines.end(); ++it)
            if (it->find("id " + without + " ") != std::string::npos) {
                lines.erase(it);
                // The erase invalidates the iterator, so the loop has to end here.
                break;
            }
    return lines;
}

