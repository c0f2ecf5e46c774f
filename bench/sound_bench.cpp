// Speed of the audio layer's mixer: one second of 44.1 kHz stereo from 32 sample voices, each at
// its own volume and centred, through the layer (its in-memory back end mixes when asked), against
// a plain loop that sums the same samples with the same volumes into the same kind of buffer and
// clips it to 16 bits. Both run in the same process in alternating batches; the benchmark reports
// both and their ratio (mixer time / plain time). The second run plays every voice at 65/64 of its
// own rate, as the sound manager plays its pooled sounds: the mixer then interpolates between
// frames, and only the plain loop stays frame for frame.

#include <algorithm>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "platform/audio.h"
#include "platform/memory_audio.h"
#include "sound_files.h"

namespace {

constexpr int kVoices = 32;
constexpr std::size_t kSecond = 44100;

// One second of a voice's stereo frames: a different saw for every voice.
std::vector<std::int16_t> VoiceSamples(int voice)
{
    std::vector<std::int16_t> samples(kSecond * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<int>((i * (voice + 3)) % 2000) - 1000 + voice);
    return samples;
}

float VolumeOf(int voice) { return 0.25f + 0.02f * static_cast<float>(voice); }

void BM_MixThirtyTwoVoices(benchmark::State& state)
{
    Platform::MemoryAudioBackend& audio = Platform::InstallMemoryAudioBackend();
    Platform::AudioStartup();
    const bool raised = state.range(0) != 0;
    const Platform::AudioDriver driver = Platform::OpenDigitalDriver(44100, 16, 2, 0);
    std::vector<std::vector<std::int16_t>> voices;
    for (int voice = 0; voice < kVoices; ++voice) {
        voices.push_back(VoiceSamples(voice));
        const std::string wav = WavFile(voices.back(), 2, 44100);
        const Platform::SampleHandle sample = Platform::AllocateSampleHandle(driver);
        Platform::SetSampleFile(sample, wav.data(), static_cast<std::uint32_t>(wav.size()));
        Platform::SetSampleVolumePan(sample, VolumeOf(voice), 0.5f);
        Platform::SetSampleLoopCount(sample, 0);
        if (raised)
            Platform::SetSamplePlaybackRate(sample, 44100 * 65 / 64);
        Platform::StartSample(sample);
    }

    std::vector<std::int16_t> mixed(kSecond * 2);
    std::vector<float> sums;
    std::vector<std::int16_t> plain(kSecond * 2);
    CompareSides(
        state, 1, "mixer",
        [&] {
            audio.Mix(mixed.data(), kSecond);
            benchmark::DoNotOptimize(mixed.data());
        },
        "plain",
        [&] {
            sums.assign(kSecond * 2, 0.0f);
            for (int voice = 0; voice < kVoices; ++voice) {
                const float volume = VolumeOf(voice);
                const std::int16_t* from = voices[static_cast<std::size_t>(voice)].data();
                for (std::size_t i = 0; i < kSecond * 2; ++i)
                    sums[i] += static_cast<float>(from[i]) * volume;
            }
            for (std::size_t i = 0; i < kSecond * 2; ++i)
                plain[i] = static_cast<std::int16_t>(std::clamp(sums[i], -32768.0f, 32767.0f));
            benchmark::DoNotOptimize(plain.data());
        });
    if (!raised && mixed != plain)
        state.SkipWithError("the mixer and the plain loop disagree");
    Platform::AudioShutdown();
    Platform::InstallAudioBackend(nullptr);
}
BENCHMARK(BM_MixThirtyTwoVoices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
