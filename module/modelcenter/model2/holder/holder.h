#pragma once
// The effect holders of skill effects the server announced: an effect on an actor plays at once;
// an effect placed on the ground gets a doll of its own and is held until its end time.

#include <cstdint>

#include "module/modelcenter/model2/holder/iholder.h"

namespace Framework::ModelCenter::Model2::Holder {

// What the server announced of one skill effect.
struct Record {
    std::uint16_t effect = 0;
    std::uint16_t skill = 0;
    float position[3] = {0.0f, 0.0f, 0.0f}; // x, height, y
    float direction[2] = {0.0f, 0.0f};      // x, y on the ground
    std::uint32_t start = 0;                // server milliseconds
    std::uint32_t end = 0;
    std::uint32_t target = 0; // actor id; 0 for an effect placed on the ground
};

// The effect key of a skill effect number.
constexpr std::uint32_t SkillEffectKey(std::uint16_t effect)
{
    return 0x00640000u | effect;
}

// One skill effect. With a target it plays on that actor at once and its doll is the actor's;
// without one it makes a position doll of its own (a new object id) at the record's position and
// plays on it, and destroying the holder removes the doll's effects, destroys the doll and
// releases the id.
class Effect final : public IHolder {
public:
    // Plays the effect at the server time `now`, `now - start` of it gone.
    Effect(const Record& record, std::uint32_t now);
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    std::uint32_t GetId() const override { return m_dwDoll; }
    bool IsAlive(std::uint32_t now) const override;
    bool HasTarget() const { return m_Record.target != 0; }

private:
    Record m_Record;
    std::uint32_t m_dwDoll;
};

// Starts the skill effect of the record at the server time: nothing when its effect or skill
// number is 0; an effect on an actor plays and is not held; a placed effect is held by the
// registry (when there is one) until its end.
void Start(const Record& record, std::uint32_t now);

class Repository final : public IHolder::IRepository {
public:
    Repository() = default;
    ~Repository() override = default;

    void Add(IHolder* holder) override;
    Iterator Begin() override { return m_Holders.begin(); }
    Iterator End() override { return m_Holders.end(); }
    Iterator Erase(Iterator position) override { return m_Holders.erase(position); }

private:
    Store m_Holders;
};

class Handler final : public IHolder::IHandler {
public:
    Handler() = default;
    ~Handler() override = default;

    // Walks the registry and deletes every holder that is not alive at the server time.
    void Tick(std::uint32_t now) override;
};

} // namespace Framework::ModelCenter::Model2::Holder
