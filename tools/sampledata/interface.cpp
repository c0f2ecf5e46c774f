// The set's windows and scripts: the layouts of the road's windows with their named controls, the
// producer and fade scripts, the scene script and the class stage files.

#include <string>

#include "layouttext.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/uihandler/handler/common/channelselectwnd.h"
#include "sampledata.h"

namespace SampleData {

namespace {
// Inside a name of their own: the set's files are built as one unit.
namespace RoadLayouts {

// The start menu in the middle of the screen: the game and the two developer tools.
std::string MenuWindow(Captions& captions)
{
    LayoutText menu(captions, "menu", -130, -100, 130, 100, "center center");
    menu.Back(260, 200).Heading("lbl_title", 10, 14, 240, "Talmire");
    const char* const buttons[][2] = {{"btn_game", "Play"}, {"btn_maptool", "Map Editor"}, {"btn_ceviewer", "Character Viewer"}};
    for (int i = 0; i < 3; ++i)
        menu.Button(buttons[i][0], 40, 54 + i * 44, 180, 34, buttons[i][1]);
    return menu.Text();
}

// The logo shown before the login, which Esc skips: a band at the top, clear of the start menu
// under it, which the player can still use while the logo shows.
std::string CreditWindow(Captions& captions)
{
    LayoutText credit(captions, "credit", -180, 40, 180, 180, "center top");
    credit.Group("pan_credit", 0, 0, 360, 140, LayoutText::Picture("wnd", 1))
        .Heading("lbl_title", 20, 36, 320, "Talmire")
        .Caption("lbl_skip", 20, 92, 320, "Press Esc to skip", "align center")
        .Close();
    return credit.Text();
}

// The login in the middle of the screen: the server groups first; once one is chosen, in the same
// place, the account panel with the group's name, the account and password fields and the login
// and group buttons; below both the age rating (its message once the server asks for it) and the
// way out. The set's one group is at index 1: its button comes first, the others read as closed
// (the window disables them).
std::string LoginWindow(Captions& captions)
{
    constexpr int kWidth = 340, kHeight = 296, kPanelWidth = 316, kPanelHeight = 232;
    LayoutText login(captions, "login", -kWidth / 2, -kHeight / 2, kWidth / 2, kHeight / 2, "center center");
    login.Back(kWidth, kHeight);

    login.Group("pan_selectgroup", 12, 10, kPanelWidth, kPanelHeight).Heading("lbl_choose", 0, 4, kPanelWidth, "Choose a server");
    constexpr int kGroups = 4;
    for (int row = 0; row < kGroups; ++row) {
        // The set's group on the first row, the others after it in their order.
        const int group = row == 0 ? kGroup : row <= kGroup ? row - 1 : row;
        login.Button("groupbtn_" + std::to_string(group), 24, 40 + row * 46, kPanelWidth - 48, 36,
                     group == kGroup ? kGroupName : "No server");
    }
    login.Close();

    login.Group("pan_login", 12, 10, kPanelWidth, kPanelHeight, "visible false")
        .Add("label", "pan_pantheon", 0, 4, kPanelWidth, LayoutText::kHeadingHeight,
             "align center <title> color ffffe0a0 fontIndex " + std::to_string(LayoutText::kHeadingFont) + " position 1 3 </title>")
        .Caption("lbl_account", 24, 40, 268, "Account", "align center")
        .Edit("edt_account", 24, 58, 268, 28, 20, "align center")
        .Caption("lbl_password", 24, 96, 268, "Password", "align center")
        .Edit("edt_password", 24, 114, 268, 28, 20, "passwd true align center")
        .Button("btn_login", 24, 164, 126, 34, "Log In")
        .Button("btn_pantheon", 166, 164, 126, 34, "Change Server")
        .Close();

    login.Group("pan_15", 12, 254, 52, 30, LayoutText::Picture("slot", 2))
        .Caption("lbl_age", 4, 7, 44, "15+", "align center")
        .Close()
        .Group("pan_msg", 12, 254, 220, 30, "visible false " + LayoutText::Picture("slot", 2))
        .Add("label", "lbl_warningMsg", 4, 7, 212, LayoutText::kLineHeight, "align center")
        .Close()
        .Button("btn_quit", 240, 254, 88, 30, "Quit");
    return login.Text();
}

// The connection's progress and errors, in the middle of the screen under the login window (made
// before it, so behind it).
std::string MessageWindow(Captions& captions)
{
    LayoutText message(captions, "message", -220, 164, 220, 244, "center center");
    message.Back(440, 80).Add("label", "lbl_message", 16, 32, 408, LayoutText::kLineHeight, "align center");
    return message.Text();
}

// The loading screen: the picture of the map being loaded (its index is the map's) over the bar
// of the steps done, whose end lights up when the last step is done.
std::string LoadingWindow(Captions& captions)
{
    LayoutText loading(captions, "loading", -160, -190, 160, 190, "center center");
    loading.Back(320, 380)
        .Heading("lbl_title", 10, 10, 300, "Loading")
        .Add("panel", "pan_map", 32, 42, 256, 256, "border true " + LayoutText::Picture("minimap", kStartMap))
        .Group("pan_track", 32, 320, 232, 16, LayoutText::Picture("bar", 0))
        .Add("processbar", "pro_loading", 2, 2, 228, 12, "maxsize 228 " + LayoutText::Picture("bar", 3))
        .Close()
        .Add("panel", "pan_barend", 268, 320, 20, 16, "visible false " + LayoutText::Picture("bar", 4));
    return loading.Text();
}

// The map's title that fades in over the start of the game: a picture of the map's index, which
// the window sizes and puts in the middle of its top. The window is as wide as the pictures, which
// the window's sizing leaves whole; it lies below the target's window and the tips' two lines,
// under the windows the player opens. Hidden until the loading window shows it.
std::string MapTitleWindow(Captions& captions)
{
    LayoutText title(captions, "title", -128, 124, 128, 156, "center top", "visible false layertype bottom");
    title.Add("panel", "pan_maptitle", 0, 0, 256, 32, LayoutText::Picture("maptitle", kStartMap));
    return title.Text();
}

// The character selection over the stage: the six slots in a column at the right, the commands
// along the bottom; the middle stays free for the chosen character, the top left for the channels.
std::string SelectWindow(Captions& captions)
{
    LayoutText select(captions, "select", 0, 0, 0, 0, "inverse inverse");
    constexpr int kSlots = static_cast<int>(CCharSelectScene2::kMaxCharacters);
    constexpr int kSlotHeight = 46, kListHeight = 44 + kSlots * (kSlotHeight + 6);
    select.Group("pan_list", -308, -kListHeight / 2, 292, kListHeight, "position right center " + LayoutText::Picture("wnd", 0))
        .Heading("lbl_title", 10, 10, 272, "Characters");
    // The scene writes each slot's two lines (name, level, class and map) and checks the chosen one.
    for (int slot = 0; slot < kSlots; ++slot)
        select.Button("character_list_btn_" + std::to_string(slot), 12, 42 + slot * (kSlotHeight + 6), 268, kSlotHeight, "",
                      "multiline true visible false");
    select.Close();
    select.Group("pan_commands", -308, -68, 616, 52, "position center bottom " + LayoutText::Picture("wnd", 0));
    const char* const commands[][2] = {
        {"btn_create_char", "New Character"}, {"btn_delete_char", "Delete"}, {"btn_connect", "Enter World"}, {"btn_logout", "Log Out"}};
    // "Enter World" waits, greyed, for a channel to be chosen.
    for (int i = 0; i < 4; ++i)
        select.Button(commands[i][0], 12 + i * 150, 9, 142, 34, commands[i][1], i == 2 ? "enable false" : "");
    select.Close();
    return select.Text();
}

// The channels of the player's server group, which the window manager opens at the top left of
// the screen beside the selection: a heading and under it two columns of buttons, each with its
// load bar along its bottom. Only the channels of the group show; no frame lies behind the
// buttons, so that those hidden leave no empty room, and the set's one channel (index 3) takes the
// first place.
std::string ChannelWindow(Captions& captions)
{
    using Framework::UIHandler::Handler::Common::ChannelSelectWnd;
    constexpr int kRows = (ChannelSelectWnd::kChannels + 1) / 2;
    constexpr int kWidth = 272, kButtonWidth = 132, kButtonHeight = 32, kTop = 44;
    LayoutText channels(captions, "channels", 0, 0, kWidth, kTop + kRows * (kButtonHeight + 4));
    channels.Group("pan_head", 0, 0, kWidth, 40, LayoutText::Picture("wnd", 0)).Heading("lbl_title", 10, 8, kWidth - 20, "Channel").Close();
    for (int place = 0; place < ChannelSelectWnd::kChannels; ++place) {
        const int channel = place == 0 ? kChannel : place <= kChannel ? place - 1 : place;
        const std::string index = std::to_string(channel);
        const int x = (place % 2) * (kButtonWidth + 8), y = kTop + (place / 2) * (kButtonHeight + 4);
        // The window writes the channel's name on the button, in the middle of its width, with the
        // markup that centres it: the button keeps reading it as markup when it changes state.
        channels.Open("button", "btn_channel_" + index, x, y, kButtonWidth, kButtonHeight,
                      "multiline true " + LayoutText::Looks("btn") + " " + channels.ButtonTitle("", kButtonWidth, kButtonHeight - 4))
            .Add("processbar", "process_channel_" + index, 6, kButtonHeight - 7, kButtonWidth - 12, 3,
                 "maxsize " + std::to_string(kButtonWidth - 12) + " " + LayoutText::Picture("bar", 4))
            .Close();
    }
    return channels.Text();
}

// The character creation over the stage: the four classes at the left, the class's picture at the
// right, the name, the turning and the commands along the bottom; the middle stays free for the
// class's figure.
std::string CreateWindow(Captions& captions)
{
    LayoutText create(captions, "create", 0, 0, 0, 0, "inverse inverse");
    create.Group("pan_classes", 16, -124, 216, 248, "position left center " + LayoutText::Picture("wnd", 0))
        .Heading("lbl_classes", 10, 10, 196, "Choose a class");
    for (int i = 0; i < kClasses; ++i)
        create.Button("btn_list_" + std::to_string(i + 1), 16, 44 + i * 48, 184, 38, kClassNames[i]);
    create.Close()
        .Group("pan_picture", -240, -88, 224, 176, "position right center " + LayoutText::Picture("wnd", 0))
        .Add("panel", "pan_class_desc", 16, 16, 192, 144, "intersect false " + LayoutText::Picture("character_04", 1))
        .Close();
    create.Group("pan_name", -400, -96, 800, 80, "position center bottom " + LayoutText::Picture("wnd", 0))
        .Caption("lbl_name", 16, 10, 340, "Name", "align center")
        // Longer and wider than a name may be, so that a name too long is seen and refused.
        .Edit("edit_text", 16, 28, 340, 32, 40, "align center")
        .Button("btn_turn_left", 372, 28, 100, 32, "Turn Left")
        .Button("btn_turn_right", 480, 28, 100, 32, "Turn Right")
        .Button("btn_ok", 596, 28, 92, 32, "Create")
        .Button("btn_back", 696, 28, 88, 32, "Back")
        .Close();
    return create.Text();
}

// The start place that completes a creation, at the top right above the class's picture: the two
// places of the start map and the way back.
std::string StartWindow(Captions& captions)
{
    LayoutText start(captions, "start", -264, 16, -16, 236, "right top");
    start.Back(248, 220)
        .Heading("lbl_title", 10, 12, 228, "Where to start")
        .Button("btn_briken", 24, 48, 200, 36, kStartPlaceNames[0])
        .Button("btn_loa", 24, 94, 200, 36, kStartPlaceNames[1])
        .Button("btn_exit", 24, 162, 200, 36, "Cancel");
    return start.Text();
}

} // namespace RoadLayouts

void AddLayouts(Files& files, Captions& captions)
{
    using namespace RoadLayouts;
    files["Data/UI/Com/ui_initScene.txt"] = MenuWindow(captions);
    files["Data/UI/Game2/ui_creditwnd.txt"] = CreditWindow(captions);
    files["Data/UI/Game2/ui_loginwnd.txt"] = LoginWindow(captions);
    files["Data/UI/Game2/ui_loginmessage.txt"] = MessageWindow(captions);
    files["Data/UI/Game2/ui_loadwnd.txt"] = LoadingWindow(captions);
    files["Data/UI/Game2/ui_maptitlewnd.txt"] = MapTitleWindow(captions);
    files["Data/UI/Game2/ui_charselectwnd.txt"] = SelectWindow(captions);
    files["Data/UI/Game2/ui_channelselectwnd.txt"] = ChannelWindow(captions);
    files["Data/UI/Game2/ui_classselectwnd.txt"] = CreateWindow(captions);
    files["Data/UI/Game2/ui_charstartwnd.txt"] = StartWindow(captions);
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
    // Every class stands on the character screens' stage.
    std::string select;
    std::string create;
    for (std::uint8_t classId = 0; classId < kClasses; ++classId) {
        const std::string id = std::to_string(classId);
        for (std::string* file : {&select, &create}) {
            *file += "mapindex " + id + " " + std::to_string(kScreensMap) + "\n";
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

void AddInterface(Files& files, Captions& captions)
{
    AddLayouts(files, captions);
    AddScripts(files);
}

} // namespace SampleData
