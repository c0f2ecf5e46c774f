// The game masters' windows: the tool window's buttons and its counters line, the message window's
// four labels and its time-out, and how the chat feature makes and feeds them.

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "character_connect.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/chat/provider.h"
#include "module/gamehandler/gamemaster.h"
#include "module/gamehandler/minimap.h"
#include "module/system/console/commandmsg.h"
#include "module/ui/control/edit.h"
#include "module/ui/control/label.h"
#include "module/uihandler/handler/gmtool/gmtoolwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "packet_builder.h"
#include "share/packet/catalogue.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

namespace GMTool = Framework::UIHandler::Handler::GMTool;
namespace GameHandler = Framework::GameHandler;
using testing::ElementsAre;
using testing::IsEmpty;

// The game-master requests as calls, one text each.
class Master final : public GameHandler::IGameMaster {
public:
    Master() { Register(this); }
    ~Master() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    // hasB is printed as 0 or 1, so "finish 5 1 4" reads as a = 5, hasB = true, b = 4.
    void Finish(std::uint8_t a, bool hasB, std::uint8_t b) override { calls.push_back(Util::Format("finish %u %d %u", a, hasB, b)); }
    void Distribute() override { calls.push_back("distribute"); }
    void SetMaxPC(std::uint32_t n) override { calls.push_back("maxpc " + std::to_string(n)); }
    void SetMaxPlayer(std::uint32_t n) override { calls.push_back("maxplayer " + std::to_string(n)); }
    void Regen(std::uint32_t n) override { calls.push_back("regen " + std::to_string(n)); }
    void PlayerCount() override { calls.push_back("playercount"); }
    void Notice(const std::string& text) override { calls.push_back("notice " + text); }
    void Summon(const std::string& name) override { calls.push_back("summon " + name); }
    void Return(const std::string& name) override { calls.push_back("return " + name); }

    std::vector<std::string> calls;
};

// Supplies the two unit counts that the tool window puts in its counters line; the big map calls
// are empty because these tests do not need them.
class Counters final : public GameHandler::IMinimap::IUIHandler {
public:
    Counters() { Register(this); }
    ~Counters() override { Unregister(); }
    void ShowBigmap() override {}
    void HideBigmap() override {}
    bool IsBigmapOpen() const override { return false; }
    std::uint16_t GetPCUnitCount() const override { return players; }
    std::uint16_t GetMonsterUnitCount() const override { return monsters; }

    std::uint16_t players = 0;
    std::uint16_t monsters = 0;
};

// Used both to build the layout and to fill every edit in a test, so an edit added here is covered
// by both.
const char* const kEdits[] = {"edit_text1", "edit_text2", "edit_text3", "edit_count", "edit_kickmin",
                              "edit_exit",  "edit_exitmin", "edit_posname"};
const char* const kButtons[] = {"btn_send",    "btn_view",         "btn_exit",          "btn_clear",
                                "btn_setpos",  "btn_return",       "btn_userinfo",      "btn_regencycle",
                                "btn_playercount", "btn_resetmaxplayer", "btn_resetmaxpc", "btn_finishgame"};

class GMToolWindowsTest : public WindowHandlersTest {
protected:
    // The layouts must be on the shelf before a window is created. The constructor runs ahead of
    // every test body, so a window made there finds them.
    GMToolWindowsTest()
    {
        std::vector<std::string> tool = {"<window> name gmtool rect 0 0 400 400 </window>",
                                         "<label> id lbl_userinfo rect 0 0 300 20 </label>",
                                         "<panel> id pan_bg rect 0 20 400 300 </panel>"};
        int y = 40;
        // y goes up before it is formatted and is carried on into the button loop: the edits stand
        // at 62 to 216 and the buttons at 238 to 480, so no two controls share a row.
        for (const char* edit : kEdits)
            tool.push_back(Util::Format("<edit> id %s rect 0 %d 100 20 </edit>", edit, y += 22));
        for (const char* button : kButtons)
            tool.push_back(Util::Format("<button> id %s rect 200 %d 60 20 </button>", button, y += 22));
        shelf.PutScript("UI/Game2/GMTool/ui_gmtoolwnd.txt", tool);
        std::vector<std::string> message = {"<window> name gmmessage rect 0 0 400 100 </window>"};
        for (int i = 0; i < 4; ++i)
            message.push_back(Util::Format("<label> id lbl_text%d rect 0 %d 400 20 </label>", i, i * 20));
        shelf.PutScript("UI/Game2/GMTool/ui_gmmessagewnd.txt", message);
    }

