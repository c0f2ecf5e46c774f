/*
 * Lets a test see which effect calls the code under test made, without playing anything. Each of
 * the three recorders turns a call into an EffectCall and appends it to its own public list, so
 * order is kept within one recorder but not between them. The event recorder also gives back
 * results that the test stores beforehand, while the other two have no results to set. Tests
 * compare the list with the calls they expect.
 */
#pragma once
// Recording stand-ins for the model center's effect handler and effect reference and for the
// effect events: each keeps its calls in order, with their arguments as numbers.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "module/dollstage/message/dollmsg.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/modelcenter/eventeffect/eventeffect.h"

// One call: the operation's name and its arguments in order.
struct EffectCall {
    // The method's name as written in the recorder, which tells apart calls with equal numbers,
    // such as Play and PlayActor.
    std::string op;
    std::vector<std::uint32_t> args;
    // The string argument of a call that records one; otherwise it stays empty.
    std::string text = {};

    // Compares name, numbers and text together, so a whole list of calls can be checked against an
    // expected list at once.
    bool operator==(const EffectCall&) const = default;
};

// Records every operation of the handler and does nothing else. The numbers stand in the order of
// the method's parameters, with the instance first where there is one.
class RecordingEffectHandler final : public Framework::ModelCenter::IEffect::IHandler {
public:
    std::vector<EffectCall> calls;

    void PlayStandAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t p1,
                     std::uint32_t p2, std::uint32_t p3, std::uint32_t p4) override
    {
        calls.push_back({"PlayStandAt", {instance, doll, effect, p1, p2, p3, p4}});
    }
    void OnNotifyEnd(const Framework::DollStage::Message::Effect::NotifyEnd& notice) override
    {
        // Only the actor is kept from the notice.
        calls.push_back({"OnNotifyEnd", {notice.m_dwActor}});
    }
    void Play(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3,
              std::uint32_t p4) override
    {
        calls.push_back({"Play", {doll, effect, p1, p2, p3, p4}});
    }
    void PlayActor(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3,
                   std::uint32_t p4) override
    {
        calls.push_back({"PlayActor", {doll, effect, p1, p2, p3, p4}});
    }
    void PlayLine(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2,
                  const std::string& line) override
    {
        calls.push_back({"PlayLine", {doll, effect, p1, p2}, line});
    }
    // The position is left out of the numbers.
    void PlayPosToDollAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t value,
                         const Platform::Vector3&, std::uint32_t q1, std::uint32_t q2, std::uint32_t q3,
                         std::uint32_t q4) override
    {
        calls.push_back({"PlayPosToDollAt", {instance, doll, effect, value, q1, q2, q3, q4}});
    }
    // Neither position is recorded, so r0 is followed directly by q1: seven numbers in all.
    void PlayPosToPosAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t r0,
                        const Platform::Vector3&, const Platform::Vector3&, std::uint32_t q1, std::uint32_t q2,
                        std::uint32_t q3) override
    {
        calls.push_back({"PlayPosToPosAt", {instance, doll, effect, r0, q1, q2, q3}});
    }
    void Stop(std::uint32_t doll, std::uint32_t effect) override { calls.push_back({"Stop", {doll, effect}}); }
    void StopById(std::uint32_t registration, std::uint32_t doll) override
    {
        // The registration comes before the doll here, whereas Stop lists the doll first.
        calls.push_back({"StopById", {registration, doll}});
    }
};

// Records the removals; the registrations answer nothing.
class RecordingEffectReference final : public Framework::ModelCenter::IEffect::IReference {
public:
    std::vector<EffectCall> calls;

