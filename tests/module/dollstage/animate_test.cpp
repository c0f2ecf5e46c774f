// Skeleton animation: key tracks, the bind pose, posing at a phase, the cross-fade, stops, the
// animation cache and the bone lookup, over the three-bone skeleton of the test files.

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/animcache.h"
#include "module/dollstage/doll/animate.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/bone.h"
#include "doll_skeleton.h"
#include "skeleton_file.h"
#include "stage_data_fixture.h"

namespace AnimateTesting {

using Framework::DollStage::Doll::CAnimateSystem;
using Framework::DollStage::Doll::KeyTrack;
using Framework::ResManager::IResource;
using Framework::ResManager::Resource::Units::BoneAnimation;
using Platform::Matrix;
using Platform::Vector3;

Vector3 PositionOf(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

void ExpectNear(const Matrix& actual, const Matrix& expected)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-5f) << "at " << row << ", " << column;
    }
}

// A key map of a track: (start, next, value x) per key.
BoneAnimation::TrackKeys<Vector3> KeysOf(std::initializer_list<std::array<float, 3>> keys)
{
    BoneAnimation::TrackKeys<Vector3> map;
    for (const auto& [start, next, x] : keys)
        map.emplace(start, BoneAnimation::TrackKey<Vector3>{next, {x, 0.0f, 0.0f}, start});
    return map;
}

