#pragma once
// The AI controllers of player characters, monsters and servants: each enters its actor into the
// monster AI's known tree (with an AI actor from the AI actor pool), keeps the AI actor's position
// up to date on every tick, and, for the monsters and servants whose control the server hands to
// this client, sends the AI's requests (attack, move, stand, warp, summon) to the server as the
// actor's actions. The actor factory makes one for every such actor; the actor owns it.
//
// Without the AI (no actor pool or no trees) a controller enters nothing and control changes are
// kept only on the controller.

#include <cstdint>
#include <string>

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/info/hit.h"
#include "share/logicobject/article/action/iflyweight.h"

namespace Framework::Sequence {
class IActor;
}

namespace Framework::ModelCenter::Model2::Actor::AI {

// The factor of a move speed percentage (100 is normal): 0.01 + 0.0099 per percent below 100,
// 1.0 + 0.0099 per percent above it, kept within [0.01, 1.99].
float MoveSpeedFactor(std::int32_t percent);
// The factor that stretches an attack's duration by the attack speed percentage: 2.0 − 0.01 per
// percent below 100, 1.0 − 0.0059 per percent above it, kept within [0.41, 2.0].
float AttackSpeedFactor(std::int32_t percent);

// A player character as the AI sees it: known while its doll is visible, never controlled. The
// actor (not owned) must outlive the controller.
class PC final : public IActor::IAI {
public:
    // Takes an AI actor from the pool for the actor, at its position, uncontrolled, without
    // pattern, and enters it in the known tree; a character that is dead already is told so
    // (the AI event DEAD at its death's time).
    explicit PC(IActor* actor);
    // Leaves the known tree and gives the AI actor back.
    ~PC() override;
    PC(const PC&) = delete;
    PC& operator=(const PC&) = delete;

    // The position to the AI actor; a visible doll enters the known tree, a hidden one leaves it.
    void Tick() override;

    Framework::Sequence::IActor* GetAIActor() const { return m_pAIActor; }
    bool IsRegistered() const { return m_bRegistered; }

private:
    void Register();
    void Unregister();

    IActor* m_pActor;
    // The actor's id, kept: the actor may be half gone when the controller is destroyed.
    std::uint32_t m_dwId;
    Framework::Sequence::IActor* m_pAIActor = nullptr;
    bool m_bRegistered = false;
};

// What the monster and servant controllers share: the AI actor filled from the creature's table
// row and kept in the known tree for the controller's life, control, and the requests sent as
// action packets while controlled.
class Creature : public IActor::IAI {
public:
    // Leaves the controlled tree (when controlled) and the known tree and gives the AI actor back.
    ~Creature() override;
    Creature(const Creature&) = delete;
    Creature& operator=(const Creature&) = delete;

    // Sets the AI actor's controlled flag; then, with the AI's trees, enters the controlled tree
    // (once, on the creature's side) or leaves it, and keeps the flag.
    void SetControlled(bool controlled) override;
    bool IsControlled() const override { return m_bControlled; }
    // The position to the AI actor.
    void Tick() override;
    // An ATTACK at the request's target, facing it (the actor's facing when it stands on the same
    // spot), ending after the attack entry's time stretched by the attack speed; its hit becomes
    // the information's pending hit. Nothing without the attack entry (reported) or the target.
    void Attack(const Framework::Sequence::AttackRequest& request) override;
    // A MOVE from the actor's position toward the request's point at the speed of the move speed
    // percentage.
    void MovePos(const Framework::Sequence::MoveRequest& request) override;
    // A STAND at the request's point with the actor's facing.
    void Stand(const Framework::Sequence::StandRequest& request) override;

    // Null when the creature's logic object is of the wrong kind.
    Framework::Sequence::IActor* GetAIActor() const { return m_pAIActor; }

    using AttackRow = Framework::Article::Action::IFlyweight::Action;

protected:
    // The actor (not owned) must outlive the controller.
    Creature(IActor* actor, std::int32_t side);

    // Where an attack goes: the target id (or the summon point's marker) and the point aimed at.
    struct Aim {
        std::uint32_t target = 0;
        Platform::Vector2 point;
    };
    // The hit of an attack as both kinds of creature keep it.
    using Blow = Info::HitBase;

    // Takes an AI actor from the pool with the creature's ids, status, attacks, pattern and
    // information, and enters it in the known tree.
    template <typename Stock>
    void Enter(const Stock& row, std::uint32_t master, float hp);
    // Sends the record as the actor's action, now, and writes the trace.
    void Send(const Packet::ActionRecord& record, const std::string& trace) const;
    // The attack entry of the number in the action table row of the actor's doll category; null,
    // reported, without one.
    const AttackRow* FindAttack(std::uint32_t attack) const;
    // Sends the attack of the entry and number at the aim, with the trace, and hands its hit on.
    void SendAttack(const AttackRow& entry, std::uint32_t attack, const Aim& aim, const std::string& trace);
    // Makes the blow the information's pending hit, aimed at the point.
    virtual void Pend(const Blow& blow, const Platform::Vector2& point) = 0;
    // "Monster" or "Servant", in the trace texts.
    virtual const char* Name() const = 0;
    // The trace of an attack the AI asked for at the time.
    virtual std::string AttackTrace(std::uint32_t time) const = 0;

    IActor* m_pActor;
    std::uint32_t m_dwId;
    Framework::Sequence::IActor* m_pAIActor = nullptr;
    std::int32_t m_nSide;
    bool m_bControlled = false;
};

class Monster final : public Creature {
public:
    // Fills the AI actor from the monster's row; a logic object that is not a monster's is
    // reported ("Invalid Actor Info") and the controller stays without AI actor.
    explicit Monster(IActor* actor);

    // Takes the console word "enemy_monster".
    bool OnMessage(Framework::System::IMessage* message) override;
    // The called mate, when controlled here, turns BERSERK and pursues the request's target.
    void CallTeam(const Framework::Sequence::CallRequest& request) override;
    // An ATTACK of number 7 aimed at the request's point, whose hit lands on that point.
    void Summons(const Framework::Sequence::SummonRequest& request) override;

private:
    void Pend(const Blow& blow, const Platform::Vector2& point) override;
    const char* Name() const override { return "Monster"; }
    std::string AttackTrace(std::uint32_t time) const override;
};

class Servant final : public Creature {
public:
    // Fills the AI actor from the servant's row with its owner as master, tells the owner's AI
    // actor its servant, and controls the local player's own servant from the start; a logic
    // object that is not a servant's is reported ("Invalid Actor Info").
    explicit Servant(IActor* actor);

    // A STAND at the follow request's point.
    void Warp(const Framework::Sequence::FollowRequest& request) override;

private:
    void Pend(const Blow& blow, const Platform::Vector2& point) override;
    const char* Name() const override { return "Servant"; }
    std::string AttackTrace(std::uint32_t time) const override;
};

} // namespace Framework::ModelCenter::Model2::Actor::AI
