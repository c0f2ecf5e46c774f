// The position, field and editor dolls through the doll factory's strategies: the flight and its
// reports, a placed object standing on the map with its SimpleObject's values, box, animation,
// fade and picks, and the editor's form with its display switch and animation commands.

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "mesh_file.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/factory.h"
#include "module/dollstage/doll/linked.h"
#include "module/dollstage/doll/placed.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/notifymsg.h"
#include "module/resmanager/queue.h"
#include "module/resmanager/resource.h"
#include "placed_doubles.h"
#include "doll_skeleton.h"
#include "skeleton_file.h"

namespace PlacedDollTesting {

using Framework::DollStage::DollClass;
using Framework::DollStage::IDoll;
using Framework::DollStage::Doll::Editor;
using Framework::DollStage::Doll::Field;
using Framework::DollStage::Doll::Position;
using Framework::ResManager::IResource;
using Platform::Vector3;
namespace Doll = Framework::DollStage::Doll;
namespace Linked = Framework::DollStage::Doll::Linked;

// A render part over the box low..high: a quad across its middle z, facing -z.
Writers::MeshPart FacePart(const Vector3& low, const Vector3& high)
{
    const float z = (low.z + high.z) * 0.5f;
    Writers::MeshPart part;
    // The four corners share the middle z, so for low z -1 and high z 1 the quad lies at z 0. A
    // doll placed at z 20 then has its drawn face at z 20, and the pick tests rely on that.
    part.vertices = {{{low.x, low.y, z}}, {{high.x, low.y, z}}, {{low.x, high.y, z}}, {{high.x, high.y, z}}};
    part.triangles = {0, 2, 1, 1, 2, 3};
    // The part's box spans the whole box.
    part.vertices.push_back({{low.x, low.y, low.z}});
    // No triangle uses vertices 4 and 5. They stretch the bounds to both corners without adding a
    // surface that a ray could hit, which lets a test tell a box hit from a triangle hit.
    part.vertices.push_back({{high.x, high.y, high.z}});
    return part;
}

// Each test makes dolls from the small SimpleObject files written in SetUp, drives them with time
// messages and reads back the getters, the collected frame or the posted reports. Dolls come
// either from the factory, where the test owns them, or from a reference registry that keeps them.
class PlacedDollTest : public PlacedDoubles::PlacedTest {
protected:
    void SetUp() override
    {
        // The base goes first because the files below are written through its data fixture, and
        // dolls need its message pool, clock and registries.
        PlacedTest::SetUp();
        // "rock.msh": drawn over (-1, 0, -1)..(1, 2, 1); its ground part reaches out to x, z of 3 at y 2.
        Writers::MeshSkin ground{Linked::kGroundPart, {{-3, 2, -3}, {3, 2, -3}, {3, 2, 3}, {-3, 2, 3}}, {0, 2, 1, 0, 3, 2}};
        // Placed by PlacedAt, scale 2 turns the drawn x range -1 to 1 into 8 to 12, while the
        // ground part spans 4 to 16. Points between the two ranges show which shape a query goes
        // by.
        data->Write("Mesh/rock.msh", Writers::MeshOf({FacePart({-1, 0, -1}, {1, 2, 1})}, {ground}));
        data->Write("TexturePack/rock.tpack", "");
        data->Write("Bone/three.bone", Writers::SkeletonOf(TestFiles::ThreeBoneSkeleton()));
        data->Write("Anim/three.ani", TestFiles::ThreeBoneAnimation());
        // The field test reads these values back: shadow 1 as the instance's kind and the box
        // colour, material 7 as the ground kind, nofog as the fog exemption, and uvanim as scroll
        // direction (0.5, -1) with speed 2.
        data->Write("rock.sobj", "mesh rock.msh\ntexpack rock.tpack\nshadow 1\nmeshtype rock\ntransparent 1\n"
                                 "material 7\nnofog 1\nuvanim 0.5 -1 2\ntwoside 1\n");
        // The number after the animation name is its length in seconds, so a tick of 2000 ms is
        // one whole length. The next file gives a length of 0 for the edge case.
        data->Write("tree.sobj", "mesh rock.msh\nskeleton three.bone\nanimation three.ani 2\nshadow 2\nmeshtype tree\n");
        data->Write("still.sobj", "mesh rock.msh\nskeleton three.bone\nanimation three.ani 0\n");
        // Transparent 2 is there to show that a value other than 1 does not allow see-through, and
        // shadow 3 that a value other than 1 and 2 gets the fallback box colour.
        data->Write("wall.sobj", "mesh rock.msh\ntransparent 2\nshadow 3\n");
        factory = std::make_unique<Doll::Factory::Provider>();
    }
    void TearDown() override
    {
        // The factory goes before the resources, and both go before the base tears down, since
        // Release is called through the repository instance, which must still be set.
        factory.reset();
        for (IResource* unit : held)
            IResource::IRepository::ms_pInstance->Release(unit);
        PlacedTest::TearDown();
    }

