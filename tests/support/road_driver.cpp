/*
 * Builds a client under test from the outside in, with sockets and folder first, then the kernel,
 * then the main loop, and takes loop and kernel down in the reverse order. Pass moves the clock,
 * the loop and both servers on in turn, and RunUntil repeats it until a condition holds. The parts
 * classes leave out what the road does without and hook the sound messages on their way to the
 * view center. The player's actions go on to PlayerHands.
 */
#include "road_driver.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "effect_table.h"
#include "kernel_parts.h"
#include "module/controller/process.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/panel.h"
#include "module/driverkernel/driverkernel.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/connect/provider.h"
#include "module/modelcenter/message/soundmsg.h"
#include "module/modelcenter/modelcenter.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/renderer/viewcenter.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "platform/memory_backend.h"
#include "platform/memory_socket.h"
#include "platform/socket_backend.h"
#include "platform/window.h"
#include "player_hands.h"

namespace Road {

// The model center's parts: the program's own, but the effect and sky tables, whose files the
// road does not write.
class RoadCenterParts final : public Model::Center::Provider::Parts {
public:
    void CreateEffectModelTable() override {}
    void CreateEffectSceneTable() override {}
    void CreateEffectUnitTable() override {}
    void CreateSkyTable() override {}
    // The Create overrides above make nothing, so there is nothing to give back. Both halves of a
    // pair are overridden together, or the base class would make or destroy a table without its
    // counterpart.
    void DestroyEffectModelTable() override {}
    void DestroyEffectSceneTable() override {}
    void DestroyEffectUnitTable() override {}
    void DestroySkyTable() override {}
};

// The program's view center, first in the loop's chain, with a witness before it that writes the
// background sound's plays and stops into the driver's list.
class SoundWitness final : public IViewCenter {
public:
    SoundWitness(IViewCenter* view, std::vector<std::string>& sounds) : m_pView(view), m_Sounds(sounds) {}
    // Writes the name down before handing the message on, so the list holds the request whatever
    // the view center answers. The type is compared first because static_cast does not check the
    // class itself.
    bool OnMessage(Framework::System::IMessage* message) override
    {
        if (message->GetType() == CSoundPlayMsg::kType)
            m_Sounds.push_back("play " + static_cast<const CSoundPlayMsg*>(message)->m_strName);
        else if (message->GetType() == CSoundStopMsg::kType)
            m_Sounds.push_back("stop " + static_cast<const CSoundStopMsg*>(message)->m_strName);
        // Without a view the message counts as not taken.
        return m_pView != nullptr && m_pView->OnMessage(message);
    }
    void RenderFrame() override
    {
        if (m_pView != nullptr)
            m_pView->RenderFrame();
    }

private:
    // Owns the view center passed in as a raw pointer, so deleting the witness deletes both.
    std::unique_ptr<IViewCenter> m_pView;
    std::vector<std::string>& m_Sounds;
};

// The main loop's parts: the program's own, the view center behind the sound witness, no sound
// manager (the road plays nothing), and the model center over the road's parts.
class Driver::LoopParts final : public Framework::Controller::Process::Provider::Parts {
public:
    explicit LoopParts(std::vector<std::string>& sounds) : m_Sounds(sounds) {}
    IViewCenter* CreateViewCenter() override { return new SoundWitness(Parts::CreateViewCenter(), m_Sounds); }
    // The provider is given the address of m_Center, a member here, so these parts have to outlive
    // the loop. Driver declares m_pLoopParts before m_pProcess, so the process is destroyed first.
    IModelCenter* CreateModelCenter() override { return new Model::Center::Provider(&m_Center); }
    IMssMgr* CreateSoundManager() override { return nullptr; }

private:
    std::vector<std::string>& m_Sounds;
    RoadCenterParts m_Center;
};

// The order matters: the native sockets go in before the servers listen, and the server lists are
// written after that, since they name the ports. If no folder can be made, m_pData stays null, the
// servers do not listen and Start returns false.
Driver::Driver(Platform::MemoryBackend& backend, const std::string& parent) : m_Backend(backend)
{
    Platform::InstallSocketBackend(Platform::CreateNativeSocketBackend());
    // mkdtemp replaces the six X's in the string itself, so pattern holds the real folder name
    // afterwards. The slash added to it below is the ending Installation requires of its root.
    std::string pattern = (std::filesystem::path(parent) / "talmire-road-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "no installation folder could be made under " << parent;
        return;
    }
    m_pData = std::make_unique<Installation>(pattern + "/");
    // The road looks at the wait for entry and at the requests' bytes.
    game.holdEntrance = true;
    login.Peer().keepReceived = true;
    game.Peer().keepReceived = true;
    login.startMap = Installation::kMap;
    EXPECT_TRUE(login.Listen());
    EXPECT_TRUE(game.Listen());
    EXPECT_NE(login.Peer().Port(), 0);
    EXPECT_NE(game.Peer().Port(), 0);
    m_pData->Write(login.Peer().Port(), game.Peer().Port());
    for (const auto& [name, text] : EffectTable())
        m_pData->WriteFile("Data/Shader/" + name, text);
    m_Backend.SetModulePath(m_pData->Root() + "bin/talmire");
}

// Stops the loop and kernel while their sockets and files are still in place. The error_code
// overload keeps a failed removal from throwing out of the destructor.
Driver::~Driver()
{
    Stop();
    Platform::InstallMemorySocketBackend();
    if (m_pData != nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(m_pData->Root(), ignored);
    }
}

// Call it on a new or stopped driver: the parts are replaced before the kernel and loop that were
// given their addresses. A kernel that does not start stays in m_pKernel for Stop to take down.
bool Driver::Start()
{
    if (m_pData == nullptr)
        return false;
    m_pKernelParts = std::make_unique<RecordingParts>(kernelLog);
    m_pKernel = std::make_unique<CDriverKernel>(m_pKernelParts.get());
    m_pKernel->StartUp(0);
    if (!m_pKernel->IsStarted())
        return false;
    m_pLoopParts = std::make_unique<LoopParts>(sounds);
    m_pProcess = std::make_unique<Framework::Controller::Process::Provider>(m_pLoopParts.get());
    m_pProcess->Init();
    // The scene right after Init opens this run's entries. Nothing clears the list on a restart,
    // so it continues from the run before.
    m_Scenes.push_back(SceneName());
    return true;
}

void Driver::StopLoop() { m_pProcess.reset(); }

void Driver::Stop()
{
    StopLoop();
    // A repeated Stop ends here, as when the destructor follows a test's own call.
    if (m_pKernel == nullptr)
        return;
    // The program's window outlives its kernel, as a process's does until it ends: it goes with
    // the kernel here, so that a next start makes its window and device afresh.
    const Platform::WindowHandle window = m_pKernel->GetMainWindow();
    // The window handle is read before this line because the kernel that answers for it is gone
    // afterwards.
    m_pKernel.reset();
    Platform::DestroyWindow(window);
}

// The loop runs before the servers, so a request it sends can be answered in the same pass and
// read in the next. After a quit or StopLoop the clock and the servers still step; only the loop
// is left out.
void Driver::Pass(std::uint32_t elapsed)
{
    m_Backend.Advance(elapsed);
    m_dwNow += elapsed;
    if (m_pProcess != nullptr && !m_pProcess->HasQuit())
        m_pProcess->RunOnce();
    login.Step(1);
    game.Step(1);
    // Compares with the last entry only: scenes found as "", A, A, B, A are kept as "", A, B, A.
    if (m_pProcess != nullptr) {
        const std::string scene = SceneName();
        if (m_Scenes.empty() || m_Scenes.back() != scene)
            m_Scenes.push_back(scene);
    }
}

// The condition is tested before each pass and once more after the last, so passes = 3 gives up to
// four tests and passes = 0 just one. The default 1000 passes of 100 ms cover 100 seconds of the
// in-memory clock.
bool Driver::RunUntil(const std::function<bool()>& done, int passes)
{
    for (int pass = 0; pass < passes; ++pass) {
        if (done())
            return true;
        Pass();
    }
    return done();
}

bool Driver::HasQuit() const { return m_pProcess != nullptr && m_pProcess->HasQuit(); }

Model::Connect::Memento& Driver::Connection() { return PlayerHands::Connection(); }

std::string Driver::SceneName() { return PlayerHands::SceneName(); }

Framework::UIHandler::Handler::Login::LoginWnd* Driver::LoginWindow()
{
    // Lets a test ask before the model exists, since Connection needs the instance.
    if (Model::IConnect::ms_pInstance == nullptr)
        return nullptr;
    // A missing scene and one of another class both give null here, as dynamic_cast passes null
    // through.
    const auto* scene = dynamic_cast<const CLoginScene*>(Connection().FindScene("SceneLogin"));
    return scene != nullptr ? scene->GetLoginWnd() : nullptr;
}

Framework::UI::IUIHandler* Driver::OpenWindow(std::int32_t windowId) { return PlayerHands::OpenWindow(windowId); }

bool Driver::Click(Framework::UI::IUIHandler* handler, const std::string& button) { return PlayerHands::Click(handler, button); }

bool Driver::Type(Framework::UI::IUIHandler* handler, const std::string& edit, const std::string& text)
{
    return PlayerHands::Type(handler, edit, text);
}

void Driver::PressKey(std::uint32_t key) { PlayerHands::PressKey(key); }

// Looks the panel up by the composite's id and collects it into a frame of its own, so no renderer
// or pass is involved. An unknown id or a doll that is not a CPanel gives no value.
std::optional<SPanelInstance> Driver::DrawnPanel(const Framework::UI::IControl::IComposite& composite)
{
    auto* dolls = Framework::DollStage::IDoll::IReference::ms_pInstance;
    auto* panel = dolls != nullptr ? dynamic_cast<Framework::DollStage::Doll::CPanel*>(dolls->Find(static_cast<std::uint32_t>(composite.GetId())))
                                   : nullptr;
    if (panel == nullptr)
        return std::nullopt;
    SFrameDescription frame;
    panel->Collect(0, frame);
    // Only the first collected panel is looked at, and one marked invisible counts as drawing
    // nothing.
    if (frame.panels.empty() || frame.panels.front().visible == 0)
        return std::nullopt;
    return frame.panels.front();
}

} // namespace Road
