/*
 * Checks that bone files load into a tree and are saved in the current layout. A file is a header
 * followed by bone records in depth-first order, where each record ends with its child count and
 * its children follow at once. The helpers write one record at a time, so a test must append them
 * in that order and with matching counts. The tests cover conversion of the older layouts, unknown
 * versions, counts the data cannot fill and the depth limit.
 */
#include "module/driverkernel/data/bone.h"

#include <cstdint>
#include <string>

#include "format_fixture.h"

namespace {

using namespace Framework::DriverKernel;
using Data::Bone;
using Data::BoneRecord;

using BoneTest = FormatTest;

// The newest layout has a second name in each record. The two older ones lack it, and the oldest
// also has no usable root count.
constexpr std::uint32_t kBoneCurrent = 0x20040729;
constexpr std::uint32_t kBoneNameless = 0x20040303;
constexpr std::uint32_t kBoneOldest = 0x20030820;

Sample BoneHeader(std::uint32_t version, std::uint32_t roots)
{
    Sample sample;
    // The header is 4 + 4 + 88 = 96 bytes. The patterned 88 bytes are expected to come back
    // unchanged from a load and a save.
    sample.U32(version).U32(roots).Raw(Pattern(88, 9));
    return sample;
}

// Appends a bone record without its children: the names (the second one only when given), the
// rest values made from seed, and the child count.
void Record(Sample& sample, const std::string& name, const std::string* secondName, float seed, std::uint32_t children)
{
    sample.Text(name);
    if (secondName != nullptr)
        sample.Text(*secondName);
    // The values run on from the seed: vector at 0 to 2, quaternion at 3 to 6, matrix at 10 to 25.
    // With seed 100 the matrix goes from 110 to 125. These are small whole numbers that a float
    // holds exactly, so they can be compared for equality.
    sample.Floats({seed, seed + 1, seed + 2});
    sample.Floats({seed + 3, seed + 4, seed + 5, seed + 6});
    for (int i = 0; i < 16; ++i)
        sample.F32(seed + 10 + static_cast<float>(i));
    sample.U32(children);
}

void Current(Sample& sample, const std::string& name, const std::string& parent, float seed, std::uint32_t children)
{
    Record(sample, name, &parent, seed, children);
}

void Nameless(Sample& sample, const std::string& name, float seed, std::uint32_t children)
{
    Record(sample, name, nullptr, seed, children);
}

// A current skeleton of two roots, the first with one child.
std::string TwoRoots()
{
    Sample sample = BoneHeader(kBoneCurrent, 2);
    Current(sample, "Bip01", "", 0, 1);
    // This record stands before "Weapon" because the one child of "Bip01" has to follow it
    // directly. The count of 0 here returns the reader to the roots.
    Current(sample, "Bip01 Pelvis", "Bip01", 100, 0);
    Current(sample, "Weapon", "", 200, 0);
    return sample.Bytes();
}

TEST_F(BoneTest, CurrentFileLoadsTheTreeDepthFirstAndSavesTheSameBytes)
{
    const std::string bytes = TwoRoots();
    const auto bone = Load<Bone>(bytes);
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->GetSize(), bytes.size());
    EXPECT_EQ(bone->GetVersion(), kBoneCurrent);
    EXPECT_EQ(bone->GetRootCount(), 2u);
    // The first 8 bytes are the version and root count, which are checked above.
    EXPECT_EQ(std::string(bone->GetHeader().begin() + 8, bone->GetHeader().end()), Pattern(88, 9));

    const auto& roots = bone->GetRoots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0].name, "Bip01");
    EXPECT_EQ(roots[1].name, "Weapon");
    ASSERT_EQ(roots[0].children.size(), 1u);
    const BoneRecord& pelvis = roots[0].children[0];
    EXPECT_EQ(pelvis.name, "Bip01 Pelvis");
    EXPECT_EQ(pelvis.secondName, "Bip01");
    EXPECT_EQ(pelvis.vector, (Platform::Vector3{100, 101, 102}));
    EXPECT_EQ(pelvis.quaternion, (Platform::Quaternion{103, 104, 105, 106}));
    EXPECT_EQ(pelvis.matrix.m[0][0], 110.0f);
    EXPECT_EQ(pelvis.matrix.m[3][3], 125.0f);
    EXPECT_TRUE(pelvis.children.empty());

    EXPECT_EQ(Saved(*bone), bytes);
}

