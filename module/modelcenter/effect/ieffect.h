#pragma once
// The model side of the stage's effects: the handler through which the game plays and stops
// effects on dolls, and the reference that keeps the effects registered on each doll. Both are
// process-wide singletons that the model center makes once.

#include <cstdint>

#include "framework/common/singleton.h"
#include "platform/math/math3d.h"

namespace Framework::DollStage::Message::Effect {
class NotifyEnd;
}

namespace Framework::ModelCenter {

class IEffect {
public:
    class IHandler;
    class IReference;

    virtual ~IEffect() = default;
};

// Plays and stops effects on dolls. An effect is named by its key; the values are handed to the
// stage as they are.
class IEffect::IHandler : public ISingleton<IEffect::IHandler> {
public:
    ~IHandler() override = default;
    // Plays the effect on the doll; nothing when the key or the first value is 0.
    virtual void Play(std::uint32_t doll, std::uint32_t key, std::uint32_t value1, std::uint32_t value2,
                      std::uint32_t value3, std::uint32_t value4) = 0;
    // Plays the effect from the source doll (0: none) on the target doll; nothing when the key or
    // the first value is 0.
    virtual void PlayBetween(std::uint32_t source, std::uint32_t target, std::uint32_t key, std::uint32_t value1,
                             std::uint32_t value2, std::uint32_t value3, std::uint32_t value4) = 0;
    // Plays a homing effect as the slot (0 to 4) of the owner: from the start point to the target,
    // flying for the flight time, `elapsed` of it gone, lasting `duration` in all.
    virtual void PlayHoming(std::uint32_t slot, std::uint32_t owner, std::uint32_t key, std::uint32_t value,
                            const Platform::Vector3& start, std::uint32_t target, std::uint32_t flight,
                            std::uint32_t elapsed, std::uint32_t duration) = 0;
    // Stops the effect of the key on the doll.
    virtual void Stop(std::uint32_t doll, std::uint32_t key) = 0;
    // The stage's report that an effect of a doll has ended.
    virtual void OnNotifyEnd(const Framework::DollStage::Message::Effect::NotifyEnd& notice) = 0;

protected:
    IHandler() = default;
};

// The effects registered on each doll.
class IEffect::IReference : public ISingleton<IEffect::IReference> {
public:
    ~IReference() override = default;
    // Forgets every registered effect.
    virtual void Reset() = 0;
    // Removes the doll's effects of the key.
    virtual void RemoveEffect(std::uint32_t doll, std::uint32_t key) = 0;
    // Removes every effect registered for the doll.
    virtual void RemoveDoll(std::uint32_t doll) = 0;
    // Removes the doll's enchant effects.
    virtual void RemoveEnchants(std::uint32_t doll) = 0;

protected:
    IReference() = default;
};

} // namespace Framework::ModelCenter
