#pragma once
// The actors of the game model: every thing that stands in the game world while the game scene is
// active (player characters, monsters, servants, NPCs, items and money on the ground, remote
// attacks), known by the 32-bit id the server gave it. An actor is made of strategy objects (its
// state, its information, its action controller, its AI); the registry keeps the actors by id and
// the message walk offers a model message to one actor after the other.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"

namespace Framework::System {
class IMessage;
}
namespace Packet {
struct ActionRecord;
}
namespace Framework::Sequence {
struct AttackRequest;
struct MoveRequest;
struct FollowRequest;
struct StandRequest;
struct CallRequest;
struct SummonRequest;
} // namespace Framework::Sequence

namespace Framework::ModelCenter::Model2 {

namespace RemoteDoll {
class CRemoteDoll;
}
namespace Actor {
class IActorState;
class IActorInfo;
class IActionController;
class ICommand;
} // namespace Actor

// The kinds of actor, as GetKind answers them.
enum ActorKind : int {
    AT_PC = 0,      // a player character, the local player's own or another player's
    AT_MONSTER = 1,
    AT_NPC = 2,
    AT_ITEM = 3,    // an item lying on the ground
    AT_MONEY = 4,   // money lying on the ground
    AT_REMOTE = 7,  // a remote attack object
    AT_SERVANT = 8,
};

// The name of an actor kind in log texts ("AT_PC", "AT_MONSTER", ...); empty for the servant and
// for every number that names no kind.
const char* ActorKindName(int kind);

class IActor {
public:
    class IAI;
    class IRepository;
    class IHandler;

    virtual ~IActor() = default;
    // Takes a received action record as the actor's new current action. Default: nothing.
    virtual void OnAction(const Packet::ActionRecord& record);
    // Gives the actor its AI strategy, which the actor owns from then on (null allowed). Default:
    // the strategy is deleted at once.
    virtual void SetAI(IAI* ai);
    // The kind number (ActorKind).
    virtual int GetKind() const = 0;
    virtual Actor::IActorState* GetState() = 0;
    virtual Actor::IActorInfo* GetInfo() = 0;
    // The AI strategy, or null. Default: null.
    virtual IAI* GetAI();
    // The actor's doll sender.
    virtual RemoteDoll::CRemoteDoll* GetRemoteDoll() = 0;
    // Rebuilds the doll's appearance from the actor information.
    virtual void RefreshDoll() = 0;
    // True when the actor took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // The position on the ground plane (world x and z).
    virtual Platform::Vector2 GetPosition() = 0;
    // The facing as a unit vector on the ground plane.
    virtual Platform::Vector2 GetDirection() = 0;
    virtual float GetHeight() = 0;
    // The height of the name and chat label above the actor's ground height.
    virtual float GetLabelHeight() = 0;
    // Default: true.
    virtual bool IsAlive();
    // The type of the action the actor's logic object is in (Packet::ActionType).
    virtual int GetActionType() = 0;
    // Declares the actor controlled by this client: its moves are decided here and reported to the
    // server. Default: nothing.
    virtual void SetControlled(bool controlled);
};

// The AI strategy of an actor: the bridge between the actor and the monster AI, which sees the
// actor through it and, for the monsters and servants this client controls, sends its requests
// through it to the server as the actor's actions.
class IActor::IAI {
public:
    virtual ~IAI() = default;
    // Default: nothing.
    virtual void SetControlled(bool controlled);
    // Default: false.
    virtual bool IsControlled() const;
    // True when the strategy took the message. Default: false.
    virtual bool OnMessage(Framework::System::IMessage* message);
    // One step per tick. Default: nothing.
    virtual void Tick();
    // The AI's requests for the actor, each sent as an action while the actor is controlled.
    // Defaults: nothing.
    virtual void Attack(const Framework::Sequence::AttackRequest& request);
    virtual void MovePos(const Framework::Sequence::MoveRequest& request);
    virtual void Stand(const Framework::Sequence::StandRequest& request);
    virtual void Warp(const Framework::Sequence::FollowRequest& request);
    virtual void CallTeam(const Framework::Sequence::CallRequest& request);
    virtual void Summons(const Framework::Sequence::SummonRequest& request);
};

// The actors by id, owned: removing an actor deletes it. One process-wide instance while the game
// model exists.
class IActor::IRepository : public ISingleton<IActor::IRepository> {
public:
    // Deletes every actor still held, in ascending id order.
    ~IRepository() override = default;
    // Takes the actor under the id. An id already held keeps its actor: the answer is false, the
    // caller keeps the new actor and the log manager gets "Already Exist : %08X - " with the held
    // actor's kind name at level 2.
    virtual bool Add(std::uint32_t id, IActor* actor) = 0;
    // Deletes the actor of the id and forgets it; false when the id is not held.
    virtual bool Remove(std::uint32_t id) = 0;
    // The actor of the id, or null.
    virtual IActor* Find(std::uint32_t id) = 0;
    // The actor of the id in the program's registry, or null (also without a registry).
    static IActor* FindRegistered(std::uint32_t id) { return ms_pInstance != nullptr ? ms_pInstance->Find(id) : nullptr; }
    // The id of the first player character (kind AT_PC, ascending ids) whose character name is the
    // whole name, compared case-sensitively; 0 when none. The First/Next cursor is not touched.
    virtual std::uint32_t FindByName(const std::string& name) = 0;
    // The actor of the smallest id, or null; sets the cursor to it.
    virtual IActor* First() = 0;
    // The actor of the next larger id after the cursor, or null at the end. Actors added or
    // removed since the cursor was set are seen as they are now.
    virtual IActor* Next() = 0;
    // The actor of the smallest id at or above `id`, which becomes that actor's id; null when
    // there is none. For walks of their own that must not share the cursor.
    virtual IActor* FindFrom(std::uint32_t& id) = 0;
    // A number that changes whenever any registry adds, removes or deletes an actor, or is made or
    // ends: while it stays the same, every id finds the actor it found before. 0 for a registry that
    // keeps no such number, whose actors must be found every time. Default: 0.
    virtual std::uint64_t GetVersion() const { return 0; }

protected:
    IRepository() = default;
};

// Offers a model message to the actors. One process-wide instance while the game model exists.
class IActor::IHandler : public ISingleton<IActor::IHandler> {
public:
    ~IHandler() override = default;
    // Offers the message to the registry's actors in ascending id order until one takes it: true
    // then, false when none does (or there are none). An actor removed while the walk runs is
    // skipped, never read.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;

protected:
    IHandler() = default;
};

} // namespace Framework::ModelCenter::Model2
