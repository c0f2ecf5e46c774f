// The mesh effect unit (its run against the animation length, the animation position, the keys,
// the mesh it draws and its tail as a mesh trace) and the mesh status unit (the overlay it lays on
// a human owner doll for its run and lifts again, found through the doll registry).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect_played.h"
#include "effect_stage.h"
#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/effect/unit/mesh.h"
#include "module/dollstage/effect/unit/meshstatus.h"
#include "module/dollstage/framedescription.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/math/math_util.h"
#include "platform_fixture.h"
#include "texture_shelf.h"

namespace EffectMeshTesting {

namespace Effect = Framework::DollStage::Effect;
using Effect::Unit::Mesh;
using Effect::Unit::MeshStatus;
using EffectStage::ControlOf;
using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectUnitRecord;

constexpr std::uint32_t kScene = EffectStage::PlayedUnit::kScene;

class EffectMeshTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        stage = std::make_unique<EffectStage::PlayedUnit>();
        stage->owner->statusLog = &statusLog;
        shelf = std::make_unique<TextureShelf>();
        shelf->PutMesh("ring.msh");
        shelf->PutPack("ring.tpk", 2);
        shelf->PutTexture("glow.dds");
    }
    void TearDown() override
    {
        // The units give their meshes back before the shelf goes, and the shelf's meshes post
        // their deletion while the stage's message pool is there.
        stage->reference.reset();
        stage->factory.reset();
        stage->unitFactory.reset();
        shelf.reset();
        stage.reset();
        PlatformTest::TearDown();
    }

    // A mesh of ring.msh and ring.tpk playing its animation over length ms, once or looped.
    static EffectUnitRecord MeshRecord(std::int32_t length, std::int32_t loopCount = 0)
    {
        EffectUnitRecord record;
        record.size = 3.0f;
        record.mesh = "ring.msh";
        record.texturePack = "ring.tpk";
        record.animLength = length;
        record.loopCount = loopCount;
        return record;
    }

    static EffectUnitRecord StatusRecord()
    {
        EffectUnitRecord record;
        record.meshStatus1 = 5;
        record.meshStatusDirection = {0.0f, -1.0f};
        record.meshStatus3 = 2.5f;
        record.meshStatusName = "body";
        record.meshColor = {1.0f, 0.0f, 0.0f};
        record.meshColor4 = 0.5f;
        record.blendType = 0;
        record.backPrint = true;
        record.size = 0.25f;
        record.textureFile = "glow.dds";
        return record;
    }

    std::unique_ptr<EffectStage::PlayedUnit> stage;
    std::unique_ptr<TextureShelf> shelf;
    std::vector<std::string> statusLog; // outlives the doll
};

TEST_F(EffectMeshTest, RunIsTheAnimationLengthUnlessTheControlSetsAnimTime)
{
    // The control's lifetime of 1000 ms in a pass of 2000 does not count without animtime.
    Effect::Provider* instance = stage->Make(Effect::kUnitMesh, ControlOf(1, 0, 500), MeshRecord(300));
    Mesh* mesh = stage->UnitOf<Mesh>(*instance);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(stage->unitFactory->GetPool(Effect::kUnitMesh)->GetCapacity(), 512u);
    instance->Play(1, 0, kScene, 2000);
    EXPECT_EQ(mesh->GetTotal(), 300u);
    EXPECT_TRUE(mesh->Update(300));
    EXPECT_FALSE(mesh->Update(16)) << "nothing left after 300 ms";
    instance->Play(1, 0, kScene, 2000);
    EXPECT_EQ(mesh->GetTotal(), 300u) << "at every start";

    // With animtime 4 the 1000 ms of the control run the animation four times: 250 ms each.
    EffectControl timed = ControlOf(1, 0, 500);
    timed.animTime = 4;
    mesh->Start(timed, 2.0f, 0);
    EXPECT_EQ(mesh->GetTotal(), 1000u);
    EXPECT_EQ(mesh->GetAnimLength(), 250u);
    // A later start without animtime runs the new length.
    mesh->Start(ControlOf(1, 0, 500), 2.0f, 0);
    EXPECT_EQ(mesh->GetTotal(), 250u);
    EXPECT_EQ(mesh->GetRemainingRun(), 250u);
}

