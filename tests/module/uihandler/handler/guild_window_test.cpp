// The guild window: its rows and scroll range, its columns, the member pop-up, the boxes and their
// answers, and its children kept above it.

#include <gmock/gmock.h>

#include "guild_windows_fixture.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/message.h"
#include "module/ui/control/scroll.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/guild/guildwnd.h"
#include "module/uihandler/handler/guild/memberinfownd.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::UI::IControl;
using Framework::UIHandler::Handler::Guild::GuildWnd;
using testing::ElementsAre;

// Puts the layout scripts on the shelf and fills the guild in its constructor, but builds no
// window. A test can therefore still change members, grades or rights and then call Open, so the
// window starts from those values.
class GuildWindowTest : public GuildWindowsTest {
protected:
    GuildWindowTest()
    {
        // The entries are read as one nested layout, so their order matters: the vscroll opened in
        // the second entry is closed by the fifth, which makes the two buttons and the bar its
        // children.
        std::vector<std::string> lines = {"<window> name guild rect 0 0 400 400 </window>",
                                          "<vscroll> id memList_scroll rect 380 0 20 200",
                                          Button("memList_scroll_upbtn"), Button("memList_scroll_downbtn", 0, 180),
                                          "<panel> id memList_scroll_bar rect 0 20 20 10 </panel> </vscroll>",
                                          Label("lbl_guildName"), Label("lbl_memberCnt"), Label("lbl_guildLevel"),
                                          Label("lbl_advanNum"), Panel("pan_markback"), Panel("pan_markfront"),
                                          "<textbox> id textbox rect 0 0 200 60 </textbox>"};
        // Rows are 16 high and start at y 100, so row 0 lies at 100, row 1 at 116 and row 8 at
        // 228. The loop follows kRows, so the layout keeps step with the window's row count.
        for (int row = 0; row < GuildWnd::kRows; ++row) {
            lines.push_back(Button(Util::Format("btn_record_%d", row), 0, 100 + row * 16));
            for (const char* label : {"lbl_recName_", "lbl_recClass_", "lbl_recGrade_", "lbl_recConn_"})
                lines.push_back(Label(label + std::to_string(row)));
        }
        // Each column gets three buttons: the plain one, shown while the list is sorted by
        // something else, and the _asc and _desc headers that take its place.
        for (const char* column : {"name", "class", "rank", "conn"})
            for (const char* suffix : {"", "_asc", "_desc"})
                lines.push_back(Button(Util::Format("btn_col_%s%s", column, suffix)));
        // This panel stays open until the closing tag pushed below, so the six buttons and four
        // background pieces become its children. Its height of 100 is only a starting value, as
        // the window restacks the pop-up and sets a new height.
        lines.push_back("<panel> id pan_memberPop rect 0 0 101 100");
        for (const char* part : {"btn_chgGrade", "btn_kick", "btn_whisper", "btn_curPos", "btn_desc", "btn_delegate"})
            lines.push_back(Button(part));
        for (const char* part : {"pan_seperator_0", "pan_seperator_1", "pan_memberPop_bgM", "pan_memberPop_bgB"})
            lines.push_back(Panel(part));
        lines.push_back("</panel>");
        lines.insert(lines.end(), {"<panel> id pan_managePop rect 0 0 100 40", Button("btn_power"), Button("btn_notice"), "</panel>"});
        lines.insert(lines.end(), {"<panel> id pan_funcPop rect 0 0 100 80", Button("btn_minilist"), Button("btn_state"),
                                   Button("btn_advanture"), Button("btn_secede"), "</panel>"});
        shelf.PutScript("UI/Game2/Guild/ui_guildwnd.txt", lines);
        shelf.PutScript("UI/Game2/Guild/ui_noticewnd.txt",
                        {"<window> name notice rect 0 0 200 100 </window>", "<textbox> id textbox rect 0 0 200 60 </textbox>"});
        // Twelve members over nine rows leave a scroll range of 3, enough for the tests that move
        // the scroll to 2 or 3.
        guild.SetMembers(12);
    }

