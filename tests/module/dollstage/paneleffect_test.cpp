// Effects played on interface panels: the panel effect's passes and loop end, its units per
// weapon-line placement, stopping and restarting, a missing model, and the panel doll that plays,
// stops, draws and drops it by its messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/doll/panel.h"
#include "module/dollstage/doll/panel/effect.h"
#include "module/dollstage/doll/panel/units.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/resmanager/resource/units/mesh.h"
#include "module/system/message/message.h"
#include "effect_stage.h"
#include "platform_fixture.h"
#include "texture_shelf.h"

namespace PanelEffectTesting {

namespace Panel = Framework::DollStage::Doll::Panel;
namespace PanelMsg = Framework::DollStage::Message::Panel;
using EffectStage::ControlOf;

// The scene id as the effect reports it. The doll test sends only 0x30 in its message and expects
// 0x80030 back from GetScene, so the panel adds the 0x80000 itself.
constexpr std::uint32_t kScene = 0x80000 | 0x30;
constexpr std::uint32_t kModel = 1;

// Every test starts with one scene of two units that share a texture. The effects inside the tests
// are never handed the scene table, the unit table or the factory, so these fixture members have
// to exist before an effect sets its scene.
class PanelEffectTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        shelf.PutTexture("glow.dds");
        units.Put("glow", 1, 4.0f).record.textureFile = "glow.dds";
        auto& sparks = units.Put("sparks", 7, 1.0f).record;
        sparks.textureFile = "glow.dds";
        sparks.activeState = 1;
        // A negative rate is a count per update instead of an interval: -2 makes two particles on
        // each tick, which is where the live counts of 2 and the three collected sprites below
        // come from.
        sparks.emitRate = -2;
        sparks.maxElementCount = 50;
        // Both ends of the lifetime range are equal, so no draw can vary it, and 100 s outlasts
        // all ticks of these tests. A falling particle count can therefore not come from age.
        sparks.lifetime1 = sparks.lifetime2 = 100000;
        // Unit 1 a sprite, unit 2 a particle emitter; model 1 runs both over the whole pass.
        scenes.Put(kScene, kModel, {{1, "glow"}, {2, "sparks"}}, {ControlOf(1), ControlOf(2)});
    }

    Framework::System::Message::Allocator messages;
    TextureShelf shelf;
    EffectStage::SceneTable scenes;
    EffectStage::UnitTable units;
    // A panel factory registers itself as the shared instance of the unit factory when it is
    // constructed, so it has to live as long as effects create or release units. Effects are
    // locals of the test bodies and go before it.
    Panel::Factory factory;
};

