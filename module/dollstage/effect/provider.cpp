#include "module/dollstage/effect/provider.h"

#include <string>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::Effect {

namespace {

IDoll* FindEffectOwner(std::uint32_t doll)
{
    IDoll::IReference* dolls = IDoll::IReference::ms_pInstance;
    return dolls != nullptr ? dolls->Find(doll) : nullptr;
}

} // namespace

Provider::~Provider()
{
    if (!m_bBound)
        return;
    if (IDoll* owner = FindEffectOwner(m_dwDoll); owner != nullptr && !owner->GetEffects().empty() && !owner->RemoveEffect(m_dwId))
        Util::NullLog("없는 이펙트를 지우려 함");
    if (IUnit::IFactory* units = IUnit::IFactory::ms_pInstance) {
        for (IUnit* unit : m_UnitList)
            units->Release(unit);
    }
    m_Units.clear();
    m_UnitList.clear();
    PostEnd();
}

void Provider::PostEnd() const
{
    PostMessageToKernel(new Message::Effect::NotifyEnd(m_dwDoll, m_dwId));
}

void Provider::OnTick(Framework::System::IMessage* tick)
{
    if (m_byPlaying == 0 || tick == nullptr || tick->GetType() != CTimeMsg::kType)
        return;
    const std::uint32_t dt = static_cast<const CTimeMsg*>(tick)->m_dwElapsed;
    // A pass of no length counts as more passes than any loop count.
    if (m_dwLoop > 0 && (m_dwLifetime == 0 || m_dwElapsed / m_dwLifetime > m_dwLoop) && m_byAllFinished != 0) {
        PostEnd();
        m_byPlaying = 0;
        return;
    }
    m_byAllFinished = 1;
    for (IUnit* unit : m_UnitList) {
        if (unit->IsEnabled() && !unit->IsFinished() && unit->Update(dt))
            m_byAllFinished = 0;
    }
    if (m_dwPassTime > m_dwLifetime &&
        (m_dwLoop == 0 || static_cast<std::uint64_t>(m_dwLifetime) * m_dwLoop > m_dwElapsed)) {
        for (IUnit* unit : m_UnitList)
            unit->Rewind();
        m_dwPassTime = 0;
    }
    m_dwElapsed += dt;
    m_dwPassTime += dt;
    if ((m_Mode == EffectPlayMode::kPlayPosToPos || m_Mode == EffectPlayMode::kPlayPosToDoll) &&
        m_dwElapsed > m_dwFlyTime && m_byMoving != 0) {
        m_byMoving = 0;
        StopUnits();
    }
}

const Platform::Matrix& Provider::GetTransform(Platform::Matrix& out, std::int32_t)
{
    out = m_Matrix;
    return m_Matrix;
}

void Provider::InitLine(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId, const std::string& line)
{
    m_bBound = true;
    m_dwDoll = doll;
    m_dwId = id;
    m_dwEffectId = effectId;
    m_strLine = line;
}

void Provider::Init(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId)
{
    m_Matrix = Platform::MatrixIdentity();
    m_bBound = true;
    m_dwDoll = doll;
    m_dwId = id;
    m_dwEffectId = effectId;
    m_byMoving = 0;
    IDoll* owner = FindEffectOwner(doll);
    if (owner == nullptr) {
        Util::NullLog("Effect Provider - 존재 하지 않는 Object Doll을 참조하였습니다.");
        return;
    }
    if (!owner->IsVisible())
        return;
    if (!owner->AddEffect(id))
        Util::NullLog("같은 이펙트를 생성하려 함");
    CreateUnits();
}

void Provider::CreateUnits()
{
    using Framework::DriverKernel::Table::IEffectScene;
    using Framework::DriverKernel::Table::IEffectUnit;
    IEffectScene* scenes = IEffectScene::ms_pInstance;
    m_pDesc = scenes != nullptr ? scenes->Find(m_dwEffectId) : nullptr;
    IEffectUnit* descs = IEffectUnit::ms_pInstance;
    IUnit::IFactory* factory = IUnit::IFactory::ms_pInstance;
    if (m_pDesc == nullptr || descs == nullptr || factory == nullptr)
        return;
    for (const auto& [number, name] : m_pDesc->resources) {
        const auto* desc = descs->Find(name);
        if (desc == nullptr)
            continue;
        const std::uint32_t key = static_cast<std::uint32_t>(number) << 16;
        if (m_Units.count(key) != 0)
            continue;
        if (IUnit* unit = factory->Create(*desc, this)) {
            m_Units.emplace(key, unit);
            m_UnitList.push_back(unit);
        }
    }
}

