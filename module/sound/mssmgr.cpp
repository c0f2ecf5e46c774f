/*
 * Turns sound messages into calls on the audio layer, along two separate paths. Environment sounds
 * become pool entries that the tick starts, places around the listener, fades and removes, each
 * start borrowing one of the sample handles taken in Init. Background music runs as streams: a
 * message first stores its name and tag, the stream helpers look the stream up by that pair, and
 * the tick then moves its volume up or down. Messages mostly just set state such as loops,
 * position or a fade, while StepPool and StepStreams carry it out over time. Init must come first,
 * because without a driver no sample can start.
 */
#include "module/sound/mssmgr.h"

#include <algorithm>
#include <cmath>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/soundmsg.h"
#include "module/dollstage/stagesetting.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/logmanager.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/modelcenter/message/soundmsg.h"
#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/math/math_util.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/uihandler/message/volumemsg.h"
#include "platform/debug.h"

namespace SoundStage = Framework::DollStage::Message::Environment::Sound;

namespace {

// The box shown when the audio layer refuses a sound file's image.
constexpr const char* kRefusedText = "Sorry, no ASI provider available for this file type.";
constexpr const char* kRefusedCaption = "Fatal Error";

// The stage's camera, or null.
const Framework::DollStage::IStageSetting::ICamera* StageCamera()
{
    return Framework::DollStage::IStageSetting::ICamera::ms_pInstance;
}

// The listener: the local player's ground position, else the camera's look-at point.
Platform::Vector3 ListenerPosition()
{
    using Framework::ModelCenter::Model2::IGameUser;
    // The actor's ground position is two-dimensional, so its y becomes the world z and the height
    // is 0. A user without an actor falls through to the camera, and without a camera the result
    // is a default vector.
    if (IGameUser* user = IGameUser::ms_pInstance) {
        if (Framework::ModelCenter::Model2::IActor* actor = user->GetActor()) {
            const Platform::Vector2 ground = actor->GetPosition();
            return {ground.x, 0.0f, ground.y};
        }
    }
    const auto* camera = StageCamera();
    return camera != nullptr ? camera->GetLookAt() : Platform::Vector3{};
}

} // namespace

CMssMgr::CMssMgr() = default;

// Tears down in dependency order: samples and streams use the handles and the driver, so they go
// before the driver closes and the layer shuts down.
CMssMgr::~CMssMgr()
{
    // Nothing was opened before Init.
    if (!m_bInitialised)
        return;
    // Deleting an entry deletes its sample, which ends its handle and gives its resource back;
    // this needs the handles and the driver still open.
    m_Pool.clear();
    for (std::uint32_t i = 0; i < m_dwHandleCount; ++i)
        Platform::EndSample(m_Handles[i]);
    // A stream whose file did not open stays in the list with handle 0 and is skipped here.
    // Handles are ended and streams paused before the saved master volume returns, so nothing is
    // heard at the restored level.
    for (const auto& stream : m_Streams) {
        if (stream->GetStream() != 0)
            Platform::PauseStream(stream->GetStream(), 1);
    }
    Platform::SetMasterVolume(m_dwSavedVolume);
    for (std::uint32_t i = 0; i < m_dwHandleCount; ++i)
        Platform::ReleaseSampleHandle(m_Handles[i]);
    // Each stream closes its layer stream as it is deleted.
    m_Streams.clear();
    if (m_hDriver != 0)
        Platform::CloseDigitalDriver(m_hDriver);
    Platform::AudioShutdown();
}

void CMssMgr::Init()
{
    // A second run would overwrite the saved master volume and take further handles over the ones
    // already held.
    if (m_bInitialised)
        return;
    using Framework::DriverKernel::Table::IOptionTable;
    // Without an option table both volumes keep their initial 0.
    if (IOptionTable::ms_pInstance != nullptr) {
        const auto options = IOptionTable::ms_pInstance->GetCurrent();
        m_nBackgroundVolume = options.backsound;
        m_nEffectVolume = options.effectsound;
    }
    m_bBackgroundMute = m_bEffectMute = false;
    // Read before the layer starts, so that the destructor can put back the volume found here.
    m_dwSavedVolume = Platform::GetMasterVolume();
    Platform::AudioStartup();
    m_hDriver = Platform::OpenDigitalDriver(44100, 16, 2, 0);
    m_dwHandleCount = 0;
    // Stops at kMaxHandles or at the first handle the layer refuses, so m_dwHandleCount is the
    // number of valid entries at the front of m_Handles. With no driver the loop does not run and
    // the count stays 0.
    while (m_hDriver != 0 && m_dwHandleCount < kMaxHandles) {
        const Platform::SampleHandle handle = Platform::AllocateSampleHandle(m_hDriver);
        if (handle == 0)
            break;
        m_Handles[m_dwHandleCount++] = handle;
    }
    // Set even when no device opened, because the layer was started and the destructor still has
    // to shut it down.
    m_bInitialised = true;
    m_Pool.clear();
}

