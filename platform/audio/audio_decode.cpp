// The audio layer's decoders.

#include "platform/audio/audio_decode.h"

#include <SDL.h>
#include <sys/types.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/filesystem.h"

namespace Platform::Audio {

namespace {

// How the samples of a frame lie in decoded or file bytes.
struct SampleLayout {
    int bytes = 2;          // per sample: 1 to 4
    bool isFloat = false;   // 32-bit IEEE
    bool isSigned = true;   // integers; 8-bit WAV samples are unsigned
    bool bigEndian = false;
    int channels = 2;       // 1 or more; channels past the second are dropped

    // A frame is one sample of every channel, dropped channels included: 16-bit stereo gives 4
    // bytes, 24-bit with six channels 18.
    std::size_t FrameBytes() const { return static_cast<std::size_t>(bytes) * static_cast<std::size_t>(channels); }
};

// Builds the value byte by byte, so the bytes need no alignment, then brings it to signed 16-bit
// by the float or the integer path.
std::int16_t ReadSample(const std::uint8_t* at, const SampleLayout& layout)
{
    std::uint32_t raw = 0;
    for (int i = 0; i < layout.bytes; ++i) {
        // For three bytes the shifts run 0, 8, 16 in little-endian order and 16, 8, 0 in
        // big-endian order.
        const int shift = layout.bigEndian ? 8 * (layout.bytes - 1 - i) : 8 * i;
        raw |= static_cast<std::uint32_t>(at[i]) << shift;
    }
    if (layout.isFloat) {
        float value = 0.0f;
        std::memcpy(&value, &raw, sizeof(value));
        // Only NaN differs from itself. It would pass through the clamp, and converting it to an
        // integer is undefined, so it becomes silence.
        if (!(value == value))
            return 0;
        // Clamping first keeps the product within 16 bits: 1.0 gives 32767, -1.0 gives -32767, 0.5
        // gives 16383.
        return static_cast<std::int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
    }
    // Left-align to 32 bits, flip unsigned to signed, keep the top 16 bits.
    std::uint32_t aligned = raw << (32 - 8 * layout.bytes);
    // Flipping the top bit moves the unsigned midpoint to zero: an 8-bit 0x80 becomes 0, 0x00
    // becomes -32768 and 0xFF becomes 32512.
    if (!layout.isSigned)
        aligned ^= 0x80000000u;
    // The shift goes through the signed type to keep the sign. Lower bits are cut, not rounded:
    // 24-bit 0x123456 gives 0x1234.
    return static_cast<std::int16_t>(static_cast<std::int32_t>(aligned) >> 16);
}

// Appends the frames as 16-bit stereo (a mono sound on both sides).
void AppendStereo(const std::uint8_t* bytes, std::size_t frames, const SampleLayout& layout,
                  std::vector<std::int16_t>& out)
{
    const std::size_t frameBytes = layout.FrameBytes();
    const std::size_t first = out.size();
    out.resize(first + frames * 2);
    // Taken after the resize, which may move the storage; a pointer from before it could dangle.
    std::int16_t* to = out.data() + first;
    // Stepping by the whole frame is what skips the channels past the second.
    for (std::size_t frame = 0; frame < frames; ++frame, bytes += frameBytes) {
        const std::int16_t left = ReadSample(bytes, layout);
        *to++ = left;
        *to++ = layout.channels > 1 ? ReadSample(bytes + layout.bytes, layout) : left;
    }
}

// Both ends are included. A 32-bit rate too large for long turns negative on platforms with a
// 32-bit long and is refused all the same.
bool PlausibleRate(long rate) { return rate >= 1000 && rate <= 384000; }

// Bytes that libmpg123 reads through a handle of ours.
class ByteSource {
public:
    // Virtual because Mp3Decoder deletes its source through this base.
    virtual ~ByteSource() = default;
    virtual ssize_t Read(void* to, std::size_t size) = 0;
    virtual off_t Seek(off_t offset, int whence) = 0;