TEST_F(EffectMeshTest, AnimationLoopsWithoutALoopCountAndHoldsWithOne)
{
    Effect::Provider* looped = stage->Make(Effect::kUnitMesh, ControlOf(1), MeshRecord(1000, 0));
    Mesh* mesh = stage->UnitOf<Mesh>(*looped);
    EffectControl timed = ControlOf(1);
    timed.animTime = 2; // a run of 2000 ms playing two animations of 1000
    mesh->Start(timed, 2.0f, 0);
    mesh->Update(600);
    EXPECT_NEAR(mesh->GetAnimPosition(), 0.6f, 0.0001f);
    mesh->Update(600);
    EXPECT_FLOAT_EQ(mesh->GetAnimPosition(), 0.0f) << "back to the start once past the end";
    mesh->Update(300);
    EXPECT_NEAR(mesh->GetAnimPosition(), 0.3f, 0.0001f);

    // Played once: over the run of 2000 ms, then held at the last pose.
    EffectUnitRecord once = MeshRecord(1000, 1);
    stage->units->Put("unit", Effect::kUnitMesh).record = once;
    stage->units->descs["unit"].record.unitType = Effect::kUnitMesh;
    Effect::IUnit* made = stage->unitFactory->Create(stage->units->descs["unit"], looped);
    Mesh* held = dynamic_cast<Mesh*>(made);
    ASSERT_NE(held, nullptr);
    held->Start(timed, 2.0f, 0);
    held->Update(1000);
    EXPECT_NEAR(held->GetAnimPosition(), 0.5f, 0.0001f);
    held->Update(999);
    held->Update(500);
    EXPECT_FLOAT_EQ(held->GetAnimPosition(), 1.0f);
    stage->unitFactory->Release(made);
}

