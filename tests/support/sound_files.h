#pragma once
// Sound files for tests, fuzz seeds and benchmarks: 16-bit PCM WAV files written field by field,
// and MPEG-1 Layer III files of silent frames (a valid frame header, zeros after it).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sample_file.h"

// A WAV file of 16-bit samples, interleaved when there are two channels.
inline std::string WavFile(const std::vector<std::int16_t>& samples, std::uint16_t channels, std::uint32_t rate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    Sample file;
    file.Raw("RIFF").U32(36 + dataBytes).Raw("WAVE");
    file.Raw("fmt ").U32(16).U16(1).U16(channels).U32(rate).U32(rate * channels * 2)
        .U16(static_cast<std::uint16_t>(channels * 2)).U16(16);
    file.Raw("data").U32(dataBytes);
    for (const std::int16_t sample : samples)
        file.U16(static_cast<std::uint16_t>(sample));
    return file.Bytes();
}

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
