// The login window and its key receiver, the message window, the loading window and the map
// title's fade.

#include <gmock/gmock.h>

#include <memory>

#include "module/controller/message/inputmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/imagetable.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/message.h"
#include "module/uihandler/handler/loading/loadingwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "platform/memory_backend.h"
#include "platform/window.h"
#include "pregame_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::UI::Control::Edit;
using Framework::UI::Control::Label;
using Framework::UI::Control::Panel;
using Framework::UIHandler::Handler::Loading::LoadingWnd;
using Framework::UIHandler::Handler::Loading::MapTitleWnd;
using Framework::UIHandler::Handler::Login::LoginWnd;
using Framework::UIHandler::Handler::Login::MessageWnd;
using testing::ElementsAre;

// The image table's rectangle of any image: 100 + index wide, 40 high.
class SizedImages final : public Framework::DollStage::IImageTable {
public:
    // Registered for as long as the object lives, so a test that owns one needs no further setup
    // for image sizes.
    SizedImages() { Register(this); }
    ~SizedImages() override { Unregister(); }
    // No picture is ever supplied; only the rectangles matter to these tests.
    const Entry* Acquire(const Key&) override { return nullptr; }
    void Release(const Key&) override {}
    // The rectangle starts at 10, 20 and not at the origin, so its size has to be taken as right
    // minus left. Index 7 gives {10, 20, 117, 60}, which is 107 by 40.
    Rect GetRect(const Key& key) const override { return {10, 20, 10 + 100 + static_cast<std::int32_t>(key.index), 60}; }
};

class LoginWindowsTest : public PregameTest {
protected:
    // Sets the text on the edit controls directly, without key messages or focus.
    void Type(const std::string& account, const std::string& password)
    {
        ControlOf<Edit>(login, "edt_account")->SetText(account);
        ControlOf<Edit>(login, "edt_password")->SetText(password);
    }
    std::string Pantheon() const { return ControlOf<Label>(login, "pan_pantheon")->GetTitle().text; }
    // Lists the controls asked to take the focus, in posting order and since the last time the
    // posted messages were cleared, so earlier requests stay in the list.
    std::vector<std::int32_t> Forced() const
    {
        std::vector<std::int32_t> ids;
        for (const auto* force : kernel.PostedOf<Framework::UI::Message::Focus::Force>())
            ids.push_back(force->m_nCompositeId);
        return ids;
    }
    std::int32_t IdOf(const std::string& name) const { return Composite(login, name)->GetId(); }

    // Built with the fixture object, after the base class's members and before SetUp runs.
    LoginWnd login{nullptr};
};

TEST_F(LoginWindowsTest, GroupButtonsAreEnabledForListedGroupsOnly)
{
    // Only rows 0 and 2 are listed, which leaves a gap at 1 and an unlisted row at the end.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Composite(login, Util::Format("groupbtn_%d", i))->IsEnabled(), i == 0 || i == 2) << i;
}

TEST_F(LoginWindowsTest, AGroupChoiceShowsItsNameOrEmptyAndMovesToTheAccount)
{
    EXPECT_TRUE(Click(login, "btn_pantheon"));
    EXPECT_FALSE(Visible(login, "pan_login"));
    EXPECT_TRUE(Visible(login, "pan_selectgroup"));
    EXPECT_TRUE(Click(login, "groupbtn_2"));
    EXPECT_EQ(Pantheon(), "Bryn");
    EXPECT_EQ(login.GetSelectedGroup(), 2);
    EXPECT_TRUE(Visible(login, "pan_login"));
    EXPECT_FALSE(Visible(login, "pan_selectgroup"));
    // Exactly one request: opening the group panel asks for no focus, choosing a group does.
    EXPECT_THAT(Forced(), ElementsAre(IdOf("edt_account")));
    EXPECT_TRUE(Click(login, "groupbtn_1"));
    EXPECT_EQ(Pantheon(), "EMPTY");
    EXPECT_EQ(login.GetSelectedGroup(), 1) << "a group the table lacks is still selected";
    // The part after the underscore has to be a whole number that fits a byte: 256 is the first
    // that does not, and -1 is refused rather than wrapped to 255. The prefix has to match exactly
    // too.
    for (const char* malformed : {"groupbtn", "groupbtn_", "groupbtn_256", "groupbtn_x", "groupbtn_-1", "groupbtnx_1", "btn_other"})
        EXPECT_FALSE(Click(login, malformed)) << malformed;
    // A refused name leaves the earlier choice in place.
    EXPECT_EQ(login.GetSelectedGroup(), 1);
}

