/*
 * Makes effect instances from a pool, binds each to a doll and files it with the effect reference,
 * which is looked up through its global pointer on each call. Without a reference, a new instance
 * goes straight back to the pool and unregistering does nothing.
 */
#include "module/dollstage/effect/factory.h"

namespace Framework::DollStage::Effect {

Factory::Factory()
{
    Framework::Common::Singleton<IEffect::IFactory>::Register(this);
}

Factory::~Factory()
{
    Framework::Common::Singleton<IEffect::IFactory>::Unregister();
}

void Factory::Release(IEffect* instance)
{
    // The cast gives null for a null instance or one of another class, and nothing is released
    // then.
    if (auto* effect = dynamic_cast<Provider*>(instance))
        m_Pool.Release(1, effect);
}

template <typename Bind>
void Factory::Make(std::uint32_t id, Bind bind)
{
    Provider* effect = m_Pool.Create(1, nullptr);
    if (effect == nullptr)
        return;
    // Bound before it is filed, so the reference receives an instance that already knows its doll
    // and id.
    bind(*effect);
    IEffect::IReference* reference = IEffect::IReference::ms_pInstance;
    if (reference == nullptr || !reference->Register(id, effect))
        m_Pool.Release(1, effect);
}

void Factory::Register(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId)
{
    if (IEffect::IReference* reference = IEffect::IReference::ms_pInstance) {
        if (IEffect* existing = reference->Find(id)) {
            // The same effect id keeps the live instance; a different one is unfiled first,
            // because the reference refuses an id still in use.
            if (existing->GetEffectId() == effectId)
                return;
            Release(reference->Unregister(id));
        }
    }
    Make(id, [&](Provider& effect) { effect.Init(doll, id, effectId); });
}

void Factory::RegisterLine(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId, const std::string& line)
{
    // A second instance under a live id would be refused by the reference, and its end would
    // take the live instance's traces (the doll's id, its render unit) with it.
    if (IEffect::IReference* reference = IEffect::IReference::ms_pInstance; reference != nullptr && reference->Find(id) != nullptr)
        return;
    Make(id, [&](Provider& effect) { effect.InitLine(doll, id, effectId, line); });
}

void Factory::Unregister(std::uint32_t id)
{
    if (IEffect::IReference* reference = IEffect::IReference::ms_pInstance)
        Release(reference->Unregister(id));
}

} // namespace Framework::DollStage::Effect
