#pragma once
// The audio layer: one digital driver that mixes sample voices and streams into 16-bit stereo,
// and a master volume. A sample handle plays a file image held in memory (WAV, or MP3 when the
// named form gives a ".mp3" name), decoded whole when it is taken; a stream plays a file from
// disk, decoded while it plays. Volumes and pans run from 0 to 1 (pan 0 full left, 0.5 centre,
// 1 full right); a loop count of 0 repeats without end, n plays n times. Every call on a null
// handle (driver, sample or stream) does nothing and answers 0.
//
// The layer mixes on its own: the program's back end hands mixed data to SDL's audio callback
// (on SDL's thread, under SDL's audio lock); the in-memory back end mixes when a test asks.

#include <cstdint>

namespace Platform {

using AudioDriver = std::uintptr_t;   // 0: none
using SampleHandle = std::uintptr_t;  // 0: none
using StreamHandle = std::uintptr_t;  // 0: none

// Status codes of samples and streams.
constexpr int SMP_DONE = 2;     // never started, ended, or played all its loops
constexpr int SMP_PLAYING = 4;
constexpr int SMP_STOPPED = 8;  // a paused stream

// The master volume in the wave-out layout: the
// left channel's level in the low 16 bits, the right one's in the high 16 bits (0xFFFF full).
constexpr std::uint32_t kFullMasterVolume = 0xFFFFFFFFu;

// Starts the layer; true when it can make a driver. Shutdown ends everything still open.
bool AudioStartup();
void AudioShutdown();

// Opens the output at the rate (Hz), bits per sample (16) and channels (2); 0 when no device
// opens or a driver is open already. Closing ends every sample and stream of the driver.
AudioDriver OpenDigitalDriver(std::uint32_t rate, int bits, int channels, std::uint32_t flags);
void CloseDigitalDriver(AudioDriver driver);

// A new sample handle of the driver, 0 when the layer gives no more. Released handles go back.
SampleHandle AllocateSampleHandle(AudioDriver driver);
void ReleaseSampleHandle(SampleHandle sample);
// Stops the sample, forgets its sound and sets volume 1, pan 0.5, loop count 1, no user value.
void InitSample(SampleHandle sample);
// Takes a WAV file image (copied and decoded now) and sets the playback rate to the file's. 0 when
// the image cannot be decoded; the sample is then left done without a sound.
int SetSampleFile(SampleHandle sample, const void* image, std::uint32_t size);
// As SetSampleFile, with the decoder picked by the name's extension ("mp3", in any letter case,
// for MPEG audio; WAV otherwise). The name only picks: no file is opened.
int SetNamedSampleFile(SampleHandle sample, const char* name, const void* image, std::uint32_t size);
int SampleStatus(SampleHandle sample);
void SetSampleVolumePan(SampleHandle sample, float volume, float pan);
// The playback rate in Hz; the sound is resampled to the output rate as it plays.
std::int32_t SamplePlaybackRate(SampleHandle sample);
void SetSamplePlaybackRate(SampleHandle sample, std::int32_t rate);
// One 32-bit value the program keeps with the handle.
void SetSampleUserData(SampleHandle sample, std::int32_t value);
std::int32_t SampleUserData(SampleHandle sample);
void SetSampleLoopCount(SampleHandle sample, int loops);
// Plays the sound from its start; nothing for a sample without a sound.
void StartSample(SampleHandle sample);
// Stops the sample; it is done.
void EndSample(SampleHandle sample);
// The number of samples of the driver that are playing.
int ActiveSampleCount(AudioDriver driver);

// Opens a WAV (uncompressed) or MP3 file as a stream; 0 when the file cannot be opened or its
// start cannot be decoded. The file is read as the stream plays.
StreamHandle OpenStream(AudioDriver driver, const char* path);
void CloseStream(StreamHandle stream);
void SetStreamLoopCount(StreamHandle stream, int loops);
void SetStreamVolumePan(StreamHandle stream, float volume, float pan);
// Plays from the file's start; a paused stream is resumed so.
void StartStream(StreamHandle stream);
// 1 pauses a playing stream, 0 resumes a paused one.
void PauseStream(StreamHandle stream, int onOff);
int StreamStatus(StreamHandle stream);

// The master volume over everything the layer plays (never the desktop's mixer).
std::uint32_t GetMasterVolume();
void SetMasterVolume(std::uint32_t volume);

} // namespace Platform
