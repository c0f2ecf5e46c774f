/*
 * Turns each play request into a registered pack and one call on its effect object. The plays
 * other than PlayLine go through RegisteredAt, which finds or makes the instance at the reference,
 * then start it and set the pack's playing mark. Stops only look up what is registered and clear
 * that mark; the pack stays, so a later play uses the same registration id.
 */
#include "module/modelcenter/effect/handler.h"

namespace Framework::ModelCenter::Effect {

namespace {

IEffect::IReference* Registry() { return IEffect::IReference::ms_pInstance; }

// Registers instance n of the effect on the doll and answers its pack, or null (no reference, no
// id, or the effect or first value 0). When the doll held fewer instances, the pack is the new one
// just appended, so that what is registered also plays.
EffectPack* RegisteredAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t first)
{
    // The tests come before RegisterAt, so a refused play leaves no new pack behind.
    IEffect::IReference* reference = Registry();
    if (effect == 0 || first == 0 || reference == nullptr)
        return nullptr;
    // The registration parameter is 0, so StopIfLooping posts no Stop for an effect first
    // registered here.
    const std::uint32_t registration = reference->RegisterAt(instance, effect, doll, 0);
    // The lookup goes by id because the instance asked for may not be the one made: instance 5 on
    // a doll with two packs of the effect appends the third, which is instance 2.
    EffectPack* pack = registration != 0 ? reference->GetEffectPackByID(doll, registration) : nullptr;
    return pack != nullptr && pack->pEffect != nullptr ? pack : nullptr;
}

} // namespace

void Handler::PlayStandAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t p1,
                          std::uint32_t p2, std::uint32_t p3, std::uint32_t p4)
{
    if (EffectPack* pack = RegisteredAt(instance, doll, effect, p1)) {
        pack->pEffect->PlayStand(p1, p2, p3, p4);
        pack->byPlaying = 1;
    }
}

void Handler::OnNotifyEnd(const Framework::DollStage::Message::Effect::NotifyEnd&) {}

void Handler::Play(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3,
                   std::uint32_t p4)
{
    if (EffectPack* pack = RegisteredAt(0, doll, effect, p1)) {
        pack->pEffect->Play(p1, p2, p3, p4);
        pack->byPlaying = 1;
    }
}

void Handler::PlayActor(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3,
                        std::uint32_t p4)
{
    if (EffectPack* pack = RegisteredAt(0, doll, effect, p1)) {
        pack->pEffect->PlayActor(p1, p2, p3, p4);
        pack->byPlaying = 1;
    }
}

void Handler::PlayLine(std::uint32_t doll, std::uint32_t effect, std::uint32_t p1, std::uint32_t p2,
                       const std::string& line)
{
    IEffect::IReference* reference = Registry();
    if (effect == 0 || p1 == 0 || reference == nullptr)
        return;
    // A line effect is never reused: three calls leave three packs on the doll until they are
    // removed at the reference.
    if (IEffect* made = reference->RegisterLine(effect, doll, line))
        made->Play(p1, p2, 0, 0);
}

void Handler::PlayPosToDollAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t value,
                              const Platform::Vector3& position, std::uint32_t q1, std::uint32_t q2, std::uint32_t q3,
                              std::uint32_t q4)
{
    // `value` is both the number tested for 0 and the first argument of the play.
    if (EffectPack* pack = RegisteredAt(instance, doll, effect, value)) {
        pack->pEffect->PlayPosToDoll(value, position, q1, q2, q3, q4);
        pack->byPlaying = 1;
    }
}

void Handler::PlayPosToPosAt(std::uint32_t instance, std::uint32_t doll, std::uint32_t effect, std::uint32_t r0,
                             const Platform::Vector3& from, const Platform::Vector3& to, std::uint32_t q1,
                             std::uint32_t q2, std::uint32_t q3)
{
    if (EffectPack* pack = RegisteredAt(instance, doll, effect, r0)) {
        pack->pEffect->PlayPosToPos(r0, from, to, q1, q2, q3);
        pack->byPlaying = 1;
    }
}

void Handler::Stop(std::uint32_t doll, std::uint32_t effect)
{
    IEffect::IReference* reference = Registry();
    // Only instance 0 is reached here; a higher instance is stopped through StopById. The lookup
    // registers nothing, so stopping an unknown effect posts no message.
    EffectPack* pack = reference != nullptr ? reference->GetEffectPack(doll, effect, 0) : nullptr;
    if (pack == nullptr || pack->pEffect == nullptr)
        return;
    pack->pEffect->Stop();
    pack->byPlaying = 0;
}

void Handler::StopById(std::uint32_t registration, std::uint32_t doll)
{
    IEffect::IReference* reference = Registry();
    // The id is searched among this doll's packs only; the id of another doll's effect finds
    // nothing.
    EffectPack* pack = reference != nullptr ? reference->GetEffectPackByID(doll, registration) : nullptr;
    if (pack == nullptr || pack->pEffect == nullptr)
        return;
    pack->pEffect->Stop();
    pack->byPlaying = 0;
}

} // namespace Framework::ModelCenter::Effect
