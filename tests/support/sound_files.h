#pragma once
// Sound files for tests, fuzz seeds and benchmarks: steady 16-bit PCM WAV files, and MPEG-1 Layer
// III files of silent frames (a valid frame header, zeros after it).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "wav_file.h"

// A stereo WAV file of frames that all hold the same left and right values.
inline std::string SteadyWav(std::size_t frames, std::int16_t left, std::int16_t right, std::uint32_t rate = 44100)
{
    std::vector<std::int16_t> samples;
    samples.reserve(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        samples.push_back(left);
        samples.push_back(right);
    }
    return WavFile(samples, 2, rate);
}

// An MP3 file of silent MPEG-1 Layer III frames at 128 kbit/s and 44.1 kHz, stereo: each frame
// is its four header bytes and 413 zeros (no padding), 1152 frames of sound.
inline std::string SilentMp3(int frames)
{
    std::string bytes;
    for (int i = 0; i < frames; ++i) {
        bytes += std::string("\xFF\xFB\x90\x00", 4);
        bytes += std::string(413, '\0');
    }
    return bytes;
}
