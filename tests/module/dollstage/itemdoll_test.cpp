// The item doll through the field-item strategy: its shape and drop effect, the drop arc counted on
// ticks in view, the fog limit of its view, its boxes and picks, and its lack of ground.

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mesh_file.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/factory.h"
#include "module/dollstage/doll/linked.h"
#include "module/dollstage/doll/placed.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/driverkernel/itemshapetable/itemshapetable.h"
#include "module/resmanager/queue.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/mesh.h"
#include "placed_doubles.h"
#include "share/collision/facade.h"

namespace ItemDollTesting {

using Framework::DollStage::DollClass;
using Framework::DollStage::IDoll;
using Framework::DollStage::Doll::Item;
using Framework::ResManager::IResource;
using Platform::Vector3;
namespace Doll = Framework::DollStage::Doll;
namespace EffectMsg = Framework::DollStage::Message::Effect;

// A shape table with one money shape for every amount; item shapes are the table's own.
class MoneyShapes final : public ItemShapeTable::CItemShapeTable {
public:
    // Notes the amount asked for and returns the same entry whatever it is, so a test can check
    // both the lookup and its argument.
    ItemShapeTable::ShapeEntry& GetMoneyShape(std::uint32_t amount) override
    {
        asked.push_back(amount);
        return money;
    }

    ItemShapeTable::ShapeEntry money;
    std::vector<std::uint32_t> asked;
};

// A render part of no triangles whose box runs from low to high.
Writers::MeshPart BoxOnly(const Vector3& low, const Vector3& high) { return {{{low}, {high}}, {}}; }

// Every doll here is made the way the stage makes one: Drop fills a create message, the factory
// looks up the shape in the table the kernel points to, and the item comes back owned by the test.
// The tests then send it ticks and read its height, frame, box and picks. Meshes load through the
// request queue, so a test that needs them must call FinishLoads first.
class ItemDollTest : public PlacedDoubles::PlacedTest {
protected:
    void SetUp() override
    {
        PlacedTest::SetUp();
        // The box is long in x (2), flat in y (0.5) and narrow in z (1), so a turn about y shows
        // in its bounds.
        data->Write("Mesh/sword.msh", Writers::MeshOf({BoxOnly({-1, 0, -0.5f}, {1, 0.5f, 0.5f})}));
        data->Write("TexturePack/sword.tpack", "");
        data->Write("Mesh/coin.msh", Writers::MeshOf({BoxOnly({-0.2f, 0, -0.2f}, {0.2f, 0.1f, 0.2f})}));
        data->Write("TexturePack/coin.tpack", "");
        // The kernel only points at this member, so TearDown has to clear the pointer before the
        // fixture goes.
        kernel->itemShapes = &shapes;
        // The last number is the item number that Drop puts in its message.
        ItemShapeTable::ShapeEntry& sword = shapes.GetShape(0, 0, 7);
        sword.field_mesh = "sword.msh";
        sword.field_tpack = "sword.tpack";
        sword.field_twoside = 1;
        // Only x and z move the item: dropped at (5, 6) it stands at (6, 8), while it comes to
        // rest at height 0 despite the 9 here.
        sword.field_pos = {1.0f, 9.0f, 2.0f};
        sword.field_rot = Platform::QuaternionRotationAxis({0, 1, 0}, Math::kHalfPi);
        sword.field_scale = 2.0f;
        sword.field_effectid = 0x50007;
        sword.field_effectflag = 1;
        shapes.money.field_mesh = "coin.msh";
        shapes.money.field_tpack = "coin.tpack";
        shapes.money.field_effectid = 0x52714;
        factory = std::make_unique<Doll::Factory::Provider>();
    }
    void TearDown() override
    {
        factory.reset();
        kernel->itemShapes = nullptr;
        PlacedTest::TearDown();
    }

