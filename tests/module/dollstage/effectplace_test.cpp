// Where an effect instance puts its units and how it is drawn: the owner doll's transform with
// its lifts and bones, the stand, actor, place and flight modes, a hidden or vanished doll, line
// effects with a unit per line point, and the instance as a render unit of the effects group.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "effect_stage.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/reference.h"
#include "module/dollstage/effect/factory.h"
#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/reference.h"
#include "module/dollstage/effect/unit/decal.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/effect/unit/sprite.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/dollstage/sketch.h"
#include "module/resmanager/resource/boneid.h"
#include "module/system/math/math_util.h"
#include "module/system/message/message.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "texture_shelf.h"

namespace EffectPlaceTesting {

namespace Effect = Framework::DollStage::Effect;
namespace EffectMsg = Framework::DollStage::Message::Effect;
using EffectStage::ControlOf;
using EffectStage::OwnerDoll;
using Framework::ResManager::IResource;

constexpr std::uint32_t kDoll = 0x40;
constexpr std::uint32_t kTarget = 0x41;
constexpr std::uint32_t kSpriteEffect = 0x00030001; // one sprite, unit 1
constexpr std::uint32_t kDecalEffect = 0x00030002;  // one decal with rotation keys, unit 2
constexpr std::uint32_t kScene = 1;

// Compares each component with a tolerance of 0.0001, since positions that went through several
// matrix products need not match bit for bit.
bool Near(const Platform::Vector3& a, const Platform::Vector3& b)
{
    return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f && std::fabs(a.z - b.z) < 0.0001f;
}

// Builds the effect factories, the registries they look things up in and two owner dolls, and
// drives the instances directly through the reference. Messages the instances send end up in the
// recording kernel, where the tests count them.
class EffectPlaceTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        messages = std::make_unique<Framework::System::Message::Allocator>();
        kernel = std::make_unique<RecordingKernel>();
        boneIds = std::make_unique<Framework::ResManager::Resource::BoneID>();
        book = std::make_unique<Framework::DollStage::Sketch::CSketchBook>();
        dolls = std::make_unique<Framework::DollStage::Doll::Reference::Provider>();
        scenes = std::make_unique<EffectStage::SceneTable>();
        units = std::make_unique<EffectStage::UnitTable>();
        shelf = std::make_unique<TextureShelf>();
        unitFactory = std::make_unique<Effect::Unit::Factory>();
        factory = std::make_unique<Effect::Factory>();
        reference = std::make_unique<Effect::Reference>();
        // The bone ids are looked up by name here, after the bone id table has been made above.
        top = IResource::IBoneID::IdOf("top");
        center = IResource::IBoneID::IdOf("center");
        hand = IResource::IBoneID::IdOf("hand");
        shelf->PutTexture("spark.dds");
        units->Put("spark", Effect::kUnitSprite).record.textureFile = "spark.dds";
        units->Put("mark", Effect::kUnitDecal).record.textureFile = "spark.dds";
        // The unit number 1 ties the scene's unit to its control, and the same number forms the
        // upper half of the key that FindUnit takes.
        scenes->Put(kSpriteEffect, kScene, {{1, "spark"}}, {ControlOf(1)});
        Framework::ResManager::Resource::Units::EffectControl turned = ControlOf(2);
        // The turn runs from 45 degrees at 0 ms to 90 at 999 ms, so a decal that follows its keys
        // differs from one that ignores them at any time.
        turned.rotation.SetKeys(false, 1000, {{0, 45.0f}, {999, 90.0f}});
        scenes->Put(kDecalEffect, kScene, {{2, "mark"}}, {std::move(turned)});
        owner = new OwnerDoll(kDoll);
        target = new OwnerDoll(kTarget);
        dolls->Register(kDoll, owner);
        dolls->Register(kTarget, target);
    }

    void TearDown() override
    {
        // Everything goes in the reverse order of SetUp. An instance that ends gives its units
        // back to the pools, leaves its owner's list and posts to the kernel, so those have to
        // outlive it.
        reference.reset();
        factory.reset();
        unitFactory.reset();
        shelf.reset();
        units.reset();
        scenes.reset();
        dolls.reset();
        book.reset();
        boneIds.reset();
        kernel.reset();
        messages.reset();
        PlatformTest::TearDown();
    }

    // Returns null when nothing is filed under the id. An instance whose doll is missing or hidden
    // is still filed, so a result that is not null does not mean that it has units.
    Effect::Provider* Make(std::uint32_t id, std::uint32_t effect = kSpriteEffect, std::uint32_t doll = kDoll)
    {
        factory->Register(doll, id, effect);
        return dynamic_cast<Effect::Provider*>(reference->Find(id));
    }

    void Tick(std::uint32_t dt, int count = 1)
    {
        // Each step is a message of its own handed straight to the reference, so five steps of 100
        // ms let the units place themselves five times on the way to 500 ms.
        for (int i = 0; i < count; ++i) {
            CTimeMsg tick(dt, 0, 0);
            reference->OnMessage(&tick);
        }
    }

    // The frame the render-unit registry collects now.
    SFrameDescription Frame()
    {
        // No culling pass is run here, so the flag a test sets with SetCulled stays in force for
        // this frame.
        SFrameDescription frame;
        book->Collect(frame);
        return frame;
    }

    // The key is the unit number shifted up by sixteen bits plus the line point in the lower half.
    // The default is unit 1 of an effect without a line, whose point is 0; line points count from
    // 1.
    Framework::DollStage::Effect::Unit::Sprite* SpriteOf(const Effect::Provider& instance, std::uint32_t key = 1u << 16)
    {
        return dynamic_cast<Framework::DollStage::Effect::Unit::Sprite*>(instance.FindUnit(key));
    }

    // Asking for the transform is not a plain read: it refreshes the instance's direction,
    // switches the units off when the doll is hidden, and moves a flight to its end when its
    // target is gone. Several tests call it for these effects.
    Platform::Matrix Transform(Effect::Provider& instance, std::int32_t bone = -1)
    {
        Platform::Matrix out;
        instance.GetTransform(out, bone);
        return out;
    }

    // The recorded messages are not cleared by this fixture, so the count runs from the start of
    // the test.
    std::size_t Ends() const { return kernel->PostedOf<EffectMsg::NotifyEnd>().size(); }

    std::unique_ptr<Framework::System::Message::Allocator> messages;
    std::unique_ptr<RecordingKernel> kernel;
    std::unique_ptr<Framework::ResManager::Resource::BoneID> boneIds;
    std::int32_t top = 0, center = 0, hand = 0;
    std::unique_ptr<Framework::DollStage::Sketch::CSketchBook> book;
    std::unique_ptr<Framework::DollStage::Doll::Reference::Provider> dolls;
    // Both dolls are handed to the registry and not deleted by the fixture. After a Destroy the
    // pointer dangles, so a test that destroys one sets its pointer to null.
    OwnerDoll* owner = nullptr;
    OwnerDoll* target = nullptr;
    std::unique_ptr<EffectStage::SceneTable> scenes;
    std::unique_ptr<EffectStage::UnitTable> units;
    std::unique_ptr<TextureShelf> shelf;
    std::unique_ptr<Effect::Unit::Factory> unitFactory;
    std::unique_ptr<Effect::Factory> factory;
    std::unique_ptr<Effect::Reference> reference;
};

