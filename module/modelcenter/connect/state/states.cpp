/*
 * Drives a session from login through character selection to the game and back. The states do
 * little work themselves: a message makes them fill the memento's command queue, which runs later,
 * step by step. A failed command is handed to the state current at that moment, so the place of
 * each ChangeState in a sequence decides who handles the failure of the steps after it. The
 * handler then picks the recovery by m_dwProcedure, which tells whether the sequence was entering,
 * returning or quitting.
 */
#include "module/modelcenter/connect/state/states.h"

#include "module/controller/message/networkmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/gamehandler/process.h"
#include "module/modelcenter/connect/command/request.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/model2/gamefield/mapopen.h"
#include "module/modelcenter/server/iserverlist.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "module/uihandler/handlers.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/creature/ipc.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"

namespace Model::Connect::State {

namespace Cmd = Command;
namespace StateMsg = Model::Message::State;
namespace SceneMsg = Model::Message::Scene;
using Disconnected = Controller::Message::Network::Disconnected;

namespace {

// Puts the character at its new place, direction 0, standing there from now on the server's
// clock with the weapon style of its current action.
void PlaceCharacter(Framework::Creature::IPC* character, const StateMsg::ChangeMap& change)
{
    if (character == nullptr)
        return;
    // The first argument packs x into the high 16 bits and the map index into the low ones: x 100
    // on map 3 gives 100 * 65536 + 3 = 6553603.
    character->SetLocation(static_cast<std::uint32_t>(change.m_wX) << 16 | change.m_wMapIndex, change.m_wY, 0);
    auto* actions = character->GetArticleOf<Framework::Article::IAction::IManager>();
    // Without a running action the character has its new location but gets no stand action.
    if (actions == nullptr || actions->GetAction() == nullptr)
        return;
    Framework::Article::IAction& action = *actions->GetAction();
    Packet::ActionRecord stand;
    stand.SetTime(Clock::ServerTime());
    stand.SetPosition(Packet::EncodeCellPosition(change.m_wX, change.m_wY, 0));
    // The argument is copied from the old record before SetAction puts the new one in place.
    stand.SetArgument(action.GetActionRecord().GetArgument());
    stand.SetType(Packet::ActionType::STAND);
    action.SetAction(stand);
}

} // namespace

namespace {

// The display time of an error shown by a state.
constexpr std::uint32_t kErrorTime = 3000;

// Null when there is no login server list or it has no server to give; callers must test for it
// before they queue a Connect.
const Framework::Model::Server::ILogin::Record* PickLoginServer(std::uint8_t listGroup)
{
    using Framework::Model::Server::ILogin;
    return ILogin::ms_pInstance != nullptr ? ILogin::ms_pInstance->PickServer(listGroup) : nullptr;
}

// The lost connection in NotLogined and Logined: back to the login scene with {200, 200}.
void LoseConnection(Memento& memento)
{
    // The link is already gone, so the kind is cleared before Reset, which queues a Disconnect
    // while connected. The message has to come after Reset, which empties the queue.
    memento.m_eConnectKind = ConnectKind::NONE;
    memento.Reset(true);
    memento.Enqueue(new Cmd::OpenMessage({200, 200}, kErrorTime));
}

void TraceOdd() { Util::FormatDebug("    _ERROR_ : 이상현상!!!!"); }

} // namespace

// Runs on each entry, so a finished, failed or lost session clears the pending flag here and the
// next login is accepted. The scene is appended, so it comes after anything the caller queued
// behind the state change.
void NotConnected::Enter(Memento& memento)
{
    m_byLoginPending = 0;
    memento.Enqueue(new Cmd::SelectScene("SceneLogin"));
    memento.m_dwProcedure = kProcedureNone;
    Util::FormatDebug("[[ NOTCONNECTED ]] Start");
}

bool NotConnected::OnMessage(Framework::System::IMessage* message, Memento& memento)
{
    if (message == nullptr || message->GetType() != StateMsg::Login::kType)
        return false;
    auto* login = static_cast<StateMsg::Login*>(message);
    // A second login message while one is under way is swallowed, so it can't clear the queue of
    // the running one. Its password is wiped all the same.
    if (m_byLoginPending != 0) {
        login->WipePassword();
        return true;
    }
    // The server is chosen by the list group; the selected group is just remembered in
    // m_Selection.
    const auto* server = PickLoginServer(login->m_byListGroup);
    memento.m_Selection = {login->m_bySelectedGroup, login->m_byListGroup};
    memento.m_strUserId = login->m_szUserId;
    memento.ClearQueue();
    // Every way out of this method with a login message wipes its password. Here the error is
    // queued after Reset, which would otherwise drop it.
    if (server == nullptr) {
        login->WipePassword();
        memento.Reset(false);
        memento.Enqueue(new Cmd::OpenMessage({200, 101}, kErrorTime));
        return true;
    }
    const auto delay = static_cast<std::uint32_t>(System::RandomBelow(1000));
    // Stays set through the whole login; a failure in this state or the next Enter clears it.
    m_byLoginPending = 1;
    memento.Enqueue(new Cmd::OpenMessage({100, 2}, 0));
    memento.Enqueue(new Cmd::Wait(delay));
    memento.Enqueue(new Cmd::Connect(ConnectKind::LOGIN, server->dwAddress, server->wPort));
    // Up to here a failure, such as a refused connection, is reported to NotConnected. From here
    // on NotLogined gets it and has a connection to close.
    memento.Enqueue(new Cmd::ChangeState(NotLogined::ms_pInstance));
    memento.Enqueue(new Cmd::OpenMessage({100, 3}, 0));
    // The command has to be built before the wipe on the next line, since it takes the password
    // from the message.
    memento.Enqueue(new Cmd::Login(memento.m_strUserId, login->m_szPassword));
    login->WipePassword();
    memento.Enqueue(new Cmd::OpenMessage({100, 4}, 0));
    memento.Enqueue(new Cmd::AdultDisplay(2000));
    // Reached after Login has succeeded; the steps behind it just tidy the window and show the
    // character selection.
    memento.Enqueue(new Cmd::ChangeState(Logined::ms_pInstance));
    memento.Enqueue(new Cmd::CloseMessage());
    memento.Enqueue(new Cmd::SelectScene("SceneCharSelect"));
    // Nothing queued has run yet, so the procedure is in place before the first step can fail.
    memento.m_dwProcedure = kEntering;
    return true;
}

// Clears the rest of the sequence first, since its later steps rely on the one that failed.
void NotConnected::OnCommandFailed(ICommand& command, Memento& memento)
{
    memento.ClearQueue();
    switch (memento.m_dwProcedure) {
    // The wait or the connection failed while the state was still this one, so no state change is
    // needed: dropping the pending flag is enough to let the user try again.
    case kEntering:
        m_byLoginPending = 0;
        memento.Enqueue(new Cmd::OpenMessage(command.GetError(), kErrorTime));
        Util::FormatDebug("    _DISPLAY_ : 서버 접속 실패!!!!");
        return;
    case kQuitting:
        memento.Quit(false);
        return;
    default:
        TraceOdd();
        return;
    }
}

void NotLogined::Enter(Memento&) { Util::FormatDebug("[[ NOTLOGINED ]] Start"); }

// Takes nothing but the lost connection; other messages go on to the packet queue and the scene.
bool NotLogined::OnMessage(Framework::System::IMessage* message, Memento& memento)
{
    if (message == nullptr || message->GetType() != Disconnected::kType)
        return false;
    LoseConnection(memento);
    return true;
}

void NotLogined::OnCommandFailed(ICommand& command, Memento& memento)
{
    memento.ClearQueue();
    switch (memento.m_dwProcedure) {
    // The login was turned down with the connection still open. The error is shown first, then the
    // link is closed, and the change to NotConnected clears the pending flag through its Enter.
    case kEntering:
        memento.Enqueue(new Cmd::OpenMessage(command.GetError(), kErrorTime));
        memento.Enqueue(new Cmd::Disconnect());
        memento.Enqueue(new Cmd::ChangeState(NotConnected::ms_pInstance));
        return;
    case kReturning:
        Util::FormatDebug("    _DISPLAY_ : disconnect 실패!!!!");
        memento.Reset(true);
        return;
    case kQuitting:
        memento.Quit(false);
        return;
    default:
        TraceOdd();
        memento.Reset(true);
        return;
    }
}

void Logined::Enter(Memento&) { Util::FormatDebug("[[ LOGINED ]] Start"); }

bool Logined::OnMessage(Framework::System::IMessage* message, Memento& memento)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case StateMsg::Checkout::kType: {
        const auto* checkout = static_cast<const StateMsg::Checkout*>(message);
        using Framework::Model::Server::IChannel;
        // The key joins the list group chosen at login with the channel number from the message.
        const IChannel::Record* channel =
            IChannel::ms_pInstance != nullptr
                ? IChannel::ms_pInstance->Find({memento.m_Selection.byListGroup, checkout->m_byChannel})
                : nullptr;
        memento.ClearQueue();
        // Nothing has been sent yet, so the state and scene stay and the user can choose another
        // channel.
        if (channel == nullptr) {
            memento.Enqueue(new Cmd::OpenMessage({200, 101}, kErrorTime));
            memento.m_dwProcedure = kProcedureNone;
            return true;
        }
        memento.Enqueue(new Cmd::Checkout(checkout->m_strName));
        // Comes before the Disconnect because the character is checked out by now: if leaving the
        // login server or reaching the game server fails, Checkouted knows how to check it in
        // again.
        memento.Enqueue(new Cmd::ChangeState(Checkouted::ms_pInstance));
        memento.Enqueue(new Cmd::Disconnect());
        memento.Enqueue(new Cmd::SelectScene(""));
        memento.Enqueue(new Cmd::Connect(ConnectKind::GAME, channel->dwAddress, channel->wPort));
        memento.Enqueue(new Cmd::CloseMessage());
        // From here to EndPacketQueuing received packets are held, so those that arrive before the
        // game scene exists reach it afterwards. The running command and the state are still
        // offered each message before the queue.
        memento.Enqueue(new Cmd::StartPacketQueuing());
        memento.Enqueue(new Cmd::Lock());
        // Lock before this line still fails into Checkouted, which checks in again; WaitEnter and
        // the preload fail into Playing.
        memento.Enqueue(new Cmd::ChangeState(Playing::ms_pInstance));
        memento.Enqueue(new Cmd::WaitEnter());
        memento.Enqueue(new Cmd::PreloadMapRes());
        memento.Enqueue(new Cmd::SelectScene("SceneGame2"));
        memento.Enqueue(new Cmd::EndPacketQueuing());
        memento.m_dwProcedure = kEntering;
        return true;
    }
    // Appends without clearing the queue, so commands already waiting run first. A failed Logout
    // is reported to Logined, a failed Disconnect to NotLogined.
    case StateMsg::Logout::kType:
        memento.Enqueue(new Cmd::SelectScene("SceneLogin"));
        memento.Enqueue(new Cmd::Logout());
        memento.Enqueue(new Cmd::ChangeState(NotLogined::ms_pInstance));
        memento.Enqueue(new Cmd::Disconnect());
        memento.Enqueue(new Cmd::ChangeState(NotConnected::ms_pInstance));
        memento.m_dwProcedure = kReturning;
        return true;
    case SceneMsg::CharCreate::kType:
    case SceneMsg::CharSelect::kType:
        // Drops waiting commands, so that a scene queued earlier can't replace the one asked for
        // now.
        memento.ClearQueue();
        memento.Enqueue(new Cmd::SelectScene(message->GetType() == SceneMsg::CharCreate::kType ? "SceneCharCreate"
                                                                                              : "SceneCharSelect"));
        memento.m_dwProcedure = kProcedureNone;
        return true;
    case Disconnected::kType:
        LoseConnection(memento);
        return true;
    default:
        return false;
    }
}

