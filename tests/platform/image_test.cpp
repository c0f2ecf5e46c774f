// Images from file bytes: the DDS reader, the texel formats, stb_image's files, textures made from
// file bytes on the recording device, and JPEG files from surfaces.

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dds_file.h"
#include "platform/image.h"
#include "platform/render_recording.h"
#include "platform_fixture.h"
#include "recording_device.h"

namespace ImageTesting {

using namespace Platform;
using ::testing::ElementsAre;

// Seven fields of four bytes, the size of D3DX's own image information. A field added or widened
// stops the build here.
static_assert(sizeof(ImageInfo) == 28);

using PixelFormat = Writers::DdsPixelFormat;

// A DDS file of the layout: the header claims the size and the levels; the texel bytes follow.
std::string Dds(std::uint32_t width, std::uint32_t height, std::uint32_t levels, const PixelFormat& format,
                const std::string& texels, std::uint32_t caps2 = 0)
{
    // The claimed size and the texel bytes are separate arguments, which lets the refusal tests
    // build a header that promises more than follows it.
    return Writers::DdsFile(width, height, levels, format, texels, caps2);
}

// Writes the low byte first, as DDS stores its words: 0xF800 becomes the bytes 00 F8.
std::string Words16(std::initializer_list<std::uint16_t> values)
{
    std::string bytes;
    for (std::uint16_t value : values) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    }
    return bytes;
}

// Low byte first again, so a texel 0x80FF0000 becomes 00 00 FF 80: blue, green, red, alpha.
std::string Words32(std::initializer_list<std::uint32_t> values)
{
    std::string bytes;
    for (std::uint32_t value : values) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(value >> (8 * i));
    }
    return bytes;
}

// An uncompressed 32-bit TGA file, rows top first, texels 0xAARRGGBB.
std::string Tga(std::uint16_t width, std::uint16_t height, const std::vector<std::uint32_t>& texels)
{
    // The 18 bytes are the TGA header, with zero for no identifier, no colour map and no origin
    // offset. Given no texels the function returns the header alone, on which the run-length cases
    // build.
    std::string bytes(18, '\0');
    // Type 2 is uncompressed true colour; callers overwrite it with 10 for the run-length form.
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;  // eight alpha bits, top row first
    for (std::uint32_t texel : texels)
        bytes += Words32({texel});
    return bytes;
}

// Decodes one level to 0xAARRGGBB, whatever format the image holds, so that tests of different
// formats can compare the same numbers.
std::vector<std::uint32_t> Texels(const Image& image, std::size_t level = 0)
{
    std::vector<std::uint32_t> texels;
    // A side halves with each level but stops at 1: for 4 x 2, level 2 is 1 x 1, although 2 >> 2
    // is 0.
    const std::uint32_t width = std::max<std::uint32_t>(image.width >> level, 1);
    const std::uint32_t height = std::max<std::uint32_t>(image.height >> level, 1);
    // A function that returns a value cannot use ASSERT, so a failed decode is recorded and the
    // test goes on.
    EXPECT_TRUE(DecodeTexels(image.format, width, height, image.levels[level].data(), image.levels[level].size(), texels));
    return texels;
}

// In order: the flag for uncompressed colour, no four-character code, 32 bits, then the red,
// green, blue and alpha masks.
const PixelFormat kArgb{0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u};

