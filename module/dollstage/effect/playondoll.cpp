/*
 * Registers an effect on a doll and plays it at once with the doll's id as instance id, so a
 * different effect id replaces the doll's previous such effect.
 */
#include <cstdint>

#include "module/dollstage/effect.h"

namespace Framework::DollStage::Effect {

void PlayOnDoll(std::uint32_t doll, std::uint32_t effectId, std::uint32_t scene, std::uint32_t lifetime)
{
    IEffect::IFactory* factory = IEffect::IFactory::ms_pInstance;
    IEffect::IReference* reference = IEffect::IReference::ms_pInstance;
    if (factory == nullptr || reference == nullptr)
        return;
    factory->Register(doll, doll, effectId);
    reference->Play(doll, scene, 0, 0, lifetime);
}

} // namespace Framework::DollStage::Effect
