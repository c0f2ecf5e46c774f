// The units of effects on interface panels: the panel-unit factory, the panel sprite (its run,
// frames, tail and elements through the panel's transform) and the panel mesh status overlay.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module/dollstage/doll/panel/units.h"
#include "module/dollstage/framedescription.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/system/math/math_util.h"
#include "effect_stage.h"
#include "platform_fixture.h"
#include "texture_shelf.h"

namespace PanelUnitsTesting {

namespace Panel = Framework::DollStage::Doll::Panel;
using Framework::ResManager::Resource::Units::EffectControl;
using Framework::ResManager::Resource::Units::EffectUnitDesc;
using EffectStage::ControlOf;

// Describes a panel unit of the given type number, with 1 for a sprite and 11 for a mesh status.
// The size of 4 is the factor behind the widths and heights expected below.
EffectUnitDesc PanelDescribed(std::int32_t type)
{
    EffectUnitDesc desc;
    desc.name = "panel unit";
    desc.record.unitType = type;
    desc.record.size = 4.0f;
    desc.record.textureFile = "glow.dds";
    return desc;
}


// Holds the shelf and the factory by pointer so that TearDown can decide when they go. Plain
// members would only be destroyed after PlatformTest::TearDown had run.
class PanelUnitsTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        shelf = std::make_unique<TextureShelf>();
        shelf->PutTexture("glow.dds");
        factory = std::make_unique<Panel::Factory>();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the factory goes before the shelf that holds the textures, and
        // both before the platform.
        factory.reset();
        shelf.reset();
        PlatformTest::TearDown();
    }

    // Creates a unit and hands it to the test, which owns it and deletes it at the end of its
    // body, before TearDown resets the factory. The result is empty when the factory makes nothing
    // or a unit of another class.
    template <typename Unit>
    std::unique_ptr<Unit> Make(const EffectUnitDesc& desc)
    {
        return std::unique_ptr<Unit>(dynamic_cast<Unit*>(factory->Create(desc, Parent())));
    }

    // The panel effect is only carried by the units, never reached: any address stands for it.
    Panel::Effect* Parent() { return reinterpret_cast<Panel::Effect*>(&m_parentStandIn); }

    std::unique_ptr<TextureShelf> shelf;
    std::unique_ptr<Panel::Factory> factory;

private:
    int m_parentStandIn = 0;
};

TEST_F(PanelUnitsTest, FactoryMakesSpritesParticlesAndMeshStatusesOnly)
{
    // The constructor publishes the factory as the shared instance, which is how code that is
    // handed no factory reaches it.
    EXPECT_EQ(Panel::IUnit::IFactory::ms_pInstance, factory.get());
    Panel::IUnit* sprite = factory->Create(PanelDescribed(1), Parent());
    Panel::IUnit* status = factory->Create(PanelDescribed(11), Parent());
    ASSERT_NE(dynamic_cast<Panel::Sprite*>(sprite), nullptr);
    ASSERT_NE(dynamic_cast<Panel::MeshStatus*>(status), nullptr);
    EXPECT_EQ(sprite->GetType(), 1u);
    EXPECT_EQ(status->GetType(), 11u);
    // Taken while both units are alive. Each holds one reference to the texture, so releasing the
    // two must lower the count by exactly 2, and releasing null must change nothing.
    const std::int32_t held = shelf->Held();
    factory->Release(sprite);
    factory->Release(status);
    factory->Release(nullptr);
    EXPECT_EQ(shelf->Held(), held - 2) << "both gave their textures back";

    for (std::int32_t type : {0, 2, 3, 9, 10})
        EXPECT_EQ(factory->Create(PanelDescribed(type), Parent()), nullptr) << type;
    EXPECT_EQ(factory->Create(PanelDescribed(1), nullptr), nullptr);
    // The list holds a single entry, so only the null parent is reported. The unsupported types in
    // the loop above return null without a trap.
    EXPECT_EQ(traps, (std::vector<std::string>{"i_pParent != NULL"}));
}

