// The program end to end: the installed root of the test build (TALMIRE_ROOT, laid out by the
// install fixture), the program's own main loop (RunApplication) on the SDL back end with SDL's
// offscreen video and dummy audio drivers, OpenGL on Mesa, and the scripted servers in this
// process. The test plays through the back end's input: it finds each control by its rectangle in
// the window registry and clicks it, types, and presses keys, one step after another as the
// program gets there.

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "end_to_end.h"
#include "module/dollstage/doll.h"
#include "module/modelcenter/connect/command/local.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/system/util/util.h"
#include "module/ui/control.h"
#include "module/ui/control/textbox.h"
#include "module/uihandler/handler/common/channelselectwnd.h"
#include "module/uihandler/handler/common/charwnd.h"
#include "module/uihandler/handler/common/chatwnd.h"
#include "module/uihandler/handler/common/invenwnd.h"
#include "module/uihandler/handler/common/msgboxwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "module/uihandler/handlers.h"
#include "platform/input.h"
#include "platform/socket_backend.h"
#include "player_backend.h"
#include "road_driver.h"
#include "sampledata.h"
#include "share/packet/catalogue.h"
#include "tools/demo/root.h"
#include "tools/demo/servers.h"

namespace {

namespace fs = std::filesystem;
namespace Cmd = Model::Connect::State::Command;
using Road::Driver;

using Framework::UIHandler::Handler::Common::ChannelSelectWnd;
using Framework::UIHandler::Handler::Common::CharCreateWnd;
using Framework::UIHandler::Handler::Common::CharSelectWnd;
using Framework::UIHandler::Handler::Common::CharStartWnd;
using Framework::UIHandler::Handler::Common::ChatWnd;
using Framework::UIHandler::Handler::Common::InvenWnd;
using Framework::UIHandler::Handler::Common::MsgBoxWnd;
constexpr const char* kAccount = "walker";
constexpr const char* kPassword = "e2e-s3cret";
constexpr const char* kName = "Pathfinder";
constexpr const char* kChatLine = "Fair winds over Greenfold";
// The class the walk makes (its button on the creation window is btn_list_ + class + 1).
constexpr int kClass = 2;
// How long the game scene takes to fade in.
constexpr std::chrono::milliseconds kFadeIn{1500};
// A point of the ground ahead of the character, clear of the game scene's windows.
constexpr int kGround[2] = {560, 300};
// The inventory key.
constexpr int kInventoryKey = 'I';
// The action packet (a move, among others) and the chat line.
constexpr std::uint32_t kAction = ACTIONPACKETS::Action;
constexpr std::uint32_t kChat = ACTIONPACKETS::NearChat;

class WalkTest : public EndToEnd::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        m_Root = EndToEnd::InstalledRoot("bin/talmire");
        if (m_Root.empty())
            GTEST_SKIP() << "TALMIRE_ROOT names no installed root";
        fs::remove_all(m_Root + "Data/screenshot");
        fs::remove(m_Root + CLoginScene::kAccountFile);

        Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
        login.log = [this](const std::string& line) { serverLines.push_back(line); };
        game.log = [this](const std::string& line) { serverLines.push_back(line); };
        ASSERT_TRUE(login.Listen());
        ASSERT_TRUE(game.Listen());
        login.Peer().SetInitialKey(Demo::SessionKeyOf(m_Root));
        game.Peer().SetInitialKey(Demo::SessionKeyOf(m_Root));
        std::string error;
        ASSERT_TRUE(Demo::PointServerLists(m_Root, login.Peer().Port(), game.Peer().Port(), error)) << error;
        InstallPlayer(m_Root);
    }
    // The servers answer at every input poll.
    void Serve() override
    {
        login.Step(0);
        game.Step(0);
    }

    static const Framework::UI::IControl::IComposite* ShownOnLogin(const std::string& name) { return ShownIn(Driver::LoginWindow(), name); }
    static const CCharSelectScene2* Selection()
    {
        return dynamic_cast<const CCharSelectScene2*>(Driver::Connection().FindScene("SceneCharSelect"));
    }
    // Whether the game server had a request of the opcode.
    bool Sent(std::uint32_t opcode) const
    {
        return std::find(game.Requests().begin(), game.Requests().end(), opcode) != game.Requests().end();
    }

    std::string m_Root;
    Demo::LoginServer login;
    Demo::GameServer game{login};
    std::vector<std::string> serverLines;
    std::chrono::steady_clock::time_point m_Entered{};
};

