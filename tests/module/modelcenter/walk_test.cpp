// The connection flow end to end: a started kernel, the main loop with the program's model center,
// and scripted login and game servers on 127.0.0.1 stepped between passes while the test steps the
// in-memory clock.

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "connect_fixture.h"
#include "sheet_grid.h"
#include "kernel_parts.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/process.h"
#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/connect/command/local.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/connect/provider.h"
#include "module/modelcenter/connect/state/states.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/scene/scenemsg.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/modelcenter/server/iserverlist.h"
#include "module/network/packet.h"
#include "share/packet/actionpacket.h"
#include "module/system/console/console.h"
#include "module/uihandler/handler/loading/loadingwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "platform/socket_backend.h"
#include "platform_fixture.h"
#include "program_loop.h"
#include "tools/demo/servers.h"
#include "share/logicobject/creature/ipc.h"
#include "sheet_writer.h"

namespace {

namespace State = Model::Connect::State;
namespace Cmd = Model::Connect::State::Command;

// A view center that writes down what reaches the dolls and takes nothing: "create <id>",
// "commands <id>: <type> <type> ..." and "destroy <id>"; and, as the loop offers the view center
// every message first, each received packet with the scene current when it is offered:
// "packet <opcode> in <scene>".
class RecordingStage final : public IViewCenter {
public:
    RecordingStage(std::vector<std::string>& seen, std::function<std::string()> scene) : m_seen(seen), m_scene(std::move(scene)) {}
    bool OnMessage(Framework::System::IMessage* message) override
    {
        switch (message->GetType()) {
        case CReceivePacketMsg::kType:
            m_seen.push_back("packet " + Util::Format("%08X", static_cast<const CReceivePacketMsg*>(message)->m_dwOpcode) + " in " +
                             m_scene());
            break;
        case CCreateHumanDollMsg::kType:
            m_seen.push_back("create " + Util::Format("%08X", static_cast<const ICreateDollMsg*>(message)->GetDollId()));
            break;
        case CDollCommandMsg::kType: {
            const auto& batch = *static_cast<const CDollCommandMsg*>(message);
            std::string line = "commands " + Util::Format("%08X", batch.GetDollId()) + ":";
            for (const auto& command : batch.GetCommands())
                line += " " + std::to_string(command->GetType());
            m_seen.push_back(line);
            break;
        }
        case CDestroyDollMsg::kType:
            m_seen.push_back("destroy " + Util::Format("%08X", static_cast<const CDestroyDollMsg*>(message)->GetDollId()));
            break;
        default: break;
        }
        return false;
    }
    void RenderFrame() override {}

private:
    std::vector<std::string>& m_seen;
    std::function<std::string()> m_scene;
};

class WalkTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
        root = testing::TempDir() + "connect_walk_root_" + std::to_string(getpid()) + "/";
        mkdir(root.c_str(), 0755);
        mkdir((root + "bin").c_str(), 0755);
        backend->SetModulePath(root + "bin/talmire");
        // Loose data files, and the logo's fades, quick ones.
        WriteFile(root + "Data/quorin.txt", "PackIO 0\n");
        WriteFile(root + "Data/Producer/SceneFadeIn.txt", "fade_in 255 0 5000 0\n");
        WriteFile(root + "Data/Producer/SceneFadeOut.txt", "fade_out 0 255 5000 0\n");
        game.holdEntrance = true;  // the walks look at the wait for entry
        game.Peer().keepReceived = true;
        login.startCharacters.clear();
        ASSERT_TRUE(login.Listen());
        ASSERT_TRUE(game.Listen());
        ASSERT_NE(login.Peer().Port(), 0);
        ASSERT_NE(game.Peer().Port(), 0);

