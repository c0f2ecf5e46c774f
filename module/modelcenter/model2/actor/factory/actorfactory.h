#pragma once
// The program's actor factory, and the hook through which it makes NPC actors.

#include <cstdint>

#include "module/modelcenter/model2/actor/factory/iactorfactory.h"

namespace Framework::ModelCenter::Model2::Event::EventHandler {
struct EnterRecord;
}

namespace Framework::ModelCenter::Model2::ActorFactory {

// Makes an NPC actor (Actor::CNPC) around its logic object, defined with the NPC actor: the NPC
// makes its own state, information and remote doll; its information takes the id and the logic
// object (owned from then on; its name label is posted). The doll is not created yet and nothing
// is placed: the factory does both. Null when no NPC actor can be made; the logic object has then
// gone back to its pool.
IActor* MakeNPC(std::uint32_t id, Framework::Creature::INPC* npc);

// The logic object of a player character that entered: a mini-PC from its pool opened on the
// current map with the record's look, points and action, its name and the actor id. Null without
// a pool or when it does not open (then it is back in its pool).
Framework::Creature::IMiniPC* OpenEnteredPC(const Event::EventHandler::EnterRecord& record);

class CActorFactory final : public IActorFactory {
public:
    // Registers the instance.
    CActorFactory() = default;
    ~CActorFactory() override = default;

    IActor* CreatePC(std::uint32_t id, Framework::Creature::IMiniPC* pc) override;
    IActor* CreateMonster(std::uint32_t id, Framework::Creature::IMonster* monster) override;
    IActor* CreateServant(std::uint32_t id, std::uint32_t owner, Framework::Creature::IServant* servant) override;
    IActor* CreateNPC(std::uint32_t id, Framework::Creature::INPC* npc) override;
    IActor* CreateRemote(std::uint32_t id, std::uint32_t owner, const std::uint8_t (&wire)[40],
                         const Packet::ActionRecord& record) override;
    IActor* CreateItem(std::uint32_t id, const Platform::Vector2& position, const Platform::Vector2& direction,
                       const Framework::Article::ItemRecord& record) override;
    IActor* CreateMoney(std::uint32_t id, std::uint32_t time, const Platform::Vector2& position,
                        const Platform::Vector2& direction, std::uint32_t amount) override;
};

} // namespace Framework::ModelCenter::Model2::ActorFactory