TEST_F(EffectPlaceTest, InstanceIsDrawnInTheEffectsGroupWhilePlayingAndLeavesItWhenReleased)
{
    Effect::Provider* instance = Make(1);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsDrawn());
    EXPECT_TRUE(Frame().sprites.empty()) << "nothing is drawn before Play";
    Framework::DollStage::Sketch::Frustum planes{};
    // The same zero planes accept the instance once it plays, so the refusal here comes from its
    // not playing and not from the planes.
    EXPECT_FALSE(instance->IsInside(planes, {}));

    reference->Play(1, kScene, 0, 0, 1000);
    Tick(16);
    ASSERT_EQ(Frame().sprites.size(), 1u);
    EXPECT_TRUE(instance->IsInside(planes, {})) << "zero planes keep every sphere";
    instance->SetCulled(true);
    EXPECT_TRUE(instance->IsCulled());
    EXPECT_TRUE(Frame().sprites.empty()) << "a culled instance is not collected";
    instance->SetCulled(false);

    const std::uint32_t used = unitFactory->GetPool(Effect::kUnitSprite)->GetLiveCount();
    EXPECT_EQ(used, 1u);
    // The instance pointer must not be used from here on. The instance was still being drawn after
    // its single tick, so the one end message counted below comes from taking it away while it
    // plays.
    factory->Unregister(1);
    EXPECT_TRUE(Frame().sprites.empty());
    EXPECT_EQ(unitFactory->GetPool(Effect::kUnitSprite)->GetLiveCount(), 0u) << "the units went back";
    EXPECT_TRUE(owner->GetEffects().empty());
    EXPECT_EQ(Ends(), 1u);
}

