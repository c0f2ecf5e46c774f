// The hit-effect bodies of human dolls: damage numbers, water rings, blood decals and the weapon
// trail body that drives its four trace units, then each trace unit on its own owner.

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/doll.h"
#include "module/dollstage/doll/human/effect/bodies.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/system/math/math_util.h"
#include "module/system/message/message.h"
#include "main_body_double.h"
#include "platform_fixture.h"
#include "recording_kernel.h"
#include "set_clock.h"
#include "texture_shelf.h"

namespace HitEffectTesting {

namespace Human = Framework::DollStage::Doll::Human;
namespace Effect = Framework::DollStage::Doll::Human::Effect;
namespace Trace = Framework::DollStage::Doll::Human::Effect::Trace;
namespace Linked = Framework::DollStage::Doll::Linked;
using Platform::Vector3;
using testing::ElementsAre;
using testing::FloatEq;

// Tolerance for values that pass through vector or angle arithmetic, where rounding makes an exact
// comparison fail.
constexpr float kNear = 1e-4f;

// A trace owner whose values the test sets.
class OwnerDouble final : public Effect::ITraceOwner {
public:
    void SetLineOn(int line, bool on) override { lineOn[line == 2 ? 1 : 0] = on; }
    bool IsLineOn(int line) const override { return lineOn[line == 2 ? 1 : 0]; }
    Vector3 GetLastPosition(int line) const override { return lastA[line == 2 ? 1 : 0]; }
    // Both lines share one matrix, whatever line is asked for.
    const Platform::Matrix& GetLineMatrix(int) const override { return matrix; }
    Vector3 GetBodyPosition() const override { return body; }
    Platform::Vector2 GetFacing() const override { return facing; }
    std::uint8_t GetTrailByte() const override { return trail; }
    std::uint8_t GetBloodLevel() const override { return blood; }
    float GetValueA() const override { return valueA; }
    float GetValueB() const override { return valueB; }

    bool lineOn[2] = {false, false};
    Vector3 lastA[2];
    Platform::Matrix matrix = Platform::MatrixIdentity();
    Vector3 body{10.0f, 0.0f, 20.0f};
    Platform::Vector2 facing{1.0f, 0.0f};
    // The trail byte picks the texture of the weapon trail and also decides its lifetime and
    // blend, so tests of those values set it themselves.
    std::uint8_t trail = 2;
    // Comes back as the texture index of the smears in the blood trail test.
    std::uint8_t blood = 3;
    float valueA = 1.0f;
    float valueB = 1.0f;
};

// Shared setup for the effect bodies and for the trace units tested on their own. The bodies are
// built on the main body double, the units on an OwnerDouble made inside the test.
class HitEffectTest : public PlatformTest {
protected:
    // A frame whose damage numbers are deleted with it.
    struct Frame : SFrameDescription {
        // FillInstance allocates a new record per call and leaves it to the frame. This runs
        // before the base part is destroyed, so the list is still there to walk. A copied Frame
        // would delete the same records twice, so fill a separate one instead.
        ~Frame()
        {
            for (SDamageNumberInstance* number : damageNumbers)
                delete number;
        }
    };

    // Puts the four effect packs on the shelf under the names the units look up, with six textures
    // in each, enough for trail byte 4 and blood level 5. With false the packs can be found but do
    // not count as loaded.
    void PutPacks(bool loaded = true)
    {
        for (const char* name : {"effect/hit/eff_swordtrace.tpack", "effect/hit/eff_slash.tpack", "effect/hit/eff_bloodtrace.tpack",
                                 "effect/hit/eff_blooddecal.tpack"})
            shelf.PutPack(name, 6, loaded);
    }

    // Members are destroyed in reverse order: the shelf goes while the kernel can still take
    // messages, and the kernel goes before the pool those messages come from. Keep this order when
    // adding members.
    Framework::System::Message::Allocator messages;
    RecordingKernel kernel;  // takes the messages of meshes going away
    SetClock clock;
    TextureShelf shelf;
    // Stands at (1, 2, 3) with facing (0, 1) and belongs to doll 9; many expected positions below
    // are offsets from that point.
    MainBodyDouble body;
    SMeshInstance instance;
    // An entry with no mesh and no pack, for the units whose tests do not draw the weapon itself.
    const Linked::LinkedMeshEntry noEntry{};
};

// Goes through the factory rather than the constructors, so a kind that it does not handle shows
// up here as a null body.
TEST_F(HitEffectTest, EveryKindIsMadeForItsMainBody)
{
    PutPacks();
    for (const auto kind : {Human::EffectBodyKind::Damage, Human::EffectBodyKind::Wave, Human::EffectBodyKind::BloodTrace,
                            Human::EffectBodyKind::Blood}) {
        const std::unique_ptr<Human::IEffectBody> made = Human::CreateEffectBody(kind, body);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetKind(), 6);
        EXPECT_EQ(made->GetDollId(), 9);
        EXPECT_EQ(made->GetMainBody(), &body);
        EXPECT_TRUE(made->Tick(16));
        // Zero marks an untouched result: the damage and wave bodies leave x as it was, while the
        // blood bodies overwrite it with the main body's 1.0.
        float x = 0.0f, z = 0.0f;
        made->GetPosition(x, z);
        const bool forwards = kind == Human::EffectBodyKind::BloodTrace || kind == Human::EffectBodyKind::Blood;
        EXPECT_EQ(x, forwards ? 1.0f : 0.0f) << "only the blood bodies forward the position";
    }
    // The temporary body lives until the end of this statement, so the cast pointer may be
    // compared with null but must not be kept.
    EXPECT_NE(dynamic_cast<Effect::CDamage*>(Human::CreateEffectBody(Human::EffectBodyKind::Damage, body).get()), nullptr);
}

// ---- Damage ----