    // Calling it again replaces the window: the new one is fully built before the assignment
    // destroys the old one, so for a moment both exist.
    GuildWnd& Open()
    {
        wnd = std::make_unique<GuildWnd>();
        return *wnd;
    }
    Framework::UI::Control::VScroll* Scroll() { return Find<Framework::UI::Control::VScroll>(*wnd, "memList_scroll"); }
    // Sends event code 1 with parameter 0, straight to the handler and by name, so hidden or
    // disabled buttons can be driven too. Row events need code 2 to open the member pop-up and are
    // therefore sent with OnEvent directly.
    bool Click(const std::string& name, std::int32_t type = IControl::kButton) { return wnd->OnEvent(type, name, 1, 0); }
    // The buttons of the member pop-up that are shown.
    std::vector<std::string> PopupButtons()
    {
        std::vector<std::string> shown;
        for (const char* part : {"btn_chgGrade", "btn_kick", "btn_whisper", "btn_curPos", "btn_desc", "btn_delegate"})
            if (Visible(*wnd, part))
                shown.emplace_back(part);
        return shown;
    }
    // Collects the codes of all message boxes posted so far in the test, not just the latest one.
    std::vector<std::uint16_t> BoxCodes() const
    {
        std::vector<std::uint16_t> codes;
        for (const auto* box : kernel.PostedOf<GM::MsgBox::ShowUI>())
            codes.push_back(box->m_wCode);
        return codes;
    }

    // As a member of the derived class it is destroyed before the fixture's guild and texts, so
    // the window never outlives the objects it reads from.
    std::unique_ptr<GuildWnd> wnd;
};

TEST_F(GuildWindowTest, TheScrollRangeAndTheShownRowsFollowTheMemberCount)
{
    struct Case {
        std::uint32_t members;
        std::int32_t range;
        int shownRows;
    };
    // The range is the member count minus the nine rows, but not below 0: 10 members give 1, 25
    // give 16, and 4 give 0 with only four rows shown. Nine and ten are the two sides of the
    // boundary.
    for (const Case& c : {Case{0, 0, 0}, Case{4, 0, 4}, Case{9, 0, 9}, Case{10, 1, 9}, Case{25, 16, 9}}) {
        guild.SetMembers(c.members);
        Open();
        int shown = 0;
        for (int row = 0; row < GuildWnd::kRows; ++row)
            shown += Visible(*wnd, Util::Format("btn_record_%d", row)) ? 1 : 0;
        EXPECT_EQ(Scroll()->GetMax(), c.range) << c.members;
        EXPECT_EQ(shown, c.shownRows) << c.members;
    }
    // The window left over from the last case is still open, hence 25 members. The level 3 and the
    // 12 come from the record that the fake fills in.
    EXPECT_EQ(LabelText(*wnd, "lbl_memberCnt"), "25");
    EXPECT_EQ(LabelText(*wnd, "lbl_guildLevel"), "3");
    EXPECT_EQ(LabelText(*wnd, "lbl_advanNum"), "12");
}

TEST_F(GuildWindowTest, RowsShowTheMemberTextsAndTheConnectionColour)
{
    // SetMembers leaves everyone at connection value 1, so row 2 keeps the normal text. Value 2
    // gives an empty text but the same white, while 0 changes the text and turns the row grey.
    guild.members[0].byConnected = 2;
    guild.members[1].byConnected = 0;
    guild.members[2].strName = "<b>";
    // SetMembers only hands out classes 0 to 3, so 9 has to be set by hand to reach the unknown
    // class. Known classes count up from 0:130:40, which is why class 2 in row 2 reads 0:130:42.
    guild.members[3].byClass = 9;
    Open();
    EXPECT_EQ(LabelText(*wnd, "lbl_recConn_0"), "");
    EXPECT_EQ(LabelColor(*wnd, "lbl_recName_0"), 0xFFFFFFFFu);
    EXPECT_EQ(LabelText(*wnd, "lbl_recConn_1"), "0:130:39");
    EXPECT_EQ(LabelColor(*wnd, "lbl_recGrade_1"), 0xFF888888u);
    EXPECT_EQ(LabelText(*wnd, "lbl_recConn_2"), "0:130:38");
    EXPECT_EQ(LabelText(*wnd, "lbl_recName_2"), "[:GT:]b[:LT:]") << "a name joins markup escaped";
    EXPECT_EQ(LabelText(*wnd, "lbl_recClass_2"), "0:130:42");
    EXPECT_EQ(LabelText(*wnd, "lbl_recClass_3"), "") << "an unknown class has no text";
    EXPECT_EQ(LabelText(*wnd, "lbl_recGrade_2"), "Grade2");

    // The control is moved first and the event then reports the same position, as both must agree.
    // With 12 members, 3 is the end of the range, so row 0 shows M3 and the last row, 8, shows
    // M11.
    Scroll()->SetPos(3);
    EXPECT_TRUE(wnd->OnEvent(IControl::kVScroll, "memList_scroll", 6, 3));
    EXPECT_EQ(LabelText(*wnd, "lbl_recName_0"), "M3");
    EXPECT_EQ(LabelText(*wnd, "lbl_recName_8"), "M11");
}

