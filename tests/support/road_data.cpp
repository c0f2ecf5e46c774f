#include "road_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/modelcenter/scene/scenes.h"
#include "sheet_writer.h"

namespace Road {

namespace {

// A string file of the text table: one category with its texts by code.
std::string StringCategory(std::uint16_t category, const std::vector<std::pair<std::uint16_t, std::string>>& texts)
{
    std::string file = "<cate> " + std::to_string(category) + "\n";
    for (const auto& [code, text] : texts)
        file += "code " + std::to_string(code) + "\n{\n" + text + "\n}\n";
    return file + "</cate>\n";
}

using Controls = std::vector<std::pair<std::string, std::string>>;

// n controls of the kind named prefix0 .. prefix(n-1).
Controls Numbered(const std::string& kind, const std::string& prefix, int count)
{
    Controls controls;
    for (int i = 0; i < count; ++i)
        controls.emplace_back(kind, prefix + std::to_string(i));
    return controls;
}

Controls Joined(Controls first, const Controls& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The file of the data folder that the program names with the name.
std::string DataName(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return "Data/" + name;
}

} // namespace

void Installation::WriteFile(const std::string& name, const std::string& contents) const
{
    const std::filesystem::path path = m_root + name;
    std::error_code failed;
    std::filesystem::create_directories(path.parent_path(), failed);
    ASSERT_FALSE(failed) << path;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

std::string Installation::Layout(const std::string& window, const Controls& controls, const std::vector<std::string>& hidden)
{
    std::string text = "<window> name " + window + " rect 0 0 800 600 </window>\n";
    int top = 0;
    for (const auto& [kind, name] : controls) {
        const bool shown = std::find(hidden.begin(), hidden.end(), name) == hidden.end();
        text += "<" + kind + "> id " + name + " rect 0 " + std::to_string(top) + " 100 20" + (shown ? "" : " visible false") +
                " </" + kind + ">\n";
        top += 22;
    }
    return text;
}

void Installation::Write(std::uint16_t loginPort, std::uint16_t gamePort) const
{
    std::filesystem::create_directories(m_root + "bin");
    // Loose data files; the maps in their own folder.
    WriteFile("Data/quorin.txt", "PackIO 0\npath_map Map\\\npath_shader Shader\\\n");
    WriteTables(loginPort, gamePort);
    WriteLayouts();
    WriteScripts();
    WriteTexts();
    WriteMap();
}

void Installation::WriteTables(std::uint16_t loginPort, std::uint16_t gamePort) const
{
    // The server group the login window offers, its login server and the game server's channel.
    WriteFile("bin/Server.Config", SheetWriter()
                                       .Row({"Group", "Name", "ListGroup"})
                                       .Row({std::to_string(kGroup), "Roadgroup", std::to_string(kListGroup)})
                                       .Text());
    WriteFile("Data/share/Loginlist.csv", SheetWriter()
                                              .Row({"ListGroup", "Id", "Address", "Port"})
                                              .Row({std::to_string(kListGroup), "1", "127.0.0.1", std::to_string(loginPort)})
                                              .Text());
    WriteFile("Data/share/channellist.csv",
              SheetWriter()
                  .Row({"ListGroup", "Channel", "Address", "Port", "Name"})
                  .Row({std::to_string(kListGroup), std::to_string(kChannel), "127.0.0.1", std::to_string(gamePort), "Third"})
                  .Text());
    // Four classes, the experience of a level, the map, the version and the game constants.
    std::vector<std::string> classIds = {"class"};
    std::vector<std::string> sizes = {"size"};
    for (std::uint8_t classId = 0; classId < kClasses; ++classId) {
        classIds.push_back(std::to_string(classId));
        sizes.push_back("3");
    }
    WriteFile("Data/share/PC/PCClass.csv", SheetWriter().Row(classIds).Row(sizes).Text());
    SheetWriter levels;
    levels.Row({"Level", "Exp"});
    for (int level = 1; level <= 9; ++level)
        levels.Row({std::to_string(level), std::to_string(300 * level)});
    WriteFile("Data/share/PC/exp.csv", levels.Text());
    // The map row: its index, its name and its map file; no other resources to pre-load.
    std::vector<std::string> map(33, "0");
    map[0] = std::to_string(kMap);
    for (std::size_t text : {1, 2, 3, 4, 5, 6, 19, 20, 22})
        map[text].clear();
    map[1] = kMapName;
    map[2] = kMapFile;
    WriteFile("Data/share/maplist.csv", SheetWriter().Row(std::vector<std::string>(33, "Title")).Row(map).Text());
    WriteFile("Data/share/version.ini", SheetWriter().Row({"Version", kVersion}).Text());
    WriteFile("Data/share/formula.ini", SheetWriter().Row({"fItemRatio", "0.75"}).Text());
    // The login screen's sound and the map's.
    WriteFile("Data/bgsound.csv", SheetWriter()
                                      .Row({std::to_string(CLoginScene::kSound), "login.wav", "0", "1"})
                                      .Row({std::to_string(kMap), kMapSound, "0", "1"})
                                      .Text());
}

void Installation::WriteLayouts() const
{
    WriteFile("Data/UI/Com/ui_initScene.txt", Layout("menu", {{"button", "btn_game"}, {"button", "btn_exit"}}));
    WriteFile("Data/UI/Game2/ui_creditwnd.txt", Layout("credit", {{"panel", "pan_credit"}}));
    WriteFile("Data/UI/Game2/ui_loginwnd.txt",
              Layout("login", Joined({{"edit", "edt_account"},
                                      {"edit", "edt_password"},
                                      {"panel", "pan_login"},
                                      {"panel", "pan_selectgroup"},
                                      {"label", "pan_pantheon"},
                                      {"button", "btn_login"},
                                      {"button", "btn_quit"},
                                      {"button", "btn_pantheon"},
                                      {"panel", "pan_15"},
                                      {"panel", "pan_msg"},
                                      {"label", "lbl_warningMsg"}},
                                     Numbered("button", "groupbtn_", 4)),
                     {"pan_login"}));
    WriteFile("Data/UI/Game2/ui_loginmessage.txt", Layout("message", {{"label", "lbl_message"}}));
    WriteFile("Data/UI/Game2/ui_loadwnd.txt",
              Layout("loading", {{"processbar", "pro_loading"}, {"panel", "pan_barend"}, {"panel", "pan_map"}}));
    WriteFile("Data/UI/Game2/ui_maptitlewnd.txt", Layout("title", {{"panel", "pan_maptitle"}}));
    WriteFile("Data/UI/Game2/ui_charselectwnd.txt", Layout("select", Joined(Numbered("button", "character_list_btn_", 6),
                                                                             {{"button", "btn_create_char"},
                                                                              {"button", "btn_connect"},
                                                                              {"button", "btn_delete_char"},
                                                                              {"button", "btn_logout"}})));
    WriteFile("Data/UI/Game2/ui_channelselectwnd.txt",
              Layout("channels", Joined(Numbered("button", "btn_channel_", 20), Numbered("processbar", "process_channel_", 20))));
    WriteFile("Data/UI/Game2/ui_classselectwnd.txt",
              Layout("create", Joined({{"edit", "edit_text"},
                                       {"panel", "pan_class_desc"},
                                       {"button", "btn_turn_left"},
                                       {"button", "btn_turn_right"},
                                       {"button", "btn_ok"},
                                       {"button", "btn_back"}},
                                      Numbered("button", "btn_list_", 7))));
    WriteFile("Data/UI/Game2/ui_charstartwnd.txt", Layout("start", {{"button", "btn_briken"}, {"button", "btn_loa"}, {"button", "btn_exit"}}));
}

void Installation::WriteScripts() const
{
    // Quick fades, so the road takes little of the clock.
    WriteFile("Data/Producer/SceneFadeIn.txt", "fade_in 255 0 500 0\n");
    WriteFile("Data/Producer/SceneFadeOut.txt", "fade_out 0 255 500 0\n");
    WriteFile("Data/Producer/shortkey.txt", "ds_zfar 60\n");
    WriteFile("Data/Scene/InitScene.txt", "rc_windowmouse 0\n");
    // Every class stands on the road's map.
    std::string select;
    std::string create;
    for (std::uint8_t classId = 0; classId < kClasses; ++classId) {
        const std::string id = std::to_string(classId);
        for (std::string* file : {&select, &create}) {
            *file += "mapindex " + id + " " + std::to_string(kMap) + "\n";
            *file += "position " + id + " 10 20\n";
            *file += "cameratarget " + id + " 10 20 1\n";
            *file += "stand " + id + " 1.0\n";
        }
        create += "mesh " + id + " body" + id + "\n";
    }
    WriteFile(DataName(CCharSelectScene2::kStageFile), select);
    WriteFile(DataName(CCharCreateScene2::kStageFile), create);
}

void Installation::WriteTexts() const
{
    WriteFile("Data/string/list.txt", "NORMAL,string/normal.txt\nSYSTEM,string/system.txt\n");
    // The class names of the character list.
    WriteFile("Data/string/normal.txt",
              StringCategory(30, {{0x0C, "Warden"}, {0x0D, "Ranger"}, {0x0E, "Mystic"}, {0x0F, "Tinker"}}));
    // The connection flow's messages (connecting, logging in, the age rating, the lost server).
    WriteFile("Data/string/system.txt",
              StringCategory(100, {{2, "Connecting"}, {3, "Logging in"}, {4, "Logged in"}, {7, "For players aged 15 and over"}}) +
                  StringCategory(200, {{200, "The server closed the connection."}}));
}

void Installation::WriteMap() const
{
    namespace Data = Framework::DriverKernel::Data;
    std::unique_ptr<Data::Map> map = Data::Helper::CreateBlankMap(64, 64);
    ASSERT_NE(map, nullptr);
    Data::Buffer buffer(400000);
    ASSERT_TRUE(map->Save(buffer));
    WriteFile(std::string("Data/Map/") + kMapFile, std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent()));
}

} // namespace Road
