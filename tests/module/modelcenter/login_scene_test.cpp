// The login scene: its login window and the account file.

#include <gtest/gtest.h>

#include "character_connect.h"
#include "module/gamehandler/message.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "tests/module/driverkernel/installation_fixture.h"

namespace {

// Takes the login scene through two visits and has it write the account file. The connect object
// answers with a server selection that the test sets between the visits, and the scene looks at it
// when it is entered. The window exists from Enter to Leave, so a pointer to it must not be kept
// past Leave.
class ChosenGroupConnect final : public ConnectAnswers {
public:
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    const ServerSelection& GetServerSelection() const override { return selection; }

    ServerSelection selection;
};

class LoginSceneTest : public InstallationTest {};

TEST_F(LoginSceneTest, EachEntryMakesAFreshLoginWindowThatShowsTheAccountPanelAfterAChoice)
{
    ChosenGroupConnect connect;
    CLoginScene scene;
    EXPECT_EQ(scene.GetLoginWnd(), nullptr);
    scene.Enter();
    ASSERT_NE(scene.GetLoginWnd(), nullptr);
    EXPECT_FALSE(scene.GetLoginWnd()->IsShown()) << "no group chosen yet";
    scene.Leave();
    EXPECT_EQ(scene.GetLoginWnd(), nullptr) << "leaving deletes the window";
    // With the window gone there is nothing to pass a message to, and even a null message is
    // answered with false.
    EXPECT_FALSE(scene.OnMessage(nullptr));
    // The first number is the group the new window must show as selected.
    connect.selection = {2, 4};
    scene.Enter();
    auto* window = scene.GetLoginWnd();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->GetSelectedGroup(), 2);
    EXPECT_FALSE(scene.OnWindowEvent(0, 0, 0));

    Framework::GameHandler::Message::MsgBox::ShowRank18 rank;
    EXPECT_TRUE(scene.OnMessage(&rank)) << "the age rating goes to the login window";
    // A message of another kind is not taken, although a window is there to receive it.
    Framework::GameHandler::Message::Option::ShowUI other;
    EXPECT_FALSE(scene.OnMessage(&other));
    scene.Leave();
}

TEST_F(LoginSceneTest, TheAccountGoesToUserConfigAboveTheProgramsFolder)
{
    CLoginScene scene;
    scene.SaveAccount("hero");
    EXPECT_EQ(ReadFile("user.config"), "hero\r\n");
    scene.SaveAccount("second");
    // The second save replaces the file's text instead of adding a line to it.
    EXPECT_EQ(ReadFile("user.config"), "second\r\n") << "the file holds the last account alone";
}

} // namespace
