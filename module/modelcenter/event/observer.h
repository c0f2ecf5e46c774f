#pragma once
// The bridge from the monster AI back to the game model: the AI director refreshes what the AI
// knows of every actor through it, and every decision the AI makes for an actor goes through it to
// the actor's AI strategy, which carries it out for the monsters this client controls.

#include <cstdint>

#include "share/sequence/iobserver.h"

namespace Framework::Model::Sequence {

// Publishes itself as the AI's observer while it lives and holds nothing else. Each call finds the
// game actor by the id the AI side carries (a request's second field: the actor, or for a call
// the called mate) in the actor repository; without the actor, or an actor without an AI
// strategy, the call does nothing.
class Observer final : public Framework::Sequence::IObserver {
public:
    // The player-killing flag of an actor id, as the player-killing handler answers it.
    using PKFlagSource = std::uint8_t (*)(std::uint32_t actorId);

    // Publishes the instance. Without a flag source every actor's flag is 0.
    explicit Observer(PKFlagSource pkFlag = nullptr);
    ~Observer() override;
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    // Finds the game actor of the memento's own id; when the actor, its information, its logic
    // creature and that creature's state at the time all exist, stores into the memento the
    // actor's player-killing flag, then the state's hit points truncated (not a number gives 0).
    // Otherwise stores nothing.
    void Refresh(std::uint32_t time, Framework::Sequence::Actor::IMemento* memento) override;
    // The decisions, handed on unchanged: Attack to the strategy's Attack, Move to MovePos, Follow
    // to Warp, Stand to Stand, Call to CallTeam (found by the mate's id), Summon to Summons.
    void Attack(const Framework::Sequence::AttackRequest* request) override;
    void Move(const Framework::Sequence::MoveRequest* request) override;
    void Follow(const Framework::Sequence::FollowRequest* request) override;
    void Stand(const Framework::Sequence::StandRequest* request) override;
    void Call(const Framework::Sequence::CallRequest* request) override;
    void Summon(const Framework::Sequence::SummonRequest* request) override;

private:
    PKFlagSource m_pPKFlag;
};

} // namespace Framework::Model::Sequence
