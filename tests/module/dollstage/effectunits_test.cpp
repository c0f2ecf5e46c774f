// The effect units drawn with textures: the unit factory and its pools, the sprite and the decal
// (their run, keys, frames, tail, texture readiness and zones).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "module/dollstage/effect/provider.h"
#include "module/dollstage/effect/unit/decal.h"
#include "module/dollstage/effect/unit/factory.h"
#include "module/dollstage/effect/unit/sprite.h"
#include "module/dollstage/framedescription.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/map.h"
#include "module/system/math/math_util.h"
#include "effect_stage.h"
#include "platform_fixture.h"
#include "doll_skeleton.h"
#include "skeleton_file.h"
#include "stage_data_fixture.h"
#include "texture_shelf.h"

namespace EffectUnitsTesting {

namespace Effect = Framework::DollStage::Effect;
using Effect::Unit::Decal;
using Effect::Unit::Sprite;
using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectUnitDesc;
using EffectStage::ControlOf;

using Keys1 = Effect::KeyVariable<float>;
using Keys3 = Effect::KeyVariable<Platform::Vector3>;

// A description with just what the tests need. The texture name must be one that the fixture puts
// on its shelf, or the unit has nothing to draw.
EffectUnitDesc Described(std::int32_t type, float size = 2.0f)
{
    EffectUnitDesc desc;
    desc.name = "unit";
    desc.record.unitType = type;
    desc.record.size = size;
    desc.record.textureFile = "spark.dds";
    return desc;
}


class EffectUnitsTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // The texture is on the shelf before a unit can ask for it.
        shelf.PutTexture("spark.dds");
        factory = std::make_unique<Effect::Unit::Factory>();
    }
    void TearDown() override
    {
        // The factory and its pools go before the platform fixture is torn down.
        factory.reset();
        PlatformTest::TearDown();
    }

    // Gives null if the factory makes no unit or one of another class. The unit belongs to the
    // factory's pool, so tests hand it back with Release and do not delete it.
    template <typename Unit>
    Unit* Make(const EffectUnitDesc& desc)
    {
        return dynamic_cast<Unit*>(factory->Create(desc, &owner));
    }

    // The factory is declared last, so it would also be destroyed before the owner and the shelf
    // its units refer to.
    TextureShelf shelf;
    Effect::Provider owner; // bound to no doll: its transform is the identity
    std::unique_ptr<Effect::Unit::Factory> factory;
};

TEST_F(EffectUnitsTest, FactoryMakesSpritesAndDecalsFromTheirOwnPools)
{
    // The count before any unit exists, so the checks measure just what the two units take and
    // give back.
    const std::int32_t held = shelf.Held();
    Effect::IUnit* sprite = factory->Create(Described(Effect::kUnitSprite), &owner);
    Effect::IUnit* decal = factory->Create(Described(Effect::kUnitDecal), &owner);
    ASSERT_NE(dynamic_cast<Sprite*>(sprite), nullptr);
    ASSERT_NE(dynamic_cast<Decal*>(decal), nullptr);
    EXPECT_EQ(sprite->GetType(), Effect::kUnitSprite);
    EXPECT_EQ(decal->GetType(), Effect::kUnitDecal);
    EXPECT_EQ(factory->GetPool(Effect::kUnitSprite)->GetLiveCount(), 1u);
    EXPECT_EQ(factory->GetPool(Effect::kUnitDecal)->GetLiveCount(), 1u);
    EXPECT_EQ(factory->GetPool(Effect::kUnitSprite)->GetCapacity(), 512u);
    // Both units use the same file, yet the count rises by two: each takes a hold of its own and
    // gives it back on release.
    EXPECT_EQ(shelf.Held(), held + 2) << "each holds its texture";

    factory->Release(sprite);
    EXPECT_EQ(factory->GetPool(Effect::kUnitSprite)->GetLiveCount(), 0u);
    EXPECT_EQ(factory->GetPool(Effect::kUnitDecal)->GetLiveCount(), 1u) << "back to its own pool only";
    factory->Release(decal);
    EXPECT_EQ(factory->GetPool(Effect::kUnitDecal)->GetLiveCount(), 0u);
    EXPECT_EQ(shelf.Held(), held) << "the textures are given back";

    // A slot given back is used again.
    Effect::IUnit* again = factory->Create(Described(Effect::kUnitSprite), &owner);
    // The same address shows that the freed slot was reused and not a new one taken.
    EXPECT_EQ(again, sprite);
    factory->Release(again);
}

