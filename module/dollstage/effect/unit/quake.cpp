/*
 * Posts camera quake messages for an effect unit: a start when its run begins, another whenever it
 * has moved far enough, and a stop at the end. Start resets the sent flag, and Update then
 * advances the clock and decides what to post.
 */
#include "module/dollstage/effect/unit/quake.h"

#include "module/dollstage/effect/provider.h"
#include "module/dollstage/message/cameramsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/resmanager/resource/units/effectdata.h"

namespace Framework::DollStage::Effect::Unit {

namespace {

// How far the unit moves before its quake is started again at its new place.
constexpr float kQuakeMove = 1.5f;

} // namespace

Quake::~Quake()
{
    // PostStop reads the owner's id, so the owner must still exist when the unit is destroyed.
    if (m_pOwner != nullptr)
        PostStop();
}

void Quake::Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    const auto& record = desc.record;
    TakeDesc(desc, owner);
    m_fAmplitude = record.camera2;
    m_fRadius = record.camera3;
    m_fSize = record.camera3;
}

void Quake::Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime, std::uint32_t start)
{
    StartClock(control, lifetime, start);
    m_bySent = 0;
    UpdateTransform();
}

bool Quake::Update(std::uint32_t dt)
{
    m_dwTime += dt;
    if (IsWaiting())
        return true;
    // Tested before any start is posted, so a step that jumps over the whole run posts only the
    // stop.
    if (m_dwTime >= m_dwEnd) {
        PostStop();
        m_byFinished = 1;
        return false;
    }
    UpdateTransform();
    if (m_bySent == 0) {
        PostStart();
        m_bySent = 1;
    } else if (Platform::Vec3Length(m_WorldPos - m_SentPosition) > kQuakeMove) {
        PostStart();
    }
    return m_byFinished == 0;
}

void Quake::Rewind()
{
    // Clearing m_bySent makes the next active Update post a start again.
    m_byFinished = 0;
    m_dwTime = 0;
    m_bySent = 0;
}

void Quake::Stop()
{
    if (m_pOwner != nullptr)
        PostStop();
    m_byFinished = 1;
}

void Quake::PostStart()
{
    namespace CameraMsg = Framework::DollStage::Message::Environment::Camera;
    // Distance is measured from the last posted place, so slow drift adds up until it exceeds
    // kQuakeMove.
    m_SentPosition = m_WorldPos;
    const std::uint32_t duration = m_dwEnd > m_dwDelay ? m_dwEnd - m_dwDelay : 0u;
    PostMessageToKernel(new CameraMsg::QuakeStart(m_pOwner != nullptr ? m_pOwner->GetId() : 0, m_WorldPos, duration,
                                                  m_fAmplitude, m_fRadius));
}

void Quake::PostStop() const
{
    PostMessageToKernel(new Framework::DollStage::Message::Environment::Camera::QuakeStop(m_pOwner != nullptr ? m_pOwner->GetId() : 0));
}

} // namespace Framework::DollStage::Effect::Unit
