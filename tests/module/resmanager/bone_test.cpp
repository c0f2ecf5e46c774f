// Skeletons and bone animations.

#include <string>
#include <vector>

#include "module/dollstage/animcache.h"
#include "module/resmanager/resource/units/bone.h"
#include "resmanager_fixture.h"
#include "tests/module/driverkernel/data/format_fixture.h"

namespace {

using namespace Framework::ResManager;
using Framework::ResManager::Resource::Units::Bone;
using Framework::ResManager::Resource::Units::BoneAnimation;

// The version word opens a sample file. Skeleton() and Animation() choose the layout by comparing
// with these constants, so a number that matches none of them still gives a well-formed file.
constexpr std::uint32_t kSkeleton = 0x20040729;
constexpr std::uint32_t kNamelessSkeleton = 0x20040303;
constexpr std::uint32_t kAnimation = 0x20031113;
constexpr std::uint32_t kOldAnimation = 0x20030820;

// A bone record with values made from seed; the second name only in the current layout.
void BoneRecord(Sample& sample, const std::string& name, const std::string* parent, float seed, std::uint32_t children)
{
    sample.Text(name);
    if (parent != nullptr)
        sample.Text(*parent);
    // The 23 floats are a translation (3), a rotation (4) and a 4x4 matrix (16). With seed 0 the
    // translation is 0, 1, 2, the rotation 3 to 6, and the matrix runs from 7 at (0, 0) to 22 at
    // (3, 3).
    for (int i = 0; i < 23; ++i)
        sample.F32(seed + static_cast<float>(i));
    // The records of the children follow directly, each with its own count, so the caller must
    // write exactly as many as it announces here.
    sample.U32(children);
}

// A skeleton: the root Bip01 with the children Spine and Head.
std::string Skeleton(std::uint32_t version)
{
    // Any version but kSkeleton gets the layout with a single name, including the unknown one that
    // is refused below.
    const bool named = version == kSkeleton;
    const std::string none;
    const std::string bip = "Bip01";
    Sample sample;
    sample.U32(version).U32(1).Raw(std::string(88, '\0'));
    // An empty parent name and a null parent differ: the first writes an empty string, the second
    // writes no string at all. The root of the current layout needs the empty one to keep the
    // floats in place.
    BoneRecord(sample, "Bip01", named ? &none : nullptr, 0, 2);
    BoneRecord(sample, "Spine", named ? &bip : nullptr, 100, 0);
    BoneRecord(sample, "Head", named ? &bip : nullptr, 200, 0);
    return sample.Bytes();
}

using BoneTest = ResManagerTest;

TEST_F(BoneTest, ASkeletonBecomesATreeOfBoneIds)
{
    WriteData("Bone", "man.bon", Skeleton(kSkeleton));
    const auto* bone = static_cast<const Bone*>(LoadBone("man.bon"));
    ASSERT_NE(bone, nullptr);
    IResource::IBoneID& ids = *IResource::IBoneID::ms_pInstance;
    ASSERT_EQ(bone->GetRoots().size(), 1u);
    const Bone::Node& rootBone = bone->GetRoots()[0];
    EXPECT_EQ(rootBone.nId, ids.GetId("Bip01"));
    EXPECT_EQ(rootBone.nParentId, ids.GetId(""));
    EXPECT_EQ(rootBone.vTranslation, (Platform::Vector3{0, 1, 2}));
    EXPECT_EQ(rootBone.qRotation, (Platform::Quaternion{3, 4, 5, 6}));
    EXPECT_EQ(rootBone.mTransform(0, 0), 7.0f);
    EXPECT_EQ(rootBone.mTransform(3, 3), 22.0f);
    ASSERT_EQ(rootBone.children.size(), 2u);
    EXPECT_EQ(rootBone.children[0].nId, ids.GetId("Spine"));
    EXPECT_EQ(rootBone.children[0].nParentId, rootBone.nId);
    EXPECT_EQ(rootBone.children[1].nId, ids.GetId("Head"));
    EXPECT_EQ(rootBone.children[1].vTranslation.x, 200.0f);
    // The size of the file stays on record although its data is dropped once the tree is built.
    EXPECT_EQ(bone->GetStock().dwSize, Skeleton(kSkeleton).size());
    EXPECT_EQ(bone->GetStock().pData, nullptr);
    // Ids were given in the order of the tree: the bone, then its parent, depth first.
    EXPECT_EQ(ids.GetId("Bip01"), 1);
    // Loading met Bip01, then its empty parent name, then Spine. Spine's parent Bip01 already had
    // id 1, so Head, the next new name, takes 4. The lookups above add nothing, as these names
    // were all known by then.
    EXPECT_EQ(ids.GetId(""), 2);
    EXPECT_EQ(ids.GetId("Spine"), 3);
    EXPECT_EQ(ids.GetId("Head"), 4);
}

TEST_F(BoneTest, AnOlderSkeletonLoadsUpgradedAndAnUnknownOneIsRefused)
{
    WriteData("Bone", "old.bon", Skeleton(kNamelessSkeleton));
    const auto* bone = static_cast<const Bone*>(LoadBone("old.bon"));
    ASSERT_NE(bone, nullptr);
    const Bone::Node& rootBone = bone->GetRoots()[0];
    EXPECT_EQ(rootBone.nParentId, rootBone.nId);  // older bones carry their own name as the second one
    EXPECT_EQ(rootBone.children.size(), 2u);

    // This file has the same bytes as the older skeleton except for its version, so the version
    // alone must cause the refusal.
    WriteData("Bone", "odd.bon", Skeleton(0x20050101));
    EXPECT_EQ(LoadBone("odd.bon"), nullptr);
}

// A track with keys at the given times; every value is the time plus the value's index.
void Track(Sample& sample, const std::string& bone, const std::vector<float>& times)
{
    // One count serves all three key lists, so a track has a translation, a rotation and a matrix
    // at each of the given times.
    const auto count = static_cast<std::uint32_t>(times.size());
    sample.Text(bone).U32(0).U32(count);
    // A translation key is its time and three values, a rotation key its time and four, a matrix
    // key its time and sixteen. For time 2.5 the rotation is 3.5, 4.5, 5.5, 6.5.
    for (float time : times)
        sample.Floats({time, time + 1, time + 2, time + 3});
    sample.U32(0).U32(count);
    for (float time : times)
        sample.Floats({time, time + 1, time + 2, time + 3, time + 4});
    sample.U32(0).U32(count);
    for (float time : times) {
        sample.F32(time);
        // Starting at 1 keeps the values in step with the other lists: at time 0 the last matrix
        // element is 16.
        for (int i = 1; i <= 16; ++i)
            sample.F32(time + static_cast<float>(i));
    }
}

// An animation of the given version, with its tracks and a tail of three moves and two heights.
std::string Animation(std::uint32_t version, const std::vector<std::pair<std::string, std::vector<float>>>& tracks)
{
    // The old version differs in two places: 96 instead of 100 zero bytes before the track count,
    // and shorter moves in the tail. Any other version gets the current layout.
    const bool old = version == kOldAnimation;
    Sample sample;
    sample.U32(version).Raw(std::string(old ? 96 : 100, '\0')).U32(static_cast<std::uint32_t>(tracks.size()));
    for (const auto& [bone, times] : tracks)
        Track(sample, bone, times);
    sample.U32(0).U32(3);
    // An old move is a time and one value, a current one a time and two. Both lists have moves at
    // 0, 0.5 and 1, so the tests can look for the same keys.
    if (old)
        sample.Floats({0, 5}).Floats({0.5f, 3}).Floats({1, -1});
    else
        sample.Floats({0, 1, 5}).Floats({0.5f, -2, 3}).Floats({1, 4, -1});
    // The heights are out of time order on purpose, to tell file order from time order in the
    // motion.
    sample.U32(0).U32(2).Floats({0.25f, 7}).Floats({0.1f, 2});
    return sample.Bytes();
}

// Records what the animation cache is told, and whether the unit still had its tracks then.
class AnimCache final : public Framework::DollStage::IAnimCache {
public:
    // Registration lasts as long as the object, so a test must declare the cache before it removes
    // an animation and keep it in scope until then.
    AnimCache() { Register(this); }
    ~AnimCache() override { Unregister(); }
    // The cache never claims to hold a matrix; Get() only has to return a reference that lives as
    // long as the cache.
    bool Has(const BoneAnimation*, std::uint32_t, float) const override { return false; }
    void Store(const BoneAnimation*, std::uint32_t, float, const Platform::Matrix&) override {}
    const Platform::Matrix& Get(const BoneAnimation*, std::uint32_t, float) const override { return none; }
    void RemoveAnimation(const BoneAnimation* animation) override
    {
        removed.push_back(animation);
        // The tracks are counted during the call, because the pointer kept above may only be
        // compared once the animation has been removed.
        tracksLeft.push_back(animation->GetTracks().size());
    }
    std::vector<const BoneAnimation*> removed;
    std::vector<std::size_t> tracksLeft;
    Platform::Matrix none;
};

using BoneAnimationTest = ResManagerTest;

TEST_F(BoneAnimationTest, TracksKeyTheirKeysByTimeWithTheTimeOfTheNextKey)
{
    WriteData("Anim", "walk.ani", Animation(kAnimation, {{"Bip01", {0, 2.5f}}, {"Head", {1}}}));
    const auto* animation = static_cast<const BoneAnimation*>(LoadBoneAnimation("walk.ani"));
    ASSERT_NE(animation, nullptr);
    IResource::IBoneID& ids = *IResource::IBoneID::ms_pInstance;
    ASSERT_EQ(animation->GetTracks().size(), 2u);
    const BoneAnimation::Track& track = animation->GetTracks().at(ids.GetId("Bip01"));
    EXPECT_EQ(track.nBoneId, ids.GetId("Bip01"));
    ASSERT_EQ(track.translations.size(), 2u);
    // Each key knows when the next one starts. The last key has none and gets 10, whatever its own
    // time: here 2.5, and 1 in the track of Head.
    EXPECT_EQ(track.translations.at(0).fNext, 2.5f);
    EXPECT_EQ(track.translations.at(0).value, (Platform::Vector3{1, 2, 3}));
    EXPECT_EQ(track.translations.at(2.5f).fNext, 10.0f);
    EXPECT_EQ(track.translations.at(2.5f).fTime, 2.5f);
    EXPECT_EQ(track.rotations.at(2.5f).value, (Platform::Quaternion{3.5f, 4.5f, 5.5f, 6.5f}));
    EXPECT_EQ(track.transforms.at(0).value(3, 3), 16.0f);
    EXPECT_EQ(track.transforms.at(0).fNext, 2.5f);
    EXPECT_EQ(animation->GetTracks().at(ids.GetId("Head")).rotations.at(1).fNext, 10.0f);
}

TEST_F(BoneAnimationTest, TheMotionComesFromTheTailInTimeOrder)
{
    WriteData("Anim", "walk.ani", Animation(kAnimation, {{"Bip01", {0}}}));
    const auto* animation = static_cast<const BoneAnimation*>(LoadBoneAnimation("walk.ani"));
    ASSERT_NE(animation, nullptr);
    const BoneAnimation::Motion& motion = animation->GetMotion();
    // The bounds are the smallest x and y, the largest x and y, then the first and the last value.
    // The moves (1, 5), (-2, 3) and (4, -1) give -2, -1, 4, 5, then 1, 5 and 4, -1.
    EXPECT_THAT(motion.moveBounds, testing::ElementsAre(-2, -1, 4, 5, 1, 5, 4, -1));
    EXPECT_EQ(motion.moves.at(0.5f).fNext, 1.0f);
    EXPECT_EQ(motion.moves.at(0.5f).fTime, 0.5f);
    EXPECT_EQ(motion.moves.at(0.5f).value, (Platform::Vector2{-2, 3}));
    // The heights are listed 0.25, then 0.1: the next times follow the file, the bounds the times.
    EXPECT_THAT(motion.heightBounds, testing::ElementsAre(2, 7, 2, 7));
    // The key at 0.25 is followed by 0.1 in the file and so points back in time, while 0.1 is
    // listed last and gets 10. In the bounds 0.1 counts as first, with 2, and 0.25 as last, with
    // 7.
    EXPECT_EQ(motion.heights.at(0.25f).fNext, 0.1f);
    EXPECT_EQ(motion.heights.at(0.1f).fNext, 10.0f);
}

TEST_F(BoneAnimationTest, AnOldAnimationLoadsConverted)
{
    WriteData("Anim", "old.ani", Animation(kOldAnimation, {{"Bip01", {0}}}));
    const auto* animation = static_cast<const BoneAnimation*>(LoadBoneAnimation("old.ani"));
    ASSERT_NE(animation, nullptr);
    // The single value of an old move becomes y with its sign turned: 3 in the file is -3 here.
    EXPECT_EQ(animation->GetMotion().moves.at(0.5f).value.y, -3.0f);
}

TEST_F(BoneAnimationTest, OtherVersionsAndAnimationsWithoutTracksAreRefused)
{
    // The first file has a good track and only a wrong version; the second has the right version
    // and a track count of 0.
    WriteData("Anim", "odd.ani", Animation(0x20040101, {{"Bip01", {0}}}));
    WriteData("Anim", "none.ani", Animation(kAnimation, {}));
    EXPECT_EQ(LoadBoneAnimation("odd.ani"), nullptr);
    EXPECT_EQ(LoadBoneAnimation("none.ani"), nullptr);
}

TEST_F(BoneAnimationTest, ABoneNamedTwiceKeepsItsFirstTrack)
{
    WriteData("Anim", "twice.ani", Animation(kAnimation, {{"Bip01", {0}}, {"Bip01", {5}}}));
    const auto* animation = static_cast<const BoneAnimation*>(LoadBoneAnimation("twice.ani"));
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->GetTracks().size(), 1u);
    // The two tracks have their only key at different times, 0 and 5, which shows that the second
    // was neither merged in nor put in place of the first.
    EXPECT_EQ(animation->GetTracks().begin()->second.translations.count(0), 1u);
    EXPECT_EQ(animation->GetTracks().begin()->second.translations.count(5), 0u);
}

TEST_F(BoneAnimationTest, TheAnimationCacheIsToldBeforeTheTracksGo)
{
    AnimCache cache;
    WriteData("Anim", "walk.ani", Animation(kAnimation, {{"Bip01", {0}}, {"Head", {1}}}));
    IResource* animation = LoadBoneAnimation("walk.ani");
    ASSERT_NE(animation, nullptr);
    // Release gives back the reference taken by the load; Remove then takes the animation out of
    // the repository, and that is when the cache is told.
    Repository().Release(animation);
    Repository().Remove(animation);
    EXPECT_THAT(cache.removed, testing::ElementsAre(animation));
    // Two tracks at the time of the call mean that the notice comes before they are cleared.
    EXPECT_THAT(cache.tracksLeft, testing::ElementsAre(2u));
}

} // namespace