        // The server lists, once the ports are known: group 4 is listed under list group 1, whose
        // login server and channel 3 are ours.
        WriteFile(root + "bin/Server.Config", SheetWriter().Row({"Group", "Name", "ListGroup"}).Row({"4", "Fourth", "1"}).Text());
        WriteFile(root + "Data/share/Loginlist.csv",
                  SheetWriter()
                      .Row({"ListGroup", "Id", "Address", "Port"})
                      .Row({"1", "1", "127.0.0.1", std::to_string(login.Peer().Port())})
                      .Text());
        WriteFile(root + "Data/share/channellist.csv",
                  SheetWriter()
                      .Row({"ListGroup", "Channel", "Address", "Port", "Name"})
                      .Row({"1", "3", "127.0.0.1", std::to_string(game.Peer().Port()), "Third"})
                      .Text());
        // The least of the rule tables the lock's character reads: class 1, the experience of a
        // level, map 7 with no resources to preload, the version and the game constants.
        WriteFile(root + "Data/share/PC/PCClass.csv", SheetWriter().Row({"class", "1"}).Row({"size", "3"}).Text());
        WriteFile(root + "Data/share/PC/exp.csv", SheetWriter().Row({"Level", "Exp"}).Row({"5", "1500"}).Text());
        std::vector<std::string> map(33, "0");
        map[0] = std::to_string(kMap);
        for (std::size_t name : {1, 2, 3, 4, 5, 6, 19, 20, 22})
            map[name].clear();
        WriteFile(root + "Data/share/maplist.csv",
                  SheetWriter().Row(std::vector<std::string>(33, "Title")).Row(map).Text());
        WriteFile(root + "Data/share/version.ini", SheetWriter().Row({"Version", kVersion}).Text());
        WriteFile(root + "Data/share/formula.ini", SheetWriter().Row({"fItemRatio", "0.75"}).Text());
        WriteFile(root + "Data/share/Creature/monster.csv", CreatureSheets::Vertical(CreatureSheets::kMonsterRows, {kMonsterType}).Text());

        kernel = std::make_unique<CDriverKernel>(&kernelParts);
        kernel->StartUp(0);
        ASSERT_TRUE(kernel->IsStarted());
        process = std::make_unique<Framework::Controller::Process::Provider>(&loopParts);
        process->Init();
    }

    void TearDown() override
    {
        process.reset();
        kernel.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        TableTest::TearDown();
    }

    static void WriteFile(const std::string& path, const std::string& text)
    {
        for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
            mkdir(path.substr(0, slash).c_str(), 0755);
        std::ofstream(path) << text;
    }
    Model::Connect::Memento& Connection()
    {
        return static_cast<Model::Connect::Provider*>(Model::IConnect::ms_pInstance)->GetMemento();
    }
    std::string SceneName()
    {
        if (Model::IConnect::ms_pInstance == nullptr)
            return "";
        ISceneModel* scene = Connection().GetScene();
        return scene != nullptr ? scene->GetName() : "";
    }
    bool InLoginScene() { return Connection().GetState() == State::NotConnected::ms_pInstance && SceneName() == "SceneLogin"; }

    // One pass: the clock steps, the loop runs once and the servers step.
    void Pass(std::uint32_t elapsed = 50)
    {
        backend->Advance(elapsed);
        now += elapsed;
        process->RunOnce();
        login.Step(1);
        game.Step(1);
    }
    // Runs passes until the condition holds; a bounded number of times.
    bool RunUntil(const std::function<bool()>& done, int passes = 1000)
    {
        for (int pass = 0; pass < passes; ++pass) {
            if (done())
                return true;
            Pass();
        }
        return done();
    }
    // The login window's road: the group's list group from the group list.
    void PostLogin()
    {
        const Framework::Model::Server::IGroup* groups = Framework::Model::Server::IGroup::ms_pInstance;
        ASSERT_NE(groups, nullptr);
        const auto* group = groups->Find(4);
        ASSERT_NE(group, nullptr);
        PostMessageToKernel(new Model::Message::State::Login(4, group->byListGroup, "walker", kPassword));
    }
    // Logs in, checks the character out and enters the game scene.
    void EnterTheGame()
    {
        ASSERT_TRUE(RunUntil([this] { return InLoginScene(); })) << SceneName();
        login.startCharacters = {{"Keeper", InfoPart()}};
        PostLogin();
        ASSERT_TRUE(RunUntil([this] { return SceneName() == "SceneCharSelect"; })) << SceneName();
        PostMessageToKernel(new Model::Message::State::Checkout(3, "Keeper"));
        ASSERT_TRUE(RunUntil([this] { return dynamic_cast<Cmd::WaitEnter*>(Connection().GetCommand()) != nullptr; }))
            << WhereTheWalkStands();
        game.Send(0x050D0007);
        ASSERT_TRUE(RunUntil([this] { return SceneName() == "SceneGame2"; })) << SceneName();
    }
    // The scene, the connection's command and state and the captured lines, for a walk that stopped.
    std::string WhereTheWalkStands()
    {
        const auto* command = Connection().GetCommand();
        const auto* state = Connection().GetState();
        return "scene " + SceneName() + ", command " + (command != nullptr ? typeid(*command).name() : "none") +
               ", state " + (state != nullptr ? typeid(*state).name() : "none") +
               ", debug: " + testing::PrintToString(debugOutput) + ", boxes: " + testing::PrintToString(boxes);
    }
    // The lines of what reached the dolls that begin with the text.
    std::vector<std::string> StageLines(const std::string& begin) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : stage) {
            if (line.rfind(begin, 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }
    // The Info part of a class-1 character at level 5 on the map, as the program's parser writes it.
    static std::vector<std::uint8_t> InfoPart() { return Demo::InfoPart(1, 5, kMap); }
    // Every captured line (debug output, diagnostics, boxes and the console's display) holds none
    // of the secrets.
    void ExpectNoSecrets()
    {
        std::vector<std::string> lines = debugOutput;
        lines.insert(lines.end(), diagnostics.begin(), diagnostics.end());
        lines.insert(lines.end(), boxes.begin(), boxes.end());
        auto* console = Framework::System::Support::IConsole::ms_pInstance;
        ASSERT_NE(console, nullptr);
        for (std::uint32_t line = 0; line < console->GetDisplay()->GetLineCount(); ++line)
            lines.push_back(console->GetDisplay()->GetLine(line));
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("[[ LOGINED ]] Start") != std::string::npos; }))
            << "the trace is captured";
        for (const std::string& secret :
             {std::string(kPassword), Util::Format("%u", login.LastSerialKey()), Util::Format("%x", login.LastSerialKey()),
              Util::Format("%X", login.LastSerialKey()), Util::Format("%u", login.LastSessionServerId()),
              Util::Format("%x", login.LastSessionServerId()), Util::Format("%X", login.LastSessionServerId())}) {
            for (const std::string& line : lines)
                EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
        }
    }

    static constexpr const char* kPassword = "s3cret-walk";
    static constexpr const char* kVersion = "1.2.3";
    static constexpr std::uint16_t kMap = 7;
    static constexpr std::uint16_t kMonsterType = 3;

    std::string root;       // the scratch installation, removed at the end
    std::uint32_t now = 0;  // the milliseconds the test stepped
    Demo::LoginServer login;
    Demo::GameServer game{login};
    ConnectTesting::NumberedText text;
    std::vector<std::string> log;
    RecordingParts kernelParts{log};
    std::vector<std::string> stage;  // what reached the dolls
    LoopParts loopParts{[this] { return new RecordingStage(stage, [this] { return SceneName(); }); }, true};
    std::unique_ptr<CDriverKernel> kernel;
    std::unique_ptr<Framework::Controller::Process::Provider> process;
};