Framework::DollStage::Message::Effect::Damage DamageOf(std::uint32_t kind, std::uint32_t amount, std::uint8_t flag = 0)
{
    Framework::DollStage::Message::Effect::Damage message(9);
    message.m_dwKind = kind;
    message.m_dwValue = amount;
    // This flag is not the drawn style. CDamage::Style combines it with the kind, for example kind
    // 4 gives style 7 with flag 1 and style 8 with flag 0.
    message.m_byStyle = flag;
    return message;
}

Framework::DollStage::DamageEffect Look()
{
    // Each track has a single key at time 0, which keeps its value constant, so the expected sizes
    // and heights do not depend on how much time a test lets pass. The two durations differ so
    // that a record shows which one it took.
    Framework::DollStage::DamageEffect look;
    look.duration = 1000;
    look.longDuration = 3000;
    look.secondScale = 2.0f;
    look.alpha.SetKeys(false, 1000, {{0, 1.0f}});
    look.scale.SetKeys(false, 1000, {{0, 1.0f}});
    look.height.SetKeys(false, 1000, {{0, 0.5f}});
    look.move.SetKeys(false, 1000, {{0, 0.0f}});
    return look;
}

TEST_F(HitEffectTest, DamageLaysOutDigitsAndFixedSizes)
{
    const Framework::DollStage::DamageEffect look = Look();
    Effect::CDamage damage(body, look);
    damage.AddDamage(DamageOf(2, 1000000001));
    EXPECT_TRUE(damage.GetRecords().empty()) << "amounts above a thousand million are ignored";

    // Zero is a real amount: it makes a record with the one digit 0 rather than being skipped like
    // the oversized one above.
    damage.AddDamage(DamageOf(2, 0));
    damage.AddDamage(DamageOf(2, 1205));
    damage.AddDamage(DamageOf(0, 77));
    damage.AddDamage(DamageOf(1, 77));
    damage.AddDamage(DamageOf(5, 77));
    damage.AddDamage(DamageOf(7, 3));
    const auto& records = damage.GetRecords();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_THAT(records[0].digits, ElementsAre(0));
    EXPECT_THAT(records[0].digitWidths, ElementsAre(14.0f));
    EXPECT_EQ(records[0].width, 14.0f);
    // Digits are stored from the lowest place up, so 1205 becomes 5, 0, 2, 1. Their widths run in
    // the same order and add up to the record's width: 16 + 14 + 15 + 10 = 55.
    EXPECT_THAT(records[1].digits, ElementsAre(5, 0, 2, 1));
    EXPECT_THAT(records[1].digitWidths, ElementsAre(16.0f, 14.0f, 15.0f, 10.0f));
    EXPECT_EQ(records[1].width, 55.0f);
    EXPECT_EQ(records[1].height, 19.0f);
    EXPECT_EQ(records[1].total, 1000u);
    // Records 2 to 4 are kinds 0, 1 and 5. They have a fixed size and no digits, so their amount
    // of 77 leaves no trace in the layout.
    const float sizes[3][2] = {{44, 23}, {56, 23}, {66, 23}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[2 + i].width, sizes[i][0]);
        EXPECT_EQ(records[2 + i].height, sizes[i][1]);
        EXPECT_TRUE(records[2 + i].digits.empty());
    }
    // The long duration follows the kind in the message, not the style: kind 7 is drawn as style 3
    // yet runs 3000 ms. In the next test kind 4 with flag 1 has style 7 but runs the normal 1000
    // ms.
    EXPECT_EQ(records[5].total, 3000u) << "kinds 7 and 8 run the long duration";
    EXPECT_EQ(records[1].position, (Vector3{1.0f, 2.0f + 1.5f, 3.0f})) << "over the head";

    // Rows are kind, flag and expected style. Kinds 3 and 4 split on the flag, and the unknown
    // kind 42 falls back to style 3.
    const std::int32_t styles[][3] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 1, 3}, {3, 0, 9}, {4, 1, 7},
                                      {4, 0, 8}, {5, 0, 4}, {6, 0, 6}, {7, 0, 3}, {42, 1, 3}};
    for (const auto& row : styles)
        EXPECT_EQ(Effect::CDamage::Style(static_cast<std::uint32_t>(row[0]), static_cast<std::uint32_t>(row[1])), row[2])
            << "kind " << row[0] << " flag " << row[1];
}

