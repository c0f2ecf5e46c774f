// The set's windows and scripts: the layouts of the road's windows with their named controls, the
// producer and fade scripts, the scene script and the class stage files.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "layouttext.h"
#include "module/modelcenter/scene/scenes.h"
#include "sampledata.h"

namespace SampleData {

namespace {

using Controls = std::vector<std::pair<std::string, std::string>>;

// How a control of the kind is drawn: buttons, panels and edits framed by the image table's
// pictures, texts in the light text colour.
std::string Looks(const std::string& kind)
{
    if (kind == "button")
        return " " + LayoutText::Looks("btn");
    if (kind == "panel")
        return " " + LayoutText::Picture("wnd", 0);
    if (kind == "edit")
        return " color ffffffff " + LayoutText::Picture("wnd", 0);
    if (kind == "label")
        return " " + LayoutText::Title();
    return "";
}

// The layout of an 800 x 600 window with one control line per entry {kind, name}, stacked; the
// controls named in hidden start hidden. A window with a backdrop lies on a framed panel over the
// whole of it (for the windows with no stage behind them).
std::string WindowLayout(const std::string& window, const Controls& controls, const std::vector<std::string>& hidden = {},
                         bool backdrop = false)
{
    std::string text = "<window> name " + window + " rect 0 0 800 600 </window>\n";
    if (backdrop)
        text += "<panel> id pan_backdrop rect 0 0 800 600 intersect false" + Looks("panel") + " </panel>\n";
    int top = 0;
    for (const auto& [kind, name] : controls) {
        const bool shown = std::find(hidden.begin(), hidden.end(), name) == hidden.end();
        text += "<" + kind + "> id " + name + " rect 0 " + std::to_string(top) + " 100 20" + (shown ? "" : " visible false") +
                Looks(kind) + " </" + kind + ">\n";
        top += 22;
    }
    return text;
}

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

void AddLayouts(Files& files)
{
    files["Data/UI/Com/ui_initScene.txt"] = WindowLayout("menu", {{"button", "btn_game"}, {"button", "btn_maptool"}, {"button", "btn_ceviewer"}, {"button", "btn_exit"}});
    files["Data/UI/Game2/ui_creditwnd.txt"] = WindowLayout("credit", {{"panel", "pan_credit"}});
    files["Data/UI/Game2/ui_loginwnd.txt"] = WindowLayout("login",
                                                          Joined({{"edit", "edt_account"},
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
                                                          {"pan_login"}, true);
    files["Data/UI/Game2/ui_loginmessage.txt"] = WindowLayout("message", {{"label", "lbl_message"}});
    files["Data/UI/Game2/ui_loadwnd.txt"] =
        WindowLayout("loading", {{"processbar", "pro_loading"}, {"panel", "pan_barend"}, {"panel", "pan_map"}});
    files["Data/UI/Game2/ui_maptitlewnd.txt"] = WindowLayout("title", {{"panel", "pan_maptitle"}});
    files["Data/UI/Game2/ui_charselectwnd.txt"] = WindowLayout("select", Joined(Numbered("button", "character_list_btn_", 6),
                                                                                {{"button", "btn_create_char"},
                                                                                 {"button", "btn_connect"},
                                                                                 {"button", "btn_delete_char"},
                                                                                 {"button", "btn_logout"}}));
    files["Data/UI/Game2/ui_channelselectwnd.txt"] =
        WindowLayout("channels", Joined(Numbered("button", "btn_channel_", 20), Numbered("processbar", "process_channel_", 20)));
    files["Data/UI/Game2/ui_classselectwnd.txt"] = WindowLayout("create", Joined({{"edit", "edit_text"},
                                                                                  {"panel", "pan_class_desc"},
                                                                                  {"button", "btn_turn_left"},
                                                                                  {"button", "btn_turn_right"},
                                                                                  {"button", "btn_ok"},
                                                                                  {"button", "btn_back"}},
                                                                                 Numbered("button", "btn_list_", 7)));
    files["Data/UI/Game2/ui_charstartwnd.txt"] =
        WindowLayout("start", {{"button", "btn_briken"}, {"button", "btn_loa"}, {"button", "btn_exit"}});
}

void AddScripts(Files& files)
{
    // Quick fades: a scene comes in from black in half a second, and goes out in a tenth of one,
    // so that a player who skips the start-up credit or picks a character waits no longer than
    // the eye needs.
    files["Data/Producer/SceneFadeIn.txt"] = "fade_in 255 0 500 0\n";
    files["Data/Producer/SceneFadeOut.txt"] = "fade_out 0 255 2550 0\n";
    files["Data/Producer/shortkey.txt"] = "ds_zfar 60\n";
    files["Data/Scene/InitScene.txt"] = "rc_windowmouse 0\n";
    // Every class stands on the stage map.
    std::string select;
    std::string create;
    for (std::uint8_t classId = 0; classId < kClasses; ++classId) {
        const std::string id = std::to_string(classId);
        for (std::string* file : {&select, &create}) {
            *file += "mapindex " + id + " " + std::to_string(kStageMap) + "\n";
            *file += "position " + id + " 8 8\n";
            *file += "cameratarget " + id + " 8 1 8\n";
            *file += "stand " + id + " 1.0\n";
        }
        create += "mesh " + id + " body" + id + "\n";
    }
    files["Data/" + SetName(CCharSelectScene2::kStageFile)] = select;
    files["Data/" + SetName(CCharCreateScene2::kStageFile)] = create;
}

} // namespace

void AddInterface(Files& files)
{
    AddLayouts(files);
    AddScripts(files);
}

} // namespace SampleData
