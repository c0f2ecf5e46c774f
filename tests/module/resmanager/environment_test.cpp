// The sky, light and water descriptions.

#include <memory>
#include <string>

#include "module/driverkernel/data/map.h"
#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resource/units/environment.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/system/math/math_util.h"
#include "resmanager_fixture.h"

namespace {

using namespace Framework::ResManager;
using namespace Framework::ResManager::Resource::Units;
using Framework::DriverKernel::IData;
using testing::ElementsAre;
using testing::FloatEq;
using testing::IsEmpty;

// Feeds small text descriptions to the sky, light and water units and checks the values they
// parse, their defaults for absent or short lines, and their handling of textures. Most tests
// write a file, load it through the repository by name and type, and read the unit through its
// getters; the file has to exist before the load. The units belong to the repository, so the tests
// hold plain pointers and delete nothing. The water tests also follow the reference counts of the
// textures that a water unit holds. One test builds the units by hand instead, to pass them data
// of the wrong type.
class EnvironmentTest : public ResManagerTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next line already uses the fixture's kernel.
        ResManagerTest::SetUp();
        // The property file has no key for the water folder. Without this value water would be
        // looked for directly below the data path, and files written with WriteData("Water", ...)
        // would not be found.
        kernel->GetPropertyManager()->SetValue("path_water", "Water\\");
    }

    template <typename Unit>
    Unit* LoadAs(const std::string& name, ResourceType type)
    {
        // The cast is not checked at run time, so Unit has to be the class that belongs to type. A
        // failed load passes through as null, which is why callers assert on the result before
        // they use it.
        return static_cast<Unit*>(Repository().Load({name, type}));
    }

    SSky* Sky(const std::string& text)
    {
        WriteData("Script", "sky.txt", text);
        return LoadAs<SSky>("sky.txt", ResourceType::SSky);
    }
};

// ---- Sky ----

TEST_F(EnvironmentTest, AFlareOfOnlyAColourIsThatColourWithTheDefaults)
{
    // The flare block has one line, so each value other than the colour shows the default.
    SSky* sky = Sky("<SKYEFFECT>\ntimeofday 3\n<LENSFLARE>\n<FLARE>\ncolor 255 0 0\n</FLARE>\n</LENSFLARE>\n</SKYEFFECT>\n");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->GetType(), ResourceType::SSky);
    const SSky::Stock::SKYEFFECT* effect = sky->Find(3);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->vecFlare.size(), 1u);
    const SSky::Stock::FLARE& flare = effect->vecFlare[0];
    // Colour parts are multiplied by the rounded reciprocal of 255, so 255 need not give exactly 1
    // and gets a tolerance. The zero parts stay exactly 0 and are compared directly.
    EXPECT_NEAR(flare.fColor[0], 1.0f, 1e-6f);
    EXPECT_EQ(flare.fColor[1], 0.0f);
    EXPECT_EQ(flare.fColor[2], 0.0f);
    // The colour line has three numbers; the fourth part is not read from it and stays at 1.
    EXPECT_EQ(flare.fColor[3], 1.0f);
    EXPECT_EQ(flare.fSize, 1.0f);
    EXPECT_EQ(flare.fLinePos, 0.0f);
    EXPECT_EQ(flare.bObscured, 0);
    EXPECT_EQ(flare.dwTextureId, 0u);
    // A sky lets go of its text once it is parsed and still counts as loaded. The light unit below
    // differs: it keeps its text.
    EXPECT_EQ(sky->GetStock().pData, nullptr);
    EXPECT_EQ(sky->GetStock().bLoaded, 1);
}

