// The NPC dialog window: the page in its text box with an answer button per choice, the answer and
// close buttons handed to the NPC dialog UI handler, and closing only while the talk is open.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module/gamehandler/message.h"
#include "module/gamehandler/npcdialog.h"
#include "module/gamehandler/npcdialog/provider.h"
#include "module/ui/control/textbox.h"
#include "module/uihandler/handler/common/npcdialogwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::GameHandler::INPCDialog;
using Framework::UI::IControl;
using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Framework::UIHandler::Handler::Common::DialogPageText;
using Framework::UIHandler::Handler::Common::DialogWnd;
using testing::ElementsAre;
using testing::IsEmpty;

// Holds a real dialog record as the page and writes what the window asks into `calls`.
class FakeDialogUI final : public INPCDialog::IUIHandler {
public:
    // Registration puts this object in the place where the window looks for its dialog handler,
    // and the destructor takes it out again, so a fake must be alive for as long as a window may
    // ask it something.
    FakeDialogUI() { Register(this); }
    ~FakeDialogUI() override { Unregister(); }

    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void CloseDialog() override { calls.push_back("close"); }
    void Choose(std::uint32_t value) override { calls.push_back("choose " + std::to_string(value)); }
    bool IsShown() const override { return shown; }
    // The method is const but gives out a pointer that can change the page, which is why `page` is
    // mutable.
    INPCDialog* GetDialog() const override { return &page; }

    mutable Framework::GameHandler::NPCDialog::Provider page;
    bool shown = true;
    std::vector<std::string> calls;
};

// Puts the layout and a page without choices in place before a test body runs. A test changes the
// page first and opens the window afterwards, or changes it later and sends a refresh.
class NPCDialogWindowTest : public WindowHandlersTest {
protected:
    NPCDialogWindowTest()
    {
        shelf.PutScript("UI/Game2/ui_dialog.txt",
                        {"<window> name dialog rect 0 0 300 200 </window>",
                         "<textbox> id textbox rect 0 0 280 160 buttonwidth 200 </textbox>",
                         "<button> id btn_exit rect 260 170 40 20 </button>"});
        dialog.page.SetDialog("Hello", nullptr);
    }

    DialogWnd* Open()
    {
        // The window is looked up by its id after the creation, and the cast gives null when
        // nothing or another type is registered there. Each test therefore asserts the pointer
        // before using it.
        Factory().Create(DialogWnd::kId);
        return dynamic_cast<DialogWnd*>(Registry().Find(DialogWnd::kId));
    }
    std::string Shown(const DialogWnd& wnd)
    {
        auto* textbox = FindControl<Framework::UI::Control::TextBox>(wnd, "textbox");
        return textbox != nullptr ? textbox->GetText() : "<none>";
    }

    FakeDialogUI dialog;
};

TEST_F(NPCDialogWindowTest, ThePageShowsItsTextAndAButtonPerChoice)
{
    dialog.page.AddAnswer("a", 1);
    dialog.page.AddAnswer("b", 7);
    // The page text is the dialog text followed by "@text=value" for each answer, in the order
    // they were added. The text box shows only the part before the first "@" and names each button
    // after its value, so 7 becomes "7_select".
    EXPECT_EQ(DialogPageText(dialog.page), "Hello@a=1@b=7");
    DialogWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(Shown(*wnd), "Hello");
    EXPECT_NE(FindComposite(*wnd, "1_select"), nullptr);
    EXPECT_NE(FindComposite(*wnd, "7_select"), nullptr);

    // A value past the signed range comes back whole from its button's name.
    dialog.page.SetDialog("Far", nullptr);
    // 0xFFFFFFFF is 4294967295 in the page text, but the button name carries it as a signed
    // number, "-1_select". Reading -1 back and turning it into an unsigned 32-bit value gives
    // 4294967295 again, which is what Choose must receive.
    dialog.page.AddAnswer("c", 0xFFFFFFFFu);
    EXPECT_EQ(DialogPageText(dialog.page), "Far@c=4294967295");
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::NPCDialog::RefreshAll>().get()));
    // The refresh has to drop the old page's buttons, or a click could still send a choice that
    // the new page doesn't offer.
    EXPECT_EQ(FindComposite(*wnd, "1_select"), nullptr);
    ASSERT_NE(FindComposite(*wnd, "-1_select"), nullptr);
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "-1_select", 1, 0));
    EXPECT_THAT(dialog.calls, ElementsAre("choose 4294967295"));
}