void Logined::OnCommandFailed(ICommand& command, Memento& memento)
{
    memento.ClearQueue();
    switch (memento.m_dwProcedure) {
    // The login connection is still the open one, so the user goes back to the character selection
    // with the error instead of logging in again.
    case kEntering:
        Util::FormatDebug("    _DISPLAY_ : Checkout 실패!!!!");
        memento.Enqueue(new Cmd::SelectScene("SceneCharSelect"));
        memento.Enqueue(new Cmd::OpenMessage(command.GetError(), kErrorTime));
        memento.m_dwProcedure = kProcedureNone;
        return;
    // Without a confirmed logout the session is given up: Reset queues the Disconnect and the way
    // back to NotConnected.
    case kReturning:
        Util::FormatDebug("    _WARNING_ : Logout 실패!!!!");
        memento.Reset(false);
        return;
    case kQuitting:
        memento.Quit(false);
        return;
    default:
        TraceOdd();
        memento.Reset(false);
        return;
    }
}

void Checkouted::Enter(Memento&) { Util::FormatDebug("[[ CHECKOUTED ]] Start"); }

// Neither in the character selection nor in the game, so a lost link leads back to the start of
// the login flow, here without a message.
bool Checkouted::OnMessage(Framework::System::IMessage* message, Memento& memento)
{
    if (message == nullptr || message->GetType() != Disconnected::kType)
        return false;
    memento.m_eConnectKind = ConnectKind::NONE;
    memento.Reset(true);
    return true;
}