// Dispatches on the type number, which makes each static_cast valid. Stream messages are
// remembered before the kind is checked, and the stream helpers take their target from that stored
// pair rather than from an argument.
bool CMssMgr::OnMessage(Framework::System::IMessage* message)
{
    switch (message->GetType()) {
    case CTimeMsg::kType: {
        const std::uint32_t elapsed = static_cast<CTimeMsg*>(message)->m_dwElapsed;
        StepPool(elapsed);
        StepStreams(elapsed);
        // The tick is not claimed, so the caller sees it as not taken.
        return false;
    }
    case CSoundNewMsg::kType: {
        const auto* sound = static_cast<CSoundNewMsg*>(message);
        if (m_hDriver != 0) {
            Remember(sound->m_strName, sound->m_strTag);
            if (sound->m_dwKind == SoundMessage::kStream)
                NewStream();
        }
        // The message counts as taken even when there is no driver and nothing was made.
        return true;
    }
    case CSoundDeleteMsg::kType: {
        const auto* sound = static_cast<CSoundDeleteMsg*>(message);
        if (m_hDriver != 0) {
            Remember(sound->m_strName, sound->m_strTag);
            if (sound->m_dwKind == SoundMessage::kStream)
                DeleteStream();
        }
        return true;
    }
    case CSoundPlayMsg::kType: {
        const auto* sound = static_cast<CSoundPlayMsg*>(message);
        Remember(sound->m_strName, sound->m_strTag);
        if (sound->m_dwKind == SoundMessage::kStream)
            PlayStream(sound->m_nLoops);
        return true;
    }
    case CSoundStopMsg::kType: {
        const auto* sound = static_cast<CSoundStopMsg*>(message);
        Remember(sound->m_strName, sound->m_strTag);
        if (sound->m_dwKind == SoundMessage::kStream)
            FadeOutStream();
        return true;
    }
    case CBGVolumnMsg::kType:
        // The 0 passed for mute lifts a mute that was in force.
        SetBackgroundVolume(static_cast<CBGVolumnMsg*>(message)->m_nVolume, 0);
        return true;
    case CEffectVolumnMsg::kType:
        SetEffectVolume(static_cast<CEffectVolumnMsg*>(message)->m_nVolume, 0);
        return true;
    case SoundStage::SoundStart::kType:
        OnSoundStart(*static_cast<SoundStage::SoundStart*>(message));
        return true;
    case SoundStage::SoundStop::kType:
        OnSoundStop(*static_cast<SoundStage::SoundStop*>(message));
        return true;
    case SoundStage::SoundUpdate::kType:
        OnSoundUpdate(*static_cast<SoundStage::SoundUpdate*>(message));
        return true;
    default:
        return false;
    }
}

void CMssMgr::SetBackgroundVolume(std::int32_t volume, std::int32_t mute)
{
    m_bBackgroundMute = mute != 0;
    m_nBackgroundVolume = volume;
    // Only the stream last named by a message hears the change at once; the others pick it up when
    // StepStreams next sets their volume.
    if (CDigStream* stream = FindStream(m_strLastName, m_strLastTag))
        stream->ApplyVolume(volume);
}

void CMssMgr::SetEffectVolume(std::int32_t volume, std::int32_t mute)
{
    m_bEffectMute = mute != 0;
    m_nEffectVolume = volume;
}

void CMssMgr::Remember(const std::string& name, const std::string& tag)
{
    m_strLastName = name;
    m_strLastTag = tag;
}

// Name and tag must both match, so one file may have several streams under different tags. The
// pointer is valid until that stream is deleted.
CDigStream* CMssMgr::FindStream(const std::string& name, const std::string& tag) const
{
    for (const auto& stream : m_Streams) {
        if (stream->GetName() == name && stream->GetTag() == tag)
            return stream.get();
    }
    return nullptr;
}

