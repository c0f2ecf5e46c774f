/*
 * Checks that bone animations load with their tracks and closing key lists and are saved in the
 * current layout. A file is a header, a track count, the tracks and a tail; each key list in a
 * track or the tail is preceded by a value word and a key count. Track writes a track the same way
 * for both versions, because the layouts tested here differ in the header and the tail's vector
 * keys. The conversion test therefore builds the old and the expected current file side by side.
 */
#include "module/driverkernel/data/boneanimation.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "format_fixture.h"

namespace {

using namespace Framework::DriverKernel;
using Data::BoneAnimation;

using BoneAnimationTest = FormatTest;

constexpr std::uint32_t kAnimationCurrent = 0x20031113;
constexpr std::uint32_t kAnimationOld = 0x20030820;

// A track with one key of each kind made from seed, or with no keys.
void Track(Sample& sample, const std::string& name, float seed, bool withKeys)
{
    const std::uint32_t keys = withKeys ? 1 : 0;
    // The words 0xA0, 0xB0 and 0xC0 stand in front of the three counts and are written even for a
    // track without keys. Their different values show whether each is held in its own field.
    sample.Text(name).U32(0xA0).U32(keys);
    if (withKeys)
        sample.Floats({seed, seed + 1, seed + 2, seed + 3});
    sample.U32(0xB0).U32(keys);
    if (withKeys)
        sample.Floats({seed + 10, seed + 11, seed + 12, seed + 13, seed + 14});
    // A matrix key is 17 floats, the time and 16 elements. With seed 0 the time is 20, m[0][1] is
    // 22 and m[3][3] is 36.
    sample.U32(0xC0).U32(keys);
    if (withKeys)
        for (int i = 0; i <= 16; ++i)
            sample.F32(seed + 20 + static_cast<float>(i));
}

// A current animation of two tracks, three vector keys and one scalar key.
std::string CurrentAnimation()
{
    Sample sample;
    // The header is the version and 100 more bytes, so the track count stands at offset 104.
    sample.U32(kAnimationCurrent).Raw(Pattern(100, 4)).U32(2);
    Track(sample, "Bip01", 0, true);
    Track(sample, "Bip01 Head", 100, false);
    // A vector key is a time and two floats, a scalar key a time and one float.
    sample.U32(0xD0).U32(3).Floats({0, 1, 2}).Floats({0.5f, 3, 4}).Floats({1, 5, 6});
    sample.U32(0xE0).U32(1).Floats({0.25f, 7});
    return sample.Bytes();
}

TEST_F(BoneAnimationTest, CurrentFileLoadsTracksAndTailAndSavesTheSameBytes)
{
    const std::string bytes = CurrentAnimation();
    const auto animation = Load<BoneAnimation>(bytes);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetSize(), bytes.size());
    EXPECT_EQ(animation->GetVersion(), kAnimationCurrent);
    // Skips the version word, which is checked above.
    EXPECT_EQ(std::string(animation->GetHeader().begin() + 4, animation->GetHeader().end()), Pattern(100, 4));

    const auto& tracks = animation->GetTracks();
    ASSERT_EQ(tracks.size(), 2u);
    const Data::AnimationTrack& track = tracks[0];
    EXPECT_EQ(track.boneName, "Bip01");
    EXPECT_EQ(track.valueA, 0xA0u);
    ASSERT_EQ(track.positionKeys.size(), 1u);
    EXPECT_EQ(track.positionKeys[0].time, 0.0f);
    EXPECT_EQ(track.positionKeys[0].value, (Platform::Vector3{1, 2, 3}));
    EXPECT_EQ(track.valueB, 0xB0u);
    ASSERT_EQ(track.rotationKeys.size(), 1u);
    EXPECT_EQ(track.rotationKeys[0].time, 10.0f);
    EXPECT_EQ(track.rotationKeys[0].value, (Platform::Quaternion{11, 12, 13, 14}));
    EXPECT_EQ(track.valueC, 0xC0u);
    ASSERT_EQ(track.matrixKeys.size(), 1u);
    EXPECT_EQ(track.matrixKeys[0].time, 20.0f);
    EXPECT_EQ(track.matrixKeys[0].value.m[0][1], 22.0f);
    EXPECT_EQ(track.matrixKeys[0].value.m[3][3], 36.0f);
    EXPECT_EQ(tracks[1].boneName, "Bip01 Head");
    EXPECT_TRUE(tracks[1].positionKeys.empty());