    // libmpg123 takes plain functions and a void pointer. The pointer handed to it must be a
    // ByteSource*, not a derived one, for this cast to be valid.
    static ssize_t ReadThunk(void* source, void* to, std::size_t size) { return static_cast<ByteSource*>(source)->Read(to, size); }
    static off_t SeekThunk(void* source, off_t offset, int whence) { return static_cast<ByteSource*>(source)->Seek(offset, whence); }
};

// Does not own or copy the bytes; they must outlive the decoder that reads them.
class MemorySource final : public ByteSource {
public:
    MemorySource(const void* bytes, std::size_t size) : m_bytes(static_cast<const std::uint8_t*>(bytes)), m_size(size) {}
    ssize_t Read(void* to, std::size_t size) override
    {
        // Read and Seek both keep m_position at or below m_size, so the subtraction cannot wrap.
        // At the end the count is 0, which tells the library the input is over.
        const std::size_t count = std::min(size, m_size - m_position);
        if (count > 0)
            std::memcpy(to, m_bytes + m_position, count);
        m_position += count;
        return static_cast<ssize_t>(count);
    }
    off_t Seek(off_t offset, int whence) override
    {
        const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(m_position) : static_cast<off_t>(m_size);
        const off_t target = base + offset;
        // The end itself is a valid target. A refused seek leaves the position as it was.
        if (target < 0 || target > static_cast<off_t>(m_size))
            return -1;
        m_position = static_cast<std::size_t>(target);
        return target;
    }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// Keeps its own position and passes it with each ReadAt, so it does not depend on a file pointer.
class FileSource final : public ByteSource {
public:
    explicit FileSource(std::unique_ptr<File> file) : m_file(std::move(file))
    {
        std::uint64_t size = 0;
        m_file->GetSize(size);
        m_size = static_cast<off_t>(size);
    }
    ssize_t Read(void* to, std::size_t size) override
    {
        const std::int64_t count = m_file->ReadAt(static_cast<std::uint64_t>(m_position), to, size);
        // A negative count goes back to the library as a read error, with the position unmoved.
        if (count > 0)
            m_position += static_cast<off_t>(count);
        return static_cast<ssize_t>(count);
    }
    off_t Seek(off_t offset, int whence) override
    {
        const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m_position : m_size;
        // Unlike MemorySource, this accepts a position beyond the end; only a negative one is
        // refused.
        if (base + offset < 0)
            return -1;
        m_position = base + offset;
        return m_position;
    }

private:
    std::unique_ptr<File> m_file;
    off_t m_size = 0;
    off_t m_position = 0;
};

// MPEG audio through libmpg123, read from a byte source it owns, always as signed 16-bit.
class Mp3Decoder final : public IStreamDecoder {
public:
    // Null when the source holds no decodable frame.
    static std::unique_ptr<Mp3Decoder> Open(std::unique_ptr<ByteSource> source)
    {
        // The static runs the library's initialisation once, at the first Open, and remembers the
        // outcome for later ones.
        static const bool started = mpg123_init() == MPG123_OK;
        if (!started)
            return nullptr;
        std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(std::move(source)));
        // When Start fails, the decoder is destroyed here, and its destructor releases whatever
        // handle Start had made.
        return decoder->Start() ? std::move(decoder) : nullptr;
    }
    ~Mp3Decoder() override
    {
        // The handle is null when mpg123_new failed. The source is a member, so it is destroyed
        // only after this body and is still there while the library closes.
        if (m_handle != nullptr) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
        }
    }

    std::uint32_t Rate() const override { return m_rate; }

    // Serves frames left over from the last decoded MPEG frame first, then decodes more. Fewer
    // frames than asked means the end or an error; after that it answers 0 until Rewind.
    std::size_t Read(std::int16_t* stereo, std::size_t frames) override
    {
        std::size_t done = 0;
        while (done < frames && !m_ended) {
            if (m_pending.empty() && !Decode())
                break;
            // If each decoded frame holds 1152 stereo frames, a request for 4096 takes three whole
            // ones and 640 of a fourth, leaving 512 pending for the next call.
            const std::size_t count = std::min(frames - done, m_pending.size() / 2 - m_taken);
            std::memcpy(stereo + done * 2, m_pending.data() + m_taken * 2, count * 2 * sizeof(std::int16_t));
            done += count;
            m_taken += count;
            // Decode runs only when the pending frames are empty, so they must be cleared once
            // used up; clearing keeps the memory for the next frame.
            if (m_taken * 2 == m_pending.size()) {
                m_pending.clear();
                m_taken = 0;
            }
        }
        return done;
    }

