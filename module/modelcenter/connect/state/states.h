#pragma once
// The seven states of the connection flow. Each is the single registered instance of its class;
// the memento makes and owns them. A state queues the command sequence of a message from the
// windows or the network and decides what follows when a command of it fails: show the error, go
// back one step, reset to the login scene or quit.

#include <cstdint>

#include "module/modelcenter/connect/iconnect.h"

namespace Model::Connect::State {

// No server; the login scene is shown.
class NotConnected final : public IState, public ISingleton<NotConnected> {
public:
    // Clears the login-pending flag and queues the login scene.
    void Enter(Memento& memento) override;
    // Takes only the login message: picks a login server of the list group and queues connect,
    // login, the age notice and the character selection; a second login while one runs is
    // ignored. The message's password is wiped once taken.
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;
    void OnCommandFailed(ICommand& command, Memento& memento) override;

    bool IsLoginPending() const { return m_byLoginPending != 0; }

private:
    std::uint8_t m_byLoginPending = 0;
};

// Connected to a login server; the login not answered yet.
class NotLogined final : public IState, public ISingleton<NotLogined> {
public:
    void Enter(Memento& memento) override;
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;
    void OnCommandFailed(ICommand& command, Memento& memento) override;
};

// Logged in: character selection or creation.
class Logined final : public IState, public ISingleton<Logined> {
public:
    void Enter(Memento& memento) override;
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;
    void OnCommandFailed(ICommand& command, Memento& memento) override;
};

// The character is checked out: between the login server and the game server.
class Checkouted final : public IState, public ISingleton<Checkouted> {
public:
    void Enter(Memento& memento) override;
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;
    void OnCommandFailed(ICommand& command, Memento& memento) override;
};

// Locked on a game server: in the game.
class Playing final : public IState, public ISingleton<Playing> {
public:
    void Enter(Memento& memento) override;
    // Takes the ways back (exit, logout, character selection), the map change and the lost
    // connection. A map change to a map the map list lacks is refused with a line in the trace:
    // nothing changes and the player stays in the game.
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;
    void OnCommandFailed(ICommand& command, Memento& memento) override;
};

// A developer tool scene is shown.
class Tool final : public IState, public ISingleton<Tool> {
public:
    void Enter(Memento& memento) override;
    // Takes the leave message (back through the start scene) and ExitProgram, a tool's own exit,
    // which ends the program; nothing else.
    bool OnMessage(Framework::System::IMessage* message, Memento& memento) override;
    void OnCommandFailed(ICommand& command, Memento& memento) override;
};

// The program is shutting down; the quit sequence runs to its end.
class Closing final : public IState, public ISingleton<Closing> {
public:
    void Enter(Memento&) override {}
    bool OnMessage(Framework::System::IMessage*, Memento&) override { return false; }
    void OnCommandFailed(ICommand&, Memento&) override {}
};

} // namespace Model::Connect::State