    const Data::AnimationTail& tail = animation->GetTail();
    EXPECT_EQ(tail.valueD, 0xD0u);
    ASSERT_EQ(tail.vectorKeys.size(), 3u);
    EXPECT_EQ(tail.vectorKeys[1].time, 0.5f);
    EXPECT_EQ(tail.vectorKeys[1].value, (Platform::Vector2{3, 4}));
    EXPECT_EQ(tail.valueE, 0xE0u);
    ASSERT_EQ(tail.scalarKeys.size(), 1u);
    EXPECT_EQ(tail.scalarKeys[0].time, 0.25f);
    EXPECT_EQ(tail.scalarKeys[0].value, 7.0f);

    EXPECT_EQ(Saved(*animation), bytes);
}

TEST_F(BoneAnimationTest, AnimationWithoutTracksLoads)
{
    Sample sample;
    // The five zero words are the track count, then value and key count for each of the two tail
    // lists.
    sample.U32(kAnimationCurrent).Raw(Pattern(100, 0)).Words({0, 0, 0, 0, 0});
    const auto animation = Load<BoneAnimation>(sample.Bytes());
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->GetTracks().empty());
    EXPECT_EQ(Saved(*animation), sample.Bytes());
}

TEST_F(BoneAnimationTest, OldFileIsConvertedAndSavedInTheCurrentLayout)
{
    // The old header is 100 bytes; the track count follows it at offset 100.
    Sample old;
    old.U32(kAnimationOld).Raw(Pattern(96, 4)).U32(1);
    Track(old, "Bip01", 0, true);
    // An old vector key has a time and one number, so it is 4 bytes shorter than a current one.
    old.U32(0xD0).U32(2).Floats({1.5f, 2.0f}).Floats({3.0f, -1.0f});
    old.U32(0xE0).U32(0);

    // The held header: the current word, the old bytes 4 to 35, four zero bytes, then the file's
    // bytes 40 to 103, of which the last four are the track count.
    Sample current;
    current.U32(kAnimationCurrent).Raw(Pattern(32, 4)).U32(0).Raw(Pattern(60, 4 + 36)).U32(1);
    // This is the real track count. The 1 before it is the copy that ended up in the last four
    // header bytes.
    current.U32(1);
    Track(current, "Bip01", 0, true);
    // The old number becomes y with its sign turned, and x becomes a zero with the same sign as y.
    // So 2 gives (-0, -2) and -1 gives (0, 1).
    current.U32(0xD0).U32(2).Floats({1.5f, -0.0f, -2.0f}).Floats({3.0f, 0.0f, 1.0f});
    current.U32(0xE0).U32(0);

    const auto animation = Load<BoneAnimation>(old.Bytes());
    ASSERT_NE(animation, nullptr);
    // The size remains that of the file that was read, although the converted animation is saved
    // longer.
    EXPECT_EQ(animation->GetSize(), old.Size());
    EXPECT_EQ(animation->GetVersion(), kAnimationCurrent);
    ASSERT_EQ(animation->GetTracks().size(), 1u);
    const Data::VectorKey& key = animation->GetTail().vectorKeys[0];
    EXPECT_EQ(key.time, 1.5f);
    EXPECT_EQ(key.value.x, 0.0f);
    // The comparison above holds for both zeros, as -0 equals 0. The saved bytes differ between
    // them, so the sign is checked separately.
    EXPECT_TRUE(std::signbit(key.value.x));
    EXPECT_EQ(key.value.y, -2.0f);
    EXPECT_EQ(Saved(*animation), current.Bytes());
    ExpectEveryCutFails<BoneAnimation>(old.Bytes());
}

TEST_F(BoneAnimationTest, TruncatedOrDamagedFileFailsToLoad)
{
    ExpectEveryCutFails<BoneAnimation>(CurrentAnimation());

    Sample tracks;
    // Claims 0x7FFFFFFF tracks with just four words behind the count.
    tracks.U32(kAnimationCurrent).Raw(Pattern(100, 0)).U32(0x7FFFFFFF).Words({0, 0, 0, 0});
    Sample keys;
    // A position key takes 16 bytes, and 0x10000000 times 16 is 2 to the power of 32, which is 0
    // in 32-bit arithmetic. A size check made in 32 bits would let this count through.
    keys.U32(kAnimationCurrent).Raw(Pattern(100, 0)).U32(1).Text("b").U32(0).U32(0x10000000).Words({0, 0, 0, 0});
    for (const Sample* sample : {&tracks, &keys})
        EXPECT_EQ(Load<BoneAnimation>(sample->Bytes()), nullptr);
}

} // namespace
