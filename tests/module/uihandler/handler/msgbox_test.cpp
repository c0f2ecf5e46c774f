// The message box window: its answers, its progress bar and the box-open flag.

#include <gmock/gmock.h>

#include "module/controller/message/timemsg.h"
#include "module/gamehandler/message.h"
#include "module/ui/control/edit.h"
#include "module/uihandler/handler/common/msgboxwnd.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::UIHandler::Handler::Common::MsgBoxWnd;

// Offers one layout for each behaviour under test and opens them through the same message. The
// layout's controls decide the kind of box, so a test chooses a behaviour by choosing a file.
class MsgBoxTest : public WindowHandlersTest {
protected:
    MsgBoxTest()
    {
        shelf.PutScript("UI/Game2/MsgBox/ask.txt",
                        {"<window> name box rect 0 0 200 100 </window>", "<panel> id pan_text rect 0 0 200 50 </panel>",
                         "<button> id btn_yes rect 0 60 50 20 </button>", "<button> id btn_no rect 60 60 50 20 </button>"});
        // An edit field without a yes button, for the case where Enter must do nothing.
        shelf.PutScript("UI/Game2/MsgBox/type.txt",
                        {"<window> name box rect 0 0 200 100 </window>", "<edit> id edit_text rect 0 0 100 20 </edit>"});
        // The same edit field with a yes button, which lets Enter answer.
        shelf.PutScript("UI/Game2/MsgBox/name.txt",
                        {"<window> name box rect 0 0 200 100 </window>", "<edit> id edit_text rect 0 0 100 20 </edit>",
                         "<button> id btn_yes rect 0 60 50 20 </button>"});
        // A progress bar and no buttons: this box is answered by the passing of time.
        shelf.PutScript("UI/Game2/MsgBox/wait.txt",
                        {"<window> name box rect 0 0 200 100 </window>", "<processbar> id processbar rect 0 0 100 8 </processbar>"});
    }

    void OpenBox(const std::string& layout, std::uint32_t time = 10000)
    {
        // The message lives only for this call, while code, owner and text are expected in answers
        // posted much later, so the box has to take them over in Open.
        GM::MsgBox::ShowUI show;
        show.m_strLayout = layout;
        show.m_strText = "Question";
        show.m_wCode = 0x0A01;
        show.m_nOwner = 17;
        show.m_dwTime = time;
        box.Open(&show);
    }
    // The results of the hide messages posted so far.
    std::vector<std::int32_t> Answers() const
    {
        // 1 stands for yes and 0 for no, in the order of posting. An empty list means that the box
        // is still waiting.
        std::vector<std::int32_t> results;
        for (const auto* hide : kernel.PostedOf<GM::MsgBox::HideUI>())
            results.push_back(hide->m_nResult);
        return results;
    }
    bool Tick(std::uint32_t serverTime)
    {
        // The box counts in the server time passed here, so a test can place the clock where it
        // likes, even next to its wrap.
        CTimeMsg tick(16, serverTime, serverTime);
        return box.OnMessage(&tick);
    }

    // Built anew for each test and destroyed before the base fixture's kernel and modals, which it
    // uses.
    MsgBoxWnd box;
};

// The first press decides. The later yes and the close are still taken, so they don't fall through
// to other windows, but they post nothing more.
TEST_F(MsgBoxTest, YesAndNoAnswerOnceWithTheCodeAndOwner)
{
    OpenBox("ask.txt");
    EXPECT_TRUE(modals.IsBoxOpen());
    EXPECT_EQ(box.GetKind(), 1);
    EXPECT_TRUE(box.OnEvent(Framework::UI::IControl::kButton, "btn_no", 1, 0));
    EXPECT_TRUE(box.OnEvent(Framework::UI::IControl::kButton, "btn_yes", 1, 0));
    EXPECT_TRUE(box.OnClose());
    EXPECT_THAT(Answers(), testing::ElementsAre(0)) << "one answer per box";
    const auto* hide = kernel.PostedOf<GM::MsgBox::HideUI>()[0];
    EXPECT_EQ(hide->m_wCode, 0x0A01);
    EXPECT_EQ(hide->m_nOwner, 17);
    // A box whose text stands in a panel sends no text back with its answer.
    EXPECT_EQ(hide->m_strText, "");
    EXPECT_FALSE(box.OnEvent(Framework::UI::IControl::kButton, "btn_other", 1, 0));
}