void CMssMgr::NewStream()
{
    // A repeated request for the same name and tag keeps the existing stream, which leaves the
    // pair unique in the list.
    if (FindStream(m_strLastName, m_strLastTag) != nullptr)
        return;
    auto stream = std::make_unique<CDigStream>(*this);
    // Open reports no result, so a stream that failed to open is still added and can be found and
    // deleted like the others.
    stream->Open(m_strLastName);
    stream->SetTag(m_strLastTag);
    m_Streams.push_back(std::move(stream));
}

void CMssMgr::DeleteStream()
{
    const CDigStream* found = FindStream(m_strLastName, m_strLastTag);
    // When nothing was found the pointer is null, which matches no element, so the search ends at
    // end() and nothing is erased.
    const auto it =
        std::find_if(m_Streams.begin(), m_Streams.end(), [found](const auto& stream) { return stream.get() == found; });
    if (it != m_Streams.end())
        m_Streams.erase(it);
}

void CMssMgr::PlayStream(std::int32_t loops)
{
    if (CDigStream* stream = FindStream(m_strLastName, m_strLastTag))
        stream->Play(loops);
}

void CMssMgr::FadeOutStream()
{
    if (CDigStream* stream = FindStream(m_strLastName, m_strLastTag))
        stream->FadeOut();
}

// Moves each playing stream towards its target: up while it is on, down once FadeOut has switched
// it off. SetVolume does the clamping at 0 and 100.
void CMssMgr::StepStreams(std::uint32_t elapsed)
{
    // One unit of volume per 100 ms. A 20 ms tick moves it by 0.2, so a fade from 100 to 0 takes
    // about 10 seconds, and the rise from the starting 10 to 100 about 9.
    const float step = static_cast<float>(elapsed) * 0.01f;
    for (const auto& stream : m_Streams) {
        const bool playing = stream->IsPlaying();
        if (playing && !stream->IsOn())
            stream->SetVolume(stream->GetVolume() - step);
        else if (playing == stream->IsOn())
            stream->SetVolume(stream->GetVolume() + step);
    }
}

// Adds a sound to the pool or refreshes the one with the same file and id. Nothing is played here:
// a new entry waits with startPending set until StepPool starts it.
void CMssMgr::OnSoundStart(const SoundStage::SoundStart& message)
{
    if (message.m_strFileName.empty()) {
        Util::NullLog("   Sound File Empty ");
        return;
    }
    auto entry = std::make_unique<SoundPoolEntry>();
    entry->id = message.m_dwID;
    entry->volume = message.m_fVolume;
    entry->range = message.m_fRange;
    entry->loops = message.m_nLoops;
    entry->x = message.m_fX;
    entry->y = message.m_fY;
    entry->z = message.m_fZ;
    entry->fileName = message.m_strFileName;

    const auto found = m_Pool.find(message.m_strFileName);
    if (found == m_Pool.end()) {
        // The file's list is made only after the sample loaded, so a failed load leaves no empty
        // list behind.
        if (CreateEntrySample(*entry))
            m_Pool[message.m_strFileName].push_back(std::move(entry));
        return;
    }
    EntryList& list = found->second;
    if (list.size() >= kMaxEntriesPerFile) {
        Util::NullLog(Util::Format("\tSame Sound File Max -> %s", message.m_strFileName.c_str()));
        return;
    }
    for (const auto& existing : list) {
        if (existing->id != message.m_dwID)
            continue;
        existing->x = entry->x;
        existing->y = entry->y;
        existing->z = entry->z;
        existing->loops = entry->loops;
        // The loop count is kept twice: the entry's copy decides in StepPool whether the sound
        // ends, the sample's copy is what StartEntrySample hands to the layer.
        existing->sample->SetLoopCount(entry->loops);
        UpdateEntryVolume(*existing);
        Util::NullLog(Util::Format("   Same ID Already Exist -> Refresh( %s ,%x) ", message.m_strFileName.c_str(),
                                   message.m_dwID));
        return;
    }
    if (CreateEntrySample(*entry))
        list.push_back(std::move(entry));
}

