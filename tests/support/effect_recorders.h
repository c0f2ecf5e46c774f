#pragma once
// Recording stand-ins for the model center's effect handler and effect reference and for the
// effect events: each keeps its calls in order, with their arguments as numbers.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/dollstage/message/dollmsg.h"
#include "module/modelcenter/effect/ieffect.h"
#include "module/modelcenter/eventeffect/eventeffect.h"

// One call: the operation's name and its arguments in order.
struct EffectCall {
    std::string op;
    std::vector<std::uint32_t> args;
    std::string text = {};

    bool operator==(const EffectCall&) const = default;
};

class RecordingEffectHandler final : public Framework::ModelCenter::IEffect::IHandler {
public:
    std::vector<EffectCall> calls;

    void Play(std::uint32_t doll, std::uint32_t key, std::uint32_t value1, std::uint32_t value2, std::uint32_t value3,
              std::uint32_t value4) override
    {
        calls.push_back({"Play", {doll, key, value1, value2, value3, value4}});
    }
    void PlayBetween(std::uint32_t source, std::uint32_t target, std::uint32_t key, std::uint32_t value1,
                     std::uint32_t value2, std::uint32_t value3, std::uint32_t value4) override
    {
        calls.push_back({"PlayBetween", {source, target, key, value1, value2, value3, value4}});
    }
    void PlayHoming(std::uint32_t slot, std::uint32_t owner, std::uint32_t key, std::uint32_t value,
                    const Platform::Vector3&, std::uint32_t target, std::uint32_t flight, std::uint32_t elapsed,
                    std::uint32_t duration) override
    {
        calls.push_back({"PlayHoming", {slot, owner, key, value, target, flight, elapsed, duration}});
    }
    void Stop(std::uint32_t doll, std::uint32_t key) override { calls.push_back({"Stop", {doll, key}}); }
    void OnNotifyEnd(const Framework::DollStage::Message::Effect::NotifyEnd& notice) override
    {
        calls.push_back({"OnNotifyEnd", {notice.m_dwActor}});
    }
};

class RecordingEffectReference final : public Framework::ModelCenter::IEffect::IReference {
public:
    std::vector<EffectCall> calls;

    void Reset() override { calls.push_back({"Reset", {}}); }
    void RemoveEffect(std::uint32_t doll, std::uint32_t key) override { calls.push_back({"RemoveEffect", {doll, key}}); }
    void RemoveDoll(std::uint32_t doll) override { calls.push_back({"RemoveDoll", {doll}}); }
    void RemoveEnchants(std::uint32_t doll) override { calls.push_back({"RemoveEnchants", {doll}}); }
};

// Answers FireEvent with the effect id set for the key's kind and numbers (0 when none is set).
class RecordingEventEffect final : public CEventEffect {
public:
    std::vector<EffectCall> calls;
    std::map<std::vector<std::uint32_t>, std::uint32_t> answers;

    std::uint32_t FireEvent(const EventKey& key) override
    {
        calls.push_back({"FireEvent", Numbers(key)});
        auto found = answers.find(Key(key));
        return found != answers.end() ? found->second : 0;
    }
    void FireEventIndexed(const EventKey& key, std::uint32_t index) override
    {
        calls.push_back({"FireEventIndexed", With(key, index)});
    }
    void FireEventWithValue(const EventKey& key, std::uint32_t value) override
    {
        calls.push_back({"FireEventWithValue", With(key, value)});
    }
    void FireEventWithTarget(const EventKey& key, const std::string& extra) override
    {
        calls.push_back({"FireEventWithTarget", Numbers(key), extra});
    }

    // The answer of FireEvent for the key {kind, a, b, c}, whatever its target.
    void Answer(std::int32_t kind, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t effect)
    {
        answers[{static_cast<std::uint32_t>(kind), a, b, c}] = effect;
    }

private:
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
    static std::vector<std::uint32_t> With(const EventKey& key, std::uint32_t value)
    {
        std::vector<std::uint32_t> numbers = Numbers(key);
        numbers.push_back(value);
        return numbers;
    }
};