TEST_F(EffectPlaceTest, UnitsFollowTheOwnersMatrixLiftedForTopAndCenter)
{
    owner->world = Platform::MatrixTranslation(10.0f, 0.0f, 5.0f);
    // Put through the owner's matrix, the bone's shift of (1, 1, 0) lands at (11, 1, 5), which is
    // what the hand case below expects, with no lift for the size.
    owner->bones[static_cast<std::uint32_t>(hand)] = Platform::MatrixTranslation(1.0f, 1.0f, 0.0f);
    Effect::Provider* instance = Make(1);
    reference->Play(1, kScene, 0, 0, 1000);
    struct LiftCase {
        float size;
        std::int32_t bone;
        Platform::Vector3 origin;
    };
    // The lift s is the doll's size but at least 1. Size 0.5 therefore counts as 1 and gives the
    // top bone 2, while size 3 gives it 6 and the center bone 3.
    const LiftCase cases[] = {
        {0.5f, top, {10.0f, 2.0f, 5.0f}},    // s = max(size, 1)
        {3.0f, top, {10.0f, 6.0f, 5.0f}},    // 2s
        {3.0f, center, {10.0f, 3.0f, 5.0f}}, // s
        {3.0f, hand, {11.0f, 1.0f, 5.0f}},   // through the bone
        {3.0f, 77, {10.0f, 0.0f, 5.0f}},     // a bone the doll lacks
        {3.0f, -1, {10.0f, 0.0f, 5.0f}},
    };
    for (const LiftCase& lift : cases) {
        owner->size = lift.size;
        const Platform::Matrix m = Transform(*instance, lift.bone);
        EXPECT_TRUE(Near(Platform::Vec3TransformCoord({}, m), lift.origin)) << lift.size << " " << lift.bone;
    }
    owner->facing = {1.0f, 0.0f};
    // The result is dropped; the call is there because the direction read next is refreshed by it.
    Transform(*instance);
    EXPECT_EQ(instance->GetDirection2D(), (Platform::Vector2{1.0f, 0.0f})) << "the doll's facing";

    // The actor mode scales by s as well.
    reference->PlayActor(1, kScene, 0, 0, 1000);
    owner->size = 2.0f;
    const Platform::Matrix actor = Transform(*instance);
    // With size 2 the point one unit along x lands at 10 + 2 = 12. The plain mode above uses the
    // size for the lift alone.
    EXPECT_TRUE(Near(Platform::Vec3TransformCoord({1.0f, 0.0f, 0.0f}, actor), {12.0f, 0.0f, 5.0f}));
}

