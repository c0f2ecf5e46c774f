// The sample set's effects and item shapes: the effect tables, the event tables, the damage
// numbers' tracks, the sky and the item shapes read through the program's own readers without a
// report, give what the set means them to, and name only effects, textures, sounds, meshes and
// texture packs of the set.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "module/dollstage/doll/factory.h"
#include "module/driverkernel/data/text2.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/modelcenter/eventeffect/provider.h"
#include "module/renderer/rendercontext/skyeffect.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/resmanager/resource/units/property.h"
#include "module/system/util/util.h"
#include "platform_fixture.h"
#include "sample_set.h"
#include "sampledata.h"

namespace {

namespace Data = Framework::DriverKernel::Data;
namespace Units = Framework::ResManager::Resource::Units;

// Keeps the three effect tables as members, shared by the helpers and the tests. Effect searches
// the scene table, so a test has to call LoadEffects before it looks up a number.
class SampleEffectsTest : public PlatformTest, protected SampleSet {
protected:
    // The lines of the file as the text reader reads them.
    std::vector<std::string> LinesOf(const std::string& name) const
    {
        // The trace puts the file's name into any failure below. The lookup with at throws for a
        // name the set does not hold, so a wrong name cannot pass as an empty file.
        SCOPED_TRACE(name);
        const std::unique_ptr<Framework::DriverKernel::IData> text = SampleText::TextOf(files.at(name));
        // The cast is unchecked and relies on TextOf handing out a Text2. The lines are returned
        // by value because the text object that holds them is destroyed when the function ends.
        return static_cast<const Data::Text2&>(*text).GetLines();
    }

    // The effect tables as the set holds them.
    void LoadEffects()
    {
        // A failed assertion leaves only this helper. The test is then marked as failed, but its
        // body runs on with the tables loaded so far.
        ASSERT_TRUE(LoadFile("Data/Effect/PD/effectdata.txt", units));
        ASSERT_TRUE(LoadFile("Data/Effect/PD/effectscene.txt", scenes));
        ASSERT_TRUE(LoadFile("Data/Effect/PD/effectmodel.txt", models));
    }
    // The composed effect of the number (category << 16 | id), or null.
    const Units::EffectDesc* Effect(std::uint32_t number) const
    {
        // The upper half of the number selects the category and the lower half the effect in it:
        // 0x00020005 looks for category 2 and then id 5. Null means that either is missing. The
        // pointer leads into the scene table and is good only while that table stays unchanged.
        const auto category = scenes.GetCategories().find(static_cast<std::uint16_t>(number >> 16));
        if (category == scenes.GetCategories().end())
            return nullptr;
        const auto effect = category->second.i_mapEffect.find(static_cast<std::uint16_t>(number & 0xFFFFu));
        return effect != category->second.i_mapEffect.end() ? &effect->second : nullptr;
    }