    // Loads the SimpleObject of the name now, so that a request finds it loaded; held to the end.
    void Preload(const std::string& name)
    {
        IResource* unit = IResource::IRepository::ms_pInstance->Load({name, Framework::ResManager::ResourceType::SimpleObject});
        // A failed ASSERT leaves this helper but not the calling test. It also keeps a null
        // pointer out of the list that TearDown releases.
        ASSERT_NE(unit, nullptr) << name;
        held.push_back(unit);
    }

    // The create message of a placed object at (10, 20), 0.5 above the ground, scale 2.
    static std::unique_ptr<CCreateEditorDollMsg> PlacedAt(std::uint32_t id, const std::string& name,
                                                          std::int32_t type = CCreateEditorDollMsg::kFieldDoll)
    {
        auto create = std::make_unique<CCreateEditorDollMsg>(id);
        create->m_strObjectName = name;
        // The two position values are ground x and z. The doll's world height is the map's ground
        // plus m_fHeight: over ground at 3 it stands at 3.5.
        create->m_fPosition[0] = 10.0f;
        create->m_fPosition[1] = 20.0f;
        create->m_fHeight = 0.5f;
        create->m_fScale = 2.0f;
        create->m_nDollType = type;
        return create;
    }

    template <typename Doll>
    std::unique_ptr<Doll> Make(const std::unique_ptr<CCreateEditorDollMsg>& create)
    {
        // The pointer is dereferenced unchecked, so it must not be null. The message stays with
        // the caller.
        return Make<Doll>(*create);
    }
    template <typename Doll>
    std::unique_ptr<Doll> Make(const ICreateDollMsg& create)
    {
        // Create hands over a raw pointer that the caller must own. A doll of another class is
        // deleted here and comes back as null, so a test cannot tell it from no doll at all; for
        // that, call the factory directly.
        IDoll* made = factory->Create(&create);
        auto* typed = dynamic_cast<Doll*>(made);
        if (typed == nullptr)
            delete made;
        return std::unique_ptr<Doll>(typed);
    }

    static void Tick(IDoll& doll, std::uint32_t elapsed, std::uint32_t gameTime = 0)
    {
        // The first value is the elapsed milliseconds, which drive animations, and the second the
        // game time, which drives flights. The expected false means that a doll never claims the
        // tick for itself.
        CTimeMsg tick(elapsed, gameTime, 0);
        EXPECT_FALSE(doll.OnMessage(&tick));
    }

    std::unique_ptr<Doll::Factory::Provider> factory;
    std::vector<IResource*> held;
};

// ---- Position doll ----

TEST_F(PlacedDollTest, FlyObjectEndingAtItsStartArrivesOnTheFirstTickAndReportsThereOnce)
{
    // The flight counts from the clock's time at creation, so the clock has to be set before the
    // doll is made.
    clock->Set(5000);
    CCreateFlyObjectDollMsg create(70);
    create.m_fFrom[0] = 4.0f;
    create.m_fFrom[1] = 1.5f;
    create.m_fFrom[2] = 6.0f;
    // With start and target equal the flight has no length, so the first tick must already arrive
    // although the speed is not zero.
    std::copy(create.m_fFrom, create.m_fFrom + 3, create.m_fTo);
    create.m_fDirection[0] = 1.0f;
    create.m_fSpeed = 10.0f;
    auto doll = Make<Position>(create);
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->GetClass(), DollClass::Position);
    EXPECT_TRUE(kernel->PostedOf<CNotifyDollInfoMsg>().empty()) << "nothing reported at creation";