TEST_F(PanelUnitsTest, SpriteStartsInsideThePassAndRandomlyBeforeItsStart)
{
    auto sprite = Make<Panel::Sprite>(PanelDescribed(1));
    // Control times are thousandths of the pass. In a pass of 2 s, 250 to 750 means a delay of 500
    // ms and a run of 1000 ms. Starting at 900 ms is 400 ms into that run, which leaves 600.
    const EffectControl control = ControlOf(0, 250, 750);
    sprite->Start(control, 2.0f, 900);
    EXPECT_EQ(sprite->GetDelay(), 500u);
    EXPECT_EQ(sprite->GetRemaining(), 600u) << "started 400 ms into its run of 1000";

    EffectControl random = ControlOf(0, 250, 750);
    random.randomStart = true;
    // A fixed seed keeps the draws the same from run to run, so the check that the delays vary
    // cannot fail by chance.
    Math::SeedRandom(11);
    bool varied = false;
    std::uint32_t first = 0;
    for (int i = 0; i < 32; ++i) {
        // A random start moves only the delay, anywhere from 0 up to the 500 ms of the control.
        // The run keeps its full 1000 ms.
        sprite->Start(random, 2.0f, 0);
        EXPECT_LE(sprite->GetDelay(), 500u);
        EXPECT_EQ(sprite->GetRemaining(), 1000u);
        if (i == 0)
            first = sprite->GetDelay();
        varied = varied || sprite->GetDelay() != first;
    }
    EXPECT_TRUE(varied);
}

TEST_F(PanelUnitsTest, PackOfEightOverEightHundredMillisecondsShowsEachFrameAHundred)
{
    // The pack is put on the shelf as not loaded yet, so the sprite is created and started while
    // its frames are still unavailable.
    auto* pack = shelf->PutPack("stars.tpack", 8, false);
    EffectUnitDesc desc = PanelDescribed(1);
    // The description names a texture by default. It is cleared so that the pack is the only
    // source of the sprite's image.
    desc.record.textureFile.clear();
    desc.record.texturePack = "stars.tpack";
    // The time covers the whole pack: 800 ms over 8 frames is 100 ms for each.
    desc.record.texAnimTime = 800;
    auto sprite = Make<Panel::Sprite>(desc);
    const EffectControl control = ControlOf(0);
    sprite->Start(control, 10.0f, 0);
    SPanelInstance record;
    const Platform::Matrix identity = Platform::MatrixIdentity();
    sprite->Collect(record, identity, 0, 100, 0, 50);
    EXPECT_TRUE(record.sprites.empty()) << "not drawn before the pack has loaded";
    pack->GetStock().bLoaded = 1;
    sprite->Collect(record, identity, 0, 100, 0, 50);
    ASSERT_EQ(record.sprites.size(), 1u);
    std::vector<std::uint32_t> frames;
    // Sampling every 50 ms gives two samples per frame. The frame is the elapsed time divided by
    // 100 and rounded down: 50 ms is frame 0, 100 and 150 ms are frame 1, and 700 ms is frame 7.
    for (int i = 0; i < 7; ++i) {
        sprite->Update(50);
        frames.push_back(sprite->GetFrame());
        sprite->Update(50);
        frames.push_back(sprite->GetFrame());
    }
    EXPECT_EQ(frames, (std::vector<std::uint32_t>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7}));
    record.sprites.clear();
    sprite->Collect(record, identity, 0, 100, 0, 50);
    EXPECT_EQ(record.sprites[0].texture, pack->GetTexture(7));
}

TEST_F(PanelUnitsTest, SpriteElementGoesThroughTheTransformButItsTailDoesNot)
{
    EffectUnitDesc desc = PanelDescribed(1);
    desc.record.billboardType = 0;
    desc.record.blendType = 0;
    desc.record.tailStep = 2;
    desc.record.tailValue2 = 100;
    desc.record.tailValue4 = 1000;
    auto sprite = Make<Panel::Sprite>(desc);
    EffectControl control = ControlOf(0);
    control.startPosition = {1.0f, 2.0f, 0.0f};
    // The x key moves the sprite during the updates, so the head and the two tail copies end at
    // different places and their order can be told apart.
    control.position.SetKeys(false, 1000, {{0, {0.0f, 0.0f, 0.0f}}, {999, {100.0f, 0.0f, 0.0f}}});
    // The x scale acts on the width and the z scale on the height: 4 x 2 = 8 and 4 x 0.5 = 2. The
    // y scale of 1 takes no part.
    control.scale.SetKeys(false, 1000, {{0, {2.0f, 1.0f, 0.5f}}});
    sprite->Start(control, 1.0f, 0);
    EXPECT_EQ(sprite->GetPosition(), (Platform::Vector3{1.0f, 2.0f, 0.0f})) << "the offset as it is";
    for (int i = 0; i < 3; ++i)
        sprite->Update(100);
    ASSERT_EQ(sprite->GetTail().GetEntries().size(), 2u);

    SPanelInstance record;
    // A recognisable colour, so that any write of the sprite to the panel's own record shows at
    // the end.
    record.color = 0x12345678;
    // Only the head goes through this matrix. Its y becomes 300 + 2 = 302, while the tail copies
    // keep the y of 2 they were recorded with.
    const Platform::Matrix shift = Platform::MatrixTranslation(500.0f, 300.0f, 0.0f);
    sprite->Collect(record, shift, 10, 20, 30, 40);
    ASSERT_EQ(record.sprites.size(), 3u);
    const SPanelEffectElement& head = record.sprites[0];
    EXPECT_FLOAT_EQ(head.x, 500.0f + sprite->GetPosition().x);
    EXPECT_FLOAT_EQ(head.y, 302.0f);
    EXPECT_FLOAT_EQ(head.width, 8.0f);
    EXPECT_FLOAT_EQ(head.height, 2.0f);
    EXPECT_EQ(head.texture, shelf->Find("glow.dds", TextureShelf::ResourceType::Texture));
    EXPECT_EQ(head.facing, 0u);
    EXPECT_EQ(head.blend, 0u);
    EXPECT_EQ((std::vector<std::int32_t>{head.areaLeft, head.areaRight, head.areaTop, head.areaBottom}),
              (std::vector<std::int32_t>{10, 20, 30, 40}));
    // The tail stores its entries oldest first and draws them newest first, behind the head, so
    // sprite 1 is entry 1 and sprite 2 is entry 0.
    const auto& entries = sprite->GetTail().GetEntries();
    EXPECT_FLOAT_EQ(record.sprites[1].x, entries[1].position.x) << "the newest copy, untransformed";
    EXPECT_FLOAT_EQ(record.sprites[2].x, entries[0].position.x);
    EXPECT_FLOAT_EQ(record.sprites[1].y, 2.0f);
    EXPECT_EQ(record.sprites[1].areaRight, 20) << "the copies keep to the head's viewport";
    EXPECT_EQ(record.color, 0x12345678u) << "the panel's own record is not touched";
}