TEST_F(EnvironmentTest, ASkyFileGivesItsEffectsByTimeOfDay)
{
    // The input combines a block name inside a comment, a stray line, an empty texture name, two
    // lens flare blocks in one effect, two effects with time 7, one with time -1 and one with no
    // time at all.
    SSky* sky = Sky("# a comment <SKYEFFECT>\n"
                    "stray line\n"
                    "<SKYEFFECT>\n"
                    "  timeofday 7\n"
                    "  <LENSFLARE>\n"
                    "    texturefile sun.dds\n"
                    "    texturefile \"\"\n"
                    "    <FLARE>\n"
                    "      size 0.5\n"
                    "      linepos -1.25\n"
                    "      color 0 51 102\n"
                    "      obscured true\n"
                    "      textureid 4\n"
                    "    </FLARE>\n"
                    "    <FLARE>\n"
                    "      obscured true\n"
                    "      obscured maybe\n"
                    "    </FLARE>\n"
                    "  </LENSFLARE>\n"
                    "  <LENSFLARE>\n"
                    "    texturefile ring.dds\n"
                    "    <FLARE>\n"
                    "      obscured true\n"
                    "      obscured false\n"
                    "    </FLARE>\n"
                    "  </LENSFLARE>\n"
                    "</SKYEFFECT>\n"
                    "<SKYEFFECT>\n"
                    "  timeofday 7\n"
                    "  <LENSFLARE>\n  <FLARE>\n  </FLARE>\n  </LENSFLARE>\n"
                    "</SKYEFFECT>\n"
                    "<SKYEFFECT>\n"
                    "  timeofday -1\n"
                    "</SKYEFFECT>\n"
                    "<SKYEFFECT>\n"
                    "</SKYEFFECT>\n");
    ASSERT_NE(sky, nullptr);
    // Four effect blocks are closed but only the keys 7, 0xFFFFFFFF and 0 remain, because the
    // second effect with time 7 adds no entry.
    ASSERT_EQ(sky->GetSkyEffects().size(), 3u);
    const SSky::Stock::SKYEFFECT* effect = sky->Find(7);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->nTimeOfDay, 7);
    // Both lens flare blocks add to one list in file order, and the quoted empty name adds nothing
    // to it.
    EXPECT_THAT(effect->vecTextureFile, ElementsAre("sun.dds", "ring.dds"));
    // Two flares come from the first block and one from the second. If the later effect of time 7
    // had replaced this one, the count would be 1; if it had been merged, 4.
    ASSERT_EQ(effect->vecFlare.size(), 3u);  // the first effect of time 7 stays, with both blocks
    const SSky::Stock::FLARE& first = effect->vecFlare[0];
    EXPECT_EQ(first.fSize, 0.5f);
    EXPECT_EQ(first.fLinePos, -1.25f);
    // 51 / 255 is 0.2 and 102 / 255 on the next line is 0.4.
    EXPECT_FLOAT_EQ(first.fColor[1], 51.0f * Math::kInv255);
    EXPECT_FLOAT_EQ(first.fColor[2], 102.0f * Math::kInv255);
    EXPECT_EQ(first.bObscured, 1);
    EXPECT_EQ(first.dwTextureId, 4u);
    EXPECT_EQ(effect->vecFlare[1].bObscured, 1);  // "maybe" leaves it
    // This flare says true and then false, so the last recognised word decides.
    EXPECT_EQ(effect->vecFlare[2].bObscured, 0);
    // Times order and compare as unsigned values; an effect without a time has 0.
    ASSERT_NE(sky->Find(0xFFFFFFFFu), nullptr);
    // The effect keeps its time as the signed -1, while the key it is found by is the same bits
    // read as unsigned.
    EXPECT_EQ(sky->Find(0xFFFFFFFFu)->nTimeOfDay, -1);
    EXPECT_NE(sky->Find(0), nullptr);
    // The last entry has the greatest key. With signed ordering -1 would come first and 7 would
    // stand here.
    EXPECT_EQ(sky->GetSkyEffects().rbegin()->first, 0xFFFFFFFFu);
    // The lookup is exact: time 6 does not fall back to the neighbouring effect of time 7.
    EXPECT_EQ(sky->Find(6), nullptr);
}

TEST_F(EnvironmentTest, UnclosedSkyBlocksAreDropped)
{
    // In the second effect the flare is never closed. The closing lines of the outer blocks do not
    // make up for that, so the whole effect of time 2 is lost, while the finished effect before it
    // stays.
    SSky* sky = Sky("<SKYEFFECT>\ntimeofday 1\n</SKYEFFECT>\n"
                    "<SKYEFFECT>\ntimeofday 2\n<LENSFLARE>\n<FLARE>\ncolor 1 2 3\n</LENSFLARE>\n</SKYEFFECT>\n");
    ASSERT_NE(sky, nullptr);
    EXPECT_NE(sky->Find(1), nullptr);
    EXPECT_EQ(sky->Find(2), nullptr);
    EXPECT_EQ(sky->GetSkyEffects().size(), 1u);
}