    Tick(*doll, 16, 5016);
    EXPECT_TRUE(doll->HasArrived());
    const auto reports = kernel->PostedOf<CNotifyDollInfoMsg>();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->m_dwID, 70u);
    EXPECT_FLOAT_EQ(reports[0]->m_Position.x, 4.0f);
    // The reported position is two-dimensional: its y carries the world z of 6, and the world y of
    // 1.5 travels in m_fHeight.
    EXPECT_FLOAT_EQ(reports[0]->m_Position.y, 6.0f);
    EXPECT_FLOAT_EQ(reports[0]->m_fHeight, 1.5f);
    Tick(*doll, 16, 5032);
    // The later tick adds no report, as arrival ends the reporting.
    EXPECT_EQ(kernel->PostedOf<CNotifyDollInfoMsg>().size(), 1u);
}

// Positions follow the game time since creation, not the sum of the elapsed values. At 1300 the
// doll is 0.3 s under way and at x 6, where two ticks of 100 ms elapsed would put it at 4.
TEST_F(PlacedDollTest, FlyObjectReportsEveryTickWhileFlyingAndNothingAfter)
{
    clock->Set(1000);
    CCreateFlyObjectDollMsg create(71);
    create.m_fFrom[1] = 2.0f;
    create.m_fTo[0] = 10.0f;
    create.m_fTo[1] = 2.0f;
    create.m_fDirection[0] = 1.0f;
    create.m_fSpeed = 20.0f;  // arrives after 0.5 s
    auto doll = Make<Position>(create);
    ASSERT_NE(doll, nullptr);
    // Attaching enters the doll in the collision object registry under its id. Detaching at the
    // end removes it while the doll still exists.
    doll->Attach();
    EXPECT_NE(objects->Find(71), nullptr);

    // The flight ends at 1500. The tick at 1600 would reach x 12 but is held at the target 10 and
    // still reported, and the tick at 1700 reports nothing, which leaves three reports for four
    // ticks.
    for (std::uint32_t now : {1100u, 1300u, 1600u, 1700u})
        Tick(*doll, 100, now);
    const auto reports = kernel->PostedOf<CNotifyDollInfoMsg>();
    ASSERT_EQ(reports.size(), 3u);
    const float xs[] = {2.0f, 6.0f, 10.0f};
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(reports[i]->m_Position.x, xs[i]);
        EXPECT_FLOAT_EQ(reports[i]->m_Direction.x, 1.0f);
        EXPECT_FLOAT_EQ(reports[i]->m_Direction.y, 0.0f);
        // The velocity is reported as zero even in the middle of the flight; only position and
        // direction describe the movement.
        EXPECT_FLOAT_EQ(reports[i]->m_Velocity.x, 0.0f);
        EXPECT_FLOAT_EQ(reports[i]->m_Velocity.y, 0.0f);
        EXPECT_FLOAT_EQ(reports[i]->m_fHeight, 2.0f);
        EXPECT_FLOAT_EQ(reports[i]->m_fReserved, 1.0f);
    }

    // An invisible box: its oriented box alone is drawn, around the position; no collision answers.
    SFrameDescription frame;
    doll->Collect(0, frame);
    EXPECT_TRUE(frame.meshes.empty());
    ASSERT_EQ(frame.boxes.size(), 1u);
    EXPECT_FLOAT_EQ(frame.boxes[0].center.x, 10.0f);
    EXPECT_FLOAT_EQ(frame.boxes[0].halfExtents.y, 0.5f);
    EXPECT_EQ(frame.boxes[0].color, 0x90E0E0E0u);
    float height = 0.0f;
    EXPECT_FALSE(doll->GetGroundHeight({10.0f, 0.0f}, height));
    Framework::Collision::Hit hit;
    EXPECT_FALSE(doll->Pick({2, {10.0f, 5.0f, 0.0f}, {0, -1, 0}}, hit));
    doll->Detach();
    EXPECT_EQ(objects->Find(71), nullptr);
}

