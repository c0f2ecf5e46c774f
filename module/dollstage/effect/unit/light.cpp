/*
 * Turns the run of a light unit into a pair of kernel messages, a start and a stop, both carrying
 * the owner's id. Init prepares the message blocks once, Start and Rewind clear the sent flag, and
 * Update posts the start on the first call past the delay and the stop when the time is over. Stop
 * and the destructor post the stop as well, whether or not a start was sent.
 */
#include "module/dollstage/effect/unit/light.h"

#include <array>

#include "module/dollstage/effect/provider.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/resmanager/resource/units/effectdata.h"

namespace Framework::DollStage::Effect::Unit {

namespace {

namespace LightMsg = Framework::DollStage::Message::Environment::Light;

// From this end on a light is not switched off by time.
constexpr std::uint32_t kLightEndless = 1000000;

LightMsg::Override LightBlock(bool enable, float value1, float value2, const std::array<float, 3>& colour)
{
    LightMsg::Override block;
    block.m_byEnable = enable ? 1 : 0;
    block.m_fValue1 = value1;
    block.m_fValue2 = value2;
    block.m_Colour = {colour[0], colour[1], colour[2]};
    return block;
}

} // namespace

Light::~Light()
{
    // PostStop reads the id through the owner pointer, so an owner must outlive its light units.
    if (m_pOwner != nullptr)
        PostStop();
}

void Light::Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    const auto& record = desc.record;
    TakeDesc(desc, owner);
    m_fSize = record.lightRange;
    // A negative fade time becomes 0 here; a plain cast would make it a huge unsigned number.
    m_dwFadeTime = record.lightFadeTime > 0 ? static_cast<std::uint32_t>(record.lightFadeTime) : 0u;
    m_fRange = record.lightRange;
    m_fFadeRange = record.lightFadeRange;
    // Bloom has no colour in the record, so its block gets zeros.
    m_Bloom = LightBlock(record.bloomEnable, record.bloom1, record.bloom2, {});
    m_Fog = LightBlock(record.fogEnable, record.fog1, record.fog2, record.fogColor);
    m_Light = LightBlock(record.lightEnable, record.light1, record.light2, record.lightColor);
}

void Light::Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime, std::uint32_t start)
{
    StartClock(control, lifetime, start);
    m_bySent = 0;
    UpdateTransform();
}

bool Light::Update(std::uint32_t dt)
{
    m_dwTime += dt;
    if (IsWaiting())
        return true;
    if (m_dwTime >= m_dwEnd && m_dwEnd < kLightEndless) {
        // A light whose run is over by its first update past the delay is never switched on.
        PostStop();
        m_byFinished = 1;
        return false;
    }
    if (m_bySent == 0) {
        // The position is taken at the moment of sending and is not sent again, so a later move of
        // the owner does not reach this light.
        UpdateTransform();
        auto* start = new LightMsg::LightStart();
        start->m_dwID = m_pOwner != nullptr ? m_pOwner->GetId() : 0;
        // With a delay of 200 and an end of 1200 the duration is 1000; an end at or before the
        // delay gives 0 instead of wrapping round.
        start->m_dwDuration = m_dwEnd > m_dwDelay ? m_dwEnd - m_dwDelay : 0u;
        start->m_dwFadeTime = m_dwFadeTime;
        start->m_fRange = m_fRange;
        start->m_fFadeRange = m_fFadeRange;
        start->m_Position = m_WorldPos;
        start->m_Bloom = m_Bloom;
        start->m_Fog = m_Fog;
        start->m_Light = m_Light;
        PostMessageToKernel(start);
        m_bySent = 1;
    }
    return m_byFinished == 0;
}

void Light::Rewind()
{
    m_byFinished = 0;
    m_dwTime = 0;
    m_bySent = 0;
}

void Light::Stop()
{
    PostStop();
    m_byFinished = 1;
}

void Light::PostStop() const { PostMessageToKernel(new LightMsg::LightStop(m_pOwner != nullptr ? m_pOwner->GetId() : 0)); }

} // namespace Framework::DollStage::Effect::Unit