TEST_F(EffectPlaceTest, StandPlacesOnceAndPosKeepsItsPlace)
{
    owner->world = Platform::MatrixTranslation(3.0f, 0.0f, 0.0f);
    owner->size = 2.0f;
    owner->facing = {0.0f, -1.0f};
    Effect::Provider* instance = Make(1);
    reference->PlayStand(1, kScene, 0, 0, 1000);
    const Platform::Matrix first = Transform(*instance, center);
    EXPECT_TRUE(Near(Platform::Vec3TransformCoord({}, first), {3.0f, 2.0f, 0.0f})) << "a bone the doll lacks lifts by s";
    EXPECT_TRUE(Near(Platform::Vec3TransformCoord({1.0f, 0.0f, 0.0f}, first), {5.0f, 2.0f, 0.0f})) << "scaled by s";
    // The facing is flat, and its second component becomes z in the flight direction while y stays
    // 0.
    EXPECT_EQ(instance->GetFlightDirection(), (Platform::Vector3{0.0f, 0.0f, -1.0f}));
    // Moving the doll between two identical queries shows that the placement is held and not
    // worked out again.
    owner->world = Platform::MatrixTranslation(50.0f, 0.0f, 0.0f);
    EXPECT_EQ(Transform(*instance, center), first) << "a stand effect stays where it started";

    reference->PlayPos(1, kScene, {7.0f, 8.0f, 9.0f}, {0.6f, 0.0f, 0.8f}, 0, 0, 1000);
    // The top bone adds no lift in this mode: with the owner's size of 2 it would have raised y
    // from 8 to 12.
    EXPECT_TRUE(Near(Platform::Vec3TransformCoord({}, Transform(*instance, top)), {7.0f, 8.0f, 9.0f}));
    // The direction loses its y, so (0.6, 0, 0.8) becomes the flat (0.6, 0.8).
    EXPECT_EQ(instance->GetDirection2D(), (Platform::Vector2{0.6f, 0.8f}));
}

TEST_F(EffectPlaceTest, FlightToAPositionRunsHalfWayThenFollowsTheDoll)
{
    owner->world = Platform::MatrixTranslation(0.0f, 0.0f, -20.0f);
    Effect::Provider* instance = Make(1);
    reference->PlayPosToPos(1, kScene, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 0, 5000, 1000);
    // Five ticks make 500 of the 1000 ms fly time, so the instance is half way, at x 5.
    Tick(100, 5);
    const Platform::Matrix half = Transform(*instance);
    EXPECT_TRUE(Near(Platform::Vec3TransformCoord({}, half), {5.0f, 0.0f, 0.0f}));
    // A model faces along negative z, so that axis must come out as the flight's direction,
    // positive x. The normal transform leaves the position out.
    EXPECT_TRUE(Near(Platform::Vec3TransformNormal({0.0f, 0.0f, -1.0f}, half), {1.0f, 0.0f, 0.0f})) << "facing along the flight";
    EXPECT_TRUE(SpriteOf(*instance)->IsEnabled());

    // Six more ticks reach 1100 ms, past the fly time but well inside the 5000 given for the whole
    // play. The units stop while the instance plays on and takes the owner's place, at z -20.
    Tick(100, 6);
    EXPECT_FALSE(SpriteOf(*instance)->IsEnabled()) << "the flight's end stops the units";
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_TRUE(Near(Platform::Vec3TransformCoord({}, Transform(*instance)), {0.0f, 0.0f, -20.0f}));

    // A fly time of 0 is at its end at once.
    reference->PlayPosToPos(1, kScene, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 0, 5000, 0);
    // No tick lies between the play and this query, so the instance stands at the far end with
    // nothing elapsed, neither at the start nor at the owner.
    EXPECT_TRUE(Near(Platform::Vec3TransformCoord({}, Transform(*instance)), {10.0f, 0.0f, 0.0f}));
}

