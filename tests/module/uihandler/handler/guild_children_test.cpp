// The small guild windows: the name input, the notice, the change of a member's grade, the grades
// and their rights, the mark selection and the mark confirmation.

#include <gmock/gmock.h>

#include "guild_windows_fixture.h"
#include "module/gamehandler/message.h"
#include "module/ui/control/combobox.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/textbox.h"
#include "module/ui/message.h"
#include "module/uihandler/handler/guild/gradewnd.h"
#include "module/uihandler/handler/guild/markconfirmwnd.h"
#include "module/uihandler/handler/guild/markselectwnd.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::UI::IControl;
using namespace Framework::UIHandler::Handler::Guild;
using testing::ElementsAre;

class GuildChildrenTest : public GuildWindowsTest {
protected:
    // All layouts are put on the shelf before any window is built. Some of them carry only the
    // controls their window looks up by name.
    GuildChildrenTest()
    {
        shelf.PutScript("UI/Game2/Guild/ui_nameInputWnd.txt", {"<window> name input rect 0 0 200 100 </window>",
                                                               "<edit> id edit_text rect 0 0 100 20 </edit>",
                                                               Button("btn_yes"), Button("btn_no")});
        shelf.PutScript("UI/Game2/Guild/ui_noticewnd.txt",
                        {"<window> name notice rect 0 0 200 100 </window>", "<textbox> id textbox rect 0 0 200 60 </textbox>",
                         Button("btn_exit"), Button("btn_deleteAll"), Button("btn_regist")});
        shelf.PutScript("UI/Game2/Guild/ui_chgGradewnd.txt",
                        {"<window> name change rect 0 0 200 100 </window>", Label("lbl_memberName"),
                         "<combobox> id combo_grade rect 0 20 106 20 <nodeinfo> btnrect 90 0 16 16 selrect 0 0 90 20 "
                         "</nodeinfo> <iteminfo> rect 0 20 106 18 </iteminfo> </combobox>",
                         Button("btn_ok"), Button("btn_exit")});
        std::vector<std::string> grades = {"<window> name grades rect 0 0 300 300 </window>",
                                           "<edit> id edit_gradeName rect 0 0 100 20 </edit>", Button("btn_apply"),
                                           Button("btn_exit")};
        // The button numbers are indices: ten list buttons for the grades 0 to 9 and twelve check
        // boxes for the rights.
        for (int i = 0; i < 10; ++i)
            grades.push_back(Button(Util::Format("btn_list_%d", i)));
        for (int i = 0; i < 12; ++i)
            grades.push_back(Button(Util::Format("btn_check_%d", i)));
        shelf.PutScript("UI/Game2/Guild/ui_gradewnd.txt", grades);
        // Both grids are 480 by 72, which at 24 pixels a cell gives 20 columns and 3 rows, the 60
        // cells of a page. The cell panels are not in this script, so the window has to add them
        // itself.
        shelf.PutScript("UI/Game2/Guild/ui_markselectwnd.txt",
                        {"<window> name marks rect 0 0 600 300 </window>", "<panel> id pan_markbg rect 0 0 480 72 </panel>",
                         "<panel> id pan_mark rect 0 100 480 72 </panel>", Panel("pan_bgCursor"), Panel("pan_iconCursor"),
                         Panel("pan_guildMarkBg"), Panel("pan_guildMark"), Button("btn_exit"), Button("btn_regist"),
                         Button("btn_iconLeft"), Button("btn_iconRight"), Button("btn_bgLeft"), Button("btn_bgRight")});
        shelf.PutScript("UI/Game2/Guild/ui_markconfirmwnd.txt",
                        {"<window> name confirm rect 0 0 200 100 </window>", Panel("pan_markBg"), Panel("pan_markIcon"),
                         Button("btn_yes"), Button("btn_no"), Button("btn_exit")});
        guild.SetMembers(5);
    }

