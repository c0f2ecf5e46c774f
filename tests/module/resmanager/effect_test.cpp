// The effect data, effect scene and effect model descriptions.

#include <cmath>
#include <string>

#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "resmanager_fixture.h"

namespace {

using namespace Framework::ResManager::Resource::Units;
using testing::ElementsAre;
using testing::Pair;

class EffectUnitTest : public ResManagerTest {
protected:
    void SetUp() override
    {
        ResManagerTest::SetUp();
        kernel->GetPropertyManager()->SetValue("path_effectpd", "EffectPD\\");
    }

    template <typename Unit>
    const Unit* LoadUnit(const std::string& name, ResourceType type, const std::string& text)
    {
        // The text goes through a real file, so the path property set above and the reading of the
        // file are covered too. The cast gives null for a failed load as well as for a unit of
        // another type.
        WriteData("EffectPD", name, text);
        return dynamic_cast<const Unit*>(Repository().Load({name, type}));
    }

    // The record of one description in category 1 made of the given lines.
    EffectUnitRecord Record(const std::string& lines)
    {
        // The repository hands back a unit it already holds under the same name, so a reused name
        // would return the record of an earlier call.
        const std::string name = "record" + std::to_string(++records) + ".txt";  // a file of its own each time
        const auto* unit = LoadUnit<EffectData>(name, ResourceType::EffectData,
                                               "<cate> 1\n<effectdata>\nname d\n" + lines + "</effectdata>\n</cate>\n");
        EXPECT_NE(unit, nullptr);
        // A description that was not stored yields a default record, so the caller's checks fail
        // one by one instead of at() throwing.
        if (unit == nullptr || unit->GetDescs().count(1) == 0 || unit->GetDescs().at(1).count("d") == 0)
            return {};
        return unit->GetDescs().at(1).at("d").record;
    }
    int records = 0;

    const EffectScene* Scene(const std::string& effectLines)
    {
        // The name is the same on each call, so a test that wants a second scene must first
        // release and remove the unit, or it gets the old one back.
        return LoadUnit<EffectScene>("effectscene.txt", ResourceType::EffectScene,
                                     "<cate> 3 fire\n<effect>\nid 5\nname blaze\n" + effectLines + "</effect>\n</cate>\n");
    }