TEST_F(LoginWindowsTest, AnEmptyAccountOrPasswordPostsItsErrorBoxAndNoLogin)
{
    // With both fields empty the account is reported, so it is checked before the password.
    struct Case {
        std::string account;
        std::string password;
        const char* layout;
        std::uint16_t code;
    } cases[] = {
        {"", "secret", "ui_login_id_error.txt", 2816},
        {"", "", "ui_login_id_error.txt", 2816},
        {"hero", "", "ui_login_passwd_error.txt", 2817},
    };
    for (const Case& c : cases) {
        // Each case starts without posted messages, so a count of one means this click's box and
        // not one left from the row before.
        kernel.posted.clear();
        Type(c.account, c.password);
        EXPECT_TRUE(Click(login, "btn_login"));
        const auto boxes = kernel.PostedOf<GM::MsgBox::ShowUI>();
        ASSERT_EQ(boxes.size(), 1u) << c.layout;
        EXPECT_EQ(boxes[0]->m_strLayout, c.layout);
        EXPECT_EQ(boxes[0]->m_wCode, c.code);
        EXPECT_EQ(boxes[0]->m_nOwner, 22);
        EXPECT_TRUE(kernel.PostedOf<Model::Message::State::Login>().empty());
    }
    // The box's result is taken only when it names the owner the box was posted with, 22.
    EXPECT_TRUE(login.OnModalResult(22, 0, 1, ""));
    EXPECT_FALSE(login.OnModalResult(17, 0, 1, ""));
}

TEST_F(LoginWindowsTest, ALoginCarriesTheGroupItsNumberTheAccountAndThePassword)
{
    Click(login, "groupbtn_2");
    Type("hero", "secret");
    EXPECT_TRUE(Click(login, "btn_login"));
    const auto logins = kernel.PostedOf<Model::Message::State::Login>();
    ASSERT_EQ(logins.size(), 1u);
    // Two different numbers travel in the message: the row that was clicked, 2, and the group
    // number stored in that row, 4.
    EXPECT_EQ(logins[0]->m_bySelectedGroup, 2);
    EXPECT_EQ(logins[0]->m_byListGroup, 4) << "the group number is the row's third cell";
    EXPECT_STREQ(logins[0]->m_szUserId, "hero");
    EXPECT_STREQ(logins[0]->m_szPassword, "secret");
    EXPECT_TRUE(kernel.PostedOf<GM::MsgBox::ShowUI>().empty());
}

TEST_F(LoginWindowsTest, TabTogglesTheFocusAndEnterLogsIn)
{
    // Keys go to the window's focus receiver and not to the window's own OnMessage, so the test
    // hands the messages to it directly.
    Framework::UI::IWindow::IFocusReceiver* keys = login.GetWindow()->GetFocusReceiver();
    ASSERT_NE(keys, nullptr);
    // 9 is the key code of Tab; 13 below is Enter and 65 the letter A.
    CKeyDownMsg tab(9);
    Composite(login, "edt_account")->SetFocus();
    EXPECT_TRUE(keys->OnMessage(&tab));
    // A Tab only posts a request for the focus, so the test moves the focus itself before the
    // second one.
    Composite(login, "edt_account")->KillFocus();
    Composite(login, "edt_password")->SetFocus();
    EXPECT_TRUE(keys->OnMessage(&tab));
    EXPECT_THAT(Forced(), ElementsAre(IdOf("edt_password"), IdOf("edt_account")));

    CKeyDownMsg other(65);
    EXPECT_FALSE(keys->OnMessage(&other));
    // Letting go of Tab is not taken; otherwise a single press would toggle the focus twice.
    CKeyUpMsg release(9);
    EXPECT_FALSE(keys->OnMessage(&release));
    CKeyDownMsg enter(13);
    // The empty account gives Enter something visible to do, and it runs through the same checks
    // as the login button.
    Type("", "secret");
    EXPECT_TRUE(keys->OnMessage(&enter));
    EXPECT_EQ(kernel.PostedOf<GM::MsgBox::ShowUI>().size(), 1u) << "Enter with an empty account: the error box";
    EXPECT_TRUE(kernel.PostedOf<Model::Message::State::Login>().empty());
}