    // Sets the text on the control directly, without sending the window an edit event. The edit
    // must exist in the layout, as the result of the lookup is used at once.
    static void Type(const Framework::UI::IUIHandler& window, const std::string& edit, const std::string& text)
    {
        Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Edit>(window, edit)->SetText(text);
    }
    static std::string EditText(const Framework::UI::IUIHandler& window, const std::string& edit)
    {
        return Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Edit>(window, edit)->GetText();
    }
    static std::string LabelText(const Framework::UI::IUIHandler& window, const std::string& label)
    {
        return Framework::UIHandler::Handler::FindControl<Framework::UI::Control::Label>(window, label)->GetTitle().text;
    }
    static bool Visible(const Framework::UI::IUIHandler& window, const std::string& name)
    {
        return Framework::UIHandler::Handler::FindComposite(window, name)->GetDesc().visible;
    }
    // Hands the event straight to the window, so a button can be clicked whatever its visible
    // state. The result says whether the window took it.
    static bool Click(Framework::UI::IUIHandler& window, const std::string& button)
    {
        return window.OnEvent(Framework::UI::IControl::kButton, button, 1, 0);
    }
    // Passes elapsed milliseconds to the window and checks that the message is not taken, since
    // other handlers need the time message too.
    static void Tick(Framework::UI::IUIHandler& window, std::uint32_t elapsed)
    {
        CTimeMsg tick(elapsed, 0, 0);
        EXPECT_FALSE(window.OnMessage(&tick));
    }

    // Held by pointer so that a test can destroy it midway and thereby unregister the provider.
    std::unique_ptr<Master> master = std::make_unique<Master>();
    Counters counters;
};

TEST_F(GMToolWindowsTest, TheFactoryMakesTheToolWindowAndItsCountersLineFollowsTheMinimap)
{
    // The cast checks that the id really leads to this type, not just to some window.
    auto* tool = dynamic_cast<GMTool::GMToolWnd*>(Factory().Create(GMTool::GMToolWnd::kId));
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->GetWindow(), nullptr);
    counters.players = 3;
    counters.monsters = 12;
    Tick(*tool, 16);
    EXPECT_EQ(LabelText(*tool, "lbl_userinfo"), "PC_Count : 3 \tMonster : 12");
    // A second tick with changed counts shows that the line is written anew each time, and that a
    // count of zero is shown as 0 rather than left out.
    counters.players = 0;
    Tick(*tool, 16);
    EXPECT_EQ(LabelText(*tool, "lbl_userinfo"), "PC_Count : 0 \tMonster : 12");
}

TEST_F(GMToolWindowsTest, ButtonsSendTheirCommands)
{
    GMTool::GMToolWnd tool;
    // One row is the texts to type, the button to click and the exact calls expected, in order.
    struct Case {
        std::vector<std::pair<std::string, std::string>> typed;
        std::string button;
        std::vector<std::string> calls;
    };
    // All rows share one window, so text from an earlier row stays in its edit unless a later row
    // or the window replaces it. An empty notice edit still sends its line. Numbers are read from
    // the leading digits ("12abc" gives 12), too large ones stop at 2147483647, and edit_exitmin
    // is cut to a byte: 260 - 256 = 4. Only the exact word "true" sets the flag; "True" gives 0,
    // though the last number is still sent.
    const Case cases[] = {
        {{{"edit_text1", "one"}, {"edit_text3", "three"}}, "btn_send", {"notice one", "notice ", "notice three"}},
        {{{"edit_posname", "Bob"}}, "btn_setpos", {"summon Bob"}},
        {{{"edit_posname", "Ann"}}, "btn_return", {"return Ann"}},
        {{}, "btn_userinfo", {"distribute"}},
        {{{"edit_count", "12abc"}}, "btn_regencycle", {"regen 12"}},
        {{}, "btn_playercount", {"playercount"}},
        {{{"edit_count", "99999999999"}}, "btn_resetmaxplayer", {"maxplayer 2147483647"}},
        {{{"edit_count", "40"}}, "btn_resetmaxpc", {"maxpc 40"}},
        {{{"edit_kickmin", "5"}, {"edit_exit", "true"}, {"edit_exitmin", "260"}}, "btn_finishgame", {"finish 5 1 4"}},
        {{{"edit_kickmin", "5"}, {"edit_exit", "True"}, {"edit_exitmin", "2"}}, "btn_finishgame", {"finish 5 0 2"}},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that the comparison sees only this button's calls.
        master->calls.clear();
        for (const auto& [edit, text] : c.typed)
            Type(tool, edit, text);
        EXPECT_TRUE(Click(tool, c.button)) << c.button;
        EXPECT_EQ(master->calls, c.calls) << c.button;
    }
    // The notice edits keep their text; the name edit is emptied.
    EXPECT_EQ(EditText(tool, "edit_text1"), "one");
    EXPECT_EQ(EditText(tool, "edit_posname"), "");
    // An unknown button is left, and so is a known name coming from another control type: both the
    // type and the name must match.
    EXPECT_FALSE(Click(tool, "btn_other"));
    EXPECT_FALSE(tool.OnEvent(Framework::UI::IControl::kEdit, "btn_send", 1, 0));
}