// ---- Field doll ----

TEST_F(PlacedDollTest, EditorMessageMakesAFieldOrAnEditorDollByTypeAndNoneWithoutItsObject)
{
    Preload("rock.sobj");
    EXPECT_NE(Make<Field>(PlacedAt(80, "rock.sobj")), nullptr);
    EXPECT_NE(Make<Editor>(PlacedAt(81, "rock.sobj", CCreateEditorDollMsg::kEditorDoll)), nullptr);
    // Refused are a type that is neither field nor editor, an empty name for either kind, and an
    // editor doll whose object cannot be found. A field doll whose object is merely not loaded yet
    // is still made, as a later test shows.
    const std::unique_ptr<CCreateEditorDollMsg> none[] = {PlacedAt(82, "rock.sobj", 2), PlacedAt(83, ""),
                                                         PlacedAt(84, "", CCreateEditorDollMsg::kEditorDoll),
                                                         PlacedAt(85, "missing.sobj", CCreateEditorDollMsg::kEditorDoll)};
    for (const auto& create : none)
        EXPECT_EQ(factory->Create(create.get()), nullptr) << create->GetDollId();
}

TEST_F(PlacedDollTest, FieldDollStandsOnTheMapWithItsObjectsValuesAndBox)
{
    // The map and the environment register themselves when constructed. They are declared before
    // the doll so that they exist while it is placed and are destroyed after it.
    PlacedDoubles::FlatMap ground(3.0f);
    PlacedDoubles::FixedEnvironment environment;
    // Key 3 belongs to meshtype rock and key 2 to tree. The second entry makes the radius check
    // fail if the wrong key is looked up.
    environment.values = {{3, 40.0f}, {2, 25.0f}};
    Preload("rock.sobj");
    auto doll = Make<Field>(PlacedAt(90, "rock.sobj"));
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->GetClass(), DollClass::Field);
    EXPECT_TRUE(doll->HasValues());
    EXPECT_FLOAT_EQ(doll->GetWorldY(), 3.5f);
    EXPECT_FLOAT_EQ(doll->GetCullRadius(), 40.0f) << "the value of meshtype rock";
    EXPECT_TRUE(doll->IsSolid());

    // The unit box joined with the mesh's (-1, 0, -1)..(1, 2, 1), scaled by 2 and moved to (10, 3.5, 20).
    const Math::Box& box = doll->GetBox();
    EXPECT_FLOAT_EQ(box.low.x, 8.0f);
    // The unit box reaches down to -0.5, below the mesh's 0, so the low edge is 3.5 - 0.5 * 2 =
    // 2.5. The high edge comes from the mesh: 3.5 + 2 * 2 = 7.5.
    EXPECT_FLOAT_EQ(box.low.y, 2.5f);
    EXPECT_FLOAT_EQ(box.high.y, 7.5f);
    EXPECT_FLOAT_EQ(box.high.z, 22.0f);
    EXPECT_EQ(doll->GetOrientedBox().color, 0x9090FF90u);
    Framework::Collision::IObject::Bounds cells;
    doll->GetCellRect(cells);
    EXPECT_EQ(cells.x0, 8);
    EXPECT_EQ(cells.y0, 18);
    // The box runs over x 8 to 12 and z 18 to 22, and the upper cell bounds come out one higher,
    // at 13 and 23.
    EXPECT_EQ(cells.x1, 13);
    EXPECT_EQ(cells.y1, 23);

    SFrameDescription frame;
    doll->Collect(0, frame);
    ASSERT_EQ(frame.meshes.size(), 1u);
    const SMeshInstance& instance = frame.meshes[0];
    EXPECT_FLOAT_EQ(instance.position.y, 3.5f);
    EXPECT_FLOAT_EQ(instance.scale, 2.0f);
    EXPECT_EQ(instance.kind, 1u) << "the shadow value";
    EXPECT_EQ(instance.meshType, 3) << "meshtype rock";
    EXPECT_EQ(instance.fogExempt, 1u);
    EXPECT_FLOAT_EQ(instance.scrollDirection.x, 0.5f);
    EXPECT_FLOAT_EQ(instance.scrollSpeed, 2.0f);
    EXPECT_EQ(instance.isStatic, 1) << "no animation";
    ASSERT_EQ(instance.bodies.size(), 1u);
    EXPECT_EQ(instance.bodies[0].shadowMode, 3u);
    ASSERT_EQ(instance.bodies[0].parts.size(), 1u);
    EXPECT_NE(instance.bodies[0].parts[0].mesh, nullptr);
    EXPECT_EQ(instance.bodies[0].parts[0].twoSided, 1);
    ASSERT_EQ(frame.boxes.size(), 1u);

    // Ground: a ray from above the box down through the ground part, with the object's material.
    float height = 0.0f;
    // The ground part's y of 2 gives 3.5 + 2 * 2 = 7.5. At x 14.5 below, the point is still over
    // the ground part, which reaches x 16, but already off the box, which ends at 12.
    ASSERT_TRUE(doll->GetGroundHeight({10.0f, 20.0f}, height));
    EXPECT_FLOAT_EQ(height, 7.5f);
    std::uint32_t kind = 0;
    height = 0.0f;
    ASSERT_TRUE(doll->GetGroundMaterial({11.0f, 21.0f}, height, kind));
    EXPECT_FLOAT_EQ(height, 7.5f);
    EXPECT_EQ(kind, 7u);
    // The ground part reaches beyond the box, but a ray must hit the box first.
    EXPECT_FALSE(doll->GetGroundHeight({14.5f, 20.0f}, height));
    // Picking is off for field dolls.
    Framework::Collision::Hit hit;
    // This ray would cross the drawn quad at z 20, whose heights run from 3.5 to 7.5, so a miss
    // can be put down to the doll's class and not to the aim.
    EXPECT_FALSE(doll->Pick({Linked::kTestPicking, {10.0f, 5.0f, 0.0f}, {0, 0, 1}}, hit));

    ground.height = 1.0f;
    // Refresh takes the ground height anew and rebuilds the box from it: 1 + 0.5 gives 1.5, and
    // the top becomes 1.5 + 4 = 5.5.
    doll->Refresh();
    EXPECT_FLOAT_EQ(doll->GetWorldY(), 1.5f);
    EXPECT_FLOAT_EQ(doll->GetBox().high.y, 5.5f);
}