TEST_F(GuildWindowTest, ColumnClicksChooseTheSortKindAndItsHeader)
{
    Open();
    struct Step {
        const char* button;
        std::uint32_t kind;
        const char* header;
    };
    // Kinds come in pairs, odd for ascending and even for descending: name 1 and 2, class 3 and 4,
    // conn 7 and 8. Clicking the same column again flips within its pair, and another column
    // starts at its ascending kind.
    for (const Step& step : {Step{"btn_col_name", 1, "btn_col_name_asc"}, Step{"btn_col_name", 2, "btn_col_name_desc"},
                             Step{"btn_col_name", 1, "btn_col_name_asc"}, Step{"btn_col_class", 3, "btn_col_class_asc"},
                             Step{"btn_col_class", 4, "btn_col_class_desc"}, Step{"btn_col_rank", 5, "btn_col_rank_asc"},
                             Step{"btn_col_conn", 7, "btn_col_conn_asc"}, Step{"btn_col_conn", 8, "btn_col_conn_desc"}}) {
        // The list is scrolled away from the top first, so that the position 0 checked below
        // proves that sorting returns it there.
        Scroll()->SetPos(2);
        EXPECT_TRUE(Click(step.button));
        EXPECT_EQ(wnd->GetSortKind(), step.kind) << step.button;
        EXPECT_TRUE(Visible(*wnd, step.header)) << step.header;
        EXPECT_FALSE(Visible(*wnd, step.button)) << step.button;
        EXPECT_EQ(Scroll()->GetPos(), 0);
        EXPECT_EQ(guild.calls.back(), "sort " + std::to_string(step.kind));
    }
    // Sorting has moved on to the conn column, so the name column must have its plain button back
    // and its header hidden.
    EXPECT_FALSE(Visible(*wnd, "btn_col_name_asc"));
    EXPECT_TRUE(Visible(*wnd, "btn_col_name"));
    EXPECT_TRUE(Click("btn_col_other"));
    EXPECT_EQ(guild.calls.back(), "sort 8") << "another column only sorts again";
}