// Loads the sample and computes its first volume. The sample must exist before UpdateEntryVolume,
// which writes to it; as it has no handle yet, the volume is only stored there, for
// StartEntrySample to read. On false the caller drops the entry.
bool CMssMgr::CreateEntrySample(SoundPoolEntry& entry)
{
    entry.sample = std::make_unique<CDigSample>(m_hDriver);
    if (!entry.sample->Load(entry.fileName))
        return false;
    UpdateEntryVolume(entry);
    entry.sample->SetLoopCount(entry.loops);
    return true;
}

void CMssMgr::OnSoundStop(const SoundStage::SoundStop& message)
{
    const auto found = m_Pool.find(message.m_strFileName);
    if (found == m_Pool.end())
        return;
    for (const auto& entry : found->second) {
        if (entry->id == message.m_dwID) {
            // Starts a fade of 1000 ms; the entry stays in the pool until StepPool has counted it
            // down to 0.
            entry->fade = 1000;
            entry->stopping = true;
            break;
        }
    }
    if (found->second.empty())
        m_Pool.erase(found);
}

void CMssMgr::OnSoundUpdate(const SoundStage::SoundUpdate& message)
{
    const auto found = m_Pool.find(message.m_strFileName);
    if (found == m_Pool.end())
        return;
    for (const auto& entry : found->second) {
        if (entry->id == message.m_dwID) {
            // Only the position is stored; volume and pan follow on the next tick, when StepPool
            // recomputes them.
            entry->x = message.m_fX;
            entry->y = message.m_fY;
            entry->z = message.m_fZ;
            return;
        }
    }
}

// Computes volume and pan from the distance and direction to the listener, then applies the fade.
// An entry at 0, 0, 0 is not positional and plays at its own volume in the centre. The height y
// counts only in that test, not in the distance.
void CMssMgr::UpdateEntryVolume(SoundPoolEntry& entry)
{
    float volume = entry.volume;
    float pan = 0.5f;
    if (entry.x != 0.0f || entry.y != 0.0f || entry.z != 0.0f) {
        m_Listener = ListenerPosition();
        const auto* camera = StageCamera();
        const Platform::Vector3 eye = camera != nullptr ? camera->GetEye() : m_Listener;
        // The horizontal right-hand direction of the view from the eye towards the listener.
        const Math::Vector2 right =
            Math::DirectionFromYaw(Math::YawFromDirection({m_Listener.x - eye.x, m_Listener.z - eye.z}) + Math::kHalfPi);
        // From the listener to the source, on the ground plane.
        const float toX = entry.x - m_Listener.x;
        const float toZ = entry.z - m_Listener.z;
        const float distance = std::sqrt(toX * toX + toZ * toZ);
        // The volume falls in a straight line: with range 10, volume 80 and distance 4 it is (10 -
        // 4) / 10 * 80 = 48. A range of 0 never passes this test, so there is no division by zero.
        if (distance < entry.range) {
            volume = std::max(0.0f, (entry.range - distance) / entry.range * entry.volume);
            // The dot product with the right-hand direction, divided by the distance, runs from -1
            // to 1 and is mapped to 0 to 1: 1 for a source fully to the right, 0.5 straight ahead,
            // 0 to the left. Closer than 0.1 the pan stays central, which also avoids dividing by
            // zero.
            if (distance >= 0.1f)
                pan = (1.0f + (right.x * toX + right.y * toZ) / distance) * 0.5f;
        } else {
            volume = 0.0f;
        }
    }
    if (entry.stopping) {
        // The fade scales the volume by the share of 1000 ms left: 48 with 500 ms left gives 24.
        // Once it is silent, the rest of the fade is cut so that StepPool can remove the entry in
        // the same tick.
        volume = volume * static_cast<float>(entry.fade) * 0.001f;
        if (volume == 0.0f)
            entry.fade = 0;
    }
    // The effect volume goes in as the master, so a change or a mute reaches playing samples on
    // the next tick without altering the volume stored in the sample.
    entry.sample->SetVolumePan(static_cast<float>(GetEffectCurrent()) * kSoundVolumeScale, volume, pan);
}

