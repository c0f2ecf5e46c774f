// The developer console window on its layout "UI/Console/UI_Main.txt": the command line with its
// history, the completion of console words, the output pane that mirrors the console display, the
// Ctrl + grave-accent toggle, and the open console's answers in the model center's walk.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data_installation.h"
#include "module/controller/message/inputmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/modelcenter/message/systemmsg.h"
#include "module/modelcenter/systemmodel/console.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "module/ui/construct.h"
#include "module/ui/control/edit.h"
#include "module/ui/message.h"
#include "module/ui/window.h"
#include "module/uihandler/draw/provider.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "ui_text.h"

namespace {

using Framework::Model::System::ConsoleWindow;
using Framework::Model::System::OpenConsole;

// The console layout with an output pane of the height (16 pixels a line, no margins).
std::string Layout(int paneHeight)
{
    // Only the pane height varies, and it sets how many lines fit: 64 pixels at 16 a line show
    // four. The control names must match those the helpers and the console look up.
    return "<window> name console rect 0 0 640 300\n"
           "<textbox> id text_out rect 0 0 640 " + std::to_string(paneHeight) +
           " lineheight 16 margin 0 0 maxlength 2000 </textbox>\n"
           "<edit> id edit_command rect 0 280 640 20 maxlength 200 </edit>\n"
           "</window>\n";
}

// Runs the real console window against a recording kernel. Keys can enter by two ways, the
// window's focus receiver and the window handler's shortcuts, and results are read from the edit
// text, the executed and printed lines, and the posted messages.
class ConsoleTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel.SetTextMeasurer(&measurer);
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        backend->SetModulePath(data->Root() + "bin/talmire"); // files are read only inside the installation
    }
    void TearDown() override
    {
        // The console is closed first, while the window services, the kernel and the data files it
        // was built on still exist.
        open.reset();
        data.reset();
        PlatformTest::TearDown();
    }

    // Writes the layout and opens the console on it.
    ConsoleWindow& Open(int paneHeight = 64)
    {
        // The layout has to be on disk before OpenConsole is created, because its construction
        // builds the window from it.
        data->Write(ConsoleWindow::kLayout, Layout(paneHeight));
        open = std::make_unique<OpenConsole>();
        return open->GetConsole();
    }
    // The cast relies on the layout declaring this name as an edit. The reference is good only as
    // long as the open console.
    Framework::UI::Control::Edit& Edit() const
    {
        auto* composite = open->GetConsole().GetWindow()->FindByName("edit_command");
        return *static_cast<Framework::UI::Control::Edit*>(composite->GetControl());
    }
    // Types the line into the command line and presses Enter there.
    void Enter(const std::string& line)
    {
        // Event 4 from the edit is the one that runs the line. It is sent directly to the window,
        // so no key message is involved.
        Edit().SetText(line);
        EXPECT_TRUE(open->GetConsole().GetWindow()->OnEvent(Framework::UI::IControl::kEdit, "edit_command", 4, 0));
    }
    // A key-down through the console window's focus receiver.
    bool FocusKey(std::uint32_t key)
    {
        CKeyDownMsg down(key);
        return open->GetConsole().GetWindow()->GetFocusReceiver()->OnMessage(&down);
    }
    // A key-down through the window handler's shortcuts.
    bool ShortcutKey(std::uint32_t key)
    {
        CKeyDownMsg down(key);
        return Framework::UI::IWindow::IHandler::ms_pInstance->OnMessage(&down);
    }
    // The output lines last drawn, as "text@y" (empty lines draw nothing).
    std::vector<std::string> Output() const
    {
        // The kernel records text messages of all panels, so the pane's own id picks out the ones
        // that belong to the output.
        const auto id = static_cast<std::uint32_t>(open->GetConsole().GetWindow()->FindByName("text_out")->GetId());
        std::vector<std::string> lines;
        for (const auto* text : kernel.PostedOf<Framework::DollStage::Message::Panel::Text>()) {
            if (text->GetPanelId() != id)
                continue;
            // Each later drawing replaces the earlier one, which leaves the lines of the last
            // message.
            lines.clear();
            for (const auto& line : text->m_Lines)
                lines.push_back(line.text + "@" + std::to_string(line.y));
        }
        return lines;
    }
    bool Visible() const { return open->GetConsole().GetWindow()->GetComposite()->GetDesc().visible; }

    Framework::System::Message::Allocator pool; // before the kernel that keeps the posted messages
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    // Keys put into its held set count as pressed, which is how a test holds Ctrl.
    UIDoubles::HeldKeys keys;
    Framework::UIHandler::Draw::Factory draws;
    Framework::UI::Construct::Provider construct;
    Framework::System::Support::Console::Provider console;
    std::unique_ptr<DataInstallation> data;
    // Declared last, so that it would be destroyed before the services above even without
    // TearDown.
    std::unique_ptr<OpenConsole> open;
};

