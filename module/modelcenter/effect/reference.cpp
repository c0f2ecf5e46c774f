/*
 * Keeps the effect packs of each doll and translates calls on them into messages for the stage.
 * Append draws a registration id, builds a Provider, whose constructor posts the registration, and
 * stores it at the end of the doll's packs. Every later message names the effect by that id.
 * Removal goes through Destroy, which gives the id back and deletes the Provider, whose destructor
 * posts Unregister.
 */
#include "module/modelcenter/effect/reference.h"

#include "module/dollstage/message/effectmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/idfactory.h"

namespace Framework::ModelCenter::Effect {

namespace Stage = Framework::DollStage::Message::Effect;

namespace {

// Registration ids are object ids of kind 0.
constexpr std::uint32_t kIdKind = 0;

// Looked up afresh at each use; without a kernel the answer is null, and then no effect can be
// registered, while destroying still works.
IIDFactory* Ids()
{
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    return kernel != nullptr ? kernel->GetIDFactory() : nullptr;
}

// Posts one of the plays that follow the owner doll: {registration id, p1, p2, p4, p3}.
template <typename Message>
void PostOwnerPlay(std::uint32_t registration, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, std::uint32_t p4)
{
    auto* play = new Message();
    play->m_dwId = registration;
    play->m_dwScene = p1;
    play->m_dwLifetime = p2;
    // The last two values cross over: a play with 1, 2, 3, 4 sends scene 1, lifetime 2, loop 4 and
    // start 3.
    play->m_dwLoop = p4;
    play->m_dwStart = p3;
    PostMessageToKernel(play);
}

} // namespace

// The parameter is kept on the model side and not sent; StopIfLooping reads it.
Provider::Provider(std::uint32_t doll, std::uint32_t registration, std::uint32_t effect, std::uint32_t parameter)
    : m_dwDoll(doll), m_dwRegistration(registration), m_dwEffect(effect), m_dwParameter(parameter)
{
    auto* message = new Stage::Register();
    message->m_dwEffectId = effect;
    message->m_dwDoll = doll;
    message->m_dwId = registration;
    PostMessageToKernel(message);
}

// The parameter is fixed at 0, so StopIfLooping leaves line effects alone.
Provider::Provider(std::uint32_t doll, std::uint32_t registration, std::uint32_t effect, const std::string& line)
    : m_dwDoll(doll), m_dwRegistration(registration), m_dwEffect(effect), m_dwParameter(0)
{
    auto* message = new Stage::RegisterLine();
    message->m_dwEffectId = effect;
    message->m_dwDoll = doll;
    message->m_dwId = registration;
    message->m_strLine = line;
    PostMessageToKernel(message);
}

Provider::~Provider()
{
    auto* message = new Stage::Unregister();
    message->m_dwId = m_dwRegistration;
    PostMessageToKernel(message);
}

void Provider::Play(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, std::uint32_t p4)
{
    PostOwnerPlay<Stage::Play>(m_dwRegistration, p1, p2, p3, p4);
}

void Provider::PlayActor(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, std::uint32_t p4)
{
    PostOwnerPlay<Stage::PlayActor>(m_dwRegistration, p1, p2, p3, p4);
}

void Provider::PlayStand(std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, std::uint32_t p4)
{
    PostOwnerPlay<Stage::PlayStand>(m_dwRegistration, p1, p2, p3, p4);
}

void Provider::PlayPosToDoll(std::uint32_t doll, const Platform::Vector3& position, std::uint32_t q1, std::uint32_t q2,
                             std::uint32_t q3, std::uint32_t q4)
{
    // The stage message's fields in order: registration id, doll, position, q1, q3, q2, q4.
    auto* play = new Stage::PlayPosToDoll();
    play->m_dwId = m_dwRegistration;
    play->m_dwScene = doll;
    play->m_StartPos = position;
    // The end doll is q1; the argument called `doll` went into m_dwScene above.
    play->m_dwEndDoll = q1;
    play->m_dwStart = q3;
    play->m_dwFlyTime = q2;
    play->m_dwLifetime = q4;
    PostMessageToKernel(play);
}

void Provider::PlayPosToPos(std::uint32_t r0, const Platform::Vector3& from, const Platform::Vector3& to,
                            std::uint32_t q1, std::uint32_t q2, std::uint32_t q3)
{
    // In order: registration id, r0, from, to, q2, q1, q3.
    auto* play = new Stage::PlayPosToPos();
    play->m_dwId = m_dwRegistration;
    play->m_dwScene = r0;
    play->m_StartPos = from;
    play->m_EndPos = to;
    // q2 is the start and q1 the flight time, the reverse of the argument order.
    play->m_dwStart = q2;
    play->m_dwFlyTime = q1;
    play->m_dwLifetime = q3;
    PostMessageToKernel(play);
}

void Provider::Stop()
{
    auto* stop = new Stage::Stop();
    stop->m_dwId = m_dwRegistration;
    PostMessageToKernel(stop);
}

void Provider::StopIfLooping()
{
    if (m_dwParameter != 0)
        Stop();
}

// A pack does not delete its effect by itself, so dropping the map alone would leak the objects
// and their ids.
Reference::~Reference() { Clear(); }

void Reference::Destroy(EffectPack& pack)
{
    if (pack.pEffect == nullptr)
        return;
    // The id is read from the effect object, so this must come before the delete. Without a
    // factory the object is still deleted and Unregister still posted.
    if (IIDFactory* ids = Ids())
        ids->Release(kIdKind, pack.pEffect->GetRegistrationId());
    delete pack.pEffect;
    // With the pointer cleared, a second Destroy of the same pack does nothing.
    pack.pEffect = nullptr;
}

void Reference::Clear()
{
    for (auto& [doll, packs] : m_mapDolls) {
        for (EffectPack& pack : packs)
            Destroy(pack);
    }
    m_mapDolls.clear();
}

// A given `line` makes a line effect and leaves `parameter` unused. The answer points into the
// doll's stored packs and is valid only until that pack is removed.
EffectPack* Reference::Append(std::uint32_t effect, std::uint32_t doll, std::uint32_t parameter, const std::string* line)
{
    IIDFactory* ids = Ids();
    const std::uint32_t registration = ids != nullptr ? ids->Generate(kIdKind, __FILE__, __LINE__) : 0;
    // Id 0 means failure, so no stored pack carries it and callers can use 0 for "not registered".
    if (registration == 0)
        return nullptr;
    EffectPack pack;
    if (line != nullptr) {
        pack.pEffect = new Provider(doll, registration, effect, *line);
        pack.byLine = 1;
    } else {
        pack.pEffect = new Provider(doll, registration, effect, parameter);
    }
    return &m_mapDolls[doll].emplace_back(pack);
}

std::uint32_t Reference::Register(std::uint32_t effect, std::uint32_t doll, std::uint32_t parameter)
{
    return RegisterAt(0, effect, doll, parameter);
}

std::uint32_t Reference::RegisterAt(std::uint32_t instance, std::uint32_t effect, std::uint32_t doll,
                                    std::uint32_t parameter)
{
    // An existing instance keeps the parameter it was first registered with; the new one is
    // ignored.
    if (IEffect* found = GetEffect(doll, effect, instance))
        return found->GetRegistrationId();
    // One pack is added per call, not the whole gap: asking for instance 5 on a doll with none
    // appends at each of the first six calls, and the seventh finds it.
    EffectPack* pack = Append(effect, doll, parameter, nullptr);
    return pack != nullptr ? pack->pEffect->GetRegistrationId() : 0;
}

IEffect* Reference::RegisterLine(std::uint32_t effect, std::uint32_t doll, const std::string& line)
{
    EffectPack* pack = Append(effect, doll, 0, &line);
    return pack != nullptr ? pack->pEffect : nullptr;
}

template <typename Pick>
void Reference::DestroyWhere(std::uint32_t doll, Pick pick)
{
    const auto found = m_mapDolls.find(doll);
    if (found == m_mapDolls.end())
        return;
    found->second.remove_if([&](EffectPack& pack) {
        if (!pick(pack))
            return false;
        // Destroyed inside the predicate, because remove_if then drops the pack without freeing
        // its effect.
        Destroy(pack);
        return true;
    });
}

void Reference::RemoveEffect(std::uint32_t doll, std::uint32_t effect)
{
    DestroyWhere(doll, [effect](const EffectPack& pack) { return pack.pEffect != nullptr && pack.pEffect->GetEffectId() == effect; });
}

void Reference::RemoveDoll(std::uint32_t doll)
{
    DestroyWhere(doll, [](const EffectPack&) { return true; });
    // DestroyWhere leaves an empty entry for the doll, which is erased here.
    m_mapDolls.erase(doll);
}

void Reference::RemoveLines(std::uint32_t doll)
{
    // Line packs count as instances too, so removal can renumber: with a line pack and then a
    // plain pack of effect 7, the plain one moves from instance 1 to 0.
    DestroyWhere(doll, [](const EffectPack& pack) { return pack.byLine != 0; });
}

void Reference::StopAll(std::uint32_t doll)
{
    const auto found = m_mapDolls.find(doll);
    if (found == m_mapDolls.end())
        return;
    for (EffectPack& pack : found->second) {
        // Stop is posted only for effects with a parameter other than 0, but the playing mark is
        // cleared on every pack.
        if (pack.pEffect != nullptr)
            pack.pEffect->StopIfLooping();
        pack.byPlaying = 0;
    }
}

IEffect* Reference::GetEffect(std::uint32_t doll, std::uint32_t effect, std::uint32_t instance)
{
    EffectPack* pack = GetEffectPack(doll, effect, instance);
    return pack != nullptr ? pack->pEffect : nullptr;
}

EffectPack* Reference::GetEffectPack(std::uint32_t doll, std::uint32_t effect, std::uint32_t instance)
{
    const auto found = m_mapDolls.find(doll);
    if (found == m_mapDolls.end())
        return nullptr;
    std::uint32_t seen = 0;
    for (EffectPack& pack : found->second) {
        if (pack.pEffect == nullptr || pack.pEffect->GetEffectId() != effect)
            continue;
        // Only packs of this effect advance the count. With effects 7, 9, 7, instance 1 of effect
        // 7 is the third pack: the first is seen as 0, the 9 is skipped, the last is seen as 1.
        if (seen++ == instance)
            return &pack;
    }
    return nullptr;
}

EffectPack* Reference::GetEffectPackByID(std::uint32_t doll, std::uint32_t registration)
{
    const auto found = m_mapDolls.find(doll);
    if (found == m_mapDolls.end())
        return nullptr;
    for (EffectPack& pack : found->second) {
        if (pack.pEffect != nullptr && pack.pEffect->GetRegistrationId() == registration)
            return &pack;
    }
    return nullptr;
}

} // namespace Framework::ModelCenter::Effect