TEST_F(BoneTest, FileWithoutSecondNamesIsSavedWithTheNameAsSecondNameEverywhere)
{
    Sample old = BoneHeader(kBoneNameless, 1);
    Nameless(old, "root", 0, 2);
    Nameless(old, "left", 100, 0);
    Nameless(old, "right", 200, 0);

    // A missing second name is filled with the bone's own name, not its parent's: "left" gets
    // "left", though its parent is "root".
    Sample current = BoneHeader(kBoneCurrent, 1);
    Current(current, "root", "root", 0, 2);
    Current(current, "left", "left", 100, 0);
    Current(current, "right", "right", 200, 0);

    const auto bone = Load<Bone>(old.Bytes());
    ASSERT_NE(bone, nullptr);
    // The held version becomes the current one on loading, before any save.
    EXPECT_EQ(bone->GetVersion(), kBoneCurrent);
    EXPECT_EQ(Saved(*bone), current.Bytes());
    ExpectEveryCutFails<Bone>(old.Bytes());
}

TEST_F(BoneTest, OldestFileHasOneRootWhateverItsHeaderSays)
{
    // The 3 in the header must be ignored. Only one root follows, so a loader that believed the
    // count would run past the end.
    Sample oldest = BoneHeader(kBoneOldest, 3);
    Nameless(oldest, "only", 0, 1);
    Nameless(oldest, "child", 50, 0);

    Sample current = BoneHeader(kBoneCurrent, 1);
    Current(current, "only", "only", 0, 1);
    Current(current, "child", "child", 50, 0);

    const auto bone = Load<Bone>(oldest.Bytes());
    ASSERT_NE(bone, nullptr);
    // The count is corrected in the held header too, and the saved file carries 1 instead of 3.
    EXPECT_EQ(bone->GetRootCount(), 1u);
    ASSERT_EQ(bone->GetRoots().size(), 1u);
    EXPECT_EQ(bone->GetRoots()[0].secondName, "only");
    EXPECT_EQ(Saved(*bone), current.Bytes());
}

TEST_F(BoneTest, UnknownVersionLoadsNoRootsAndKeepsItsWord)
{
    Sample sample = BoneHeader(0x20050101, 2);
    Current(sample, "ignored", "", 0, 0);
    const auto bone = Load<Bone>(sample.Bytes());
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->GetVersion(), 0x20050101u);
    EXPECT_TRUE(bone->GetRoots().empty());
    // Version, root count and the rest of the header are written back as they were, without any
    // records.
    EXPECT_EQ(Saved(*bone), BoneHeader(0x20050101, 2).Bytes());
}

TEST_F(BoneTest, TruncatedOrDamagedFileFailsToLoad)
{
    ExpectEveryCutFails<Bone>(TwoRoots());

    // The first sample claims 0x40000000 children and holds none, the second claims 0xFFFFFFFF
    // roots and holds one. Loading must give null instead of a partial tree.
    Sample children = BoneHeader(kBoneCurrent, 1);
    Current(children, "root", "", 0, 0x40000000);
    Sample roots = BoneHeader(kBoneCurrent, 0xFFFFFFFF);
    Current(roots, "root", "", 0, 0);
    for (const Sample* sample : {&children, &roots})
        EXPECT_EQ(Load<Bone>(sample->Bytes()), nullptr);
}

TEST_F(BoneTest, TreeDeeperThanTheLimitFailsToLoad)
{
    // The root counts as level 1, so a chain of exactly kMaxDepth bones still loads and one more
    // bone makes it fail.
    for (std::uint32_t depth : {Bone::kMaxDepth, Bone::kMaxDepth + 1}) {
        SCOPED_TRACE(depth);
        Sample sample = BoneHeader(kBoneCurrent, 1);
        // Each bone has one child except the last, which makes a single chain that is complete in
        // itself. Depth is then the one reason left for a failure.
        for (std::uint32_t level = 1; level <= depth; ++level)
            Current(sample, "b", "", 0, level < depth ? 1 : 0);
        const auto bone = Load<Bone>(sample.Bytes());
        EXPECT_EQ(bone != nullptr, depth <= Bone::kMaxDepth);
    }
}

} // namespace
