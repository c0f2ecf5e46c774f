#pragma once
// The hits that a monster or servant driven by this client owes the server: the AI sets one when
// an attack starts, and the creature's information sends it once the attack's hit time comes
// near, or drops it when the creature is knocked down first.

#include <cstdint>
#include <memory>
#include <optional>

#include "module/modelcenter/model2/actor/servertime.h"
#include "share/logicobject/support/itarget.h"

namespace Network {
struct PacketBuffer;
}

namespace Framework::ModelCenter::Model2::Actor::Info {

// What a monster's hit and a servant's hit both carry.
struct HitBase {
    // The target actor id.
    std::uint32_t target = 0;
    // The two bytes of the attack's action table entry and the direction byte of the attacker.
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint8_t c = 0;
    // The attack entry of the creature's row.
    std::uint8_t attack = 0;
    bool sent = false;
    // The server time at which the hit lands.
    std::uint32_t time = 0;
};

struct MonsterHit : HitBase {
    // The target id that stands for the position (x, y).
    static constexpr std::uint32_t kPositionTarget = 0xFFFFFFFF;
    float x = 0.0f;
    float y = 0.0f;
};

struct ServantHit : HitBase {};

// A hit is sent this many milliseconds before its time.
constexpr std::uint32_t kHitLead = 100;

// True for the action types that end an attack before it lands (DEFEAT, DEAD, LEAVE, BLOCKING,
// GUARDING).
bool IsHitStopper(std::uint8_t actionType);

// The one pending hit of a creature.
template <typename Hit>
class PendingHit {
public:
    // Replaces the pending hit, sent or not.
    void Set(std::unique_ptr<Hit> hit) { m_pHit = std::move(hit); }
    // Drops a pending hit that was not sent: true; false when there is none or it was sent.
    bool Clear()
    {
        if (!m_pHit || m_pHit->sent)
            return false;
        m_pHit.reset();
        return true;
    }
    // The hit to send at server time `now`, given the type byte of the creature's action at that
    // time: null when there is none, it was sent or it is not due yet; a knock-down, death, leave,
    // block or guard drops it unsent. Times compare wrap-safe. The caller sends it and sets its
    // sent flag.
    Hit* Due(std::uint32_t now, std::uint8_t actionType)
    {
        if (!m_pHit || m_pHit->sent)
            return nullptr;
        if (IsHitStopper(actionType)) {
            m_pHit.reset();
            return nullptr;
        }
        // Through the difference, so that a hit timed just after the clock wraps still comes due.
        return TimeAhead(now, m_pHit->time - kHitLead) >= 0 ? m_pHit.get() : nullptr;
    }
    const Hit* Get() const { return m_pHit.get(); }

private:
    std::unique_ptr<Hit> m_pHit;
};

// The target record of a monster's hit, made by the target factory: the creature target of its
// id, or, for kPositionTarget, the position target of (x, y) in its wire encoding. Nothing
// without a target factory.
std::optional<Framework::Support::ITarget::Record> MonsterHitTarget(const MonsterHit& hit);

// The monster hit packet 0x0600000B (36 bytes, header time the hit time): the target record at
// 16, the monster id at 24, a, b, c at 28, the attack entry's byte at 31, the attack index at 32.
// The caller owns it.
Network::PacketBuffer* MakeMonsterHit(std::uint32_t monsterId, const MonsterHit& hit, std::uint8_t attackByte,
                                      const Framework::Support::ITarget::Record& target);

// The servant hit packet 0x0600000C (32 bytes, header time the hit time): the servant id at 16,
// the target id at 20, a, b, c at 24, the attack entry's byte at 27, 0 at 28, the attack index
// at 29. The caller owns it.
Network::PacketBuffer* MakeServantHit(std::uint32_t servantId, const ServantHit& hit, std::uint8_t attackByte);

} // namespace Framework::ModelCenter::Model2::Actor::Info
