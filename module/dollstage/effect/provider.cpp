#include "module/dollstage/effect/provider.h"

#include "module/dollstage/message/dollmsg.h"
#include "module/driverkernel/idriverkernel.h"

namespace Framework::DollStage::Effect {

Provider::~Provider()
{
    if (m_bBound)
        PostMessageToKernel(new Message::Effect::NotifyEnd(m_dwDoll, m_dwId));
}

void Provider::OnTick(Framework::System::IMessage*) {}

const Platform::Matrix& Provider::GetTransform(Platform::Matrix& out, std::int32_t)
{
    out = m_Matrix;
    return m_Matrix;
}

void Provider::InitLine(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId, const std::string& line)
{
    Init(doll, id, effectId);
    m_strLine = line;
}

void Provider::Init(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId)
{
    m_bBound = true;
    m_dwDoll = doll;
    m_dwId = id;
    m_dwEffectId = effectId;
}

void Provider::Begin(EffectPlayMode mode, std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime)
{
    m_Mode = mode;
    m_dwLoop = loop;
    m_dwStart = start;
    m_dwScene = scene;
    m_dwLifetime = lifetime;
    m_dwElapsed = start;
    m_dwPassTime = 0;
    m_byPlaying = 1;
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
}

void Provider::Stop()
{
    m_byPlaying = 0;
}

void Provider::PlayPos(std::uint32_t loop, std::uint32_t start, std::uint32_t scene, std::uint32_t lifetime,
                       const Platform::Vector3& position, const Platform::Vector3& direction)
{
    Begin(EffectPlayMode::kPlayPos, loop, start, scene, lifetime);
    m_StartPos = position;
    m_Direction = direction;
}

void Provider::PlayPosToPos(const Platform::Vector3& from, const Platform::Vector3& to, std::uint32_t start,
                            std::uint32_t scene, std::uint32_t lifetime, std::uint32_t flyTime)
{
    Begin(EffectPlayMode::kPlayPosToPos, 0, start, scene, lifetime);
    m_StartPos = from;
    m_EndPos = to;
    m_dwFlyTime = flyTime;
}

void Provider::PlayPosToDoll(const Platform::Vector3& from, std::uint32_t targetDoll, std::uint32_t start,
                             std::uint32_t scene, std::uint32_t lifetime, std::uint32_t flyTime)
{
    Begin(EffectPlayMode::kPlayPosToDoll, 0, start, scene, lifetime);
    m_StartPos = from;
    m_dwEndDoll = targetDoll;
    m_dwFlyTime = flyTime;
}

} // namespace Framework::DollStage::Effect