TEST_F(WalkTest, ALoginAndACheckOutLeadThroughTheLockIntoTheGame)
{
    ASSERT_TRUE(RunUntil([this] { return InLoginScene(); })) << SceneName();
    login.startCharacters = {{"Keeper", InfoPart()}};
    // The logo faded in, stood for its time and faded out (each fade takes two passes).
    EXPECT_GE(now, Cmd::Logo::kShowTime);
    EXPECT_LE(now, Cmd::Logo::kShowTime + 300);
    PostLogin();
    ASSERT_TRUE(RunUntil([this] { return SceneName() == "SceneCharSelect"; })) << SceneName();

    // The character selection lists the account's character; the player picks channel 3 and
    // starts, and the check-out follows the fade-out: the way to the game server and the lock.
    const auto* selection = dynamic_cast<const CCharSelectScene2*>(Connection().FindScene("SceneCharSelect"));
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(RunUntil([selection] { return selection->GetCharacterCount() == 1; }));
    EXPECT_EQ(selection->GetSelectedSlot(), 0);
    PostMessageToKernel(new CSelectChannelMsg(0, 3));
    PostMessageToKernel(new CSelectCharMsg(2, 0));
    ASSERT_TRUE(RunUntil([this] { return dynamic_cast<Cmd::WaitEnter*>(Connection().GetCommand()) != nullptr; }))
        << SceneName();
    EXPECT_EQ(Connection().GetState(), State::Playing::ms_pInstance);
    EXPECT_EQ(Connection().m_eConnectKind, Model::Connect::ConnectKind::GAME);
    EXPECT_EQ(Connection().m_strCharacterName, "Keeper");
    const Framework::Creature::IPC* character = Connection().m_pCharacter;
    ASSERT_NE(character, nullptr);
    EXPECT_STREQ(character->GetInfo()->szName, "Keeper");
    EXPECT_EQ(character->GetInfo()->stRecord.LEVEL, 5);
    EXPECT_EQ(character->GetObjectId(), game.objectId);
    EXPECT_EQ(Model::IConnect::ms_pInstance->GetMapId(), kMap);
    EXPECT_EQ(SceneName(), "") << "no scene while the game server keeps the client waiting";

    // A world packet before the entry is held until the game scene is up.
    const auto* scene = dynamic_cast<const CGameScene2*>(Connection().FindScene("SceneGame2"));
    ASSERT_NE(scene, nullptr);
    game.Send(0x05040000, std::vector<std::uint8_t>(24, 1));  // a monster enters the view
    ASSERT_TRUE(RunUntil([this] { return Connection().GetPacketQueue().HeldCount() == 1; }));
    for (int pass = 0; pass < 5; ++pass)
        Pass();
    EXPECT_EQ(Connection().GetPacketQueue().HeldCount(), 1u);
    EXPECT_THAT(StageLines("packet 05040000 in SceneGame2"), testing::IsEmpty());

    // The entry ends the wait; the map's resources load and the game scene is entered.
    game.Send(0x050D0007);
    ASSERT_TRUE(RunUntil([this] { return SceneName() == "SceneGame2"; })) << SceneName();
    EXPECT_EQ(Connection().GetState(), State::Playing::ms_pInstance);
    EXPECT_FALSE(Connection().GetMessageWnd().IsShown());
    const auto& loading = Connection().GetLoadingWnd();
    EXPECT_FALSE(loading.IsShown());
    EXPECT_EQ(loading.GetPercent(), 100.0f) << "the preload ran to its end";
    ASSERT_TRUE(RunUntil([this] { return !StageLines("packet 05040000 in SceneGame2").empty(); }));
    EXPECT_THAT(StageLines("packet 05040000 in SceneGame2"), testing::SizeIs(1));
    EXPECT_THAT(StageLines("packet 05040000 in "), testing::ElementsAre("packet 05040000 in ", "packet 05040000 in SceneGame2"))
        << "held while no scene was current, offered once the game scene was";
    EXPECT_EQ(Connection().GetPacketQueue().HeldCount(), 0u);
    EXPECT_FALSE(Connection().GetPacketQueue().IsQueuing());
    EXPECT_EQ(Connection().GetCommand(), nullptr);
    EXPECT_EQ(Connection().QueuedCount(), 0u);

    // The login, the character selection's list request, the check-out.
    EXPECT_THAT(login.Requests(), testing::ElementsAre(0x03000000u, 0x02060000u, 0x03010000u));
    EXPECT_THAT(game.Requests(), testing::ElementsAre(0x04000000u, 0x09020000u));
    // The lock names the session the login gave and the version the client loaded.
    const auto& received = game.Peer().Received();
    const auto lock = std::find_if(received.begin(), received.end(), [](const Network::PacketBuffer& packet) {
        return Network::PacketHeader::GetOpcode(packet) == 0x04000000u;
    });
    ASSERT_NE(lock, received.end());
    EXPECT_EQ(Network::GetU32(*lock, 16), login.LastSessionServerId());
    EXPECT_EQ(Network::GetU32(*lock, 20), login.LastSerialKey());
    EXPECT_STREQ(reinterpret_cast<const char*>(lock->bytes + 24), login.LastUserNumber().c_str());
    EXPECT_STREQ(reinterpret_cast<const char*>(lock->bytes + 39), kVersion);
    ExpectNoSecrets();
}