TEST_F(MsgBoxTest, EnterInTheEditFieldPressesYesOnlyWithAYesButton)
{
    OpenBox("type.txt");
    EXPECT_EQ(box.GetKind(), 2);
    // Event 4 is Enter in the edit field. It is reported as not taken whether or not it leads to
    // an answer.
    EXPECT_FALSE(box.OnEvent(Framework::UI::IControl::kEdit, "edit_text", 4, 0));
    // Calling the yes action directly must do nothing either, so the missing button is checked
    // there and not just in the key handling.
    box.PressYes();
    EXPECT_TRUE(Answers().empty()) << "no btn_yes: Enter does nothing";
}

// The first tick at 5000 fixes the end at 5000 + 3000 = 8000. The answer needs a time past the
// end, so 8000 still waits and 8001 answers.
TEST_F(MsgBoxTest, AProgressBoxFillsOverItsTimeAndThenAnswersYes)
{
    OpenBox("wait.txt", 3000);
    EXPECT_FALSE(Tick(5000));  // starts the clock
    EXPECT_FALSE(Tick(6500));
    EXPECT_FALSE(Tick(8000)) << "at the end time, not past it";
    EXPECT_TRUE(Answers().empty());
    EXPECT_FALSE(Tick(8001));
    EXPECT_THAT(Answers(), testing::ElementsAre(1));
    // Ticks after the end must not answer a second time.
    Tick(9000);
    EXPECT_EQ(Answers().size(), 1u);
}

TEST_F(MsgBoxTest, TheFlagIsSetWhileTheBoxIsBuiltAndASecondOpenIsIgnored)
{
    EXPECT_FALSE(modals.IsBoxOpen());
    OpenBox("ask.txt");
    Framework::UI::IWindow* window = box.GetWindow();
    // The open box keeps its window, and the other layout is not loaded over it.
    OpenBox("wait.txt");
    EXPECT_EQ(box.GetWindow(), window);
    {
        // Destroyed at the end of this block without ever having opened. Its destructor must leave
        // the flag alone, because the flag belongs to the box that is still showing.
        MsgBoxWnd other;
        EXPECT_FALSE(other.OnClose()) << "no window: not taken";
    }
    EXPECT_TRUE(modals.IsBoxOpen()) << "a box that was never opened clears nothing";
}

// Whoever asked is still waiting for a reply, so a box that can't be built answers no at once,
// with the owner it was given.
TEST_F(MsgBoxTest, AMissingLayoutAnswersNoWithoutSettingTheFlag)
{
    OpenBox("absent.txt");
    EXPECT_EQ(box.GetWindow(), nullptr);
    EXPECT_FALSE(box.IsOpen());
    EXPECT_FALSE(modals.IsBoxOpen()) << "a box that never showed must not hold off every later box";
    EXPECT_THAT(Answers(), testing::ElementsAre(0));
    EXPECT_EQ(kernel.PostedOf<GM::MsgBox::HideUI>()[0]->m_strText, "");
    EXPECT_EQ(kernel.PostedOf<GM::MsgBox::HideUI>()[0]->m_nOwner, 17);
    // The answer has already been posted during Open, so closing must not add another.
    box.OnClose();
    EXPECT_EQ(Answers().size(), 1u);
}

// The text is set after the box opens, so the answer has to read the field at the moment of Enter.
TEST_F(MsgBoxTest, EnterInTheEditFieldAnswersYesWithTheTypedText)
{
    OpenBox("name.txt");
    auto* composite = box.GetWindow()->FindByName("edit_text");
    ASSERT_NE(composite, nullptr);
    // Gives null if the layout produced some other control under this name.
    auto* edit = dynamic_cast<Framework::UI::Control::Edit*>(composite->GetControl());
    ASSERT_NE(edit, nullptr);
    edit->SetText("Keeper");
    EXPECT_FALSE(box.OnEvent(Framework::UI::IControl::kEdit, "edit_text", 4, 0)) << "Enter is not taken";
    EXPECT_THAT(Answers(), testing::ElementsAre(1));
    EXPECT_EQ(kernel.PostedOf<GM::MsgBox::HideUI>()[0]->m_strText, "Keeper");
}

