#include "tests/fuzz/harness/program.h"

#include <algorithm>
#include <vector>

#include "module/controller/process.h"
#include "module/driverkernel/driverkernel.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/connect/provider.h"
#include "module/modelcenter/modelcenter.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/renderer/viewcenter.h"
#include "module/uihandler/handler/common/channelselectwnd.h"
#include "module/uihandler/handler/common/charwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "platform/memory_backend.h"
#include "platform/memory_socket.h"
#include "platform/socket_backend.h"
#include "platform/window.h"
#include "sampledata.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/support/player_hands.h"

namespace Fuzz {

namespace {

// The passes that let the sessions hear that their connections ended.
constexpr int kClosingPasses = 4;
// The passes a rewind waits for the flow to come back to the login window, and a start for the
// start menu and the logo to pass; the time of each of those passes.
constexpr int kRewindPasses = 40;
constexpr int kStartPasses = 400;
constexpr std::uint32_t kWaitingPassTime = 200;

// Whether the flow stands at the login window with nothing running.
bool AtLogin()
{
    return Model::IConnect::ms_pInstance != nullptr && Program::SceneName() == "SceneLogin" &&
           Program::Connection().GetCommand() == nullptr && Program::Connection().QueuedCount() == 0;
}

// The login scene's login window while the scene shows it; null otherwise.
Framework::UIHandler::Handler::Login::LoginWnd* LoginWindow()
{
    const auto* scene = Model::IConnect::ms_pInstance != nullptr
                            ? dynamic_cast<const CLoginScene*>(Program::Connection().FindScene("SceneLogin"))
                            : nullptr;
    return scene != nullptr && Program::Connection().GetScene() == scene ? scene->GetLoginWnd() : nullptr;
}

Program*& Kept()
{
    static Program* kept = nullptr;  // left to the end of the process, as the program's kernel is
    return kept;
}

// The model center's parts: the program's own, but the effect and sky tables, which the sample
// set does not hold.
class CenterParts final : public Model::Center::Provider::Parts {
public:
    void CreateEffectModelTable() override {}
    void CreateEffectSceneTable() override {}
    void CreateEffectUnitTable() override {}
    void CreateSkyTable() override {}
    void DestroyEffectModelTable() override {}
    void DestroyEffectSceneTable() override {}
    void DestroyEffectUnitTable() override {}
    void DestroySkyTable() override {}
};

// The program's view center, which draws a frame only on the passes the program lets it; it takes
// every message as the view center does.
class GatedViewCenter final : public IViewCenter {
public:
    GatedViewCenter(IViewCenter* center, const bool& draw) : m_pCenter(center), m_draw(draw) {}

    bool OnMessage(Framework::System::IMessage* message) override { return m_pCenter->OnMessage(message); }
    void RenderFrame() override
    {
        if (m_draw)
            m_pCenter->RenderFrame();
    }

private:
    std::unique_ptr<IViewCenter> m_pCenter;
    const bool& m_draw;
};

// The main loop's parts: the program's own, but no sound manager, the model center over the parts
// above and the view center drawing on the passes the flag lets it.
class LoopParts final : public Framework::Controller::Process::Provider::Parts {
public:
    explicit LoopParts(const bool& draw) : m_draw(draw) {}

