#pragma once
// The effect-unit factory: makes units from unit descriptions in one pool per unit class and
// gives them back to the pool of their type. A type whose class has no pool gives no unit.

#include <array>
#include <cstdint>
#include <memory>

#include "module/dollstage/effect.h"

namespace Framework::DollStage::Effect::Unit {

class Factory final : public IUnit::IFactory {
public:
    // The pool of one unit class.
    class IPool {
    public:
        virtual ~IPool() = default;
        // A fresh unit with one reference; null when the heap has no room.
        virtual IUnit* Create() = 0;
        // Gives the unit back; nothing for a unit of another class.
        virtual void Release(IUnit* unit) = 0;
        // The units handed out and not yet given back.
        virtual std::uint32_t GetLiveCount() const = 0;
        virtual std::uint32_t GetCapacity() const = 0;
    };

    // Becomes the unit factory instance and makes the pools of the unit classes in their order:
    // decal, light, mesh, sprite, shockwave, particle, quake, sound, weather, mesh status.
    Factory();
    // Clears the instance and deletes the pools in the same order.
    ~Factory() override;

    // Gives the unit back to the pool of its type; nothing for a type without a pool. A null
    // unit is a broken invariant ("pUnit != NULL").
    void Release(IUnit* unit) override;
    // A unit of the description's type, typed and bound to the owner; null for a type without a
    // pool. A null owner ("i_pParent != NULL") or a pool that gives nothing ("pUnit != NULL") is
    // a broken invariant, reported, and gives no unit.
    IUnit* Create(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner) override;

    // The pool of the type code, or null.
    const IPool* GetPool(std::uint32_t type) const;

private:
    static constexpr std::uint32_t kTypeCodes = 12;

    // The pools by type code; the order of making and deleting is kept apart.
    std::array<IPool*, kTypeCodes> m_Pools{};
    std::array<std::unique_ptr<IPool>, kTypeCodes> m_Order;
    std::uint32_t m_dwPoolCount = 0;
};

} // namespace Framework::DollStage::Effect::Unit
