#pragma once
// The actor factory: the one place where the actors of the world are made from what the server
// sent. Each operation answers a fully wired actor (information, state, doll created on the stage,
// first action applied) that the caller enters into the actor registry; the factory keeps no list
// of what it made. One process-wide instance while the game model lives.

#include <cstdint>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"

namespace Framework::Creature {
class IMiniPC;
class IMonster;
class IServant;
class INPC;
} // namespace Framework::Creature
namespace Framework::Article {
struct ItemRecord;
}
namespace Packet {
struct ActionRecord;
}

namespace Framework::ModelCenter::Model2 {

class IActor;

class IActorFactory : public ISingleton<IActorFactory> {
public:
    ~IActorFactory() override = default;

    // Every operation that takes a logic object owns it from the call on: the new actor's
    // information keeps it, or, when nothing is made, it goes back to its pool. Nothing is made
    // (null) for an id the actor registry holds already.

    // Another player's character, or the local player's own (its doll is never picked by the
    // mouse; the actor answered is its network decorator around the character actor). The logic
    // object is opened and carries its id.
    virtual IActor* CreatePC(std::uint32_t id, Framework::Creature::IMiniPC* pc) = 0;
    // A monster; nothing without its table row (reported).
    virtual IActor* CreateMonster(std::uint32_t id, Framework::Creature::IMonster* monster) = 0;
    // A servant of the owner; nothing without its table row (reported).
    virtual IActor* CreateServant(std::uint32_t id, std::uint32_t owner, Framework::Creature::IServant* servant) = 0;
    // An NPC; its logic object is opened (with its table row or without).
    virtual IActor* CreateNPC(std::uint32_t id, Framework::Creature::INPC* npc) = 0;
    // A remote attack of the owner from the 40 bytes of its description and its action record,
    // with the assault of its record's type (none for a type that is no remote attack's), already
    // started; it is this client's when the owner is the local player or a creature this client
    // controls. Nothing without its table row (reported).
    virtual IActor* CreateRemote(std::uint32_t id, std::uint32_t owner, const std::uint8_t (&wire)[40],
                                 const Packet::ActionRecord& record) = 0;
    // An item lying on the ground at the position, facing the direction (world x and z).
    virtual IActor* CreateItem(std::uint32_t id, const Platform::Vector2& position, const Platform::Vector2& direction,
                               const Framework::Article::ItemRecord& record) = 0;
    // Money lying on the ground; `time` is the packet's time (not used).
    virtual IActor* CreateMoney(std::uint32_t id, std::uint32_t time, const Platform::Vector2& position,
                                const Platform::Vector2& direction, std::uint32_t amount) = 0;

protected:
    IActorFactory() = default;
};

} // namespace Framework::ModelCenter::Model2