// The header of an uncompressed DDS names no format. The reader has to tell one from another by
// bit count and masks, so the X and A variants here differ in nothing but the alpha mask.
TEST(ImageTest, TheDdsReaderKnowsItsFormatsByTheirMasks)
{
    struct Case {
        const char* name;
        PixelFormat format;
        std::string texels;  // 2 x 1
        D3DFORMAT expected;
        std::vector<std::uint32_t> read;
    };
    // Narrow channels must widen to the full range. In A4R4G4B4 the word 0x8F00 has alpha 8 and
    // red F, which read as 0x88 and 0xFF. Formats without alpha bits read as opaque even where the
    // unused bits are zero.
    const Case cases[] = {
        {"A8R8G8B8", kArgb, Words32({0x80FF0000u, 0x0000FF00u}), D3DFMT_A8R8G8B8, {0x80FF0000u, 0x0000FF00u}},
        {"X8R8G8B8 reads alpha 1", {0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0}, Words32({0x00123456u, 0x7F000000u}),
         D3DFMT_X8R8G8B8, {0xFF123456u, 0xFF000000u}},
        {"R8G8B8", {0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0}, std::string("\x56\x34\x12\x03\x02\x01", 6), D3DFMT_R8G8B8,
         {0xFF123456u, 0xFF010203u}},
        {"R5G6B5", {0x40, 0, 16, 0xF800, 0x07E0, 0x001F, 0}, Words16({0xF800, 0x001F}), D3DFMT_R5G6B5,
         {0xFFFF0000u, 0xFF0000FFu}},
        {"A1R5G5B5", {0x40, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000}, Words16({0x83E0, 0x7C00}), D3DFMT_A1R5G5B5,
         {0xFF00FF00u, 0x00FF0000u}},
        {"X1R5G5B5 reads alpha 1", {0x40, 0, 16, 0x7C00, 0x03E0, 0x001F, 0}, Words16({0x001F, 0x0000}),
         D3DFMT_X1R5G5B5, {0xFF0000FFu, 0xFF000000u}},
        {"A4R4G4B4", {0x40, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000}, Words16({0x8F00, 0xF0F0}), D3DFMT_A4R4G4B4,
         {0x88FF0000u, 0xFF00FF00u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Dds(2, 1, 1, c.format, c.texels);
        Image image;
        ImageInfo info;
        ASSERT_TRUE(DecodeImage(file.data(), file.size(), image, info));
        // The format is reported twice, in the image and in the information, and the two must
        // agree.
        EXPECT_EQ(image.format, c.expected);
        EXPECT_EQ(info.format, c.expected);
        EXPECT_EQ(info.imageFileFormat, D3DXIFF_DDS);
        EXPECT_EQ(info.resourceType, D3DRTYPE_TEXTURE);
        EXPECT_EQ(Texels(image), c.read);
    }
}

TEST(ImageTest, DxtBlocksDecodeTheirPalettesAndAlpha)
{
    // Colour 0 red, colour 1 blue; texel 0 index 0, texel 1 index 1, texel 2 index 2, texel 3 index 3.
    const std::string color = Words16({0xF800, 0x001F}) + Words32({0xE4});
    // With the smaller colour first, DXT1 has three colours and a clear one, so index 2 becomes
    // the even mix 0x7F007F.
    const std::string dxt1Transparent = Words16({0x001F, 0xF800}) + Words32({0xE4});  // c0 <= c1: index 3 is clear
    // DXT3 stores four alpha bits for each texel, low half of the byte first: 0F F0 gives F, 0, 0,
    // F, which widen to 255, 0, 0, 255.
    const std::string dxt3 = std::string("\x0F\xF0\x00\x00\x00\x00\x00\x00", 8) + color;
    // The first two bytes are the alpha ends. The indices follow as three bits each from the low
    // end, so 0x88 and the zero after it give 0, 1, 2, 0.
    const std::string dxt5 = std::string("\xFF\x00", 2) + std::string("\x88\x00\x00\x00\x00\x00", 6) + color;
    struct Case {
        D3DFORMAT format;
        std::string block;
        std::vector<std::uint32_t> first4;
    };
    const Case cases[] = {
        {D3DFMT_DXT1, color, {0xFFFF0000u, 0xFF0000FFu, 0xFFAA0055u, 0xFF5500AAu}},
        {D3DFMT_DXT1, dxt1Transparent, {0xFF0000FFu, 0xFFFF0000u, 0xFF7F007Fu, 0x00000000u}},
        {D3DFMT_DXT3, dxt3, {0xFFFF0000u, 0x000000FFu, 0x00AA0055u, 0xFF5500AAu}},
        // alpha 255 and 0 with eight steps: indices 0, 1, 2 (6/7 of 255 = 218) and 0
        {D3DFMT_DXT5, dxt5, {0xFFFF0000u, 0x000000FFu, 0xDAAA0055u, 0xFF5500AAu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Flag 0x4 says that the four-character code names the format, and the masks then do not
        // count. The D3DFMT values of the DXT formats are those codes, so the case's format can be
        // stored directly.
        PixelFormat format;
        format.flags = 0x4;
        format.fourCC = c.format;
        const std::string file = Dds(4, 4, 1, format, c.block);
        Image image;
        ImageInfo info;
        ASSERT_TRUE(DecodeImage(file.data(), file.size(), image, info));
        EXPECT_EQ(image.format, c.format);
        const std::vector<std::uint32_t> texels = Texels(image);
        // The indices after the first row are zero, so comparing the first four texels covers each
        // index once.
        EXPECT_THAT(std::vector<std::uint32_t>(texels.begin(), texels.begin() + 4), testing::ElementsAreArray(c.first4));
    }
}

TEST(ImageTest, DdsLevelsAreReadAndAHeaderClaimingMoreThanTheBytesHoldIsRefused)
{
    // 4 x 2 with three levels: 8 + 2 + 1 texels.
    const std::string texels = Words32({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const std::string file = Dds(4, 2, 3, kArgb, texels);
    Image image;
    ImageInfo info;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), image, info));
    EXPECT_EQ(info.mipLevels, 3u);
    ASSERT_EQ(image.levels.size(), 3u);
    EXPECT_THAT(Texels(image, 2), ElementsAre(11u));
    // A level count beyond the chain reads the chain.
    const std::string longChain = Dds(4, 2, 9, kArgb, texels);
    ASSERT_TRUE(DecodeImage(longChain.data(), longChain.size(), image, info));
    EXPECT_EQ(info.mipLevels, 3u);

    // Each entry must be refused for its own reason, so the rest of it is kept plausible. The
    // layout that is not read, for instance, has enough texels but its red and blue masks
    // exchanged.
    const std::string refused[] = {
        file.substr(0, file.size() - 1),           // the last level one byte short
        Dds(4, 2, 1, kArgb, "").substr(0, 100),    // a cut header
        Dds(0, 2, 1, kArgb, texels),               // no width
        Dds(9000, 1, 1, kArgb, texels),            // wider than any texture
        Dds(4, 2, 1, kArgb, texels, 0x200),        // a cube map without its faces
        Dds(4, 2, 1, kArgb, texels, 0x200000),     // a volume
        Dds(2, 1, 1, {0x40, 0, 32, 0xFF, 0xFF00, 0xFF0000, 0}, texels),  // a layout not read
        std::string("DDS garbage"),
        std::string("\x89PNG not really", 15),
    };
    for (const std::string& bytes : refused) {
        // A new image for each try shows that a refusal leaves no levels behind.
        Image untouched;
        EXPECT_FALSE(DecodeImage(bytes.data(), bytes.size(), untouched, info));
        EXPECT_TRUE(untouched.levels.empty());
    }
}

TEST(ImageTest, TexelsPackIntoEveryFormatAndBack)
{
    // Four colours of full channels; a block format holds two colours of a line exactly.
    std::vector<std::uint32_t> fourColours, twoColours;
    // Four equal rows make a 4 x 4 image, which is exactly one block in the DXT formats. The alpha
    // values 255, 128 and 0 test the cut between opaque and clear as well as the finer steps.
    for (int i = 0; i < 4; ++i) {
        for (std::uint32_t texel : {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu})
            fourColours.push_back(texel);
        for (std::uint32_t texel : {0xFFFF0000u, 0x800000FFu, 0x000000FFu, 0xFFFF0000u})
            twoColours.push_back(texel);
    }
    struct Case {
        D3DFORMAT format;
        std::uint32_t alphaBits;  // 0: alpha reads 255
        // A reference to one of the two vectors above, which must outlive the cases.
        const std::vector<std::uint32_t>& texels;
    };
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 8, fourColours}, {D3DFMT_X8R8G8B8, 0, fourColours}, {D3DFMT_R5G6B5, 0, fourColours},
        {D3DFMT_A1R5G5B5, 1, fourColours}, {D3DFMT_X1R5G5B5, 0, fourColours}, {D3DFMT_A4R4G4B4, 4, fourColours},
        {D3DFMT_DXT1, 0, twoColours},      {D3DFMT_DXT3, 4, twoColours},      {D3DFMT_DXT5, 8, twoColours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::vector<std::uint32_t>& texels = c.texels;
        std::vector<std::uint8_t> bytes;
        // Encoding and decoding are checked against each other, and the byte count against
        // LevelSize, since buffers for a level are sized by it.
        ASSERT_TRUE(EncodeTexels(c.format, 4, 4, texels, bytes));
        EXPECT_EQ(bytes.size(), LevelSize(c.format, 4, 4));
        std::vector<std::uint32_t> back;
        ASSERT_TRUE(DecodeTexels(c.format, 4, 4, bytes.data(), bytes.size(), back));
        for (std::size_t i = 0; i < texels.size(); ++i) {
            // Covers blue, green and red. Alpha has rules of its own below.
            for (int shift = 0; shift < 24; shift += 8) {
                const int want = static_cast<int>((texels[i] >> shift) & 0xFF);
                const int got = static_cast<int>((back[i] >> shift) & 0xFF);
                // The difference of 1 leaves room for rounding; channels of 0 and 255 otherwise
                // survive every format in the list.
                EXPECT_LE(std::abs(want - got), 1) << i;
            }
            const std::uint32_t alpha = back[i] >> 24;
            // Without alpha bits, DXT1 included, a texel comes back opaque. One bit turns 128 and
            // above into 255 and anything lower into 0. Four bits have steps of 255 / 15 = 17, so
            // 128 may return as 119 or 136, within the limit; the eight-bit formats are held to
            // that limit too.
            if (c.alphaBits == 0)
                EXPECT_EQ(alpha, 255u);
            else if (c.alphaBits == 1)
                EXPECT_EQ(alpha, (texels[i] >> 24) >= 128 ? 255u : 0u);
            else
                EXPECT_LE(std::abs(static_cast<int>(alpha) - static_cast<int>(texels[i] >> 24)), 17);
        }
    }
    std::vector<std::uint8_t> bytes;
    // A depth format holds no colours to pack.
    EXPECT_FALSE(EncodeTexels(D3DFMT_D16, 4, 4, fourColours, bytes));
    // A 3 x 4 image needs 12 texels and 16 are given; a count that does not match the size is
    // refused rather than cut.
    EXPECT_FALSE(EncodeTexels(D3DFMT_A8R8G8B8, 3, 4, fourColours, bytes));
}

TEST(ImageTest, OtherImageFilesAreReadByStbImage)
{
    // Four different texels with different alpha values would expose rows read bottom first,
    // exchanged channels or a lost alpha.
    const std::string file = Tga(2, 2, {0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu});
    Image image;
    ImageInfo info;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), image, info));
    EXPECT_EQ(info.width, 2u);
    EXPECT_EQ(info.height, 2u);
    EXPECT_EQ(info.depth, 1u);
    EXPECT_EQ(info.mipLevels, 1u);
    // The texels are handed on as A8R8G8B8, so red and blue have to be exchanged from the byte
    // order that stb_image delivers.
    EXPECT_EQ(info.format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(info.imageFileFormat, D3DXIFF_TGA);
    EXPECT_THAT(Texels(image), ElementsAre(0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu));

    // A run-length TGA holds up to 128 texels in a packet: 256 texels in two packets of one colour.
    std::string packed = Tga(256, 1, {});
    // Type 10 is run-length true colour. A packet byte of 0xFF has the run bit set and a count of
    // 127 + 1 = 128, and the four bytes after it are blue, green, red and alpha.
    packed[2] = 10;
    for (int packet = 0; packet < 2; ++packet)
        packed += std::string("\xFF\x00\x00\xFF\x80", 5);
    // Ten bytes here stand for 256 texels, so the check on claimed sizes must not demand four
    // bytes for each texel of a run-length file.
    ASSERT_TRUE(DecodeImage(packed.data(), packed.size(), image, info));
    EXPECT_EQ(info.width, 256u);
    // The last texel belongs to the second packet, so both were read.
    EXPECT_EQ(Texels(image)[255], 0x80FF0000u);

    // A header that claims more texels than the bytes hold is refused: an uncompressed TGA or BMP
    // of some 4096 x 4096 with a few bytes of texels, a run-length TGA that needs 2 bytes for each
    // 128 texels at least, and a header cut short.
    std::string tall = Tga(2, 2, {0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu});
    // These are the high bytes of width and height: 0x10 above the 2 already there makes 0x1002,
    // or 4098, for each side.
    tall[13] = tall[15] = 0x10;
    // The 54 bytes are the 14 of the file header and the 40 of the information header. Byte 10
    // holds where the texels start, 14 the size of the second header, 18 and 22 the width and
    // height, 26 the planes and 28 the bits of a texel.
    std::string bitmap(54, '\0');
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    bitmap[10] = 54;
    bitmap[14] = 40;
    bitmap[19] = bitmap[23] = 0x10;  // 4096 x 4096
    bitmap[26] = 1;
    bitmap[28] = 24;
    bitmap += std::string(12, '\x7F');
    // 4096 x 4096 texels at 128 to a packet are 131072 packets, at least 262144 bytes, against the
    // 200 that follow.
    std::string sparse = Tga(4096, 4096, {});
    sparse[2] = 10;
    sparse += std::string(200, '\xFF');
    const std::string cut = tall.substr(0, 17);  // the header without its last byte
    for (const std::string& claim : {tall, bitmap, sparse, cut})
        EXPECT_FALSE(DecodeImage(claim.data(), claim.size(), image, info));
    // The same header with a small size and enough bytes must be read, which shows that the
    // refusal above came from the claimed size and not from the header's form.
    bitmap.resize(54);
    bitmap[19] = bitmap[23] = 0;
    bitmap[18] = bitmap[22] = 2;  // 2 x 2 of 24 bits: two rows of 6 bytes, each padded to 8
    bitmap += std::string(16, '\x7F');
    EXPECT_TRUE(DecodeImage(bitmap.data(), bitmap.size(), image, info));

    // Other kinds that stb_image knows are not read.
    const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF!\xF9\x04\x01\x00\x00\x00\x00"
                          ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;", 43);
    const std::string portable = "P6\n1 1\n255\n\xFF\x00\x00";
    for (const std::string& bytes : {gif, portable})
        EXPECT_FALSE(DecodeImage(bytes.data(), bytes.size(), image, info));
}

