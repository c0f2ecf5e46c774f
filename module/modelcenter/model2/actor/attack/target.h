#pragma once
// The attack target of one actor and the registry of all targets.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "module/modelcenter/model2/actor/attack/itarget.h"

namespace Framework::ModelCenter::Model2::Actor::Attack::Target {

// The target of one PC-like actor (kept, not owned). Its radius is the actor state's table value
// plus 1.0; its id is the actor information's.
class Provider final : public ITarget {
public:
    explicit Provider(IActor* actor) : m_pActor(actor) {}

    Platform::Vector2 GetPosition() const override;
    float GetHeight() const override;
    std::uint32_t GetId() const override;
    float GetRadius() const override;
    bool IsAlive() const override;
    IActor* GetActor() const override { return m_pActor; }
    bool IsInRange(float x, float y, float extra, std::uint32_t side) const override;

private:
    IActor* m_pActor;
};

class Repository final : public ITarget::IRepository {
public:
    // Registers the instance (a second one is a broken invariant).
    Repository() = default;
    ~Repository() override = default;

    bool Add(ITarget* target) override;
    void Remove(std::uint32_t id) override;
    ITarget* Find(std::uint32_t id) override;
    ITarget* First() override;
    ITarget* Next() override;

private:
    using Store = std::unordered_map<std::uint32_t, std::unique_ptr<ITarget>>;
    Store m_Targets;
    Store::iterator m_Cursor = m_Targets.end();
};

} // namespace Framework::ModelCenter::Model2::Actor::Attack::Target
