#pragma once
// The assaults of remote attacks: what a flying bolt, a homing missile, a trap on the ground or a
// timed effect shows (a fly-object doll and a model effect) and, for the attacks that are this
// client's own (cast by the local player or by a creature it drives), which targets it touches,
// each reported to the server as a contact, and when it is over (reported once). The server alone
// decides damage and removes the remote.

#include <cstdint>
#include <set>

#include "platform/math/math3d.h"
#include "share/packet/actionrecord.h"

namespace Framework::Creature::Remote {
struct Stock;
}

namespace Framework::ModelCenter::Model2::Actor {

class Remote2;

namespace Attack {

class ITarget;

class IAssault2 {
public:
    virtual ~IAssault2() = default;
    // One step per tick.
    virtual void Update() = 0;
    // Shows the attack; called when the remote refreshes its doll, once at its creation.
    virtual void Start() = 0;
    // The remote's doll reported an event. Default: nothing.
    virtual void OnDollEvent() {}
    void SetMine(bool mine) { m_bMine = mine; }
    bool IsMine() const { return m_bMine; }

    // The reports to the server: a contact with the target (0x06020002, 24 bytes), and the end of
    // the attack (0x05120003, 20 bytes; at most once).
    void ReportContact(std::uint32_t target) const;
    void ReportExpiry();
    bool IsExpiryReported() const { return m_bExpiryReported; }

protected:
    // The remote (not owned) must outlive its assault.
    IAssault2(Remote2& remote, bool mine) : m_Remote(remote), m_bMine(mine) {}

    // The remote's id, owner, action record and table row (null for a logic object without one).
    std::uint32_t Id() const;
    std::uint32_t Owner() const;
    const Packet::ActionRecord& Record() const;
    const Framework::Creature::Remote::Stock* Row() const;
    // The target kind of the remote's description (the side its contacts hit).
    std::uint32_t TargetKind() const;
    // The row's values as the assaults read them.
    std::uint16_t EffectNumber() const;
    std::uint32_t Duration() const;
    // The effect's key on the model's effect handler.
    std::uint32_t EffectKey() const;
    // Plays the remote's effect on the owner id, the time since the record's time already gone.
    void PlayEffect(std::uint32_t owner) const;
    // Calls `contact` for every attack target within the contact radius of the point, the caster
    // left out; a `contact` that answers false ends the walk.
    template <typename Contact>
    void ForTargetsAt(const Platform::Vector2& point, Contact contact) const;
    // The doll that shows the attack, from one point to another.
    void PostFlyObject(const Platform::Vector3& from, const Platform::Vector3& to, const Platform::Vector3& direction, float speed) const;

    Remote2& m_Remote;

private:
    bool m_bMine;
    bool m_bExpiryReported = false;
};

namespace Assault2 {

// A bolt flying from its caster toward the record's destination for the row's duration.
class Fly final : public IAssault2 {
public:
    Fly(Remote2& remote, bool mine) : IAssault2(remote, mine) {}
    // Destroys the fly-object doll.
    ~Fly() override;
    void Start() override;
    // While mine: a blocked cell ends the attack; beyond its maximum range it shows a zero
    // damage; otherwise it touches the targets where it is (one, or each once when it passes
    // through).
    void Update() override;
    // The doll reached its end.
    void OnDollEvent() override { ReportExpiry(); }

    const Platform::Vector3& GetStart() const { return m_Start; }

private:
    bool m_bStopped = false;
    std::set<std::uint32_t> m_Hit;
    Platform::Vector3 m_Start;
};

// A missile that homes on its target and hits it at the time its flight takes.
class Homing final : public IAssault2 {
public:
    Homing(Remote2& remote, bool mine) : IAssault2(remote, mine) {}
    // Stops the effect while it plays.
    ~Homing() override;
    void Start() override;
    // The effect stops once the hit time has come; while mine the hit is reported 100 ms early,
    // once.
    void Update() override;

    std::uint32_t GetHitTime() const { return m_dwHitTime; }

private:
    void StopEffect();

    bool m_bHitReported = false;
    std::uint32_t m_dwHitTime = 0;
    // The homing effect slot the next play takes (0 to 4).
    std::uint32_t m_dwSlot = 0;
    bool m_bPlaying = false;
};

// A trap lying at the record's place, touching one target a period until its duration is over.
class Trap final : public IAssault2 {
public:
    Trap(Remote2& remote, bool mine) : IAssault2(remote, mine) {}
    // Destroys the fly-object doll.
    ~Trap() override;
    // A trap on a blocked cell ends at once, mine or not.
    void Start() override;
    void Update() override;

private:
    bool m_bActive = false;
    std::uint32_t m_dwEnd = 0;
    std::uint32_t m_dwNext = 0;
    std::uint32_t m_dwPeriod = 0;
};

// A timed effect on an actor (placement 1) or a spot (placement 2) that touches every target
// around it once a period.
class Timer final : public IAssault2 {
public:
    Timer(Remote2& remote, bool mine) : IAssault2(remote, mine) {}
    // Stops the effect on the actor, or destroys the spot's doll.
    ~Timer() override;
    // A timer on a blocked cell ends at once, mine or not; one on an actor that is not in view
    // ends when it is mine.
    void Start() override;
    void Update() override;

    std::uint32_t GetNext() const { return m_dwNext; }

private:
    std::uint8_t m_byPlacement = 0;
    std::uint32_t m_dwEnd = 0;
    std::uint32_t m_dwNext = 0;
    std::uint32_t m_dwPeriod = 0;
    bool m_bArmed = false;
    std::uint32_t m_dwOwner = 0;
    Platform::Vector2 m_Point;
};

} // namespace Assault2

} // namespace Attack

} // namespace Framework::ModelCenter::Model2::Actor