TEST_F(LoginWindowsTest, TheEditsAreClearedWhereThePanelsChange)
{
    Type("hero", "secret");
    Click(login, "btn_pantheon");
    EXPECT_EQ(ControlOf<Edit>(login, "edt_account")->GetText(), "");
    EXPECT_EQ(ControlOf<Edit>(login, "edt_password")->GetText(), "");
    Type("hero", "secret");
    // Hiding the window clears the password as well, so it is not there when the window comes
    // back.
    login.Show(false);
    EXPECT_EQ(ControlOf<Edit>(login, "edt_password")->GetText(), "");
    EXPECT_FALSE(login.GetWindow()->GetComposite()->GetDesc().visible);

    Type("hero", "secret");
    // The row and its group number, as a choice made earlier; the name shown below comes from row
    // 2.
    connect.selection = {2, 4};
    // Brings back everything the steps before it changed: the hidden window is visible again, the
    // login panel replaces the group panel, and the edits are empty.
    login.ShowLoginPanel();
    EXPECT_EQ(ControlOf<Edit>(login, "edt_password")->GetText(), "");
    EXPECT_EQ(Forced(), std::vector<std::int32_t>{IdOf("edt_account")}) << "the account field has the focus";
    EXPECT_EQ(Pantheon(), "Bryn");
    EXPECT_TRUE(Visible(login, "pan_login"));
    EXPECT_FALSE(Visible(login, "pan_selectgroup"));
    EXPECT_TRUE(login.GetWindow()->GetComposite()->GetDesc().visible);
}

TEST_F(LoginWindowsTest, TheAgeRatingSwitchesThePanelsAndWritesTheWarning)
{
    GM::MsgBox::ShowRank18 rank;
    EXPECT_TRUE(login.OnMessage(&rank));
    EXPECT_FALSE(Visible(login, "pan_15"));
    EXPECT_TRUE(Visible(login, "pan_msg"));
    EXPECT_EQ(ControlOf<Label>(login, "lbl_warningMsg")->GetTitle().text, "5:100:7");
    GM::Option::ShowUI other;
    EXPECT_FALSE(login.OnMessage(&other));
    // With the full layout every control is found, so nothing is reported.
    EXPECT_TRUE(traps.empty());
}

TEST_F(LoginWindowsTest, ALayoutWithoutTheAgeRatingControlsIsReportedAndSkipped)
{
    // Replaces the script only for windows built from now on; the fixture's own login window
    // already has its controls.
    shelf.PutScript("UI/Game2/ui_loginwnd.txt", {"<window> name login rect 0 0 400 300 </window>",
                                                 "<panel> id pan_msg rect 0 0 10 10 </panel>"});
    LoginWnd bare(nullptr);
    GM::MsgBox::ShowRank18 rank;
    // The message counts as taken even though two of its three controls are missing.
    EXPECT_TRUE(bare.OnMessage(&rank));
    // Reports come in the order of the lookups: the missing panel first, then the missing warning
    // label. Neither ends the handling.
    EXPECT_THAT(traps, ElementsAre("pComposite != NULL", "pLabelComp != NULL"));
    EXPECT_TRUE(Visible(bare, "pan_msg")) << "what exists is still switched";
}

TEST_F(LoginWindowsTest, QuitDestroysTheMainWindowAndPostsQuit)
{
    // A fresh backend, so its queue holds no message from an earlier test.
    Platform::InstallMemoryBackend();
    Platform::WindowClass main;
    // The procedure ignores every message, so a quit message in the queue can only come from the
    // button's handler and not from the window being destroyed.
    main.procedure = [](Platform::WindowHandle, std::uint32_t, Platform::WPARAM, Platform::LPARAM) -> Platform::LRESULT { return 0; };
    main.className = "LoginTestMain";
    Platform::RegisterClass(main);
    const Platform::WindowHandle window = Platform::CreateWindowEx(0, "LoginTestMain", "main", 0, 0, 0, 64, 64, 0, 0);
    ASSERT_NE(window, 0u);
    // The login window finds the main window through this property, which holds the handle as
    // hexadecimal text without a prefix.
    kernel.GetPropertyManager()->SetValue("WindowHandle", Util::Format("%llx", static_cast<unsigned long long>(window)));
    EXPECT_TRUE(Click(login, "btn_quit"));
    EXPECT_FALSE(Platform::IsWindow(window));
    Platform::Msg quit;
    // The zero filters let any message through, so the quit message has to be the first one
    // waiting.
    ASSERT_TRUE(Platform::PeekMessage(quit, 0, 0, 0, Platform::PM_REMOVE));
    EXPECT_EQ(quit.message, Platform::WM_QUIT);
    EXPECT_EQ(quit.wParam, 0u);
    // Installs a new backend once more, so the window class registered here does not reach the
    // next test.
    Platform::InstallMemoryBackend();
}