TEST_F(ConsoleTest, TheWindowIsBuiltFromItsLayoutWithItsControlsAndReceivers)
{
    ConsoleWindow& window = Open();
    ASSERT_NE(window.GetWindow(), nullptr);
    EXPECT_EQ(window.GetID(), 54);
    // The console is its window's handler, so an event sent to the window in Enter arrives at the
    // console's OnEvent.
    EXPECT_EQ(window.GetWindow()->GetHandler(), &window);
    EXPECT_NE(window.GetWindow()->GetFocusReceiver(), nullptr);
    EXPECT_TRUE(traps.empty());
}

TEST_F(ConsoleTest, AnEnteredLineIsRunClearedAndStoredOnceWhenRepeated)
{
    Open();
    Enter("camera 1");
    Enter("camera 1");
    Enter("fps");
    // The repeated line is run again; only the history leaves it out.
    EXPECT_EQ(kernel.executed, (std::vector<std::string>{"camera 1", "camera 1", "fps"}));
    EXPECT_EQ(Edit().GetText(), "");
    EXPECT_EQ(open->GetConsole().GetHistory(), (std::vector<std::string>{"camera 1", "fps"}));
    // After an entry the cursor stands one past the last line, 2 for two lines, so the first step
    // back shows the newest.
    EXPECT_EQ(open->GetConsole().GetHistoryCursor(), 2u);
    // Each of these three calls differs from the accepted event in one part: the event number, the
    // control name or the control type.
    EXPECT_FALSE(open->GetConsole().OnEvent(Framework::UI::IControl::kEdit, "edit_command", 5, 0));
    EXPECT_FALSE(open->GetConsole().OnEvent(Framework::UI::IControl::kEdit, "edit_other", 4, 0));
    EXPECT_FALSE(open->GetConsole().OnEvent(Framework::UI::IControl::kTextBox, "edit_command", 4, 0));
}

TEST_F(ConsoleTest, UpAndDownStepThroughTheHistory)
{
    Open();
    EXPECT_TRUE(FocusKey(ConsoleWindow::kKeyUp)) << "taken, also with an empty history";
    EXPECT_EQ(Edit().GetText(), "");
    for (const char* line : {"one", "two", "three"})
        Enter(line);
    std::vector<std::string> shown;
    // With three lines the cursor starts at 3. Up moves it to 2, 1 and 0 and then holds at "one";
    // Down moves it to 1, 2 and 3, where the command line is empty, and holds there too.
    for (std::uint32_t key : {ConsoleWindow::kKeyUp, ConsoleWindow::kKeyUp, ConsoleWindow::kKeyUp, ConsoleWindow::kKeyUp,
                              ConsoleWindow::kKeyDown, ConsoleWindow::kKeyDown, ConsoleWindow::kKeyDown, ConsoleWindow::kKeyDown}) {
        EXPECT_TRUE(FocusKey(key));
        shown.push_back(Edit().GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"three", "two", "one", "one", "two", "three", "", ""}));
}

TEST_F(ConsoleTest, TabCompletesTheRegisteredWords)
{
    Open();
    auto& words = *Framework::System::Support::Console::ICommand::ms_pInstance;
    // Registered out of order on purpose: the candidates are expected in alphabetical order.
    for (const char* word : {"rc_skybox", "rc_mipmap", "rc_skylight", "ds_zfar"})
        words.Register({word, 0, 0, ""});

    struct Case {
        const char* typed;
        const char* completed;
        std::vector<std::string> printed;
    };
    // Several matches are listed and the text grows to their common start: "rc_s" fits rc_skybox
    // and rc_skylight, which share "rc_sky". For "rc_" the next letters differ, so nothing is
    // added. A single match is completed with a space, ready for an argument, and prints nothing;
    // no match leaves the text alone.
    const Case cases[] = {
        {"rc_", "rc_", {"? rc_mipmap", "? rc_skybox", "? rc_skylight"}},
        {"rc_s", "rc_sky", {"? rc_skybox", "? rc_skylight"}},
        {"ds", "ds_zfar ", {}},
        {"zz", "zz", {}},
    };
    for (const Case& c : cases) {
        // The recorder keeps adding lines, so each case starts from an empty one.
        kernel.printed.clear();
        Edit().SetText(c.typed);
        EXPECT_TRUE(FocusKey(ConsoleWindow::kKeyTab));
        EXPECT_EQ(Edit().GetText(), c.completed) << c.typed;
        EXPECT_EQ(kernel.printed, c.printed) << c.typed;
    }
}

