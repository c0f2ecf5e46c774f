/*
 * Turns the clock of an effect unit into start, move and stop messages for one sound, named by the
 * owner's id and the sound's name. Init fixes the play length, Start sets the end and runs one
 * update of no time, and later updates post a single start followed by moves. m_byPlaying links
 * these steps: PostStop posts nothing unless a start went out, so the destructor, Update and Stop
 * can all lead to it without a second stop.
 */
#include "module/dollstage/effect/unit/sound.h"

#include <algorithm>
#include <string>

#include "module/dollstage/effect/provider.h"
#include "module/dollstage/message/soundmsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::Effect::Unit {

namespace {

namespace SoundMsg = Framework::DollStage::Message::Environment::Sound;

// How far the unit moves before its sound is moved along.
constexpr float kSoundMove = 0.1f;

// ms of the loops of the play length; a negative product counts as none (without end).
std::uint32_t SoundTotal(std::int32_t loops, std::int32_t length)
{
    // Multiplied in 64 bits so the product cannot overflow before the clamp: 3 loops of 2000 give
    // 6000, and -1 loop gives -2000, clamped to 0.
    const std::int64_t total = static_cast<std::int64_t>(loops) * length;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(total, 0, 0xFFFFFFFF));
}

} // namespace

Sound::~Sound()
{
    Util::NullLog("소멸 -> STOP " + std::to_string(OwnerId()) + " " + m_strName);
    if (m_byPlaying != 0)
        PostStop();
}

std::uint32_t Sound::OwnerId() const { return m_pOwner != nullptr ? m_pOwner->GetId() : 0u; }

void Sound::Init(const Framework::ResManager::Resource::Units::EffectUnitDesc& desc, Provider* owner)
{
    const auto& record = desc.record;
    TakeDesc(desc, owner);
    m_strName = record.soundFile;
    m_nLoops = record.sound2;
    m_nVolume = record.sound3;
    m_fRange = record.sound4;
    m_fSize = record.sound4;
    m_dwTotal = SoundTotal(record.sound2, record.sound5);
}

void Sound::Start(const Framework::ResManager::Resource::Units::EffectControl& control, float lifetime, std::uint32_t start)
{
    StartClock(control, lifetime, start);
    // Saturates instead of wrapping, since a wrapped sum would end the sound at once. A delay of
    // 500 and a total of 6000 end at 6500.
    m_dwEnd = m_dwTotal > 0xFFFFFFFFu - m_dwDelay ? 0xFFFFFFFFu : m_dwDelay + m_dwTotal;
    m_byPlaying = 0;
    m_SentPosition = m_WorldPos;
    UpdateTransform();
    Update(0);
    // Update(0) sets the flag when the start time is already past the end; clearing it leaves the
    // finish to be reported by the next Update.
    m_byFinished = 0;
}

void Sound::UpdateTransform()
{
    const auto* player = Framework::ModelCenter::Model2::IGameUser::ms_pInstance;
    if (player != nullptr && m_pOwner != nullptr && m_pOwner->GetId() == player->GetId()) {
        m_WorldPos = {};
        return;
    }
    Base::UpdateTransform();
}

bool Sound::Update(std::uint32_t dt)
{
    if (m_byFinished != 0)
        return false;
    m_dwTime += dt;
    if (IsWaiting())
        return true;
    if (m_dwTime < m_dwEnd || m_dwTotal == 0) {
        UpdateTransform();
        if (m_byPlaying == 0) {
            PostMessageToKernel(new SoundMsg::SoundStart(OwnerId(), m_nLoops, static_cast<float>(m_nVolume), m_fRange,
                                                         m_WorldPos.x, m_WorldPos.y, m_WorldPos.z, m_strName));
            m_byPlaying = 1;
        }
        // Exactly (0, 0, 0) means not placed, so the local player's own sounds get no move
        // messages.
        const bool placed = m_WorldPos.x != 0.0f || m_WorldPos.y != 0.0f || m_WorldPos.z != 0.0f;
        if (placed && Platform::Vec3Length(m_WorldPos - m_SentPosition) > kSoundMove) {
            PostMessageToKernel(new SoundMsg::SoundUpdate(OwnerId(), m_strName, m_WorldPos.x, m_WorldPos.y, m_WorldPos.z));
            // The distance is measured from the last posted position, so slow drift adds up: steps
            // of 0.04 post a move on the third, at 0.12.
            m_SentPosition = m_WorldPos;
        }
        return m_byFinished == 0;
    }
    Util::NullLog("시간 오버");
    PostStop();
    m_byFinished = 1;
    return false;
}

void Sound::Rewind()
{
    // m_byPlaying stays as it is, so a sound that is still playing is not started a second time.
    m_byFinished = 0;
    m_dwTime = 0;
}

void Sound::Stop()
{
    if (m_dwTime >= m_dwEnd || m_dwTotal == 0)
        PostStop();
    m_byFinished = 1;
}

void Sound::PostStop()
{
    if (m_byPlaying == 0)
        return;
    Util::NullLog("stop sound " + std::to_string(OwnerId()) + " " + m_strName);
    PostMessageToKernel(new SoundMsg::SoundStop(OwnerId(), m_strName));
    m_byPlaying = 0;
}

} // namespace Framework::DollStage::Effect::Unit