TEST_F(LoginWindowsTest, TheMessageWindowWritesItsLabelAndTakesTheFocus)
{
    MessageWnd message;
    // One call has to do both things checked below: write the label and ask for the focus.
    message.SetMessage("Connecting");
    EXPECT_EQ(ControlOf<Label>(message, "lbl_message")->GetTitle().text, "Connecting");
    const auto forced = kernel.PostedOf<Framework::UI::Message::Focus::Force>();
    ASSERT_EQ(forced.size(), 1u);
    EXPECT_EQ(forced[0]->m_nCompositeId, Composite(message, "lbl_message")->GetId());
}

class LoadingWindowsTest : public PregameTest {
protected:
    // Looked up anew each time, because the title comes and goes with the loading window; null
    // while there is none.
    MapTitleWnd* Title() const { return dynamic_cast<MapTitleWnd*>(Registry().Find(MapTitleWnd::kId)); }
    std::uint32_t TitleColor() const { return ControlOf<Panel>(*Title(), "pan_maptitle")->GetImage().color; }
    // Sends the elapsed milliseconds through the registry, as a broadcast to the registered
    // windows, and checks that it is passed on.
    void Tick(std::uint32_t elapsed)
    {
        CTimeMsg tick(elapsed, 0, 0);
        EXPECT_FALSE(Registry().Broadcast(&tick)) << "the tick is never taken";
    }

    // Part of the fixture, so the sizes are available before a test builds its loading window.
    SizedImages images;
};

TEST_F(LoadingWindowsTest, ProgressNeedsATotalAndShowsTheBarEndAtTheEnd)
{
    LoadingWnd loading;
    // Hidden by hand first, so that its appearance at the end is a change and not the layout's
    // default.
    Composite(loading, "pan_barend")->SetVisible(false);
    loading.SetProgress(3);
    EXPECT_EQ(loading.GetPercent(), 0.0f) << "before SetTotal nothing happens";
    loading.SetTotal(4);
    loading.SetProgress(1);
    // One of four steps: 1 / 4 * 100 = 25.
    EXPECT_EQ(loading.GetPercent(), 25.0f);
    EXPECT_EQ(Composite(loading, "pro_loading")->GetDesc().rect.right, 25) << "the bar is a quarter of its 100 pixels";
    EXPECT_FALSE(Visible(loading, "pan_barend"));
    loading.SetProgress(4);
    EXPECT_TRUE(Visible(loading, "pan_barend"));
    EXPECT_TRUE(traps.empty());
}

TEST_F(LoadingWindowsTest, ALayoutWithoutTheBarIsReportedAndSkipped)
{
    // The name pro_loading exists here but belongs to a plain panel, so the lookup succeeds and
    // only the check of the control's type fails.
    shelf.PutScript("UI/Game2/ui_loadwnd.txt", {"<window> name loading rect 0 0 800 600 </window>",
                                                "<panel> id pro_loading rect 0 0 10 10 </panel>"});
    LoadingWnd loading;
    loading.SetTotal(2);
    loading.SetProgress(2);
    EXPECT_THAT(traps, ElementsAre("pBar != NULL"));
    loading.SetMapImage(3);
    EXPECT_FALSE(loading.IsMapImageSet()) << "without \"pan_map\" nothing happens";
}

TEST_F(LoadingWindowsTest, TheLoadingWindowKeepsTheMapTitleWhileItLives)
{
    {
        // The block ends the loading window's life before the last check, which shows that its
        // destructor takes the title out of the registry.
        LoadingWnd loading;
        EXPECT_NE(Title(), nullptr);
        EXPECT_EQ(Registry().Find(LoadingWnd::kId), nullptr) << "the loading window is never registered";
    }
    EXPECT_EQ(Title(), nullptr);
}