TEST_F(WalkTest, TheLoginServerClosingAtTheCharacterSelectionLeadsBackToTheLogin)
{
    ASSERT_TRUE(RunUntil([this] { return InLoginScene(); })) << SceneName();
    PostLogin();
    ASSERT_TRUE(RunUntil([this] { return SceneName() == "SceneCharSelect"; })) << SceneName();
    EXPECT_EQ(Connection().GetState(), State::Logined::ms_pInstance);
    EXPECT_EQ(Connection().m_dwSerialKey, login.LastSerialKey());
    ASSERT_TRUE(RunUntil([this] { return login.Requests().size() == 2; }));
    EXPECT_THAT(login.Requests(), testing::ElementsAre(0x03000000u, 0x02060000u)) << "the login, then the list";

    login.Peer().CloseClient();
    ASSERT_TRUE(RunUntil([this] { return Connection().GetMessageWnd().IsShown(); }));
    const std::uint32_t shown = now;
    EXPECT_EQ(Connection().GetMessageWnd().GetMessage(), "5:200:200");
    ASSERT_TRUE(RunUntil([this] { return InLoginScene(); }));
    EXPECT_EQ(Connection().m_eConnectKind, Model::Connect::ConnectKind::NONE);
    const auto* loginScene = dynamic_cast<const CLoginScene*>(Connection().FindScene("SceneLogin"));
    ASSERT_NE(loginScene, nullptr);
    ASSERT_NE(loginScene->GetLoginWnd(), nullptr);
    EXPECT_TRUE(loginScene->GetLoginWnd()->IsShown()) << "back on the account panel, the group kept";
    ASSERT_TRUE(RunUntil([this] { return !Connection().GetMessageWnd().IsShown(); }));
    EXPECT_GE(now - shown, 2950u) << "the message stands for 3000 ms";
    EXPECT_LE(now - shown, 3100u);

    // A new login works.
    PostLogin();
    ASSERT_TRUE(RunUntil([this] { return SceneName() == "SceneCharSelect"; })) << SceneName();
    EXPECT_EQ(Connection().GetState(), State::Logined::ms_pInstance);
    ASSERT_TRUE(RunUntil([this] { return login.Requests().size() == 4; }));
    EXPECT_THAT(login.Requests(), testing::ElementsAre(0x03000000u, 0x02060000u, 0x03000000u, 0x02060000u));
    ExpectNoSecrets();
}