TEST_F(PanelEffectTest, LoopsRestartTheUnitsOnceAndStopAfterTheirPasses)
{
    // Replaces the fixture's scene by one with the sprite alone. The sprite's clock is then the
    // only one to watch, and no long-lived particles can hold up the end of the effect.
    scenes.Put(kScene, kModel, {{1, "glow"}}, {ControlOf(1)});
    Panel::Effect effect;
    effect.SetScene(kScene);
    ASSERT_EQ(effect.GetUnitCount(), 1u);
    effect.Play(2, 0, kModel, 1000);
    // A unit's key holds its id in the upper 16 bits and its placement index in the lower 16. The
    // index is 0 for a scene set without placements, so unit 1 is 0x10000 here.
    auto* sprite = dynamic_cast<Panel::Sprite*>(effect.FindUnit(1u << 16));
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(sprite->IsEnabled());

    int rewinds = 0;
    std::uint32_t stoppedAt = 0;
    // The bound of 60 ticks, 6 s against two passes of 1 s, makes an effect that fails to stop end
    // in a failed expectation instead of an endless loop.
    for (int tick = 0; tick < 60 && stoppedAt == 0; ++tick) {
        const std::uint32_t before = sprite->GetTime();
        effect.OnTick(100);
        // The sprite's time can only fall when the effect restarts it, so each fall counts one
        // loop. Two passes have a single boundary between them, hence exactly one rewind.
        if (sprite->GetTime() < before)
            ++rewinds;
        if (!effect.IsPlaying())
            stoppedAt = effect.GetTotalTime();
        // The twentieth tick lands exactly on 2 x 1000 ms. The effect still plays there and stops
        // on a later tick, so the earliest stop is at 2100.
        if (effect.GetTotalTime() == 2000) {
            EXPECT_TRUE(effect.IsPlaying());
        }
    }
    EXPECT_EQ(rewinds, 1);
    EXPECT_GT(stoppedAt, 2000u);
    EXPECT_TRUE(sprite->IsFinished());
    const std::uint32_t total = effect.GetTotalTime();
    effect.OnTick(100);
    EXPECT_EQ(effect.GetTotalTime(), total) << "a stopped effect does not run";

    // A duration of 0 never divides by it: one loop stops once everything has finished.
    effect.Play(1, 0, kModel, 0);
    for (int tick = 0; tick < 5; ++tick)
        effect.OnTick(100);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(PanelEffectTest, PlacementsGetUnitsOfTheirOwnStandingOnThem)
{
    // The weapon line: every entry of its groups becomes one placement, and the effect makes a
    // full set of the scene's units for each.
    Framework::ResManager::Resource::Units::DummyPart line;
    const auto entry = [](float x, float y, float z) {
        // A dummy entry stores its coordinates as 32-bit words that hold the bits of floats. A
        // numeric conversion would turn 1.0f into the integer 1, which reads back as a tiny
        // denormal.
        return Framework::ResManager::Resource::Units::MeshDummyEntry{std::bit_cast<std::uint32_t>(x),
                                                                      std::bit_cast<std::uint32_t>(y),
                                                                      std::bit_cast<std::uint32_t>(z)};
    };
    // Two groups of two and one entries count as 2 + 1 = 3 placements, numbered through in group
    // order. With the scene's two units that makes 3 x 2 = 6.
    line.vecGroup = {{entry(1.0f, 2.0f, 3.0f), entry(4.0f, 5.0f, 6.0f)}, {entry(7.0f, 8.0f, 9.0f)}};
    Panel::Effect effect;
    effect.SetSceneWithPlacements(kScene, line);
    EXPECT_EQ(effect.GetPlacementCount(), 3u);
    EXPECT_EQ(effect.GetUnitCount(), 6u);
    effect.Play(0, 0, kModel, 1000);
    effect.OnTick(16);
    const Platform::Vector3 places[] = {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {7.0f, 8.0f, 9.0f}};
    // Placement indices start at 1, because 0 is the key of a unit without a placement. Index i
    // therefore stands at places[i - 1].
    for (std::uint32_t i = 1; i <= 3; ++i) {
        Panel::IUnit* sprite = effect.FindUnit((1u << 16) | i);
        ASSERT_NE(sprite, nullptr) << i;
        EXPECT_EQ(sprite->GetPosition(), places[i - 1]) << i;
        EXPECT_NE(effect.FindUnit((2u << 16) | i), nullptr) << i;
    }
    EXPECT_EQ(effect.FindUnit(1u << 16), nullptr) << "no unit without a placement index";

    // A model the scene does not have plays nothing.
    Panel::Effect missing;
    // The scene exists and its units are created, but model 7 has no controls in it. The effect
    // counts as playing while no unit is enabled, so Collect adds nothing to the record.
    missing.SetScene(kScene);
    missing.Play(0, 0, 7, 1000);
    EXPECT_TRUE(missing.IsPlaying());
    EXPECT_FALSE(missing.FindUnit(1u << 16)->IsEnabled());
    SPanelInstance record;
    missing.OnTick(16);
    missing.Collect(record, Platform::MatrixIdentity(), 0, 32, 0, 32);
    EXPECT_TRUE(record.sprites.empty());
}

TEST_F(PanelEffectTest, SettingTheSceneAgainRebuildsItsUnitsForTheNewPlacements)
{
    // One effect set again and again with the same scene, as a panel does when its item (and so
    // its weapon line) changes between two plays: the units follow the latest placements only.
    const auto entry = [](float x) {
        return Framework::ResManager::Resource::Units::MeshDummyEntry{std::bit_cast<std::uint32_t>(x), 0u, 0u};
    };
    Framework::ResManager::Resource::Units::DummyPart three, one, none;
    three.vecGroup = {{entry(1.0f), entry(2.0f), entry(3.0f)}};
    one.vecGroup = {{entry(9.0f)}};
    // The order of the steps matters: the line shrinks from three to one, goes away, grows back
    // and ends with a line that has no entries. The last case must behave like the plain scene,
    // with no placements and one set of units.
    const struct {
        const Framework::ResManager::Resource::Units::DummyPart* line;  // null: a plain scene
        std::uint32_t placements;
        float firstX;  // where the first sprite stands after a play
    } steps[] = {{&three, 3, 1.0f}, {&one, 1, 9.0f}, {nullptr, 0, 0.0f}, {&three, 3, 1.0f}, {&none, 0, 0.0f}};
    Panel::Effect effect;
    for (const auto& step : steps) {
        if (step.line != nullptr)
            effect.SetSceneWithPlacements(kScene, *step.line);
        else
            effect.SetScene(kScene);
        EXPECT_EQ(effect.GetPlacementCount(), step.placements);
        // Without placements the scene still gets one set of its two units, so the counts run 6,
        // 2, 2, 6, 2 through the steps.
        EXPECT_EQ(effect.GetUnitCount(), 2u * std::max(step.placements, 1u));
        effect.Play(0, 0, kModel, 1000);
        effect.OnTick(16);
        const std::uint32_t first = step.placements == 0 ? 0u : 1u;
        Panel::IUnit* sprite = effect.FindUnit((1u << 16) | first);
        ASSERT_NE(sprite, nullptr) << step.placements;
        EXPECT_TRUE(sprite->IsEnabled());
        EXPECT_FLOAT_EQ(sprite->GetPosition().x, step.firstX) << step.placements;
        // Asks for the first index past the current placements. After the step from three to one
        // this is index 2, which would still be found if units of the longer line had survived.
        EXPECT_EQ(effect.FindUnit((1u << 16) | (step.placements + 1)), nullptr) << "no unit of an older placement";
    }
}

TEST_F(PanelEffectTest, RestartOffDisablesEverythingButTheParticles)
{
    Panel::Effect effect;
    effect.SetScene(kScene);
    effect.Play(0, 0, kModel, 1000);
    effect.OnTick(16);
    auto* sparks = dynamic_cast<Panel::Particle*>(effect.FindUnit(2u << 16));
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->GetEmitter().GetPool().GetLive().size(), 2u);

    SPanelInstance record;
    // The last four arguments are the viewport as left, right, top and bottom, which every
    // collected element carries.
    effect.Collect(record, Platform::MatrixTranslation(10.0f, 20.0f, 0.0f), 0, 32, 0, 32);
    ASSERT_EQ(record.sprites.size(), 3u) << "the sprite and two particles";
    EXPECT_EQ(record.sprites[1].areaRight, 32);
    // Particles start scattered around the emitter, so only a bound can be checked. The shift of
    // 10 less one unit of scatter gives 9, which an untransformed particle near 0 would miss.
    EXPECT_GE(record.sprites[1].x, 9.0f) << "through the transform";

    // Restarting with false disables the sprite at once but leaves the emitter enabled. It only
    // stops emitting, so that its two living particles are still updated and drawn until they die.
    effect.Restart(false);
    EXPECT_FALSE(effect.FindUnit(1u << 16)->IsEnabled());
    EXPECT_TRUE(sparks->IsEnabled());
    effect.OnTick(16);
    EXPECT_EQ(sparks->GetEmitter().GetPool().GetLive().size(), 2u) << "stopped: no more emission";
    record.sprites.clear();
    effect.Collect(record, Platform::MatrixIdentity(), 0, 32, 0, 32);
    EXPECT_EQ(record.sprites.size(), 2u) << "the particles play out";
}

