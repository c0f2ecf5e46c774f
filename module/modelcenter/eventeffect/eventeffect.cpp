/*
 * Lets callers fire effect events without testing for the singleton themselves: when no instance
 * is published, nothing plays and the id answered is 0.
 */
#include "module/modelcenter/eventeffect/eventeffect.h"

std::uint32_t PlayEventEffect(std::int32_t kind, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t target)
{
    CEventEffect* events = CEventEffect::ms_pInstance;
    return events != nullptr ? events->FireEvent({kind, a, b, c, target}) : 0;
}

void PlayEventEffectBetween(const EventKey& key, std::uint32_t instance)
{
    if (CEventEffect* events = CEventEffect::ms_pInstance)
        events->FireEventBetween(key, instance);
}