// Follows two records through several ticks to pin the order of the steps: a record that has a
// newer one behind it loses the elapsed time a second time, the newest loses it once.
TEST_F(HitEffectTest, OlderDamageFadesTwiceAsFastAndFramesGetFreshRecords)
{
    const Framework::DollStage::DamageEffect look = Look();
    Effect::CDamage damage(body, look);
    damage.AddDamage(DamageOf(2, 5));
    damage.Tick(100);
    EXPECT_EQ(damage.GetRecords()[0].remaining, 900u) << "alone it loses the elapsed time";
    damage.AddDamage(DamageOf(4, 6, 1));  // style 7
    // The older record loses 100 twice, from 900 to 700, while the new one goes from 1000 to 900.
    damage.Tick(100);
    EXPECT_EQ(damage.GetRecords()[0].remaining, 700u);
    EXPECT_EQ(damage.GetRecords()[1].remaining, 900u);
    // 700 - 650 leaves 50, too little for a second 650. That step is skipped instead of taking the
    // unsigned remaining time below zero.
    damage.Tick(650);
    ASSERT_EQ(damage.GetRecords().size(), 2u);
    EXPECT_EQ(damage.GetRecords()[0].remaining, 50u) << "the second step only while it leaves time";
    // The older record reaches exactly 0 and is removed, so a record must have time left to stay.
    // The newer one, at 250 before this tick, goes on with 200.
    damage.Tick(50);
    ASSERT_EQ(damage.GetRecords().size(), 1u);

    // Filling twice without a tick between shows that the records are not shared: each frame
    // deletes its own, so handing out one pointer twice would free it twice.
    Frame first, second;
    damage.FillInstance(first, instance);
    damage.FillInstance(second, instance);
    ASSERT_EQ(first.damageNumbers.size(), 1u);
    ASSERT_EQ(second.damageNumbers.size(), 1u);
    EXPECT_NE(first.damageNumbers[0], second.damageNumbers[0]) << "a new record every frame";
    const SDamageNumberInstance& number = *first.damageNumbers[0];
    EXPECT_EQ(number.kind, 7);
    EXPECT_EQ(number.color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(number.y, 3.5f + 0.5f) << "risen by the height track";
    // The single digit 6 is 14 wide and 0.012 converts it to world size. The second scale of 2.0
    // is applied to the total width and height but not to the digit widths.
    EXPECT_THAT(number.digitWidths, ElementsAre(FloatEq(14.0f * 0.012f)));
    EXPECT_FLOAT_EQ(number.width, 14.0f * 0.012f * 2.0f) << "styles 7 and 8 take the second scale";
    EXPECT_FLOAT_EQ(number.height, 19.0f * 0.012f * 2.0f);
}

// ---- Wave ----

TEST_F(HitEffectTest, WadingLeavesARingEveryHalfSecond)
{
    Effect::CWave wave(body);
    wave.Tick(600);
    EXPECT_TRUE(wave.GetRings().empty()) << "no rings before the doll wades";
    wave.SetActive(true);
    // The count goes up and down as rings come and go, so the highest value is kept. With a ring
    // every 500 ms that lives through age 1000, ages 0, 500 and 1000 can exist together, which
    // makes three.
    std::size_t most = 0;
    for (int i = 0; i < 40; ++i) {
        wave.Tick(100);
        most = std::max(most, wave.GetRings().size());
    }
    EXPECT_GE(most, 2u);
    EXPECT_LE(most, 3u);

    Effect::CWave fresh(body);
    fresh.SetActive(true);
    // Exactly one interval, so one ring appears, and at age 0: it still has its starting radius of
    // 0.75 and full alpha.
    fresh.Tick(500);
    SFrameDescription frame;
    fresh.FillInstance(frame, instance);
    ASSERT_EQ(frame.mapGeometry.waves.size(), 1u);
    EXPECT_FLOAT_EQ(frame.mapGeometry.waves[0].radius, 0.75f);
    EXPECT_FLOAT_EQ(frame.mapGeometry.waves[0].alpha, 1.0f);
    EXPECT_EQ(frame.mapGeometry.waves[0].x, 1.0f);
    // Leaving the water stops new rings, but the one already made goes on growing and fading.
    // Without this the next tick would add rings and spoil the count.
    fresh.SetActive(false);
    fresh.Tick(1000);
    // FillInstance appends to the frame, so the earlier ring has to be removed before counting
    // again.
    frame.mapGeometry.waves.clear();
    fresh.FillInstance(frame, instance);
    ASSERT_EQ(frame.mapGeometry.waves.size(), 1u) << "a ring lives while its age is at most its lifetime";
    // At age 1000, the end of its lifetime, the radius has doubled from 0.75 to 1.5 and alpha has
    // reached 0. The ring is still listed, and one more millisecond removes it.
    EXPECT_FLOAT_EQ(frame.mapGeometry.waves[0].radius, 1.5f);
    EXPECT_FLOAT_EQ(frame.mapGeometry.waves[0].alpha, 0.0f);
    fresh.Tick(1);
    EXPECT_TRUE(fresh.GetRings().empty());
}

// ---- Blood ----

TEST_F(HitEffectTest, BloodDropsCappedDecalsOnceThePackHasLoaded)
{
    // The packs exist but are not loaded, which separates dropping decals from drawing them.
    PutPacks(false);
    Effect::CBlood blood(body);
    blood.Update({16, 0, 3, 0, 0, 0, 0.75f, 0.0f});
    blood.Update({16, 1, 0, 0, 0, 0, 0.75f, 0.0f});
    EXPECT_TRUE(blood.GetDecals().empty()) << "no pending flag, or level 0";
    // A fixed seed makes the random sizes, lifetimes, rotations and places the same in each run.
    // The checks below are still ranges, so they do not depend on the exact sequence.
    Math::SeedRandom(5);
    for (int i = 0; i < 50; ++i)
        blood.Update({16, 1, 9, 0, 0, 0, 3.0f, 0.0f});
    ASSERT_EQ(blood.GetDecals().size(), 50u);
    for (const auto& decal : blood.GetDecals()) {
        // The update asked for level 9 and the decal is capped at 5.
        EXPECT_EQ(decal.level, 5);
        EXPECT_LE(decal.size, 2.0f);
        EXPECT_GE(decal.lifetime, 9000u);
        EXPECT_LE(decal.lifetime, 15000u);
        EXPECT_TRUE(std::isfinite(decal.rotation));
        EXPECT_NEAR(decal.position.x, 1.0f, kNear) << "along the facing (0, 1)";
        // The body stands at z 3 and faces along z, so the decals spread at most 3 to either side
        // of it, from 0 to 6, while x stays at 1.
        EXPECT_GE(decal.position.z, 0.0f);
        EXPECT_LE(decal.position.z, 6.0f);
    }
    SFrameDescription frame;
    blood.FillInstance(frame, instance);
    EXPECT_TRUE(frame.decals.empty()) << "nothing before the pack has loaded";
    // Marks the pack as loaded directly in its stock. The 50 decals gathered before now appear
    // without a further update, so drops made during loading are not lost.
    shelf.Find("effect/hit/eff_blooddecal.tpack", Framework::ResManager::ResourceType::TexturePack)->GetStock().bLoaded = 1;
    blood.FillInstance(frame, instance);
    ASSERT_EQ(frame.decals.size(), 50u);
    EXPECT_EQ(frame.decals[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(frame.decals[0].blend, 1u);
    EXPECT_NE(frame.decals[0].texture, nullptr);
    // One millisecond more than the longest lifetime of 15000, so the random choice cannot leave a
    // decal behind.
    blood.Tick(15001);
    EXPECT_TRUE(blood.GetDecals().empty());
}

// ---- Blood trace body ----

Linked::LinkedMeshEntry EntryOf(Framework::ResManager::IResource* mesh, Framework::ResManager::IResource* pack)
{
    // The casts are unchecked, so the caller must pass a mesh first and a texture pack second;
    // null is allowed for either. Part 3 and scale 1.5 are chosen to be recognisable in the
    // frame's trace meshes.
    Linked::LinkedMeshEntry entry;
    entry.mesh = static_cast<Linked::LinkedMeshEntry::Mesh*>(mesh);
    entry.texturePack = static_cast<Linked::LinkedMeshEntry::TexturePack*>(pack);
    entry.part = 3;
    entry.scale = 1.5f;
    return entry;
}

TEST_F(HitEffectTest, TraceBodyUpdateDrivesItsUnits)
{
    PutPacks();
    Effect::CBloodTrace trace(body);
    body.trace.kind = "double";
    body.trace.bones = {7, 0};
    body.trace.lines = {{{0, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 0.5f, 0}}};
    body.entries = {Linked::LinkedMeshEntry{}};

    // Mode 2 begins a swing: it turns both lines on and makes a slash pending for each. The blood
    // level of 9 is capped at 5.
    trace.Update({16, 2, 9, 2, 0, 1, 0.5f, 1.0f});
    EXPECT_EQ(trace.GetBloodLevel(), 5);
    EXPECT_TRUE(trace.IsLineOn(1) && trace.IsLineOn(2));
    EXPECT_FALSE(trace.IsSlashPending(1)) << "line 1 took its slash";
    EXPECT_TRUE(trace.IsSlashPending(2)) << "line 2 is short of lines";
    EXPECT_THAT(diagnostics, testing::Contains(testing::HasSubstr("1 MeshParts Count, 2 LineCount")));
    // Point a is the origin of its line. The body at (1, 2, 3) accounts for all but 1 of the
    // height, which comes from the bone.
    EXPECT_EQ(trace.GetLastPosition(1), (Vector3{1.0f, 3.0f, 3.0f})) << "point a through bone 7 and the world";
    // The unit order is fixed: 0 is the weapon trail, 1 the blood trail and 3 the slash. The
    // static_cast does not check this, so a reordering in the body must be repeated here.
    const auto& slash = static_cast<const Trace::CSlashUnit&>(trace.GetUnit(3));
    EXPECT_EQ(slash.GetEntries().size(), 1u);

    // A swing on: blood strips grow while the trail stays in mode 1.
    body.trace.lines = {{{0, 0, 1}, {0, 1, 1}}, {{0, 0, 1}, {0, 0.5f, 1}}};
    // Mode 1 continues the swing. The lines have moved by 1 along z, since a sample that stays in
    // place would add nothing to the strips.
    trace.Update({16, 1, 0, 2, 0, 1, 0.0f, 1.0f});
    const auto& bloodUnit = static_cast<const Trace::CBloodTraceUnit&>(trace.GetUnit(1));
    EXPECT_FALSE(bloodUnit.GetStrip(1).points.empty());
    EXPECT_EQ(slash.GetEntries().size(), 1u) << "one slash per swing";

    // Mode 0 clears only the blood trail and samples nothing.
    const int traces = body.traces;
    // The double counts how often it is asked for its trace, so an unchanged count proves that no
    // sample was taken. The weapon trail keeps its segments, which run out by their own lifetime.
    trace.Update({16, 0, 0, 2, 0, 1, 0.0f, 1.0f});
    EXPECT_EQ(body.traces, traces);
    EXPECT_TRUE(bloodUnit.GetStrip(1).points.empty());
    EXPECT_FALSE(static_cast<const Trace::CTraceUnit&>(trace.GetUnit(0)).GetSegments().empty());

    trace.ClearTrail();
    EXPECT_FALSE(trace.IsLineOn(1) || trace.IsLineOn(2) || trace.IsSlashPending(2));

    body.trace.kind.clear();
    diagnostics.clear();
    // Mode 2 would normally start a new slash. With an empty kind there is nothing to sample, so
    // the entry from the first swing remains the only one.
    trace.Update({16, 2, 1, 2, 0, 1, 0.5f, 1.0f});
    EXPECT_EQ(slash.GetEntries().size(), 1u) << "an empty kind samples nothing";
    // A "right" weapon has one mesh part but still needs two lines, so cutting the list to one
    // leaves the update with just its diagnostic.
    body.trace.kind = "right";
    body.trace.lines.resize(1);
    trace.Update({16, 1, 1, 2, 0, 1, 0.5f, 1.0f});
    EXPECT_THAT(diagnostics, ElementsAre(testing::HasSubstr("1 LineCount")));
}

TEST_F(HitEffectTest, TraceBodyCollectsEveryUnit)
{
    PutPacks();
    shelf.PutMesh("sword.mesh");
    shelf.PutPack("sword.tpack", 2);
    Effect::CBloodTrace trace(body);
    body.trace.kind = "right";
    body.trace.lines = {{{0, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 0.5f, 0}}};
    body.entries = {EntryOf(shelf.Find("sword.mesh", Framework::ResManager::ResourceType::Mesh),
                            shelf.Find("sword.tpack", Framework::ResManager::ResourceType::TexturePack))};
    // This first sample and the four in the loop make the five copies expected below. Steps of 0.6
    // lie well above the ghost spacing, so no sample is skipped, and only this update, in mode 2,
    // starts a slash.
    trace.Update({16, 2, 2, 2, 0, 1, 0.5f, 1.0f});
    for (int i = 1; i <= 4; ++i) {
        body.position.z += 0.6f;
        trace.Update({16, 1, 2, 2, 0, 1, 0.5f, 1.0f});
    }
    SFrameDescription frame;
    trace.FillInstance(frame, instance);
    EXPECT_FALSE(frame.traceQuads.empty());
    EXPECT_EQ(frame.sprites.size(), 1u);
    ASSERT_EQ(frame.traceMeshes.size(), 1u);
    EXPECT_EQ(frame.traceMeshes[0].copies.size(), 5u);
    EXPECT_EQ(frame.traceMeshes[0].part, 3);
    // Far longer than any trail, slash, ghost or smear made here lives, so each unit has to come
    // out empty.
    trace.Tick(10000);
    frame = {};
    trace.FillInstance(frame, instance);
    EXPECT_TRUE(frame.traceQuads.empty() && frame.sprites.empty() && frame.traceMeshes.empty() && frame.traceRibbons.empty());
}

// ---- Weapon trail ----

// A weapon line standing upright at x along the x axis, 10 away from the origin (a point at the
// origin counts as no last point).
Vector3 Foot(float x) { return {10.0f + x, 0.0f, 0.0f}; }
// The tip is exactly 1 above the foot, so a blade has length 1. The ribbon width and the smear
// life of 270 + 150 * 1 rest on this.
Vector3 Tip(float x) { return {10.0f + x, 1.0f, 0.0f}; }

TEST_F(HitEffectTest, WeaponTrailSweepsSegmentsBetweenSamples)
{
    PutPacks();
    OwnerDouble owner;
    Trace::CTraceUnit unit(owner);
    unit.AddLine1(Foot(0), Tip(0), noEntry);
    EXPECT_TRUE(unit.GetSegments().empty()) << "the first sample only sets the last points";
    // The last points stay at x 0, so small moves add up: the next sample is measured as 0.3 from
    // there, not 0.26 from this one.
    unit.AddLine1(Foot(0.04f), Tip(0.04f), noEntry);
    EXPECT_TRUE(unit.GetSegments().empty());
    EXPECT_EQ(unit.GetLast(1)[0], Foot(0)) << "a move of at most 0.05 keeps the last points";

    unit.AddLine1(Foot(0.3f), Tip(0.3f), noEntry);
    EXPECT_EQ(unit.GetSegments().size(), 1u) << "o = 0.3: one segment";
    // The distance is 1.9 - 0.3 = 1.6, which is split into three segments and brings the total to
    // 1 + 3 = 4. Index 1 is therefore the first piece of this sweep.
    unit.AddLine1(Foot(1.9f), Tip(1.9f), noEntry);
    ASSERT_EQ(unit.GetSegments().size(), 4u) << "o = 1.6: three segments";
    EXPECT_EQ(unit.GetSegments()[1].oldOuter, Foot(0.3f)) << "the sweep starts at the last pair";
    EXPECT_EQ(unit.GetSegments().back().newOuter, Foot(1.9f));
    EXPECT_EQ(unit.GetSegments().back().newInner, Tip(1.9f));
    for (const auto& segment : unit.GetSegments())
        EXPECT_NEAR(Platform::Vec3Length(segment.newOuter - segment.newInner), 1.0f, kNear) << "the ribbon keeps its width";
    // 6.0 - 1.9 = 4.1 is over the limit. Moving the last points all the same lets the trail resume
    // from here instead of rejecting all later samples.
    unit.AddLine1(Foot(6.0f), Tip(6.0f), noEntry);
    EXPECT_EQ(unit.GetSegments().size(), 4u) << "a jump of 4.0 or more adds nothing";
    EXPECT_EQ(unit.GetLast(1)[0], Foot(6.0f)) << "but moves the last points";
    EXPECT_EQ(unit.GetLast(2)[0], (Vector3{})) << "line 2 untouched";

    owner.valueB = 2.0f;
    Trace::CTraceUnit wide(owner);
    wide.AddLine2(Foot(0), Tip(0), noEntry);
    // The tip stays where it is and the foot moves from y 0 to y -1, which widens the blade from 1
    // to 2.
    EXPECT_EQ(wide.GetLast(2)[0], (Vector3{10.0f, -1.0f, 0.0f})) << "value B 2.0 doubles the width outward from b";
    EXPECT_EQ(wide.GetLast(2)[1], Tip(0));
}

TEST_F(HitEffectTest, WeaponTrailLifetimeFlagTextureAndAlpha)
{
    PutPacks();
    OwnerDouble owner;
    struct Row {
        std::uint8_t trail;
        std::uint32_t lifetime;
        std::uint32_t blend;
    };
    const auto* pack = dynamic_cast<Framework::ResManager::Resource::Units::TexturePack*>(
        shelf.Find("effect/hit/eff_swordtrace.tpack", Framework::ResManager::ResourceType::TexturePack));
    // Trail byte 1 shortens the lifetime to 450 ms, and byte 0 is the one with blend 1. Byte 4
    // shows that others take the plain values while still choosing their own texture.
    for (const Row row : {Row{1, 450, 0}, Row{0, 650, 1}, Row{4, 650, 0}}) {
        owner.trail = row.trail;
        Trace::CTraceUnit unit(owner);
        unit.AddLine1(Foot(0), Tip(0), noEntry);
        unit.AddLine1(Foot(0.3f), Tip(0.3f), noEntry);
        ASSERT_EQ(unit.GetSegments().size(), 1u);
        EXPECT_EQ(unit.GetSegments()[0].lifetime, row.lifetime);
        SFrameDescription frame;
        unit.Collect(frame, instance);
        ASSERT_EQ(frame.traceQuads.size(), 1u);
        EXPECT_EQ(frame.traceQuads[0].blend, row.blend);
        EXPECT_FLOAT_EQ(frame.traceQuads[0].alpha, 0.8f);
        EXPECT_EQ(frame.traceQuads[0].texture, pack->GetTexture(row.trail));
        // At exactly its lifetime a segment is still drawn, at the lowest alpha of 0.2. It takes
        // one more millisecond to remove it.
        unit.Tick(row.lifetime);
        frame = {};
        unit.Collect(frame, instance);
        ASSERT_EQ(frame.traceQuads.size(), 1u);
        EXPECT_FLOAT_EQ(frame.traceQuads[0].alpha, 0.2f) << "never below 0.2";
        unit.Tick(1);
        EXPECT_TRUE(unit.GetSegments().empty());
        EXPECT_EQ(unit.GetLast(1)[0], (Vector3{})) << "the last expiry forgets the last points";
    }
}

// ---- Slash ----

TEST_F(HitEffectTest, SlashHeightSizeAndAngle)
{
    PutPacks();
    OwnerDouble owner;
    Trace::CSlashUnit unit(owner);
    owner.valueA = 0.5f;
    owner.lastA[0] = {0, 0, 1};
    unit.AddLine1({0, 0, 0}, {}, noEntry);
    owner.valueA = 3.0f;
    unit.AddLine2({1, 0, 0}, {}, noEntry);
    const auto& entries = unit.GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The body at (10, 0, 20) plus the facing (1, 0) gives x 11 and z 20.
    EXPECT_EQ(entries[0].position, (Vector3{11.0f, 1.2f, 20.0f}));
    EXPECT_FLOAT_EQ(entries[0].size, 3.0f);
    EXPECT_NEAR(entries[0].angle, 0.0f, kNear) << "moved along -z";
    EXPECT_FLOAT_EQ(entries[1].position.y, 3.0f);
    EXPECT_FLOAT_EQ(entries[1].size, 6.0f);
    SFrameDescription frame;
    unit.Collect(frame, instance);
    ASSERT_EQ(frame.sprites.size(), 2u);
    EXPECT_EQ(frame.sprites[0].facing, 2u);
    // The sprite starts at a width of 0.2 although the entry's size is 3, so the size is not the
    // width drawn at age 0.
    EXPECT_FLOAT_EQ(frame.sprites[0].width, 0.2f);
    unit.Tick(251);
    EXPECT_TRUE(unit.GetEntries().empty());
}

// ---- Mesh trail ----

TEST_F(HitEffectTest, GhostsFollowTheSpacingAndReloadOnANewPackName)
{
    PutPacks();
    auto* mesh = shelf.PutMesh("sword.mesh");
    auto* pack = shelf.PutPack("sword.tpack", 2);
    auto* other = shelf.PutMesh("axe.mesh");
    auto* otherPack = shelf.PutPack("axe.tpack", 1);
    OwnerDouble owner;
    owner.valueB = 1.5f;
    // Taken after the shelf is filled, so the later comparisons count just the references held by
    // the unit.
    const std::int32_t held = shelf.Held();
    {
        Trace::CMeshUnit unit(owner);
        const Linked::LinkedMeshEntry entry = EntryOf(mesh, pack);
        for (int i = 1; i <= 10; ++i) {
            unit.AddLine1({0.051f * static_cast<float>(i), 0, 0}, {}, entry);
            unit.AddLine2({0.051f * static_cast<float>(i), 0, 0}, {}, entry);
        }
        EXPECT_EQ(unit.GetLine(1).ghosts.size(), 3u) << "every 0.15 on line 1";
        EXPECT_EQ(unit.GetLine(2).ghosts.size(), 5u) << "every 0.1 on line 2";
        // Each of the two lines holds its own mesh and its own pack, which makes four references.
        EXPECT_EQ(shelf.Held(), held + 4);

        SFrameDescription frame;
        // Exactly the lifetime of a ghost: it is still collected, with its alpha held at 0.1.
        unit.Tick(600);
        unit.Collect(frame, instance);
        ASSERT_EQ(frame.traceMeshes.size(), 2u);
        EXPECT_EQ(frame.traceMeshes[0].part, 3);
        EXPECT_EQ(frame.traceMeshes[0].color, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(frame.traceMeshes[0].scale, 1.5f);
        EXPECT_EQ(frame.traceMeshes[0].textures.size(), 2u);
        EXPECT_FLOAT_EQ(frame.traceMeshes[0].copies[0].scale, 1.5f) << "value B";
        EXPECT_FLOAT_EQ(frame.traceMeshes[0].copies[0].alpha, 0.1f) << "never below 0.1";
        unit.Tick(1);
        EXPECT_TRUE(unit.GetLine(1).ghosts.empty()) << "a ghost lives 600 ms";

        // A new mesh under the same pack name keeps the old mesh.
        unit.AddLine1({5, 0, 0}, {}, EntryOf(other, pack));
        // The pack name decides about reloading, not the mesh pointer, so a changed mesh goes
        // unnoticed while the name stays the same.
        EXPECT_EQ(unit.GetLine(1).mesh, mesh);
        // A new pack name whose mesh is missing adds no ghost and retries at the next sample.
        Linked::LinkedMeshEntry missing = EntryOf(nullptr, otherPack);
        unit.AddLine1({6, 0, 0}, {}, missing);
        EXPECT_EQ(unit.GetLine(1).ghosts.size(), 1u);
        // The old name is kept when the mesh is null. Storing the new one here would make the next
        // sample look up to date, and the new mesh would never be taken.
        EXPECT_EQ(unit.GetLine(1).packName, "sword.tpack");
        unit.AddLine1({7, 0, 0}, {}, EntryOf(other, missing.texturePack));
        EXPECT_EQ(unit.GetLine(1).ghosts.size(), 2u);
        EXPECT_EQ(unit.GetLine(1).mesh, other);
        EXPECT_EQ(unit.GetLine(1).packName, "axe.tpack");

        unit.Clear();
        EXPECT_TRUE(unit.GetLine(1).packName.empty() && unit.GetLine(2).ghosts.empty());
        // Clear gives back the resources and forgets the name, but keeps the last sample, so
        // spacing goes on being measured from x 7.
        EXPECT_EQ(unit.GetLine(1).lastSample, (Vector3{7, 0, 0}));
        EXPECT_EQ(shelf.Held(), held);
        // Takes references again after the clear, so that the destructor at the end of the scope
        // has something to give back.
        unit.AddLine2({9, 0, 0}, {}, entry);
    }
    EXPECT_EQ(shelf.Held(), held) << "given back at destruction";
}

// ---- Blood trail ----

TEST_F(HitEffectTest, BloodStripsGrowBendAndEmitSmears)
{
    PutPacks();
    OwnerDouble owner;
    Trace::CBloodTraceUnit unit(owner);
    // A known server time for the two rules tested below: five seconds without a sample, and one
    // second since the last emission.
    clock.SetServer(5000);
    // Twenty points end a strip: the first sample only sets the last points, each small step adds
    // two.
    for (int i = 0; i <= 10; ++i)
        unit.AddLine1(Foot(0.1f * static_cast<float>(i)), Tip(0.1f * static_cast<float>(i)), noEntry);
    // Eleven samples, of which the first adds no points: 10 * 2 = 20.
    EXPECT_EQ(unit.GetStrip(1).points.size(), 20u);
    unit.AddLine1(Foot(1.1f), Tip(1.1f), noEntry);
    EXPECT_TRUE(unit.GetStrip(1).points.empty()) << "a strip of 20 points is dropped";
    unit.AddLine1(Foot(1.2f), Tip(1.2f), noEntry);
    EXPECT_EQ(unit.GetStrip(1).points.size(), 2u);
    // The step is 5.8 - 1.2 = 4.6. It empties the strip, but the last points still move, so the
    // next sample continues from 5.8.
    unit.AddLine1(Foot(5.8f), Tip(5.8f), noEntry);
    EXPECT_TRUE(unit.GetStrip(1).points.empty()) << "a step of 4.5 or more is dropped";
    EXPECT_EQ(unit.GetLast(1)[0], Foot(5.8f));

    // Turning the blade bends the strip; with the line on, a bend of 1.5 emits two smears.
    unit.AddLine1(Foot(5.9f), Foot(5.9f) + Vector3{0, 0, 1}, noEntry);  // a quarter turn: bend 1
    // The bend grows with the change of blade direction, 1 for a quarter turn, so up to sideways
    // to down gives 2. That is above 1.5, and only the line being off holds the smears back.
    unit.AddLine1(Foot(6.0f), Foot(6.0f) - Vector3{0, 1, 0}, noEntry);  // another: bend 2
    EXPECT_FLOAT_EQ(unit.GetStrip(1).bend, 2.0f);
    EXPECT_TRUE(unit.GetSmears().empty()) << "the line is off";
    owner.lineOn[0] = true;
    // The blade keeps its direction, so this sample adds no bend: it releases what has built up.
    // The smears take the four points gathered so far, and the new pair begins the next strip.
    unit.AddLine1(Foot(6.1f), Foot(6.1f) - Vector3{0, 1, 0}, noEntry);
    ASSERT_EQ(unit.GetSmears().size(), 2u);
    const auto& first = unit.GetSmears()[0];
    const auto& second = unit.GetSmears()[1];
    EXPECT_EQ(first.total, 270 + 150);
    EXPECT_EQ(first.remaining, first.total);
    EXPECT_FLOAT_EQ(first.scale, 1.6f);
    EXPECT_EQ(first.texture, 3);
    EXPECT_EQ(first.points.size(), 4u);
    EXPECT_EQ(second.total, first.total);
    EXPECT_EQ(second.remaining, first.total - 200) << "the second starts 200 ms in";
    EXPECT_FLOAT_EQ(second.scale, 2.0f);
    EXPECT_EQ(unit.GetStrip(1).points.size(), 2u) << "the strip starts again";
    EXPECT_TRUE(owner.lineOn[0]) << "an emission keeps the line on";

    SFrameDescription frame;
    unit.Collect(frame, instance);
    ASSERT_EQ(frame.traceRibbons.size(), 2u);
    EXPECT_FLOAT_EQ(frame.traceRibbons[0].extension, 0.0f);
    EXPECT_FLOAT_EQ(frame.traceRibbons[0].alpha, 1.0f);
    EXPECT_FLOAT_EQ(frame.traceRibbons[0].widthScale, -0.3f);
    EXPECT_EQ(frame.traceRibbons[0].blend, 1u);
    // The second smear is 200 of its 420 ms along when it is made, so it has already stretched:
    // 200 / 420 * 2 is about 0.952.
    EXPECT_NEAR(frame.traceRibbons[1].extension, (1.0f - 220.0f / 420.0f) * 2.0f, kNear);

    // Five seconds without a sample drop the strips but not the smears.
    unit.AddLine1(Foot(6.2f), Foot(6.2f) - Vector3{0, 1, 0}, noEntry);
    EXPECT_FALSE(unit.GetStrip(1).points.empty());
    // 5001 ms after the last sample, just over the limit. Strips age by the server clock, smears
    // by the tick, which is why the tick of 1 drops the one and leaves the others.
    clock.SetServer(10001);
    unit.Tick(1);
    EXPECT_TRUE(unit.GetStrip(1).points.empty());
    EXPECT_EQ(unit.GetSmears().size(), 2u);
    unit.Tick(500);
    EXPECT_TRUE(unit.GetSmears().empty());
    EXPECT_EQ(unit.GetLast(1)[0], (Vector3{})) << "the last smear's end forgets the last points";

    // A sample more than a second after the last emission turns the line off.
    unit.AddLine1(Foot(0), Tip(0), noEntry);
    EXPECT_TRUE(owner.lineOn[0]) << "a sample that does not move changes nothing";
    // The clock stands at 10001 and the last smears came at 5000, so the swing counts as over once
    // the blade really moves.
    unit.AddLine1(Foot(0.5f), Tip(0.5f), noEntry);
    EXPECT_FALSE(owner.lineOn[0]);
}

TEST_F(HitEffectTest, ABladeOfNoFiniteLengthLeavesNoSmearAndAHugeOneLivesAtMostTheLongestSpan)
{
    struct Case {
        float length;
        std::int32_t life;
    };
    // Life is 270 + 150 * length, so length 1 gives 420. Negative lengths and NaN fall back to the
    // base, and values too large for 32 bits are held at the maximum, since converting them
    // directly is undefined in C++.
    const Case cases[] = {{0.0f, 270},
                          {1.0f, 420},
                          {std::numeric_limits<float>::quiet_NaN(), 270},
                          {-5.0f, 270},
                          {1.0e30f, INT32_MAX},
                          {std::numeric_limits<float>::infinity(), INT32_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(Trace::CBloodTraceUnit::SmearLife(c.length), c.life) << c.length;

    PutPacks();
    OwnerDouble owner;
    Trace::CBloodTraceUnit unit(owner);
    unit.AddLine1(Foot(5.8f), Tip(5.8f), noEntry);
    unit.AddLine1(Foot(5.9f), Foot(5.9f) + Vector3{0, 0, 1}, noEntry);
    unit.AddLine1(Foot(6.0f), Foot(6.0f) - Vector3{0, 1, 0}, noEntry);
    // The strip already has a bend of 2, so with the line on the next valid sample will emit. An
    // empty smear list after the bad tips is therefore due to their being ignored.
    owner.lineOn[0] = true;
    // A blade tip that is not a number or lies at infinity: ignored, no smear.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        unit.AddLine1(Foot(6.1f), Vector3{bad, 0, 0}, noEntry);
    EXPECT_TRUE(unit.GetSmears().empty());
    // The bad samples did not become the last points either; otherwise every later distance would
    // be NaN or infinite.
    EXPECT_EQ(unit.GetLast(1)[0], Foot(6.0f));
    // A huge blade smears for the longest span, and its second smear still starts 200 ms in.
    unit.AddLine1(Foot(6.1f), Foot(6.1f) - Vector3{0, 1.0e15f, 0}, noEntry);
    // A length of 1e15 still has a finite square in a float, so it counts as a valid blade, but
    // 150 times that exceeds the 32-bit range and the life is clamped.
    ASSERT_EQ(unit.GetSmears().size(), 2u);
    EXPECT_EQ(unit.GetSmears()[0].total, INT32_MAX);
    EXPECT_EQ(unit.GetSmears()[1].remaining, INT32_MAX - 200);
    SFrameDescription frame;
    unit.Collect(frame, instance);
    EXPECT_EQ(frame.traceRibbons.size(), 2u);
    unit.Tick(100);
    EXPECT_EQ(unit.GetSmears()[0].remaining, INT32_MAX - 100);
}

TEST_F(HitEffectTest, BloodStripBendAboveFourDropsTheOldestPoints)
{
    PutPacks();
    OwnerDouble owner;
    Trace::CBloodTraceUnit unit(owner);
    // Alternating blade directions bend by 2 each step; the line is off.
    const Vector3 blades[] = {{0, 1, 0}, {0, -1, 0}};
    // Up, down, up: the first sample sets the last points and the two half turns add 2 each. A
    // bend of exactly 4 drops nothing yet, so both pairs remain.
    for (int i = 0; i < 3; ++i)
        unit.AddLine1(Foot(0.1f * static_cast<float>(i)), Foot(0.1f * static_cast<float>(i)) + blades[i % 2], noEntry);
    EXPECT_FLOAT_EQ(unit.GetStrip(1).bend, 4.0f);
    EXPECT_EQ(unit.GetStrip(1).points.size(), 4u);
    unit.AddLine1(Foot(0.3f), Foot(0.3f) + blades[1], noEntry);
    EXPECT_FLOAT_EQ(unit.GetStrip(1).bend, 6.0f);
    ASSERT_EQ(unit.GetStrip(1).points.size(), 4u) << "two dropped, two added";
    // The pair at 10.1 has gone, which leaves the one at 10.2 in front. The bend itself is not
    // reduced by the drop, so the next sample drops two points again.
    EXPECT_FLOAT_EQ(unit.GetStrip(1).points.front().x, 10.2f);

    // A long step is filled in: pairs between the last and the new points, a line length apart.
    unit.AddLine1(Foot(1.3f), Foot(1.3f) + blades[1], noEntry);
    const auto& points = unit.GetStrip(1).points;
    ASSERT_EQ(points.size(), 2u + 4u + 2u) << "the bend still above 4 drops two; d = 1.0 fills in two pairs";
    // The step from 10.3 to 11.3 is cut into thirds, so the first filled-in pair, at indices 2 and
    // 3, lies a third of the way along.
    EXPECT_NEAR(points[3].x, 10.3f + 1.0f / 3.0f, kNear);
    EXPECT_NEAR(Platform::Vec3Length(points[2] - points[3]), 1.0f, kNear);
    unit.Clear();
    EXPECT_TRUE(unit.GetStrip(1).points.empty());
}

} // namespace HitEffectTesting