    // The type defaults to a button; the mark cells are panels and need kPanel passed in.
    static bool Click(Framework::UI::IUIHandler& wnd, const std::string& name, std::int32_t type = IControl::kButton)
    {
        return wnd.OnEvent(type, name, 1, 0);
    }
    std::size_t Focuses() const { return kernel.PostedOf<Framework::UI::Message::Focus::Force>().size(); }
    // The visible cells "pan_icon_N" (or "pan_bg_N") and the picture index of the first one.
    std::pair<int, std::int32_t> Page(const MarkSelectWnd& wnd, const char* cell)
    {
        // The pair describes a whole page: {60, 61} is a full page starting at picture 61, {44,
        // 301} a last page with 16 cells hidden.
        int shown = 0;
        for (int i = 0; i < MarkSelectWnd::kCells; ++i)
            shown += Visible(wnd, cell + std::to_string(i)) ? 1 : 0;
        return {shown, ImageIndex(wnd, std::string(cell) + "0")};
    }
};

TEST_F(GuildChildrenTest, TheNameInputSendsTheNameWithoutWhiteSpace)
{
    NameInputWnd wnd;
    EXPECT_EQ(Focuses(), 1u) << "the field has the focus from the start";
    auto* edit = Find<Framework::UI::Control::Edit>(wnd, "edit_text");
    struct Case {
        const char* typed;
        std::vector<std::string> calls;
        const char* left;
    };
    // White space is removed inside the name as well as around it. If nothing remains, no request
    // goes out and the field is emptied; otherwise the field keeps what was typed.
    for (const Case& c : {Case{"   ", {}, ""}, Case{" \t ", {}, ""}, Case{" Red Hand ", {"create RedHand"}, " Red Hand "}}) {
        guild.calls.clear();
        edit->SetText(c.typed);
        EXPECT_TRUE(Click(wnd, "btn_yes"));
        EXPECT_EQ(guild.calls, c.calls) << c.typed;
        EXPECT_EQ(edit->GetText(), c.left);
    }
    guild.calls.clear();
    edit->SetText("Owls");
    // Event 4 from the field sends the name just as btn_yes does, while event 1 is left.
    EXPECT_TRUE(wnd.OnEvent(IControl::kEdit, "edit_text", 4, 0));
    EXPECT_THAT(guild.calls, ElementsAre("create Owls"));
    EXPECT_FALSE(wnd.OnEvent(IControl::kEdit, "edit_text", 1, 0));

    // Counted afresh because the constructor has already asked for the focus once. A result of 0
    // gives the focus back for another try, and a result of 1 closes the window.
    const std::size_t focused = Focuses();
    EXPECT_TRUE(wnd.OnMessage(std::make_unique<GM::Guild::CreateResult>(0, "taken").get()));
    EXPECT_EQ(Focuses(), focused + 1);
    EXPECT_TRUE(wnd.OnMessage(std::make_unique<GM::Guild::CreateResult>(1, "done").get()));
    EXPECT_EQ(guild.calls.back(), "hide name");
    EXPECT_TRUE(Click(wnd, "btn_no"));
    EXPECT_EQ(guild.calls.back(), "hide name");
    // The window answers for its own modal id 45 only.
    EXPECT_TRUE(wnd.OnModalResult(45, 0, 1, ""));
    EXPECT_FALSE(wnd.OnModalResult(46, 0, 1, ""));
}

TEST_F(GuildChildrenTest, TheNoticeIsShownEscapedAndSentAsTyped)
{
    // The doubled backslash is a single one in the text. In the box the opening angle bracket is
    // stored as [:GT:] and the closing one as [:LT:]; on sending, both are turned back, so the
    // server gets the plain characters.
    guild.record.strNotice = "a<b>\\line two";
    GuildNoticeWnd wnd;
    auto* text = Find<Framework::UI::Control::TextBox>(wnd, "textbox");
    EXPECT_EQ(text->GetText(), "a[:GT:]b[:LT:]\\line two") << "the backslash stays the line break";
    EXPECT_TRUE(Click(wnd, "btn_regist"));
    EXPECT_THAT(guild.calls, ElementsAre("notice a<b>\\line two"));
    // The text is emptied although the click is reported as not taken.
    EXPECT_FALSE(Click(wnd, "btn_deleteAll"));
    EXPECT_EQ(text->GetText(), "");
    EXPECT_TRUE(Click(wnd, "btn_exit"));
    EXPECT_TRUE(wnd.OnClose());
    EXPECT_FALSE(Click(wnd, "btn_other"));
    // Sending, btn_exit and OnClose each ask the parent to close this window; the window does not
    // close itself.
    EXPECT_EQ(kernel.PostedOf<GM::Guild::RequestCloseChild>().size(), 3u);
}

