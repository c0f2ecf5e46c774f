// The effect unit, effect scene and effect model tables.

#include <string>

#include "module/driverkernel/table/effectmodel.h"
#include "module/driverkernel/table/effectscene.h"
#include "module/driverkernel/table/effectunit.h"
#include "module/resmanager/resource/units/effectdata.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "tests/module/resmanager/resmanager_fixture.h"

namespace {

using namespace Framework::DriverKernel::Table;
namespace Units = Framework::ResManager::Resource::Units;

// Writes small effect text files, makes the three effect tables over them and checks what their
// lookups answer, log and hold. The files have to be written before the tables are made, because
// each table takes hold of its unit on creation and sees later changes to a file only through
// Reload. The tables are single instances that outlive a test unless destroyed, so the fixture
// removes them before the resource manager goes. The three texts fit together: model 4 names
// effect 5 of category 3, which is the scene's blaze, and ptFlame lies in category 7 because its
// name starts with pt.
constexpr const char* kData = "<cate> 7\n<effectdata>\nname ptFlame\nsize 2\n</effectdata>\n</cate>\n"
                              "<cate> 0\n<effectdata>\nname x\n</effectdata>\n</cate>\n";
constexpr const char* kScene = "<cate> 3 fire\n<effect>\nid 5\nname blaze\n</effect>\n</cate>\n";
// There is no playTime here on purpose: the reload test relies on the 1000 that the model then
// gets.
constexpr const char* kModel = "<model>\nmodelID 4\neffectID 3 5\n</model>\n";

class EffectTablesTest : public ResManagerTest {
protected:
    void SetUp() override
    {
        // The path property must be set before a table is made, since it leads the tables to the
        // folder that WriteAll fills.
        ResManagerTest::SetUp();
        kernel->GetPropertyManager()->SetValue("path_effectpd", "EffectPD\\");
    }

    // The tables hold references to pooled units, so they go before the base fixture takes the
    // pool down. A test may have destroyed them already; destroying an absent table does nothing.
    void TearDown() override
    {
        DriverKernelTable::DestroyEffectModel();
        DriverKernelTable::DestroyEffectScene();
        DriverKernelTable::DestroyEffectUnit();
        ResManagerTest::TearDown();
    }

    void WriteAll(const std::string& data, const std::string& scene, const std::string& model) const
    {
        WriteData("EffectPD", "effectdata.txt", data);
        WriteData("EffectPD", "effectscene.txt", scene);
        WriteData("EffectPD", "effectmodel.txt", model);
    }

    static void MakeAll()
    {
        DriverKernelTable::CreateEffectModel();
        DriverKernelTable::CreateEffectScene();
        DriverKernelTable::CreateEffectUnit();
    }

    // Reads the reference count from the pool without adding a reference. A result of 0 means that
    // the unit is still pooled but nobody holds it, while -1 means that the pool does not know it.
    int Holders(const std::string& name, ResourceType type)
    {
        const IResource* unit = Pool().Find({name, type});
        return unit != nullptr ? unit->GetStock().nRefCount : -1;
    }
};

TEST_F(EffectTablesTest, TheFirstTwoLettersOfANameChooseItsCategory)
{
    // The match is case-sensitive and looks at two letters only: dcx counts as dc and gives 2,
    // while Pt gives 0. Names shorter than two letters and unknown prefixes fall into 0 as well.
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"sp", 1}, {"dcx", 2}, {"mh", 3}, {"lt", 4}, {"qa", 5}, {"sn", 6}, {"ptFlame", 7}, {"wt", 8},
        {"sw", 9}, {"sd", 10}, {"ms", 11}, {"Pt", 0}, {"p", 0}, {"", 0}, {"xy", 0},
    };
    for (const auto& [name, category] : cases)
        EXPECT_EQ(EffectUnit::CategoryOf(name), category) << name;
}

TEST_F(EffectTablesTest, EffectUnitLookupsTraceWhatIsMissing)
{
    WriteAll(kData, kScene, kModel);
    MakeAll();
    IEffectUnit& table = *IEffectUnit::ms_pInstance;
    const Units::EffectUnitDesc* flame = table.Find("ptFlame");
    ASSERT_NE(flame, nullptr);
    EXPECT_FLOAT_EQ(flame->record.size, 2.0f);
    EXPECT_EQ(table.Find("PtFlame"), nullptr);  // category 0 has no such name
    EXPECT_TRUE(Logged("PtFlame(EffectData) missing!!"));
    // Category 0 is a real category of the file, so a name without a known prefix can still be
    // found there.
    EXPECT_NE(table.Find("x"), nullptr);
    // The prefix sp leads to category 1, which the file lacks, so the log names a category error
    // instead of a missing name.
    EXPECT_EQ(table.Find("spark"), nullptr);
    EXPECT_TRUE(Logged("Effect Data Category Error ( spark )"));
}

