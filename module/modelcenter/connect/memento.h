#pragma once
// The record behind the connection model: the states, the scenes, the command queue, the message
// and loading windows and the received-packet queue, with the session facts that the login and
// the check-out gave. It hands each message to the running command, the current state, the packet
// queue and the current scene, in that order.
//
// The password never lives here: the login command keeps it only until its request is built.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/modelcenter/connect/iconnect.h"
#include "module/modelcenter/connect/packetqueue.h"

class ISceneModel;
namespace Framework::UIHandler::Handler::Login {
class MessageWnd;
}
namespace Framework::UIHandler::Handler::Loading {
class LoadingWnd;
}

namespace Model::Connect {

class Memento {
public:
    using ICommand = IState::ICommand;

    // The console word that cancels the wait in front of the game server.
    static constexpr const char* kCancelWait = "cancel_wait";
    // The user number's field: 14 characters and the terminator.
    static constexpr std::size_t kUserNumberSize = 15;

    // Everything empty, both group bytes 255; the seven states and eight scenes made, "SceneInit"
    // shown, both windows hidden, the packet queue made and "cancel_wait" registered.
    Memento();
    // Unregisters "cancel_wait", leaves the current scene, gives the character back and deletes
    // everything it owns.
    ~Memento();
    Memento(const Memento&) = delete;
    Memento& operator=(const Memento&) = delete;

    // The message entry: polls the command, then offers the message to the current command, the
    // current state, the packet queue, the current scene and the loading window until one takes
    // it; a tick closes the message window at its deadline; a Tool message enters the tool. A
    // received packet of a game feature while the open connection is not the game server's is
    // taken, reported and left unhandled: nothing after the model sees it.
    bool OnMessage(Framework::System::IMessage* message);

    // Appends the command, which the queue owns from now on.
    void Enqueue(ICommand* command);
    // Deletes every queued command; the current one stays.
    void ClearQueue();
    // Makes the state current and calls its Enter.
    void SetState(IState* state);
    // The empty name leaves the current scene and shows none; an unknown name is traced and
    // changes nothing; otherwise the current scene is left and the named one entered.
    void SelectSceneByName(const std::string& name);
    // Shows the message window with the text until the deadline (game milliseconds, 0: until
    // hidden).
    void ShowMessage(const std::string& text, std::uint32_t deadline);
    // Hides the message window and clears the deadline.
    void HideMessage();
    // Back to the start of the login flow: the queue cleared (the current command deleted when
    // asked), Disconnect queued when connected, then ChangeState to NotConnected; no scene, no
    // character, the session flags cleared, the packet queue off and emptied.
    void Reset(bool deleteCurrent);
    // Shows {200, 200} for 3000 ms and quits.
    void FatalQuit(bool deleteCurrent);
    // Quits at once.
    void Quit(bool deleteCurrent);
    // Enters the Tool state with the scene of the name; the connection is closed first.
    void EnterTool(const std::string& scene);
    // Queues the logo and then NotConnected.
    void Start();
    // Writes the status to the debug trace; the serial key and session server id only as "set" or
    // "unset".
    void Dump() const;

    // The text table's text of the type, category and code; empty without a text table.
    static std::string Text(std::int32_t type, std::uint16_t category, std::uint16_t code);

    // The map index of the current character's information record; 0 without a character.
    std::uint16_t MapIndex() const;

    // The current character, given back to the PC factory after its Reset; none afterwards.
    void ReleaseCharacter();

    // Read-only views for the states, the commands and the tests.
    IState* GetState() const { return m_pState; }
    ICommand* GetCommand() const { return m_pCommand.get(); }
    std::size_t QueuedCount() const { return m_Queue.size(); }
    ISceneModel* GetScene() const { return m_pScene; }
    ISceneModel* FindScene(const std::string& name) const;
    std::uint32_t GetDeadline() const { return m_dwDeadline; }
    Framework::UIHandler::Handler::Login::MessageWnd& GetMessageWnd() { return *m_pMessageWnd; }
    Framework::UIHandler::Handler::Loading::LoadingWnd& GetLoadingWnd() { return *m_pLoadingWnd; }
    Framework::Model::Connect::PacketQueue& GetPacketQueue() { return m_PacketQueue; }

    // The session facts, set by the states and commands.
    std::uint32_t m_dwProcedure = kProcedureNone;
    ConnectKind m_eConnectKind = ConnectKind::NONE;
    std::uint32_t m_dwAddress = 0;  // network order
    std::uint16_t m_wPort = 0;      // host order
    IConnect::ServerSelection m_Selection;
    std::string m_strUserId;
    std::uint32_t m_dwSerialKey = 0;
    std::uint32_t m_dwSessionServerId = 0;
    char m_szUserNumber[kUserNumberSize] = {};
    std::uint8_t m_byLoginFlag = 0;
    std::string m_strCharacterName;
    std::uint32_t m_dwPrivilege = IConnect::kOrdinary;
    Framework::Creature::IPC* m_pCharacter = nullptr;  // the PC factory's

private:
    // Starts the queued commands when nothing runs or the current command is done; hands a failed
    // one to the state.
    void PollCommand();
    // Deletes the current command, then starts queued commands until one stays current.
    void RunCommands();

    IState* m_pState = nullptr;
    ISceneModel* m_pScene = nullptr;
    std::unique_ptr<Framework::UIHandler::Handler::Login::MessageWnd> m_pMessageWnd;
    std::unique_ptr<Framework::UIHandler::Handler::Loading::LoadingWnd> m_pLoadingWnd;
    Framework::Model::Connect::PacketQueue m_PacketQueue;
    std::map<std::string, std::unique_ptr<ISceneModel>> m_Scenes;
    std::vector<std::unique_ptr<IState>> m_States;
    std::unique_ptr<ICommand> m_pCommand;
    std::deque<std::unique_ptr<ICommand>> m_Queue;
    std::uint32_t m_dwDeadline = 0;
};

} // namespace Model::Connect