TEST_F(ConsoleTest, TheOutputPaneShowsTheLastLinesAlignedToTheBottomOnEveryTick)
{
    Open(64);
    console.Print("first");
    console.Print("second");
    // Printing alone does not redraw the pane; a time message makes it take over the display's
    // lines.
    CTimeMsg tick(16, 0, 0);
    EXPECT_FALSE(open->OnMessage(&tick)) << "the tick goes on";
    // Two lines in a pane of four take the lowest places, at 2 * 16 = 32 and 3 * 16 = 48.
    EXPECT_EQ(Output(), (std::vector<std::string>{"first@32", "second@48"})) << "two empty lines above";
    for (const char* line : {"3", "4", "5"})
        console.Print(line);
    open->OnMessage(&tick);
    // Five lines are one too many for the pane, so "first" drops out and "second" moves up to 0.
    EXPECT_EQ(Output(), (std::vector<std::string>{"second@0", "3@16", "4@32", "5@48"}));
}

TEST_F(ConsoleTest, APrintedBackslashOrBracketShowsAsPrinted)
{
    Open(32);
    // Characters that the pane's text could take as markup: a backslash inside a line, a bracketed
    // letter that looks like a tag, and a backslash at the end, where it could swallow the line
    // break. Both lines fill the 32 pixels exactly.
    console.Print("a\\b <c>");
    console.Print("x\\");
    CTimeMsg tick(16, 0, 0);
    open->OnMessage(&tick);
    EXPECT_EQ(Output(), (std::vector<std::string>{"a\\b <c>@0", "x\\@16"}));
}

TEST_F(ConsoleTest, CtrlWithTheGraveAccentKeyTogglesAndFocusesTheCommandLine)
{
    Open();
    ASSERT_TRUE(Visible());
    // Without Ctrl both ways must let the key through, so that it can still be typed.
    EXPECT_FALSE(ShortcutKey(ConsoleWindow::kKeyToggle)) << "without Ctrl";
    EXPECT_FALSE(FocusKey(ConsoleWindow::kKeyToggle));
    EXPECT_FALSE(FocusKey(65));
    EXPECT_TRUE(Visible());

    // Ctrl stays held for the rest of the test.
    keys.held.insert(ConsoleWindow::kKeyControl);
    // Forgets what opening the console posted, so the focus messages counted below come from the
    // toggles.
    kernel.posted.clear();
    EXPECT_TRUE(ShortcutKey(ConsoleWindow::kKeyToggle));
    EXPECT_FALSE(Visible());
    EXPECT_TRUE(kernel.PostedOf<Framework::UI::Message::Focus::Force>().empty()) << "hidden, no focus";
    // The second toggle goes through the other way in, and both act on the same visible state.
    EXPECT_TRUE(FocusKey(ConsoleWindow::kKeyToggle));
    EXPECT_TRUE(Visible());
    const auto focus = kernel.PostedOf<Framework::UI::Message::Focus::Force>();
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0]->GetType(), 0x90000000u);
    // Showing the console moves the focus to the command line, so typing can start at once.
    EXPECT_EQ(focus[0]->m_nCompositeId, open->GetConsole().GetWindow()->FindByName("edit_command")->GetId());
    // Ctrl alone is not enough: another key is still passed on.
    EXPECT_FALSE(ShortcutKey(65));
}

TEST_F(ConsoleTest, AFurtherOpenRequestIsAnsweredAndTaken)
{
    Open();
    Framework::Model::Message::System::OpenConsole request;
    // The open console takes the request itself, so it ends here with a printed answer; the
    // unrelated key below goes on.
    EXPECT_TRUE(open->OnMessage(&request));
    EXPECT_EQ(kernel.printed, std::vector<std::string>{"Console Already Opened"});
    CKeyDownMsg other(65);
    EXPECT_FALSE(open->OnMessage(&other));
}

TEST_F(ConsoleTest, WithoutItsLayoutTheConsoleDoesNothingAndTheShortcutGoesWithIt)
{
    // Open() is skipped on purpose: no layout is written, so no window is built.
    open = std::make_unique<OpenConsole>();
    EXPECT_EQ(open->GetConsole().GetWindow(), nullptr);
    keys.held.insert(ConsoleWindow::kKeyControl);
    // The shortcut is registered even without a window, and its key is still taken.
    EXPECT_TRUE(ShortcutKey(ConsoleWindow::kKeyToggle));
    CTimeMsg tick(16, 0, 0);
    EXPECT_FALSE(open->OnMessage(&tick));
    // Called directly, as there is no focus receiver to send keys through. Both must return
    // without touching the missing window.
    open->GetConsole().Complete();
    open->GetConsole().HistoryBack();
    // The shortcut has to go with the console; left behind, it would lead the handler to a
    // destroyed object.
    open.reset();
    EXPECT_FALSE(ShortcutKey(ConsoleWindow::kKeyToggle)) << "the shortcut was removed";
}

} // namespace