TEST_F(PanelEffectTest, PanelDollPlaysDrawsStopsAndDropsItsEffect)
{
    Framework::DollStage::Doll::CPanel panel(0x600010);
    PanelDesc desc;
    desc.id = 0x600010;
    desc.right = desc.clipRight = 100;
    desc.bottom = desc.clipBottom = 50;
    desc.color = 0xFFFFFFFF;
    // The panel gets its rectangle and clip area by message before it plays anything, since the
    // area of the effect's elements is taken from them when the panel is collected.
    PanelMsg::Update update(desc);
    EXPECT_TRUE(panel.OnMessage(&update));

    PanelMsg::Effect play(0x600010);
    play.m_nScene = 0x30;
    play.m_nDuration = 1000;
    play.m_byOn = 1;
    EXPECT_TRUE(panel.OnMessage(&play));
    ASSERT_NE(panel.GetEffect(), nullptr);
    EXPECT_EQ(panel.GetEffect()->GetScene(), kScene);
    EXPECT_TRUE(panel.GetEffect()->IsPlaying());

    // The tick and the effect reset further down return false although the panel acts on them,
    // while the update and effect messages addressed to this panel's id return true.
    CTimeMsg tick(16, 0, 0);
    EXPECT_FALSE(panel.OnMessage(&tick));
    EXPECT_EQ(panel.GetEffect()->GetTotalTime(), 16u) << "the tick reaches the effect";
    SFrameDescription frame;
    panel.Collect(0, frame);
    ASSERT_EQ(frame.panels.size(), 1u);
    // One tick has run, so this is the sprite and the first two particles.
    EXPECT_EQ(frame.panels[0].sprites.size(), 3u);
    EXPECT_EQ(frame.panels[0].sprites[0].areaRight, 100) << "inside the item viewport";

    // Off keeps the effect with its units stopped.
    const Panel::Effect* kept = panel.GetEffect();
    // The same message with only the flag changed goes to the running effect. Comparing the
    // pointers proves that the panel neither dropped the effect nor built another.
    play.m_byOn = 0;
    EXPECT_TRUE(panel.OnMessage(&play));
    EXPECT_EQ(panel.GetEffect(), kept);
    EXPECT_FALSE(kept->FindUnit(1u << 16)->IsEnabled());

    // Another scene replaces it; the effect reset drops it.
    scenes.Put(0x80031, kModel, {{1, "glow"}}, {ControlOf(1)});
    play.m_nScene = 0x31;
    play.m_byOn = 1;
    EXPECT_TRUE(panel.OnMessage(&play));
    EXPECT_EQ(panel.GetEffect()->GetScene(), 0x80031u);
    // The new scene holds one unit where the old one held two, so a count of 1 shows that the
    // units were rebuilt and not just the scene id changed.
    EXPECT_EQ(panel.GetEffect()->GetUnitCount(), 1u);
    Framework::DollStage::Message::Effect::Reset reset;
    EXPECT_FALSE(panel.OnMessage(&reset));
    EXPECT_EQ(panel.GetEffect(), nullptr);
}

} // namespace PanelEffectTesting
