// The audio layer: its calls go to the installed back end.

#include "platform/audio.h"

#include <cctype>
#include <cstring>

#include "platform/audio_backend.h"
#include "platform/memory_audio.h"

namespace Platform {

namespace {

// Passes the public audio calls on to one back end shared by the whole program and kept in a
// function-local static. The forwarders reach it through Sound(), which puts the in-memory back
// end there when nothing is installed yet, so a call made before any installation still has a
// target. Handles go unchanged to whichever back end is installed at that moment, so one must not
// be kept across a replacement. The only decision made here is whether a named sample counts as
// MP3.
std::unique_ptr<IAudioBackend>& InstalledAudio()
{
    static std::unique_ptr<IAudioBackend> backend;
    return backend;
}

// The reference holds only until the next InstallAudioBackend, which deletes the object behind it;
// fetch it anew for each call.
IAudioBackend& Sound()
{
    std::unique_ptr<IAudioBackend>& backend = InstalledAudio();
    if (!backend)
        backend = std::make_unique<MemoryAudioBackend>();
    return *backend;
}

// Whether the name ends in ".mp3", in any letter case.
bool HasMp3Extension(const char* name)
{
    // A null name counts as length 0 and so is not MP3. For "a.mp3" the length is 5, the dot is at
    // index 1 and the extension starts at index 2.
    const std::size_t length = name != nullptr ? std::strlen(name) : 0;
    if (length < 4 || name[length - 4] != '.')
        return false;
    const char* extension = name + length - 3;
    // The casts matter: tolower on a negative char is undefined, and a name may hold bytes above
    // 127.
    return std::tolower(static_cast<unsigned char>(extension[0])) == 'm' &&
           std::tolower(static_cast<unsigned char>(extension[1])) == 'p' && extension[2] == '3';
}

} // namespace

// Takes ownership of the back end; null installs a fresh in-memory one, so the slot is never left
// empty.
void InstallAudioBackend(std::unique_ptr<IAudioBackend> backend)
{
    std::unique_ptr<IAudioBackend>& installed = InstalledAudio();
    // The old back end is shut down while it is still the installed one; the assignment below then
    // deletes it.
    if (installed)
        installed->Shutdown();
    installed = backend ? std::move(backend) : std::make_unique<MemoryAudioBackend>();
}

// The reference is taken before the move and stays good after it, since moving a unique_ptr leaves
// the object where it is. It ends with the next installation.
MemoryAudioBackend& InstallMemoryAudioBackend()
{
    auto backend = std::make_unique<MemoryAudioBackend>();
    MemoryAudioBackend& result = *backend;
    InstallAudioBackend(std::move(backend));
    return result;
}

bool AudioStartup() { return Sound().Startup(); }
void AudioShutdown() { Sound().Shutdown(); }

AudioDriver OpenDigitalDriver(std::uint32_t rate, int bits, int channels, std::uint32_t)
{
    return Sound().OpenDriver(rate, bits, channels);
}
void CloseDigitalDriver(AudioDriver driver) { Sound().CloseDriver(driver); }

SampleHandle AllocateSampleHandle(AudioDriver driver) { return Sound().AllocateSample(driver); }
void ReleaseSampleHandle(SampleHandle sample) { Sound().ReleaseSample(sample); }
void InitSample(SampleHandle sample) { Sound().InitSample(sample); }
// The false says the image is not MP3, so without a name WAV is assumed.
int SetSampleFile(SampleHandle sample, const void* image, std::uint32_t size)
{
    return Sound().SetSampleFile(sample, image, size, false);
}
int SetNamedSampleFile(SampleHandle sample, const char* name, const void* image, std::uint32_t size)
{
    return Sound().SetSampleFile(sample, image, size, HasMp3Extension(name));
}
int SampleStatus(SampleHandle sample) { return Sound().SampleStatus(sample); }
void SetSampleVolumePan(SampleHandle sample, float volume, float pan) { Sound().SetSampleVolumePan(sample, volume, pan); }
std::int32_t SamplePlaybackRate(SampleHandle sample) { return Sound().SamplePlaybackRate(sample); }
void SetSamplePlaybackRate(SampleHandle sample, std::int32_t rate) { Sound().SetSamplePlaybackRate(sample, rate); }
void SetSampleUserData(SampleHandle sample, std::int32_t value) { Sound().SetSampleUserData(sample, value); }
std::int32_t SampleUserData(SampleHandle sample) { return Sound().SampleUserData(sample); }
void SetSampleLoopCount(SampleHandle sample, int loops) { Sound().SetSampleLoopCount(sample, loops); }
void StartSample(SampleHandle sample) { Sound().StartSample(sample); }
void EndSample(SampleHandle sample) { Sound().EndSample(sample); }
int ActiveSampleCount(AudioDriver driver) { return Sound().ActiveSampleCount(driver); }

StreamHandle OpenStream(AudioDriver driver, const char* path) { return Sound().OpenStream(driver, path); }
void CloseStream(StreamHandle stream) { Sound().CloseStream(stream); }
void SetStreamLoopCount(StreamHandle stream, int loops) { Sound().SetStreamLoopCount(stream, loops); }
void SetStreamVolumePan(StreamHandle stream, float volume, float pan) { Sound().SetStreamVolumePan(stream, volume, pan); }
void StartStream(StreamHandle stream) { Sound().StartStream(stream); }
void PauseStream(StreamHandle stream, int onOff) { Sound().PauseStream(stream, onOff); }
int StreamStatus(StreamHandle stream) { return Sound().StreamStatus(stream); }

std::uint32_t GetMasterVolume() { return Sound().GetMasterVolume(); }
void SetMasterVolume(std::uint32_t volume) { Sound().SetMasterVolume(volume); }

} // namespace Platform
