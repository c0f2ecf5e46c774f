#pragma once
// The director: ticks the controlled AI actors and routes events to the known ones.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "share/sequence/evented/factory.h"
#include "share/sequence/iactor.h"

namespace Framework::Sequence::Director {

// The senders of the events the AI raises itself: each takes a pooled event, fills it with its
// type, the time and the source, hands it to the director's SendEvent for the target and gives
// it back.
class SendEvent {
public:
    static void SightIn(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    static void PersuitIn(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    static void PersuitOut(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    static void MeleeAttackIn(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    static void RangeAttackIn(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    static void MasterUnderAttack(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    static void MasterDefeat(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    static void MasterBlocking(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    static void MasterBlocked(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    static void MasterSlide(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    static void MasterFollowRange(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    static void MasterWarpRange(std::uint32_t time, std::uint32_t target, std::uint32_t source);
    // Sends an event of any type the same way.
    static void Send(std::int32_t type, std::uint32_t time, std::uint32_t target, std::uint32_t source);
};

// A pooled MASTER_FOLLOW_RANGE event of the time and source; the caller sends it and gives it back
// to the event pool. Null without the pool.
Evented::Header* MakeFollowEvent(std::uint32_t time, std::uint32_t source);

class Provider final : public IDirector {
public:
    Provider() { Register(this); }
    ~Provider() override { Unregister(); }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    void Update(std::uint32_t time) override;
    void Wake(std::uint32_t actorId) override;
    void SendEvent(std::uint32_t targetId, const Event& event) override;

    // Whether the actor acts at the time: awake and its Until passed, or asleep and its step ended
    // 5000 ms ago (which wakes it).
    static bool IsDue(IActor* actor, std::uint32_t time);
    // The pursuit range after shrinking by the settings' step every interval, never below the
    // actor's own normal attack reach.
    static std::int32_t ShrinkPursuit(IActor* actor, std::int32_t range, std::uint32_t time);

private:
    void Acquire(IActor* actor, std::uint32_t time);
    static void CheckTarget(IActor* actor, std::uint32_t time);
    static void ServantFollow(IActor* actor, IActor* master, std::uint32_t time);
    static void Relay(std::uint32_t servantId, std::uint32_t otherId, const Event& event);
    // An event for an actor without a pattern (a player character) and without a servant to pass
    // it to: DEAD lays it to rest, REVIVE revives it, others do nothing.
    static void Unpatterned(IActor* target, const Event& event);

    Framework::Common::Catalogue::NumberList m_Candidates;
};

} // namespace Framework::Sequence::Director
