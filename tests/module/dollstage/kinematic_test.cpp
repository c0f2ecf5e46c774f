// The linked-body factory's intersection strategies and kinematics, and the kinematic's blending
// and bone lookups.

#include <gmock/gmock.h>

#include <bit>
#include <memory>
#include <string>

#include "module/dollstage/doll/linked/animdesc.h"
#include "module/dollstage/doll/linked/factory.h"
#include "module/dollstage/doll/linked/intersect.h"
#include "module/dollstage/doll/linked/kinematic.h"
#include "module/driverkernel/data/actionscript.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "share/logicobject/article/action/flyweight/container.h"
#include "share/logicobject/article/action/flyweight/provider.h"
#include "doll_skeleton.h"
#include "skeleton_file.h"
#include "stage_data_fixture.h"

namespace KinematicTesting {

namespace Linked = Framework::DollStage::Doll::Linked;
namespace Action = Framework::Article::Action;

// These tests build kinematics through the factory and check which class comes back, how its blend
// weight grows and what its bone lookups answer. The fixture fills an action table with one row,
// and the factory is never handed that table: the row decides what CreateKinematic returns.
// Skeletons and animations are files that a test must write before it creates the kinematic. The
// two categories share a kind and differ in type, so a lookup by kind alone would fail here.
constexpr DollCategory kKnown{DollCategory::MONSTER, 7};
constexpr DollCategory kUnknown{DollCategory::MONSTER, 8};
// Must equal the stKey of the entry added in SetUp, or PlayAnimation finds nothing to play.
const TDoll::AnimationKey kWave{0, 5, 0};

class KinematicTest : public StageDataTest {
protected:
    void SetUp() override
    {
        // Runs first because the base fixture provides the data folder written to below.
        StageDataTest::SetUp();
        data->Write("Anim/wave.ani", Writers::AnimationOf({{"Bip01", {}, {}, {}}}));

        // The known category's row: the wave key plays "wave.ani" at a blend factor of 2.
        auto* row = new Action::Flyweight::Provider();
        Action::Header header;
        header.stCategory = {static_cast<std::int32_t>(kKnown.kind), kKnown.type};
        header.strName = "monster7";
        row->Init(header);
        Action::IFlyweight::Action entry;
        entry.stKey = {0, 5, 0};
        entry.strName = "wave.ani";
        entry.fValue6 = 2.0f;
        row->AddAction(entry);
        table.Insert(row);
    }