void Checkouted::OnCommandFailed(ICommand& command, Memento& memento)
{
    memento.ClearQueue();
    switch (memento.m_dwProcedure) {
    case kEntering: {
        // StartPacketQueuing may already have run and its matching end was just cleared from the
        // queue, so holding has to be ended here.
        memento.Enqueue(new Cmd::EndPacketQueuing());
        memento.Enqueue(new Cmd::OpenMessage(command.GetError(), kErrorTime));
        const auto* server = PickLoginServer(memento.m_Selection.byListGroup);
        if (server == nullptr) {
            // Reset also empties the queue of the two commands above, so the user sees {200, 101}
            // instead of the command's own error.
            memento.Reset(false);
            memento.Enqueue(new Cmd::OpenMessage({200, 101}, kErrorTime));
            return;
        }
        // The kind tells how far the entry got. LOGIN means the old link is still open and neither
        // step is queued; NONE queues just the Connect; GAME queues both, Disconnect first.
        if (memento.m_eConnectKind == ConnectKind::GAME)
            memento.Enqueue(new Cmd::Disconnect());
        if (memento.m_eConnectKind != ConnectKind::LOGIN)
            memento.Enqueue(new Cmd::Connect(ConnectKind::LOGIN, server->dwAddress, server->wPort));
        memento.Enqueue(new Cmd::Checkin());
        memento.Enqueue(new Cmd::ChangeState(Logined::ms_pInstance));
        memento.Enqueue(new Cmd::SelectScene("SceneCharSelect"));
        // A failure on the way back then lands in the next case, which resets, rather than
        // starting this recovery again.
        memento.m_dwProcedure = kReturning;
        return;
    }
    // Also reached when a player leaving the game fails to get back to the login server or to
    // check in.
    case kReturning:
        Util::FormatDebug("    _WARNING_ : Checkining 실패!!!!");
        memento.Reset(false);
        memento.Enqueue(new Cmd::OpenMessage(command.GetError(), kErrorTime));
        return;
    case kQuitting:
        memento.Quit(false);
        return;
    default:
        TraceOdd();
        return;
    }
}