    // Drops the pending frames too, or the tail of the old position would be heard before the
    // start. Clearing m_ended lets Read decode again.
    bool Rewind() override
    {
        m_pending.clear();
        m_taken = 0;
        m_ended = false;
        return mpg123_seek(m_handle, 0, SEEK_SET) >= 0;
    }

private:
    explicit Mp3Decoder(std::unique_ptr<ByteSource> source) : m_source(std::move(source)) {}

    // The order matters: output formats are limited before the source is opened, and the format is
    // read before the first frame is decoded with it.
    bool Start()
    {
        int error = 0;
        m_handle = mpg123_new(nullptr, &error);
        if (m_handle == nullptr)
            return false;
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Clears every output format the library would offer; the loop below then allows just
        // signed 16-bit, mono or stereo, at each rate it supports. m_layout relies on this, since
        // only its channel count is ever set.
        mpg123_format_none(m_handle);
        const long* rates = nullptr;
        std::size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (std::size_t i = 0; i < rateCount; ++i)
            mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        // The reader functions must be in place before the open. The null is the cleanup function:
        // the library must not free the source, which m_source owns.
        if (mpg123_replace_reader_handle(m_handle, &ByteSource::ReadThunk, &ByteSource::SeekThunk, nullptr) != MPG123_OK ||
            mpg123_open_handle(m_handle, m_source.get()) != MPG123_OK)
            return false;
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || !PlausibleRate(rate) ||
            encoding != MPG123_ENC_SIGNED_16 || channels < 1 || channels > 2)
            return false;
        m_rate = static_cast<std::uint32_t>(rate);
        m_layout.channels = channels;
        // The first frame must decode, or the source is not MPEG audio after all.
        return Decode();
    }

    // Decodes the next frame into the pending frames; false at the end or on an error.
    bool Decode()
    {
        // Goes round again for results that bring no audio, such as a format notice or an empty
        // frame, so true always means that frames are pending.
        for (;;) {
            unsigned char* audio = nullptr;
            std::size_t bytes = 0;
            off_t frame = 0;
            // The audio stays in the library's own buffer, which later calls reuse, so it is
            // copied into m_pending before returning.
            const int result = mpg123_decode_frame(m_handle, &frame, &audio, &bytes);
            // The notice comes without audio; the next call delivers the frame. The channel count
            // must be updated first, or mono data would be split as stereo.
            if (result == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                mpg123_getformat(m_handle, &rate, &channels, &encoding);
                // A change of rate inside one sound is not followed: the rest plays at the first.
                m_layout.channels = std::clamp(channels, 1, 2);
                continue;
            }
            // The normal end of the stream and a decoding error are treated alike: what was
            // decoded before still plays.
            if (result != MPG123_OK) {
                m_ended = true;
                return false;
            }
            const std::size_t frames = bytes / m_layout.FrameBytes();
            if (frames == 0)
                continue;
            AppendStereo(audio, frames, m_layout, m_pending);
            return true;
        }
    }

    std::unique_ptr<ByteSource> m_source;
    mpg123_handle* m_handle = nullptr;
    std::uint32_t m_rate = 0;
    SampleLayout m_layout;
    std::vector<std::int16_t> m_pending;  // stereo frames decoded and not yet read
    // Counts frames, not values, so indexes into m_pending are twice this.
    std::size_t m_taken = 0;              // frames of m_pending already read
    bool m_ended = false;
};

// The chunks of a RIFF WAVE file that a stream needs.
struct WavLayout {
    SampleLayout layout;
    std::uint32_t rate = 0;
    std::uint64_t dataOffset = 0;
    // Already cut to what the file holds, so it may be less than the chunk declares.
    std::uint64_t dataSize = 0;
};

