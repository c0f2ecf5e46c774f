// The map editor's tool bar: tool selection with its option groups and side windows, the view
// toggles, brush edits and sliders, the keys, and its panels (tile palette, ground attribute, grid
// colour and the effect panel).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "maptoolwnd_fixture.h"
#include "module/dollstage/message/mapmsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/slidebar.h"

namespace {

using Log = std::vector<std::string>;

// Plays the user at the map editor's tool bar: presses, releases, clicks, typed text, sliders and
// keys go in, and the messages the bar posts come out as short text lines. Whole logs are
// compared, so a missing, extra or reordered message fails a test. Reading the log also empties
// it, which is why some tests call Posted without using the result: that discards the setup's
// messages. The other half of the checks reads the controls themselves, such as image states,
// shown option groups, edit texts and slider values. A few tests also send the bar the answers
// that the editor or a dialog would give.
class MaptoolBarTest : public MaptoolWndTest {
protected:
    // The base has to run first because it provides the bar. Group 1 then gets the radio style and
    // group 2 the check style; the state checks below rest on one choice at a time and on toggles
    // that stay down.
    void SetUp() override
    {
        MaptoolWndTest::SetUp();
        for (CUIControl* control : bar->GetControls()) {
            if (control->GetKind() == CK_BUTTON && control->GetGroup() == 1)
                control->AddStyle(CUIButton::kRadioStyle);
            else if (control->GetKind() == CK_BUTTON && control->GetGroup() == 2)
                control->AddStyle(CUIButton::kCheckStyle);
        }
    }
    // The map editor's messages posted since the last call, in order, as short lines.
    Log Posted()
    {
        Log log;
        for (const auto& message : kernel.posted) {
            const Framework::System::IMessage* m = message.get();
            // The type is checked before each cast, so the static casts below are to the right
            // message.
            switch (m->GetType()) {
            case CMaptoolbarMenuMsg::kType:
                log.push_back("menu " + std::to_string(static_cast<const CMaptoolbarMenuMsg*>(m)->m_nValue));
                break;
            case CMaptoolEditControlMsg::kType: {
                const auto* edit = static_cast<const CMaptoolEditControlMsg*>(m);
                log.push_back("edit " + std::to_string(edit->m_nKind) + " " + edit->m_strText);
                break;
            }
            case CUIWndVisibleMsg::kType: {
                const auto* visible = static_cast<const CUIWndVisibleMsg*>(m);
                log.push_back("window " + visible->m_strName + (visible->m_bVisible ? " on" : " off"));
                break;
            }
            case CMapCustomTileWndUpdateMsg::kType:
                log.push_back("refill");
                break;
            case CMapWaterHighlightVisibilityMsg::kType:
                log.push_back("water " + std::to_string(static_cast<const CMapWaterHighlightVisibilityMsg*>(m)->m_byVisible));
                break;
            case CPackEditMsg::kType:
                log.push_back(std::string("packedit ") + (static_cast<const CPackEditMsg*>(m)->m_bFlag ? "1" : "0"));
                break;
            case CMapTileIndexMsg::kType: {
                const auto* tile = static_cast<const CMapTileIndexMsg*>(m);
                log.push_back("tile " + std::to_string(tile->m_nValue) + " " + tile->m_strName);
                break;
            }
            case CMapBaseTexturePathMsg::kType:
                log.push_back("folder " + static_cast<const CMapBaseTexturePathMsg*>(m)->m_strText);
                break;
            case CMapTileAttributeMsg::kType:
                log.push_back("attribute " + std::to_string(static_cast<const CMapTileAttributeMsg*>(m)->m_nValue));
                break;
            case CMaptoolTileIndexMsg::kType: {
                const auto* tile = static_cast<const CMaptoolTileIndexMsg*>(m);
                log.push_back("tile attribute " + std::to_string(tile->m_nIndex) + " " + std::to_string(tile->m_nTextureId));
                break;
            }
            case CMapGridColorMag::kType: {
                const auto* grid = static_cast<const CMapGridColorMag*>(m);
                log.push_back(std::string("grid ") + grid->m_cChannel + " " + std::to_string(grid->m_byValue));
                break;
            }
            case CEffectReplayMsg::kType:
                log.push_back("replay");
                break;
            case CUIPaletteDlgMsg::kType:
                log.push_back("palette " + static_cast<const CUIPaletteDlgMsg*>(m)->m_Info.name);
                break;
            // Other message types leave no line, so an empty log means none of the kinds listed
            // above, not that nothing at all was posted.
            default:
                break;
            }
        }
        // Makes the next call start empty; message pointers taken from the list earlier are
        // invalid after this.
        kernel.posted.clear();
        return log;
    }
    // Hands the key straight to the bar and returns whether the bar took it.
    bool Key(std::uint32_t key)
    {
        CKeyDownMsg down(key);
        return bar->OnMessage(&down);
    }
    // In these tests 0 is a button at rest, 2 one that is pressed or checked, and 3 one that is
    // disabled.
    std::int32_t State(const std::string& name) { return Control(bar, name)->GetImageInfo().state; }
    // Which of the option groups' panels are shown: group numbers.
    std::vector<std::int32_t> ShownGroups()
    {
        // One control stands for each option group. The result follows the table's order, so
        // expected lists are written with rising numbers.
        const std::pair<const char*, std::int32_t> panels[] = {
            {"pan_tiles", 11}, {"pan_vcolor", 12}, {"pan_size", 13}, {"pan_attr", 14}, {"pan_water", 15},
            {"pan_select", 16}, {"pan_grid", 17}, {"pan_kinds", 18}, {"pan_stamp", 19}, {"btn_const", 40}};
        std::vector<std::int32_t> shown;
        for (const auto& [name, group] : panels) {
            if (Shown(bar, name))
                shown.push_back(group);
        }
        return shown;
    }
    // The cast needs the name of a slide bar; the control's kind is not checked.
    std::int32_t Slider(const std::string& name) { return static_cast<CUISlideBar*>(Control(bar, name))->GetSlideValue(); }
};

TEST_F(MaptoolBarTest, TheTileToolShowsItsGroupAndTheCustomTileWindow)
{
    // Before a tool is chosen all ten groups are shown; the first press hides those that do not
    // belong to it.
    EXPECT_EQ(ShownGroups(), (std::vector<std::int32_t>{11, 12, 13, 14, 15, 16, 17, 18, 19, 40}));
    Press(bar, "btn_tile");
    // Both side windows are closed first and the tile window is refilled before it is shown, so it
    // does not appear with old content.
    EXPECT_EQ(Posted(), (Log{"menu 19", "window objectpackwnd off", "window customtilewnd off", "refill",
                             "window customtilewnd on"}));
    EXPECT_EQ(ShownGroups(), (std::vector<std::int32_t>{11}));
    EXPECT_EQ(State("btn_tile"), 2);

    // Another tool clears the radio group.
    Press(bar, "btn_height");
    // Nobody released the tile button: pressing another button of the radio group is what puts it
    // back to 0.
    EXPECT_EQ(State("btn_tile"), 0);
    EXPECT_EQ(Posted(), (Log{"menu 9", "window objectpackwnd off", "window customtilewnd off"}));
    // The height tool has no option group, so the tile group goes and nothing takes its place.
    EXPECT_TRUE(ShownGroups().empty());
}

TEST_F(MaptoolBarTest, ToolButtonsPostTheirModes)
{
    // The tables leave out the lines that close the side windows; the loop strips those, so only
    // the mode and what it opens are compared.
    const std::pair<const char*, Log> cases[] = {
        {"btn_camerazoom", {"menu 6"}},
        {"btn_heightb", {"menu 10"}},
        {"btn_objrotatez", {"menu 28"}},
        {"btn_playeron", {"menu 38"}},
        {"btn_water", {"menu 21", "window objectpackwnd on", "water 1"}},
        {"btn_objstamp", {"menu 23", "window objectpackwnd on"}},
    };
    for (const auto& [name, expected] : cases) {
        Press(bar, name);
        Log log = Posted();
        std::erase(log, "window objectpackwnd off");
        std::erase(log, "window customtilewnd off");
        EXPECT_EQ(log, expected) << name;
    }
    Press(bar, "btn_heightb");
    EXPECT_EQ(ShownGroups(), (std::vector<std::int32_t>{13, 18, 40}));
    // Throws away the messages of the tool press, so the next log holds only the option button's.
    Posted();
    Press(bar, "btn_hup2");
    // An option button posts its mode alone and leaves the side windows as they are, unlike a tool
    // button.
    EXPECT_EQ(Posted(), (Log{"menu 12"}));
    Press(bar, "btn_hdown");
    // The two option buttons exclude each other, just as the tools do.
    EXPECT_EQ(State("btn_hup2"), 0);
    EXPECT_EQ(State("btn_hdown"), 2);
}

TEST_F(MaptoolBarTest, TheSelectorKeepsItsGroupAndItsReleaseClearsTheHighlight)
{
    Press(bar, "btn_selector");
    EXPECT_EQ(Posted(), (Log{"menu 31", "window objectpackwnd off", "window customtilewnd off"}));
    EXPECT_EQ(ShownGroups(), (std::vector<std::int32_t>{16}));
    Release(bar, "btn_selector");
    // After the press the button is checked, and a release in that state posts nothing.
    EXPECT_EQ(Posted(), (Log{}));
    // Its release is raised while it is not checked (a push button here).
    Control(bar, "btn_selector")->SetImageState(0);
    bar->OnControlEvent(ControlEvent{CK_BUTTON, "btn_selector", CUIButton::kReleased, 0});
    // The release ends the selection, closes the side windows and hides the water highlight, yet
    // the group 16 stays open.
    EXPECT_EQ(Posted(), (Log{"menu 42", "window objectpackwnd off", "window customtilewnd off", "water 0"}));
    EXPECT_EQ(ShownGroups(), (std::vector<std::int32_t>{16}));
}

TEST_F(MaptoolBarTest, ClickedButtonsPostTheirCommands)
{
    // The water line is written in these rows but removed from both sides before comparing, so the
    // rows check only the commands and their order.
    const std::pair<const char*, Log> cases[] = {
        {"btn_new", {"menu 0", "water 0"}},
        {"btn_save", {"menu 5", "water 0"}},
        {"btn_heightrand", {"menu 17", "water 0"}},
        {"btn_heightlevel", {"menu 18", "water 0"}},
        {"btn_exit", {"menu 47", "water 0"}},
        {"btn_replay", {"replay"}},
        {"btn_refresh", {}},
        {"btn_packlist", {"window packeditwnd on", "packedit 1", "window packeditwnd off", "packedit 0", "water 0"}},
    };
    for (const auto& [name, expected] : cases) {
        PressAndRelease(bar, name);
        Log log = Posted();
        std::erase(log, "water 0");
        Log want = expected;
        std::erase(want, "water 0");
        EXPECT_EQ(log, want) << name;
    }
    EXPECT_EQ(kernel.executed.back(), "refresh_effect");
    PressAndRelease(bar, "btn_open");
    // Compared in full: the press hides the water highlight, the release posts the command and
    // then hides the highlight again.
    EXPECT_EQ(Posted(), (Log{"water 0", "menu 1", "water 0"}));
    // Opening a map leaves these three view toggles checked.
    for (const char* view : {"btn_objanion", "btn_objon", "btn_mapon"})
        EXPECT_EQ(State(view), 2) << view;
}

TEST_F(MaptoolBarTest, AnUnlistedButtonHidesTheWaterHighlightWhileWaterIsUnchecked)
{
    // A name that no table knows falls through to the end of the handler, which hides the water
    // highlight.
    Press(bar, "btn_nothing");
    EXPECT_EQ(Posted(), (Log{"water 0"}));
    Press(bar, "btn_water");
    // Drops the water tool's own messages; with that tool checked the same unlisted button must
    // stay silent.
    Posted();
    Press(bar, "btn_nothing");
    EXPECT_EQ(Posted(), (Log{}));
}

TEST_F(MaptoolBarTest, TheGridToggleShowsTheGridColourGroup)
{
    // The toggles run first; no table lists them, so the tail follows.
    Press(bar, "btn_gridon");
    // Switching on takes effect at the press.
    EXPECT_EQ(Posted(), (Log{"menu 37", "water 0"}));
    EXPECT_EQ(ShownGroups(), (std::vector<std::int32_t>{17, 19}));
    Release(bar, "btn_gridon");
    EXPECT_EQ(Posted(), (Log{})) << "checked: no release";
    // The second press only unchecks the button. Switching off happens at the release, which finds
    // it unchecked and posts menu 43.
    Press(bar, "btn_gridon");
    EXPECT_EQ(Posted(), (Log{"water 0"}));
    Release(bar, "btn_gridon");
    EXPECT_EQ(Posted(), (Log{"menu 43", "water 0"}));
    // The grid colour group 17 goes away with the grid, while group 19 stays.
    EXPECT_EQ(ShownGroups(), (std::vector<std::int32_t>{19}));

    PressAndRelease(bar, "btn_mapon");
    EXPECT_EQ(Posted(), (Log{"menu 35", "water 0"}));
    PressAndRelease(bar, "btn_mapon");
    // The first water line belongs to the press, the other two lines to the release that switches
    // the map off.
    EXPECT_EQ(Posted(), (Log{"water 0", "menu 45", "water 0"}));
}

TEST_F(MaptoolBarTest, ANewMapShowsTheWaterAndTheGridAsTheirTogglesStand)
{
    // The stage shows a new map without its grid and water; the bar sends their toggles anew.
    Press(bar, "btn_gridon");
    PressAndRelease(bar, "btn_wateron");
    PressAndRelease(bar, "btn_open");
    Posted();
    // Stands for the notice that a map was loaded. The bar answers with 32 for the water and 37
    // for the grid, the values for shown.
    CMapTileWndUpdateMsg update;
    EXPECT_TRUE(bar->OnMessage(&update));
    EXPECT_EQ(Posted(), (Log{"menu 32", "menu 37"}));
}

TEST_F(MaptoolBarTest, BrushEditsAndSlidersStayInStep)
{
    // The water brush has no slider here: its text is posted as kind 14 and both sliders must stay
    // at 0.
    EditOf(bar, "edt_waterbrush")->ChangeText("5");
    EXPECT_EQ(Posted(), (Log{"edit 14 5"}));
    EXPECT_EQ(Slider("vcbrushbar"), 0);
    EXPECT_EQ(Slider("heightbar"), 0);
    EditOf(bar, "edt_vcbrush")->ChangeText("7");
    EXPECT_EQ(Posted(), (Log{"edit 1 7"}));
    // The text moves the matching slider without a second post, or the log above would hold two
    // lines.
    EXPECT_EQ(Slider("vcbrushbar"), 7);
    EditOf(bar, "edt_height")->ChangeText("30");
    EXPECT_EQ(Posted(), (Log{"edit 13 30"}));
    EXPECT_EQ(Slider("heightbar"), 30);

    // A slider moved shows its value in the edit and posts it.
    static_cast<CUISlideBar*>(Control(bar, "heightbar"))->SetSlideValue(12);
    EXPECT_TRUE(bar->OnControlEvent(ControlEvent{CK_SLIDEBAR, "heightbar", CUISlideBar::kOther, 0}));
    // One line only: writing 12 into the edit must not post the same value again.
    EXPECT_EQ(Posted(), (Log{"edit 13 12"}));
    EXPECT_EQ(EditOf(bar, "edt_height")->GetText(), "12");
    static_cast<CUISlideBar*>(Control(bar, "vcbrushbar"))->SetSlideValue(3);
    // The other slider is tried with the drag event, so both kinds of event are seen to pass the
    // value on.
    EXPECT_TRUE(bar->OnControlEvent(ControlEvent{CK_SLIDEBAR, "vcbrushbar", CUISlideBar::kDragged, 0}));
    EXPECT_EQ(Posted(), (Log{"edit 1 3"}));
    EXPECT_EQ(EditOf(bar, "edt_vcbrush")->GetText(), "3");

    // A channel is one byte, so 300 wraps to 300 - 256 = 44, and text that is no number gives 0.
    EditOf(bar, "edt_color_g")->ChangeText("300");
    EditOf(bar, "edt_color_r")->ChangeText("red");
    EXPECT_EQ(Posted(), (Log{"grid g 44", "grid r 0"}));
}

TEST_F(MaptoolBarTest, KeysHideTheBarAndChangeButtonImages)
{
    // One key hides and shows the bar. Hiding also closes both side windows.
    EXPECT_TRUE(Key(32));
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(Posted(), (Log{"window objectpackwnd off", "window customtilewnd off"}));
    EXPECT_TRUE(Key(32));
    EXPECT_TRUE(bar->IsVisible());
    // Showing the bar again does not reopen the side windows.
    EXPECT_EQ(Posted(), (Log{}));

    // Keys 77 and 82 appear twice because a repeated press moves on to the next button of the same
    // family.
    const std::pair<std::uint32_t, const char*> images[] = {{68, "btn_objdelete"}, {69, "btn_objscale"}, {87, "btn_objstamp"},
                                                            {77, "btn_objmovexz"}, {77, "btn_objmovey"},  {82, "btn_objrotatey"},
                                                            {82, "btn_objrotatex"}};
    for (const auto& [key, name] : images) {
        EXPECT_TRUE(Key(key));
        EXPECT_EQ(State(name), 2) << name;
    }
    // Puts the first rotate button back to rest; the next press of the key then reaches
    // btn_objrotatez.
    Control(bar, "btn_objrotatey")->SetImageState(0);
    EXPECT_TRUE(Key(82));
    EXPECT_EQ(State("btn_objrotatez"), 2);
    // These keys change pictures without choosing a tool, so the editor's mode stays what it was.
    EXPECT_EQ(Posted(), (Log{})) << "images only";

    EXPECT_TRUE(Key(86));
    // The first press shows the camera button as disabled and really disables it; the second
    // restores both.
    EXPECT_EQ(State("btn_camerarot"), 3);
    EXPECT_FALSE(Control(bar, "btn_camerarot")->IsEnabled());
    EXPECT_TRUE(Key(86));
    EXPECT_EQ(State("btn_camerarot"), 0);
    EXPECT_TRUE(Control(bar, "btn_camerarot")->IsEnabled());
    // One message per press, 48 going in and 49 coming out, since the log was last emptied before
    // them.
    EXPECT_EQ(Posted(), (Log{"menu 48", "menu 49"}));

    EXPECT_TRUE(Key(116));
    EXPECT_TRUE(Key(118));
    // A key the bar does not know is left for others, whereas the two above are taken although
    // they post nothing.
    EXPECT_FALSE(Key(65));
    EXPECT_EQ(Posted(), (Log{}));
}

// --- Panels ---

TEST_F(MaptoolBarTest, ATypedTileFolderShowsItsFourLayers)
{
    EditOf(bar, "edt_path")->ChangeText("t1");
    Posted();
    // Typing alone does not change the folder; the Enter event does, and it is raised by hand
    // here.
    EXPECT_TRUE(bar->OnControlEvent(ControlEvent{CK_EDIT, "edt_path", CUIEdit::kEnter, 0}));
    // The typed name is put below MapTile and closed with a backslash, so t1 becomes the full
    // folder.
    EXPECT_EQ(Posted(), (Log{"folder MapTile\\t1\\"}));
    EXPECT_EQ(Control(bar, "tilewnd_title")->GetTextInfo().text, "title - MapTile\\t1\\");
    // The four layers share one texture in two columns and two rows: layer k starts at x = (k % 2)
    // * 256 and y = (k / 2) * 64.
    const std::pair<std::int32_t, std::int32_t> corners[] = {{0, 0}, {256, 0}, {0, 64}, {256, 64}};
    for (std::int32_t k = 0; k < 4; ++k) {
        // Panel names count from 1 while the layers count from 0, hence k + 1.
        const CUICtrlImageInfo& image = Control(bar, "pan_tile0" + std::to_string(k + 1))->GetImageInfo();
        EXPECT_EQ(image.texture, "MapTile\\t1\\maptex_first.dds");
        EXPECT_EQ((std::pair{image.left, image.top}), corners[k]);
        EXPECT_EQ((std::pair{image.width, image.height}), (std::pair{64, 64}));
    }

    // A folder that climbs out changes nothing but a console line.
    EditOf(bar, "edt_path")->ChangeText("..");
    Posted();
    kernel.printed.clear();
    EXPECT_TRUE(bar->OnControlEvent(ControlEvent{CK_EDIT, "edt_path", CUIEdit::kEnter, 0}));
    EXPECT_EQ(Posted(), (Log{}));
    EXPECT_EQ(kernel.printed.size(), 1u);
    EXPECT_EQ(Control(bar, "tilewnd_title")->GetTextInfo().text, "title - MapTile\\t1\\");
}

TEST_F(MaptoolBarTest, ATileClickPostsItsIndexAndMovesTheMark)
{
    Click(Control(bar, "pan_tile03"));
    // The panel pan_tile03 is index 2. The line ends in a space because no custom tile has been
    // named yet.
    EXPECT_EQ(Posted(), (Log{"tile 2 ", "water 0"}));
    EXPECT_EQ(bar->GetCurrentTile(), 2);
    const CUIControl* mark = Control(bar, "pan_tilemark");
    // The mark is laid over the clicked panel, at the same point and with the panel's size of 64
    // by 64.
    EXPECT_EQ(mark->GetDrawPoint(), Control(bar, "pan_tile03")->GetDrawPoint());
    EXPECT_EQ(mark->GetDrawSize(), (std::pair{64, 64}));
    EXPECT_EQ(mark->GetColorInfo().argb, CUIMaptoolBar::kMarkColor);
    EXPECT_EQ(mark->GetColorInfo().on, 1);
}

TEST_F(MaptoolBarTest, TheVertexColourPanelAsksForTheDialogAndShowsTheAnswerMeantForIt)
{
    Click(Control(bar, "vertexcolor"));
    EXPECT_EQ(Posted(), (Log{"palette vertexcolor", "water 0"}));

    // The answer is a copy of the panel's own data with a new colour, so its window and control
    // ids match the panel.
    ControlInfo answer = Control(bar, "vertexcolor")->GetInfo();
    answer.color.on = 1;
    answer.color.argb = 0xFF336699u;
    ControlInfo elsewhere = answer;
    // Only the window id differs. The bar must leave this one alone even though the control in it
    // has the right name.
    elsewhere.ownerWindowId = answer.ownerWindowId + 1;
    elsewhere.color.argb = 0xFF000000u;
    CUIControlColorMsg other(elsewhere);
    EXPECT_FALSE(bar->OnMessage(&other));
    CUIControlColorMsg mine(answer);
    EXPECT_TRUE(bar->OnMessage(&mine));
    // The blue-grey value can only come from the second answer, as the first carried black.
    EXPECT_EQ(Control(bar, "vertexcolor")->GetColorInfo().argb, 0xFF336699u);
    EXPECT_EQ(Control(bar, "vertexcolor")->GetColorInfo().on, 1);
}

TEST_F(MaptoolBarTest, AttributesAreChosenShownAndPostedForTheCurrentTile)
{
    // Makes tile 1 the current one, the tile that the chosen attribute is posted for.
    Click(Control(bar, "pan_tile02"));
    Posted();
    Press(bar, "btn_attribute");
    // Nothing is decided until an entry is picked, so the press stays silent.
    EXPECT_EQ(Posted(), (Log{})) << "the press only fills and shows the choice";
    CUIControl* combo = Control(bar, "cbb_attribute");
    EXPECT_TRUE(combo->IsShown());
    // Entries count from 00, so this is the fourth one and has the code 3.
    Click(Control(bar, "cbb_attribute_select_area03"));
    EXPECT_FALSE(combo->IsShown());
    EXPECT_EQ(Control(bar, "pan_attribute")->GetTextInfo().text, "깊은 물");
    // Two messages follow one choice: the attribute itself, then the pair of tile 1 and code 3.
    EXPECT_EQ(Posted(), (Log{"attribute 3", "tile attribute 1 3"}));

    // The editor's report of a tile's attribute is shown, never taken; unknown codes show nothing.
    CMaptoolbarAttributesg stone(5);
    // False lets the report go on to other receivers, although the label below has already
    // changed.
    EXPECT_FALSE(bar->OnMessage(&stone));
    EXPECT_EQ(Control(bar, "pan_attribute")->GetTextInfo().text, "돌");
    // The code 12 has no entry in the list, so the label is emptied instead of keeping the text of
    // the last tile.
    CMaptoolbarAttributesg unknown(12);
    EXPECT_FALSE(bar->OnMessage(&unknown));
    EXPECT_EQ(Control(bar, "pan_attribute")->GetTextInfo().text, "");
}

TEST_F(MaptoolBarTest, TheMapsTileFolderAndACustomTilePreviewFillThePalette)
{
    ASSERT_TRUE(Create("tiles.map", 16, 16));
    // The folder is set on the map and not typed, so the bar has to fetch it when the update
    // message arrives.
    maptool->GetResMessenger().SetTileFolder("MapTile\\t1\\");
    Posted();
    CMapTileWndUpdateMsg update;
    EXPECT_TRUE(bar->OnMessage(&update));
    EXPECT_EQ(Control(bar, "pan_tile04")->GetImageInfo().texture, "MapTile\\t1\\maptex_first.dds");
    // Neither toggle was pressed, so the bar sends the values for hidden, 40 and 43, where the
    // earlier test got 32 and 37.
    EXPECT_EQ(Posted(), (Log{"menu 40", "menu 43"})) << "the water and the grid hidden, as their toggles";

    // The name comes without a folder; the bar puts the current tile folder in front of it.
    CMapCustomTilePreviewMsg preview("s01.dds");
    EXPECT_TRUE(bar->OnMessage(&preview));
    const CUICtrlImageInfo& image = Control(bar, "pan_tile05")->GetImageInfo();
    EXPECT_EQ(image.texture, "MapTile\\t1\\s01.dds");
    // The custom tile's panel takes -1 for both sizes, not the 64 by 64 cut-out of the four
    // layers.
    EXPECT_EQ((std::pair{image.width, image.height}), (std::pair{-1, -1}));
    EXPECT_EQ(Control(bar, "pan_tilemark")->GetDrawPoint(), Control(bar, "pan_tile05")->GetDrawPoint());
    // Posted without a click: the preview itself chooses the fifth panel, index 4.
    EXPECT_EQ(Posted(), (Log{"tile 4 s01.dds"}));
    EXPECT_EQ(bar->GetCurrentTile(), 4) << "the preview makes the custom tile current";
    Click(Control(bar, "pan_tile01"));
    // The custom tile's name goes along with later clicks as well, even when an ordinary layer is
    // chosen.
    EXPECT_EQ(Posted(), (Log{"tile 0 s01.dds", "water 0"}));
}

TEST_F(MaptoolBarTest, TheEffectPanelShowsAnEffectAndSendsItBack)
{
    FakeEffectScene effects;
    // Taken by reference, so the scenes added in the loop land in the effect that the bar looks
    // up: category 9, effect 4.
    auto& torch = effects.categories[9].i_mapEffect[4];
    // Inserted as 7 and then 2, while the list is expected as 2 and then 7, in the order of the
    // ids.
    for (std::uint32_t id : {7u, 2u}) {
        auto scene = std::make_shared<Framework::ResManager::Resource::Units::EffectSceneDesc>();
        scene->name = "scene" + std::to_string(id);
        torch.mapScenes[id] = scene;
    }
    // The first word holds the category in its upper 16 bits and the effect below, 9 * 65536 + 4 =
    // 589828. Then come the scene id, two times in thousandths and three positions packed into
    // integers.
    const std::array<std::int32_t, 7> parameters = {9 << 16 | 4, 7, 1500, 2000, CEffectInfoMsg::PositionWord(1.5f),
                                                    CEffectInfoMsg::PositionWord(-2.0f), CEffectInfoMsg::PositionWord(3.25f)};
    CEffectInfoMsg shown(77, parameters, false);
    EXPECT_FALSE(bar->OnMessage(&shown)) << "never taken";
    // 1500 thousandths are shown as 1.5, and a whole number keeps one decimal, as 2.0.
    EXPECT_EQ(EditOf(bar, "edt_lifeTime")->GetText(), "1.5");
    EXPECT_EQ(EditOf(bar, "edt_flytime")->GetText(), "2.0");
    EXPECT_EQ(Lines(bar, "lst_sceneId"), (Log{"scene2", "scene7"}));
    // The selection follows the scene id in the message, not the first row of the list.
    EXPECT_EQ(bar->GetSelectedScene(), 7u);
    Click(Control(bar, "lst_sceneId_select_area00"));
    EXPECT_EQ(bar->GetSelectedScene(), 2u);

    // Marked as coming from the window, with another doll id: if the bar read its own message
    // back, the doll would change to 5.
    CEffectInfoMsg own(5, parameters, true);
    EXPECT_FALSE(bar->OnMessage(&own));
    EXPECT_EQ(bar->GetEffectDoll(), 77u) << "the bar's own message changes nothing";

    // 2.9999 * 1000 is 2999.9, and the fraction is cut, so 2999 is sent and not 3000.
    EditOf(bar, "edt_lifeTime")->ChangeText("2.9999");
    // Clears what the typing and the clicks posted, so the only effect message counted is the one
    // from the confirm button.
    kernel.posted.clear();
    PressAndRelease(bar, "btn_comfirm");
    const auto sent = kernel.PostedOf<CEffectInfoMsg>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0]->m_bFromWindow);
    EXPECT_EQ(sent[0]->m_dwDollId, 77u);
    // The first word goes back as 0 and not as the category and effect received.
    EXPECT_EQ(sent[0]->m_Parameters[0], 0);
    // This is the scene clicked in the list, not the 7 that came in.
    EXPECT_EQ(sent[0]->m_Parameters[1], 2);
    EXPECT_EQ(sent[0]->m_Parameters[2], 2999);
    EXPECT_EQ(sent[0]->m_Parameters[3], 2000);
    // The positions were not edited, so they must survive being unpacked into the edits and packed
    // again, the sign included.
    EXPECT_FLOAT_EQ(sent[0]->GetPosition(0), 1.5f);
    EXPECT_FLOAT_EQ(sent[0]->GetPosition(1), -2.0f);
    EXPECT_FLOAT_EQ(sent[0]->GetPosition(2), 3.25f);
}

} // namespace