    void Clear() override { calls.push_back({"Clear", {}}); }
    // The Register methods and the getters leave no entry in the list. They return 0 or null, so
    // code under test that uses their result runs its path for no effect.
    std::uint32_t Register(std::uint32_t, std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t RegisterAt(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override { return 0; }
    Framework::ModelCenter::IEffect* RegisterLine(std::uint32_t, std::uint32_t, const std::string&) override
    {
        return nullptr;
    }
    void RemoveEffect(std::uint32_t doll, std::uint32_t key) override { calls.push_back({"RemoveEffect", {doll, key}}); }
    void RemoveDoll(std::uint32_t doll) override { calls.push_back({"RemoveDoll", {doll}}); }
    void RemoveLines(std::uint32_t doll) override { calls.push_back({"RemoveLines", {doll}}); }
    void StopAll(std::uint32_t doll) override { calls.push_back({"StopAll", {doll}}); }
    Framework::ModelCenter::IEffect* GetEffect(std::uint32_t, std::uint32_t, std::uint32_t) override { return nullptr; }
    Framework::ModelCenter::EffectPack* GetEffectPack(std::uint32_t, std::uint32_t, std::uint32_t) override
    {
        return nullptr;
    }
    Framework::ModelCenter::EffectPack* GetEffectPackByID(std::uint32_t, std::uint32_t) override { return nullptr; }
};

// Answers FireEvent with the effect id set for the key's kind and numbers (0 when none is set).
class RecordingEventEffect final : public CEventEffect {
public:
    std::vector<EffectCall> calls;
    // Effect ids by {kind, a, b, c}, filled through Answer or directly.
    std::map<std::vector<std::uint32_t>, std::uint32_t> answers;
    // The durations of the known events by {kind, a, b, c}; the others are unknown.
    std::map<std::vector<std::uint32_t>, std::uint32_t> durations;

    std::uint32_t FireEvent(const EventKey& key) override
    {
        // Recorded before the lookup, so an event without an answer still shows up. The recorded
        // numbers include the target, but the lookup ignores it: after Answer(2, 5, 0, 1, 900), a
        // key of those numbers with target 33 records {2, 5, 0, 1, 33} and returns 900.
        calls.push_back({"FireEvent", Numbers(key)});
        auto found = answers.find(Key(key));
        return found != answers.end() ? found->second : 0;
    }
    void FireEventSecond(const EventKey& key) override { calls.push_back({"FireEventSecond", Numbers(key)}); }
    void FireEventBetween(const EventKey& key, std::uint32_t instance) override
    {
        calls.push_back({"FireEventBetween", With(key, instance)});
    }
    void FireEventWithValue(const EventKey& key, std::uint32_t value) override
    {
        calls.push_back({"FireEventWithValue", With(key, value)});
    }
    void FireEventWithTarget(const EventKey& key, const std::string& extra) override
    {
        calls.push_back({"FireEventWithTarget", Numbers(key), extra});
    }

    std::optional<std::uint32_t> FindDuration(const EventKey& key) const override
    {
        // Leaves no entry in calls. A stored duration of 0 is returned as a value and stays
        // distinct from an unknown event, which gives nullopt.
        auto found = durations.find(Key(key));
        return found != durations.end() ? std::optional<std::uint32_t>(found->second) : std::nullopt;
    }
    void QueueEvent(const EventKey& key, std::uint32_t delay) override { calls.push_back({"QueueEvent", With(key, delay)}); }

    // The answer of FireEvent for the key {kind, a, b, c}, whatever its target.
    void Answer(std::int32_t kind, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t effect)
    {
        // A second answer for the same key replaces the first. The kind is cast as in Key, so a
        // negative kind finds its entry too: -1 becomes 4294967295 on both sides.
        answers[{static_cast<std::uint32_t>(kind), a, b, c}] = effect;
    }

private:
    // The lookup key of both maps. Its order must match the one Answer stores, or no answer would
    // be found.
    static std::vector<std::uint32_t> Key(const EventKey& key)
    {
        return {static_cast<std::uint32_t>(key.kind), key.a, key.b, key.c};
    }
    // Kind, a, b, c, target.
    static std::vector<std::uint32_t> Numbers(const EventKey& key)
    {
        std::vector<std::uint32_t> numbers = Key(key);
        numbers.push_back(key.target);
        return numbers;
    }
    // The five numbers of the key with the extra argument last: an instance, a value or a delay,
    // depending on the caller.
    static std::vector<std::uint32_t> With(const EventKey& key, std::uint32_t value)
    {
        std::vector<std::uint32_t> numbers = Numbers(key);
        numbers.push_back(value);
        return numbers;
    }
};