TEST_F(LoadingWindowsTest, TheMapTitleIsSizedToItsImageAndCentredAtTheTop)
{
    // The window is 801 wide; the image of index i is 100 + i wide and 40 high. The rectangle
    // holds the panel's edges: x = 801 / 2 - width / 2, right = x + width.
    struct Case {
        std::uint16_t index;
        Framework::UI::Rect rect;
    } cases[] = {
        {7, {347, 0, 454, 40}},     // far narrower than the window: x = 400 - 53 lies past the width
        {300, {200, 0, 600, 40}},   // narrower: x = 400 - 200
        {701, {0, 0, 801, 40}},     // as wide as the window
        {1000, {-150, 0, 950, 40}}, // wider: it overhangs both sides alike
    };
    // One window serves all cases, so each size is set over the one before and nothing may carry
    // over from it.
    LoadingWnd loading;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        loading.SetMapImage(c.index);
        EXPECT_EQ(ControlOf<Panel>(loading, "pan_map")->GetImage().index, c.index);
        EXPECT_EQ(ControlOf<Panel>(*Title(), "pan_maptitle")->GetImage().index, c.index);
        const Framework::UI::IControl::IComposite* panel = Composite(*Title(), "pan_maptitle");
        // The halves are whole numbers. For index 7 the width is 107, so x = 400 - 53 = 347 and
        // right = 347 + 107 = 454; for index 1000 it is 1100, so x = 400 - 550 = -150.
        EXPECT_EQ(panel->GetDesc().rect, c.rect);
        // As the panel is placed and drawn: the image's size, centred on the window.
        const Framework::UI::Rect& shown = panel->GetState().rect;
        const Framework::UI::Rect& window = Title()->GetWindow()->GetComposite()->GetState().rect;
        EXPECT_EQ(shown.right - shown.left, 100 + c.index);
        EXPECT_EQ(shown.bottom - shown.top, 40);
        // Compared relative to the window's own left edge, so the check holds wherever the window
        // stands.
        EXPECT_EQ(shown.left - window.left, c.rect.left);
    }
}

TEST_F(LoadingWindowsTest, HidingAfterTheMapImageFadesTheTitleInHoldsItAndFadesItOut)
{
    LoadingWnd loading;
    loading.Show(true);
    // Hiding is what starts the title, but only once a map image has been set.
    loading.Show(false);
    EXPECT_FALSE(Title()->IsShown()) << "without a map picture the title stays hidden";
    loading.SetMapImage(7);
    loading.Show(true);
    loading.Show(false);
    ASSERT_TRUE(Title()->IsShown());
    EXPECT_FALSE(Visible(loading, "pan_barend"));
    EXPECT_EQ(Title()->GetPhase(), 1);
    // Half of the 3000 ms fade in: 255 * 1500 / 3000 = 127.5, cut to 127, which is 0x7F in the top
    // byte. The colour bytes stay 0.
    Tick(1500);
    EXPECT_EQ(TitleColor(), 0x7F000000u);
    Tick(1500);
    EXPECT_EQ(TitleColor(), 0xFF000000u);
    // At exactly 3000 ms the first phase still runs with full alpha; it takes one more millisecond
    // to end it.
    Tick(1);
    EXPECT_EQ(Title()->GetPhase(), 2);
    // The hold lasts 5000 ms at full alpha and, like the fade in, ends only at the tick that goes
    // past it.
    Tick(5000);
    EXPECT_EQ(TitleColor(), 0xFF000000u);
    Tick(1);
    EXPECT_EQ(Title()->GetPhase(), 3);
    // The fade out takes 8000 ms, so half the alpha is left after 4000.
    Tick(4000);
    EXPECT_EQ(TitleColor(), 0x7F000000u);
    Tick(4000);
    EXPECT_EQ(TitleColor(), 0x7F000000u) << "an alpha of 0 changes nothing";
    // Past 8000 ms the title hides itself and goes back to phase 1, ready for the next time it is
    // shown.
    Tick(1);
    EXPECT_FALSE(Title()->IsShown());
    EXPECT_EQ(Title()->GetPhase(), 1);
}

TEST_F(LoadingWindowsTest, ShownAgainMidFadeTheTitleRestartsPhaseOneWithTheOldTime)
{
    LoadingWnd loading;
    loading.SetMapImage(7);
    loading.Show(false);
    // One millisecond past the fade in. The time starts again from zero with the new phase, as the
    // 2000 after the next tick shows.
    Tick(3001);
    Tick(2000);
    EXPECT_EQ(Title()->GetPhase(), 2);
    EXPECT_EQ(Title()->GetElapsed(), 2000u);
    Title()->Show(true);
    EXPECT_EQ(Title()->GetPhase(), 1);
    // The 2000 ms from the hold still count: 2000 + 1001 = 3001, just past the fade in's 3000, so
    // a single tick ends phase 1.
    Tick(1001);
    EXPECT_EQ(Title()->GetPhase(), 2) << "phase 1 ends at the first tick past its 3000 ms";
}

} // namespace
} // namespace WindowHandlers
