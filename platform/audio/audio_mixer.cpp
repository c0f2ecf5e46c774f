// The audio layer's mixer: sample and stream voices, resampled to the output rate by linear
// interpolation, weighted by volume, pan and the master volume, summed and clipped to 16 bits.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/audio/audio_decode.h"
#include "platform/audio_backend.h"

namespace Platform {

namespace Audio {

// Keeps one Voice record per handle and turns the playing ones into output when Mix runs. The
// calls by handle look a Voice up and change it under a Guard; Mix then passes each voice through
// MixVoice and MixWindow into one float buffer, which ClipFrames converts. A sample voice reads
// its whole decoded Pcm, while a stream voice reads a window that RefillStream renews during
// mixing. The status links both sides: only SMP_PLAYING voices are mixed, and mixing itself sets
// SMP_DONE after the last play. Handles need an open driver, and StartSample needs a sound set
// first.
struct Voice {
    bool stream = false;
    int status = SMP_DONE;
    float volume = 1.0f;
    float pan = 0.5f;
    int loops = 1;          // as set: 0 endless
    int loopsLeft = 1;      // of the current play: 0 endless, else the plays still to come + 1
    std::int32_t rate = 0;  // playback rate in Hz
    std::int32_t user = 0;
    std::uint64_t position = 0;  // frames into the source's current window, 32.32 fixed point
    // A sample's sound.
    std::unique_ptr<Pcm> pcm;
    // A stream's decoder and the window of frames it decoded last.
    std::unique_ptr<IStreamDecoder> decoder;
    // Keeps its full size between refills; windowFrames says how much of it holds valid frames.
    std::vector<std::int16_t> window;
    std::size_t windowFrames = 0;
};

} // namespace Audio

namespace {

using Audio::Voice;

// Frames a stream decodes at a time.
constexpr std::size_t kStreamWindow = 4096;
constexpr std::uint64_t kUnitStep = std::uint64_t{1} << 32;
// The one driver handle given out; it must differ from 0, which stands for no driver.
constexpr AudioDriver kDriver = 1;
// The hot loops run over blocks of this many frames, each block a loop of fixed length: the
// client's optimisation level turns a loop of fixed length into vector code, but not one of
// unknown length. The frames after the last whole block go one by one.
constexpr std::size_t kBlockFrames = 8;

// out[i] += from[i] x the gain of its channel, for count interleaved stereo frames.
void AddFrames(const std::int16_t* from, std::size_t count, float leftGain, float rightGain, float* out)
{
    const auto add = [&](std::size_t frame) {
        out[2 * frame] += static_cast<float>(from[2 * frame]) * leftGain;
        out[2 * frame + 1] += static_cast<float>(from[2 * frame + 1]) * rightGain;
    };
    std::size_t frame = 0;
    // With 20 frames, two blocks cover frames 0 to 15 and the loop below adds 16 to 19.
    for (; frame + kBlockFrames <= count; frame += kBlockFrames) {
        for (std::size_t i = frame; i < frame + kBlockFrames; ++i)
            add(i);
    }
    for (; frame < count; ++frame)
        add(frame);
}

// The sums clipped to 16 bits, for count interleaved stereo frames.
void ClipFrames(const float* sums, std::size_t count, std::int16_t* out)
{
    const auto clip = [&](std::size_t value) {
        // The clamp has to come before the cast, since converting a float outside the 16-bit range
        // is undefined. The cast drops the fraction.
        out[value] = static_cast<std::int16_t>(std::clamp(sums[value], -32768.0f, 32767.0f));
    };
    const std::size_t values = count * 2;
    std::size_t value = 0;
    for (; value + 2 * kBlockFrames <= values; value += 2 * kBlockFrames) {
        for (std::size_t i = value; i < value + 2 * kBlockFrames; ++i)
            clip(i);
    }
    for (; value < values; ++value)
        clip(value);
}

// Adds the frames of one source window from the position on, until the output or the window runs
// out; returns the output frames written and moves the position.
std::size_t MixWindow(const std::int16_t* source, std::size_t sourceFrames, std::uint64_t& position,
                      std::uint64_t step, float leftGain, float rightGain, float* out, std::size_t frames)
{
    std::size_t index = static_cast<std::size_t>(position >> 32);
    if (index >= sourceFrames)
        return 0;
    // A fraction left over from an earlier rate or play rules this path out even at unit step,
    // because the output then falls between two source frames.
    if (step == kUnitStep && (position & 0xFFFFFFFFu) == 0) {
        // The sound's own rate: frame for frame.
        const std::size_t count = std::min(frames, sourceFrames - index);
        AddFrames(source + index * 2, count, leftGain, rightGain, out);
        position += static_cast<std::uint64_t>(count) << 32;
        return count;
    }
    std::size_t written = 0;
    // Every frame but the last has a next one to interpolate towards: no bounds to check.
    const std::uint64_t last = static_cast<std::uint64_t>(sourceFrames - 1) << 32;
    if (position < last) {
        // Rounds up to the number of steps that start before the last frame. With 3 source frames,
        // position 0 and a step of half a frame, last is 2.0 and the count is 4: positions 0, 0.5,
        // 1 and 1.5. The loop further down then writes 2 and 2.5 and stops at 3. The step must not
        // be 0 here.
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(frames, (last - position + step - 1) / step));
        std::uint64_t at = position;
        for (std::size_t i = 0; i < count; ++i, at += step) {
            const std::int16_t* from = source + (at >> 32) * 2;
            // The cast to 32 bits keeps only the fraction of the fixed-point position, and the
            // factor is 2 to the power of -32, which scales it to the range from 0 to 1.
            const float fraction = static_cast<float>(static_cast<std::uint32_t>(at)) * (1.0f / 4294967296.0f);
            out[2 * i] += (from[0] + (from[2] - from[0]) * fraction) * leftGain;
            out[2 * i + 1] += (from[1] + (from[3] - from[1]) * fraction) * rightGain;
        }
        position = at;
        written = count;
    }
    for (; written < frames; ++written) {
        index = static_cast<std::size_t>(position >> 32);
        if (index >= sourceFrames)
            break;
        // The last frame has no successor in this window, so it is interpolated with itself and
        // its value is held.
        const std::size_t next = index + 1 < sourceFrames ? index + 1 : index;
        const float fraction = static_cast<float>(position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        const float left = source[2 * index] + (source[2 * next] - source[2 * index]) * fraction;
        const float right = source[2 * index + 1] + (source[2 * next + 1] - source[2 * index + 1]) * fraction;
        out[2 * written] += left * leftGain;
        out[2 * written + 1] += right * rightGain;
        position += step;
    }
    return written;
}

// Ends one play of a voice's sound: true when another play follows.
bool PlayAgain(Voice& voice)
{
    // A count of 3 goes 3, 2, 1 and ends at the third call, giving three plays. A count of 0
    // matches neither test, so it stays 0 and repeats endlessly.
    if (voice.loopsLeft == 1) {
        voice.status = SMP_DONE;
        return false;
    }
    if (voice.loopsLeft > 1)
        --voice.loopsLeft;
    return true;
}

// Decodes a stream's next window; at the end of the file starts the next play. False when the
// stream has finished.
bool RefillStream(Voice& voice)
{
    // Allocates on the first refill only; later calls find the size unchanged.
    voice.window.resize(kStreamWindow * 2);
    voice.windowFrames = voice.decoder->Read(voice.window.data(), kStreamWindow);
    // A short window at the end of the file still counts as success. The end is noticed at the
    // following refill, when Read gives 0.
    if (voice.windowFrames > 0)
        return true;
    // PlayAgain is asked first, so the file is not rewound after its last play.
    if (!PlayAgain(voice) || !voice.decoder->Rewind())
        return voice.status = SMP_DONE, false;
    voice.windowFrames = voice.decoder->Read(voice.window.data(), kStreamWindow);
    // A sound that is empty even after a rewind must end here, or an endless loop count would keep
    // MixVoice turning without output.
    if (voice.windowFrames == 0)
        voice.status = SMP_DONE;
    return voice.windowFrames > 0;
}

// A NaN fails the first comparison and becomes 0, so it cannot reach the gains.
float Clamp01(float value) { return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f; }

} // namespace

// Holds the output's lock for a scope, so early returns release it too. The methods that take it
// call no other method that does, so the lock need not be recursive.
class MixingAudioBackend::Guard {
public:
    explicit Guard(MixingAudioBackend& backend) : m_backend(backend) { m_backend.LockOutput(); }
    ~Guard() { m_backend.UnlockOutput(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    MixingAudioBackend& m_backend;
};

MixingAudioBackend::MixingAudioBackend() = default;

// Defined here because destroying the maps needs the complete Voice. It cannot close the device,
// as CloseOutput belongs to the derived class, already destroyed by now; Shutdown or CloseDriver
// has to come before.
MixingAudioBackend::~MixingAudioBackend() = default;

bool MixingAudioBackend::Startup() { return true; }

void MixingAudioBackend::Shutdown() { CloseAll(); }

AudioDriver MixingAudioBackend::OpenDriver(std::uint32_t rate, int bits, int channels)
{
    // OpenOutput stands last so that the device is opened only once every other condition holds. A
    // second driver is refused while one is open.
    if (m_driver != 0 || bits != 16 || channels != 2 || rate < 8000 || rate > 192000 || !OpenOutput(rate))
        return 0;
    m_rate = rate;
    m_driver = kDriver;
    return m_driver;
}

void MixingAudioBackend::CloseDriver(AudioDriver driver)
{
    if (driver != 0 && driver == m_driver)
        CloseAll();
}

void MixingAudioBackend::CloseAll()
{
    if (m_driver == 0)
        return;
    // The maps are cleared without the guard, so CloseOutput must leave no thread inside Mix when
    // it returns.
    CloseOutput();
    m_samples.clear();
    m_streams.clear();
    m_driver = 0;
}

// Takes no lock itself. The pointer lasts only until the entry is erased, so callers that use the
// Voice hold a Guard meanwhile.
Voice* MixingAudioBackend::FindSample(SampleHandle sample)
{
    const auto it = m_samples.find(sample);
    return it == m_samples.end() ? nullptr : it->second.get();
}

Voice* MixingAudioBackend::FindStream(StreamHandle stream)
{
    const auto it = m_streams.find(stream);
    return it == m_streams.end() ? nullptr : it->second.get();
}

SampleHandle MixingAudioBackend::AllocateSample(AudioDriver driver)
{
    if (driver == 0 || driver != m_driver || m_samples.size() >= m_sampleLimit)
        return 0;
    Guard guard(*this);
    // Samples and streams draw from the same counter, so their handles differ, and a released
    // handle is not given out again at once.
    const SampleHandle handle = m_nextHandle++;
    m_samples[handle] = std::make_unique<Voice>();
    return handle;
}

void MixingAudioBackend::ReleaseSample(SampleHandle sample)
{
    Guard guard(*this);
    m_samples.erase(sample);
}

void MixingAudioBackend::InitSample(SampleHandle sample)
{
    Guard guard(*this);
    // Drops the sound and restores the default volume, pan, rate and loop count; the handle stays
    // valid.
    if (Voice* voice = FindSample(sample))
        *voice = Voice{};
}

int MixingAudioBackend::SetSampleFile(SampleHandle sample, const void* image, std::uint32_t size, bool mp3)
{
    if (FindSample(sample) == nullptr)
        return 0;
    auto pcm = std::make_unique<Audio::Pcm>();
    // Decoding a whole file can take long, so it runs before the guard is taken and does not hold
    // up the output.
    const bool decoded = mp3 ? Audio::DecodeMp3(image, size, *pcm) : Audio::DecodeWav(image, size, *pcm);
    Guard guard(*this);
    Voice* voice = FindSample(sample);
    // A playing voice must have a sound, as MixVoice reads pcm without a check, so the voice stops
    // before losing it. A failed decode therefore also leaves the handle without its former sound.
    voice->status = SMP_DONE;
    voice->pcm.reset();
    if (!decoded)
        return 0;
    // Replaces any playback rate set earlier; volume, pan and loop count stay.
    voice->rate = static_cast<std::int32_t>(pcm->rate);
    voice->pcm = std::move(pcm);
    return 1;
}

int MixingAudioBackend::SampleStatus(SampleHandle sample)
{
    Guard guard(*this);
    const Voice* voice = FindSample(sample);
    return voice != nullptr ? voice->status : 0;
}

void MixingAudioBackend::SetSampleVolumePan(SampleHandle sample, float volume, float pan)
{
    Guard guard(*this);
    if (Voice* voice = FindSample(sample)) {
        voice->volume = Clamp01(volume);
        voice->pan = Clamp01(pan);
    }
}

std::int32_t MixingAudioBackend::SamplePlaybackRate(SampleHandle sample)
{
    Guard guard(*this);
    const Voice* voice = FindSample(sample);
    return voice != nullptr ? voice->rate : 0;
}

void MixingAudioBackend::SetSamplePlaybackRate(SampleHandle sample, std::int32_t rate)
{
    Guard guard(*this);
    // The lower bound keeps the step in MixVoice above 0, which MixWindow divides by. The change
    // is heard from the next Mix on.
    if (Voice* voice = FindSample(sample))
        voice->rate = std::clamp<std::int32_t>(rate, 1, 1 << 20);
}

void MixingAudioBackend::SetSampleUserData(SampleHandle sample, std::int32_t value)
{
    Guard guard(*this);
    if (Voice* voice = FindSample(sample))
        voice->user = value;
}

std::int32_t MixingAudioBackend::SampleUserData(SampleHandle sample)
{
    Guard guard(*this);
    const Voice* voice = FindSample(sample);
    return voice != nullptr ? voice->user : 0;
}

void MixingAudioBackend::SetSampleLoopCount(SampleHandle sample, int loops)
{
    Guard guard(*this);
    // A negative count becomes 0 and so means endless. It takes effect at the next start, when
    // loops is copied to loopsLeft.
    if (Voice* voice = FindSample(sample))
        voice->loops = std::max(loops, 0);
}

void MixingAudioBackend::StartSample(SampleHandle sample)
{
    Guard guard(*this);
    Voice* voice = FindSample(sample);
    if (voice == nullptr || !voice->pcm)
        return;
    // Starting a sample that already plays takes it back to its first frame.
    voice->position = 0;
    voice->loopsLeft = voice->loops;
    voice->status = SMP_PLAYING;
}

void MixingAudioBackend::EndSample(SampleHandle sample)
{
    Guard guard(*this);
    if (Voice* voice = FindSample(sample))
        voice->status = SMP_DONE;
}

int MixingAudioBackend::ActiveSampleCount(AudioDriver driver)
{
    if (driver == 0 || driver != m_driver)
        return 0;
    Guard guard(*this);
    return static_cast<int>(std::count_if(m_samples.begin(), m_samples.end(),
                                          [](const auto& entry) { return entry.second->status == SMP_PLAYING; }));
}

StreamHandle MixingAudioBackend::OpenStream(AudioDriver driver, const char* path)
{
    if (driver == 0 || driver != m_driver)
        return 0;
    std::unique_ptr<Audio::IStreamDecoder> decoder = Audio::OpenStreamDecoder(path);
    if (!decoder)
        return 0;
    auto voice = std::make_unique<Voice>();
    // The status stays SMP_DONE, so nothing is heard until StartStream.
    voice->stream = true;
    voice->rate = static_cast<std::int32_t>(decoder->Rate());
    voice->decoder = std::move(decoder);
    Guard guard(*this);
    const StreamHandle handle = m_nextHandle++;
    m_streams[handle] = std::move(voice);
    return handle;
}

void MixingAudioBackend::CloseStream(StreamHandle stream)
{
    Guard guard(*this);
    m_streams.erase(stream);
}

void MixingAudioBackend::SetStreamLoopCount(StreamHandle stream, int loops)
{
    Guard guard(*this);
    if (Voice* voice = FindStream(stream))
        voice->loops = std::max(loops, 0);
}

void MixingAudioBackend::SetStreamVolumePan(StreamHandle stream, float volume, float pan)
{
    Guard guard(*this);
    if (Voice* voice = FindStream(stream)) {
        voice->volume = Clamp01(volume);
        voice->pan = Clamp01(pan);
    }
}

void MixingAudioBackend::StartStream(StreamHandle stream)
{
    Guard guard(*this);
    Voice* voice = FindStream(stream);
    if (voice == nullptr || !voice->decoder->Rewind())
        return;
    // An empty window makes MixVoice call RefillStream before any output, so the first frames are
    // decoded by the next Mix and old ones are not heard.
    voice->windowFrames = 0;
    voice->position = 0;
    voice->loopsLeft = voice->loops;
    voice->status = SMP_PLAYING;
}

void MixingAudioBackend::PauseStream(StreamHandle stream, int onOff)
{
    Guard guard(*this);
    Voice* voice = FindStream(stream);
    if (voice == nullptr)
        return;
    // Only a playing stream can be paused and only a paused one resumed, so resuming does not
    // revive a finished stream. Window and position are untouched, and play goes on where it
    // stopped.
    if (onOff != 0 && voice->status == SMP_PLAYING)
        voice->status = SMP_STOPPED;
    else if (onOff == 0 && voice->status == SMP_STOPPED)
        voice->status = SMP_PLAYING;
}

int MixingAudioBackend::StreamStatus(StreamHandle stream)
{
    Guard guard(*this);
    const Voice* voice = FindStream(stream);
    return voice != nullptr ? voice->status : 0;
}

std::uint32_t MixingAudioBackend::GetMasterVolume()
{
    Guard guard(*this);
    return m_masterVolume;
}

void MixingAudioBackend::SetMasterVolume(std::uint32_t volume)
{
    Guard guard(*this);
    m_masterVolume = volume;
}

void MixingAudioBackend::MixVoice(Voice& voice, float leftMaster, float rightMaster, std::size_t frames)
{
    // At pan 0.5 both sides have full gain; moving away lowers only the opposite side. Pan 0.25
    // gives left min(1, 1.5) = 1 and right 0.5.
    const float leftGain = voice.volume * std::min(1.0f, 2.0f * (1.0f - voice.pan)) * leftMaster;
    const float rightGain = voice.volume * std::min(1.0f, 2.0f * voice.pan) * rightMaster;
    // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz gives half a
    // frame. Equal rates give exactly kUnitStep, which selects MixWindow's direct path.
    const std::uint64_t step = (static_cast<std::uint64_t>(voice.rate) << 32) / m_rate;
    float* out = m_accumulator.data();
    std::size_t done = 0;
    while (done < frames && voice.status == SMP_PLAYING) {
        const std::int16_t* source = voice.stream ? voice.window.data() : voice.pcm->samples.data();
        const std::size_t sourceFrames = voice.stream ? voice.windowFrames : voice.pcm->FrameCount();
        const std::size_t written = MixWindow(source, sourceFrames, voice.position, step, leftGain, rightGain,
                                              out + done * 2, frames - done);
        done += written;
        // Still inside the window means that the output is full, so the loop ends. A window that
        // ends together with the output is dealt with below at once.
        if ((voice.position >> 32) < sourceFrames)
            continue;
        // The window is used up: the sound's next part, or its next play, or its end.
        voice.position -= static_cast<std::uint64_t>(sourceFrames) << 32;
        // The result can be ignored, because a finished stream has its status changed and that
        // ends the loop.
        if (voice.stream)
            RefillStream(voice);
        else if (!PlayAgain(voice))
            voice.position = 0;
    }
}

void MixingAudioBackend::Mix(std::int16_t* out, std::size_t frames)
{
    // The buffer must start at zero, since voices add to it.
    m_accumulator.assign(frames * 2, 0.0f);
    // The low 16 bits hold the left volume and the high 16 bits the right: 0x8000FFFF gives 1.0
    // left and about 0.5 right.
    const float leftMaster = static_cast<float>(m_masterVolume & 0xFFFFu) / 65535.0f;
    const float rightMaster = static_cast<float>(m_masterVolume >> 16) / 65535.0f;
    if (m_driver != 0) {
        for (auto& entry : m_samples)
            MixVoice(*entry.second, leftMaster, rightMaster, frames);
        for (auto& entry : m_streams)
            MixVoice(*entry.second, leftMaster, rightMaster, frames);
    }
    // Clipping waits until all voices are summed, so a peak that another voice cancels is not cut:
    // 30000 + 10000 - 10000 stays 30000.
    ClipFrames(m_accumulator.data(), frames, out);
}

} // namespace Platform