TEST_F(EffectPlaceTest, FlightToAVanishedDollEndsInThatTickAndKeepsItsMatrix)
{
    target->world = Platform::MatrixTranslation(0.0f, 0.0f, 10.0f);
    Effect::Provider* instance = Make(1);
    reference->PlayPosToDoll(1, kScene, {0.0f, 0.0f, 0.0f}, kTarget, 0, 5000, 1000);
    Tick(100, 5);
    const Platform::Matrix half = Transform(*instance);
    EXPECT_TRUE(Near(Platform::Vec3TransformCoord({}, half), {0.0f, 0.0f, 5.0f}));
    Tick(100); // the units placed themselves at 500
    // At 600 of 1000 ms the flight is at z 6. This is taken while the target still exists, to
    // compare with what the instance answers once it is gone.
    const Platform::Matrix last = Transform(*instance);

    dolls->Destroy(kTarget);
    target = nullptr;
    // This query is what finds the target missing. It keeps the matrix and sets the elapsed time
    // from 600 to the full 1000, so the next tick treats the flight as flown.
    EXPECT_EQ(Transform(*instance), last) << "the matrix stays";
    EXPECT_EQ(instance->GetElapsed(), 1000u) << "the flight is at its end";
    Tick(100);
    EXPECT_FALSE(SpriteOf(*instance)->IsEnabled()) << "the tick ends the flight";
}

TEST_F(EffectPlaceTest, HiddenOrMissingOwnerStopsTheUnitsAndKeepsTheMatrix)
{
    owner->world = Platform::MatrixTranslation(4.0f, 0.0f, 0.0f);
    Effect::Provider* instance = Make(1);
    reference->Play(1, kScene, 0, 0, 1000);
    Tick(100);
    const Platform::Matrix placed = Transform(*instance);
    owner->visible = false;
    // The doll is moved as well as hidden: an answer of x 4 rather than 9 shows that the matrix of
    // a hidden doll is not taken over.
    owner->world = Platform::MatrixTranslation(9.0f, 0.0f, 0.0f);
    EXPECT_EQ(Transform(*instance), placed);
    // No tick has run since the doll was hidden, so it was the query above that switched the units
    // off.
    EXPECT_FALSE(SpriteOf(*instance)->IsEnabled());

    // No doll, or a hidden one, at Init: no units, yet filed and drawn by id.
    Effect::Provider* lost = Make(2, kSpriteEffect, 0x999);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->GetUnitCount(), 0u);
    EXPECT_TRUE(lost->IsDrawn());
    // The owner is still hidden from above, so this instance is filed in the reference but gets no
    // units and no entry in the doll's list.
    Effect::Provider* hidden = Make(3);
    EXPECT_EQ(hidden->GetUnitCount(), 0u);
    EXPECT_FALSE(owner->GetEffects().count(3)) << "a hidden doll does not hold the id";
}