TEST_F(PlacedDollTest, BoxColoursFollowTheShadowValue)
{
    EXPECT_EQ(Doll::Placed::BoxColorOf(1), 0x9090FF90u);
    EXPECT_EQ(Doll::Placed::BoxColorOf(2), 0x90FF9090u);
    for (std::int32_t other : {0, 3, -1})
        EXPECT_EQ(Doll::Placed::BoxColorOf(other), 0x90E0E0E0u);
}

// Nothing is preloaded, so creation can do no more than queue the request. Until the object's
// values are there, the doll adds neither a mesh nor a box to a frame.
TEST_F(PlacedDollTest, FieldDollWaitsForItsRequestedObjectBeforeItDraws)
{
    auto doll = Make<Field>(PlacedAt(91, "rock.sobj"));
    ASSERT_NE(doll, nullptr) << "the request is queued";
    EXPECT_FALSE(doll->HasValues());
    SFrameDescription frame;
    doll->Collect(0, frame);
    EXPECT_TRUE(frame.meshes.empty());
    EXPECT_TRUE(frame.boxes.empty());

    // The load needs a number of queue passes, and a fixed count keeps the test from hanging if it
    // never completes. The tick that follows gives the doll the chance to take up the loaded
    // object.
    for (int round = 0; round < 20; ++round)
        Framework::ResManager::IQueue::ms_pInstance->Process();
    Tick(*doll, 10);
    EXPECT_TRUE(doll->HasValues());
    doll->Collect(0, frame);
    EXPECT_EQ(frame.meshes.size(), 1u);
    EXPECT_TRUE(doll->IsReady());
}

