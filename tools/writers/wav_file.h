#pragma once
// WAV files: 16-bit PCM samples written field by field.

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