    // Gives null when the factory makes no doll. The second position value is world z, and the
    // amount of 250 matters only for money.
    std::unique_ptr<Item> Drop(std::uint32_t id, std::uint16_t item, bool money = false)
    {
        CCreateFieldItemDollMsg create(id);
        create.m_fPosition[0] = 5.0f;
        create.m_fPosition[1] = 6.0f;
        create.m_wItem = item;
        create.m_byMoney = money ? 1 : 0;
        create.m_dwAmount = 250;
        IDoll* made = factory->Create(&create);
        auto* typed = dynamic_cast<Item*>(made);
        // A doll of another type is deleted here, since the returned pointer could not own it;
        // deleting null does nothing.
        if (typed == nullptr)
            delete made;
        return std::unique_ptr<Item>(typed);
    }

    // Works the request queue until the queued loads are done.
    static void FinishLoads()
    {
        // A fixed number of rounds, so a load that never finishes fails the test's later checks
        // instead of hanging it.
        for (int round = 0; round < 20; ++round)
            Framework::ResManager::IQueue::ms_pInstance->Process();
    }

    // The elapsed time is in milliseconds, while the item's GetTime is in seconds. The item
    // answers false to a time message.
    static void Tick(IDoll& doll, std::uint32_t elapsed)
    {
        CTimeMsg tick(elapsed, 0, 0);
        EXPECT_FALSE(doll.OnMessage(&tick));
    }

    MoneyShapes shapes;
    std::unique_ptr<Doll::Factory::Provider> factory;
};

TEST_F(ItemDollTest, StrategyPlacesTheItemsShapeAndPlaysItsDropEffect)
{
    auto item = Drop(120, 7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetClass(), DollClass::Item);
    Platform::Matrix world;
    item->GetWorldMatrix(world);
    EXPECT_FLOAT_EQ(world.m[3][0], 6.0f) << "x moved by the shape's x";
    EXPECT_FLOAT_EQ(world.m[3][2], 8.0f) << "z moved by the shape's z";

    const auto registers = kernel->PostedOf<EffectMsg::Register>();
    ASSERT_EQ(registers.size(), 1u);
    EXPECT_EQ(registers[0]->m_dwEffectId, 0x50007u);
    // The effect is registered under the doll's own id and played by that same id.
    EXPECT_EQ(registers[0]->m_dwDoll, 120u);
    EXPECT_EQ(registers[0]->m_dwId, 120u);
    const auto plays = kernel->PostedOf<EffectMsg::Play>();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]->m_dwId, 120u);
    EXPECT_EQ(plays[0]->m_dwScene, 1u);
    EXPECT_EQ(plays[0]->m_dwLifetime, 2000u);
    EXPECT_EQ(plays[0]->m_dwLoop, 0u);
    EXPECT_EQ(plays[0]->m_dwStart, 0u);

    // Money takes the money shape of its amount.
    auto coin = Drop(121, 7, true);
    ASSERT_NE(coin, nullptr);
    // A single entry, although two items were dropped: the sword never asked for a money shape.
    EXPECT_EQ(shapes.asked, std::vector<std::uint32_t>{250});
    // The sword's registration is still in the list, so the coin's is the last one.
    EXPECT_EQ(kernel->PostedOf<EffectMsg::Register>().back()->m_dwEffectId, 0x52714u);
    // Until its loads are done an item gives a mesh instance without bodies, and the checks below
    // would fail.
    FinishLoads();
    SFrameDescription frame;
    coin->Collect(0, frame);
    ASSERT_EQ(frame.meshes.size(), 1u);
    ASSERT_EQ(frame.meshes[0].bodies.size(), 1u);
    EXPECT_EQ(frame.meshes[0].bodies[0].parts[0].mesh->GetStock().strName, "coin.msh");
}

