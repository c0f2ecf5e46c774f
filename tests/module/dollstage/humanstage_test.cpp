// Human dolls on the stage: made by the doll factory from their create messages, registered with
// the render-unit and creature registries, driven by command batches and messages through the
// doll registry, culled by the camera's ring and drawn into the frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "body_doubles.h"
#include "effect_doubles.h"
#include "linked_doubles.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll.h"
#include "module/dollstage/doll/factory.h"
#include "module/dollstage/doll/human/humanimpl.h"
#include "module/dollstage/doll/linked/animdesc.h"
#include "module/dollstage/doll/linked/construct.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/dollstage/sketch.h"
#include "set_clock.h"
#include "share/collision/creature.h"

namespace HumanStageTesting {

namespace Doll = Framework::DollStage::Doll;
using Framework::DollStage::IDoll;

// In decimal this is 4660, the form in which the effect log below shows it.
constexpr std::uint32_t kDoll = 0x1234;

// Frustum planes (0, 0, 0, 1): everything lies inside.
Framework::DollStage::Sketch::Frustum Everywhere()
{
    Framework::DollStage::Sketch::Frustum planes;
    for (Math::Plane& plane : planes)
        plane = {0.0f, 0.0f, 0.0f, 1.0f};
    return planes;
}

// A linked body under the gate body (named "" as its parent) with the meshes of the names.
void AddLinkedBody(CDollCommandMsg& batch, const std::string& name, const std::vector<std::string>& meshes)
{
    // The body is created before the mesh command that refers to it by the same name, because the
    // batch runs in order.
    auto create = std::make_unique<TDoll::CCreateLinkedBodyCmd>();
    create->body = name;
    batch.Add(std::move(create));
    auto mesh = std::make_unique<TDoll::CMeshCommand>();
    mesh->body = name;
    // Each name gives a mesh and a texture file, so "blade" becomes "blade.msh" and "blade.tpack".
    for (const std::string& part : meshes)
        mesh->parts.push_back({part + ".msh", part + ".tpack"});
    batch.Add(std::move(mesh));
}

// Straight down onto the shield of a doll created at (3, 4) facing +z: the shield's box, 0 to 1 in
// its own x and z, lies half a turn round at x 2 to 3, z 3 to 4.
Framework::Collision::Ray DownOntoTheShield()
{
    Framework::Collision::Ray ray;
    // The middle of that box: the local point (0.5, 0.5), turned half round, lands at 3 - 0.5 =
    // 2.5 and 4 - 0.5 = 3.5. The ray starts at height 10 and points down.
    ray.origin = {2.5f, 10.0f, 3.5f};
    ray.direction = {0.0f, -1.0f, 0.0f};
    return ray;
}

// The stage's parts of human dolls over the weapon meshes of the linked-body tests.
class HumanStage : public LinkedDoubles::LinkedDataTest {
protected:
    void SetUp() override
    {
        LinkedDataTest::SetUp();
        // The same value that now starts from, so the first frame's step is exactly the time
        // passed to Frame.
        clock.Set(1000);
        // The factory comes before the registry, which has dolls made from create messages, and
        // TearDown releases the two in the opposite order.
        dollFactory = std::make_unique<Doll::Factory::Provider>();
        dolls = std::make_unique<Doll::Reference::Provider>();
    }

    void TearDown() override
    {
        // The dolls go while the factory, the sketch book and the creature registry still exist,
        // so they can take themselves out of those registries.
        dolls.reset();
        dollFactory.reset();
        LinkedDataTest::TearDown();
    }

    // Creates the doll through the registry, as the doll handler does.
    Doll::Human::HumanImpl* Create(std::uint32_t id = kDoll, float x = 3.0f, float z = 4.0f)
    {
        CCreateHumanDollMsg create(id);
        create.m_byIntersectable = 1;
        create.m_fPosition[0] = x;
        create.m_fPosition[1] = z;
        // Facing +z, which the shield ray above relies on.
        create.m_fDirection[1] = 1.0f;
        create.m_dwClassWord = 9;
        create.m_byDisplayA = 3;
        dolls->CreateDoll(&create);
        // Null when no doll was made or it is not a human one. The registry keeps ownership, so
        // the pointer must not be used after Destroy.
        return dynamic_cast<Doll::Human::HumanImpl*>(dolls->Find(id));
    }