    IModelCenter* CreateModelCenter() override { return new Model::Center::Provider(&m_Center); }
    IMssMgr* CreateSoundManager() override { return nullptr; }
    IViewCenter* CreateViewCenter() override
    {
        IViewCenter* center = Parts::CreateViewCenter();
        return center != nullptr ? new GatedViewCenter(center, m_draw) : nullptr;
    }

private:
    CenterParts m_Center;
    const bool& m_draw;
};

} // namespace

Program& Program::Keep()
{
    if (Kept() == nullptr)
        Kept() = new Program();
    return *Kept();
}

void Program::Release()
{
    delete Kept();
    Kept() = nullptr;
}

Program::Program()
{
    const Installation& installation = Installation::Get();
    m_pSockets = &Platform::InstallMemorySocketBackend();
    StartServers();
    installation.Clear();
    std::string failure;
    const SampleData::Ports ports{m_pLogin->Peer().Port(), m_pGame->Peer().Port()};
    if (!SampleData::Install(SampleData::Build(ports, SampleData::Layout::Packed), installation.Root(),
                             SampleData::Layout::Packed, failure))
        Fail("the sample set could not be installed: " + failure);

    // The started kernel takes the installation's place while the program runs.
    m_pSavedKernel = IDriverKernel::ms_pInstance;
    IDriverKernel::ms_pInstance = nullptr;
    Installation::Get().Backend().Render().keepCalls = false;  // the drawing device's log, which nobody reads here
    m_pKernel = std::make_unique<CDriverKernel>();
    m_pKernel->StartUp(0);
    if (!m_pKernel->IsStarted())
        Fail("the program's kernel did not start");
    StartLoop();
}

Program::~Program()
{
    StopLoop();
    const Platform::WindowHandle window = m_pKernel->GetMainWindow();
    m_pKernel.reset();
    Platform::DestroyWindow(window);
    IDriverKernel::ms_pInstance = m_pSavedKernel;
    const Installation& installation = Installation::Get();
    installation.Backend().Render().keepCalls = true;
    installation.RenewServices();
    installation.Clear();
    m_pGame.reset();
    m_pLogin.reset();
    Platform::InstallMemorySocketBackend();
}

void Program::StartServers()
{
    m_pLogin = std::make_unique<Demo::LoginServer>();
    m_pGame = std::make_unique<Demo::GameServer>(*m_pLogin);
    m_pLogin->startMap = SampleData::kStartMap;
    // No age notice, which holds every login a dozen passes (an input's login answer may ask
    // for it).
    m_pLogin->loginFlag = 0;
    if (!m_pLogin->Listen() || !m_pGame->Listen())
        Fail("the scripted servers could not listen");
}

void Program::StartLoop()
{
    m_pLoopParts = std::make_unique<LoopParts>(m_bDrawing);
    m_pProcess = std::make_unique<Framework::Controller::Process::Provider>(m_pLoopParts.get());
    m_pProcess->Init();
    m_bFresh = true;
}

void Program::StopLoop()
{
    m_pProcess.reset();
    m_pLoopParts.reset();
}

void Program::EndConnections()
{
    for (const auto& [client, server] : m_Links) {
        m_pSockets->EndConnection(client);
        m_pSockets->EndConnection(server);
    }
    for (int pass = 0; pass < kClosingPasses; ++pass)
        Pass();
}

void Program::Restart()
{
    // The program's sessions hear of their ends while the loop still takes their reports.
    EndConnections();
    StopLoop();
    StartLoop();
}

bool Program::Rewind()
{
    if (m_bFresh)
        return RunUntil(AtLogin, kStartPasses, kWaitingPassTime);
    EndConnections();
    if (!HasQuit() && RunUntil(AtLogin, kRewindPasses, kWaitingPassTime))
        return true;
    Restart();
    return RunUntil(AtLogin, kStartPasses, kWaitingPassTime);
}

void Program::Pass(std::uint32_t elapsed)
{
    m_bFresh = false;
    m_bDrawing = (m_passes - m_frameStart) % m_frameSpacing == 0;
    ++m_passes;
    Installation::Get().Backend().Advance(elapsed);
    if (m_pProcess != nullptr && !m_pProcess->HasQuit())
        m_pProcess->RunOnce();
    else
        m_pKernel->PumpMessages();  // the sessions still hear of their sockets
    Bridge();
    m_pLogin->Step(0);
    m_pGame->Step(0);
    Bridge();
}

bool Program::RunUntil(const std::function<bool()>& done, int passes, std::uint32_t elapsed)
{
    for (int pass = 0; pass < passes; ++pass) {
        if (done())
            return true;
        Pass(elapsed);
    }
    return done();
}

void Program::SpaceFrames(std::uint32_t spacing)
{
    m_frameSpacing = std::max<std::uint32_t>(spacing, 1);
    m_frameStart = m_passes;
}

bool Program::HasQuit() const { return m_pProcess == nullptr || m_pProcess->HasQuit(); }

void Program::Bridge()
{
    // Sockets are made and connected at once; those before the cursor are joined or are none of
    // the program's connects.
    const std::vector<Platform::SocketHandle>& made = m_pSockets->Made();
    for (; m_dwExamined < made.size(); ++m_dwExamined) {
        const Platform::SocketHandle socket = made[m_dwExamined];
        const Platform::MemorySocketBackend::Socket* record = m_pSockets->Find(socket);
        if (record == nullptr || !record->open || record->listening || m_ServerSides.count(socket) != 0)
            continue;
        if (!record->connecting)
            break;  // not connected yet: looked at again on the next pass
        if (record->connectDone)
            continue;
        const Platform::SocketHandle server = m_pSockets->Arrive(record->port);
        if (server == Platform::INVALID_SOCKET) {
            m_pSockets->CompleteConnect(socket, Platform::WSAECONNREFUSED);
            continue;
        }
        m_pSockets->CompleteConnect(socket);
        m_Links[socket] = server;
        m_ServerSides.insert(server);
    }
    for (auto link = m_Links.begin(); link != m_Links.end();) {
        const auto [client, server] = *link;
        m_pSockets->Deliver(server, m_pSockets->TakeWritten(client));
        m_pSockets->Deliver(client, m_pSockets->TakeWritten(server));
        const Platform::MemorySocketBackend::Socket* clientSide = m_pSockets->Find(client);
        const Platform::MemorySocketBackend::Socket* serverSide = m_pSockets->Find(server);
        const bool clientGone = clientSide == nullptr || !clientSide->open || clientSide->ended;
        const bool serverGone = serverSide == nullptr || !serverSide->open || serverSide->ended;
        if (!clientGone && !serverGone) {
            ++link;
            continue;
        }
        m_pSockets->EndConnection(client);
        m_pSockets->EndConnection(server);
        link = m_Links.erase(link);
    }
}

bool Program::LoseConnection(bool game)
{
    const std::uint16_t port = game ? m_pGame->Peer().Port() : m_pLogin->Peer().Port();
    for (auto link = m_Links.rbegin(); link != m_Links.rend(); ++link) {
        const Platform::MemorySocketBackend::Socket* client = m_pSockets->Find(link->first);
        if (client != nullptr && client->open && client->port == port) {
            m_pSockets->EndConnection(link->first);
            return true;
        }
    }
    return false;
}

Model::Connect::Memento& Program::Connection() { return PlayerHands::Connection(); }

std::string Program::SceneName() { return PlayerHands::SceneName(); }

bool Program::ShowsLoginWindow() { return LoginWindow() != nullptr; }

bool Program::LogIn(int windowPasses, int passes)
{
    if (!RunUntil([] { return LoginWindow() != nullptr; }, windowPasses, kWaitingPassTime))
        return false;
    auto* login = LoginWindow();
    PlayerHands::Click(login, "groupbtn_" + std::to_string(SampleData::kGroup));
    PlayerHands::Type(login, "edt_account", "fuzzer");
    PlayerHands::Type(login, "edt_password", "fuzz-word");
    PlayerHands::Click(login, "btn_login");
    return RunUntil(
        [] {
            const auto* selection = dynamic_cast<const CCharSelectScene2*>(Connection().GetScene());
            return selection != nullptr && selection->GetCharacterCount() > 0;
        },
        passes, kWaitingPassTime);
}

bool Program::EnterTheGame()
{
    using namespace Framework::UIHandler::Handler;
    constexpr int kPasses = 400;
    if (!LogIn(kPasses, kPasses))
        return false;
    const auto* selection = dynamic_cast<const CCharSelectScene2*>(Connection().GetScene());
    PlayerHands::Click(PlayerHands::OpenWindow(Common::ChannelSelectWnd::kId), "btn_channel_" + std::to_string(SampleData::kChannel));
    if (!RunUntil([&] { return selection->GetChannel() == SampleData::kChannel; }, 50))
        return false;
    PlayerHands::Click(PlayerHands::OpenWindow(Common::CharSelectWnd::kId), "btn_connect");
    return RunUntil([] { return SceneName() == "SceneGame2"; }, kPasses);
}

} // namespace Fuzz