TEST_F(WalkTest, AMonsterEntersActsAndLeavesThroughTheNetworkPathOnItsDoll)
{
    EnterTheGame();
    constexpr std::uint32_t kMonster = 0x00400010;
    constexpr const char* kDoll = "00400010";
    const std::vector<std::string> created = StageLines("create ");

    // The monster enters standing: its doll is created and dressed.
    Packet::ActionRecord stand;
    Packet::ActionRecord::InitStand(stand, 0, 0);
    stand.SetPosition(Packet::EncodePosition(100.0f, 120.0f, 0.0f));
    std::vector<std::uint8_t> enter(65 - 16);
    Packet::PutU32(enter.data(), kMonster);
    Packet::PutU16(enter.data() + 4, kMonsterType);
    std::copy(stand.byData, stand.byData + stand.GetLength(), enter.begin() + 16);
    game.Send(0x05040000, enter);
    ASSERT_TRUE(RunUntil([this] { return !StageLines(std::string("create ") + kDoll).empty(); }));
    // The local player's own doll was made on entering the game; since then only the monster's.
    EXPECT_THAT(created, testing::Contains("create " + Util::Format("%08X", game.objectId)));
    std::vector<std::string> after = StageLines("create ");
    after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(std::min(created.size(), after.size())));
    EXPECT_EQ(after, (std::vector<std::string>{std::string("create ") + kDoll}));

    // Its action broadcast (a walk) reaches the doll as the walk's commands.
    const std::size_t before = StageLines(std::string("commands ") + kDoll).size();
    Packet::ActionRecord move;
    Packet::ActionRecord::InitMove(move, 0, 0);
    move.SetPosition(Packet::EncodePosition(100.0f, 120.0f, 0.0f));
    move.SetU16<Packet::ActionRecord::kMoveSpeedAt>(2 * 128);
    std::vector<std::uint8_t> action(Packet::Action::kLength - 16);
    Packet::PutU32(action.data(), kMonster);
    std::copy(move.byData, move.byData + move.GetLength(), action.begin() + 4);
    game.Send(Packet::Action::kOpcode, action);
    const auto walked = [this] {
        for (const std::string& line : StageLines(std::string("commands ") + kDoll)) {
            if (line.find(" " + std::to_string(TDoll::kMoveAnimation)) != std::string::npos)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(RunUntil(walked)) << testing::PrintToString(stage);
    EXPECT_GT(StageLines(std::string("commands ") + kDoll).size(), before);

    // It leaves: its doll is destroyed.
    std::vector<std::uint8_t> leave(4);
    Packet::PutU32(leave.data(), kMonster);
    game.Send(0x050D0005, leave);
    ASSERT_TRUE(RunUntil([this] { return !StageLines(std::string("destroy ") + kDoll).empty(); }));
    const auto* actors = Framework::ModelCenter::Model2::IActor::IRepository::ms_pInstance;
    ASSERT_NE(actors, nullptr);
    EXPECT_EQ(const_cast<Framework::ModelCenter::Model2::IActor::IRepository*>(actors)->Find(kMonster), nullptr);
}

} // namespace
