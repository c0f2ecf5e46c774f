/*
 * Drives the connection flow and owns what it works with: states, scenes, the command queue and
 * two windows. Each message first polls the current command, then goes to the command, the state,
 * the packet queue, the scene and the loading window in turn until one takes it. Finished commands
 * make way for the next in the queue, failed ones are handed to the current state. Reset,
 * FatalQuit, Quit and EnterTool replace the queue with a new sequence, which starts on a later
 * poll.
 */
#include "module/modelcenter/connect/memento.h"

#include "module/controller/message/packetmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/stringrep.h"
#include "module/modelcenter/connect/command/local.h"
#include "module/modelcenter/connect/state/states.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/system/console/commandfilter.h"
#include "module/system/util/util.h"
#include "module/uihandler/handler/loading/loadingwnd.h"
#include "module/uihandler/handler/login/loginwnd.h"
#include "share/logicobject/creature/ipc.h"
#include "share/packet/catalogue.h"

namespace Model::Connect {

namespace Command = State::Command;

namespace {

const char* KindWord(ConnectKind kind)
{
    switch (kind) {
    case ConnectKind::NONE: return "NONE";
    case ConnectKind::LOGIN: return "LOGIN";
    case ConnectKind::GAME: return "GAME";
    }
    return "Invalid";
}

ICommandFilter* CommandFilter()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

// True for a received packet of a game feature that arrived on a connection other than the game
// server's; it is reported.
bool IsStrayGamePacket(const Framework::System::IMessage& message, ConnectKind kind)
{
    if (kind == ConnectKind::GAME || message.GetType() != CReceivePacketMsg::kType)
        return false;
    const std::uint32_t opcode = static_cast<const CReceivePacketMsg&>(message).m_dwOpcode;
    if (!E_PACKETSERVICE::IsGameFeature(opcode))
        return false;
    Util::FormatDebug("    >> packet 0x%08X of a game feature on the %s connection dropped\n", opcode, KindWord(kind));
    return true;
}

} // namespace

Memento::Memento()
{
    m_States.emplace_back(new State::NotConnected());
    m_States.emplace_back(new State::NotLogined());
    m_States.emplace_back(new State::Logined());
    m_States.emplace_back(new State::Checkouted());
    m_States.emplace_back(new State::Playing());
    m_States.emplace_back(new State::Tool());
    m_States.emplace_back(new State::Closing());

    std::unique_ptr<ISceneModel> scenes[] = {
        std::make_unique<CInitScene>(),        std::make_unique<CLoginScene>(),   std::make_unique<CCharSelectScene2>(),
        std::make_unique<CCharCreateScene2>(), std::make_unique<CPregameScene>(), std::make_unique<CGameScene2>(),
        std::make_unique<CMapToolScene>(),     std::make_unique<CCharViewScene>(),
    };
    for (std::unique_ptr<ISceneModel>& scene : scenes) {
        const std::string name = scene->GetName();
        m_Scenes.emplace(name, std::move(scene));
    }
    // The lookup needs the scenes registered above. The windows do not exist yet while this scene
    // enters, and ShowMessage does nothing until the message window is made below.
    SelectSceneByName("SceneInit");

    m_pMessageWnd = std::make_unique<Framework::UIHandler::Handler::Login::MessageWnd>();
    m_pLoadingWnd = std::make_unique<Framework::UIHandler::Handler::Loading::LoadingWnd>();
    m_pMessageWnd->Show(false);
    m_pLoadingWnd->Show(false);
    if (ICommandFilter* filter = CommandFilter())
        filter->Register(kCancelWait, 0, 0, "");
}

Memento::~Memento()
{
    if (ICommandFilter* filter = CommandFilter())
        filter->Unregister(kCancelWait);
    // The scene leaves while the character, the commands and the windows still exist.
    if (m_pScene != nullptr)
        m_pScene->Leave();
    m_pScene = nullptr;
    ReleaseCharacter();
    // The commands first: they may hold windows of their own.
    m_Queue.clear();
    m_pCommand.reset();
    m_pLoadingWnd.reset();
    m_pMessageWnd.reset();
    m_Scenes.clear();
    m_pState = nullptr;
    m_States.clear();
}

std::string Memento::Text(std::int32_t type, std::uint16_t category, std::uint16_t code)
{
    return Framework::DriverKernel::Table::FindText(type, category, code);
}

bool Memento::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr)
        return false;
    // Polling comes before the message is offered, so a command whose end is reported no longer
    // sees it, while one started by this poll can already take it.
    PollCommand();
    if (IsStrayGamePacket(*message, m_eConnectKind))
        return true;
    if (m_pCommand != nullptr && m_pCommand->OnMessage(message, *this))
        return true;
    if (m_pState != nullptr && m_pState->OnMessage(message, *this))
        return true;
    if (m_PacketQueue.OnMessage(message))
        return true;
    if (m_pScene != nullptr && m_pScene->OnMessage(message))
        return true;
    if (m_pLoadingWnd->OnMessage(message))
        return true;
    switch (message->GetType()) {
    case CTimeMsg::kType: {
        // With a deadline of 5000, a time of 4990 gives -10 and the message stays, 5000 gives 0
        // and hides it. This holds across the clock's wrap: deadline 10 and time 0xFFFFFFF0 give
        // -26. A deadline of 0 means none.
        const std::uint32_t now = static_cast<const CTimeMsg*>(message)->m_dwGameTime;
        // The deadline is reached when it lies no further ahead than half the clock's range.
        if (m_dwDeadline != 0 && static_cast<std::int32_t>(now - m_dwDeadline) >= 0)
            HideMessage();
        return false;
    }
    case Model::Message::State::Tool::kType:
        EnterTool(static_cast<const Model::Message::State::Tool*>(message)->m_strScene);
        return true;
    default:
        return false;
    }
}