    bool Route(Framework::System::IMessage& message) { return dolls->Route(&message); }

    void Tick(std::uint32_t elapsed)
    {
        CTimeMsg tick(elapsed, 0, 0);
        // A tick is never claimed by a doll, so the route has to answer false even though the
        // dolls act on it.
        EXPECT_FALSE(Route(tick));
    }

    // The frame step: cull, then collect, the milliseconds after the last frame.
    SFrameDescription Frame(std::uint32_t elapsed = 16)
    {
        now += elapsed;
        clock.Set(now);
        // Cull sets the marks that Collect obeys, so the order matters: collecting first would
        // draw with the marks of the previous frame.
        sketches.Cull(Everywhere(), {});
        SFrameDescription frame;
        sketches.Collect(frame);
        return frame;
    }

    // Members outlive TearDown, so the registries declared here are still there when the dolls are
    // released in it.
    SetClock clock;
    std::uint32_t now = 1000;
    BodyDoubles::CullCamera camera;
    Framework::DollStage::Sketch::CSketchBook sketches;
    Framework::Collision::Creature::Reference::Provider creatures;
    Doll::Linked::AnimDesc::Factory descriptions;
    Doll::Linked::Construct linkedBodies;
    std::unique_ptr<Doll::Factory::Provider> dollFactory;
    std::unique_ptr<Doll::Reference::Provider> dolls;
};

TEST_F(HumanStage, CreateMessageMakesAnAttachedHuman)
{
    Doll::Human::HumanImpl* doll = Create();
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->GetClass(), Framework::DollStage::DollClass::Human);
    EXPECT_EQ(doll->GetUserValue(), 9u);
    EXPECT_EQ(doll->GetMonsterType(), 3);
    EXPECT_EQ(creatures.Find(kDoll), doll);
    EXPECT_EQ(doll->GetPosition(), (Platform::Vector2{3.0f, 4.0f}));

    SFrameDescription frame = Frame();
    ASSERT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(frame.meshes[0].position.x, 3.0f);
    EXPECT_EQ(frame.boxes.size(), 1u);

    // The doll is gone after this call. Its pointer may still serve for the lookups, but only the
    // ids and the frame are checked.
    dolls->Destroy(kDoll);
    EXPECT_EQ(creatures.Find(kDoll), nullptr);
    EXPECT_TRUE(Frame().meshes.empty());
}

TEST_F(HumanStage, BeyondTheCullRingIsCulledInsideTheFrustum)
{
    Doll::Human::HumanImpl* doll = Create();
    // Everywhere() accepts every point, so the camera's ring is the one thing that can cull the
    // doll here.
    camera.beyond = true;
    EXPECT_TRUE(Frame().meshes.empty());
    EXPECT_TRUE(doll->IsCulled());
    EXPECT_EQ(camera.lastRadius, 10.0f);
    camera.beyond = false;
    // One more frame is enough to bring the doll back: the mark is worked out anew by each Cull
    // and needs no message.
    EXPECT_EQ(Frame().meshes.size(), 1u);
    EXPECT_FALSE(doll->IsCulled());
}

TEST_F(HumanStage, EffectCommandRegistersAndPlaysUnderTheDollsId)
{
    Create();
    CDollCommandMsg batch(kDoll);
    auto effect = std::make_unique<TDoll::CEffectCmd>();
    effect->a = 0x10002;
    effect->b = 3;
    effect->c = 1500;
    batch.Add(std::move(effect));
    EXPECT_TRUE(Route(batch)); // without effect singletons nothing happens
    BodyDoubles::CallLog calls;
    BodyDoubles::EffectsDouble effects(calls);
    // The same batch is routed a second time, so running it must leave its commands usable.
    EXPECT_TRUE(Route(batch));
    // 4660 is the doll's id 0x1234 and 65538 is 0x10002 from field a. Fields b and c turn up as 3
    // and 1500 in the play call.
    EXPECT_EQ(calls, (std::vector<std::string>{"register 4660 4660 65538", "play 4660 3 0 0 1500"}));
}