TEST_F(EffectPlaceTest, LineEffectsMakeAUnitPerPointOnTheLinesBone)
{
    owner->world = Platform::MatrixTranslation(0.0f, 0.0f, 5.0f);
    owner->bones[static_cast<std::uint32_t>(hand)] = Platform::MatrixTranslation(0.0f, 1.0f, 0.0f);
    // Bones and lines are parallel lists: the first bone carries the first line, which has three
    // points half a unit apart.
    owner->weaponLine.bones = {static_cast<std::uint32_t>(hand)};
    owner->weaponLine.lines = {{{0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f}}};
    factory->RegisterLine(kDoll, 1, kSpriteEffect, "sword");
    auto* instance = dynamic_cast<Effect::Provider*>(reference->Find(1));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetLineCount(), 3u);
    EXPECT_EQ(instance->GetUnitCount(), 3u);
    // Points are numbered from 1, so the key with point 0, which serves effects without a line,
    // finds nothing here.
    EXPECT_EQ(instance->FindUnit(1u << 16), nullptr);
    EXPECT_TRUE(instance->IsDrawn());
    reference->Play(1, kScene, 0, 0, 1000);
    Tick(16);
    for (std::uint32_t point = 1; point <= 3; ++point) {
        const auto* unit = SpriteOf(*instance, (1u << 16) | point);
        ASSERT_NE(unit, nullptr) << point;
        // The bone's height of 1 is added to the point's own: point 2 lies at 1 + 0.5 = 1.5.
        const float y = 1.0f + 0.5f * static_cast<float>(point - 1);
        EXPECT_TRUE(Near(unit->GetPosition(), {0.0f, y, 5.0f})) << "the point on the line's bone " << point;
    }
    EXPECT_EQ(Frame().sprites.size(), 3u);

    // The doll lacks the line: no units, not drawn, still filed by id.
    factory->RegisterLine(kDoll, 2, kSpriteEffect, "bow");
    auto* bare = dynamic_cast<Effect::Provider*>(reference->Find(2));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetUnitCount(), 0u);
    EXPECT_FALSE(bare->IsDrawn());
    factory->Unregister(2);
    // The instance without units was not in the drawn group, so its end must not take the first
    // line's three sprites with it.
    EXPECT_EQ(Frame().sprites.size(), 3u) << "its end leaves the live line drawn";

    // A line without its bone hangs on none.
    owner->weaponLine.bones.clear();
    factory->RegisterLine(kDoll, 3, kSpriteEffect, "sword");
    auto* unboned = dynamic_cast<Effect::Provider*>(reference->Find(3));
    ASSERT_NE(unboned, nullptr);
    EXPECT_EQ(unboned->GetUnitCount(), 3u);
    // The doll still has the hand bone and the query names it, yet the origin stays at y 0 and not
    // 1: for a line effect the line's bone counts, not the one passed in.
    EXPECT_TRUE(Near(Platform::Vec3TransformCoord({}, Transform(*unboned, hand)), {0.0f, 0.0f, 5.0f}));
}

TEST_F(EffectPlaceTest, DecalOnAFlightPointsAlongItWhateverItsKeys)
{
    // The owner faces along z while the flight runs along x, so a decal turned by the doll's
    // facing would show up as a wrong angle.
    owner->facing = {0.0f, 1.0f};
    Effect::Provider* instance = Make(1, kDecalEffect);
    reference->PlayPosToPos(1, kScene, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 0, 5000, 1000);
    Tick(100, 3);
    const auto* decal = dynamic_cast<const Framework::DollStage::Effect::Unit::Decal*>(instance->FindUnit(2u << 16));
    ASSERT_NE(decal, nullptr);
    // The angle is the flight's yaw plus half a turn. At 300 ms the keys would have added more
    // than 45 degrees, and none of that appears.
    EXPECT_FLOAT_EQ(decal->GetRotation(), Math::YawFromDirection({1.0f, 0.0f}) + std::numbers::pi_v<float>);

    // Played on the doll afterwards the keys turn it again from the doll's facing.
    Effect::Provider* still = Make(2, kDecalEffect);
    reference->Play(2, kScene, 0, 0, 1000);
    Tick(16);
    const auto* resting = dynamic_cast<const Framework::DollStage::Effect::Unit::Decal*>(still->FindUnit(2u << 16));
    // After 16 ms the keys stand at about 45.7 degrees, some 0.013 radians past the first key,
    // which the tolerance of 0.02 takes in.
    EXPECT_NEAR(resting->GetRotation(), Math::YawFromDirection({0.0f, 1.0f}) + 45.0f * std::numbers::pi_v<float> / 180.0f, 0.02f);
}

TEST_F(EffectPlaceTest, ZeroLifetimeWithALoopEndsOnItsFirstTick)
{
    // Nothing has run when the first tick comes: all units count as finished, and a pass of no
    // length as more passes than any loop count.
    Effect::Provider* instance = Make(1);
    reference->Play(1, kScene, 3, 0, 0);
    Tick(16);
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(Ends(), 1u);
    // The instance stays filed after its end, so its sprite can still be read. Its time of 0 after
    // a tick of 16 ms shows that the end was decided before the units had their turn.
    EXPECT_EQ(SpriteOf(*instance)->GetTime(), 0u) << "no unit was updated";
}

} // namespace EffectPlaceTesting
