// A human body over real linked bodies: the tree that create, mesh and destroy commands grow and
// prune under its gate body, the bounds and parts it gives, and picking through it.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "linked_doubles.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/human.h"
#include "module/dollstage/doll/linked/construct.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/resmanager/resource/units/mesh.h"
#include "set_clock.h"

namespace HumanTreeTesting {

namespace Human = Framework::DollStage::Doll::Human;
namespace Linked = Framework::DollStage::Doll::Linked;

// Each test drives one human body, made in SetUp, only through its own interface. Create, Dress
// and Destroy wrap one command each and hand back what Execute answered, so a test can check
// refusals as well as successes. Tick and Bounds then let it see what the commands did to the
// tree.
class HumanTreeTest : public LinkedDoubles::LinkedDataTest {
protected:
    void SetUp() override
    {
        LinkedDataTest::SetUp();
        CCreateHumanDollMsg message(8);
        // The two position values are world x and z: with no mesh the bounds are centred on (2, 0,
        // 3).
        message.m_fPosition[0] = 2.0f;
        message.m_fPosition[1] = 3.0f;
        message.m_fDirection[1] = 1.0f;  // facing +z: half a turn from the model's -z
        message.m_fValue = 0.0f;
        body = Human::CreateHumanBody(message);
    }

    void TearDown() override
    {
        // The body is a member and would otherwise outlive the base fixture's TearDown.
        body.reset();
        LinkedDataTest::TearDown();
    }

    bool Create(const std::string& name, const std::string& parent)
    {
        TDoll::CCreateLinkedBodyCmd command;
        command.body = name;
        command.bone = parent;
        return body->Execute(command);
    }

    bool Dress(const std::string& name, const std::string& mesh)
    {
        TDoll::CMeshCommand command;
        command.body = name;
        command.parts = {Part(mesh)};
        return body->Execute(command);
    }

    bool Destroy(const std::string& name)
    {
        TDoll::CDestroyLinkedBodyCmd command;
        command.body = name;
        return body->Execute(command);
    }

    void Tick()
    {
        CTimeMsg tick(16, 0, 0);
        body->OnMessage(&tick);
    }

    Math::Box Bounds()
    {
        Math::Box box;
        body->GetBounds(box);
        return box;
    }

    SetClock clock;
    Linked::Construct construct;
    std::unique_ptr<Human::IMainBody> body;
};

// Compares with a tolerance, since turning the boxes by half a turn in floats leaves small
// rounding errors.
void ExpectBox(const Math::Box& box, const Platform::Vector3& low, const Platform::Vector3& high)
{
    EXPECT_NEAR(box.low.x, low.x, 1e-5f);
    EXPECT_NEAR(box.low.y, low.y, 1e-5f);
    EXPECT_NEAR(box.low.z, low.z, 1e-5f);
    EXPECT_NEAR(box.high.x, high.x, 1e-5f);
    EXPECT_NEAR(box.high.y, high.y, 1e-5f);
    EXPECT_NEAR(box.high.z, high.z, 1e-5f);
}

TEST_F(HumanTreeTest, CommandsGrowAndPruneTheTreeAndTheBoundsFollow)
{
    // No linked body has a mesh yet, so the box is one unit to each side of the position.
    ExpectBox(Bounds(), {1, -1, 2}, {3, 1, 4});
    // An empty parent name hangs the body on the gate body itself.
    EXPECT_TRUE(Create("weapon", ""));
    EXPECT_FALSE(Create("gem", "nowhere")) << "no body of that name to hang it on";
    EXPECT_TRUE(Create("shield", "weapon"));
    EXPECT_TRUE(Dress("weapon", "blade"));
    EXPECT_TRUE(Dress("shield", "shield"));

    // The blade (-0.1, 0, -0.1)-(0.1, 1, 0.1) and the shield (-1, 0, 0)-(1, 3, 1), turned half a
    // turn and moved to (2, 0, 3).
    ExpectBox(Bounds(), {1.0f, 0.0f, 2.0f}, {3.0f, 3.0f, 3.1f});
    // Half of the shield's height, as the joint box runs from y 0 to y 3.
    EXPECT_NEAR(body->GetHalfHeight(), 1.5f, 1e-5f);

    body->SetVisible(true);
    SFrameDescription frame;
    body->Collect(frame);
    // Both linked bodies travel in one mesh instance, a child ahead of the parent it hangs on.
    ASSERT_EQ(frame.meshes.size(), 1u);
    ASSERT_EQ(frame.meshes[0].bodies.size(), 2u) << "the shield, then the weapon";
    for (std::size_t index = 0; index < 2; ++index) {
        ASSERT_EQ(frame.meshes[0].bodies[index].parts.size(), 1u);
        ASSERT_NE(frame.meshes[0].bodies[index].parts[0].mesh, nullptr);
    }
    EXPECT_EQ(frame.meshes[0].bodies[0].parts[0].mesh->GetStock().strName, "shield.msh");
    EXPECT_EQ(frame.meshes[0].bodies[1].parts[0].mesh->GetStock().strName, "blade.msh");

    // The shield hangs on the weapon, not on the gate: the destroy command reaches it there.
    EXPECT_TRUE(Destroy("shield"));
    Tick();
    // Only the blade is left: 0.1 to each side of x 2 and z 3, and 1 high.
    ExpectBox(Bounds(), {1.9f, 0.0f, 2.9f}, {2.1f, 1.0f, 3.1f});
    EXPECT_TRUE(Destroy("weapon"));
    // The name is gone as soon as the first command has run, before any tick.
    EXPECT_FALSE(Destroy("weapon"));
    Tick();
    // With the last mesh gone the bounds fall back to the box of the bare body.
    ExpectBox(Bounds(), {1, -1, 2}, {3, 1, 4});
}

TEST_F(HumanTreeTest, PicksTheMeshesInWorldSpace)
{
    Create("weapon", "");
    Dress("weapon", "blade");
    Linked::IntersectQuery ray;
    ray.kind = Linked::kTestPicking;
    // The ray comes from z 10 toward -z at half the blade's height. The blade spans z 2.9 to 3.1
    // in the world, so it is met first at 3.1.
    ray.origin = {2.0f, 0.5f, 10.0f};
    ray.direction = {0.0f, 0.0f, -1.0f};
    Linked::PickResult hit;
    ASSERT_TRUE(body->Intersect(ray, hit));
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 3.1f, 1e-5f);

    // Beside the blade, which ends at x 2.1, yet within the 1 to 3 that a bare body's box spans:
    // the mesh decides, not that box.
    ray.origin.x = 2.5f;
    EXPECT_FALSE(body->Intersect(ray, hit));
}

} // namespace HumanTreeTesting