TEST_F(GuildWindowTest, TheMemberPopupOffersWhatThePlayerMayDo)
{
    // Makes M0 the player's own entry. Its row offers only btn_desc, even with grade 0 and all the
    // rights of the second case.
    guild.self = "M0";
    guild.record.wOwnGrade = 0;
    guild.record.stGrades[0].dwRights = 0x02 | 0x08;
    Open();
    // Moving the window off the origin makes screen and window coordinates differ, so a pop-up
    // placed without the conversion would fail the checks below.
    wnd->MoveTo(100, 50);
    struct Case {
        std::uint16_t ownGrade;
        std::uint32_t rights;
        std::uint32_t row;
        std::vector<std::string> shown;
    };
    // Right 0x02 alone brings btn_kick. Own grade 0 with 0x0A also gives btn_chgGrade and
    // btn_delegate, and btn_whisper is offered on every row but the player's own.
    const std::vector<Case> cases = {
        {0, 0x0A, 0, {"btn_desc"}},
        {0, 0x0A, 1, {"btn_chgGrade", "btn_kick", "btn_whisper", "btn_desc", "btn_delegate"}},
        {1, 0x00, 1, {"btn_whisper", "btn_desc"}},
        {1, 0x02, 2, {"btn_kick", "btn_whisper", "btn_desc"}},
    };
    for (const Case& c : cases) {
        guild.record.wOwnGrade = c.ownGrade;
        guild.record.stGrades[c.ownGrade].dwRights = c.rights;
        // The record was changed directly in the fake, so the window has to be told before the row
        // event. The message is a temporary that is destroyed at the end of this statement.
        EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Guild::RefreshAll>().get()));
        // The parameter packs the screen position, x in the high half and y in the low half. With
        // the window at 100, 50 the point 130, 90 becomes 30, 40 inside it, which is where the
        // pop-up must appear.
        EXPECT_TRUE(wnd->OnEvent(IControl::kButton, Util::Format("btn_record_%u", c.row), 2, (130 << 16) | 90));
        EXPECT_EQ(wnd->GetPopup(), GuildWnd::kMemberPopup);
        EXPECT_EQ(wnd->GetSelected(), c.row);
        EXPECT_THAT(PopupButtons(), testing::ElementsAreArray(c.shown)) << c.row;
        EXPECT_EQ(LabelColor(*wnd, Util::Format("lbl_recName_%u", c.row)), 0xFF00FF00u);
        const auto& popup = Framework::UIHandler::Handler::FindComposite(*wnd, "pan_memberPop")->GetDesc().rect;
        EXPECT_EQ(popup.left, 30);
        EXPECT_EQ(popup.top, 40);
        EXPECT_EQ(popup.right - popup.left, 101);
    }
    // The full stack: two rights buttons, a separator, whisper and desc, a separator, delegate.
    const auto rect = [this](const char* name) {
        return Framework::UIHandler::Handler::FindComposite(*wnd, name)->GetDesc().rect;
    };
    guild.record.wOwnGrade = 0;
    guild.record.stGrades[0].dwRights = 0x0A;
    wnd->OnMessage(std::make_unique<GM::Guild::RefreshAll>().get());
    wnd->OnEvent(IControl::kButton, "btn_record_1", 2, (130 << 16) | 90);
    // Buttons are 16 high, with a gap of 4 before a separator and 6 from its top to the next
    // button: 16 + 16 + 4 = 36, then 42, 58, 58 + 16 + 4 = 78, and 84. The last button ends at
    // 100, the bottom piece starts 12 lower, and the panel ends 12 after that, at 124.
    EXPECT_EQ(rect("btn_kick").top, 16);
    EXPECT_EQ(rect("pan_seperator_0").top, 36);
    EXPECT_EQ(rect("btn_whisper").top, 42);
    EXPECT_EQ(rect("btn_desc").top, 58);
    EXPECT_EQ(rect("pan_seperator_1").top, 78);
    EXPECT_EQ(rect("btn_delegate").top, 84);
    EXPECT_EQ(rect("pan_memberPop_bgB").top, 112);
    EXPECT_EQ(rect("pan_memberPop").bottom - rect("pan_memberPop").top, 124);

    // A click on any panel closes the pop-up, and the selected row goes from green back to white.
    EXPECT_TRUE(Click("pan_any", IControl::kPanel));
    EXPECT_EQ(wnd->GetPopup(), GuildWnd::kNoPopup);
    EXPECT_FALSE(Visible(*wnd, "pan_memberPop"));
    EXPECT_EQ(LabelColor(*wnd, "lbl_recName_1"), 0xFFFFFFFFu);
}

TEST_F(GuildWindowTest, TheBoxesCarryTheGuildCodesAndTheirAnswersAct)
{
    Open();
    // The row event comes before each click, so every button is pressed with a pop-up freshly
    // opened on M2.
    wnd->OnEvent(IControl::kButton, "btn_record_2", 2, 0);
    EXPECT_TRUE(Click("btn_secede"));
    wnd->OnEvent(IControl::kButton, "btn_record_2", 2, 0);
    EXPECT_TRUE(Click("btn_kick"));
    wnd->OnEvent(IControl::kButton, "btn_record_2", 2, 0);
    EXPECT_TRUE(Click("btn_delegate"));
    // The codes are 0x0F02, 0x0F03 and 0x0F04. Their low bytes 2, 3 and 4 are the sub codes under
    // which the answers come back below.
    EXPECT_THAT(BoxCodes(), ElementsAre(3842, 3843, 3844));
    EXPECT_EQ(kernel.PostedOf<GM::MsgBox::ShowUI>()[1]->m_strText, "M2");
    EXPECT_EQ(kernel.PostedOf<GM::MsgBox::ShowUI>()[0]->m_nOwner, 46);

    struct Case {
        std::int32_t owner;
        std::uint8_t subCode;
        std::int32_t result;
        std::string text;
        bool taken;
        std::vector<std::string> calls;
    };
    // Only an answer for another owner is left untaken. Owner 46 takes the rest, even a refusal
    // (result 0) or the unknown sub code 9, without acting on them. Delegating also needs the
    // typed text to equal 0:130:80, so "yes" does nothing.
    const std::vector<Case> cases = {
        {45, 2, 1, "", false, {}},
        {46, 2, 0, "", true, {}},
        {46, 2, 1, "", true, {"leave"}},
        {46, 3, 1, "", true, {"kick M2"}},
        {46, 4, 1, "yes", true, {}},
        {46, 4, 1, "0:130:80", true, {"delegate M2"}},
        {46, 9, 1, "", true, {}},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that only this answer's calls are compared. The fake merely
        // records a kick, so M2 is still in the list when the delegate case comes.
        guild.calls.clear();
        EXPECT_EQ(wnd->OnModalResult(c.owner, c.subCode, c.result, c.text), c.taken) << int(c.subCode);
        EXPECT_EQ(guild.calls, c.calls) << int(c.subCode) << " " << c.text;
    }
}