// A type without a pool is an ordinary case and gives null quietly. A null parent or a null unit
// breaks the contract: it sets off a trap, and the call then does nothing more.
TEST_F(EffectUnitsTest, TypesWithoutAPoolAndBrokenCallsGiveNoUnit)
{
    for (std::int32_t type : {0, 10, 12, -1})
        EXPECT_EQ(factory->Create(Described(type), &owner), nullptr) << type;
    EXPECT_TRUE(traps.empty());

    EXPECT_EQ(factory->Create(Described(Effect::kUnitSprite), nullptr), nullptr);
    factory->Release(nullptr);
    // Each trap is recorded as the text of the condition that failed, in the order of the calls.
    EXPECT_EQ(traps, (std::vector<std::string>{"i_pParent != NULL", "pUnit != NULL"}));
    EXPECT_EQ(factory->GetPool(Effect::kUnitSprite)->GetLiveCount(), 0u);

    // A unit whose type was changed to one without a pool is not given to another pool.
    Effect::IUnit* sprite = factory->Create(Described(Effect::kUnitSprite), &owner);
    // Release finds the pool by the unit's present type. With 10 there is no pool, so the sprite
    // stays live.
    sprite->SetType(10);
    factory->Release(sprite);
    EXPECT_EQ(factory->GetPool(Effect::kUnitSprite)->GetLiveCount(), 1u);
    // The decal pool exists but did not make this unit, and must refuse it. Both live counts stay
    // as they were until the right type is set again.
    sprite->SetType(Effect::kUnitDecal);
    factory->Release(sprite);
    EXPECT_EQ(factory->GetPool(Effect::kUnitDecal)->GetLiveCount(), 0u);
    EXPECT_EQ(factory->GetPool(Effect::kUnitSprite)->GetLiveCount(), 1u);
    sprite->SetType(Effect::kUnitSprite);
    factory->Release(sprite);
    EXPECT_EQ(factory->GetPool(Effect::kUnitSprite)->GetLiveCount(), 0u);
}

// The same sums as for the shared clock, checked on a real sprite. The start time shortens what
// remains and leaves the delay and the total alone. A start at 1600 ms lies past the end at 1500,
// so the remainder stops at 0.
TEST_F(EffectUnitsTest, RunStartsAtTheDelayAndIsShortenedByTheStartTime)
{
    struct RunCase {
        std::int32_t from, to;
        float pass;
        std::uint32_t start, delay, total, remaining;
    };
    const RunCase cases[] = {
        {250, 750, 2.0f, 0, 500, 1000, 1000},
        {250, 750, 2.0f, 900, 500, 1000, 600}, // started 400 ms into its run
        {250, 750, 2.0f, 1600, 500, 1000, 0},  // started after its run
        {500, 500, 1.0f, 0, 500, 0, 0},
    };
    for (const RunCase& run : cases) {
        const EffectControl control = ControlOf(0, run.from, run.to);
        Sprite* sprite = Make<Sprite>(Described(Effect::kUnitSprite));
        sprite->Start(control, run.pass, run.start);
        EXPECT_EQ(sprite->GetDelay(), run.delay) << run.start;
        EXPECT_EQ(sprite->GetTotal(), run.total) << run.start;
        EXPECT_EQ(sprite->GetRemainingRun(), run.remaining) << run.start;
        // Each case gives its unit back, so the next one starts from a freshly made sprite.
        factory->Release(sprite);
    }
}