TEST(KeyTrackTest, SamplesTheFirstKeyThatReachesThePhase)
{
    KeyTrack<Vector3> track;
    track.SetKeys(KeysOf({{0.2f, 0.6f, 2.0f}, {0.6f, 10.0f, 6.0f}}));
    const struct {
        float phase, x;
    } cases[] = {{0.2f, 2.0f}, {0.4f, 4.0f}, {0.6f, 6.0f}, {0.8f, 6.0f}, {10.0f, 6.0f}, {10.5f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(track.Sample(c.phase).x, c.x, 1e-5f) << "at " << c.phase;
}

TEST(KeyTrackTest, EmptyConstantAndOddTracks)
{
    KeyTrack<Platform::Quaternion> none;
    none.SetKeys(BoneAnimation::TrackKeys<Platform::Quaternion>{});
    EXPECT_EQ(none.Sample(0.5f), (Platform::Quaternion{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(KeyTrack<Matrix>().Sample(0.5f), Platform::MatrixIdentity());

    KeyTrack<Vector3> constant;
    constant.SetConstant({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(constant.Sample(0.0f), (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(constant.Sample(1.0f), (Vector3{1.0f, 2.0f, 3.0f}));

    // Keys whose intervals run backwards are searched in order all the same: at 0.7 the first
    // key (reaching 0.9) is taken, and blends towards the second beyond it.
    KeyTrack<Vector3> backwards;
    backwards.SetKeys(KeysOf({{0.2f, 0.9f, 2.0f}, {0.5f, 0.3f, 5.0f}, {0.8f, 0.6f, 8.0f}}));
    EXPECT_NEAR(backwards.Sample(0.7f).x, 7.0f, 1e-4f);

    // Two keys of one time give the first key's value.
    BoneAnimation::TrackKeys<Vector3> same;
    same.emplace(0.2f, BoneAnimation::TrackKey<Vector3>{0.4f, {2.0f, 0.0f, 0.0f}, 0.2f});
    same.emplace(0.4f, BoneAnimation::TrackKey<Vector3>{10.0f, {4.0f, 0.0f, 0.0f}, 0.2f});
    KeyTrack<Vector3> stacked;
    stacked.SetKeys(same);
    EXPECT_EQ(stacked.Sample(0.3f).x, 2.0f);
}

// An installation with the three-bone skeleton "man.bon", its animation "walk.ani", an animation
// "nod.ani" that only moves the head and a one-bone skeleton "stick.bon".
class AnimateTest : public StageDataTest {
protected:
    void SetUp() override
    {
        StageDataTest::SetUp();
        data->Write("Bone/man.bon", Writers::SkeletonOf(TestFiles::ThreeBoneSkeleton()));
        data->Write("Bone/stick.bon", Writers::SkeletonOf({{"Stick", "", {}, {0, 0, 0, 1}, Platform::MatrixIdentity(), {}}}));
        data->Write("Anim/walk.ani", TestFiles::ThreeBoneAnimation());
        data->Write("Anim/nod.ani", Writers::AnimationOf({{"Head", {{0.0f, {0.0f, 5.0f, 0.0f}}}, {}, {}}}));
    }

    void TearDown() override
    {
        animate.reset();
        StageDataTest::TearDown();
    }

    static std::uint32_t Id(const char* bone) { return static_cast<std::uint32_t>(IResource::IBoneID::IdOf(bone)); }

    Matrix World(const char* bone) const
    {
        Matrix world;
        EXPECT_TRUE(animate->GetBoneMatrix(Id(bone), world)) << bone;
        return world;
    }

    // The skeleton loaded, "walk" bound.
    void Walk()
    {
        animate->LoadSkeleton("man.bon");
        animate->SetAnimation("walk.ani");
    }

    std::unique_ptr<CAnimateSystem> animate = std::make_unique<CAnimateSystem>();
};

TEST_F(AnimateTest, ASkeletonStartsInItsBindPose)
{
    animate->LoadSkeleton("man.bon");
    ASSERT_NE(animate->GetSkeleton(), nullptr);
    EXPECT_TRUE(animate->GetBoneMatrices().empty()) << "filled by the first update";
    ExpectNear(World("Root"), Platform::MatrixTranslation(0, 1, 0));
    ExpectNear(World("Spine"), Platform::MatrixTranslation(0, 2, 0));
    ExpectNear(World("Head"), Platform::MatrixRotationY(3.14159265f / 2) * Platform::MatrixTranslation(0, 3, 0));

    animate->Update(0.5f, 1.0f);  // no animation: the bind pose, whose skinning matrices are the identity
    ASSERT_EQ(animate->GetBoneMatrices().size(), 3u);
    for (const char* bone : {"Root", "Spine", "Head"})
        ExpectNear(animate->GetBoneMatrices().at(Id(bone)), Platform::MatrixIdentity());
}

TEST_F(AnimateTest, UpdatePosesEveryBoneAtThePhase)
{
    Walk();
    EXPECT_EQ(animate->GetWeight(), 0.0f);
    animate->Update(0.5f, 1.0f);
    EXPECT_EQ(animate->GetWeight(), 1.0f);

    ExpectNear(World("Root"), Platform::MatrixTranslation(0, 1, 1));
    // Only rotation keys: no translation and no transform, not the bind values.
    const Matrix eighth = Platform::MatrixRotationY(3.14159265f / 4);
    ExpectNear(World("Spine"), eighth * Platform::MatrixTranslation(0, 1, 1));
    // No track: the bind values, under the posed parent.
    ExpectNear(World("Head"), Platform::MatrixRotationY(3.14159265f / 2) * eighth * Platform::MatrixTranslation(0, 2, 1));
    // The skinning matrices: inverse bind x world, by bone key.
    ExpectNear(animate->GetBoneMatrices().at(Id("Root")), Platform::MatrixTranslation(0, 0, 1));
    Matrix inverseBind;
    ASSERT_TRUE(Platform::MatrixInverse(Platform::MatrixTranslation(0, 2, 0), inverseBind));
    ExpectNear(animate->GetBoneMatrices().at(Id("Spine")), inverseBind * World("Spine"));

    // A phase above 1 is sampled at 1.
    animate->Update(5.0f, 1.0f);
    const Matrix head = World("Head");
    ExpectNear(World("Root"), Platform::MatrixTranslation(0, 1, 2));
    animate->Update(1.0f, 1.0f);
    ExpectNear(World("Head"), head);
}

TEST_F(AnimateTest, ACrossFadeBlendsEachBoneAndHangsChildrenOnTheUnblendedParent)
{
    animate->LoadSkeleton("man.bon");
    animate->SetAnimation("walk.ani");
    animate->Update(1.0f, 0.5f);  // halfway from the bind pose to phase 1
    EXPECT_EQ(animate->GetWeight(), 0.5f);
    ExpectNear(PositionOf(World("Root")), {0, 1, 1});
    // The spine's new pose hangs on the root's new (0, 1, 2), not on its blended (0, 1, 1).
    ExpectNear(PositionOf(World("Spine")), {0, 1.5f, 1});
    EXPECT_NEAR(World("Spine").m[0][0], 0.5f, 1e-5f) << "half the bind's 1 and half the quarter turn's 0";

    animate->Update(1.0f, 0.5f);
    ExpectNear(World("Spine"), Platform::MatrixRotationY(3.14159265f / 2) * Platform::MatrixTranslation(0, 1, 2));

    // The animation playing again restarts the cross-fade from the current pose, loading nothing.
    const BoneAnimation* walk = animate->GetAnimation();
    animate->SetAnimation("WALK.ani");
    EXPECT_EQ(animate->GetAnimation(), walk);
    EXPECT_EQ(animate->GetWeight(), 0.0f);
    animate->Update(0.0f, 0.25f);
    ExpectNear(PositionOf(World("Root")), {0, 1, 1.5f});
}

TEST_F(AnimateTest, AfterAStopTheNextAnimationIsPosedAtOnce)
{
    Walk();
    animate->Update(0.5f, 1.0f);
    const std::map<std::uint32_t, Matrix> posed = animate->GetBoneMatrices();
    const Matrix root = World("Root");

    animate->Stop();
    EXPECT_EQ(animate->GetAnimation(), nullptr);
    EXPECT_EQ(animate->GetBoneMatrices(), posed) << "the last pose stays on show";
    ExpectNear(World("Root"), root);

    animate->SetAnimation("walk.ani");
    EXPECT_EQ(animate->GetWeight(), 1.0f);
    ExpectNear(World("Root"), Platform::MatrixTranslation(0, 1, 0));
    // Phase 0 of the animation, not the bind pose.
    ExpectNear(PositionOf(World("Spine")), {0, 1, 0});

    // Only the first switch after the stop snaps.
    animate->SetAnimation("nod.ani");
    EXPECT_EQ(animate->GetWeight(), 0.0f);

    // A stop and an update without an animation show the bind pose.
    animate->Stop();
    animate->Update(0.5f, 1.0f);
    ExpectNear(World("Spine"), Platform::MatrixTranslation(0, 2, 0));
}

TEST_F(AnimateTest, SwitchingAnimationsRebindsEveryBone)
{
    animate->LoadSkeleton("man.bon");
    animate->SetAnimation("nod.ani");
    animate->Update(0.5f, 1.0f);
    // The nod keeps only the head's translation; the others lack it and keep their bind values.
    ExpectNear(PositionOf(World("Spine")), {0, 2, 0});
    ExpectNear(PositionOf(World("Head")), {0, 7, 0});

    animate->SetAnimation("walk.ani");
    animate->Update(0.5f, 1.0f);
    // The head lacks a track and goes back to its bind values.
    ExpectNear(PositionOf(World("Head")), {0, 2, 1});

    // An animation that cannot be had puts every bone back to its bind values.
    animate->SetAnimation("missing.ani");
    EXPECT_EQ(animate->GetAnimation(), nullptr);
    animate->Update(0.5f, 1.0f);
    ExpectNear(World("Head"), Platform::MatrixRotationY(3.14159265f / 2) * Platform::MatrixTranslation(0, 3, 0));
}

TEST_F(AnimateTest, TheBoneLookupLeavesTheOutputOfAnUnknownBoneAlone)
{
    Walk();
    Matrix output = Platform::MatrixScaling(2, 2, 2);
    EXPECT_FALSE(animate->GetBoneMatrix(Id("Tail"), output));
    EXPECT_EQ(output, Platform::MatrixScaling(2, 2, 2));
    EXPECT_FALSE(animate->GetBoneMatrix(0, output));
}

TEST_F(AnimateTest, SkeletonsAreHeldAndGivenBack)
{
    animate->SetSkeleton("man.bon");
    const auto* man = animate->GetSkeleton();
    ASSERT_NE(man, nullptr);
    animate->SetAnimation("walk.ani");
    const auto* walk = animate->GetAnimation();
    EXPECT_EQ(man->GetStock().nRefCount, 1);
    EXPECT_EQ(walk->GetStock().nRefCount, 1);

    animate->Update(0.5f, 1.0f);
    animate->SetSkeleton("Man.bon");  // the same skeleton: kept, pose and all
    EXPECT_EQ(animate->GetSkeleton(), man);
    ExpectNear(World("Root"), Platform::MatrixTranslation(0, 1, 1));

    animate->SetSkeleton("stick.bon");
    EXPECT_EQ(man->GetStock().nRefCount, 0);
    EXPECT_TRUE(animate->GetBoneMatrices().empty());
    ExpectNear(World("Stick"), Platform::MatrixIdentity());

    // A skeleton that cannot be had leaves no bones; nothing breaks.
    animate->LoadSkeleton("missing.bon");
    EXPECT_EQ(animate->GetSkeleton(), nullptr);
    animate->Update(0.5f, 1.0f);
    animate->Stop();
    EXPECT_TRUE(animate->GetBoneMatrices().empty());

    animate->SetAnimation("walk.ani");
    animate.reset();
    EXPECT_EQ(walk->GetStock().nRefCount, 0);
}

// A cache that counts what it is asked and answers one matrix for one bone key.
class ScriptedCache final : public Framework::DollStage::IAnimCache {
public:
    ScriptedCache() { Register(this); }
    ~ScriptedCache() override { Unregister(); }
    bool Has(const Animation* animation, std::uint32_t index, float time) const override
    {
        asked.push_back({animation, index, time});
        return index == hitKey;
    }
    void Store(const Animation*, std::uint32_t index, float, const Matrix&) override { stored.push_back(index); }
    const Matrix& Get(const Animation*, std::uint32_t, float) const override { return hit; }
    void RemoveAnimation(const Animation*) override {}

    struct Question {
        const Animation* animation;
        std::uint32_t index;
        float time;
    };
    mutable std::vector<Question> asked;
    std::vector<std::uint32_t> stored;
    std::uint32_t hitKey = 0;
    Matrix hit = Platform::MatrixTranslation(5, 5, 5);
};

TEST_F(AnimateTest, EveryBoneAsksTheCacheBeforeItSamples)
{
    Walk();
    ScriptedCache cache;
    cache.hitKey = Id("Spine");
    animate->Update(0.25f, 1.0f);
    ASSERT_EQ(cache.asked.size(), 3u);
    for (const auto& question : cache.asked) {
        EXPECT_EQ(question.animation, animate->GetAnimation());
        EXPECT_EQ(question.time, 0.25f);
    }
    EXPECT_EQ(cache.asked[0].index, Id("Root"));
    EXPECT_EQ(cache.stored, (std::vector<std::uint32_t>{Id("Root"), Id("Head")})) << "what was sampled is offered";
    ExpectNear(World("Spine"), cache.hit);
    ExpectNear(PositionOf(World("Head")), {5, 6, 5});
}

} // namespace AnimateTesting