TEST_F(PanelUnitsTest, MeshStatusTintsTheItemsOnlyWhileItRuns)
{
    EffectUnitDesc desc = PanelDescribed(11);
    desc.record.meshColor = {1.0f, 0.0f, 0.0f};
    // The alpha used until the unit is started. The alpha key then replaces it instead of
    // multiplying it, which is why the colour has an alpha of 1 and not 0.5 after Start.
    desc.record.meshColor4 = 0.5f;
    desc.record.meshStatusDirection = {0.0f, -1.0f};
    desc.record.meshStatus3 = 7.0f;
    auto status = Make<Panel::MeshStatus>(desc);
    EXPECT_EQ(status->GetColour(), Math::PackColor(1.0f, 0.0f, 0.0f, 0.5f));
    EffectControl control = ControlOf(0, 0, 500);
    control.alpha.SetKeys(false, 1000, {{0, 1.0f}});
    control.scale.SetKeys(false, 1000, {{0, {3.0f, 1.0f, 1.0f}}});
    status->Start(control, 1.0f, 0);
    EXPECT_EQ(status->GetColour(), Math::PackColor(1.0f, 0.0f, 0.0f, 1.0f)) << "the alpha key with the description's colour";
    // The size is the x scale key alone. The record's size of 4 does not enter, or this would be
    // 12.
    EXPECT_FLOAT_EQ(status->GetSize(), 3.0f);

    SPanelInstance record;
    record.color = 0xFF808080;
    record.items.resize(2);
    // A mesh status adds no element of its own. It writes its edge values into the items already
    // in the record, so these must be there before Collect, and the empty viewport has no
    // influence on it.
    status->Collect(record, Platform::MatrixIdentity(), 0, 0, 0, 0);
    for (const SPanelItemInstance& item : record.items) {
        EXPECT_EQ(item.edge, 1u);
        EXPECT_EQ(item.edgeColor, status->GetColour());
        EXPECT_FLOAT_EQ(item.edgeWidth, 3.0f);
        EXPECT_EQ(item.edgeTexture, shelf->Find("glow.dds", TextureShelf::ResourceType::Texture));
        EXPECT_FLOAT_EQ(item.edgeDirectionZ, -1.0f);
        EXPECT_FLOAT_EQ(item.edgeValue, 7.0f);
    }
    EXPECT_EQ(record.color, 0xFF808080u) << "the panel's image is not tinted";
    EXPECT_EQ(record.texture, nullptr);

    EXPECT_TRUE(status->Update(400));
    // 400 + 100 reaches the end of the 500 ms run exactly, and the unit still counts as running on
    // that step. Only the next update reports the end.
    EXPECT_TRUE(status->Update(100));
    EXPECT_FALSE(status->Update(16)) << "at the end of its run";
    EXPECT_TRUE(status->IsFinished());
    status->Rewind();
    EXPECT_FALSE(status->IsFinished());
}

} // namespace PanelUnitsTesting