// A delay of 500 ms and a run of 1000 ms, taken through waiting, running, finishing and starting
// over.
TEST_F(EffectUnitsTest, SpriteWaitsRunsOutAndRewinds)
{
    const EffectControl control = ControlOf(0, 250, 750);
    Sprite* sprite = Make<Sprite>(Described(Effect::kUnitSprite));
    sprite->Start(control, 2.0f, 0);
    EXPECT_TRUE(sprite->Update(400));
    EXPECT_EQ(sprite->GetRemainingRun(), 1000u) << "nothing runs before the delay";
    SFrameDescription frame;
    sprite->Collect(frame);
    EXPECT_TRUE(frame.sprites.empty()) << "nothing is drawn before the delay";
    EXPECT_TRUE(sprite->Update(600));
    // The clock goes from 400 to 1000 ms. The part of this step before the delay is not taken off,
    // so 1000 - 600 leaves 400, where an exact split would leave 500.
    EXPECT_EQ(sprite->GetRemainingRun(), 400u) << "the whole step counts once past the delay";
    EXPECT_TRUE(sprite->Update(400));
    EXPECT_EQ(sprite->GetRemainingRun(), 0u);
    // Using up the run does not finish the sprite. That takes one more Update, so the last state
    // can still be drawn.
    EXPECT_FALSE(sprite->IsFinished());
    EXPECT_FALSE(sprite->Update(16)) << "nothing remains";
    EXPECT_TRUE(sprite->IsFinished());
    // Brings back the clock and the full run without a new Start, so the control and its delay
    // stay in force.
    sprite->Rewind();
    EXPECT_FALSE(sprite->IsFinished());
    EXPECT_EQ(sprite->GetTime(), 0u);
    EXPECT_EQ(sprite->GetRemainingRun(), 1000u);
    factory->Release(sprite);
}

