// Sound files as the audio layer decodes them: a file image taken by a sample handle (WAV through
// SDL's reader, or MPEG audio by the named form), or a file opened as a stream (uncompressed WAV
// read by the layer itself, or MPEG audio), then played twice through the mixer at a raised rate.
// The first byte of the input picks the way in; the rest is the file.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/memory_audio.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/support/sound_files.h"

namespace Fuzz::SoundFile {

namespace {

using namespace Platform;

enum Way : std::uint8_t { kImage = 0, kNamedMp3 = 1, kStream = 2, kWays = 3 };

// Mixes a while and checks the status codes the layer may give.
void Play(MemoryAudioBackend& audio, int (*status)(std::uintptr_t), std::uintptr_t handle)
{
    for (int block = 0; block < 4; ++block) {
        audio.Render(2048);
        const int now = status(handle);
        if (now != SMP_DONE && now != SMP_PLAYING)
            Fail("a playing sound has a status other than done or playing");
    }
}

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    const auto way = static_cast<Way>(static_cast<std::uint8_t>(input[0]) % kWays);
    const std::string_view file = input.substr(1);

    MemoryAudioBackend& audio = InstallMemoryAudioBackend();
    AudioStartup();
    const AudioDriver driver = OpenDigitalDriver(44100, 16, 2, 0);
    bool taken = false;
    if (way == kStream) {
        const Installation& installation = Installation::Get();
        installation.Clear();
        installation.Write("Data/music.bin", file);
        const StreamHandle stream = OpenStream(driver, (installation.Root() + "Data/music.bin").c_str());
        taken = stream != 0;
        if (taken) {
            SetStreamLoopCount(stream, 2);
            StartStream(stream);
            Play(audio, &StreamStatus, stream);
        }
    } else {
        const SampleHandle sample = AllocateSampleHandle(driver);
        const auto size = static_cast<std::uint32_t>(file.size());
        taken = (way == kImage ? SetSampleFile(sample, file.data(), size)
                               : SetNamedSampleFile(sample, "Sound\\seed.mp3", file.data(), size)) != 0;
        if (!taken && SampleStatus(sample) != SMP_DONE)
            Fail("a refused file image leaves its sample not done");
        if (taken) {
            const std::int32_t rate = SamplePlaybackRate(sample);
            if (rate <= 0)
                Fail("a decoded file image without a rate");
            SetSamplePlaybackRate(sample, rate * 65 / 64);
            SetSampleLoopCount(sample, 2);
            StartSample(sample);
            Play(audio, &SampleStatus, sample);
        }
    }
    AudioShutdown();
    return taken;
}

Seeds MakeSeeds()
{
    std::vector<std::int16_t> ramp;
    for (int i = 0; i < 300; ++i)
        ramp.push_back(static_cast<std::int16_t>(i * 100 - 15000));
    return {
        '\0' + SteadyWav(500, 1000, -1000),
        '\0' + WavFile(ramp, 1, 22050),
        '\1' + SilentMp3(3),
        '\2' + WavFile(ramp, 2, 11025),
        '\2' + SilentMp3(3),
    };
}

} // namespace Fuzz::SoundFile
