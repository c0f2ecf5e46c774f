#pragma once
// The audio layer's decoders: WAV file images through SDL's reader, MPEG audio through libmpg123,
// and streams read from disk as they play (uncompressed WAV by the layer itself, MPEG audio
// through libmpg123). Everything comes out as interleaved 16-bit stereo at the sound's own rate.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Audio {

// A whole decoded sound.
struct Pcm {
    std::vector<std::int16_t> samples;  // left, right, left, right, ...
    std::uint32_t rate = 0;             // frames per second

    std::size_t FrameCount() const { return samples.size() / 2; }
};

// The most frames one file image decodes to (ten minutes at 48 kHz); a longer one is refused.
constexpr std::size_t kMaxImageFrames = 48000u * 600u;

// Decodes a WAV or an MPEG audio file image; false (out untouched) when it is not one, is cut
// short before its first sound, or is too long.
bool DecodeWav(const void* image, std::size_t size, Pcm& out);
bool DecodeMp3(const void* image, std::size_t size, Pcm& out);

// A sound read from disk as it plays.
class IStreamDecoder {
public:
    virtual ~IStreamDecoder() = default;
    virtual std::uint32_t Rate() const = 0;
    // Decodes up to frames frames into stereo; fewer only at the end of the sound (0 there).
    virtual std::size_t Read(std::int16_t* stereo, std::size_t frames) = 0;
    // Goes back to the first frame; false when the file cannot.
    virtual bool Rewind() = 0;
};

// Opens the file (named as the platform's files are, see filesystem.h) as a stream: RIFF WAVE
// files of 8 to 32-bit integer or 32-bit float samples, anything else as MPEG audio. Null when
// it cannot be opened or its first frame cannot be decoded.
std::unique_ptr<IStreamDecoder> OpenStreamDecoder(const char* path);

} // namespace Platform::Audio
