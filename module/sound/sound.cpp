/*
 * Wraps the two kinds of sound the manager owns. A sample holds a sound resource from the
 * repository and borrows a handle from the manager; a stream opens its own file and closes it
 * itself. Both keep a volume of 0 to 100 that is multiplied by the manager's volume when it goes
 * to the audio layer.
 */
#include "module/sound/sound.h"

#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/propertymanager.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/sound/imssmgr.h"
#include "module/system/util/util.h"

namespace {

using SoundUnit = Framework::ResManager::Resource::Units::Sound;

// The type is checked before the cast; null or another resource type gives null.
const SoundUnit* AsSoundUnit(const Framework::ResManager::IResource* resource)
{
    return resource != nullptr && resource->GetType() == Framework::ResManager::ResourceType::Sound
               ? static_cast<const SoundUnit*>(resource)
               : nullptr;
}

} // namespace

CSound::CSound()
{
    // Without the kernel the folder is just the relative "Sound\".
    if (IDriverKernel::ms_pInstance != nullptr)
        m_strFolder = IDriverKernel::ms_pInstance->GetPropertyManager()->GetValue("RealDataPath");
    m_strFolder += "Sound\\";
}

CDigSample::~CDigSample()
{
    // The handle is ended but not released, since it belongs to the manager, which uses it again.
    if (m_hDriver != 0)
        Platform::EndSample(m_hSample);
    if (m_pResource != nullptr && Framework::ResManager::IResource::IRepository::ms_pInstance != nullptr)
        Framework::ResManager::IResource::IRepository::ms_pInstance->Release(m_pResource);
}

bool CDigSample::Load(const std::string& name)
{
    m_strName = name;
    // The new resource is taken before the old one is released, so a failed load keeps the old
    // one.
    Framework::ResManager::IResource* resource = Framework::ResManager::LoadSoundResource(name);
    if (resource == nullptr)
        return false;
    if (m_pResource != nullptr)
        Framework::ResManager::IResource::IRepository::ms_pInstance->Release(m_pResource);
    m_pResource = resource;
    // The last three characters: "step.mp3" gives "mp3", and a shorter name is used whole.
    m_strExtension = name.size() < 3 ? name : name.substr(name.size() - 3);
    return true;
}

const std::uint8_t* CDigSample::GetImage() const
{
    const SoundUnit* unit = AsSoundUnit(m_pResource);
    return unit != nullptr ? unit->GetData() : nullptr;
}

std::uint32_t CDigSample::GetImageSize() const
{
    const SoundUnit* unit = AsSoundUnit(m_pResource);
    return unit != nullptr ? unit->GetSize() : 0;
}

bool CDigSample::IsPlaying() const
{
    return m_hSample != 0 && m_hDriver != 0 && Platform::SampleStatus(m_hSample) == Platform::SMP_PLAYING;
}

void CDigSample::SetVolumePan(float master, float volume, float pan)
{
    // Stored even when silent, because the manager reads it when it starts the sample.
    m_fVolume = volume;
    if (IsPlaying())
        Platform::SetSampleVolumePan(m_hSample, volume * 0.01f * master, pan);
}

CDigStream::~CDigStream()
{
    if (m_hStream != 0)
        Platform::CloseStream(m_hStream);
}

void CDigStream::Open(const std::string& name)
{
    m_strPath = m_strFolder + name;
    m_strName = name;
    // A name that fails this check is not opened.
    if (Util::StaysInFolder(name))
        m_hStream = Platform::OpenStream(m_Manager.GetDigitalDriver(), m_strPath.c_str());
    if (m_hStream == 0)
        Util::NullLog(Util::Format(" %s file not load ", m_strPath.c_str()));
}

void CDigStream::Play(std::int32_t loops)
{
    if (m_Manager.GetDigitalDriver() == 0)
        return;
    m_nLoopCount = loops;
    Platform::SetStreamLoopCount(m_hStream, loops);
    // Set before the start, so playback begins quietly at 10 and the manager's tick raises it.
    SetVolume(10.0f);
    Platform::StartStream(m_hStream);
    m_bOn = true;
}

void CDigStream::FadeOut()
{
    // Only the flag changes; the manager's tick lowers the volume.
    if (m_Manager.GetDigitalDriver() != 0)
        m_bOn = false;
}

void CDigStream::SetVolume(float volume)
{
    m_fVolume = volume;
    if (m_fVolume > 100.0f)
        m_fVolume = 100.0f;
    // Exactly 0 does not pause yet; the next step down does.
    if (m_fVolume < 0.0f) {
        m_fVolume = 0.0f;
        // A stream faded out is paused until it is played again.
        Platform::PauseStream(m_hStream, 1);
    }
    ApplyVolume(m_Manager.GetBackgroundCurrent());
}

void CDigStream::ApplyVolume(std::int32_t managerVolume)
{
    // At stream volume 50 half the manager's volume is sent; m_fVolume itself stays unchanged.
    Platform::SetStreamVolumePan(m_hStream, static_cast<float>(managerVolume) * kSoundVolumeScale * (m_fVolume * 0.01f),
                                 0.5f);
}

bool CDigStream::IsPlaying() const
{
    return m_Manager.GetDigitalDriver() != 0 && Platform::StreamStatus(m_hStream) == Platform::SMP_PLAYING;
}
