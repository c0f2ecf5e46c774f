#pragma once
// The connection model: the controller that walks the client from the start screen through the
// login server, the character selection and the game server's lock into the game and back. It owns
// the scenes and shows one at a time, keeps what the login and the check-out told the client, and
// runs every step of the flow as a queued command under a small state machine.
//
// Model::IConnect is what the rest of the program sees. Behind it the memento
// (module/modelcenter/connect/memento.h) keeps the states, scenes, command queue, windows and the
// received-packet queue; the states (state/states.h) decide which commands to queue; the commands
// (command/local.h, command/request.h) each do one step.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}
namespace Framework::Creature {
class IPC;
}

namespace Model::Connect {

class Memento;

// Why a command failed: a code naming the kind of failure and a detail narrowing it. The message
// window shows the text table's text of type 5, category code, code detail.
struct Error {
    std::uint16_t wCode = 0;
    std::uint16_t wDetail = 0;

    bool operator==(const Error&) const = default;
};

// A command's result.
enum Result : std::uint32_t { kRunning = 0, kDone = 1, kFailed = 2, kTimedOut = 3 };

// The kind of the open connection.
enum class ConnectKind : std::uint32_t { NONE = 0, LOGIN = 1, GAME = 2 };

// What the running command sequence is for; the states read it when a command fails.
enum Procedure : std::uint32_t { kProcedureNone = 0, kEntering = 1, kReturning = 2, kQuitting = 3 };

// A state of the flow: it decides which command sequence to queue for a message and what to do
// when a command of the sequence fails.
class IState {
public:
    class ICommand;

    virtual ~IState() = default;
    // True when the state took the message.
    virtual bool OnMessage(Framework::System::IMessage* message, Memento& memento) = 0;
    // Called when the state becomes current.
    virtual void Enter(Memento& memento) = 0;
    // Called with the current command when it reports failure or time-out; the command is deleted
    // afterwards.
    virtual void OnCommandFailed(ICommand& command, Memento& memento) = 0;
};

// One step of the flow.
class IState::ICommand {
public:
    virtual ~ICommand() = default;
    // Begins the step: true when it is finished already and the next one may start at once, false
    // when it stays current.
    virtual bool Start(Memento& memento) = 0;
    // True when the command took the message.
    virtual bool OnMessage(Framework::System::IMessage* message, Memento& memento) = 0;
    // kRunning, kDone, kFailed or kTimedOut.
    virtual std::uint32_t GetResult(Memento& memento) = 0;
    // Why it failed; {0, 0} for a command that did not.
    virtual Error GetError() const = 0;
};

} // namespace Model::Connect

namespace Model {

class IConnect : public ISingleton<IConnect> {
public:
    // The server group chosen in the login window and the group its servers are listed under;
    // 255 each until a login is asked for.
    struct ServerSelection {
        std::uint8_t bySelectedGroup = 255;
        std::uint8_t byListGroup = 255;
    };

    // Privileges shown for a character name; a display hint, the servers decide every request.
    static constexpr std::uint32_t kOrdinary = 0;
    static constexpr std::uint32_t kGameMaster = 1;
    static constexpr std::uint32_t kDeveloper = 2;

    // Destroys the memento.
    ~IConnect() override = default;
    // Offers the message to the memento; Model::Message::Scene::Game, when the memento does not
    // take it, starts the flow and is taken.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    virtual const ServerSelection& GetServerSelection() const = 0;
    virtual std::uint32_t GetSerialKey() const = 0;
    // The map index of the current character's information record; 0 without a character.
    virtual std::uint16_t GetMapId() const = 0;
    // The player character while in the game, else null.
    virtual Framework::Creature::IPC* GetCharacter() const = 0;
    // Non-zero for accounts that get the age-rating notice.
    virtual std::uint8_t GetLoginFlag() const = 0;
    // True for privilege 1.
    virtual bool IsGameMaster() const = 0;
    virtual std::uint32_t GetPrivilege() const = 0;
    // Whether the developer console words are offered: privilege 1 or 2. This only hides them;
    // the servers decide what the words ask for.
    bool HasDeveloperWords() const
    {
        const std::uint32_t privilege = GetPrivilege();
        return privilege == kGameMaster || privilege == kDeveloper;
    }
};

} // namespace Model