TEST_F(GuildWindowTest, ChildrenOpenOneAtATimeSwallowEventsAndStayAbove)
{
    Open();
    wnd->OnEvent(IControl::kButton, "btn_record_1", 2, 0);
    EXPECT_TRUE(Click("btn_desc"));
    EXPECT_EQ(wnd->GetChild(), GuildWnd::kMemberInfo);
    // The box of texts is filled from row 1: name, class 1 as 0:130:41 and the grade's name. If
    // nothing was posted, at throws and the test fails here instead of reading a missing message.
    const auto* info = kernel.PostedOf<GM::Guild::MemberInfoShowUI>().at(0);
    EXPECT_THAT(info->m_strTexts, ElementsAre("M1", "0:130:41", "Grade1", "", "0"));

    EXPECT_TRUE(Click("btn_exit")) << "an open child swallows every event";
    EXPECT_TRUE(wnd->OnEvent(IControl::kVScroll, "memList_scroll", 6, 0));
    EXPECT_TRUE(wnd->OnEvent(IControl::kLabel, "anything", 9, 0));
    // The empty list shows that the btn_exit click was swallowed and not acted on, since closing
    // the window would have recorded "hide guild".
    EXPECT_TRUE(guild.calls.empty());

    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Guild::RequestCloseChild>().get()));
    EXPECT_EQ(kernel.PostedOf<GM::Guild::MemberInfoHideUI>().size(), 1u);
    EXPECT_EQ(wnd->GetChild(), GuildWnd::kNoChild);

    // Row 1 is still selected after the first child has closed, so the guild handler is told
    // "select 1" without a new row event.
    EXPECT_TRUE(Click("btn_chgGrade"));
    EXPECT_THAT(guild.calls, ElementsAre("select 1"));
    EXPECT_EQ(kernel.PostedOf<GM::Guild::ChangeGradeShowUI>().size(), 1u);
    // Closing the window takes the open child with it: the child's hide message is posted and the
    // guild handler is asked to hide.
    EXPECT_TRUE(wnd->OnClose());
    EXPECT_EQ(kernel.PostedOf<GM::Guild::ChangeGradeHideUI>().size(), 1u);
    EXPECT_THAT(guild.calls, ElementsAre("select 1", "hide guild"));

    // The notice child, opened through the factory, is kept at the guild window's layer + 1000.
    EXPECT_TRUE(Click("btn_notice"));
    ASSERT_NE(Factory().Create(47), nullptr);
    Framework::UI::IWindow* child = Registry().Find(47)->GetWindow();
    // The tick is answered with false although the window uses it, so it stays available to other
    // handlers.
    CTimeMsg tick(16, 0, 0);
    EXPECT_FALSE(wnd->OnMessage(&tick));
    EXPECT_EQ(child->GetState().layer, wnd->GetWindow()->GetState().layer + 1000);
    Framework::UI::WindowState lowered = child->GetState();
    // The child is pushed down to layer 0 to show that a later tick lifts it again, and that the
    // layer is not set just once on opening.
    lowered.layer = 0;
    child->SetState(lowered);
    wnd->OnMessage(&tick);
    EXPECT_EQ(child->GetState().layer, wnd->GetWindow()->GetState().layer + 1000);
}

