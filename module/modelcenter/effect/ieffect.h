#pragma once
// The model side of the stage's effects. The model never draws an effect itself: it registers
// effects on dolls and tells the stage by message to play and stop them. An effect object is one
// registered effect; the reference keeps, per doll, the effects registered on it in registration
// order (the n-th instance of an effect on a doll is the n-th of its packs with that effect id);
// the handler is the front through which the game plays and stops effects. The reference and the
// handler are process-wide singletons that the model center makes once.

#include <cstdint>
#include <string>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"

namespace Framework::DollStage::Message::Effect {
class NotifyEnd;
}

namespace Framework::ModelCenter {

// One registered effect: creating it posts the stage's Register (or RegisterLine), destroying it
// posts Unregister. Each play posts one stage message with the registration id first.
class IEffect {
public:
    class IHandler;
    class IReference;

    virtual ~IEffect() = default;
    // Play {registration id, p1, p2, p4, p3}.
    virtual void Play(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, std::uint32_t p4) = 0;
    // PlayActor, the same layout.
    virtual void PlayActor(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, std::uint32_t p4) = 0;
    // PlayStand, the same layout.
    virtual void PlayStand(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, std::uint32_t p4) = 0;
    // PlayPosToDoll {registration id, doll, position, q1, q3, q2, q4}.
    virtual void PlayPosToDoll(std::uint32_t doll, const Platform::Vector3& position, std::uint32_t q1,
                               std::uint32_t q2, std::uint32_t q3, std::uint32_t q4) = 0;
    // PlayPosToPos {registration id, r0, from, to, q2, q1, q3}.
    virtual void PlayPosToPos(std::uint32_t r0, const Platform::Vector3& from, const Platform::Vector3& to,
                              std::uint32_t q1, std::uint32_t q2, std::uint32_t q3) = 0;
    // Stop {registration id}.
    virtual void Stop() = 0;
    virtual std::uint32_t GetRegistrationId() const = 0;
    virtual std::uint32_t GetEffectId() const = 0;
    // Stops the effect when it was registered with a parameter other than 0.
    virtual void StopIfLooping() = 0;
};

// A registered effect of a doll with its state: whether it plays, whether it is a line effect.
struct EffectPack {
    IEffect* pEffect = nullptr;  // owned by the reference
    std::uint8_t byPlaying = 0;
    std::uint8_t byLine = 0;
};

// Plays and stops effects on dolls. Every play does nothing when the effect id or the first play
// value is 0; the values go to the stage as they are.
class IEffect::IHandler : public ISingleton<IEffect::IHandler> {
public:
    ~IHandler() override = default;
    // Registers instance n of the effect on the doll (a new one when it has fewer) and plays it
    // standing.
    virtual void PlayStandAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t p1,
                             std::uint32_t p2, std::uint32_t p3, std::uint32_t p4) = 0;
    // The stage's report that an effect of a doll has ended; nothing to do on the model side.
    virtual void OnNotifyEnd(const Framework::DollStage::Message::Effect::NotifyEnd& notice) = 0;
    // Registers instance 0 of the effect on the doll (once) and plays it.
    virtual void Play(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3,
                      std::uint32_t p4) = 0;
    // As Play, playing on the actor.
    virtual void PlayActor(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2,
                           std::uint32_t p3, std::uint32_t p4) = 0;
    // Registers a new line effect along the doll's line of the name and plays it (p1, p2, 0, 0).
    virtual void PlayLine(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2,
                          const std::string& line) = 0;
    // Registers instance n as PlayStandAt does and plays it from the position to a doll (the
    // effect object's PlayPosToDoll with `value` as its doll field); nothing when the effect or
    // `value` is 0.
    virtual void PlayPosToDollAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect,
                                 std::uint32_t value, const Platform::Vector3& position, std::uint32_t q1,
                                 std::uint32_t q2, std::uint32_t q3, std::uint32_t q4) = 0;
    // Registers instance n as PlayStandAt does and plays it between two positions; nothing when
    // the effect or r0 is 0.
    virtual void PlayPosToPosAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t r0,
                                const Platform::Vector3& from, const Platform::Vector3& to, std::uint32_t q1,
                                std::uint32_t q2, std::uint32_t q3) = 0;
    // Stops instance 0 of the effect on the doll.
    virtual void Stop(std::uint32_t doll, std::uint32_t effect) = 0;
    // Stops the doll's effect of the registration id.
    virtual void StopById(std::uint32_t registration, std::uint32_t doll) = 0;

protected:
    IHandler() = default;
};

// The effects registered on each doll. Destroying a pack releases its registration id to the ID
// factory (kind 0) and deletes its effect object, which posts Unregister.
class IEffect::IReference : public ISingleton<IEffect::IReference> {
public:
    ~IReference() override = default;
    // Destroys every pack of every doll.
    virtual void Clear() = 0;
    // Instance 0 of the effect on the doll, registered when missing; answers its registration id.
    virtual std::uint32_t Register(std::uint32_t effect, std::uint32_t doll, std::uint32_t parameter) = 0;
    // Instance n when it exists, otherwise a new one appended (the next instance, whatever n was).
    virtual std::uint32_t RegisterAt(std::uint32_t instance, std::uint32_t effect, std::uint32_t doll,
                                     std::uint32_t parameter) = 0;
    // Always a new line effect along the doll's line of the name; the reference owns it.
    virtual IEffect* RegisterLine(std::uint32_t effect, std::uint32_t doll, const std::string& line) = 0;
    // Destroys the doll's packs of the effect.
    virtual void RemoveEffect(std::uint32_t doll, std::uint32_t effect) = 0;
    // Destroys all the doll's packs and forgets the doll.
    virtual void RemoveDoll(std::uint32_t doll) = 0;
    // Destroys the doll's line packs.
    virtual void RemoveLines(std::uint32_t doll) = 0;
    // Stops every looping effect of the doll; all its packs are marked not playing.
    virtual void StopAll(std::uint32_t doll) = 0;
    // The n-th instance of the effect on the doll, or null.
    virtual IEffect* GetEffect(std::uint32_t doll, std::uint32_t effect, std::uint32_t instance) = 0;
    virtual EffectPack* GetEffectPack(std::uint32_t doll, std::uint32_t effect, std::uint32_t instance) = 0;
    // The doll's pack of the registration id, or null.
    virtual EffectPack* GetEffectPackByID(std::uint32_t doll, std::uint32_t registration) = 0;

protected:
    IReference() = default;
};

} // namespace Framework::ModelCenter
