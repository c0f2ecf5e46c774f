#include "module/dollstage/doll.h"
#include "module/dollstage/doll/human.h"
#include "module/dollstage/doll/human/effect/bodies.h"

namespace Framework::DollStage::Doll::Human {

// The one place the hit-effect bodies are made. The damage numbers take their look from the doll
// factory; without one they have none (they show nothing and end at once).
std::unique_ptr<IEffectBody> CreateEffectBody(EffectBodyKind kind, IMainBody& owner)
{
    switch (kind) {
    case EffectBodyKind::Damage: {
        static const DamageEffect kNoLook{};
        const IDoll::IFactory* factory = IDoll::IFactory::ms_pInstance;
        return std::make_unique<Effect::CDamage>(owner, factory != nullptr ? factory->GetDamageTable() : kNoLook);
    }
    case EffectBodyKind::Wave:
        return std::make_unique<Effect::CWave>(owner);
    case EffectBodyKind::BloodTrace:
        return std::make_unique<Effect::CBloodTrace>(owner);
    case EffectBodyKind::Blood:
        return std::make_unique<Effect::CBlood>(owner);
    }
    return nullptr;
}

} // namespace Framework::DollStage::Doll::Human