TEST_F(PlacedDollTest, FieldAnimationWrapsAndRestartsWhenFarBehind)
{
    Preload("tree.sobj");
    auto doll = Make<Field>(PlacedAt(92, "tree.sobj"));
    ASSERT_NE(doll, nullptr);
    ASSERT_NE(doll->GetAnimateSystem(), nullptr);
    // A field doll starts at an arbitrary point within the first length, so the checks below are
    // relative to this value or test a range.
    const float start = doll->GetAnimationTime();
    EXPECT_GE(start, 0.0f);
    EXPECT_LT(start, 2.0f);

    Tick(*doll, 2000);  // one length on: wraps to where it was
    EXPECT_NEAR(doll->GetAnimationTime(), start, 1e-4f);
    Tick(*doll, 500);
    // From a start of 1.7 the time would reach 2.2, past the length of 2, and wraps to 0.2, which
    // is start - 1.5. From a start of 1.0 it simply becomes 1.5.
    EXPECT_NEAR(doll->GetAnimationTime(), start + 0.5f >= 2.0f ? start - 1.5f : start + 0.5f, 1e-4f);
    Tick(*doll, 9000);  // far behind: starts again somewhere in the first length
    EXPECT_GE(doll->GetAnimationTime(), 0.0f);
    EXPECT_LT(doll->GetAnimationTime(), 2.0f);
    EXPECT_FALSE(doll->GetAnimateSystem()->GetBoneMatrices().empty());

    // Culled, it stands still.
    const float culledAt = doll->GetAnimationTime();
    doll->SetCulled(true);
    Tick(*doll, 300);
    // The 300 ms tick leaves the time untouched while the doll is culled.
    EXPECT_FLOAT_EQ(doll->GetAnimationTime(), culledAt);
    doll->SetCulled(false);

    SFrameDescription frame;
    doll->Collect(0, frame);
    ASSERT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(frame.meshes[0].isStatic, 0);
    EXPECT_FALSE(frame.meshes[0].bodies[0].bonePose.empty());
    EXPECT_EQ(frame.boxes[0].color, 0x90FF9090u);
}

// With a length of 0 there is nothing to wrap within, so the time stays at 0 through any tick. The
// bone matrices must be filled all the same, or the skinned mesh would have no pose.
TEST_F(PlacedDollTest, AnimationOfNoLengthHoldsItsFirstPose)
{
    Preload("still.sobj");
    auto doll = Make<Field>(PlacedAt(95, "still.sobj"));
    ASSERT_NE(doll, nullptr);
    ASSERT_NE(doll->GetAnimateSystem(), nullptr);
    EXPECT_FLOAT_EQ(doll->GetAnimationTime(), 0.0f);
    Tick(*doll, 700);
    EXPECT_FLOAT_EQ(doll->GetAnimationTime(), 0.0f);
    EXPECT_FALSE(doll->GetAnimateSystem()->GetBoneMatrices().empty());
}