TEST_F(GMToolWindowsTest, ViewExitAndClear)
{
    GMTool::GMToolWnd tool;
    // Every edit gets a text first, otherwise an edit that was never cleared could not be told
    // from one that was.
    for (const char* edit : kEdits)
        Type(tool, edit, "x");
    // The view button opens the panel and hides itself; the exit button below does the reverse.
    EXPECT_TRUE(Click(tool, "btn_view"));
    EXPECT_TRUE(Visible(tool, "pan_bg"));
    EXPECT_FALSE(Visible(tool, "btn_view"));
    EXPECT_TRUE(Click(tool, "btn_clear"));
    for (const char* edit : {"edit_text1", "edit_text2", "edit_text3", "edit_count", "edit_kickmin", "edit_exit", "edit_exitmin"})
        EXPECT_EQ(EditText(tool, edit), "") << edit;
    // Clearing covers the seven edits above but spares the name edit.
    EXPECT_EQ(EditText(tool, "edit_posname"), "x");
    // A fresh text shows that leaving through btn_exit clears the edits as well, not only
    // btn_clear.
    Type(tool, "edit_count", "7");
    EXPECT_TRUE(Click(tool, "btn_exit"));
    EXPECT_FALSE(Visible(tool, "pan_bg"));
    EXPECT_TRUE(Visible(tool, "btn_view"));
    EXPECT_EQ(EditText(tool, "edit_count"), "");
    // None of the three buttons may reach the game-master provider; they only change the window.
    EXPECT_THAT(master->calls, IsEmpty());
}

TEST_F(GMToolWindowsTest, WithoutTheProviderTheButtonsSendNothing)
{
    GMTool::GMToolWnd tool;
    master.reset();
    for (const char* button : kButtons)
        EXPECT_TRUE(Click(tool, button)) << button;
}

TEST_F(GMToolWindowsTest, MessageLinesFillFourLabelsAndTimeOutFromTheLastLine)
{
    GMTool::GMMessage box;
    EXPECT_EQ(box.GetID(), 33);
    // The window exists but is inactive until its first line arrives.
    EXPECT_FALSE(box.IsActive());
    box.AddLine("one");
    EXPECT_TRUE(box.IsActive());
    EXPECT_EQ(LabelText(box, "lbl_text0"), "one");
    box.AddLine("two");
    box.AddLine("three");
    // Lets most of the time-out pass before the next line, so the checks at the end can tell
    // whether the time counts from the first line or from the last.
    Tick(box, 30000);
    box.AddLine("four");
    // The fourth line fills the last label and starts the list over, so GetLines is empty while
    // all four labels are still shown.
    EXPECT_THAT(box.GetLines(), IsEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Visible(box, "lbl_text" + std::to_string(i)));
    EXPECT_EQ(LabelText(box, "lbl_text3"), "four");
    box.AddLine("five");
    // The fifth line goes into label 0 again and the other labels keep their old text. The list
    // now holds only the lines of the new round.
    EXPECT_EQ(LabelText(box, "lbl_text0"), "five");
    EXPECT_EQ(LabelText(box, "lbl_text1"), "two");
    EXPECT_THAT(box.GetLines(), ElementsAre("five"));

    // 40000 ms after the last line: still shown; past it every label hides.
    Tick(box, 30000);
    // 30000 + 10000 is exactly 40000 since "five", which is still within the time; one more
    // millisecond ends it. Counted from "one", 70000 would already have passed.
    Tick(box, 10000);
    EXPECT_TRUE(box.IsActive());
    Tick(box, 1);
    EXPECT_FALSE(box.IsActive());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Visible(box, "lbl_text" + std::to_string(i)));
    // The time-out also drops the unfinished round, which still held "five".
    EXPECT_THAT(box.GetLines(), IsEmpty());
}