void Memento::PollCommand()
{
    if (m_pCommand == nullptr) {
        RunCommands();
        return;
    }
    const std::uint32_t result = m_pCommand->GetResult(*this);
    switch (result) {
    case kRunning:
        return;
    case kDone:
        RunCommands();
        return;
    case kFailed:
    case kTimedOut: {
        // Out of the current place first, so a Reset that deletes the current command finds none.
        const std::unique_ptr<ICommand> failed = std::move(m_pCommand);
        // Commands queued by the state start on the next poll, which finds no current command.
        if (m_pState != nullptr)
            m_pState->OnCommandFailed(*failed, *this);
        return;
    }
    default:
        Util::FormatDebug("Invalid Result %s(%d)", __FILE__, __LINE__);
        return;
    }
}

// Starts queued commands in order until one stays current. A command becomes m_pCommand before its
// Start runs. One that fails in Start also returns false, so it stays current and its failure is
// found by the next poll.
void Memento::RunCommands()
{
    m_pCommand.reset();
    while (!m_Queue.empty()) {
        m_pCommand = std::move(m_Queue.front());
        m_Queue.pop_front();
        if (!m_pCommand->Start(*this))
            return;
        m_pCommand.reset();
    }
}

// Takes ownership of the command; null is ignored.
void Memento::Enqueue(ICommand* command)
{
    if (command != nullptr)
        m_Queue.emplace_back(command);
}

void Memento::ClearQueue() { m_Queue.clear(); }

// The new state is stored before its Enter runs. Setting the current state again runs Enter again.
void Memento::SetState(IState* state)
{
    m_pState = state;
    if (m_pState != nullptr)
        m_pState->Enter(*this);
}

ISceneModel* Memento::FindScene(const std::string& name) const
{
    const auto found = m_Scenes.find(name);
    return found != m_Scenes.end() ? found->second.get() : nullptr;
}

// An empty name leaves the current scene and selects none; an unknown one is only traced and keeps
// the current scene. Selecting the scene already shown makes it leave and enter again.
void Memento::SelectSceneByName(const std::string& name)
{
    if (name.empty()) {
        if (m_pScene != nullptr)
            m_pScene->Leave();
        m_pScene = nullptr;
        return;
    }
    ISceneModel* scene = FindScene(name);
    if (scene == nullptr) {
        Util::FormatDebug("Select Invalid Scene %s(%d)", __FILE__, __LINE__);
        return;
    }
    if (m_pScene != nullptr)
        m_pScene->Leave();
    m_pScene = scene;
    m_pScene->Enter();
}