// Opacity moves by 255 a second towards a target: 255 normally, 40 when see-through, 0 beyond the
// fade distance. One gap between frames counts for at most a second, and a step never passes its
// target.
TEST_F(PlacedDollTest, FieldDollFadesByAtMostAFullStepASecondAndSettlesSeeThroughAt40)
{
    PlacedDoubles::RingCamera camera;
    PlacedDoubles::FixedEnvironment environment;
    environment.values = {{3, 30.0f}};
    Preload("rock.sobj");
    clock->Set(10000);
    auto doll = Make<Field>(PlacedAt(93, "rock.sobj"));
    ASSERT_NE(doll, nullptr);
    camera.lookAt = {10.0f, 0.0f, 20.0f};
    camera.cullDistance = 100.0f;

    // Each call advances the fade by the time since the previous frame, so the calls depend on
    // their order and on rising times.
    const auto frameAt = [&](std::uint32_t now) {
        clock->Set(now);
        SFrameDescription frame;
        doll->Collect(0, frame);
        EXPECT_EQ(frame.meshes.size(), 1u);
        // EXPECT does not stop the test, so a frame without meshes yields a blank instance here
        // instead of an index past the end.
        return frame.meshes.empty() ? SMeshInstance{} : frame.meshes[0];
    };
    SMeshInstance instance = frameAt(10100);
    EXPECT_EQ(instance.fadeAlpha, 255);
    EXPECT_EQ(instance.late, 0) << "opaque";

    doll->SetSeeThrough(1);
    EXPECT_TRUE(doll->IsSeeThrough());
    instance = frameAt(10200);  // 100 ms: 25 steps
    // A tenth of a second gives 25.5, cut to 25, hence 255 - 25 = 230.
    EXPECT_EQ(instance.fadeAlpha, 230);
    EXPECT_EQ(instance.late, 1);
    instance = frameAt(15200);  // a long pause counts as one second
    EXPECT_EQ(instance.fadeAlpha, 40);
    instance = frameAt(16200);
    EXPECT_EQ(instance.fadeAlpha, 40) << "settled";

    // Beyond the cull radius + 5 it fades out, then comes back up to 40 from below.
    camera.lookAt = {80.0f, 0.0f, 20.0f};  // 70 away: beyond 100 - (30 + 5), not beyond 100 - 30
    instance = frameAt(16300);
    // Distance overrides the see-through level: 40 - 25 = 15, and the next frame stops at 0
    // instead of going below. The mesh is still collected at opacity 0.
    EXPECT_EQ(instance.fadeAlpha, 15);
    instance = frameAt(16400);
    EXPECT_EQ(instance.fadeAlpha, 0);
    EXPECT_EQ(instance.late, 1);
    camera.lookAt = {10.0f, 0.0f, 20.0f};
    instance = frameAt(16500);
    EXPECT_EQ(instance.fadeAlpha, 25);
    instance = frameAt(17500);
    // See-through is still on, so a full second's step from 25 ends at 40 and not at 255.
    EXPECT_EQ(instance.fadeAlpha, 40);

    doll->SetSeeThrough(0);
    instance = frameAt(18500);
    EXPECT_EQ(instance.fadeAlpha, 255);
    EXPECT_EQ(instance.late, 0);

    // Beyond the cull radius itself the object is not in view.
    camera.lookAt = {85.0f, 0.0f, 20.0f};
    Framework::DollStage::Sketch::Frustum everywhere;
    // A plane with a zero normal and distance 1 evaluates to 1 at any point, so this frustum
    // excludes nothing and the answer depends on the distance alone. The doll is 75 away, and 100
    // - 30 leaves 70.
    everywhere.fill({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(doll->IsInside(everywhere, {}));
    camera.lookAt = {10.0f, 0.0f, 20.0f};
    EXPECT_TRUE(doll->IsInside(everywhere, {}));
}

// The request is ignored, not stored as a state: IsSeeThrough stays false right after the call.
TEST_F(PlacedDollTest, OnlyAnObjectOfTransparentOneTurnsSeeThrough)
{
    Preload("wall.sobj");
    auto doll = Make<Field>(PlacedAt(94, "wall.sobj"));
    ASSERT_NE(doll, nullptr);
    doll->SetSeeThrough(1);
    EXPECT_FALSE(doll->IsSeeThrough());
    EXPECT_EQ(doll->GetOrientedBox().color, 0x90E0E0E0u);
}

// ---- Editor doll ----

TEST_F(PlacedDollTest, HiddenEditorDollIsNeitherDrawnNorHitButKeepsAnimating)
{
    // The registry owns the dolls it creates, so the pointer from Find is borrowed and lasts as
    // long as the doll stays registered.
    Doll::Reference::Provider registry;
    // Nothing is preloaded and no queue is run, yet the doll can be hit at once: an editor doll
    // has its object from creation, unlike a field doll.
    ASSERT_TRUE(registry.CreateDoll(PlacedAt(100, "tree.sobj", CCreateEditorDollMsg::kEditorDoll).get()));
    auto* doll = dynamic_cast<Editor*>(registry.Find(100));
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->GetClass(), DollClass::Editor);
    EXPECT_FLOAT_EQ(doll->GetAnimationTime(), 0.0f) << "an editor's animation starts at 0";

    // Triangle-exact: the face quad at z 20 is hit, the box beside it is not.
    const Framework::Collision::Ray onFace{Linked::kTestPicking, {10.0f, 2.5f, 0.0f}, {0, 0, 1}};
    Framework::Collision::Hit hit;
    ASSERT_TRUE(doll->Pick(onFace, hit));
    EXPECT_EQ(hit.id, 100u);
    // The box already starts at z 18, so a hit at 20 shows that the triangles were tested and not
    // the bounds.
    EXPECT_FLOAT_EQ(hit.point.z, 20.0f);

    CDollGroupVisibleMsg hide(0);
    // Route returns false although the doll obeys, since the message is meant for the whole group
    // and must not end at one doll.
    EXPECT_FALSE(registry.Route(&hide)) << "the display message is not taken";
    EXPECT_FALSE(doll->IsShown());
    EXPECT_FALSE(doll->Pick(onFace, hit));
    SFrameDescription frame;
    doll->Collect(0, frame);
    EXPECT_TRUE(frame.meshes.empty());
    CTimeMsg tick(500, 0, 0);
    registry.Route(&tick);
    // Hiding affects drawing and picking, not time: 500 ms still moves the animation to 0.5.
    EXPECT_FLOAT_EQ(doll->GetAnimationTime(), 0.5f);

    CDollGroupVisibleMsg show(1);
    registry.Route(&show);
    doll->Collect(0, frame);
    ASSERT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(frame.meshes[0].fadeAlpha, 255);
    EXPECT_EQ(frame.meshes[0].isStatic, 0);
    EXPECT_EQ(frame.meshes[0].meshType, 2) << "meshtype tree";
}

// Commands travel in a batch addressed to one doll id. Route answers true when that doll takes the
// batch, and false when no doll has the id.
TEST_F(PlacedDollTest, EditorAnimationCommandsStartAndStopIt)
{
    Doll::Reference::Provider registry;
    ASSERT_TRUE(registry.CreateDoll(PlacedAt(101, "tree.sobj", CCreateEditorDollMsg::kEditorDoll).get()));
    auto* doll = dynamic_cast<Editor*>(registry.Find(101));
    ASSERT_NE(doll, nullptr);

    CDollCommandMsg stop(101);
    stop.Add(std::make_unique<TDoll::CStopAnimationCmd>());
    EXPECT_TRUE(registry.Route(&stop));
    EXPECT_FALSE(doll->IsAnimating());
    CTimeMsg tick(500, 0, 0);
    registry.Route(&tick);
    EXPECT_FLOAT_EQ(doll->GetAnimationTime(), 0.0f);

    CDollCommandMsg start(101);
    start.Add(std::make_unique<TDoll::CAnimationCmd>());
    EXPECT_TRUE(registry.Route(&start));
    EXPECT_TRUE(doll->IsAnimating());
    registry.Route(&tick);
    EXPECT_FLOAT_EQ(doll->GetAnimationTime(), 0.5f);
    // Past two lengths an editor's animation starts again at 0.
    CTimeMsg longTick(4000, 0, 0);
    // The time would become 0.5 + 4 = 4.5, beyond two lengths of 2, so it is reset instead of
    // wrapped to 0.5.
    registry.Route(&longTick);
    EXPECT_FLOAT_EQ(doll->GetAnimationTime(), 0.0f);

    CDollCommandMsg other(999);
    other.Add(std::make_unique<TDoll::CStopAnimationCmd>());
    EXPECT_FALSE(registry.Route(&other)) << "a batch for another doll";
    EXPECT_TRUE(doll->IsAnimating());
}

} // namespace PlacedDollTesting