TEST_F(EffectTablesTest, EffectSceneAndModelLookups)
{
    WriteAll(kData, kScene, kModel);
    MakeAll();
    IEffectScene& scenes = *IEffectScene::ms_pInstance;
    // A scene key holds the category in the upper 16 bits and the effect ID in the lower 16, so
    // category 3 and ID 5 make 0x00030005.
    const Units::EffectDesc* blaze = scenes.Find(3u << 16 | 5);
    ASSERT_NE(blaze, nullptr);
    EXPECT_EQ(blaze->name, "blaze");
    EXPECT_EQ(scenes.Find(3u << 16 | 9), nullptr);
    EXPECT_TRUE(Logged("Category 3 EffectID 9  (EffectScene) missing!!"));
    // A miss inside an existing category logs just the ID message; the category message is kept
    // for a category that is absent.
    EXPECT_FALSE(Logged("Category 3 (EffectScene) missing!!"));
    EXPECT_EQ(scenes.Find(4u << 16 | 5), nullptr);
    EXPECT_TRUE(Logged("Category 4 (EffectScene) missing!!"));
    ASSERT_NE(scenes.FindCategory(3), nullptr);
    EXPECT_EQ(scenes.FindCategory(3)->name, "fire");
    EXPECT_EQ(scenes.FindCategory(4), nullptr);
    EXPECT_EQ(scenes.GetCategories().size(), 1u);

    IEffectModel& models = *IEffectModel::ms_pInstance;
    ASSERT_NE(models.Find(4), nullptr);
    // The two numbers after effectID are packed like a scene key, so the value can be passed
    // straight to the scene table's Find.
    EXPECT_EQ(models.Find(4)->effectKey, 0x00030005u);
    EXPECT_EQ(models.Find(5), nullptr);
}

TEST_F(EffectTablesTest, WithoutFilesEveryLookupAnswersNull)
{
    MakeAll();
    EXPECT_EQ(IEffectUnit::ms_pInstance->Find("ptFlame"), nullptr);
    EXPECT_EQ(IEffectScene::ms_pInstance->Find(3u << 16 | 5), nullptr);
    EXPECT_EQ(IEffectScene::ms_pInstance->FindCategory(3), nullptr);
    EXPECT_TRUE(IEffectScene::ms_pInstance->GetCategories().empty());
    EXPECT_EQ(IEffectModel::ms_pInstance->Find(4), nullptr);
    // With no unit held, Reload has nothing to give back, and it leaves the table empty but
    // usable.
    IEffectScene::ms_pInstance->Reload();
    EXPECT_EQ(IEffectScene::ms_pInstance->Find(3u << 16 | 5), nullptr);
}

TEST_F(EffectTablesTest, ReloadReadsTheFileAgainAndOtherHoldersKeepTheOldUnit)
{
    WriteAll(kData, kScene, kModel);
    MakeAll();
    EXPECT_EQ(Holders("effectmodel.txt", ResourceType::EffectModel), 1);
    // Another holder of the model unit.
    IResource* old = Repository().Load({"effectmodel.txt", ResourceType::EffectModel});
    // This second reference is what keeps the old unit alive through the Reload below.
    ASSERT_NE(old, nullptr);

    WriteAll(kData, kScene, "<model>\nmodelID 4\nplayTime 9\n</model>\n");
    IEffectModel& models = *IEffectModel::ms_pInstance;
    // The file on disk already says 9, but the table still answers from the unit it loaded before.
    EXPECT_EQ(models.Find(4)->playTime, 1000);
    models.Reload();
    ASSERT_NE(models.Find(4), nullptr);
    EXPECT_EQ(models.Find(4)->playTime, 9);
    EXPECT_EQ(Holders("effectmodel.txt", ResourceType::EffectModel), 1);  // the new unit

    // The old unit is still whole for its holder, and goes with its last reference.
    EXPECT_EQ(static_cast<Units::EffectModel*>(old)->GetModels().at(4)->playTime, 1000);
    // Detached means that the name now leads to the new unit, while the pool still keeps track of
    // the old one for its remaining holder.
    EXPECT_TRUE(Pool().IsDetached(old));
    // A result of 0 says that this was the last reference, so old must not be read after this
    // line.
    EXPECT_EQ(Repository().Release(old), 0);
    EXPECT_FALSE(Pool().IsDetached(old));

    // A unit that only the table held is deleted at once.
    WriteAll("<cate> 7\n<effectdata>\nname ptFlame\nsize 5\n</effectdata>\n</cate>\n", kScene, kModel);
    IEffectUnit::ms_pInstance->Reload();
    EXPECT_FLOAT_EQ(IEffectUnit::ms_pInstance->Find("ptFlame")->record.size, 5.0f);
}

TEST_F(EffectTablesTest, TablesAreMadeOnceAndGiveBackTheirUnits)
{
    WriteAll(kData, kScene, kModel);
    MakeAll();
    IEffectUnit* first = IEffectUnit::ms_pInstance;
    MakeAll();
    // The same address shows that a second creation keeps the existing table instead of replacing
    // it.
    EXPECT_EQ(IEffectUnit::ms_pInstance, first);
    DriverKernelTable::DestroyEffectModel();
    DriverKernelTable::DestroyEffectScene();
    DriverKernelTable::DestroyEffectUnit();
    EXPECT_EQ(IEffectUnit::ms_pInstance, nullptr);
    EXPECT_EQ(IEffectScene::ms_pInstance, nullptr);
    EXPECT_EQ(IEffectModel::ms_pInstance, nullptr);
    // The count is 0 and not -1: the units stay pooled after the tables have given them back.
    EXPECT_EQ(Holders("effectdata.txt", ResourceType::EffectData), 0);
    EXPECT_EQ(Holders("effectscene.txt", ResourceType::EffectScene), 0);
    EXPECT_EQ(Holders("effectmodel.txt", ResourceType::EffectModel), 0);
}

} // namespace
