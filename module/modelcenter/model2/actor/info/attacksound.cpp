#include "module/modelcenter/model2/actor/info/attacksound.h"

#include "module/modelcenter/eventeffect/eventeffect.h"
#include "module/system/math/math_util.h"

namespace Framework::ModelCenter::Model2::Actor::Info {

namespace {

// trunc(random(1.0, 3.0)): 1 or 2, and 3 only at the generator's top value.
std::uint32_t DrawOneToThree()
{
    return static_cast<std::uint32_t>(Math::RandomRange(1.0f, 3.0f));
}

// Sound values of the weapons that make no swing sound.
bool IsSilentSwing(std::uint32_t weaponSound) { return weaponSound > 13 && weaponSound < 27; }

} // namespace

void PlayPCAttackSound(std::uint32_t id, std::uint8_t classByte, std::uint32_t weaponSound, std::uint32_t& variant)
{
    if (DrawOneToThree() == 1)
        PlayEventEffect(0, 5, classByte, DrawOneToThree(), id);
    if (IsSilentSwing(weaponSound))
        return;
    PlayEventEffectBetween({6, weaponSound, 1, DrawOneToThree(), 0}, variant);
    variant ^= 1;
}

void PlayGuardSound(std::uint32_t id, std::uint32_t kind, std::uint32_t sound, bool spark)
{
    PlayEventEffect(3, kind, sound, 0, id);
    if (spark && kind >= 3 && kind <= 11)
        PlayEventEffectBetween({21, 2, 0, 0, id}, 0);
}

} // namespace Framework::ModelCenter::Model2::Actor::Info