// Gives each test a new recording device and a log of its own, so texture names start again at
// texture1.
class TextureFromFileTest : public PlatformTest {
protected:
    // The base fixture is set up first and torn down last, so the device lives entirely within it.
    void SetUp() override
    {
        PlatformTest::SetUp();
        state = std::make_shared<RecordingRender>();
        ASSERT_NO_FATAL_FAILURE(PlatformTesting::MakeRecordingDevice(state, system, device));
    }
    void TearDown() override
    {
        // Textures that a test holds are locals and are gone by now, so none of them outlives the
        // device.
        device.reset();
        PlatformTest::TearDown();
    }

    // Shared with the device, which writes its calls here while the tests read them.
    std::shared_ptr<RecordingRender> state;
    std::unique_ptr<IRenderSystem> system;
    std::unique_ptr<IRenderDevice> device;
};

TEST_F(TextureFromFileTest, ARequestedSizeLevelCountAndFormatAreMadeFromTheFile)
{
    // One colour throughout, so scaling 2 x 2 up to 32 x 32 cannot change a value whichever filter
    // is used.
    const std::string file = Tga(2, 2, {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u});
    std::unique_ptr<IRenderTexture> texture;
    ImageInfo info;
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(*device, file.data(), file.size(), 32, 32, 1, 0, D3DFMT_A8R8G8B8,
                                              D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_FILTER_TRIANGLE, 0, &info, texture),
              D3D_OK);
    EXPECT_EQ(info.width, 2u);  // the file's
    // The numbers are width, height, levels, usage, format and pool: 21 is D3DFMT_A8R8G8B8 and 1
    // is D3DPOOL_MANAGED.
    EXPECT_THAT(state->CallsStartingWith("CreateTexture"), ElementsAre("CreateTexture 32 32 1 0 21 1 = texture1"));
    // One write for the one level: 32 x 32 texels of 4 bytes are 4096.
    EXPECT_THAT(state->CallsStartingWith("WriteTexels"), ElementsAre("WriteTexels texture1.0 4096"));
    std::vector<std::uint32_t> pixels;
    // The last pixel shows that the scaled picture reaches the far corner.
    ASSERT_TRUE(texture->GetSurfaceLevel(0)->ReadPixels(Rect{31, 31, 32, 32}, pixels));
    EXPECT_THAT(pixels, ElementsAre(0xFFFF0000u));

    // The file's own size, format and a full chain: the DDS levels go up as they are, the missing
    // ones are made.
    const std::string dds = Dds(4, 2, 2, kArgb, Words32({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    state->calls.clear();
    // D3DX_DEFAULT takes the size from the file, D3DX_FROM_FILE the level count, and
    // D3DFMT_UNKNOWN the format.
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(*device, dds.data(), dds.size(), D3DX_DEFAULT, D3DX_DEFAULT,
                                              D3DX_FROM_FILE, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                              D3DX_DEFAULT, 0, nullptr, texture),
              D3D_OK);
    // The old texture is released after the new one is filled, since the result replaces what the
    // caller held at the very end. The writes are 8 x 4 = 32 and 2 x 4 = 8 bytes.
    EXPECT_THAT(state->calls, ElementsAre("CreateTexture 4 2 2 0 21 1 = texture2", "WriteTexels texture2.0 32",
                                          "WriteTexels texture2.1 8", "Release texture1"));
    state->calls.clear();
    // Zero for the sizes also means the file's, and zero levels means the full chain, so a third
    // level of 1 x 1 is made. Format 26 takes two bytes for a texel: 16, 4 and 2 bytes.
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(*device, dds.data(), dds.size(), 0, 0, 0, 0, D3DFMT_A4R4G4B4,
                                              D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, texture),
              D3D_OK);
    EXPECT_THAT(state->calls, ElementsAre("CreateTexture 4 2 3 0 26 1 = texture3", "WriteTexels texture3.0 16",
                                          "WriteTexels texture3.1 4", "WriteTexels texture3.2 2", "Release texture2"));

    // Bytes that are no image make nothing.
    std::unique_ptr<IRenderTexture> none;
    const std::string garbage = "not an image at all";
    // The failure is a return code, and the caller's pointer stays empty.
    EXPECT_EQ(CreateTextureFromFileInMemoryEx(*device, garbage.data(), garbage.size(), 32, 32, 1, 0, D3DFMT_A8R8G8B8,
                                              D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, none),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(none, nullptr);
}

TEST_F(TextureFromFileTest, ACubeMapGivesItsSixFacesInTheFilesFormatOrAnother)
{
    // Six different colours, so that faces in the wrong order cannot pass. Their channels are 0 or
    // 255, which four bits hold exactly, so they survive the conversion below unchanged.
    const std::array<std::uint32_t, 6> colors = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                                 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    const std::string file = Writers::DdsCube(D3DFMT_A8R8G8B8, 4, colors, 3);
    Image image;
    ImageInfo info;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), image, info));
    EXPECT_EQ(image.faces, 6u);
    // Counts the levels of one face, not the 18 of the whole cube.
    EXPECT_EQ(image.LevelCount(), 3u);
    EXPECT_EQ(info.resourceType, D3DRTYPE_CUBETEXTURE);
    // Reads the corner pixel, which exists even in the 1 x 1 level. A failed read returns 0, which
    // matches none of the six colours.
    const auto faceTexel = [](IRenderCubeTexture& cube, std::uint32_t face, std::uint32_t level) {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(cube.GetCubeMapSurface(face, level)->ReadPixels(Rect{0, 0, 1, 1}, pixels));
        return pixels.empty() ? 0u : pixels[0];
    };

    // The file's own format and levels.
    std::unique_ptr<IRenderCubeTexture> cube;
    ASSERT_EQ(CreateCubeTextureFromFileInMemoryEx(*device, file.data(), file.size(), D3DX_DEFAULT, D3DX_FROM_FILE, 0,
                                                  D3DX_FROM_FILE, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
                                                  D3DX_FILTER_TRIANGLE, 0, &info, cube),
              D3D_OK);
    EXPECT_EQ(cube->GetLevelCount(), 3u);
    for (std::uint32_t face = 0; face < 6; ++face) {
        // The first and the last level are both read: a wrong step from level to level or from
        // face to face would bring in a neighbour's colour.
        EXPECT_EQ(faceTexel(*cube, face, 0), colors[face]);
        EXPECT_EQ(faceTexel(*cube, face, 2), colors[face]);
    }
    // Converted to another format, with one level.
    ASSERT_EQ(CreateCubeTextureFromFileInMemoryEx(*device, file.data(), file.size(), D3DX_DEFAULT, 1, 0,
                                                  D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
                                                  D3DX_FILTER_TRIANGLE, 0, nullptr, cube),
              D3D_OK);
    EXPECT_EQ(cube->GetLevelCount(), 1u);
    // Face 5 is the last in the file, so reaching it takes the right offset past the five others
    // and their unused levels.
    EXPECT_EQ(cube->GetCubeMapSurface(5, 0)->GetFormat(), D3DFMT_A4R4G4B4);
    EXPECT_EQ(faceTexel(*cube, 5, 0), 0xFFFF00FFu);

    // A plain texture from a cube map takes its first face; a cube from a plain image is refused.
    std::unique_ptr<IRenderTexture> plain;
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(*device, file.data(), file.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                              D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0,
                                              nullptr, plain),
              D3D_OK);
    std::vector<std::uint32_t> pixels;
    // The far corner of the 4 x 4 face must still have the first colour, so nothing of the next
    // face has run into it.
    ASSERT_TRUE(plain->GetSurfaceLevel(0)->ReadPixels(Rect{3, 3, 4, 4}, pixels));
    EXPECT_THAT(pixels, ElementsAre(colors[0]));
    const std::string flat = Dds(2, 1, 1, kArgb, Words32({1, 2}));
    std::unique_ptr<IRenderCubeTexture> none;
    EXPECT_EQ(CreateCubeTextureFromFileInMemoryEx(*device, flat.data(), flat.size(), D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, none),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(none, nullptr);
    // A cube map whose faces are not square, or that stops short of its last face, is no image.
    for (const std::string& bad : {Writers::DdsFile(4, 2, 1, kArgb, std::string(6 * 32, '\0'), 0xFE00),
                                   file.substr(0, file.size() - 4)})
        EXPECT_FALSE(DecodeImage(bad.data(), bad.size(), image, info));
}

