/*
 * Routes the creation and release of effect units to fixed-size pools, one per unit class, chosen
 * by type code. Create finds the pool from the description, takes a unit from it, stamps the type
 * on the unit and then initialises it; Release reads that type back to reach the same pool. Two
 * arrays refer to the same pools: m_Order owns them in the order of making, while m_Pools holds
 * plain pointers indexed by type. A code without a pool has a null entry, which both paths test
 * before use.
 */
#include "module/dollstage/effect/unit/factory.h"

#include <string>

#include "framework/common/factory/element.h"
#include "module/dollstage/effect/unit/decal.h"
#include "module/dollstage/effect/unit/light.h"
#include "module/dollstage/effect/unit/mesh.h"
#include "module/dollstage/effect/unit/meshstatus.h"
#include "module/dollstage/effect/unit/particle.h"
#include "module/dollstage/effect/unit/quake.h"
#include "module/dollstage/effect/unit/sound.h"
#include "module/dollstage/effect/unit/sprite.h"
#include "module/dollstage/effect/unit/weather.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

namespace Framework::DollStage::Effect::Unit {

namespace {

// A pool of slots of one unit class.
template <std::uint32_t N, typename Unit>
class UnitPool final : public Factory::IPool {
public:
    IUnit* Create() override { return m_Pool.Create(1, nullptr); }
    void Release(IUnit* unit) override
    {
        // The cast gives null for a unit of another class, so a unit whose type code leads to the
        // wrong pool is left alone.
        if (auto* typed = dynamic_cast<Unit*>(unit))
            m_Pool.Release(1, typed);
    }
    std::uint32_t GetLiveCount() const override { return m_Pool.Count(); }
    std::uint32_t GetCapacity() const override { return N; }

private:
    Framework::Common::Factory::Element<N, Unit> m_Pool;
};

} // namespace

Factory::Factory()
{
    // The pools in the order of the unit classes.
    const auto add = [this](std::uint32_t type, std::unique_ptr<IPool> pool) {
        // The plain pointer is taken before the move, since pool is empty afterwards and get()
        // would give null.
        m_Pools[type] = pool.get();
        m_Order[m_dwPoolCount++] = std::move(pool);
    };
    add(kUnitDecal, std::make_unique<UnitPool<512, Decal>>());
    add(kUnitLight, std::make_unique<UnitPool<256, Light>>());
    add(kUnitMesh, std::make_unique<UnitPool<512, Mesh>>());
    add(kUnitSprite, std::make_unique<UnitPool<512, Sprite>>());
    add(kUnitShockwave, std::make_unique<UnitPool<512, Shockwave>>());
    add(kUnitParticle, std::make_unique<UnitPool<512, Particle>>());
    add(kUnitQuake, std::make_unique<UnitPool<128, Quake>>());
    add(kUnitSound, std::make_unique<UnitPool<128, Sound>>());
    add(kUnitWeather, std::make_unique<UnitPool<16, Weather>>());
    add(kUnitMeshStatus, std::make_unique<UnitPool<128, MeshStatus>>());
    Register(this);
}

Factory::~Factory()
{
    Unregister();
    // Left to itself the array would destroy its elements last to first; the loop makes the pools
    // go in the order of making.
    for (std::uint32_t i = 0; i < m_dwPoolCount; ++i)
        m_Order[i].reset();
}

const Factory::IPool* Factory::GetPool(std::uint32_t type) const { return type < kTypeCodes ? m_Pools[type] : nullptr; }

void Factory::Release(IUnit* unit)
{
    if (unit == nullptr) {
        Platform::DebugTrap("pUnit != NULL");
        return;
    }
    const std::uint32_t type = unit->GetType();
    if (type < kTypeCodes && m_Pools[type] != nullptr)
        m_Pools[type]->Release(unit);
}

IUnit* Factory::Create(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    // A negative code turns into a large unsigned number, -1 into 4294967295, so the single upper
    // bound rejects it too.
    const auto type = static_cast<std::uint32_t>(desc.record.unitType);
    if (type >= kTypeCodes || m_Pools[type] == nullptr) {
        Util::NullLog("Effect unit type without a class : " + std::to_string(desc.record.unitType) + " " + desc.name);
        return nullptr;
    }
    if (owner == nullptr) {
        Platform::DebugTrap("i_pParent != NULL");
        return nullptr;
    }
    IUnit* unit = m_Pools[type]->Create();
    if (unit == nullptr) {
        Platform::DebugTrap("pUnit != NULL");
        return nullptr;
    }
    // Release chooses the pool by this value, so the unit must carry it before it is handed out.
    unit->SetType(type);
    unit->Init(desc, owner);
    return unit;
}

} // namespace Framework::DollStage::Effect::Unit
