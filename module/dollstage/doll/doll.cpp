/*
 * Destroys the effects whose ids a doll holds, through the effect handler.
 */
#include <cstdint>
#include <vector>

#include "module/dollstage/doll.h"
#include "module/dollstage/effect.h"

namespace Framework::DollStage {

void IDoll::EndEffects()
{
    // Copied and cleared first, so Destroy may change m_EffectIds without upsetting the loop.
    const std::vector<std::uint32_t> ids(m_EffectIds.begin(), m_EffectIds.end());
    m_EffectIds.clear();
    if (IEffect::IHandler* effects = IEffect::IHandler::ms_pInstance) {
        for (std::uint32_t id : ids)
            effects->Destroy(id);
    }
}

} // namespace Framework::DollStage