TEST_F(NPCDialogWindowTest, APageWithoutChoicesShowsItsTextAlone)
{
    DialogWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(DialogPageText(dialog.page), "Hello");
    EXPECT_EQ(Shown(*wnd), "Hello");
    auto* box = FindComposite(*wnd, "textbox");
    ASSERT_NE(box, nullptr);
    EXPECT_THAT(box->GetChildren(), IsEmpty());
}

TEST_F(NPCDialogWindowTest, RefreshReadsThePageAgainAndNothingElseIsTaken)
{
    DialogWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    dialog.page.SetDialog("Next", nullptr);
    // The page already says "Next" here, so the unchanged "Hello" below proves that a refused
    // message doesn't read the page.
    EXPECT_FALSE(wnd->OnMessage(std::make_unique<GM::NPCDialog::ShowUI>().get()));
    EXPECT_EQ(Shown(*wnd), "Hello");
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::NPCDialog::RefreshAll>().get()));
    EXPECT_EQ(Shown(*wnd), "Next");
}

TEST_F(NPCDialogWindowTest, ButtonClicksGoToTheDialog)
{
    DialogWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    struct Case {
        std::int32_t type;
        const char* name;
        std::int32_t subtype;
        bool taken;
        std::vector<std::string> calls;
    };
    // The number in front of "_select" is the choice, and text after it doesn't matter:
    // "3_select_more" chooses 3. A name without a number in front, "btn_select", chooses 0. Other
    // button names are taken without a request, while subtype 4 or a control that isn't a button
    // is not taken at all.
    const Case cases[] = {
        {IControl::kButton, "7_select", 1, true, {"choose 7"}},
        {IControl::kButton, "3_select_more", 1, true, {"choose 3"}},
        {IControl::kButton, "btn_select", 1, true, {"choose 0"}},
        {IControl::kButton, "btn_exit", 1, true, {"close"}},
        {IControl::kButton, "select", 1, true, {}},
        {IControl::kButton, "7_choose", 1, true, {}},
        {IControl::kButton, "7_select", 4, false, {}},
        {IControl::kEdit, "7_select", 1, false, {}},
    };
    for (const Case& c : cases) {
        // The fake only appends, so the list is emptied to compare each case with its own calls.
        dialog.calls.clear();
        EXPECT_EQ(wnd->OnEvent(c.type, c.name, c.subtype, 0), c.taken) << c.name;
        EXPECT_EQ(dialog.calls, c.calls) << c.name;
    }
}

TEST_F(NPCDialogWindowTest, ClosingAsksTheDialogOnlyWhileTheTalkIsOpen)
{
    DialogWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    dialog.shown = false;
    // With the talk already over, OnClose returns false and must not ask the handler to close a
    // second time.
    EXPECT_FALSE(wnd->OnClose());
    EXPECT_THAT(dialog.calls, IsEmpty());
    dialog.shown = true;
    EXPECT_TRUE(wnd->OnClose());
    EXPECT_THAT(dialog.calls, ElementsAre("close"));
}

TEST_F(NPCDialogWindowTest, ALayoutWithoutTheTextBoxIsReportedOnce)
{
    // This takes the place of the fixture's layout and must happen before Open, which builds the
    // window from the script.
    shelf.PutScript("UI/Game2/ui_dialog.txt", {"<window> name dialog rect 0 0 300 200 </window>"});
    DialogWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // The refresh is taken even though there is no text box to fill. Opening and refreshing
    // together leave a single "textbox" report.
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::NPCDialog::RefreshAll>().get()));
    EXPECT_THAT(traps, ElementsAre("textbox"));
}

} // namespace
} // namespace WindowHandlers