// Keys are given on a scale of 1000 steps over the unit's run. Start already applies the first
// key, so the values can be checked before any Update.
TEST_F(EffectUnitsTest, KeysColourTurnScaleAndMoveTheSprite)
{
    EffectControl control = ControlOf(0);
    control.rotation.SetKeys(false, 1000, {{0, 0.0f}, {999, 180.0f}});
    control.alpha.SetKeys(false, 1000, {{0, 1.0f}, {999, 0.0f}});
    control.color.SetKeys(false, 1000, {{0, {1.0f, 0.0f, 0.0f}}});
    // The scale's x and z multiply the size of 2, giving 2 wide and 6 high. The y of 9 is there to
    // show that it is not used.
    control.scale.SetKeys(false, 1000, {{0, {1.0f, 9.0f, 3.0f}}});
    control.position.SetKeys(false, 1000, {{0, {0.0f, 4.0f, 0.0f}}});
    control.startPosition = {1.0f, 0.0f, 0.0f};
    Sprite* sprite = Make<Sprite>(Described(Effect::kUnitSprite, 2.0f));
    sprite->Start(control, 1.0f, 0);
    EXPECT_FLOAT_EQ(sprite->GetRotation(), 0.0f);
    EXPECT_EQ(sprite->GetColour(), 0xFFFF0000u);
    EXPECT_FLOAT_EQ(sprite->GetWidth(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->GetHeight(), 6.0f) << "height from the scale's z";
    // The position key is added to the control's start position: (1, 0, 0) + (0, 4, 0).
    EXPECT_EQ(sprite->GetPosition(), (Platform::Vector3{1.0f, 4.0f, 0.0f}));

    sprite->Update(500);
    // Half way: key time 499 of 999 keys, so a little under 90 degrees and half the alpha.
    EXPECT_NEAR(sprite->GetRotation(), std::numbers::pi_v<float> / 2.0f, 0.01f) << "rotation keys are degrees";
    // The alpha is 1 - 499 / 999, about 0.5, which times 255 is about 127.6. The tolerance of 1
    // lets it be rounded either way.
    EXPECT_NEAR(static_cast<double>(sprite->GetColour() >> 24), 128.0, 1.0);
    EXPECT_EQ(sprite->GetColour() & 0x00FFFFFFu, 0x00FF0000u);

    // Without keys: the size, white, the rotation kept.
    const EffectControl plain = ControlOf(0);
    // The same sprite is started again on purpose, to tell what Start resets from what it leaves
    // standing. The rotation checked below is left over from the first run.
    sprite->Start(plain, 1.0f, 0);
    EXPECT_FLOAT_EQ(sprite->GetWidth(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->GetHeight(), 2.0f);
    EXPECT_EQ(sprite->GetColour(), 0xFFFFFFFFu);
    EXPECT_NEAR(sprite->GetRotation(), std::numbers::pi_v<float> / 2.0f, 0.01f);
    factory->Release(sprite);
}

TEST_F(EffectUnitsTest, TextureNotLoadedDrawsNothingWhileTheClockRuns)
{
    // Puts the texture on the shelf as not yet loaded.
    shelf.PutTexture("late.dds", false);
    EffectUnitDesc desc = Described(Effect::kUnitSprite);
    desc.record.textureFile = "late.dds";
    desc.record.billboardType = 1;
    desc.record.blendType = 0;
    desc.record.backPrint = true;
    const EffectControl control = ControlOf(0);
    Sprite* sprite = Make<Sprite>(desc);
    sprite->Start(control, 1.0f, 0);
    SFrameDescription frame;
    sprite->Update(300);
    sprite->Collect(frame);
    EXPECT_TRUE(frame.sprites.empty());
    // Loading late costs the sprite part of its run: it appears at 300 ms and does not begin from
    // the start.
    EXPECT_EQ(sprite->GetRemainingRun(), 700u) << "the clock runs on";

    // Marks the texture as loaded by hand. The next Collect must notice it without an Update or a
    // new Start.
    shelf.Find("late.dds", TextureShelf::ResourceType::Texture)->GetStock().bLoaded = 1;
    sprite->Collect(frame);
    ASSERT_EQ(frame.sprites.size(), 1u);
    const SSpriteInstance& record = frame.sprites[0];
    EXPECT_EQ(record.texture, shelf.Find("late.dds", TextureShelf::ResourceType::Texture));
    EXPECT_FLOAT_EQ(record.width, 2.0f);
    // The next three values come straight from the record: billboardType 1, blendType 0 and
    // backPrint as 1.
    EXPECT_EQ(record.facing, 1u);
    EXPECT_EQ(record.blend, 0u);
    EXPECT_EQ(record.lift, 1u);
    EXPECT_EQ(record.matrix, Platform::Matrix{}) << "only particle sprites orient by the matrix";

    // A description without a texture is kept and draws nothing.
    EffectUnitDesc bare = Described(Effect::kUnitDecal);
    bare.record.textureFile.clear();
    // The factory must still give a unit here, since having no texture is not an error. It is
    // Collect that adds nothing.
    Decal* decal = Make<Decal>(bare);
    ASSERT_NE(decal, nullptr);
    decal->Start(control, 1.0f, 0);
    decal->Collect(frame);
    EXPECT_TRUE(frame.decals.empty());
    factory->Release(decal);
    factory->Release(sprite);
}

TEST_F(EffectUnitsTest, PackFramesRunOverTheAnimationTimeOnceLoaded)
{
    // Eight frames in a pack that has not loaded yet. At 800 ms for the whole animation a frame
    // lasts 100 ms.
    auto* pack = shelf.PutPack("fire.tpack", 8, false);
    EffectUnitDesc desc = Described(Effect::kUnitSprite);
    desc.record.textureFile.clear();
    desc.record.texturePack = "fire.tpack";
    desc.record.texAnimTime = 800;
    const EffectControl control = ControlOf(0);
    Sprite* sprite = Make<Sprite>(desc);
    sprite->Start(control, 10.0f, 0);
    SFrameDescription frame;
    sprite->Collect(frame);
    EXPECT_TRUE(frame.sprites.empty()) << "the pack has not loaded";
    // Until the pack has loaded its number of frames is unknown, and the unit counts as having
    // one.
    EXPECT_EQ(sprite->GetTexture().GetFrameCount(), 1u);

    pack->GetStock().bLoaded = 1;
    // This Collect picks up the loaded pack, so the frame count is right before the updates below
    // step through it.
    sprite->Collect(frame);
    ASSERT_EQ(frame.sprites.size(), 1u);
    EXPECT_EQ(sprite->GetTexture().GetFrameCount(), 8u);
    EXPECT_EQ(frame.sprites[0].texture, pack->GetTexture(0));
    std::vector<std::uint32_t> frames;
    for (int i = 0; i < 10; ++i) {
        sprite->Update(100);
        frames.push_back(sprite->GetFrame());
    }
    // 100 ms a frame; the last frame holds at the end of the run through the frames until the
    // animator starts over.
    EXPECT_EQ(frames, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 7, 0, 1}));
    // Collect adds to the list, so it is emptied for the first entry to be the new one. Ten steps
    // have left the sprite on frame 1.
    frame.sprites.clear();
    sprite->Collect(frame);
    EXPECT_EQ(frame.sprites[0].texture, pack->GetTexture(1));

    // The decal keeps its first frame without an animation time.
    desc.record.unitType = Effect::kUnitDecal;
    // An animation time of 0 must not be divided by; it means that the frame stands still.
    desc.record.texAnimTime = 0;
    Decal* decal = Make<Decal>(desc);
    decal->Start(control, 10.0f, 0);
    decal->Collect(frame);
    decal->Update(300);
    EXPECT_EQ(decal->GetFrame(), 0u);
    factory->Release(decal);
    factory->Release(sprite);
}

