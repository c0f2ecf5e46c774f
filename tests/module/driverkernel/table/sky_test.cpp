// The sky table over the sky description.

#include <string>

#include "module/driverkernel/table/sky.h"
#include "tests/module/resmanager/resmanager_fixture.h"

namespace {

using Framework::DriverKernel::Table::ISky;

// Builds a sky description for one time of day, with a single flare whose size tells one version
// of the file from another. The tests write such text, make the sky table and look effects up by
// time, while the pool's reference count shows whether the table holds its unit. The file must be
// written before the table is made or reloaded, and the table must be destroyed before the base
// fixture goes.
std::string SkyFile(int timeOfDay, float size)
{
    return "<SKYEFFECT>\ntimeofday " + std::to_string(timeOfDay) + "\n<LENSFLARE>\ntexturefile flare.dds\n<FLARE>\nsize " +
           std::to_string(size) + "\n</FLARE>\n</LENSFLARE>\n</SKYEFFECT>\n";
}

class SkyTableTest : public ResManagerTest {
protected:
    void TearDown() override
    {
        DriverKernelTable::DestroySky();
        ResManagerTest::TearDown();
    }

    void WriteSky(const std::string& contents) const { WriteData("Script", "Environment/sky.txt", contents); }

    static ISky& Make()
    {
        DriverKernelTable::CreateSky();
        return *ISky::ms_pInstance;
    }

    // The pool is asked with a lower-case name although the file is written under Environment. The
    // result is -1 when the unit is not pooled.
    int Holders()
    {
        const IResource* unit = Pool().Find({"environment/sky.txt", ResourceType::SSky});
        return unit != nullptr ? unit->GetStock().nRefCount : -1;
    }
};

TEST_F(SkyTableTest, FindMatchesTheTimeOfDayExactly)
{
    WriteSky(SkyFile(600, 2.0f) + SkyFile(1200, 3.0f));
    ISky& sky = Make();
    const ISky::SkyEffect* noon = sky.Find(1200);
    ASSERT_NE(noon, nullptr);
    ASSERT_EQ(noon->vecFlare.size(), 1u);
    EXPECT_FLOAT_EQ(noon->vecFlare[0].fSize, 3.0f);
    EXPECT_NE(sky.Find(600), nullptr);
    // There is no nearest match: 601 finds nothing although 600 exists.
    EXPECT_EQ(sky.Find(601), nullptr);
    EXPECT_EQ(sky.Find(0), nullptr);
    EXPECT_EQ(Holders(), 1);
}

TEST_F(SkyTableTest, RefreshKeepsTheUnitAndReloadReadsTheFileAgain)
{
    WriteSky(SkyFile(600, 2.0f));
    ISky& sky = Make();
    const ISky::SkyEffect* before = sky.Find(600);
    WriteSky(SkyFile(600, 5.0f));
    sky.Refresh();
    // The same address proves that Refresh did not read the file again, which by now holds size 5.
    EXPECT_EQ(sky.Find(600), before);
    EXPECT_EQ(Holders(), 1);
    sky.Reload();
    ASSERT_NE(sky.Find(600), nullptr);
    EXPECT_FLOAT_EQ(sky.Find(600)->vecFlare[0].fSize, 5.0f);
    EXPECT_EQ(Holders(), 1);

    sky.Unload();
    EXPECT_EQ(sky.Find(600), nullptr);
    EXPECT_EQ(Holders(), 0);
    sky.Unload();  // nothing held: nothing happens
    // Load after Unload takes a new reference, so the table can be used again without being made
    // anew.
    sky.Load();
    EXPECT_NE(sky.Find(600), nullptr);
    DriverKernelTable::DestroySky();
    EXPECT_EQ(ISky::ms_pInstance, nullptr);
    EXPECT_EQ(Holders(), 0);
}

TEST_F(SkyTableTest, WithoutTheFileNothingIsFound)
{
    ISky& sky = Make();
    EXPECT_EQ(sky.Find(600), nullptr);
    sky.Reload();
    sky.Refresh();
    EXPECT_EQ(sky.Find(600), nullptr);
    DriverKernelTable::CreateSky();
    EXPECT_EQ(ISky::ms_pInstance, &sky);
}

} // namespace