TEST_F(WalkTest, FromTheLogoIntoTheGameAndOutThroughTheSystemMenu)
{
    // The logo: Escape passes it.
    Then("the logo", [] { return Model::IConnect::ms_pInstance != nullptr && dynamic_cast<Cmd::Logo*>(Driver::Connection().GetCommand()) != nullptr; },
         [this] { m_pPlayer->Key(Platform::VK_ESCAPE); });
    // The login window opens on the server groups; the player picks the group and logs in.
    const std::string group = "groupbtn_" + std::to_string(SampleData::kGroup);
    Then("the login window's groups", [group] { return ShownOnLogin(group) != nullptr; }, [this, group] { ClickOn(ShownOnLogin(group)); });
    Then("the account panel", [] { return ShownOnLogin("edt_account") != nullptr && ShownOnLogin("pan_login") != nullptr; },
         [this] {
             Capture("login");
             ClickOn(ShownOnLogin("edt_account"));
             m_pPlayer->Type(kAccount);
         });
    Then("the password edit", [] { return ShownOnLogin("edt_password") != nullptr; },
         [this] {
             ClickOn(ShownOnLogin("edt_password"));
             m_pPlayer->Type(kPassword);
         });
    Then("the login button", [] { return ShownOnLogin("btn_login") != nullptr; }, [this] { ClickOn(ShownOnLogin("btn_login")); });
    // The selection lists the account's ready-made character; the player makes one of class 2.
    Then("the character selection", [] { return InScene("SceneCharSelect") && Selection()->GetCharacterCount() == 1 && Shown(CharSelectWnd::kId, "btn_create_char"); },
         [this] { ClickOn(Shown(CharSelectWnd::kId, "btn_create_char")); });
    const std::string classButton = "btn_list_" + std::to_string(kClass + 1);
    Then("the creation", [classButton] { return InScene("SceneCharCreate") && Shown(CharCreateWnd::kId, classButton) != nullptr; },
         [this, classButton] { ClickOn(Shown(CharCreateWnd::kId, classButton)); });
    Then("the class shown", [] {
        const auto* creation = dynamic_cast<const CCharCreateScene2*>(Driver::Connection().FindScene("SceneCharCreate"));
        return creation != nullptr && creation->GetShownClass() == kClass && Shown(CharCreateWnd::kId, "edit_text") != nullptr;
    },
         [this] {
             ClickOn(Shown(CharCreateWnd::kId, "edit_text"));
             m_pPlayer->Type(kName);
         });
    Then("the creation's OK", [] { return Shown(CharCreateWnd::kId, "btn_ok") != nullptr; }, [this] { ClickOn(Shown(CharCreateWnd::kId, "btn_ok")); });
    Then("the start place", [] { return Shown(CharStartWnd::kId, "btn_loa") != nullptr; }, [this] { ClickOn(Shown(CharStartWnd::kId, "btn_loa")); });
    // Back at the selection, the new character is listed second: the player picks it, then the
    // channel, and starts.
    Then("the new character listed", [] {
        return InScene("SceneCharSelect") && Selection()->GetCharacterCount() == 2 && Shown(CharSelectWnd::kId, "character_list_btn_1") != nullptr;
    },
         [this] { ClickOn(Shown(CharSelectWnd::kId, "character_list_btn_1")); });
    const std::string channel = "btn_channel_" + std::to_string(SampleData::kChannel);
    Then("the channel window", [channel] { return Selection()->GetSelectedSlot() == 1 && Shown(ChannelSelectWnd::kId, channel) != nullptr; },
         [this, channel] { ClickOn(Shown(ChannelSelectWnd::kId, channel)); });
    Then("the channel chosen", [] { return Selection()->GetChannel() == SampleData::kChannel && Shown(CharSelectWnd::kId, "btn_connect") != nullptr; },
         [this] { ClickOn(Shown(CharSelectWnd::kId, "btn_connect")); });
    // The game: a capture once the scene has faded in, then the window's close ends the program.
    Then("the game scene", [] {
        const auto* scene = dynamic_cast<const CGameScene2*>(Driver::Connection().FindScene("SceneGame2"));
        return InScene("SceneGame2") && scene != nullptr && scene->IsEntered();
    },
         [this] { m_Entered = std::chrono::steady_clock::now(); });
    // The NPC and the monster the server lets in with the character stand on the stage.
    Then("the NPC's and the monster's dolls", [this] {
        const auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
        return dolls != nullptr && dolls->Find(game.npcId) != nullptr && dolls->Find(game.monsterId) != nullptr;
    });
    Then("the fade-in", [this] { return std::chrono::steady_clock::now() - m_Entered > kFadeIn; }, [this] { Capture("game"); });
    Then("the capture", [this] { return EndToEnd::Screenshots(m_Root + "Data/screenshot").size() == captures.size(); },
         [this] { m_pPlayer->Click(kGround[0], kGround[1]); });
    // A click on the ground ahead walks the character there: the client sends the move. Then the
    // inventory key shows the bag.
    // Enter opens the chat's input line, the line typed and Enter send it; the server sends it
    // back and the chat window shows it under the character's name.
    Then("the move", [this] { return Sent(kAction); }, [this] {
        m_pPlayer->Key(Platform::VK_RETURN);
        m_pPlayer->Type(kChatLine);
        m_pPlayer->Key(Platform::VK_RETURN);
    });
    Then("the chat line", [] {
        const auto* view = Shown(ChatWnd::kId, "textview");
        const auto* box = view != nullptr ? dynamic_cast<const Framework::UI::Control::TextBox*>(view->GetControl()) : nullptr;
        return box != nullptr && box->GetText().find(std::string(kName) + " : " + kChatLine) != std::string::npos;
    },
         [this] { m_pPlayer->Key(kInventoryKey); });
    // Escape closes the bag, the next opens the system menu; its exit asks with the box, whose yes
    // leaves the game and ends the program.
    Then("the bag", [] { return Driver::OpenWindow(InvenWnd::kId) != nullptr; }, [this] { m_pPlayer->Key(Platform::VK_ESCAPE); });
    Then("the bag closed", [] { return Driver::OpenWindow(InvenWnd::kId) == nullptr; }, [this] { m_pPlayer->Key(Platform::VK_ESCAPE); });
    Then("the system menu", [] { return Shown(Framework::UIHandler::IRegistry::kSystemWindow, "btn_exit") != nullptr; },
         [this] { ClickOn(Shown(Framework::UIHandler::IRegistry::kSystemWindow, "btn_exit")); });
    Then("the exit box", [] {
        const auto* box = dynamic_cast<const MsgBoxWnd*>(Driver::OpenWindow(MsgBoxWnd::kId));
        return box != nullptr && box->IsOpen() && Shown(MsgBoxWnd::kId, "btn_yes") != nullptr;
    },
         [this] {
             KeepConsoleLines();
             ClickOn(Shown(MsgBoxWnd::kId, "btn_yes"));
         });
    // Nothing is left to do: the program ends by itself at the yes.
    PlayToTheEnd(serverLines);

    // Logged in, listed, made a character, listed again, checked it out; locked it and joined.
    // At the exit, the character is let go and the account logs out.
    EXPECT_THAT(login.Requests(),
                testing::ElementsAre(0x03000000u, 0x02060000u, 0x03020000u, 0x02060000u, 0x03010000u, 0x03010002u, 0x03000002u));
    // In the game the NPC asks for its quest icon once it has stood for a while, and the click on
    // the ground sends the walk's moves.
    const std::vector<std::uint32_t>& gameRequests = game.Requests();
    ASSERT_GE(gameRequests.size(), 2u);
    EXPECT_THAT(std::vector<std::uint32_t>(gameRequests.begin(), gameRequests.begin() + 2),
                testing::ElementsAre(0x04000000u, 0x09020000u));
    const std::vector<std::uint32_t> played(gameRequests.begin() + 2, gameRequests.end());
    EXPECT_THAT(played, testing::Contains(kAction));
    // The last is the leave at the exit.
    EXPECT_EQ(played.back(), 0x04000006u);
    EXPECT_THAT(played, testing::Contains(kChat));
    EXPECT_THAT(std::vector<std::uint32_t>(played.begin(), played.end() - 1),
                testing::Each(testing::AnyOf(NPCPACKETS::CQ_QuestIcon, kAction, kChat)));

    // No captured line (debug output, diagnostics, boxes, failed checks, the console, the
    // servers' log, the saved account) tells of a broken file or a failed check, or holds the
    // password or a key, and no file is missing.
    std::vector<std::string> lines = CapturedLines({serverLines, {EndToEnd::FileText(m_Root + CLoginScene::kAccountFile)}});
    ExpectNoReports(lines);
    std::vector<std::string> secrets = {kPassword};
    for (const std::uint32_t key : {login.LastSerialKey(), login.LastSessionServerId()}) {
        ASSERT_NE(key, 0u) << "no login";
        for (const char* form : {"%08X", "%x", "%u"})
            secrets.push_back(Util::Format(form, key));
    }
    for (const std::string& line : lines) {
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    // One JPEG per capture, as the program's own decoder reads it, kept beside the test.
    const std::vector<std::string> shots = EndToEnd::Screenshots(m_Root + "Data/screenshot");
    ASSERT_EQ(shots.size(), captures.size()) << "one JPEG per rc_capture";
    const char* keep = std::getenv("TALMIRE_SCREENSHOTS");
    for (std::size_t shot = 0; shot < shots.size(); ++shot) {
        const EndToEnd::Colours colours = EndToEnd::CountColours(shots[shot]);
        // A picture, not one flat colour.
        EXPECT_GE(colours.distinct, 64u) << captures[shot];
        EXPECT_LT(colours.mostCommonShare, 0.9) << captures[shot];
        RecordProperty(captures[shot] + "_colours", static_cast<int>(colours.distinct));
        RecordProperty(captures[shot] + "_most_common_percent", static_cast<int>(colours.mostCommonShare * 100));
        if (keep != nullptr) {
            fs::create_directories(keep);
            fs::copy_file(shots[shot], fs::path(keep) / (captures[shot] + ".jpg"), fs::copy_options::overwrite_existing);
        }
    }
}

} // namespace