// The sprite moves along z and leaves copies behind. The test covers how many are kept, the order
// in which they are drawn, and how they fade and shrink with age.
TEST_F(EffectUnitsTest, TailKeepsItsCountAndFadesNewestFirst)
{
    EffectUnitDesc desc = Described(Effect::kUnitSprite);
    desc.record.tailStep = 2;      // copies
    desc.record.tailValue2 = 100;  // ms between copies
    desc.record.tailValue3 = 0.0f; // no distance needed
    desc.record.tailValue4 = 1000; // lifetime
    desc.record.tailFlag = true;   // shrinking
    EffectControl control = ControlOf(0);
    control.position.SetKeys(false, 1000, {{0, {0.0f, 0.0f, 0.0f}}, {999, {0.0f, 0.0f, 10.0f}}});
    Sprite* sprite = Make<Sprite>(desc);
    sprite->Start(control, 10.0f, 0);
    // In 2000 ms a copy could be left 20 times, and a lifetime of 1000 ms would let about ten live
    // together. The limit of two must hold after each step, so older copies make way early.
    for (int i = 0; i < 20; ++i) {
        sprite->Update(100);
        EXPECT_LE(sprite->GetTail().GetEntries().size(), 2u);
    }
    ASSERT_EQ(sprite->GetTail().GetEntries().size(), 2u);
    const auto& entries = sprite->GetTail().GetEntries();
    EXPECT_LT(entries[0].position.z, entries[1].position.z) << "oldest first, the sprite moving on";

    SFrameDescription frame;
    sprite->Collect(frame);
    ASSERT_EQ(frame.sprites.size(), 3u);
    EXPECT_EQ(frame.sprites[1].z, entries[1].position.z) << "the newest copy follows the sprite";
    EXPECT_EQ(frame.sprites[2].z, entries[0].position.z);
    for (std::size_t i = 0; i < 2; ++i) {
        // The entries are stored oldest first and drawn newest first, so drawn copy 0 is entry 1
        // and drawn copy 1 is entry 0.
        const auto& entry = entries[1 - i];
        // The share of its lifetime that a copy has left. It scales both the alpha, cut down to a
        // whole number, and the width, as the tail is set to shrink. A copy with 900 of 1000 ms
        // left is drawn at 0.9 of its width.
        const float f = static_cast<float>(entry.remaining) / static_cast<float>(entry.total);
        const SSpriteInstance& copy = frame.sprites[1 + i];
        EXPECT_EQ(copy.color >> 24, static_cast<std::uint32_t>(static_cast<float>(entry.colour >> 24) * f));
        EXPECT_FLOAT_EQ(copy.width, entry.width * f);
        EXPECT_EQ(copy.texture, frame.sprites[0].texture);
    }
    EXPECT_GT(frame.sprites[1].color >> 24, frame.sprites[2].color >> 24) << "the older copy is fainter";

    // Otherwise copies from the last run would hang in the air where the sprite no longer is.
    sprite->Start(control, 10.0f, 0);
    EXPECT_TRUE(sprite->GetTail().GetEntries().empty()) << "a start empties the tail";
    factory->Release(sprite);
}

