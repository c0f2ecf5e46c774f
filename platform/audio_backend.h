#pragma once
// The back end below the audio layer. Both back ends share one mixer (MixingAudioBackend): the
// program's hands the mixed data to SDL's audio callback, the in-memory one mixes when a test asks
// and records the calls that start and end things. Nothing is installed by default: the first use
// makes an in-memory back end, so that no test ever opens a sound device.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace Platform {

namespace Audio {
struct Voice;
}

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // The operations of platform/audio.h, with the same answers.
    virtual bool Startup() = 0;
    virtual void Shutdown() = 0;
    virtual AudioDriver OpenDriver(std::uint32_t rate, int bits, int channels) = 0;
    virtual void CloseDriver(AudioDriver driver) = 0;
    virtual SampleHandle AllocateSample(AudioDriver driver) = 0;
    virtual void ReleaseSample(SampleHandle sample) = 0;
    virtual void InitSample(SampleHandle sample) = 0;
    // mp3: the image is MPEG audio, else WAV.
    virtual int SetSampleFile(SampleHandle sample, const void* image, std::uint32_t size, bool mp3) = 0;
    virtual int SampleStatus(SampleHandle sample) = 0;
    virtual void SetSampleVolumePan(SampleHandle sample, float volume, float pan) = 0;
    virtual std::int32_t SamplePlaybackRate(SampleHandle sample) = 0;
    virtual void SetSamplePlaybackRate(SampleHandle sample, std::int32_t rate) = 0;
    virtual void SetSampleUserData(SampleHandle sample, std::int32_t value) = 0;
    virtual std::int32_t SampleUserData(SampleHandle sample) = 0;
    virtual void SetSampleLoopCount(SampleHandle sample, int loops) = 0;
    virtual void StartSample(SampleHandle sample) = 0;
    virtual void EndSample(SampleHandle sample) = 0;
    virtual int ActiveSampleCount(AudioDriver driver) = 0;
    virtual StreamHandle OpenStream(AudioDriver driver, const char* path) = 0;
    virtual void CloseStream(StreamHandle stream) = 0;
    virtual void SetStreamLoopCount(StreamHandle stream, int loops) = 0;
    virtual void SetStreamVolumePan(StreamHandle stream, float volume, float pan) = 0;
    virtual void StartStream(StreamHandle stream) = 0;
    virtual void PauseStream(StreamHandle stream, int onOff) = 0;
    virtual int StreamStatus(StreamHandle stream) = 0;
    virtual std::uint32_t GetMasterVolume() = 0;
    virtual void SetMasterVolume(std::uint32_t volume) = 0;
};

// The layer's own mixer behind every operation. A derived back end supplies the output: it opens
// and closes the device and guards the mixer's state against the thread that takes mixed data.
class MixingAudioBackend : public IAudioBackend {
public:
    // The most sample handles one driver gives.
    static constexpr std::size_t kMaxSamples = 64;

    MixingAudioBackend();
    ~MixingAudioBackend() override;

    bool Startup() override;
    void Shutdown() override;
    AudioDriver OpenDriver(std::uint32_t rate, int bits, int channels) override;
    void CloseDriver(AudioDriver driver) override;
    SampleHandle AllocateSample(AudioDriver driver) override;
    void ReleaseSample(SampleHandle sample) override;
    void InitSample(SampleHandle sample) override;
    int SetSampleFile(SampleHandle sample, const void* image, std::uint32_t size, bool mp3) override;
    int SampleStatus(SampleHandle sample) override;
    void SetSampleVolumePan(SampleHandle sample, float volume, float pan) override;
    std::int32_t SamplePlaybackRate(SampleHandle sample) override;
    void SetSamplePlaybackRate(SampleHandle sample, std::int32_t rate) override;
    void SetSampleUserData(SampleHandle sample, std::int32_t value) override;
    std::int32_t SampleUserData(SampleHandle sample) override;
    void SetSampleLoopCount(SampleHandle sample, int loops) override;
    void StartSample(SampleHandle sample) override;
    void EndSample(SampleHandle sample) override;
    int ActiveSampleCount(AudioDriver driver) override;
    StreamHandle OpenStream(AudioDriver driver, const char* path) override;
    void CloseStream(StreamHandle stream) override;
    void SetStreamLoopCount(StreamHandle stream, int loops) override;
    void SetStreamVolumePan(StreamHandle stream, float volume, float pan) override;
    void StartStream(StreamHandle stream) override;
    void PauseStream(StreamHandle stream, int onOff) override;
    int StreamStatus(StreamHandle stream) override;
    std::uint32_t GetMasterVolume() override;
    void SetMasterVolume(std::uint32_t volume) override;

    // Mixes the next frames of every playing voice into interleaved 16-bit stereo at the driver's
    // rate (silence without a driver). The output's thread calls it under the output's guard.
    void Mix(std::int16_t* out, std::size_t frames);

protected:
    // Opens the device for 16-bit stereo at the rate; false when none opens.
    virtual bool OpenOutput(std::uint32_t rate) = 0;
    virtual void CloseOutput() = 0;
    // Keeps the output's thread out of the mixer between Lock and Unlock.
    virtual void LockOutput() = 0;
    virtual void UnlockOutput() = 0;
    // The number of sample handles the driver gives from now on (kMaxSamples at first).
    void SetSampleLimit(std::size_t limit) { m_sampleLimit = limit; }

private:
    class Guard;
    Audio::Voice* FindSample(SampleHandle sample);
    Audio::Voice* FindStream(StreamHandle stream);
    // Closes the output and forgets every sample and stream.
    void CloseAll();
    void MixVoice(Audio::Voice& voice, float leftMaster, float rightMaster, std::size_t frames);

    AudioDriver m_driver = 0;
    std::uint32_t m_rate = 44100;
    std::uint32_t m_masterVolume = kFullMasterVolume;
    std::size_t m_sampleLimit = kMaxSamples;
    std::uintptr_t m_nextHandle = 0x1000;
    std::map<SampleHandle, std::unique_ptr<Audio::Voice>> m_samples;
    std::map<StreamHandle, std::unique_ptr<Audio::Voice>> m_streams;
    std::vector<float> m_accumulator;
};

// Installs a back end (the layer owns it); null installs a fresh in-memory one. The previous
// back end is shut down first.
void InstallAudioBackend(std::unique_ptr<IAudioBackend> backend);

// The program's back end: SDL's audio device.
std::unique_ptr<IAudioBackend> CreateSdlAudioBackend();

} // namespace Platform