// The top byte is cast before its shift because, as a promoted int, a value of 0x80 or more would
// run into the sign bit.
std::uint32_t LittleWord(const std::uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24; }
std::uint16_t LittleHalf(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

// One chunk of a RIFF WAVE file: its id, where its body starts and the size it declares.
struct RiffChunk {
    std::uint8_t id[4];
    std::uint64_t body;
    std::uint64_t size;

    // The id has no terminating zero, so exactly four bytes are compared; the name must have four
    // characters, as "fmt " does with its space.
    bool Is(const char* name) const { return std::memcmp(id, name, 4) == 0; }
};

// Walks the chunks of a RIFF WAVE file of the size, read through readAt(offset, bytes, count) (the
// count read), handing each chunk to visit until it answers false. False when the file is not
// RIFF WAVE or a chunk header cannot be read.
template <typename ReadAt, typename Visit>
bool WalkRiffChunks(std::uint64_t fileSize, ReadAt readAt, Visit visit)
{
    std::uint8_t header[12];
    // The size in header bytes 4 to 7 is not used; the real file size bounds the walk.
    if (readAt(0, header, sizeof(header)) != static_cast<std::int64_t>(sizeof(header)) ||
        std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    // The condition keeps each chunk's body at or before the file's end, so visitors can subtract
    // it from the size without wrapping. Fewer than 8 trailing bytes are ignored.
    for (std::uint64_t at = 12; at + 8 <= fileSize;) {
        std::uint8_t bytes[8];
        if (readAt(at, bytes, sizeof(bytes)) != static_cast<std::int64_t>(sizeof(bytes)))
            return false;
        RiffChunk chunk{{bytes[0], bytes[1], bytes[2], bytes[3]}, at + 8, LittleWord(bytes + 4)};
        // A visitor that stops the walk still gets true from it, so visitors must keep their own
        // verdict.
        if (!visit(chunk))
            break;
        // Chunks are padded to an even length: a body at 20 of size 5 puts the next header at 26.
        // The 64-bit sum cannot wrap with a 32-bit size.
        at = chunk.body + chunk.size + (chunk.size & 1);
    }
    return true;
}

// Whether every chunk of a WAV file image lies within the image: SDL's reader sets aside what a
// chunk declares, so one that claims more than the image holds is refused before it gets there.
bool ChunksFit(const std::uint8_t* image, std::size_t size)
{
    bool fit = true;
    const auto readAt = [image, size](std::uint64_t offset, std::uint8_t* to, std::size_t count) -> std::int64_t {
        if (offset > size)
            return 0;
        // Near the end the count comes out short, which the walk takes as failure: a 10-byte image
        // yields 10 of the 12 header bytes.
        const std::size_t available = std::min<std::size_t>(count, size - static_cast<std::size_t>(offset));
        std::memcpy(to, image + offset, available);
        return static_cast<std::int64_t>(available);
    };
    return WalkRiffChunks(size, readAt, [&fit, size](const RiffChunk& chunk) {
               // Compared by subtraction: in a 100-byte image with a body at 44, a size of 56 fits
               // and 57 does not. A missing pad byte after the last chunk does not count against
               // it.
               fit = chunk.size <= size - chunk.body;
               return fit;
           }) &&
           fit;
}

// Reads the format and finds the sound of an uncompressed WAV file; false for anything else.
bool ReadWavLayout(File& file, WavLayout& wav)
{
    std::uint64_t fileSize = 0;
    if (!file.GetSize(fileSize))
        return false;
    const auto readAt = [&file](std::uint64_t offset, std::uint8_t* to, std::size_t count) {
        return file.ReadAt(offset, to, count);
    };
    bool haveFormat = false;
    bool found = false;
    bool refused = false;
    // Stops at the first data chunk, so the format chunk must come before it; a data chunk met
    // first leaves found false.
    const auto visit = [&](const RiffChunk& chunk) {
        if (chunk.Is("fmt ")) {
            std::uint8_t format[26] = {};
            // The first 16 bytes hold every basic field, so less is refused. The assignment inside
            // the return sets the flag and yields false, which ends the walk.
            if (chunk.size < 16 || file.ReadAt(chunk.body, format, std::min<std::uint64_t>(chunk.size, sizeof(format))) < 16)
                return !(refused = true);
            std::uint16_t tag = LittleHalf(format);
            // The sub-format's first two bytes, at 24 and 25, carry the real tag. A shorter chunk
            // keeps 0xFFFE and fails the tag test below.
            if (tag == 0xFFFE && chunk.size >= 26)
                tag = LittleHalf(format + 24);  // the extensible form's sub-format
            const int channels = LittleHalf(format + 2);
            const int bits = LittleHalf(format + 14);
            const std::uint32_t blockAlign = LittleHalf(format + 12);
            wav.rate = LittleWord(format + 4);
            wav.layout.channels = channels;
            wav.layout.bytes = bits / 8;
            wav.layout.isFloat = tag == 3;
            wav.layout.isSigned = bits > 8;
            // Tag 1 is integer PCM and 3 is IEEE float, taken only at 32 bits. The block size must
            // equal the packed frame, so 24-bit stereo needs 6, and 24-bit samples padded to 4
            // bytes are refused. A pass also ensures a nonzero frame size for later divisions.
            haveFormat = (tag == 1 || (tag == 3 && bits == 32)) && channels >= 1 && bits % 8 == 0 && bits >= 8 &&
                         bits <= 32 && blockAlign == wav.layout.FrameBytes() && PlausibleRate(wav.rate);
            return haveFormat || !(refused = true);
        }
        if (chunk.Is("data")) {
            wav.dataOffset = chunk.body;
            // An oversized data chunk is cut to the file's end here, whereas ChunksFit refuses
            // such an image.
            wav.dataSize = std::min(chunk.size, fileSize - chunk.body);
            // At least one whole frame is required, so an empty sound is refused.
            found = haveFormat && wav.dataSize >= wav.layout.FrameBytes();
            return false;
        }
        return true;
    };
    return WalkRiffChunks(fileSize, readAt, visit) && !refused && found;
}

// An uncompressed WAV file read a block at a time.
class WavStreamDecoder final : public IStreamDecoder {
public:
    WavStreamDecoder(std::unique_ptr<File> file, const WavLayout& wav) : m_file(std::move(file)), m_wav(wav) {}

    std::uint32_t Rate() const override { return m_wav.rate; }

    std::size_t Read(std::int16_t* stereo, std::size_t frames) override
    {
        const std::size_t frameBytes = m_wav.layout.FrameBytes();
        // Position moves by whole frames, so the division is exact up to a cut-off last frame,
        // which is never read: 10 bytes of 4-byte frames give 2.
        const std::uint64_t left = (m_wav.dataSize - m_position) / frameBytes;
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(frames, left));
        m_bytes.resize(wanted * frameBytes);
        const std::int64_t read = m_file->ReadAt(m_wav.dataOffset + m_position, m_bytes.data(), m_bytes.size());
        // A failed read counts as no frames. After a short one, the bytes of a partial frame are
        // read again next time, since the position advances by whole frames only.
        const std::size_t got = read > 0 ? static_cast<std::size_t>(read) / frameBytes : 0;
        m_position += got * frameBytes;
        // Both buffers are members so that their memory is reused from block to block.
        m_frames.clear();
        AppendStereo(m_bytes.data(), got, m_wav.layout, m_frames);
        std::copy(m_frames.begin(), m_frames.end(), stereo);
        return got;
    }

    bool Rewind() override
    {
        // No file access is needed, because every read passes its own offset.
        m_position = 0;
        return true;
    }

private:
    std::unique_ptr<File> m_file;
    WavLayout m_wav;
    std::uint64_t m_position = 0;     // bytes of the data chunk read
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::int16_t> m_frames;
};

} // namespace