// 0xFFFFFC00 lies 1024 before the wrap, so the end is 3000 - 1024 = 1976, or 0x7B8. A plain
// comparison would find 0xFFFFFF00 greater than that and end the box after 768 of its 3000. The
// difference between the two times has to be judged instead.
TEST_F(MsgBoxTest, AProgressBoxWhoseEndPassesTheClocksWrapEndsOnTime)
{
    OpenBox("wait.txt", 3000);
    EXPECT_FALSE(Tick(0xFFFFFC00u));  // ends at 0x000007B8 after the wrap
    EXPECT_FALSE(Tick(0xFFFFFF00u));
    EXPECT_FALSE(Tick(0x00000100u));
    EXPECT_TRUE(Answers().empty()) << "not ended before its time";
    EXPECT_FALSE(Tick(0x000007B8u));
    EXPECT_TRUE(Answers().empty()) << "at the end time, not past it";
    EXPECT_FALSE(Tick(0x000007B9u));
    EXPECT_THAT(Answers(), testing::ElementsAre(1));
}

// The destructor alone has to clear the flag: no button is pressed and OnClose isn't called.
TEST_F(MsgBoxTest, ClosingTheBoxClearsTheFlag)
{
    {
        MsgBoxWnd shortLived;
        GM::MsgBox::ShowUI show;
        show.m_strLayout = "ask.txt";
        shortLived.Open(&show);
        EXPECT_TRUE(modals.IsBoxOpen());
    }
    EXPECT_FALSE(modals.IsBoxOpen());
}

TEST_F(MsgBoxTest, EachKindOfBoxClosesWithNoAndCarriesItsOwnText)
{
    // These two layouts complete the kinds: 0 without a text control, 1 for a panel, 2 for an edit
    // field and 3 for a text box.
    shelf.PutScript("UI/Game2/MsgBox/shown.txt",
                    {"<window> name box rect 0 0 200 100 </window>", "<textbox> id textbox rect 0 0 200 60 </textbox>"});
    shelf.PutScript("UI/Game2/MsgBox/bare.txt",
                    {"<window> name box rect 0 0 200 100 </window>", "<button> id btn_yes rect 0 60 50 20 </button>"});
    struct Case {
        const char* layout;
        std::int32_t kind;
        const char* carried;
    };
    const Case cases[] = {
        {"ask.txt", 1, ""},            // the panel shows the text; the answer carries none
        {"shown.txt", 3, "Question"},  // the text box keeps the text and hands it back
        {"bare.txt", 0, ""},           // no text control at all
    };
    for (const Case& c : cases) {
        // Drops the previous box's answer, so the count of one below belongs to this box.
        kernel.posted.clear();
        // A new box per case, destroyed at the end of the pass, so that no window or flag carries
        // over to the next layout.
        MsgBoxWnd one;
        GM::MsgBox::ShowUI show;
        show.m_strLayout = c.layout;
        show.m_strText = "Question";
        show.m_wCode = 0x0F01;
        show.m_nOwner = 46;
        one.Open(&show);
        ASSERT_TRUE(one.IsOpen()) << c.layout;
        EXPECT_EQ(one.GetKind(), c.kind) << c.layout;
        EXPECT_TRUE(one.OnClose()) << c.layout << ": the close control is taken";
        const auto hides = kernel.PostedOf<GM::MsgBox::HideUI>();
        ASSERT_EQ(hides.size(), 1u) << c.layout;
        EXPECT_EQ(hides[0]->m_nResult, 0) << c.layout;
        EXPECT_EQ(hides[0]->m_strText, c.carried) << c.layout;
        EXPECT_EQ(hides[0]->m_wCode, 0x0F01) << c.layout;
        EXPECT_EQ(hides[0]->m_nOwner, 46) << c.layout;
    }
}

} // namespace
} // namespace WindowHandlers