TEST_F(ItemDollTest, AShapeWithoutMeshOrTextureMakesNoDollAndNoEffect)
{
    // Item 8 has a texture but no mesh, and item 9 a mesh but no texture.
    shapes.GetShape(0, 0, 8).field_tpack = "sword.tpack";
    shapes.GetShape(0, 0, 9).field_mesh = "sword.msh";
    EXPECT_EQ(Drop(122, 8), nullptr);
    EXPECT_EQ(Drop(123, 9), nullptr);
    // The shape is checked before any effect is posted, so a refused item leaves nothing playing.
    EXPECT_TRUE(kernel->PostedOf<EffectMsg::Register>().empty());
    // Without a shape table even the complete sword cannot be made.
    kernel->itemShapes = nullptr;
    EXPECT_EQ(Drop(124, 7), nullptr);
}

TEST_F(ItemDollTest, DropArcRisesToItsTopAndRestsInTheRestRotationFromTheDropTime)
{
    auto item = Drop(130, 7);
    ASSERT_NE(item, nullptr);
    SFrameDescription frame;
    item->Collect(0, frame);
    ASSERT_EQ(frame.meshes.size(), 1u);
    const SMeshInstance& first = frame.meshes[0];
    // The heights checked here fit 1.2 - 19.2 * (t - 0.1)^2 with t in seconds: 1.008 at the start,
    // 1.2 at 0.1 and 0 at 0.35.
    EXPECT_NEAR(first.position.y, 1.008f, 1e-5f);
    EXPECT_FLOAT_EQ(first.rotation.w, 1.0f) << "no rotation yet";
    EXPECT_EQ(first.kind, 1u);
    EXPECT_EQ(first.isStatic, 1);
    EXPECT_EQ(first.late, 0);
    EXPECT_TRUE(first.bodies.empty()) << "nothing but the box while loading";
    // The box is collected even while the mesh is loading.
    EXPECT_EQ(frame.boxes.size(), 1u);

    Tick(*item, 100);
    EXPECT_NEAR(item->GetCurrentHeight(), 1.2f, 1e-5f);
    // Ticks add up: 100 and 250 make 350 ms, the moment the arc reaches the ground.
    Tick(*item, 250);
    EXPECT_NEAR(item->GetCurrentHeight(), 0.0f, 1e-5f);
    const Platform::Quaternion rest = Platform::QuaternionRotationAxis({0, 1, 0}, Math::kHalfPi);
    EXPECT_NEAR(item->GetCurrentRotation().y, rest.y, 1e-5f);
    EXPECT_NEAR(item->GetCurrentRotation().w, rest.w, 1e-5f);
    // Far past the end the curve would run below the ground, but height and rotation stay at their
    // rest values.
    Tick(*item, 1000);
    EXPECT_FLOAT_EQ(item->GetCurrentHeight(), 0.0f);
    EXPECT_FLOAT_EQ(item->GetCurrentRotation().y, rest.y);
}

TEST_F(ItemDollTest, ItemCulledFromCreationKeepsItsTimeUntilInView)
{
    auto item = Drop(131, 7);
    ASSERT_NE(item, nullptr);
    // Culled before the first tick, so none of the arc has been counted yet.
    item->SetCulled(true);
    Tick(*item, 500);
    EXPECT_FLOAT_EQ(item->GetTime(), 0.0f);
    SFrameDescription frame;
    item->Collect(0, frame);
    EXPECT_TRUE(frame.meshes.empty());
    item->SetCulled(false);
    Tick(*item, 100);
    // Only the 100 ms in view count, not the 600 ms that have passed, so the drop is still seen
    // from its start.
    EXPECT_FLOAT_EQ(item->GetTime(), 0.1f);
}

TEST_F(ItemDollTest, ItemAtTheFogEndDistanceIsNotInView)
{
    PlacedDoubles::RingCamera camera;
    PlacedDoubles::FixedEnvironment environment;
    environment.fogEnd = 100.0f;
    auto item = Drop(132, 7);  // at (6, 8)
    ASSERT_NE(item, nullptr);
    Framework::DollStage::Sketch::Frustum everywhere;
    // Planes with a zero normal and distance 1 give 1 for any point, so the frustum rejects
    // nothing and the fog distance alone decides.
    everywhere.fill({0.0f, 0.0f, 0.0f, 1.0f});
    camera.lookAt = {66.0f, 50.0f, 88.0f};  // 60 and 80 away on the ground: exactly 100
    EXPECT_FALSE(item->IsInside(everywhere, {}));
    // Now 59 and 80 away, about 99.4 on the ground. Counting the camera's height of 50 would give
    // about 111, so this also shows that height is left out.
    camera.lookAt = {65.0f, 50.0f, 88.0f};
    EXPECT_TRUE(item->IsInside(everywhere, {}));
}