// The chat feature makes the tool window on its words and for a game master, and the message
// window on the first notice.
class ChatToolTest : public GMToolWindowsTest {
protected:
    GameHandler::Chat::Reference reference;
    // This handler owns the tool window's life, while net below makes and feeds the message
    // window.
    GameHandler::Chat::UIHandler chat;
    GameHandler::Chat::NetHandler net;
};

TEST_F(ChatToolTest, TheToolWordsMakeAndDeleteTheToolWindowUntaken)
{
    EXPECT_EQ(chat.GetToolWnd(), nullptr);
    CConsoleCommandMsg show("show_gmtool", {}, "show_gmtool");
    // The command does its work but is reported as not taken, so it goes on to other handlers.
    EXPECT_FALSE(chat.OnMessage(&show));
    GMTool::GMToolWnd* tool = chat.GetToolWnd();
    ASSERT_NE(tool, nullptr);
    // Showing twice keeps the existing window: the pointer stays the same and no second one is
    // made.
    EXPECT_FALSE(chat.OnMessage(&show));
    EXPECT_EQ(chat.GetToolWnd(), tool);
    // The chat handler passes the time message on to its tool window, which is how the counters
    // line is refreshed in the game.
    counters.players = 2;
    CTimeMsg tick(16, 0, 0);
    EXPECT_FALSE(chat.OnMessage(&tick));
    EXPECT_EQ(LabelText(*tool, "lbl_userinfo"), "PC_Count : 2 \tMonster : 0");
    CConsoleCommandMsg hide("hide_gmtool", {}, "hide_gmtool");
    // This deletes the window, so the pointer in tool must not be used from here on.
    EXPECT_FALSE(chat.OnMessage(&hide));
    EXPECT_EQ(chat.GetToolWnd(), nullptr);
    chat.OnMessage(&show);
    // Hiding the chat removes the tool window too, even though it was made by the console word.
    chat.Hide();
    EXPECT_EQ(chat.GetToolWnd(), nullptr);
    // Show makes one for a game master only.
    CharacterConnect connect(nullptr);
    // A developer's privilege is not enough; the window appears only once the privilege is changed
    // to game master and Show is called again.
    connect.privilege = Model::IConnect::kDeveloper;
    chat.Show();
    EXPECT_EQ(chat.GetToolWnd(), nullptr);
    connect.privilege = Model::IConnect::kGameMaster;
    chat.Show();
    EXPECT_NE(chat.GetToolWnd(), nullptr);
}

TEST_F(ChatToolTest, ANoticeGoesToTheMessageWindowAsTyped)
{
    EXPECT_EQ(net.GetMessageWnd(), nullptr);
    // The first notice makes the message window; before it there is none.
    EXPECT_TRUE(Inject(net, PacketBuilder(GAMEMASTERPACKETS::SN_Notice).U16(6).U16(0).Text("<hi!>")));
    ASSERT_NE(net.GetMessageWnd(), nullptr);
    const std::string shown = LabelText(*net.GetMessageWnd(), "lbl_text0");
    // The label's stored text must hold no bare opening angle bracket, so the brackets typed in
    // the notice are not left in as they came.
    EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
    EXPECT_TRUE(net.GetMessageWnd()->IsActive());
    // One millisecond past the 40000 limit in a single step, sent to the net handler to show that
    // it passes the time on to its message window.
    CTimeMsg tick(40001, 0, 0);
    EXPECT_FALSE(net.OnMessage(&tick));
    EXPECT_FALSE(net.GetMessageWnd()->IsActive());
}

} // namespace
} // namespace WindowHandlers
