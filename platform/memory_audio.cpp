/*
 * Stands in for an audio device by mixing into memory on request and keeping a log of calls. Each
 * logged override appends its text first and then hands the call to MixingAudioBackend, so a call
 * that fails there is logged too. The log grows until ClearCalls.
 */
#include "platform/memory_audio.h"

#include <cstdio>

namespace Platform {

std::vector<std::int16_t> MemoryAudioBackend::Render(std::size_t frames)
{
    // Mix counts in frames, while the buffer counts single values: 3 frames need 6.
    std::vector<std::int16_t> out(frames * 2);
    Mix(out.data(), frames);
    return out;
}

bool MemoryAudioBackend::Startup()
{
    m_calls.emplace_back("Startup");
    return MixingAudioBackend::Startup();
}

void MemoryAudioBackend::Shutdown()
{
    m_calls.emplace_back("Shutdown");
    MixingAudioBackend::Shutdown();
}

AudioDriver MemoryAudioBackend::OpenDriver(std::uint32_t rate, int bits, int channels)
{
    m_calls.emplace_back("OpenDriver");
    return MixingAudioBackend::OpenDriver(rate, bits, channels);
}

void MemoryAudioBackend::CloseDriver(AudioDriver driver)
{
    m_calls.emplace_back("CloseDriver");
    MixingAudioBackend::CloseDriver(driver);
}

void MemoryAudioBackend::ReleaseSample(SampleHandle sample)
{
    m_calls.emplace_back("ReleaseSample");
    MixingAudioBackend::ReleaseSample(sample);
}

void MemoryAudioBackend::EndSample(SampleHandle sample)
{
    m_calls.emplace_back("EndSample");
    MixingAudioBackend::EndSample(sample);
}

void MemoryAudioBackend::PauseStream(StreamHandle stream, int onOff)
{
    m_calls.push_back("PauseStream " + std::to_string(onOff));
    MixingAudioBackend::PauseStream(stream, onOff);
}

void MemoryAudioBackend::CloseStream(StreamHandle stream)
{
    m_calls.emplace_back("CloseStream");
    MixingAudioBackend::CloseStream(stream);
}

void MemoryAudioBackend::SetMasterVolume(std::uint32_t volume)
{
    char text[32];
    // Eight digits with leading zeros, so 0x7F is logged as 0000007F; the text takes 25 bytes with
    // its terminator.
    std::snprintf(text, sizeof(text), "SetMasterVolume %08X", volume);
    m_calls.emplace_back(text);
    MixingAudioBackend::SetMasterVolume(volume);
}

bool MemoryAudioBackend::OpenOutput(std::uint32_t)
{
    // A refused open also clears m_open if it was set before; the rate plays no part.
    m_open = !m_failOpen;
    return m_open;
}

} // namespace Platform