void Playing::Enter(Memento&) { Util::FormatDebug("[[ PLAYING ]] Start"); }

// Handles leaving the game, changing the map and losing the connection. The three ways of leaving
// share the steps up to Logined and differ in what follows.
bool Playing::OnMessage(Framework::System::IMessage* message, Memento& memento)
{
    if (message == nullptr)
        return false;
    const std::uint32_t type = message->GetType();
    switch (type) {
    case StateMsg::ExitProgram::kType:
    case StateMsg::Logout::kType:
    case StateMsg::CharSelect::kType: {
        // Looked up before anything is undone, since all three ways need the login server for the
        // check-in. Without one the session is reset to the login.
        const auto* server = PickLoginServer(memento.m_Selection.byListGroup);
        memento.ClearQueue();
        if (server == nullptr) {
            memento.Reset(false);
            memento.Enqueue(new Cmd::OpenMessage({200, 101}, kErrorTime));
            return true;
        }
        // Leaving can interrupt an entry whose own EndPacketQueuing was cleared; without this one,
        // packets would stay held.
        memento.Enqueue(new Cmd::EndPacketQueuing());
        memento.Enqueue(new Cmd::OpenMessage({100, 5}, 0));
        memento.Enqueue(new Cmd::UnloadMapRes());
        memento.Enqueue(new Cmd::SelectScene(""));
        // Runs while Playing is still current, so its failure comes to this state's handler; from
        // the next line on Checkouted answers for failures.
        memento.Enqueue(new Cmd::Unlock());
        memento.Enqueue(new Cmd::ChangeState(Checkouted::ms_pInstance));
        memento.Enqueue(new Cmd::Disconnect());
        memento.Enqueue(new Cmd::Connect(ConnectKind::LOGIN, server->dwAddress, server->wPort));
        memento.Enqueue(new Cmd::Checkin());
        memento.Enqueue(new Cmd::ChangeState(Logined::ms_pInstance));
        if (type == StateMsg::ExitProgram::kType) {
            memento.Enqueue(new Cmd::Logout());
            memento.Enqueue(new Cmd::ChangeState(NotLogined::ms_pInstance));
            memento.Enqueue(new Cmd::Disconnect());
            memento.Enqueue(new Cmd::OpenMessage({100, 6}, 0));
            memento.Enqueue(new Cmd::QuitProgram());
            // Each state along this path answers a failure under kQuitting with Quit(false), so
            // the program ends even if a server doesn't respond.
            memento.m_dwProcedure = kQuitting;
            return true;
        }
        // Logout goes all the way down to NotConnected, while the character selection stops at
        // Logined and keeps its login connection.
        if (type == StateMsg::Logout::kType) {
            memento.Enqueue(new Cmd::Logout());
            memento.Enqueue(new Cmd::ChangeState(NotLogined::ms_pInstance));
            memento.Enqueue(new Cmd::CloseMessage());
            memento.Enqueue(new Cmd::Disconnect());
            memento.Enqueue(new Cmd::ChangeState(NotConnected::ms_pInstance));
            memento.Enqueue(new Cmd::SelectScene("SceneLogin"));
        } else {
            memento.Enqueue(new Cmd::CloseMessage());
            memento.Enqueue(new Cmd::SelectScene("SceneCharSelect"));
        }
        memento.m_dwProcedure = kReturning;
        // Fresh windows and handler state for the next game, before any queued command runs.
        Framework::UIHandler::DestroyHandlers();
        Framework::UIHandler::CreateHandlers();
        Framework::GameHandler::RecreateAll();
        return true;
    }
    case StateMsg::ChangeMap::kType: {
        const auto& change = *static_cast<const StateMsg::ChangeMap*>(message);
        // A map the map list lacks could not be entered: the player stays where he is.
        if (!Framework::ModelCenter::Model2::GameField::IsListedMap(change.m_wMapIndex)) {
            Util::FormatDebug("ChangeMap refused: map %u is not in the map list", static_cast<unsigned>(change.m_wMapIndex));
            return true;
        }
        // Done at once, while the commands below wait in the queue, so the character already
        // stands at its new place when they run.
        PlaceCharacter(memento.m_pCharacter, change);
        // The queue stays and the procedure too; the game scene is left and entered again around
        // the preload.
        memento.Enqueue(new Cmd::EndPacketQueuing());
        // The old scene is left before holding starts again, and holding then spans unloading and
        // loading, so packets that arrive meanwhile go to the new scene.
        memento.Enqueue(new Cmd::SelectScene(""));
        memento.Enqueue(new Cmd::StartPacketQueuing());
        memento.Enqueue(new Cmd::UnloadMapRes());
        memento.Enqueue(new Cmd::PreloadMapRes());
        // Playing is current already; this just runs its Enter again, which writes a trace.
        memento.Enqueue(new Cmd::ChangeState(Playing::ms_pInstance));
        memento.Enqueue(new Cmd::SelectScene("SceneGame2"));
        memento.Enqueue(new Cmd::EndPacketQueuing());
        return true;
    }
    // In the other connected states a lost link leads back to the login; in the game it ends the
    // program.
    case Disconnected::kType:
        memento.FatalQuit(true);
        return true;
    default:
        return false;
    }
}