    // Members are destroyed in reverse order, so the factory goes before the descriptions and the
    // table it draws on.
    Action::Flyweight::Container table;
    Linked::AnimDesc::Factory descriptions;
    Linked::Factory::CFactory factory;
};

// Kinds 0 and 1 each have a strategy of their own, 2 to 4 share the default one, and a kind
// outside 0 to 4 gives null, which a caller has to check.
TEST_F(KinematicTest, IntersectionKindsGiveTheirStrategies)
{
    // The temporary owner lives until the end of the full expression, so the raw pointer is still
    // valid when it is compared.
    EXPECT_NE(dynamic_cast<Linked::Intersect::CAABB*>(factory.CreateIntersect(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<Linked::Intersect::CEditorMesh*>(factory.CreateIntersect(1).get()), nullptr);
    for (std::int32_t kind : {2, 3, 4})
        EXPECT_NE(dynamic_cast<Linked::Intersect::CDefault*>(factory.CreateIntersect(kind).get()), nullptr) << kind;
    EXPECT_EQ(factory.CreateIntersect(5), nullptr);
    EXPECT_EQ(factory.CreateIntersect(-1), nullptr);
}

TEST_F(KinematicTest, AnUnknownCategoryGivesAFixedBodyWithoutBones)
{
    const std::unique_ptr<Linked::IKinematic> fixed = factory.CreateKinematic(kUnknown);
    ASSERT_NE(dynamic_cast<Linked::Kinematic::CNoKinematic*>(fixed.get()), nullptr);
    EXPECT_TRUE(fixed->IsFixed());
    EXPECT_EQ(fixed->GetBoneMap(), nullptr);
    // A scaling rather than the identity, so that a failed lookup which still wrote the identity
    // would show up below.
    Platform::Matrix matrix = Platform::MatrixScaling(2, 2, 2);
    EXPECT_FALSE(fixed->GetBoneMatrix(1, matrix));
    EXPECT_FALSE(fixed->GetBoneMatrixDirect(1, matrix));
    EXPECT_EQ(matrix, Platform::MatrixScaling(2, 2, 2));

    const std::unique_ptr<Linked::IKinematic> animated = factory.CreateKinematic(kKnown);
    ASSERT_NE(dynamic_cast<Linked::Kinematic::CKinematic*>(animated.get()), nullptr);
    EXPECT_FALSE(animated->IsFixed());
    EXPECT_NE(animated->GetBoneMap(), nullptr);
}

TEST_F(KinematicTest, UpdatesBlendInBySpeedTimesWeightAtMostOne)
{
    auto kinematic = factory.CreateKinematic(kKnown);
    // The reference form of the cast throws on a wrong type, so the test fails here rather than
    // going on with a null pointer.
    auto& played = dynamic_cast<Linked::Kinematic::CKinematic&>(*kinematic);
    played.PlayAnimation(kWave, 0.0f);
    ASSERT_NE(played.GetAnimateSystem().GetAnimation(), nullptr);
    EXPECT_EQ(played.GetSpeed(), 2.0f) << "the entry's factor";
    EXPECT_EQ(played.GetAnimateSystem().GetWeight(), 0.0f);
    // Only the second argument moves the weight: 2 x 0.2 = 0.4. Counting the time of 0.5 as well
    // would give a different number.
    played.UpdateAnimation(0.5f, 0.2f);
    EXPECT_FLOAT_EQ(played.GetAnimateSystem().GetWeight(), 0.4f);
    // 0.4 + 1.0 would be 1.4; the weight stops at 1.
    played.UpdateAnimation(0.6f, 0.5f);  // 2 x 0.5 is one whole step
    EXPECT_FLOAT_EQ(played.GetAnimateSystem().GetWeight(), 1.0f);

    // The given speed replaces the entry's factor of 2 instead of multiplying it: the update below
    // adds 0.5 x 0.2 = 0.1, where a product of both would add 0.2.
    played.PlayAnimationScaled(kWave, 0.0f, 0.5f);
    EXPECT_EQ(played.GetAnimateSystem().GetWeight(), 0.0f) << "the same animation restarts its cross-fade";
    played.UpdateAnimation(0.1f, 0.2f);
    EXPECT_FLOAT_EQ(played.GetAnimateSystem().GetWeight(), 0.1f);

    played.PlayAnimation({0, 6, 0}, 0.0f);  // no entry: back to the bind pose
    EXPECT_EQ(played.GetAnimateSystem().GetAnimation(), nullptr);
}

// The direct lookup reports success and overwrites the output even for a missing bone, so its
// result cannot tell whether the bone exists; GetBoneMatrix can.
TEST_F(KinematicTest, DirectBoneLookupAnswersTheIdentityForABoneTheMapLacks)
{
    auto kinematic = factory.CreateKinematic(kKnown);
    Platform::Matrix matrix = Platform::MatrixScaling(2, 2, 2);
    EXPECT_TRUE(kinematic->GetBoneMatrixDirect(99, matrix));
    EXPECT_EQ(matrix, Platform::MatrixIdentity());
    // The lookup of bone 99 must not add an entry, as operator[] on a map would.
    EXPECT_TRUE(kinematic->GetBoneMap()->empty()) << "nothing inserted";
    EXPECT_FALSE(kinematic->GetBoneMatrix(99, matrix)) << "no skeleton";
}

TEST_F(KinematicTest, AKnownCategoryPosesItsBodiesOnTheSkeletonItsRowNames)
{
    // The file name is the row's strName under "Bone/". It has to exist before CreateKinematic,
    // since the skeleton is expected right after creation.
    data->Write("Bone/monster7", Writers::SkeletonOf(TestFiles::ThreeBoneSkeleton()));
    auto kinematic = factory.CreateKinematic(kKnown);
    auto& played = dynamic_cast<Linked::Kinematic::CKinematic&>(*kinematic);
    ASSERT_NE(played.GetAnimateSystem().GetSkeleton(), nullptr);
    Platform::Matrix head;
    // Bones are looked up by an id derived from their name, not by their position in the skeleton.
    const auto headId = static_cast<std::uint32_t>(Framework::ResManager::IResource::IBoneID::IdOf("Head"));
    // No animation has been played, so the matrices must already be there from creation.
    EXPECT_TRUE(played.GetBoneMatrix(headId, head));
}

// The tools bind a category no row has to a skeleton and an action script; every key then plays
// the script's group-key-0 animation, and the description holds the script until unbound.
TEST_F(KinematicTest, ABoundCategoryPlaysItsActionScriptOnItsSkeleton)
{
    using Framework::ResManager::IResource;
    using Framework::ResManager::ResourceType;
    constexpr DollCategory kTool{DollCategory::NONE, 0};
    data->Write("Bone/viewer/body.skel", Writers::SkeletonOf(TestFiles::ThreeBoneSkeleton()));
    data->Write("Anim/walk.ani", TestFiles::ThreeBoneAnimation());
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    ASSERT_NE(repository, nullptr);
    repository->CreateAction("TEMPACTION1", "TEMPACTION1");
    // This request takes a reference of the test's own, given back by the Release at the end.
    IResource* held = repository->Request({"TEMPACTION1", ResourceType::Action});
    auto* unit = dynamic_cast<Framework::ResManager::Resource::Units::Action*>(held);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->GetScript(), nullptr);
    Framework::DriverKernel::Data::ScriptAction record;
    record.firstValue = {"walk.ani", 100.0f};
    // The number field carries the raw bits of a float; a plain conversion would store the integer
    // 3 and the value2 check below would fail.
    record.firstNumber = std::bit_cast<std::uint32_t>(3.0f);
    unit->GetScript()->SetAction(0, record);

    EXPECT_NE(dynamic_cast<Linked::Kinematic::CNoKinematic*>(factory.CreateKinematic(kTool).get()), nullptr)
        << "unbound, the category is unknown";

    descriptions.Bind(kTool, "viewer/body.skel", "TEMPACTION1");
    Linked::IAnimDesc* description = descriptions.Get(kTool);
    const Linked::AnimRecord* found = description->Find({3, 42, 7});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->file, "walk.ani");
    EXPECT_EQ(found->value1, std::bit_cast<std::uint32_t>(100.0f));
    EXPECT_EQ(found->value2, std::bit_cast<std::uint32_t>(3.0f));
    // The script answers Find only. FindEntry stays null, which is why the speed below is 1.
    EXPECT_EQ(description->FindEntry({3, 42, 7}), nullptr);

    auto kinematic = factory.CreateKinematic(kTool);
    auto* played = dynamic_cast<Linked::Kinematic::CKinematic*>(kinematic.get());
    ASSERT_NE(played, nullptr);
    ASSERT_NE(played->GetAnimateSystem().GetSkeleton(), nullptr);
    played->PlayAnimation({0, 19, 0}, 0.0f);
    EXPECT_NE(played->GetAnimateSystem().GetAnimation(), nullptr);
    EXPECT_EQ(played->GetSpeed(), 1.0f) << "no action-table entry gives a factor";
    // The kinematic goes before the unbinding, so it cannot hold anything when the references are
    // counted.
    kinematic.reset();

    // The description pointer fetched earlier is used again after this call, so Bind has to change
    // that object in place.
    descriptions.Bind(kTool, "", "");
    EXPECT_FALSE(description->IsKnown());
    EXPECT_EQ(description->Find({0, 19, 0}), nullptr);
    // Release returns the references left; 0 means the test held the last one.
    EXPECT_EQ(repository->Release(held), 0) << "the description gave its reference back";
}

} // namespace KinematicTesting