TEST_F(TextureFromFileTest, ASurfaceIsWrittenAsAJpegOfItsSizeAndColour)
{
    ASSERT_EQ(device->Clear(D3DCLEAR_TARGET, 0xFF3366CCu, 1.0f, 0), D3D_OK);
    // A plain pointer that the test does not release; the surface is used while the device is
    // alive.
    IRenderSurface* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, back), D3D_OK);
    // The fixture's address in the name keeps apart runs that share the temporary folder.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("talmire-jpeg-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".jpg");
    ASSERT_EQ(SaveSurfaceToFile(path.string(), D3DXIFF_JPG, *back), D3D_OK);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the checks on the content, so a failing one leaves no file behind. The bytes
    // are already in memory.
    std::filesystem::remove(path);
    Image image;
    ImageInfo info;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), image, info));
    EXPECT_EQ(info.imageFileFormat, D3DXIFF_JPG);
    EXPECT_EQ(info.width, 64u);
    EXPECT_EQ(info.height, 48u);
    // Row 24 times 64 texels plus column 32 is index 1568, the middle of the picture.
    const std::uint32_t middle = Texels(image)[24 * 64 + 32];
    // JPEG loses a little in the colour conversion and rounding, so each channel may differ by 3.
    // Alpha is left out, as JPEG stores none.
    for (int shift = 0; shift < 24; shift += 8)
        EXPECT_LE(std::abs(static_cast<int>((middle >> shift) & 0xFF) - static_cast<int>((0xFF3366CCu >> shift) & 0xFF)), 3);

    // A file kind that is not supported is refused with the same code as a path that cannot be
    // written.
    EXPECT_EQ(SaveSurfaceToFile(path.string(), D3DXIFF_PNG, *back), D3DERR_INVALIDCALL);
    EXPECT_EQ(SaveSurfaceToFile("/proc/no-such-folder/x.jpg", D3DXIFF_JPG, *back), D3DERR_INVALIDCALL);
}

} // namespace ImageTesting