void Playing::OnCommandFailed(ICommand&, Memento& memento)
{
    memento.ClearQueue();
    switch (memento.m_dwProcedure) {
    // A cancelled wait is handled by posting a CharSelect message to this same state, so it takes
    // the normal way out with unlocking, check-in and the end of packet holding. A map change
    // keeps the procedure, so its failure comes here too while that is still kEntering.
    case kEntering:
        Util::FormatDebug("    Normal : 대기 취소!!!!");
        PostMessageToKernel(new StateMsg::CharSelect());
        return;
    case kReturning:
        Util::FormatDebug("    _Warning_ : Unlock 실패!!!!");
        memento.Reset(false);
        return;
    case kQuitting:
        memento.Quit(false);
        return;
    default:
        TraceOdd();
        memento.Reset(false);
        return;
    }
}

void Tool::Enter(Memento&) { Util::FormatDebug("[[ TOOL ]] Start"); }

bool Tool::OnMessage(Framework::System::IMessage* message, Memento& memento)
{
    if (message == nullptr)
        return false;
    switch (message->GetType()) {
    case StateMsg::LeaveTool::kType:
        // Drops what the tool still had waiting before the way back to NotConnected is queued.
        memento.ClearQueue();
        memento.Enqueue(new Cmd::ChangeState(NotConnected::ms_pInstance));
        memento.Enqueue(new Cmd::SelectScene("SceneInit"));
        memento.m_dwProcedure = kProcedureNone;
        return true;
    case StateMsg::ExitProgram::kType:
        // A tool's own exit: no server holds a session, so the program ends at once.
        memento.ClearQueue();
        memento.Enqueue(new Cmd::QuitProgram());
        memento.m_dwProcedure = kQuitting;
        return true;
    default:
        return false;
    }
}

// No session has to be undone, so the waiting commands are dropped and the tool stays open.
void Tool::OnCommandFailed(ICommand&, Memento& memento)
{
    memento.ClearQueue();
    TraceOdd();
}

} // namespace Model::Connect::State
