#pragma once
// The local player: the one actor this client steers. A process-wide singleton while the game
// model lives; the game model manager makes it, calls Init once, offers it every model message
// after the game field and before the actors, and deletes it.

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}
namespace Framework::Creature {
class IPC;
}

namespace Framework::ModelCenter::Model2 {

class IActor;

class IGameUser : public Framework::Common::Singleton<IGameUser> {
public:
    virtual ~IGameUser() = default;
    // Builds the player from the current character.
    virtual void Init() = 0;
    // True when the player took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // The character's logic object (owned by the connection model), or null.
    virtual Framework::Creature::IPC* GetPC() const = 0;
    // The player's actor, or null before it exists.
    virtual IActor* GetActor() const = 0;
};

} // namespace Framework::ModelCenter::Model2