TEST_F(GuildChildrenTest, TheChangeOfGradeOffersTheGradesBelowTheMaster)
{
    // Must be set before the window is built, as the constructor reads the selected member to fill
    // the label and the combo box.
    guild.selected = 3;
    ChangeGradeWnd wnd;
    EXPECT_EQ(LabelText(wnd, "lbl_memberName"), "M3");
    auto* combo = Find<Framework::UI::Control::ComboBox>(wnd, "combo_grade");
    ASSERT_EQ(combo->GetItems().size(), 9u);
    EXPECT_EQ(combo->GetItems()[0].text, "Grade1");
    // Grade 0 is left out, so position and grade differ by one: position 0 holds grade 1 and
    // position 8 holds grade 9.
    EXPECT_EQ(combo->GetItems()[8].data, 9);
    EXPECT_EQ(combo->GetSelectedPosition(), 2) << "grade 3 stands at position 2";

    // The position shown at the start does not count as a pick: the box displays grade 3, yet 0 is
    // sent until a combo event arrives.
    EXPECT_TRUE(Click(wnd, "btn_ok"));
    EXPECT_THAT(guild.calls, ElementsAre("give 0 M3")) << "without a pick grade 0 goes out, for the handler to refuse";
    // The last argument is the item's data, the grade itself and not its position, so 7 goes out
    // as grade 7.
    EXPECT_TRUE(wnd.OnEvent(IControl::kComboBox, "combo_grade", 1, 7));
    EXPECT_TRUE(Click(wnd, "btn_ok"));
    EXPECT_EQ(guild.calls.back(), "give 7 M3");
    EXPECT_TRUE(Click(wnd, "btn_exit"));
    EXPECT_EQ(kernel.PostedOf<GM::Guild::RequestCloseChild>().size(), 3u);
    EXPECT_TRUE(wnd.OnModalResult(48, 0, 1, ""));
    EXPECT_FALSE(wnd.OnModalResult(46, 0, 1, ""));
}