// With a tail distance set, copies do not stay where they were dropped but follow the sprite in a
// chain, one unit apart.
TEST_F(EffectUnitsTest, TailCopiesArePulledToTheirDistance)
{
    EffectUnitDesc desc = Described(Effect::kUnitSprite);
    desc.record.tailStep = 3;
    desc.record.tailValue2 = 10;
    desc.record.tailValue3 = 1.0f;
    desc.record.tailValue4 = 10000;
    EffectControl control = ControlOf(0);
    // 100 units over a run of 10000 ms make 5 units for each step of 500 ms.
    control.position.SetKeys(false, 1000, {{0, {0.0f, 0.0f, 0.0f}}, {999, {0.0f, 0.0f, 100.0f}}});
    Sprite* sprite = Make<Sprite>(desc);
    sprite->Start(control, 10.0f, 0);
    for (int i = 0; i < 5; ++i)
        sprite->Update(500); // 5 units of way a step
    SFrameDescription frame;
    sprite->Collect(frame);
    // The sprite itself and its three copies, which is the full tail.
    ASSERT_EQ(frame.sprites.size(), 4u);
    for (std::size_t i = 1; i < frame.sprites.size(); ++i) {
        // The sprite moves towards greater z, so each copy lies behind the one before it. Copies
        // left in place would be 5 apart and not 1.
        const float gap = frame.sprites[i - 1].z - frame.sprites[i].z;
        EXPECT_NEAR(gap, 1.0f, 0.0001f) << i;
    }
    factory->Release(sprite);
}

// The decal's angle is its key, turned into radians, plus the owner's facing. Its size is the size
// of 2 times the scale's x of 3.
TEST_F(EffectUnitsTest, DecalTurnsWithTheOwnerAndItsKeysInDegrees)
{
    EffectControl control = ControlOf(0);
    control.rotation.SetKeys(false, 1000, {{0, 90.0f}});
    control.scale.SetKeys(false, 1000, {{0, {3.0f, 1.0f, 1.0f}}});
    Decal* decal = Make<Decal>(Described(Effect::kUnitDecal, 2.0f));
    decal->Start(control, 1.0f, 0);
    // Worked out from the owner and not written as a number, so the test does not depend on which
    // way an unbound instance faces.
    const float facing = Math::YawFromDirection(owner.GetDirection2D());
    EXPECT_NEAR(decal->GetRotation(), std::numbers::pi_v<float> / 2.0f + facing, 0.00001f);
    EXPECT_FLOAT_EQ(decal->GetCurrentSize(), 6.0f);

    SFrameDescription frame;
    decal->Collect(frame);
    ASSERT_EQ(frame.decals.size(), 1u);
    // The drawn radius is the current size itself, not half of it.
    EXPECT_FLOAT_EQ(frame.decals[0].radius, 6.0f);
    EXPECT_FLOAT_EQ(frame.decals[0].angle, decal->GetRotation());
    EXPECT_EQ(frame.decals[0].blend, 1u);

    const EffectControl plain = ControlOf(0);
    // Unlike the sprite, which keeps its last rotation, the decal falls back to the owner's facing
    // when started without keys.
    decal->Start(plain, 1.0f, 0);
    EXPECT_FLOAT_EQ(decal->GetRotation(), facing) << "without keys the owner's facing";
    EXPECT_FLOAT_EQ(decal->GetCurrentSize(), 2.0f);
    factory->Release(decal);
}

// A unit on the ground lists the map zones its square touches. The expected list comes from asking
// the map for the same square directly.
TEST_F(EffectUnitsTest, GroundUnitsFileTheZonesUnderTheirSquares)
{
    Framework::ResManager::Resource::Units::Map map("field.map");
    ASSERT_TRUE(map.CreateBlank(64, 64, 0));
    EffectControl control = ControlOf(0);
    control.startPosition = {20.0f, 0.0f, 20.0f};
    Decal* decal = Make<Decal>(Described(Effect::kUnitDecal, 10.0f));
    Sprite* sprite = Make<Sprite>(Described(Effect::kUnitSprite, 10.0f));
    decal->Start(control, 1.0f, 0);
    sprite->Start(control, 1.0f, 0);

    Framework::DollStage::Sketch::NodeList expected, nodes;
    // The decal stands at (20, 20) on the ground with a size of 10, so its square runs from 10 to
    // 30 on both axes.
    map.VisitZones({10.0f, 10.0f}, {30.0f, 30.0f}, expected);
    decal->GetNodes(&map, nodes);
    EXPECT_EQ(nodes, expected);
    EXPECT_EQ(nodes.size(), 4u) << "the square of half side 10 reaches four zones";
    expected.clear();
    nodes.clear();
    // The sprite has the same place and size, yet its square is a fixed 1 to each side, from 19 to
    // 21.
    map.VisitZones({19.0f, 19.0f}, {21.0f, 21.0f}, expected);
    sprite->GetNodes(&map, nodes);
    EXPECT_EQ(nodes, expected);
    EXPECT_EQ(nodes.size(), 1u) << "a sprite files the square of side 2 whatever its size";
    nodes.clear();
    // Without a map there are no zones to list, and the call must leave the list empty.
    decal->GetNodes(nullptr, nodes);
    EXPECT_TRUE(nodes.empty());
    factory->Release(decal);
    factory->Release(sprite);
}

} // namespace EffectUnitsTesting

