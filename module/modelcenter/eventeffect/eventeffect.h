#pragma once
// The effect events: the one way to turn a game event into an effect or a sound. A caller
// describes what happened by an event key; the event tables say which effect plays, and it plays
// through the model center's effect handler. A process-wide singleton that the model center makes
// once; nothing plays while there is no local player.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/common/singleton.h"

// An event and the actor it plays on.
struct EventKey {
    std::int32_t kind = 0;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    // The actor id; 0 means the local player.
    std::uint32_t target = 0;

    bool operator==(const EventKey&) const = default;
};

class CEventEffect : public ISingleton<CEventEffect> {
public:
    ~CEventEffect() override = default;
    // Plays the event on its target through the handler's Play and answers the effect id the
    // event names; 0 when the event is unknown or there is no local player.
    virtual std::uint32_t FireEvent(const EventKey& key) = 0;
    // Plays the event on its target through the handler's PlayActor.
    virtual void FireEventSecond(const EventKey& key) = 0;
    // Plays the event as the given instance of its effect on the target (the handler's
    // PlayStandAt).
    virtual void FireEventBetween(const EventKey& key, std::uint32_t instance) = 0;
    // Plays variant `index` of the event on its target: the actors' way to FireEventBetween.
    void FireEventIndexed(const EventKey& key, std::uint32_t index) { FireEventBetween(key, index); }
    // As FireEvent, with the value in place of the event's second play parameter.
    virtual void FireEventWithValue(const EventKey& key, std::uint32_t value) = 0;
    // Plays the event as a new line effect along the target's line of the name (PlayLine).
    virtual void FireEventWithTarget(const EventKey& key, const std::string& line) = 0;
    // The duration in ms of the event of the key (its second play parameter); nothing when the
    // key is unknown.
    virtual std::optional<std::uint32_t> FindDuration(const EventKey& key) const = 0;
    // Plays the event on its target once `delay` ms have passed (0: at the next tick).
    virtual void QueueEvent(const EventKey& key, std::uint32_t delay) = 0;

protected:
    CEventEffect() = default;
};

// Builds the key and fires it; 0 without an event-effect instance.
std::uint32_t PlayEventEffect(std::int32_t kind, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t target);
// Fires the key as the given instance; nothing without an event-effect instance.
void PlayEventEffectBetween(const EventKey& key, std::uint32_t instance);