    Units::EffectData units{"effectdata.txt"};
    Units::EffectScene scenes{"effectscene.txt"};
    Units::EffectModel models{"effectmodel.txt"};
};

TEST_F(SampleEffectsTest, EffectTablesReadAndEveryEffectPlaysUnitsOfTheSet)
{
    LoadEffects();
    // The units, each in the category its name's first letters give, naming files of the set.
    std::set<std::string> unitNames;
    for (const auto& [code, descs] : units.GetDescs())
        for (const auto& [name, desc] : descs) {
            // The category code is worked out again from the name and compared with the group the
            // reader put the unit in, so a unit filed under the wrong code fails here.
            EXPECT_EQ(Framework::DriverKernel::Table::EffectUnit::CategoryOf(name), code) << name;
            unitNames.insert(name);
            const Units::EffectUnitRecord& r = desc.record;
            EXPECT_NE(r.unitType, 0) << name;
            // An empty name means that the unit uses no such file. Only a name that is filled in
            // has to exist in the set.
            for (const std::string& texture : {r.textureFile, r.flatTextureFile})
                EXPECT_TRUE(texture.empty() || Has("Data/Texture/" + texture)) << name << ": " << texture;
            EXPECT_TRUE(r.soundFile.empty() || Has("Data/Sound/" + r.soundFile)) << name << ": " << r.soundFile;
            EXPECT_TRUE(r.mesh.empty() || Has("Data/Mesh/" + r.mesh)) << name << ": " << r.mesh;
            EXPECT_TRUE(r.texturePack.empty() || Has("Data/TexturePack/" + r.texturePack)) << name << ": " << r.texturePack;
        }
    // The match is exact in both directions: a unit missing from the file fails, and so does one
    // added to it without being listed here.
    EXPECT_THAT(unitNames,
                testing::UnorderedElementsAre(SampleData::kGlowUnit, SampleData::kClickUnit, SampleData::kShadeUnit, SampleData::kFlashUnit));
    // The numeric keys are category codes, 6 for the click and 1 for the glow. A missing unit
    // makes at throw instead of giving an empty record.
    const Units::EffectUnitRecord& click = units.GetDescs().at(6).at(SampleData::kClickUnit).record;
    EXPECT_EQ(click.unitType, 6) << "a sound";
    EXPECT_EQ(click.soundFile, SampleData::kClickSound);
    EXPECT_EQ(units.GetDescs().at(1).at(SampleData::kGlowUnit).record.textureFile, SampleData::kFlareTexture);

    // Every effect lists units of the data file, and each control of its scenes plays one of them.
    int effects = 0;
    for (const auto& [code, category] : scenes.GetCategories())
        for (const auto& [id, effect] : category.i_mapEffect) {
            SCOPED_TRACE(effect.name);
            ++effects;
            // Controls refer to units by number, not by name. The numbers are those of this
            // effect's own resource list, so they are gathered afresh for each effect.
            std::set<std::int32_t> numbers;
            for (const auto& [number, name] : effect.resources) {
                EXPECT_TRUE(unitNames.count(name)) << name;
                numbers.insert(number);
            }
            // Without a scene the loops below would have nothing to check and the effect would
            // pass unseen.
            ASSERT_FALSE(effect.mapScenes.empty());
            // A control that is not active hides a unit that another scene plays.
            std::set<std::int32_t> played, hidden;
            for (const auto& [sceneId, scene] : effect.mapScenes)
                for (const auto& control : scene->controls) {
                    (control->active ? played : hidden).insert(control->unitId);
                    EXPECT_TRUE(numbers.count(control->unitId)) << control->unitId;
                }
            // std::includes needs sorted ranges, which std::set gives. Played units 1 and 2 with a
            // hidden unit 2 pass; a hidden unit 3 would fail, because no scene of the effect plays
            // it.
            EXPECT_TRUE(std::includes(played.begin(), played.end(), hidden.begin(), hidden.end()));
        }
    EXPECT_EQ(effects, 5);
    // The shift binds tighter than the bitwise or, so each entry has its category in the upper
    // half and its id in the lower one, the form that Effect takes apart again.
    for (const std::uint32_t number :
         {std::uint32_t{SampleData::kMarkCategory} << 16 | SampleData::kQuestMarkEffect,
          std::uint32_t{SampleData::kSoundCategory} << 16 | SampleData::kClickEffect,
          std::uint32_t{SampleData::kItemCategory} << 16 | SampleData::kItemGlowEffect})
        EXPECT_NE(Effect(number), nullptr) << std::hex << number;
    // The quick slot's: its cool time and its chosen skill's glow (the slot's model keys 1 and 2),
    // and its icon's flash.
    const Units::EffectDesc* cool = Effect(std::uint32_t{SampleData::kPanelCategory} << 16 | SampleData::kSlotCoolEffect);
    ASSERT_NE(cool, nullptr);
    // A map iterates in key order, so this demands exactly scenes 1 and 2, with no others.
    EXPECT_THAT(cool->mapScenes, testing::ElementsAre(testing::Key(1u), testing::Key(2u)));
    const Units::EffectDesc* flash = Effect(std::uint32_t{SampleData::kPanelCategory} << 16 | SampleData::kSlotFlashEffect);
    ASSERT_NE(flash, nullptr);
    EXPECT_THAT(flash->mapScenes, testing::ElementsAre(testing::Key(1u)));

    // The models name effects and scenes of the scene file.
    ASSERT_EQ(models.GetModels().size(), 1u);
    for (const auto& [id, model] : models.GetModels()) {
        const Units::EffectDesc* effect = Effect(model->effectKey);
        ASSERT_NE(effect, nullptr) << id;
        // The scene map has unsigned keys. A negative scene id would turn into a very large key
        // under the cast and not be found, so it fails as it should.
        EXPECT_TRUE(effect->mapScenes.count(static_cast<std::uint32_t>(model->sceneId))) << id;
        EXPECT_GT(model->playTime, 0);
    }
    // Checked last, so that it covers what the loading and every lookup above may have written.
    EXPECT_THAT(debugOutput, testing::IsEmpty());
}

TEST_F(SampleEffectsTest, EventTablesPlayTheClickAndTheQuestMarkFromEffectsOfTheSet)
{
    // The provider takes its lines on its own; the effect tables are needed here to check that the
    // effects it names exist.
    LoadEffects();
    Model::EventEffect::Provider events;
    // Both files feed the same provider, so the count of 3 is the sum over the two, one event for
    // each case below.
    events.AddSoundLines(LinesOf("Data/Effect/soundscript.csv"));
    events.AddModelLines(LinesOf("Data/Effect/modeleffect.csv"));
    EXPECT_EQ(events.GetEventCount(), 3u);
    const std::uint32_t click = std::uint32_t{SampleData::kSoundCategory} << 16 | SampleData::kClickEffect;
    const std::uint32_t mark = std::uint32_t{SampleData::kMarkCategory} << 16 | SampleData::kQuestMarkEffect;
    // A button's click of sound 2, an item picked up, the NPC's first quest icon.
    const struct {
        EventKey key;
        std::uint32_t effect;
    } cases[] = {{{15, 0, 2, 0}, click}, {{12, 0, 0, 0}, click}, {{18, 1, 0, 0}, mark}};
    // Two different keys lead to the same click effect, so the keys are checked one by one rather
    // than by the effects found.
    for (const auto& [key, effect] : cases) {
        SCOPED_TRACE(key.kind);
        const std::optional<EffectEvent> event = events.LookupEvent(key);
        // Asserted because the event is dereferenced in the next lines.
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(event->effect, effect);
        EXPECT_EQ(event->flag, 1);
        // Play parameter 1 is the scene, which the effect has.
        const Units::EffectDesc* desc = Effect(event->effect);
        ASSERT_NE(desc, nullptr);
        EXPECT_TRUE(desc->mapScenes.count(event->param1));
    }
    // For the same key as the first case, FindEvent gives the event's number where LookupEvent
    // gives its contents.
    EXPECT_EQ(events.FindEvent({15, 0, 2, 0}), 300u);
    EXPECT_THAT(debugOutput, testing::IsEmpty());
}

TEST_F(SampleEffectsTest, DamageNumbersPopRiseAndFade)
{
    namespace Factory = Framework::DollStage::Doll::Factory;
    const Framework::DollStage::DamageEffect damage = Factory::ReadDamageEffect(LinesOf("Data/Effect/damageeffect.csv"));
    EXPECT_EQ(damage.duration, 1200u);
    EXPECT_EQ(damage.longDuration, 2000u);
    EXPECT_FLOAT_EQ(damage.secondScale, 0.8f);
    // The opacity is pinned exactly while it holds at full, from 0 to 500. The fade is only
    // bounded: any value under a half at 900 passes. Scale, height and move are likewise checked
    // by direction, so the curves may change in detail without failing.
    EXPECT_FLOAT_EQ(damage.alpha.Get(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(damage.alpha.Get(500, 0), 1.0f);
    EXPECT_LT(damage.alpha.Get(900, 0), 0.5f);
    EXPECT_GT(damage.scale.Get(0, 0), damage.scale.Get(500, 0)) << "it pops large and settles";
    EXPECT_LT(damage.height.Get(100, 0), damage.height.Get(900, 0)) << "it rises";
    EXPECT_GT(damage.move.Get(900, 0), 0.0f);
    EXPECT_THAT(debugOutput, testing::IsEmpty());
}

// Every map's day runs under skies: each key frame of its light file names a sky type whose dome
// and clouds are pictures of the set, and whose lens flare the sky file gives from textures of the
// set.
TEST_F(SampleEffectsTest, EveryKeyFrameOfTheMapsShowsASkyOfTheSetWithItsLensFlare)
{
    // One sky file serves both maps, so it is read once, while each map has a light file of its
    // own.
    Units::SSky sky("Environment/sky.txt");
    ASSERT_TRUE(LoadFile("Data/Environment/sky.txt", sky));
    const Framework::Renderer::RenderCore::RenderContext::SkyEffect::Render::TextureSelect pictures;
    for (const char* map : {SampleData::kStartMapFile, SampleData::kStageMapFile}) {
        Units::MapLight light(map);
        ASSERT_TRUE(LoadFile("Data/Map/" + SampleData::MapSideFile(map, SampleData::kLightEnding), light));
        // An empty light file would otherwise pass, since the loop over its frames would check
        // nothing.
        ASSERT_FALSE(light.GetRecords().empty()) << map;
        // Several frames may share a sky type. Gathering the types in a set checks each type's
        // flare once for each map.
        std::set<std::uint32_t> flares;
        for (const Units::MapLight::Record& frame : light.GetRecords()) {
            SCOPED_TRACE(std::string(map) + " at " + std::to_string(frame.nTime));
            // The range is asserted rather than expected because the type goes straight into the
            // lookup of the picture names.
            ASSERT_GE(frame.dwSkyType, 1u);
            ASSERT_LE(frame.dwSkyType, 6u);
            for (const std::uint32_t layer : {1u, 2u})
                EXPECT_TRUE(Has("Data/Texture/" + pictures.Name(layer, frame.dwSkyType))) << pictures.Name(layer, frame.dwSkyType);
            // Only a frame with bSky set asks for a flare, so a sky type used solely by other
            // frames needs no entry in the sky file.
            if (frame.bSky != 0)
                flares.insert(frame.dwSkyType);
        }
        EXPECT_FALSE(flares.empty()) << map << ": the sun shows its flare by day";
        for (const std::uint32_t type : flares) {
            const Units::SSky::Stock::SKYEFFECT* flare = sky.Find(type);
            ASSERT_NE(flare, nullptr) << type;
            ASSERT_FALSE(flare->vecTextureFile.empty());
            for (const std::string& texture : flare->vecTextureFile)
                EXPECT_TRUE(Has("Data/Texture/" + texture)) << texture;
            EXPECT_EQ(flare->vecFlare.size(), 3u);
            for (const auto& spot : flare->vecFlare) {
                // The texture id is an index into this type's own list: with two textures, 0 and 1
                // pass and 2 fails.
                EXPECT_LT(spot.dwTextureId, flare->vecTextureFile.size());
                EXPECT_GT(spot.fSize, 0.0f);
            }
        }
    }
    EXPECT_THAT(debugOutput, testing::IsEmpty());
}

TEST_F(SampleEffectsTest, EveryItemOfTheItemTableHasAShapeOfMeshesAndTexturePacksOfTheSet)
{
    LoadEffects();
    const std::vector<std::string> rows = SampleText::Lines(files.at("Data/share/Item/item.csv"));
    int shapes = 0;
    // Row 0 is skipped as the heading. Rows without cells, or whose first cell reads as 0, are no
    // items and are passed over without being counted.
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const std::vector<std::string> cells = SampleText::Cells(rows[row]);
        if (cells.empty() || Util::ToInt(cells[0]) == 0)
            continue;
        char file[32];
        // The number is padded to four digits, so item 12 gives "Item/0012.txt". A larger number
        // is not cut but makes the name longer, and 32 characters hold any int.
        std::snprintf(file, sizeof(file), "Item/%04d.txt", Util::ToInt(cells[0]));
        SCOPED_TRACE(file);
        ASSERT_TRUE(Has(std::string("Data/Property/") + file));
        Units::Property shape(file);
        ASSERT_TRUE(LoadFile(std::string("Data/Property/") + file, shape));
        ++shapes;
        // Each of the six keys may be absent here; the two for "inv" are demanded after the loop.
        // A key that is present has to carry exactly one name.
        for (const char* key : {"inv_mesh", "inv_tpack", "game_mesh", "game_tpack", "field_mesh", "field_tpack"}) {
            const Units::Property::Item* item = shape.FindItem(key);
            if (item == nullptr)
                continue;
            ASSERT_EQ(item->values.size(), 1u) << key;
            const std::string& name = item->values.front();
            // The ending tells the two kinds apart. A mesh only has to exist, while a texture pack
            // is also opened and followed to the textures it names.
            if (std::string(key).ends_with("mesh")) {
                EXPECT_TRUE(Has("Data/Mesh/" + name)) << name;
                continue;
            }
            ASSERT_TRUE(Has("Data/TexturePack/" + name)) << name;
            for (const std::string& line : LinesOf("Data/TexturePack/" + name)) {
                const std::vector<std::string> words = SampleText::Words(line);
                // Only a line of exactly two words is taken to name a texture, in its second word;
                // lines of other lengths are ignored.
                if (words.size() == 2) {
                    EXPECT_TRUE(Has("Data/Texture/" + words[1])) << name << ": " << words[1];
                }
            }
        }
        ASSERT_NE(shape.FindItem("inv_mesh"), nullptr);
        ASSERT_NE(shape.FindItem("inv_tpack"), nullptr);
        const Units::Property::Item* effect = shape.FindItem("field_effectid");
        ASSERT_NE(effect, nullptr);
        ASSERT_FALSE(effect->values.empty());
        // The shape file gives only the id. The category is fixed for items, and the two are
        // joined into the number that Effect expects.
        EXPECT_NE(Effect(std::uint32_t{SampleData::kItemCategory} << 16 | static_cast<std::uint32_t>(Util::ToInt(effect->values[0]))),
                  nullptr)
            << "the glow of the item on the ground";
    }
    // The exact count catches rows that the loop skipped, which would otherwise leave items
    // unchecked without a failure.
    EXPECT_EQ(shapes, 7) << "the two swords, the arrows, the potion, the whetstone, the temper stone and the coat";
    EXPECT_THAT(debugOutput, testing::IsEmpty());
}

// A character who wears nothing is drawn in the bare shapes of "Item\default.txt": a part is drawn
// only with both its mesh and its texture pack, so each class's bare body names both.
TEST_F(SampleEffectsTest, EveryClassHasABareBodyOfAMeshAndItsTexturePack)
{
    Units::Property bare("Item/default.txt");
    ASSERT_TRUE(LoadFile("Data/Property/Item/default.txt", bare));
    for (const char* className : {"SWD", "ARC", "SOR", "SUM"}) {
        SCOPED_TRACE(className);
        const Units::Property::Section* body = bare.FindSection(std::string(className) + "_COT");
        ASSERT_NE(body, nullptr);
        // Both keys are looked up inside the class's own section, because the same key names recur
        // in the section of every class.
        const Units::Property::Item* mesh = body->FindItem("game_mesh");
        const Units::Property::Item* pack = body->FindItem("game_tpack");
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(pack, nullptr);
        ASSERT_EQ(mesh->values.size(), 1u);
        ASSERT_EQ(pack->values.size(), 1u);
        EXPECT_TRUE(Has("Data/Mesh/" + mesh->values.front())) << mesh->values.front();
        EXPECT_TRUE(Has("Data/TexturePack/" + pack->values.front())) << pack->values.front();
    }
}

} // namespace
