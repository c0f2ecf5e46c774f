#pragma once
// The tool UI library's files for its tests and the seeds of its fuzz target: the command table
// (ui_command_file.h) and small window scripts.

#include <string>

#include "ui_command_file.h"

namespace ToolUIFiles {

// Where the command table lies in an installation (names are read in lower case with "/").
inline constexpr const char* kCommandTableFile = "ui/com/ui_command.txt";

// The command table's writer, shared with the sample data set.
using Writers::CommandTable;
using Writers::kKindNames;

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