TEST_F(ItemDollTest, ItemIsPickedOnItsMeshBoxWhateverTheFlagsAndHasNoGround)
{
    auto item = Drop(133, 7);
    ASSERT_NE(item, nullptr);
    Tick(*item, 400);  // resting at (6, 0, 8), turned a quarter, scale 2
    // Straight down at z 9.5. Unturned, the scaled box would end at z 9, so the ray can hit only
    // if the quarter turn is applied.
    const Framework::Collision::Ray down{0, {6.0f, 10.0f, 9.5f}, {0, -1, 0}};
    Framework::Collision::Hit hit;
    EXPECT_FALSE(item->Pick(down, hit)) << "the mesh is still loading";

    FinishLoads();
    // The box is read after one more tick, once the mesh is there.
    Tick(*item, 16);
    // The sword's x runs along z once turned: its box reaches 2 either side of z 8.
    EXPECT_NEAR(item->GetBox().high.z, 10.0f, 1e-4f);
    for (std::uint32_t flags : {0u, 1u, 2u, 4u}) {
        Framework::Collision::Ray ray = down;
        ray.kind = flags;
        ASSERT_TRUE(item->Pick(ray, hit)) << flags;
        EXPECT_EQ(hit.id, 133u);
        // The top of the box: the sword's 0.5 scaled by 2, on ground at 0.
        EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    }
    // One unit beyond the box's end at z 10.
    EXPECT_FALSE(item->Pick({0, {6.0f, 10.0f, 11.0f}, {0, -1, 0}}, hit));

    float height = 0.0f;
    std::uint32_t kind = 0;
    EXPECT_FALSE(item->IsSolid());
    // Asked at a point under the item's box, where a pick succeeds, and still there is no ground.
    EXPECT_FALSE(item->GetGroundHeight({6.0f, 9.5f}, height));
    EXPECT_FALSE(item->GetGroundMaterial({6.0f, 9.5f}, height, kind));

    SFrameDescription frame;
    item->Collect(0, frame);
    ASSERT_EQ(frame.meshes[0].bodies.size(), 1u);
    const SMeshBody& body = frame.meshes[0].bodies[0];
    EXPECT_EQ(body.shadowMode, 3u);
    EXPECT_TRUE(body.bonePose.empty());
    ASSERT_EQ(body.parts.size(), 1u);
    // Comes from the shape's two-sided field.
    EXPECT_EQ(body.parts[0].twoSided, 1);
    EXPECT_EQ(body.parts[0].lightingDirection, 1);
}

TEST_F(ItemDollTest, ItemRestsOnTheGroundTheFacadeAnswers)
{
    objects.reset();  // the facade brings its own object registry
    Framework::Collision::Facade::Provider facade;
    PlacedDoubles::FlatMap ground(3.0f);
    auto item = Drop(134, 7);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->GetRestHeight(), 3.0f);
    // The arc starts from the ground below the item: 3 plus the 1.008 of its first moment.
    EXPECT_NEAR(item->GetCurrentHeight(), 4.008f, 1e-5f);
    item->Attach();
    EXPECT_TRUE(item->IsAttached());
    ground.height = 1.0f;
    // Refresh asks for the ground again, and the rest height follows from 3 to 1.
    item->Refresh();
    EXPECT_FLOAT_EQ(item->GetRestHeight(), 1.0f);
    // The attached item goes while the facade and the map still exist.
    item.reset();
}

} // namespace ItemDollTesting
