// The linked-body factory's intersection strategies and kinematics, and the kinematic's blending
// and bone lookups.

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "module/dollstage/doll/linked/animdesc.h"
#include "module/dollstage/doll/linked/factory.h"
#include "module/dollstage/doll/linked/intersect.h"
#include "module/dollstage/doll/linked/kinematic.h"
#include "share/logicobject/article/action/flyweight/container.h"
#include "share/logicobject/article/action/flyweight/provider.h"
#include "skeleton_file.h"
#include "stage_data_fixture.h"

namespace KinematicTesting {

namespace Linked = Framework::DollStage::Doll::Linked;
namespace Action = Framework::Article::Action;

constexpr DollCategory kKnown{DollCategory::MONSTER, 7};
constexpr DollCategory kUnknown{DollCategory::MONSTER, 8};
const TDoll::AnimationKey kWave{0, 5, 0};

class KinematicTest : public StageDataTest {
protected:
    void SetUp() override
    {
        StageDataTest::SetUp();
        data->Write("Anim/wave.ani", TestFiles::AnimationOf({{"Bip01", {}, {}, {}}}));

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

    Action::Flyweight::Container table;
    Linked::AnimDesc::Factory descriptions;
    Linked::Factory::CFactory factory;
};

TEST_F(KinematicTest, IntersectionKindsGiveTheirStrategies)
{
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
    auto& played = dynamic_cast<Linked::Kinematic::CKinematic&>(*kinematic);
    played.PlayAnimation(kWave, 0.0f);
    ASSERT_NE(played.GetAnimateSystem().GetAnimation(), nullptr);
    EXPECT_EQ(played.GetSpeed(), 2.0f) << "the entry's factor";
    EXPECT_EQ(played.GetAnimateSystem().GetWeight(), 0.0f);
    played.UpdateAnimation(0.5f, 0.2f);
    EXPECT_FLOAT_EQ(played.GetAnimateSystem().GetWeight(), 0.4f);
    played.UpdateAnimation(0.6f, 0.5f);  // 2 x 0.5 is one whole step
    EXPECT_FLOAT_EQ(played.GetAnimateSystem().GetWeight(), 1.0f);

    played.PlayAnimationScaled(kWave, 0.0f, 0.5f);
    EXPECT_EQ(played.GetAnimateSystem().GetWeight(), 0.0f) << "the same animation restarts its cross-fade";
    played.UpdateAnimation(0.1f, 0.2f);
    EXPECT_FLOAT_EQ(played.GetAnimateSystem().GetWeight(), 0.1f);

    played.PlayAnimation({0, 6, 0}, 0.0f);  // no entry: back to the bind pose
    EXPECT_EQ(played.GetAnimateSystem().GetAnimation(), nullptr);
}

TEST_F(KinematicTest, DirectBoneLookupAnswersTheIdentityForABoneTheMapLacks)
{
    auto kinematic = factory.CreateKinematic(kKnown);
    Platform::Matrix matrix = Platform::MatrixScaling(2, 2, 2);
    EXPECT_TRUE(kinematic->GetBoneMatrixDirect(99, matrix));
    EXPECT_EQ(matrix, Platform::MatrixIdentity());
    EXPECT_TRUE(kinematic->GetBoneMap()->empty()) << "nothing inserted";
    EXPECT_FALSE(kinematic->GetBoneMatrix(99, matrix)) << "no skeleton";
}

} // namespace KinematicTesting