TEST_F(EffectMeshTest, MeshDrawsOnceLoadedWithTheKeysLook)
{
    shelf->PutMesh("late.msh", false);
    EffectUnitRecord record = MeshRecord(1000);
    record.mesh = "late.msh";
    EffectControl control = ControlOf(1);
    control.startPosition = {0.0f, 1.0f, 0.0f};
    control.color.SetKeys(false, 1000, {{0, {0.0f, 1.0f, 0.0f}}});
    control.scale.SetKeys(false, 1000, {{0, {2.0f, 2.0f, 2.0f}}});
    control.rotation.SetKeys(false, 1000, {{0, 90.0f}});
    Effect::Provider* instance = stage->Make(Effect::kUnitMesh, control, record);
    Mesh* mesh = stage->UnitOf<Mesh>(*instance);
    instance->Play(0, 0, kScene, 1000);
    stage->Tick(100);
    SFrameDescription frame;
    mesh->Collect(frame);
    EXPECT_TRUE(frame.meshes.empty()) << "the mesh has not loaded";

    shelf->Find("late.msh", TextureShelf::ResourceType::Mesh)->GetStock().bLoaded = 1;
    mesh->Collect(frame);
    ASSERT_EQ(frame.meshes.size(), 1u);
    const SMeshInstance& drawn = frame.meshes[0];
    EXPECT_EQ(drawn.position, (Platform::Vector3{10.0f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(drawn.scale, 3.0f) << "the description's size";
    const Platform::Quaternion turned = Math::RotationFromDirection2D(Math::DirectionFromYaw(mesh->GetRotation()));
    EXPECT_FLOAT_EQ(drawn.rotation.y, turned.y);
    EXPECT_NEAR(mesh->GetRotation(), 1.5708f, 0.001f) << "rotation keys are degrees";
    ASSERT_EQ(drawn.bodies.size(), 1u);
    ASSERT_EQ(drawn.bodies[0].parts.size(), 1u);
    const SMeshPart& part = drawn.bodies[0].parts[0];
    EXPECT_EQ(part.mesh, shelf->Find("late.msh", TextureShelf::ResourceType::Mesh));
    EXPECT_EQ(part.color, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(part.scale, 2.0f) << "the colour factor is the scale's x";
    EXPECT_FLOAT_EQ(drawn.bodies[0].matrix.m[0][0], 2.0f) << "scaled on the owner's axes";
    EXPECT_TRUE(frame.traceMeshes.empty()) << "no tail";

    // A description whose paint cannot be built never draws.
    EffectUnitRecord bare = MeshRecord(1000);
    bare.mesh.clear();
    bare.unitType = Effect::kUnitMesh;
    Framework::ResManager::Resource::Units::EffectUnitDesc desc{"bare", bare};
    Effect::IUnit* unpainted = stage->unitFactory->Create(desc, instance);
    unpainted->Start(control, 1.0f, 0);
    SFrameDescription none;
    unpainted->Collect(none);
    EXPECT_TRUE(none.meshes.empty());
    stage->unitFactory->Release(unpainted);
}

TEST_F(EffectMeshTest, TailIsOneMeshTraceNewestFirst)
{
    EffectUnitRecord record = MeshRecord(1000);
    record.tailStep = 3;
    record.tailValue2 = 100; // a copy each 100 ms
    record.tailValue4 = 400; // fading over 400 ms
    record.tailFlag = true;  // shrinking
    EffectControl control = ControlOf(1);
    control.position.SetKeys(true, 0, {{0, {0.0f, 0.0f, 0.0f}}, {1000, {10.0f, 0.0f, 0.0f}}});
    Effect::Provider* instance = stage->Make(Effect::kUnitMesh, control, record);
    Mesh* mesh = stage->UnitOf<Mesh>(*instance);
    instance->Play(0, 0, kScene, 1000);
    for (int i = 0; i < 4; ++i)
        mesh->Update(100);
    EXPECT_EQ(mesh->GetTail().GetEntries().size(), 3u) << "never more than the count";
    SFrameDescription frame;
    mesh->Collect(frame);
    ASSERT_EQ(frame.traceMeshes.size(), 1u);
    const STraceMeshRecord& trace = frame.traceMeshes[0];
    EXPECT_EQ(trace.mesh, shelf->Find("ring.msh", TextureShelf::ResourceType::Mesh));
    EXPECT_EQ(trace.textures.size(), 2u);
    EXPECT_EQ(trace.twoSided, 1);
    EXPECT_FLOAT_EQ(trace.scale, 3.0f);
    ASSERT_EQ(trace.copies.size(), 3u);
    // Left at 100, 200 and 300 ms and aged since: the newest has faded least; a shrinking copy is
    // scaled by its fade, and its alpha is the unit's faded by it.
    const float fades[] = {0.75f, 0.5f, 0.25f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(trace.copies[i].scale, fades[i]) << i;
        EXPECT_NEAR(trace.copies[i].alpha, fades[i], 0.01f) << i;
    }
    EXPECT_GT(trace.copies[0].world.m[3][0], trace.copies[2].world.m[3][0]) << "placed where each was left";
}

TEST_F(EffectMeshTest, StatusIsLaidOnAHumanDollForItsRun)
{
    EffectControl control = ControlOf(1, 250, 750);
    Effect::Provider* instance = stage->Make(Effect::kUnitMeshStatus, control, StatusRecord());
    MeshStatus* status = stage->UnitOf<MeshStatus>(*instance);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(stage->unitFactory->GetPool(Effect::kUnitMeshStatus)->GetCapacity(), 128u);
    EXPECT_TRUE(status->IsInside({}));

    instance->Play(1, 0, kScene, 2000);
    EXPECT_EQ(statusLog, (std::vector<std::string>{"+5"})) << "laid at the start, before the delay";
    ASSERT_NE(stage->owner->lastStatus, nullptr);
    const auto& laid = *stage->owner->lastStatus;
    EXPECT_EQ(&laid, &status->GetStatus()) << "the unit's own record, shared";
    EXPECT_EQ(laid.id, 5);
    EXPECT_EQ(laid.blend, 0u);
    EXPECT_EQ(laid.backprint, 1);
    EXPECT_EQ(laid.color, Math::PackColor(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(laid.size, 0.25f);
    EXPECT_FLOAT_EQ(laid.directionZ, -1.0f);
    EXPECT_FLOAT_EQ(laid.value, 2.5f);
    EXPECT_EQ(laid.texture, shelf->Find("glow.dds", TextureShelf::ResourceType::Texture));
    EXPECT_EQ(laid.part, "body");
    EXPECT_EQ(status->GetTotal(), 1000u);

    stage->Tick(1400);
    stage->Tick(100);
    EXPECT_FALSE(status->IsFinished());
    EXPECT_EQ(statusLog.size(), 1u);
    stage->Tick(100);
    EXPECT_EQ(statusLog, (std::vector<std::string>{"+5", "-5"})) << "lifted at the update after its end of 1500 ms";
    EXPECT_TRUE(status->IsFinished());

    // Rewound for the next pass it is laid again; Stop lifts it.
    status->Rewind();
    EXPECT_EQ(statusLog.back(), "+5");
    instance->Stop();
    EXPECT_EQ(statusLog.back(), "-5");
    EXPECT_EQ(statusLog.size(), 4u);
}

TEST_F(EffectMeshTest, StatusKeysColourAndSizeTheRecord)
{
    EffectControl control = ControlOf(1);
    control.alpha.SetKeys(false, 1000, {{0, 1.0f}, {999, 0.0f}});
    control.scale.SetKeys(false, 1000, {{0, {4.0f, 1.0f, 1.0f}}});
    Effect::Provider* instance = stage->Make(Effect::kUnitMeshStatus, control, StatusRecord());
    MeshStatus* status = stage->UnitOf<MeshStatus>(*instance);
    instance->Play(1, 0, kScene, 1000);
    EXPECT_EQ(status->GetStatus().color, 0xFFFF0000u) << "the description's colour with the alpha key";
    EXPECT_FLOAT_EQ(status->GetStatus().size, 4.0f);
    stage->Tick(500);
    EXPECT_NEAR(static_cast<double>(status->GetStatus().color >> 24), 128.0, 1.0);
}

TEST_F(EffectMeshTest, StatusLeavesOtherDollsAloneAndAGoneDollUntouched)
{
    // On a doll that is not human the unit only runs its time.
    stage->owner->dollClass = Framework::DollStage::DollClass::Field;
    Effect::Provider* instance = stage->Make(Effect::kUnitMeshStatus, ControlOf(1, 0, 500), StatusRecord());
    MeshStatus* status = stage->UnitOf<MeshStatus>(*instance);
    instance->Play(1, 0, kScene, 1000);
    stage->Tick(400);
    stage->Tick(200);
    EXPECT_FALSE(status->IsFinished());
    stage->Tick(16);
    EXPECT_TRUE(status->IsFinished()) << "past its end of 500 ms";
    EXPECT_TRUE(statusLog.empty());
    stage->factory->Unregister(EffectStage::PlayedUnit::kId);
    EXPECT_TRUE(statusLog.empty());

    // The instance going lifts the status from a human doll.
    stage->owner->dollClass = Framework::DollStage::DollClass::Human;
    instance = stage->Make(Effect::kUnitMeshStatus, ControlOf(1, 0, 500), StatusRecord());
    instance->Play(1, 0, kScene, 1000);
    stage->factory->Unregister(EffectStage::PlayedUnit::kId);
    EXPECT_EQ(statusLog, (std::vector<std::string>{"+5", "-5"}));

    // A doll destroyed first is never touched again.
    instance = stage->Make(Effect::kUnitMeshStatus, ControlOf(1, 0, 500), StatusRecord());
    instance->Play(1, 0, kScene, 1000);
    EXPECT_EQ(statusLog.size(), 3u);
    stage->dolls->Destroy(EffectStage::PlayedUnit::kDoll);
    stage->factory->Unregister(EffectStage::PlayedUnit::kId);
    EXPECT_EQ(statusLog.size(), 3u);
}

} // namespace EffectMeshTesting