IUnit* Provider::FindUnit(std::uint32_t key) const
{
    const auto found = m_Units.find(key);
    return found != m_Units.end() ? found->second : nullptr;
}

void Provider::Begin(EffectPlayMode mode, std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime)
{
    if (m_pDesc == nullptr)
        return;
    m_Mode = mode;
    m_dwLoop = loop;
    m_dwStart = start;
    m_dwScene = scene;
    m_dwLifetime = lifetime;
    m_dwElapsed = start;
    m_dwPassTime = 0;
    m_byMoving = 0;
    m_byPlaying = 1;
    m_Matrix = Platform::MatrixIdentity();
    const auto found = m_pDesc->mapScenes.find(scene);
    if (found == m_pDesc->mapScenes.end() || found->second == nullptr) {
        Util::NullLog("Scene - " + std::to_string(scene) + "  Effect Play Fail !!");
        return;
    }
    for (const auto& control : found->second->controls) {
        const std::uint32_t key = static_cast<std::uint32_t>(control->unitId) << 16;
        IUnit* unit = FindUnit(key);
        if (unit == nullptr) {
            Util::NullLog("Unit - " + std::to_string(key) + "  Effect Play Fail !!");
            continue;
        }
        unit->SetEnabled(control->active);
        if (unit->IsEnabled())
            unit->Start(*control, static_cast<float>(lifetime) * 0.001f, start);
    }
}

void Provider::Play(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime)
{
    Begin(EffectPlayMode::kPlay, loop, start, scene, lifetime);
}

void Provider::PlayActor(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime)
{
    Begin(EffectPlayMode::kPlayActor, loop, start, scene, lifetime);
}

void Provider::PlayStand(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime)
{
    Begin(EffectPlayMode::kPlayStand, loop, start, scene, lifetime);
    m_byMoving = m_pDesc != nullptr ? 1 : 0;
}

void Provider::StopUnits()
{
    for (IUnit* unit : m_UnitList) {
        unit->Stop();
        if (unit->GetType() != kUnitParticle)
            unit->SetEnabled(false);
    }
}

void Provider::Stop()
{
    m_byMoving = 0;
    StopUnits();
}

void Provider::PlayPos(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime,
                       const Platform::Vector3& position, const Platform::Vector3& direction)
{
    Begin(EffectPlayMode::kPlayPos, loop, start, scene, lifetime);
    if (m_pDesc == nullptr)
        return;
    m_StartPos = position;
    m_Direction = direction;
    m_Matrix = Platform::MatrixTranslation(position.x, position.y, position.z);
    m_byMoving = 1;
}

void Provider::PlayPosToPos(const Platform::Vector3& from, const Platform::Vector3& to, std::uint32_t start,
                            std::uint32_t scene, std::uint32_t lifetime, std::uint32_t flyTime)
{
    m_StartPos = from;
    m_EndPos = to;
    m_dwFlyTime = flyTime;
    Begin(EffectPlayMode::kPlayPosToPos, 0, start, scene, lifetime);
    m_byMoving = m_pDesc != nullptr ? 1 : 0;
}

void Provider::PlayPosToDoll(const Platform::Vector3& from, std::uint32_t targetDoll, std::uint32_t start,
                             std::uint32_t scene, std::uint32_t lifetime, std::uint32_t flyTime)
{
    m_StartPos = from;
    m_dwEndDoll = targetDoll;
    m_dwFlyTime = flyTime;
    Begin(EffectPlayMode::kPlayPosToDoll, 0, start, scene, lifetime);
    m_byMoving = m_pDesc != nullptr ? 1 : 0;
}

} // namespace Framework::DollStage::Effect