TEST_F(GuildChildrenTest, TheCheckBoxesToggleTheirRightsOutsideTheMastersGrade)
{
    // Set before the window is built, because the window works on its own copy of the grades.
    guild.record.stGrades[0].dwRights = 0xFF;
    guild.record.stGrades[2].dwRights = 0x01;
    GradeManageWnd wnd;
    EXPECT_TRUE(Checked(wnd, "btn_list_0"));
    EXPECT_TRUE(Checked(wnd, "btn_check_5"));
    EXPECT_EQ(Find<Framework::UI::Control::Edit>(wnd, "edit_gradeName")->GetText(), "Grade0");

    // The click is taken but has no effect on the rights, and the box has to be checked again
    // afterwards.
    EXPECT_TRUE(Click(wnd, "btn_check_0"));
    EXPECT_EQ(wnd.GetEntry(0).dwRights, 0xFFu) << "entry 0's rights cannot be toggled";
    EXPECT_TRUE(Checked(wnd, "btn_check_0"));

    EXPECT_TRUE(Click(wnd, "btn_list_2"));
    EXPECT_FALSE(Checked(wnd, "btn_list_0"));
    EXPECT_TRUE(Checked(wnd, "btn_list_2"));
    EXPECT_EQ(Find<Framework::UI::Control::Edit>(wnd, "edit_gradeName")->GetText(), "Grade2");
    struct Case {
        int box;
        std::uint32_t bit;
    };
    // The box number is not the bit number: box 1 stands for 0x20, box 6 for 0x10 and box 11 for
    // 0x80. A bit of 0 marks a box without a right behind it. Starting from 0x01, box 0 clears its
    // bit and the others set theirs, which leaves 0xBE.
    for (const Case& c : {Case{0, 0x01}, Case{1, 0x20}, Case{2, 0x02}, Case{3, 0x04}, Case{4, 0x08}, Case{6, 0x10},
                          Case{11, 0x80}, Case{5, 0}, Case{7, 0}, Case{10, 0}}) {
        const std::uint32_t before = wnd.GetEntry(2).dwRights;
        EXPECT_TRUE(Click(wnd, Util::Format("btn_check_%d", c.box)));
        // The exclusive or leaves just the bits that changed, so a click that also touched a
        // second right would fail here.
        EXPECT_EQ(before ^ wnd.GetEntry(2).dwRights, c.bit) << c.box;
        EXPECT_EQ(Checked(wnd, Util::Format("btn_check_%d", c.box)), c.bit == 0 || (wnd.GetEntry(2).dwRights & c.bit) != 0)
            << c.box;
    }
    EXPECT_TRUE(Checked(wnd, "btn_check_5")) << "the fixed boxes stay checked";
    EXPECT_EQ(guild.record.stGrades[2].dwRights, 0x01u) << "only the window's list changed";

    Find<Framework::UI::Control::Edit>(wnd, "edit_gradeName")->SetText("Scouts");
    EXPECT_TRUE(Click(wnd, "btn_apply"));
    // Grade index, new name and the rights in hexadecimal: the 0xBE built up by the clicks above.
    EXPECT_THAT(guild.calls, ElementsAre("grade 2 Scouts BE"));

    // A refresh reads the record again and overwrites the window's copy, so the clicked 0xBE gives
    // way to 0x04, which is box 3.
    guild.record.stGrades[2].dwRights = 0x04;
    EXPECT_TRUE(wnd.OnMessage(std::make_unique<GM::Guild::GradeRefreshAll>().get()));
    EXPECT_EQ(wnd.GetEntry(2).dwRights, 0x04u);
    EXPECT_TRUE(Checked(wnd, "btn_check_3"));
    EXPECT_TRUE(Click(wnd, "btn_list_12")) << "a list button past the ten changes nothing";
    EXPECT_EQ(wnd.GetSelected(), 2u);
    EXPECT_FALSE(Click(wnd, "btn_other"));
}

TEST_F(GuildChildrenTest, MarkPagesTurnWithinTheIconsAndBackgrounds)
{
    // Mark 0 lies on no page; the window then starts at picture 1, since the pictures count from
    // 1.
    guild.record.wMark = 0;
    guild.record.wMarkBackground = 0;
    MarkSelectWnd wnd;
    std::vector<std::pair<int, std::int32_t>> icons = {Page(wnd, "pan_icon_")};
    // One click more than there are pages to turn. Five full pages and one of 44 make 344 icons,
    // and the sixth click must stay at 301.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Click(wnd, "btn_iconRight"));
        icons.push_back(Page(wnd, "pan_icon_"));
    }
    EXPECT_THAT(icons, ElementsAre(std::pair{60, 1}, std::pair{60, 61}, std::pair{60, 121}, std::pair{60, 181},
                                   std::pair{60, 241}, std::pair{44, 301}, std::pair{44, 301}));
    std::vector<std::pair<int, std::int32_t>> backgrounds = {Page(wnd, "pan_bg_")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Click(wnd, "btn_bgRight"));
        backgrounds.push_back(Page(wnd, "pan_bg_"));
    }
    // 60 + 60 + 35 makes 155 backgrounds, and the third click finds no further page.
    EXPECT_THAT(backgrounds, ElementsAre(std::pair{60, 1}, std::pair{60, 61}, std::pair{35, 121}, std::pair{35, 121}));
    // Two clicks lead back from 121 to 1; the other two check that the page does not go below the
    // first.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Click(wnd, "btn_bgLeft"));
    EXPECT_EQ(wnd.GetFirstBackground(), 1u);
    EXPECT_EQ(Page(wnd, "pan_bg_"), (std::pair{60, 1}));
}