namespace EffectUnitsTesting {

// A unit that rides a bone of the control's skeleton animation, read from files.
class EffectUnitRideTest : public StageDataTest {
protected:
    // The base fixture sets up the data folder first. The skeleton and animation files are in it
    // before any unit can ask for them by name.
    void SetUp() override
    {
        StageDataTest::SetUp();
        data->Write("Bone/man.bon", Writers::SkeletonOf(TestFiles::ThreeBoneSkeleton()));
        data->Write("Anim/walk.ani", TestFiles::ThreeBoneAnimation());
        factory = std::make_unique<Effect::Unit::Factory>();
    }
    void TearDown() override
    {
        // The units go back before the data they were made with is torn down.
        factory.reset();
        StageDataTest::TearDown();
    }

    Effect::Provider owner;
    std::unique_ptr<Effect::Unit::Factory> factory;
};

// The position follows a bone as the unit's time moves on. The second of the animation values is
// its length in milliseconds, and the third says whether it loops.
TEST_F(EffectUnitRideTest, UnitRidesTheAnimatedBoneAlongItsRun)
{
    EffectControl control = ControlOf(0);
    control.boneAnimationBoneId = Framework::ResManager::IResource::IBoneID::IdOf("Root");
    control.boneAnimationText1 = "man.bon";
    control.boneAnimationText2 = "walk.ani";
    control.boneAnimationValues = {0, 1000, 0};
    EffectUnitDesc desc = Described(Effect::kUnitSprite);
    // Where the unit stands does not depend on what it draws, so the test needs no texture.
    desc.record.textureFile.clear();
    Sprite* sprite = dynamic_cast<Sprite*>(factory->Create(desc, &owner));
    ASSERT_NE(sprite, nullptr);
    sprite->Start(control, 1.0f, 0);
    // "Root" walks from (0, 1, 0) to (0, 1, 2) over the animation.
    EXPECT_NEAR(sprite->GetPosition().z, 0.0f, 0.001f);
    EXPECT_NEAR(sprite->GetPosition().y, 1.0f, 0.001f);
    // Half of the 1000 ms has passed, so the bone is half way along its 2 units of z.
    sprite->Update(500);
    EXPECT_NEAR(sprite->GetPosition().z, 1.0f, 0.001f);
    sprite->Update(500);
    EXPECT_NEAR(sprite->GetPosition().z, 2.0f, 0.001f) << "at most the end of the animation";

    // Looped over 400 ms, 500 ms in is 100 ms into the second round.
    control.boneAnimationValues = {0, 400, 1};
    // A new Start takes up the changed animation values. 500 less one round of 400 leaves 100 ms,
    // and 100 / 400 of 2 units is 0.5.
    sprite->Start(control, 1.0f, 0);
    sprite->Update(500);
    EXPECT_NEAR(sprite->GetPosition().z, 0.5f, 0.001f);

    // An animation of no length runs over the unit's run; a run of no length too gives its end.
    control.boneAnimationValues = {0, 0, 1};
    // With no length of its own the animation is stretched over the unit's run of 1000 ms: 250 /
    // 1000 of 2 units is again 0.5.
    sprite->Start(control, 1.0f, 0);
    sprite->Update(250);
    EXPECT_NEAR(sprite->GetPosition().z, 0.5f, 0.001f);
    // A copy of the control whose run both starts and ends at 0. Neither the animation nor the run
    // then gives a length to divide by, and the unit must stand at the animation's end, z = 2.
    const EffectControl empty = [&] {
        EffectControl none = control;
        none.lifetime2 = 0;
        return none;
    }();
    sprite->Start(empty, 1.0f, 0);
    EXPECT_NEAR(sprite->GetPosition().z, 2.0f, 0.001f);
    factory->Release(sprite);
}

} // namespace EffectUnitsTesting
