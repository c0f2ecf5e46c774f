#pragma once
// The in-memory audio back end: no device. The layer's mixer runs when the test asks for frames,
// the test decides whether the device opens and how many sample handles there are, and the calls
// that start, end, pause, release and close things are recorded in order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_backend.h"

namespace Platform {

class MemoryAudioBackend final : public MixingAudioBackend {
public:
    // Makes the device refuse to open (or open again).
    void FailOpen(bool fail) { m_failOpen = fail; }
    // The number of sample handles the driver gives from now on.
    void SetSampleHandles(std::size_t count) { SetSampleLimit(count); }
    // Mixes the next frames: interleaved 16-bit stereo at the driver's rate.
    std::vector<std::int16_t> Render(std::size_t frames);
    bool IsOpen() const { return m_open; }
    // The recorded calls, in order: "Startup", "Shutdown", "OpenDriver", "CloseDriver",
    // "ReleaseSample", "EndSample", "PauseStream <on/off>", "CloseStream", "SetMasterVolume <hex>".
    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

    bool Startup() override;
    void Shutdown() override;
    AudioDriver OpenDriver(std::uint32_t rate, int bits, int channels) override;
    void CloseDriver(AudioDriver driver) override;
    void ReleaseSample(SampleHandle sample) override;
    void EndSample(SampleHandle sample) override;
    void PauseStream(StreamHandle stream, int onOff) override;
    void CloseStream(StreamHandle stream) override;
    void SetMasterVolume(std::uint32_t volume) override;

protected:
    bool OpenOutput(std::uint32_t rate) override;
    void CloseOutput() override { m_open = false; }
    void LockOutput() override {}
    void UnlockOutput() override {}

private:
    bool m_failOpen = false;
    bool m_open = false;
    std::vector<std::string> m_calls;
};

// Installs a fresh in-memory audio back end and returns it (owned by the layer).
MemoryAudioBackend& InstallMemoryAudioBackend();

} // namespace Platform