TEST_F(GuildChildrenTest, PickingAMarkMovesTheCursorAndThePreview)
{
    // Picture 61 is the first cell of the second page, so the window must open on that page and
    // not on the first. Background 5 is cell 4 of its page, hence the cursor at 4 * 24.
    guild.record.wMark = 61;
    guild.record.wMarkBackground = 5;
    MarkSelectWnd wnd;
    EXPECT_EQ(wnd.GetFirstIcon(), 61u);
    EXPECT_TRUE(Visible(wnd, "pan_iconCursor"));
    EXPECT_EQ(ImageIndex(wnd, "pan_guildMark"), 61);
    EXPECT_EQ(ImageIndex(wnd, "pan_guildMarkBg"), 5);
    const auto cursor = Framework::UIHandler::Handler::FindComposite(wnd, "pan_bgCursor")->GetDesc().rect;
    EXPECT_EQ(cursor.left, 4 * 24);

    EXPECT_TRUE(Click(wnd, "btn_iconLeft"));
    EXPECT_EQ(wnd.GetFirstIcon(), 1u);
    EXPECT_FALSE(Visible(wnd, "pan_iconCursor")) << "icon 61 is not on the first page";

    // Cells count from 0 and pictures from 1, so cell 21 on the page starting at 1 is icon 22.
    // With 20 columns it lies in column 1 of row 1, which puts the cursor at 24, 24.
    EXPECT_TRUE(Click(wnd, "pan_icon_21", IControl::kPanel));
    EXPECT_EQ(wnd.GetIcon(), 22u);
    EXPECT_TRUE(Visible(wnd, "pan_iconCursor"));
    const auto moved = Framework::UIHandler::Handler::FindComposite(wnd, "pan_iconCursor")->GetDesc().rect;
    EXPECT_EQ(moved.left, 24);
    EXPECT_EQ(moved.top, 24);
    EXPECT_EQ(ImageIndex(wnd, "pan_guildMark"), 22);
    EXPECT_TRUE(Click(wnd, "pan_bg_2", IControl::kPanel));
    EXPECT_EQ(wnd.GetBackground(), 3u);
    // The last cell is 59, so 60 is the first index refused. The cursor panel begins with the same
    // letters as the cells but has no cell number, and is left as well.
    EXPECT_FALSE(Click(wnd, "pan_bg_60", IControl::kPanel));
    EXPECT_FALSE(Click(wnd, "pan_bgCursor", IControl::kPanel));

    EXPECT_TRUE(Click(wnd, "btn_regist"));
    // The selection closes before the confirmation opens, and the background is passed ahead of
    // the icon.
    EXPECT_THAT(guild.calls, ElementsAre("hide select", "confirm 3 22"));
    EXPECT_TRUE(Click(wnd, "btn_exit"));
    EXPECT_TRUE(wnd.OnClose());
    // btn_exit and OnClose add one call each to the two above.
    EXPECT_EQ(guild.calls.size(), 4u);
}

TEST_F(GuildChildrenTest, TheMarkConfirmationShowsThePairAndSendsItOnYes)
{
    // Here the icon comes first and the background second, the reverse of the order in the
    // "confirm" call. The window is made by the message and is then found in the registry under id
    // 51.
    GM::Guild::MarkConfirmShowUI show(17, 4);
    EXPECT_TRUE(Windows().OnMessage(&show));
    auto* confirm = dynamic_cast<MarkConfirmWnd*>(Registry().Find(51));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(ImageIndex(*confirm, "pan_markIcon"), 17);
    EXPECT_EQ(ImageIndex(*confirm, "pan_markBg"), 4);
    EXPECT_TRUE(Click(*confirm, "btn_yes"));
    EXPECT_TRUE(Click(*confirm, "btn_no"));
    EXPECT_TRUE(confirm->OnClose());
    EXPECT_FALSE(Click(*confirm, "btn_other"));
    // Yes sends the pair and then hides the window; btn_no and OnClose only hide it.
    EXPECT_THAT(guild.calls, ElementsAre("mark 17 4", "hide confirm", "hide confirm", "hide confirm"));
}

} // namespace
} // namespace WindowHandlers