bool DecodeWav(const void* image, std::size_t size, Pcm& out)
{
    // SDL takes the size as an int, hence the upper limit. ChunksFit comes last because it reads
    // the image and needs the null check first.
    if (image == nullptr || size == 0 || size > 0x7FFFFFFF || !ChunksFit(static_cast<const std::uint8_t*>(image), size))
        return false;
    SDL_RWops* bytes = SDL_RWFromConstMem(image, static_cast<int>(size));
    if (bytes == nullptr)
        return false;
    SDL_AudioSpec wave{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the reader whether loading works or not, so neither path below
    // releases it.
    if (SDL_LoadWAV_RW(bytes, 1, &wave, &data, &length) == nullptr)
        return false;
    SampleLayout layout;
    layout.bytes = SDL_AUDIO_BITSIZE(wave.format) / 8;
    layout.isFloat = SDL_AUDIO_ISFLOAT(wave.format);
    layout.isSigned = SDL_AUDIO_ISSIGNED(wave.format);
    layout.bigEndian = SDL_AUDIO_ISBIGENDIAN(wave.format);
    layout.channels = wave.channels;
    const bool usable = layout.bytes >= 1 && layout.bytes <= 4 && (!layout.isFloat || layout.bytes == 4) &&
                        layout.channels >= 1 && PlausibleRate(wave.freq);
    // The usable test also guards the division: zero channels would make the frame size 0.
    const std::size_t frames = usable ? length / layout.FrameBytes() : 0;
    // The output is touched only on success. It is cleared first because AppendStereo adds to what
    // is there.
    if (frames > 0 && frames <= kMaxImageFrames) {
        out.samples.clear();
        AppendStereo(data, frames, layout, out.samples);
        out.rate = static_cast<std::uint32_t>(wave.freq);
    }
    SDL_FreeWAV(data);
    return frames > 0 && frames <= kMaxImageFrames;
}

bool DecodeMp3(const void* image, std::size_t size, Pcm& out)
{
    if (image == nullptr || size == 0)
        return false;
    // The source points straight into the caller's image, which is enough because the decoder ends
    // with this call.
    std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::Open(std::make_unique<MemorySource>(image, size));
    if (!decoder)
        return false;
    // Decodes into a local sound, so the caller's one stays unchanged on failure.
    Pcm pcm;
    pcm.rate = decoder->Rate();
    constexpr std::size_t kBlock = 4096;
    for (;;) {
        const std::size_t first = pcm.samples.size();
        pcm.samples.resize(first + kBlock * 2);
        // Each round grows the buffer by a block and trims it to what came: 10000 frames arrive as
        // 4096, 4096 and 1808, and the short block ends the loop. An exact multiple of 4096 takes
        // one more round that gives 0.
        const std::size_t got = decoder->Read(pcm.samples.data() + first, kBlock);
        pcm.samples.resize(first + got * 2);
        // Checked after every block, the last included, so the buffer passes the limit by at most
        // one block before the sound is refused.
        if (pcm.FrameCount() > kMaxImageFrames)
            return false;
        if (got < kBlock)
            break;
    }
    out = std::move(pcm);
    return true;
}

// Picks the decoder by the file's first bytes, not by its name, and hands the open file over to
// it.
std::unique_ptr<IStreamDecoder> OpenStreamDecoder(const char* path)
{
    if (path == nullptr)
        return nullptr;
    auto file = std::make_unique<File>();
    if (!file->Open(path, FileAccess::Read, FileMode::OpenExisting, FileShare::Read))
        return nullptr;
    std::uint8_t magic[4] = {};
    // A file starting with RIFF is settled as WAV: if its layout is refused, MP3 is not tried.
    if (file->ReadAt(0, magic, sizeof(magic)) == sizeof(magic) && std::memcmp(magic, "RIFF", 4) == 0) {
        WavLayout wav;
        if (!ReadWavLayout(*file, wav))
            return nullptr;
        return std::make_unique<WavStreamDecoder>(std::move(file), wav);
    }
    // The check above read at an explicit offset and the source starts at 0, so the decoder still
    // sees the first four bytes.
    return Mp3Decoder::Open(std::make_unique<FileSource>(std::move(file)));
}

} // namespace Platform::Audio