TEST_F(GuildWindowTest, ClosingTheGuildWindowByItsMessageClosesItsChild)
{
    // The window is made by the factory and not by Open, because the registry must know it for
    // IsShown and for the delivered messages.
    ASSERT_NE(Factory().Create(GuildWnd::kId), nullptr);
    auto* guildWnd = Registry().Find(GuildWnd::kId);
    guildWnd->OnEvent(IControl::kButton, "btn_record_0", 2, 0);
    EXPECT_TRUE(guildWnd->OnEvent(IControl::kButton, "btn_notice", 1, 0));
    Deliver();
    EXPECT_TRUE(Registry().IsShown(47));
    EXPECT_TRUE(Offer(new GM::Guild::HideUI()));
    // A child is closed through a posted message, so a delivery has to run before the registry is
    // asked about either window.
    Deliver();
    EXPECT_FALSE(Registry().IsShown(GuildWnd::kId));
    EXPECT_FALSE(Registry().IsShown(47)) << "no child is left that nothing could close";
}

TEST_F(GuildWindowTest, TheFunctionPopupsFollowTheRights)
{
    // Grade 3 with right 0x20 alone enables btn_notice but not btn_power.
    guild.record.wOwnGrade = 3;
    guild.record.stGrades[3].dwRights = 0x20;
    Open();
    EXPECT_TRUE(Click("btn_manage"));
    EXPECT_EQ(wnd->GetPopup(), GuildWnd::kManagePopup);
    EXPECT_TRUE(Visible(*wnd, "pan_managePop"));
    EXPECT_FALSE(Framework::UIHandler::Handler::FindComposite(*wnd, "btn_power")->IsEnabled());
    EXPECT_TRUE(Framework::UIHandler::Handler::FindComposite(*wnd, "btn_notice")->IsEnabled());
    // Opening one pop-up closes the other, as the window holds a single pop-up state.
    EXPECT_TRUE(Click("btn_func"));
    EXPECT_FALSE(Visible(*wnd, "pan_managePop"));
    EXPECT_TRUE(Framework::UIHandler::Handler::FindComposite(*wnd, "btn_secede")->IsEnabled());
    EXPECT_FALSE(Framework::UIHandler::Handler::FindComposite(*wnd, "btn_state")->IsEnabled());
    // The button is disabled, but the event reaches the handler directly; it is taken and closes
    // the pop-up.
    EXPECT_TRUE(Click("btn_state"));
    EXPECT_EQ(wnd->GetPopup(), GuildWnd::kNoPopup);
    // With no child open, names the window does not handle are refused, in contrast to the
    // swallowing of events while a child is open.
    EXPECT_FALSE(Click("btn_unknown"));
    EXPECT_FALSE(wnd->OnEvent(IControl::kLabel, "lbl_guildName", 1, 0));
}

TEST_F(GuildWindowTest, TheMemberInformationShowsTheTextsAndClosesThroughTheGuildWindow)
{
    // The layout names only three labels although the message carries five texts, so the window
    // must cope with controls that are absent.
    shelf.PutScript("UI/Game2/Guild/ui_memberInfownd.txt",
                    {"<window> name info rect 0 0 200 100 </window>", Label("lbl_memberName"), Label("lbl_grade"),
                     Label("lbl_level")});
    GM::Guild::MemberInfoShowUI show;
    show.m_strTexts[0] = "<M>";
    show.m_strTexts[2] = "Chief";
    show.m_strTexts[4] = "0";
    EXPECT_TRUE(Windows().OnMessage(&show));
    auto* info = Registry().Find(49);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(LabelText(*info, "lbl_memberName"), "[:GT:]M[:LT:]");
    EXPECT_EQ(LabelText(*info, "lbl_grade"), "Chief");
    EXPECT_EQ(LabelText(*info, "lbl_level"), "0");
    EXPECT_FALSE(info->OnEvent(IControl::kButton, "btn_other", 1, 0));
    EXPECT_TRUE(info->OnEvent(IControl::kButton, "btn_exit", 1, 0));
    EXPECT_TRUE(info->OnClose());
    // One request comes from btn_exit and one from OnClose. The window only asks to be closed, and
    // the guild window does the closing, which keeps its record of the open child right.
    EXPECT_EQ(kernel.PostedOf<GM::Guild::RequestCloseChild>().size(), 2u);
}

} // namespace
} // namespace WindowHandlers