void Memento::ShowMessage(const std::string& text, std::uint32_t deadline)
{
    if (m_pMessageWnd == nullptr)
        return;
    m_pMessageWnd->SetMessage(text);
    m_pMessageWnd->Show(true);
    m_dwDeadline = deadline;
}

void Memento::HideMessage()
{
    if (m_pMessageWnd != nullptr)
        m_pMessageWnd->Show(false);
    m_dwDeadline = 0;
}

std::uint16_t Memento::MapIndex() const
{
    const Framework::Creature::Info* info = m_pCharacter != nullptr ? m_pCharacter->GetInfo() : nullptr;
    return info != nullptr ? info->stRecord.MAPINDEX : 0;
}

// The 1 matches the one passed to Create in Lock::OnCharacterInfo. The pointer is nulled at the
// end, so a repeated call returns at the first check.
void Memento::ReleaseCharacter()
{
    if (m_pCharacter == nullptr)
        return;
    m_pCharacter->Reset();
    if (Framework::Creature::IPC::IFactory::ms_pInstance != nullptr)
        Framework::Creature::IPC::IFactory::ms_pInstance->Release(1, m_pCharacter);
    m_pCharacter = nullptr;
}

// Scene, character and packet queue are dealt with at once, while the disconnect and the state
// change wait in the queue. Clearing must come before the new commands are queued, or it would
// remove them. Without deleteCurrent the running command stays, and the new sequence starts only
// after it has ended.
void Memento::Reset(bool deleteCurrent)
{
    HideMessage();
    ClearQueue();
    if (deleteCurrent)
        m_pCommand.reset();
    if (m_eConnectKind != ConnectKind::NONE)
        Enqueue(new Command::Disconnect());
    Enqueue(new Command::ChangeState(State::NotConnected::ms_pInstance));
    m_dwProcedure = kProcedureNone;
    m_byLoginFlag = 0;
    m_dwPrivilege = IConnect::kOrdinary;
    SelectSceneByName("");
    ReleaseCharacter();
    m_PacketQueue.Off();
    m_PacketQueue.Clear();
}

void Memento::FatalQuit(bool deleteCurrent)
{
    ClearQueue();
    if (deleteCurrent)
        m_pCommand.reset();
    Enqueue(new Command::ChangeState(State::Closing::ms_pInstance));
    // OpenMessage and Wait get the same 3000, so look at both when changing one.
    Enqueue(new Command::OpenMessage({200, 200}, 3000));
    Enqueue(new Command::Wait(3000));
    Enqueue(new Command::QuitProgram());
    m_dwProcedure = kQuitting;
}

// Unlike FatalQuit this queues no state change, message or wait, so the current state stays until
// the program quits.
void Memento::Quit(bool deleteCurrent)
{
    ClearQueue();
    if (deleteCurrent)
        m_pCommand.reset();
    Enqueue(new Command::QuitProgram());
    m_dwProcedure = kQuitting;
}

// The current command is always dropped. Unlike in Reset, the old scene stays selected until the
// queued SelectScene runs, and the character is not released here.
void Memento::EnterTool(const std::string& scene)
{
    ClearQueue();
    m_pCommand.reset();
    if (m_eConnectKind != ConnectKind::NONE)
        Enqueue(new Command::Disconnect());
    Enqueue(new Command::ChangeState(State::Tool::ms_pInstance));
    Enqueue(new Command::SelectScene(scene));
    m_dwProcedure = kProcedureNone;
}

// Only queues the two steps; the logo begins with the next poll that finds no command running.
void Memento::Start()
{
    Enqueue(new Command::Logo());
    Enqueue(new Command::ChangeState(State::NotConnected::ms_pInstance));
}

void Memento::Dump() const
{
    Util::FormatDebug("    -- Status --");
    Util::FormatDebug("    Connect : %s", KindWord(m_eConnectKind));
    // The trace tells only whether the key and the session id are set, not their values.
    Util::FormatDebug("    SerialKey : %s", m_dwSerialKey != 0 ? "set" : "unset");
    Util::FormatDebug("    SessionServer ID : %s", m_dwSessionServerId != 0 ? "set" : "unset");
    Util::FormatDebug("    CharacterName : %s", m_strCharacterName.c_str());
}

} // namespace Model::Connect