TEST_F(EnvironmentTest, DescriptionsRefuseDataOfAnotherType)
{
    SSky sky("sky.txt");
    MapLight light("light.txt");
    Water water("water.txt");
    for (IResource* unit : {static_cast<IResource*>(&sky), static_cast<IResource*>(&light), static_cast<IResource*>(&water)}) {
        // Each unit gets new map data, since Load takes the pointer by reference and could have
        // emptied it.
        std::unique_ptr<IData> data = std::make_unique<Framework::DriverKernel::Data::Map>();
        EXPECT_FALSE(unit->Load(data));
        // A refused load leaves the data with the caller, and the unit stays unloaded.
        EXPECT_NE(data, nullptr);
        EXPECT_EQ(unit->GetStock().bLoaded, 0);
    }
}

// ---- Light ----

TEST_F(EnvironmentTest, LightBlocksGiveRecordsInFileOrder)
{
    // The first block sets its fields with complete lines. The second mixes lines that are too
    // short with complete lines whose flag is 0. One setting stands ahead of any block.
    WriteData("Map", "light.txt",
              "lightdistance 5\n"
              "<light>\n"
              "lightdistance 300.5\n"
              "dirlight_dir 1 2 3\n"
              "dirlight_color 0.5 0.25 0.125\n"
              "dirbacklight_dir -1 -2 -3\n"
              "dirbacklight_color 4 5 6\n"
              "ambient_color 255 128 0\n"
              "fog_value 10 20\n"
              "fog_color 0.1 0.2 0.3\n"
              "bloom_value 1 0.5 1.5 2.5 3.5\n"
              "weather_value 2 7 65535 -9\n"
              "night 3\n"
              "time 1200\n"
              "sky_type 4 1\n"
              "\n"
              "unknown 1 2 3\n"
              "</light>\n"
              "<light>\n"
              "fog_value 1\n"
              "dirlight_dir 9 9\n"
              "bloom_value 1 2 3 4\n"
              "weather_value 0 1 2 3\n"
              "sky_type 6 0\n"
              "</light>\n");
    auto* light = LoadAs<MapLight>("light.txt", ResourceType::MapLight);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetType(), ResourceType::MapLight);
    ASSERT_EQ(light->GetRecords().size(), 2u);
    const MapLight::Record& first = light->GetRecords()[0];
    // The value comes from inside the block; the 5 written before the first block reaches neither
    // record.
    EXPECT_EQ(first.fLightDistance, 300.5f);
    EXPECT_EQ(first.vDirLightDir, (Platform::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(first.vDirLightColor, (Platform::Vector3{0.5f, 0.25f, 0.125f}));
    EXPECT_EQ(first.vBackLightDir, (Platform::Vector3{-1.0f, -2.0f, -3.0f}));
    EXPECT_EQ(first.vBackLightColor, (Platform::Vector3{4.0f, 5.0f, 6.0f}));
    // Light colours are not scaled by 1/255 as the flare colours of a sky are.
    EXPECT_EQ(first.vAmbientColor, (Platform::Vector3{255.0f, 128.0f, 0.0f}));  // as written
    EXPECT_THAT(first.fFogValue, ElementsAre(10.0f, 20.0f));
    EXPECT_EQ(first.vFogColor, (Platform::Vector3{0.1f, 0.2f, 0.3f}));
    // The first number of the bloom line is the switch and the four after it are the values.
    EXPECT_EQ(first.bBloom, 1);
    EXPECT_THAT(first.fBloomValue, ElementsAre(0.5f, 1.5f, 2.5f, 3.5f));
    // The file says 2 here and 3 for night; both become 1, so a flag that is not zero is stored as
    // 1.
    EXPECT_EQ(first.bWeather, 1);
    EXPECT_EQ(first.wWeatherEffect, 7);
    // 65535 is the greatest value a 16-bit unsigned field can hold, and it arrives whole.
    EXPECT_EQ(first.wWeatherParameter, 65535);
    EXPECT_EQ(first.nWeatherValue, -9);
    EXPECT_EQ(first.bNight, 1);
    EXPECT_EQ(first.nTime, 1200);
    EXPECT_EQ(first.dwSkyType, 4u);
    EXPECT_EQ(first.bSky, 1);

    // Lines with too few values leave the defaults.
    const MapLight::Record& second = light->GetRecords()[1];
    // The line gives one of two numbers. It is dropped as a whole, so the result is 50 and 70 and
    // not 1 and 70.
    EXPECT_THAT(second.fFogValue, ElementsAre(50.0f, 70.0f));
    EXPECT_EQ(second.vFogColor, (Platform::Vector3{0.0f, 0.0f, 0.0f}));
    // Likewise "9 9" changes no component; a partial write would have given (9, 9, 5).
    EXPECT_EQ(second.vDirLightDir, (Platform::Vector3{0.0f, 1.0f, 5.0f}));
    EXPECT_EQ(second.vDirLightColor, (Platform::Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(second.vBackLightDir, (Platform::Vector3{0.0f, 1.0f, -5.0f}));
    EXPECT_EQ(second.vAmbientColor, (Platform::Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(second.fLightDistance, 1000.0f);
    // The bloom line starts with 1 but has three values instead of four, so not even its switch is
    // taken.
    EXPECT_EQ(second.bBloom, 0);
    // This line is complete. Its switch is 0, yet the effect 1 and the value 3 are still stored,
    // as the next checks show.
    EXPECT_EQ(second.bWeather, 0);
    EXPECT_EQ(second.wWeatherEffect, 1);
    EXPECT_EQ(second.nWeatherValue, 3);
    EXPECT_EQ(second.dwSkyType, 6u);
    EXPECT_EQ(second.bSky, 0);
    EXPECT_EQ(second.nTime, 0);
    EXPECT_EQ(second.bNight, 0);

    // The text stays with the unit.
    ASSERT_NE(light->GetStock().pData, nullptr);
    EXPECT_EQ(light->GetStock().pData->GetType(), Framework::DriverKernel::DataTypeId::Text2);
}

TEST_F(EnvironmentTest, ASecondLightOpeningStartsTheRecordOverAndUnclosedBlocksAreDropped)
{
    // The first block is opened twice before it is closed, and the last block is never closed.
    WriteData("Map", "light.txt",
              "<light>\nlightdistance 1\ntime 5\n<light>\ntime 6\n</light>\n"
              "<light>\ntime 7\n");
    auto* light = LoadAs<MapLight>("light.txt", ResourceType::MapLight);
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(light->GetRecords().size(), 1u);
    // The distance is back at its default of 1000: the second opening threw away both the 1 and
    // the time 5 read before it.
    EXPECT_EQ(light->GetRecords()[0].fLightDistance, 1000.0f);
    EXPECT_EQ(light->GetRecords()[0].nTime, 6);
}

// ---- Water ----

TEST_F(EnvironmentTest, AWaterLineAnnouncingTwoTexturesWithOneNameLoadsOne)
{
    WriteData("Texture", "a.dds", "abc");
    WriteData("Water", "lake.txt", "texture 2 a.dds\n");
    auto* water = LoadAs<Water>("lake.txt", ResourceType::Water);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetType(), ResourceType::Water);
    // The line announces 2 textures but names one. The list has as many entries as there were
    // names, not a null entry for the absent second one.
    ASSERT_EQ(water->GetTextures().size(), 1u);
    ASSERT_NE(water->GetTextures()[0], nullptr);
    EXPECT_EQ(water->GetTextures()[0]->GetStock().strName, "a.dds");
    EXPECT_EQ(water->GetTextures()[0]->GetStock().nRefCount, 1);
    for (std::size_t layer = 0; layer < 2; ++layer) {
        // The wave length starts at 2 while the other wave values start at 0.
        EXPECT_EQ(water->GetWave(layer).fWaveLength, 2.0f);
        EXPECT_EQ(water->GetWave(layer).fSpeed, 0.0f);
        EXPECT_EQ(water->GetWave(layer).fAmplitude, 0.0f);
        EXPECT_EQ(water->GetWave(layer).vDirection, (Platform::Vector2{0.0f, 0.0f}));
    }
    EXPECT_EQ(water->GetTime(), 0);
    EXPECT_EQ(water->GetBump(), 0);
}

TEST_F(EnvironmentTest, AWaterFileGivesItsTexturesAndWaves)
{
    WriteData("Texture", "w0.dds", "0");
    WriteData("Texture", "w1.dds", "1");
    // The texture line has one name more than it announces, one without a file and one in
    // capitals. The last two settings are a direction with a single number and a speed for layer
    // 2.
    WriteData("Water", "sea.txt",
              "texture 3 w0.dds missing.dds W1.DDS extra.dds\n"
              "time 40\nbump 2\n"
              "speed_0 1.5\namplitude_0 0.25\nwavelength_0 8\ndirection_0 1 0\n"
              "speed_1 -2\namplitude_1 0.5\nwavelength_1 3\ndirection_1 0 -1\n"
              "direction_0 7\nspeed_2 9\n");
    auto* water = LoadAs<Water>("sea.txt", ResourceType::Water);
    ASSERT_NE(water, nullptr);
    // The announced 3 limits the list, so the fourth name is left out. The missing texture still
    // takes its place, which keeps the later ones at the index they have in the file.
    ASSERT_EQ(water->GetTextures().size(), 3u);
    EXPECT_NE(water->GetTextures()[0], nullptr);
    EXPECT_EQ(water->GetTextures()[1], nullptr);  // a name that fails to load leaves a null entry
    ASSERT_NE(water->GetTextures()[2], nullptr);
    // The name was normalised on loading, so W1.DDS found the file w1.dds.
    EXPECT_EQ(water->GetTextures()[2]->GetStock().strName, "w1.dds");
    EXPECT_FALSE(Repository().Exists({"extra.dds", ResourceType::Texture}));
    EXPECT_EQ(water->GetTime(), 40);
    EXPECT_EQ(water->GetBump(), 2);
    EXPECT_EQ(water->GetWave(0).fSpeed, 1.5f);
    EXPECT_EQ(water->GetWave(0).fAmplitude, 0.25f);
    EXPECT_EQ(water->GetWave(0).fWaveLength, 8.0f);
    // The later line "direction_0 7" is too short and does not disturb the earlier direction.
    EXPECT_EQ(water->GetWave(0).vDirection, (Platform::Vector2{1.0f, 0.0f}));
    EXPECT_EQ(water->GetWave(1).fSpeed, -2.0f);
    EXPECT_EQ(water->GetWave(1).fAmplitude, 0.5f);
    EXPECT_EQ(water->GetWave(1).fWaveLength, 3.0f);
    EXPECT_EQ(water->GetWave(1).vDirection, (Platform::Vector2{0.0f, -1.0f}));
}

TEST_F(EnvironmentTest, UnloadingWaterGivesItsTexturesBack)
{
    WriteData("Texture", "w0.dds", "0");
    WriteData("Water", "sea.txt", "texture 2 w0.dds w0.dds\n");
    auto* water = LoadAs<Water>("sea.txt", ResourceType::Water);
    ASSERT_NE(water, nullptr);
    IResource* texture = Pool().Find({"w0.dds", ResourceType::Texture});
    ASSERT_NE(texture, nullptr);
    // Each of the two entries took its own reference to the same texture. Finding the texture
    // through the pool added none.
    EXPECT_EQ(texture->GetStock().nRefCount, 2);
    water->Unload();
    EXPECT_EQ(texture->GetStock().nRefCount, 0);
    // The emptied list is what keeps a later clean-up from giving the same references back again.
    EXPECT_THAT(water->GetTextures(), IsEmpty());
    EXPECT_EQ(water->GetStock().bReleased, 1);
    // The load took a reference to the water itself, which is given back before the unit is
    // removed.
    Repository().Release(water);
    Repository().Remove({"sea.txt", ResourceType::Water});  // the destructor does not give them back again
    EXPECT_FALSE(Repository().Exists({"sea.txt", ResourceType::Water}));
    // Still 0 and not -2. The texture stays in the pool without references, so the pointer may
    // still be read here.
    EXPECT_EQ(texture->GetStock().nRefCount, 0);
}

TEST_F(EnvironmentTest, DestroyingWaterGivesItsTexturesBack)
{
    WriteData("Texture", "w0.dds", "0");
    WriteData("Water", "sea.txt", "texture 1 w0.dds\n");
    auto* water = LoadAs<Water>("sea.txt", ResourceType::Water);
    ASSERT_NE(water, nullptr);
    IResource* texture = Pool().Find({"w0.dds", ResourceType::Texture});
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetStock().nRefCount, 1);
    // Unload is not called in this test, so the texture's reference has to come back through the
    // destruction that Remove causes.
    Repository().Release(water);
    Repository().Remove({"sea.txt", ResourceType::Water});
    EXPECT_EQ(texture->GetStock().nRefCount, 0);
}

} // namespace
