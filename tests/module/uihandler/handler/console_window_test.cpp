// The developer console as window 54: made by the window factory on the console layout, its output
// pane refreshed on each tick, its command line run through the console.

#include <gtest/gtest.h>

#include <string>

#include "module/controller/message/timemsg.h"
#include "module/modelcenter/systemmodel/console.h"
#include "module/system/console/console.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/textbox.h"
#include "module/uihandler/handler/console/provider.h"
#include "module/uihandler/handler/wndtools.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

using Framework::UIHandler::Handler::Console::Provider;

class ConsoleWindowTest : public WindowHandlersTest {
protected:
    ConsoleWindowTest()
    {
        // The pane is 48 px high with lines of 16 px, which gives three rows; the expected output
        // depends on that.
        shelf.PutScript("UI/Console/UI_Main.txt",
                        {"<window> name console rect 0 0 640 300 </window>",
                         "<textbox> id text_out rect 0 0 640 48 lineheight 16 margin 0 0 maxlength 2000 </textbox>",
                         "<edit> id edit_command rect 0 280 640 20 maxlength 200 </edit>"});
    }

    Framework::System::Support::Console::Provider console;
};

TEST_F(ConsoleWindowTest, TheFactoryMakesItAndATickShowsTheLastLines)
{
    auto* window = dynamic_cast<Provider*>(Factory().Create(Provider::kId));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetWindow(), nullptr);
    // Printed before the tick, because the pane takes up new text on the tick.
    console.Print("only");
    CTimeMsg tick(16, 0, 0);
    // False lets the tick go on to other receivers, although the window has used it.
    EXPECT_FALSE(window->OnMessage(&tick));
    auto* output = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::TextBox>(*window, "text_out");
    ASSERT_NE(output, nullptr);
    // Two empty rows stand above "only": the pane fills its three rows and keeps the newest line
    // at the bottom.
    EXPECT_EQ(output->GetText(), "\\\\only\\");

    auto* edit = Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Edit>(*window, "edit_command");
    // A word that is no command is enough here: Enter still clears the line and puts the word in
    // the history.
    edit->SetText("nosuchword");
    EXPECT_TRUE(window->OnEvent(Framework::UI::IControl::kEdit, "edit_command", 4, 0));
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(window->GetConsole().GetHistory(), std::vector<std::string>{"nosuchword"});
    // The right name with the wrong control kind is refused, so the window checks both.
    EXPECT_FALSE(window->OnEvent(Framework::UI::IControl::kButton, "edit_command", 1, 0));
}

} // namespace
} // namespace WindowHandlers