    // The first control of scene 1 of effect 5 in category 3.
    static const EffectControl* FirstControl(const EffectScene* unit)
    {
        // Each level is checked before at() is used, so a missing category, effect, scene or
        // control ends in null. The control belongs to the unit and is gone once the unit is
        // removed.
        if (unit == nullptr || unit->GetCategories().count(3) == 0)
            return nullptr;
        const auto& effects = unit->GetCategories().at(3).i_mapEffect;
        if (effects.count(5) == 0 || effects.at(5).mapScenes.count(1) == 0)
            return nullptr;
        const auto& controls = effects.at(5).mapScenes.at(1)->controls;
        return controls.empty() ? nullptr : controls.front().get();
    }
};

TEST_F(EffectUnitTest, EffectDataWordsAnglesAndColoursAreConverted)
{
    EXPECT_EQ(Record("activestate rain\n").activeState, 9);
    // An unknown word changes nothing: after "drizzle" the state is still that of "direct", and
    // after "blob" the type is still that of "particle".
    EXPECT_EQ(Record("activestate direct\nactivestate drizzle\n").activeState, 0);
    EXPECT_EQ(Record("unittype particle\nunittype blob\n").unitType, 7);
    EXPECT_EQ(Record("blendtype add\n").blendType, 0);
    // Angles are written in degrees and kept in radians, so 180 becomes pi.
    EXPECT_FLOAT_EQ(Record("addrotate 180\n").addRotate, 3.1415927f);

    const EffectUnitRecord colour = Record("flatcolor 255 128 0 255\n");
    // Colours are divided by 255: 128 becomes 0.5019608.
    EXPECT_THAT(colour.flatColor, ElementsAre(1.0f, 0.5019608f, 0.0f, 1.0f));

    const EffectUnitRecord status = Record("mesh_status 300 0 2.5 glow\n");
    // The first value is kept in eight bits, so 300 wraps to 300 - 256 = 44. The second is an
    // angle turned into a direction, and 0 degrees is (0, -1). The lifetimes below are wider and
    // keep 300 and 800.
    EXPECT_EQ(status.meshStatus1, 44);
    EXPECT_FLOAT_EQ(status.meshStatusDirection[0], 0.0f);
    EXPECT_FLOAT_EQ(status.meshStatusDirection[1], -1.0f);
    EXPECT_FLOAT_EQ(status.meshStatus3, 2.5f);
    EXPECT_EQ(status.meshStatusName, "glow");

    const EffectUnitRecord lifetime = Record("lifetime 300 800\n");
    EXPECT_EQ(lifetime.lifetime1, 300);
    EXPECT_EQ(lifetime.lifetime2, 800);
}

TEST_F(EffectUnitTest, EffectDataOptionalValuesNeedTheirTokens)
{
    const EffectUnitRecord one = Record("tailstep 4\n");
    EXPECT_EQ(one.tailStep, 4);
    // The values after the step are optional. With a single token the rest keep their defaults;
    // with all five each is read.
    EXPECT_EQ(one.tailValue2, 0);
    const EffectUnitRecord five = Record("tailstep 4 5 6.5 7 true\n");
    EXPECT_EQ(five.tailValue2, 5);
    EXPECT_FLOAT_EQ(five.tailValue3, 6.5f);
    EXPECT_EQ(five.tailValue4, 7);
    EXPECT_TRUE(five.tailFlag);

    // The flag of a sound is its sixth value and stays false when left out; the five values before
    // it are enough for the line to be read.
    EXPECT_FALSE(Record("sound hit.wav 1 2 0.5 3\n").soundFlag);
    const EffectUnitRecord sound = Record("sound hit.wav 1 2 0.5 3 true\n");
    EXPECT_TRUE(sound.soundFlag);
    EXPECT_EQ(sound.soundFile, "hit.wav");
    EXPECT_FLOAT_EQ(sound.sound4, 0.5f);

    // Lines with too few values, comments and unknown keywords change nothing.
    const EffectUnitRecord untouched = Record("#\nsize\n#size 4\nsize 2 # x\nflatcolor 1 2\nfog 1 2 3\n");
    // "size" without a value and "#size 4" are skipped, but "size 2 # x" still counts, as the
    // tokens after the value do no harm. "flatcolor 1 2" and "fog 1 2 3" are short, so no part of
    // them is applied and the defaults stay.
    EXPECT_FLOAT_EQ(untouched.size, 2.0f);
    EXPECT_THAT(untouched.flatColor, ElementsAre(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(untouched.fog1, 0.0f);
    EXPECT_EQ(untouched.billboardType, 2);
}

TEST_F(EffectUnitTest, EffectDataKeepsFirstNamesAndFirstCategories)
{
    const auto* unit = LoadUnit<EffectData>("effectdata.txt", ResourceType::EffectData,
                                            "<effectdata>\nname stray\n</effectdata>\n"  // before any category
                                            "<cate> 7\n"
                                            "<effectdata>\nname pta\nsize 2\n</effectdata>\n"
                                            "<effectdata>\nname pta\nsize 3\n</effectdata>\n"
                                            "</cate>\n"
                                            "<cate> 7\n<effectdata>\nname ptb\n</effectdata>\n</cate>\n"
                                            "<cate> 8\n<effectdata>\nname open\n</effectdata>\n");
    ASSERT_NE(unit, nullptr);
    // Only category 7 is left. The description before any category is dropped, and so is category
    // 8, whose closing tag is missing: a category is stored when it ends.
    ASSERT_EQ(unit->GetDescs().size(), 1u);
    const auto& descs = unit->GetDescs().at(7);
    // The second pta loses to the first, hence size 2. The second block of category 7 is not
    // merged into the first but dropped whole, so ptb is missing too.
    ASSERT_EQ(descs.size(), 1u);
    EXPECT_FLOAT_EQ(descs.at("pta").record.size, 2.0f);
    // Such errors are logged as the text of the condition that did not hold, so a change to that
    // condition in the unit must be repeated here.
    EXPECT_TRUE(Logged("mapDescs.find( wCode ) == mapDescs.end()"));
    EXPECT_EQ(unit->GetStock().pData, nullptr);
}

TEST_F(EffectUnitTest, SceneKeyListsCollapseAndHoldUpToTheNextKey)
{
    const EffectControl* same = FirstControl(Scene("<scene>\nsceneid 1\n<control>\n"
                                                   "color (0, 1, 1, 1) (500, 1, 1, 1)\n"
                                                   "alpha 0 1 100 0.5 7\n</control>\n</scene>\n"));
    ASSERT_NE(same, nullptr);
    // Both keys have the colour (1, 1, 1), so they are kept as one span. The alpha keys differ, 1
    // at 0 and 0.5 at 100, and stay two.
    EXPECT_EQ(same->color.GetSpans().size(), 1u);
    EXPECT_EQ(same->color.GetLength(), 1000);
    EXPECT_EQ(same->alpha.GetSpans().size(), 2u);  // the fifth value is ignored
    EXPECT_FLOAT_EQ(same->alpha.GetValue(), 1.0f);

    // The first unit must go before the file of the same name is loaded again. The control found
    // in it must not be used from here on.
    Repository().Release({"effectscene.txt", ResourceType::EffectScene});
    Repository().Remove({"effectscene.txt", ResourceType::EffectScene});
    const EffectControl* two = FirstControl(Scene("<scene>\nsceneid 1\n<control>\nunitid 4\nbonename Bip01\n"
                                                  "lifetime 10 20\ncolor (0, 1, 1, 1) (500, 1, 0, 0)\n"
                                                  "</control>\n</scene>\n"));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->unitId, 4);
    // The name of the bone is turned into an id on loading, and as the first name asked for it
    // gets 1.
    EXPECT_EQ(two->boneId, 1);
    EXPECT_EQ(two->lifetime2, 20);
    const auto& spans = two->color.GetSpans();
    ASSERT_EQ(spans.size(), 2u);
    // A colour key is a time and three values. The span from 0 ends where the key at 500 starts,
    // and the last one gets an end of 10000000, far beyond any key here.
    EXPECT_EQ(spans.at(0).end, 500);
    EXPECT_EQ(spans.at(500).end, 10000000);
    EXPECT_EQ(spans.at(500).value, (Platform::Vector3{1, 0, 0}));
}

TEST_F(EffectUnitTest, SceneErrorsAreReportedAndTheFirstEntryStays)
{
    const EffectScene* unit = Scene("<list>\nres 1 a.dds\n</list>\n<list>\nres 2 b.dds\nres 3 c.dds\n</list>\n"
                                    "<scene>\nsceneid 0\n</scene>\n"
                                    "<scene>\nsceneid 1\nname first\n</scene>\n"
                                    "<scene>\nsceneid 1\nname second\n</scene>\n");
    ASSERT_NE(unit, nullptr);
    const EffectDesc& effect = unit->GetCategories().at(3).i_mapEffect.at(5);
    EXPECT_EQ(effect.name, "blaze");
    // The second list replaces the first instead of adding to it, so resource 1 is gone.
    EXPECT_THAT(effect.resources, ElementsAre(Pair(2, "b.dds"), Pair(3, "c.dds")));
    // Three scenes were given. Id 0 is not allowed and the second scene 1 is a repeat; both are
    // logged and skipped, and the load still succeeds.
    ASSERT_EQ(effect.mapScenes.size(), 1u);
    EXPECT_EQ(effect.mapScenes.at(1)->name, "first");
    EXPECT_TRUE(Logged("dwSceneId != 0"));
    EXPECT_TRUE(Logged("o_effectDesc.mapScenes.find( dwSceneId ) == o_effectDesc.mapScenes.end()"));

    // The first effect 1 has no name and the repeated one is called b, so an empty name proves
    // that the first was kept. The same goes for category 2, which stays "a".
    const auto* repeated = LoadUnit<EffectScene>("twice.txt", ResourceType::EffectScene,
                                                 "<cate> 2 a\n<effect>\nid 1\n</effect>\n<effect>\nid 1\nname b\n"
                                                 "</effect>\n</cate>\n<cate> 2 again\n</cate>\n");
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(repeated->GetCategories().at(2).name, "a");
    EXPECT_EQ(repeated->GetCategories().at(2).i_mapEffect.at(1).name, "");
    EXPECT_TRUE(Logged("i_mapEffect.find( wEffectId ) == i_mapEffect.end()"));
    EXPECT_TRUE(Logged("mapEffects.find( wCode ) == mapEffects.end()"));
}

TEST_F(EffectUnitTest, ModelsPackTheirEffectAndKeepTheFirstOfAnId)
{
    const auto* unit = LoadUnit<EffectModel>("effectmodel.txt", ResourceType::EffectModel,
                                             "<model>\nmodelID 4\neffectID 3 70000\nsceneID 2\n</model>\n"
                                             "<model>\nmodelID 4\nplayTime 5\n</model>\n"
                                             "# <model>\n"
                                             "<model>\nmodelID -1\nplayLoop 2\nplayTime 30\n</model>\n"
                                             "<model>\nmodelID 9\n");
    ASSERT_NE(unit, nullptr);
    const auto& models = unit->GetModels();
    // The repeated model 4 is dropped, the commented tag opens no model, and model 9 is never
    // closed and so never stored. That leaves 4 and -1.
    ASSERT_EQ(models.size(), 2u);
    // The category goes into the upper 16 bits and the effect below it. 70000 is 0x11170, of which
    // 0x1170 lands in the lower half; the bit above must not raise the category, as an addition
    // would, giving 0x00041170.
    EXPECT_EQ(models.at(4)->effectKey, 0x00031170u);
    EXPECT_EQ(models.at(4)->sceneId, 2);
    // The file gives a play time only in the repeated model 4, so 1000 is the default and not the
    // 5 of the dropped one.
    EXPECT_EQ(models.at(4)->playTime, 1000);
    // Ids are unsigned, so -1 is found under 0xFFFFFFFF.
    EXPECT_EQ(models.at(0xFFFFFFFFu)->playLoop, 2);
    EXPECT_EQ(models.at(0xFFFFFFFFu)->playTime, 30);
}

TEST_F(EffectUnitTest, OtherDataIsRefused)
{
    for (ResourceType type : {ResourceType::EffectData, ResourceType::EffectScene, ResourceType::EffectModel}) {
        std::unique_ptr<IResource> unit = Framework::ResManager::CreateResource({"x", type});
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetType(), type);
        // A null pointer stands for missing data. Each of the three units must answer false to it
        // rather than read through it.
        std::unique_ptr<Framework::DriverKernel::IData> none;
        EXPECT_FALSE(unit->Load(none));
    }
}

} // namespace
