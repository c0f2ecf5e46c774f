// The connection flow end to end: a started kernel, the main loop with the program's model center,
// and scripted login and game servers on 127.0.0.1 stepped between passes while the test steps the
// in-memory clock.

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connect_fixture.h"
#include "kernel_parts.h"
#include "module/controller/process.h"
#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/connect/provider.h"
#include "module/modelcenter/connect/state/states.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/server/serverlist.h"
#include "platform/socket_backend.h"
#include "platform_fixture.h"
#include "program_loop.h"
#include "scripted_servers.h"

namespace {

namespace State = Model::Connect::State;

class WalkTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
        const std::string root = testing::TempDir() + "connect_walk_root/";
        mkdir(root.c_str(), 0755);
        mkdir((root + "bin").c_str(), 0755);
        backend->SetModulePath(root + "bin/talmire");
        // Loose data files, and the logo's fades, quick ones.
        WriteFile(root + "Data/quorin.txt", "PackIO 0\n");
        WriteFile(root + "Data/Producer/SceneFadeIn.txt", "fade_in 255 0 5000 0\n");
        WriteFile(root + "Data/Producer/SceneFadeOut.txt", "fade_out 0 255 5000 0\n");
        ASSERT_NE(login.Peer().Port(), 0);

        // The group list names group 4, listed under list group 1, whose login server is ours.
        BytesReader groups(SheetWriter().Row({"Group", "Name", "ListGroup"}).Row({"4", "Fourth", "1"}).Text());
        groupList.Load(&groups);
        BytesReader logins(SheetWriter()
                               .Row({"ListGroup", "Id", "Address", "Port"})
                               .Row({"1", "1", "127.0.0.1", std::to_string(login.Peer().Port())})
                               .Text());
        loginList.Load(&logins);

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
        const auto* group = groupList.Find(4);
        ASSERT_NE(group, nullptr);
        PostMessageToKernel(new Model::Message::State::Login(4, group->byListGroup, "walker", kPassword));
    }
    // Every captured line holds none of the secrets.
    void ExpectNoSecrets()
    {
        std::vector<std::string> lines = debugOutput;
        lines.insert(lines.end(), diagnostics.begin(), diagnostics.end());
        lines.insert(lines.end(), boxes.begin(), boxes.end());
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("[[ LOGINED ]] Start") != std::string::npos; }))
            << "the trace is captured";
        for (const std::string& secret :
             {std::string(kPassword), Util::Format("%u", login.serialKey), Util::Format("%x", login.serialKey),
              Util::Format("%X", login.serialKey), Util::Format("%u", login.sessionServerId),
              Util::Format("%x", login.sessionServerId), Util::Format("%X", login.sessionServerId)}) {
            for (const std::string& line : lines)
                EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
        }
    }

    static constexpr const char* kPassword = "s3cret-walk";

    std::uint32_t now = 0;  // the milliseconds the test stepped
    Testing::ScriptedLoginServer login;
    Framework::Model::Server::Group::Provider groupList;
    Framework::Model::Server::Login::Provider loginList;
    ConnectTesting::NumberedText text;
    std::vector<std::string> log;
    RecordingParts kernelParts{log};
    LoopParts loopParts{{}, true};
    std::unique_ptr<CDriverKernel> kernel;
    std::unique_ptr<Framework::Controller::Process::Provider> process;
};

TEST_F(WalkTest, TheLoginServerClosingAtTheCharacterSelectionLeadsBackToTheLogin)
{
    ASSERT_TRUE(RunUntil([this] { return InLoginScene(); })) << SceneName();
    PostLogin();
    ASSERT_TRUE(RunUntil([this] { return SceneName() == "SceneCharSelect"; })) << SceneName();
    EXPECT_EQ(Connection().GetState(), State::Logined::ms_pInstance);
    EXPECT_EQ(Connection().m_dwSerialKey, login.serialKey);
    EXPECT_THAT(login.Requests(), testing::ElementsAre(0x03000000u));

    login.Peer().CloseClient();
    ASSERT_TRUE(RunUntil([this] { return Connection().GetMessageWnd().IsShown(); }));
    const std::uint32_t shown = now;
    EXPECT_EQ(Connection().GetMessageWnd().GetMessage(), "5:200:200");
    ASSERT_TRUE(RunUntil([this] { return InLoginScene(); }));
    EXPECT_EQ(Connection().m_eConnectKind, Model::Connect::ConnectKind::NONE);
    ASSERT_TRUE(RunUntil([this] { return !Connection().GetMessageWnd().IsShown(); }));
    EXPECT_GE(now - shown, 2950u) << "the message stands for 3000 ms";
    EXPECT_LE(now - shown, 3100u);

    // A new login works.
    PostLogin();
    ASSERT_TRUE(RunUntil([this] { return SceneName() == "SceneCharSelect"; })) << SceneName();
    EXPECT_EQ(Connection().GetState(), State::Logined::ms_pInstance);
    EXPECT_THAT(login.Requests(), testing::ElementsAre(0x03000000u, 0x03000000u));
    ExpectNoSecrets();
}

} // namespace