TEST_F(HumanStage, WaterOffWithoutWaveIsTakenAndOtherDollsMessagesMissed)
{
    Create();
    Create(kDoll + 1, 8.0f, 8.0f);
    Framework::DollStage::Message::Effect::Water dry(kDoll, false);
    EXPECT_TRUE(Route(dry));
    // No doll has this id: the two on the stage are kDoll and kDoll + 1. The route reports that
    // nobody took the message.
    CActiveCollisionMsg collision(kDoll + 2, true);
    EXPECT_FALSE(Route(collision));
    CDeathEffectMsg death(kDoll + 1, 0);
    EXPECT_TRUE(Route(death));
    // Taking the death message does not remove the doll, so both are still drawn.
    EXPECT_EQ(Frame().meshes.size(), 2u);
}

TEST_F(HumanStage, BatchOfLinkedBodiesIsDrawnPickedAndGivesItsWeaponLine)
{
    Doll::Human::HumanImpl* doll = Create();
    CDollCommandMsg batch(kDoll);
    AddLinkedBody(batch, "Weapon", {"blade"});
    AddLinkedBody(batch, "Shield", {"shield"});
    // A split placed between the bodies must not disturb those that follow it. The batch defers it
    // to the end and runs it once for both entries.
    batch.Add(std::make_unique<TDoll::CSplitCmd>());
    AddLinkedBody(batch, "Body", {"ground", "twin"});
    batch.Add(std::make_unique<TDoll::CSplitCmd>());
    EXPECT_TRUE(Route(batch));
    EXPECT_TRUE(doll->IsSplitDone());

    const SFrameDescription frame = Frame();
    // The doll stays one mesh instance after the split, with its three linked bodies inside it.
    ASSERT_EQ(frame.meshes.size(), 1u);
    const SMeshInstance& instance = frame.meshes[0];
    ASSERT_EQ(instance.bodies.size(), 3u);
    // The bodies keep the order of their creation: Weapon with one mesh at 0, Shield at 1, Body
    // with two meshes at 2.
    EXPECT_EQ(instance.bodies[0].parts.size(), 1u);
    EXPECT_EQ(instance.bodies[2].parts.size(), 2u);
    EXPECT_EQ(instance.position.x, 3.0f);
    ASSERT_EQ(frame.boxes.size(), 1u);
    EXPECT_EQ(frame.boxes[0].color, 0xC0B0F0F0u);

    Doll::BodyLines line;
    EXPECT_TRUE(doll->GetWeaponLine(line, "Weapon"));
    ASSERT_EQ(line.lines.size(), 1u);
    EXPECT_EQ(line.lines[0].back().y, 1.0f);
    // The shield has no weapon line, and the line left over from the weapon must not count for it.
    EXPECT_FALSE(doll->GetWeaponLine(line, "Shield"));

    const Framework::Collision::Ray ray = DownOntoTheShield();
    Framework::Collision::Hit hit;
    // The pick goes through the creature registry, which proves that the doll is registered there
    // and that its linked shield can be hit.
    ASSERT_TRUE(creatures.Pick(ray, hit));
    EXPECT_EQ(hit.id, kDoll);
}

TEST_F(HumanStage, HiddenDollIsNeitherDrawnNorPickedButStillMovesAndReports)
{
    Create();
    CDollCommandMsg dress(kDoll);
    AddLinkedBody(dress, "Shield", {"shield"});
    EXPECT_TRUE(Route(dress));
    const Framework::Collision::Ray ray = DownOntoTheShield();
    Framework::Collision::Hit hit;
    // The ray must hit while the doll is visible. Otherwise the miss after hiding would prove
    // nothing.
    EXPECT_TRUE(creatures.Pick(ray, hit));

    Framework::DollStage::Message::Human::Visible hide(kDoll, false);
    EXPECT_TRUE(Route(hide));
    EXPECT_TRUE(Frame().meshes.empty());
    EXPECT_FALSE(creatures.Pick(ray, hit));

    CDollCommandMsg batch(kDoll);
    auto place = std::make_unique<TDoll::CSetPositionCmd>();
    place->positionX = 6.0f;
    place->positionZ = 7.0f;
    place->directionZ = 1.0f;
    batch.Add(std::move(place));
    // The doll is still hidden, and the batch must be taken and move it all the same.
    EXPECT_TRUE(Route(batch));
    Tick(16);
    const auto reports = kernel->PostedOf<CNotifyDollInfoMsg>();
    // The test sends a single tick and expects a single report, which already carries the new
    // position (6, 7) instead of the (3, 4) of creation.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->m_dwID, kDoll);
    EXPECT_EQ(reports[0]->m_Position, (Platform::Vector2{6.0f, 7.0f}));
}

} // namespace HumanStageTesting