// Tries to start the entry on the first handle that has finished. With no driver, at volume 0 or
// with no free handle it returns without starting; StepPool then retries an endless sound on later
// ticks and drops one with a loop count.
void CMssMgr::StartEntrySample(SoundPoolEntry& entry)
{
    CDigSample& sample = *entry.sample;
    if (m_hDriver == 0 || sample.GetVolume() == 0.0f)
        return;
    std::uint32_t index = 0;
    while (index < m_dwHandleCount && Platform::SampleStatus(m_Handles[index]) != Platform::SMP_DONE)
        ++index;
    if (index == m_dwHandleCount) {
        Util::NullLog(Util::Format("Sound Max - No play %s ", sample.GetName().c_str()));
        return;
    }
    const Platform::SampleHandle handle = m_Handles[index];
    Platform::InitSample(handle);
    // The mp3 call also gets the path, the other only the image and its size. The comparison is
    // with lower-case "mp3" exactly.
    const int taken = sample.GetExtension() == "mp3"
                          ? Platform::SetNamedSampleFile(handle, (sample.GetFolder() + sample.GetName()).c_str(),
                                                         sample.GetImage(), sample.GetImageSize())
                          : Platform::SetSampleFile(handle, sample.GetImage(), sample.GetImageSize());
    if (taken == 0) {
        // The box comes once per file, and the entry goes on the next tick whatever its loop
        // count, so that an endless sound does not raise a box on every tick.
        if (m_Refused.insert(sample.GetName()).second) {
            // insert reports true only the first time a name goes in, so the log line and the box
            // share that one chance.
            if (IDriverKernel::ms_pInstance != nullptr)
                IDriverKernel::ms_pInstance->GetLogManager()->Log(
                    1, Util::Format("Sound file cannot be played: %s", sample.GetName().c_str()));
            Platform::MessageBox(kRefusedText, kRefusedCaption, Platform::BoxKind::Error);
        }
        entry.stopping = true;
        entry.fade = 0;
        return;
    }
    // Starts in the centre; the real pan follows on the next tick, when UpdateEntryVolume finds
    // the sample playing.
    Platform::SetSampleVolumePan(handle, sample.GetVolume() * 0.01f * static_cast<float>(GetEffectCurrent()) * kSoundVolumeScale,
                                 0.5f);
    // The file's own rate is stored first because the next line reads it back. With a pitch of 64
    // the new rate is 65/64 of it: 44100 becomes about 44789.
    Platform::SetSampleUserData(handle, Platform::SamplePlaybackRate(handle));
    Platform::SetSamplePlaybackRate(handle, ((m_nPitch + 1) * Platform::SampleUserData(handle)) / 64);
    Platform::SetSampleLoopCount(handle, sample.GetLoopCount());
    Platform::StartSample(handle);
    // From here on the sample can report whether it is playing and pass volume changes to the
    // handle.
    sample.SetHandle(handle, static_cast<std::int32_t>(index));
}

// Runs in two passes: the first ages, updates and removes entries, the second starts those that
// are not playing. Deleting an entry ends its handle, so removal comes before the starts, which
// may give that handle to another sound.
void CMssMgr::StepPool(std::uint32_t elapsed)
{
    if (m_Pool.empty())
        return;
    for (auto file = m_Pool.begin(); file != m_Pool.end();) {
        EntryList& list = file->second;
        for (auto it = list.begin(); it != list.end();) {
            SoundPoolEntry& entry = **it;
            if (entry.stopping)
                entry.fade = entry.fade <= elapsed ? 0 : entry.fade - elapsed;
            UpdateEntryVolume(entry);
            // A sound with a loop count that has had its start attempt and is not playing is over.
            // startPending protects a new entry, which is not playing yet either.
            if (!entry.sample->IsPlaying() && entry.loops != 0 && !entry.startPending) {
                entry.fade = 0;
                entry.stopping = true;
            }
            if (entry.stopping && entry.fade == 0)
                it = list.erase(it);
            else
                ++it;
        }
        // Files left without entries are dropped, so the second pass meets no empty list.
        file = list.empty() ? m_Pool.erase(file) : std::next(file);
    }
    for (const auto& [name, list] : m_Pool) {
        for (const auto& entry : list) {
            if (entry->sample->IsPlaying())
                continue;
            if (entry->loops != 0 && !entry->startPending) {
                entry->fade = 0;
                entry->stopping = true;
            } else {
                // Reached by new entries and by endless ones that are not playing. The flag is
                // cleared whether or not the start worked, so a sound with a loop count gets one
                // attempt, while an endless one out of range is tried on each tick until it is
                // audible.
                StartEntrySample(*entry);
                entry->startPending = false;
            }
        }
    }
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->SetSystemInfo("Sound Pool", Util::Format("%d", Platform::ActiveSampleCount(m_hDriver)));
}
