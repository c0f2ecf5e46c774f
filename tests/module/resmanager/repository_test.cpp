// The repository and the resource pool.

#include <memory>
#include <string>

#include "module/driverkernel/data/actionscript.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "resmanager_fixture.h"
#include "tests/module/driverkernel/data/format_fixture.h"

namespace {

using namespace Framework::ResManager;
using Framework::ResManager::Resource::Units::Texture;

// Checks how the repository loads, requests, releases, removes and purges units, and what the pool
// and the queue hold afterwards. Load reads a file at once, while Request returns an empty unit
// that the queue fills later; both normalise the name and share one pooled unit for each name and
// type. Each successful call takes a reference that Release gives back, and giving back the last
// one leaves the unit pooled. Deleting it is left to the remove calls and Purge, which spare units
// that are held or not loaded.
class RepositoryTest : public ResManagerTest {
protected:
    // The texture's bytes as a text.
    static std::string BytesOf(const IResource* unit)
    {
        // The cast is unchecked, so the unit must be a loaded texture.
        const auto* texture = static_cast<const Texture*>(unit);
        return std::string(reinterpret_cast<const char*>(texture->GetData()), texture->GetSize());
    }

    // Loads the texture at the game time and gives the reference back at once.
    IResource* LoadIdle(const std::string& name, std::uint32_t time)
    {
        // The clock is set before the load because loading stamps the unit with the current time.
        clock->Set(time);
        IResource* unit = LoadTexture(name);
        if (unit != nullptr)
            Repository().Release(unit);
        // The pointer comes back without a reference, so it is valid only until the unit is
        // removed or purged.
        return unit;
    }
};

TEST_F(RepositoryTest, AnEmptyNameOrTypeZeroGivesNothing)
{
    // The file is there, so the null results below come from the keys and not from a missing file.
    WriteData("Texture", "a.dds", "A");
    EXPECT_EQ(Repository().Load({"", ResourceType::Texture}), nullptr);
    EXPECT_EQ(Repository().Load({"a.dds", ResourceType{0}}), nullptr);
    EXPECT_EQ(Repository().Request({"", ResourceType::Texture}), nullptr);
    EXPECT_EQ(Repository().Request({"a.dds", ResourceType{0}}), nullptr);
    EXPECT_EQ(Pool().GetCount(), 0u);
}

TEST_F(RepositoryTest, DifferentlyWrittenNamesShareOneUnitReadOnce)
{
    WriteData("Texture", "texture/a.dds", "first");
    clock->Set(1234);
    IResource* first = Repository().Load({"Texture\\A.DDS", ResourceType::Texture});
    ASSERT_NE(first, nullptr);
    // The file changes between the two loads; getting \"first\" again proves that it was not read
    // a second time.
    WriteData("Texture", "texture/a.dds", "second");
    IResource* second = Repository().Load({"texture/a.dds", ResourceType::Texture});
    EXPECT_EQ(second, first);
    EXPECT_EQ(BytesOf(second), "first");
    const IResource::Stock& stock = first->GetStock();
    EXPECT_EQ(stock.strName, "texture/a.dds");
    EXPECT_EQ(stock.nRefCount, 2);
    EXPECT_EQ(stock.dwTouchTime, 1234u);
    // The size is that of the file's contents, the five bytes of \"first\".
    EXPECT_EQ(stock.dwSize, 5u);
    EXPECT_EQ(stock.bLoaded, 1);
    EXPECT_EQ(Pool().GetCount(), 1u);
}

TEST_F(RepositoryTest, ExistsAndReleaseTakeTheKeyAsWritten)
{
    WriteData("Texture", "texture/a.dds", "A");
    IResource* unit = Repository().Load({"Texture\\A.DDS", ResourceType::Texture});
    ASSERT_NE(unit, nullptr);
    // Load stored the unit under its normalised name, while Exists compares the name as it is
    // given.
    EXPECT_FALSE(Repository().Exists({"Texture\\A.DDS", ResourceType::Texture}));
    EXPECT_TRUE(Repository().Exists({"texture/a.dds", ResourceType::Texture}));
    EXPECT_FALSE(Repository().Exists({"texture/a.dds", ResourceType::Sound}));

    // A key that is not found gives -1 and changes no count. A caller that releases by key must
    // use the normalised name, or the reference stays taken.
    EXPECT_EQ(Repository().Release({"Texture\\A.DDS", ResourceType::Texture}), -1);
    EXPECT_EQ(debugOutput.size(), 1u);  // the check report
    EXPECT_EQ(unit->GetStock().nRefCount, 1);
    // The answer is the number of references left.
    EXPECT_EQ(Repository().Release({"texture/a.dds", ResourceType::Texture}), 0);
}

TEST_F(RepositoryTest, RemoveNormalisesAndDeletesOnlyIdleLoadedUnits)
{
    WriteData("Texture", "texture/a.dds", "A");
    IResource* unit = LoadTexture("texture/a.dds");
    // Asking to remove a unit that is still held does nothing and is not remembered: after the
    // release it has to be asked for again.
    Repository().Remove({"Texture\\A.DDS", ResourceType::Texture});
    EXPECT_TRUE(Repository().Exists({"texture/a.dds", ResourceType::Texture}));  // still held
    Repository().Release(unit);
    Repository().Remove({"Texture\\A.DDS", ResourceType::Texture});
    EXPECT_FALSE(Repository().Exists({"texture/a.dds", ResourceType::Texture}));

    IResource* requested = RequestTexture("texture/a.dds");
    Repository().Release(requested);
    // The unit has no references, but its request is still queued with a plain pointer to it.
    // Deleting it now would leave the queue pointing at a dead unit.
    Repository().Remove(requested);  // not loaded yet
    EXPECT_TRUE(Repository().Exists({"texture/a.dds", ResourceType::Texture}));
}

TEST_F(RepositoryTest, RemoveByNameStopsAtTheFirstUnitInUse)
{
    // Three files of different types whose names all normalise to \"a\", so the pool holds three
    // units under one name.
    WriteData("Texture", "A", "texture");
    WriteData("Property", "a", "property");
    WriteData("Script", "a", "script");
    Repository().Release(LoadTexture("A"));
    IResource* held = Repository().Load({"a", ResourceType::Property});
    Repository().Release(Repository().Load({"a", ResourceType::Script}));
    ASSERT_EQ(Pool().GetCount(), 3u);

    // The texture is idle and goes, the held property ends the walk, and the script stays although
    // it is idle too.
    Repository().RemoveByName("A");
    EXPECT_FALSE(Repository().Exists({"a", ResourceType::Texture}));
    EXPECT_TRUE(Repository().Exists({"a", ResourceType::Property}));
    EXPECT_TRUE(Repository().Exists({"a", ResourceType::Script}));

    Repository().Release(held);
    Repository().RemoveByName("a");
    EXPECT_EQ(Pool().GetCount(), 0u);
}

TEST_F(RepositoryTest, MissingAndRefusedFilesAreLoggedAndGiveNothing)
{
    // A skeleton of an unknown version loads as a data object but the unit refuses it.
    WriteData("Bone", "odd.bon", Sample().U32(0x19990101).U32(0).Raw(std::string(88, '\0')).Bytes());
    EXPECT_EQ(Repository().Load({"Missing.txt", ResourceType::Script}), nullptr);
    EXPECT_EQ(Repository().Load({"Odd.bon", ResourceType::Bone}), nullptr);
    // The log gives the normalised name, not the one that was asked for.
    EXPECT_THAT(diagnostics, testing::Contains("    << cannot open file >> missing.txt"));
    EXPECT_THAT(diagnostics, testing::Contains("    << invalid file format >> odd.bon"));
    // A failed load leaves no empty unit behind in the pool.
    EXPECT_EQ(Pool().GetCount(), 0u);
    // The refused file is named as damaged, once however often it is asked for; the missing one
    // is no damage.
    EXPECT_EQ(Repository().Load({"odd.bon", ResourceType::Bone}), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Talmire: " + root +
                                              "Data/Bone/odd.bon is damaged: its contents are not in a form this program reads."});
}

TEST_F(RepositoryTest, AUnitLeftEmptyIsReadAgainByTheNextLoad)
{
    IResource* requested = Repository().Request({"late.txt", ResourceType::Script});
    // Unlike a failed load, a failed request keeps its unit, because the caller already holds the
    // pointer.
    Queue().Process();  // the file is missing: the request is dropped, the unit stays empty
    EXPECT_EQ(Queue().GetCount(), 0u);
    EXPECT_EQ(Repository().Load({"late.txt", ResourceType::Script}), nullptr);
    EXPECT_EQ(requested->GetStock().bLoaded, 0);

    WriteData("Script", "late.txt", "now here");
    // The same unit is filled in place, so those who hold it from the request see the data too.
    EXPECT_EQ(Repository().Load({"late.txt", ResourceType::Script}), requested);
    EXPECT_EQ(requested->GetStock().bLoaded, 1);
    // One reference from the request and one from this load; the failed load before it took none.
    EXPECT_EQ(requested->GetStock().nRefCount, 2);
}

TEST_F(RepositoryTest, ALoadOfAQueuedKeyLoadsAtOnceAndLeavesTheQueue)
{
    WriteData("Texture", "q.dds", "queued");
    IResource* requested = RequestTexture("Q.dds");
    ASSERT_NE(requested, nullptr);
    // The flag is 0 for a requested unit and 1 for one that was loaded directly.
    EXPECT_EQ(requested->GetStock().bSync, 0);
    EXPECT_EQ(requested->GetStock().bLoaded, 0);
    EXPECT_EQ(Queue().GetCount(), 1u);

    IResource* loaded = LoadTexture("q.dds");
    EXPECT_EQ(loaded, requested);
    EXPECT_EQ(loaded->GetStock().bLoaded, 1);
    EXPECT_EQ(loaded->GetStock().nRefCount, 2);
    // The load also takes the key out of the queue, so no later tick reads the file again.
    EXPECT_EQ(Queue().GetCount(), 0u);
}

TEST_F(RepositoryTest, ARequestOfAQueuedKeyReturnsTheSameUnitWithoutQueueingIt)
{
    WriteData("Texture", "q.dds", "queued");
    IResource* first = RequestTexture("q.dds");
    // The changed time shows that a repeated request renews the touch time, which delays a purge.
    clock->Set(77);
    IResource* again = RequestTexture("Q.DDS");
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->GetStock().nRefCount, 2);
    EXPECT_EQ(first->GetStock().dwTouchTime, 77u);
    EXPECT_EQ(Queue().GetCount(), 1u);
    // The match is exact: the second request reports that it found the unit and logs no new
    // request.
    EXPECT_THAT(diagnostics, testing::ElementsAre("Request q.dds", "Request Find q.dds"));
}

TEST_F(RepositoryTest, ARequestOfALoadedUnitMarksItAsRequested)
{
    WriteData("Texture", "a.dds", "A");
    IResource* unit = LoadTexture("a.dds");
    EXPECT_EQ(unit->GetStock().bSync, 1);
    EXPECT_EQ(RequestTexture("a.dds"), unit);
    // Only the mark changes: the unit keeps its contents and is not queued.
    EXPECT_EQ(unit->GetStock().bSync, 0);
    EXPECT_EQ(Queue().GetCount(), 0u);
}

TEST_F(RepositoryTest, PurgeDeletesIdleUnitsTouchedBeforeTheAge)
{
    WriteData("Texture", "old.dds", "old");
    WriteData("Texture", "edge.dds", "edge");
    WriteData("Texture", "held.dds", "held");
    LoadIdle("old.dds", 9999);
    LoadIdle("edge.dds", 10000);
    clock->Set(0);
    LoadTexture("held.dds");
    // Never processed, so this unit is both held and not loaded when the purges run.
    RequestTexture("queued.dds");

    // 5000 - 10000 would be negative and, in unsigned numbers, wrap round to a huge limit that
    // makes all idle units look old. All four must stay.
    clock->Set(5000);  // the age exceeds the time: nothing is that old
    Repository().Purge(10000);
    EXPECT_EQ(Pool().GetCount(), 4u);

    clock->Set(20000);
    Repository().Purge(10000);
    // The limit is 20000 - 10000 = 10000. A touch at 9999 lies before it and goes; one at exactly
    // 10000 stays.
    EXPECT_FALSE(Repository().Exists({"old.dds", ResourceType::Texture}));
    EXPECT_TRUE(Repository().Exists({"edge.dds", ResourceType::Texture}));
    EXPECT_TRUE(Repository().Exists({"held.dds", ResourceType::Texture}));
    EXPECT_TRUE(Repository().Exists({"queued.dds", ResourceType::Texture}));
    EXPECT_THAT(diagnostics, testing::Contains("Remove Resouce old.dds"));
}

TEST_F(RepositoryTest, UnitsNeverTouchedStayThroughAPurge)
{
    Repository().CreateAction("Viewer\\New.act", "Script Name");
    IResource* unit = Pool().Find({"viewer/new.act", ResourceType::Action});
    ASSERT_NE(unit, nullptr);
    // Being unloaded would be enough to keep the unit. With the flag set and no references, the
    // missing touch time is what saves it.
    unit->GetStock().bLoaded = 1;  // as when a file was loaded into it
    clock->Set(50000);
    Repository().Purge(10000);
    EXPECT_EQ(Pool().GetCount(), 1u);
}

// A pre-loader with work pending.
class BusyPreLoader final : public IResource::IPreLoader {
public:
    // Registers itself as the current pre-loader, so the repository asks this one while it exists.
    BusyPreLoader() { Register(this); }
    ~BusyPreLoader() override { Unregister(); }
    void Add(const ResourceKey&) override {}
    std::uint32_t GetTotal() const override { return 1; }
    bool Step(std::uint32_t&) override { return false; }
    void Clear() override {}
    bool IsIdle() const override { return false; }
};

TEST_F(RepositoryTest, NothingIsPurgedWhileThePreLoaderWorks)
{
    WriteData("Texture", "old.dds", "old");
    LoadIdle("old.dds", 1);
    clock->Set(20000);
    // The busy pre-loader takes over the shared pointer, so the real one is remembered here and
    // put back by hand after the block.
    IResource::IPreLoader* idle = IResource::IPreLoader::ms_pInstance;
    {
        BusyPreLoader busy;
        Repository().Purge(10000);
        EXPECT_EQ(Pool().GetCount(), 1u);
    }
    IResource::IPreLoader::ms_pInstance = idle;
    // The time and the age are unchanged, so the busy pre-loader alone had prevented the purge.
    Repository().Purge(10000);
    EXPECT_EQ(Pool().GetCount(), 0u);
}

TEST_F(RepositoryTest, CreatedActionsHoldAnEmptyNamedScript)
{
    Repository().CreateAction("Viewer\\New.act", "Script Name");
    auto* unit = static_cast<Resource::Units::Action*>(Pool().Find({"viewer/new.act", ResourceType::Action}));
    ASSERT_NE(unit, nullptr);
    // The unit has a script but counts as not loaded, since nothing was read from a file.
    EXPECT_EQ(unit->GetStock().bLoaded, 0);
    EXPECT_EQ(unit->GetStock().nRefCount, 0);
    EXPECT_EQ(unit->GetStock().dwSize, 0u);
    ASSERT_NE(unit->GetScript(), nullptr);
    // The script's name is kept as written, with its capitals and blank, while the unit's name is
    // normalised.
    EXPECT_EQ(unit->GetScript()->GetName(), "Script Name");

    Repository().CreateAction("viewer/new.act", "Another");  // the pooled unit stays
    EXPECT_EQ(static_cast<Resource::Units::Action*>(Pool().Find({"viewer/new.act", ResourceType::Action})), unit);
    EXPECT_EQ(unit->GetScript()->GetName(), "Script Name");
}

TEST_F(RepositoryTest, TypesWithoutAUnitClassAreNeitherPooledNorQueued)
{
    WriteData("Effect", "e.txt", "effect");
    // The file exists, so the type is the reason for the null.
    EXPECT_EQ(Repository().Load({"e.txt", ResourceType::EffectText}), nullptr);
    EXPECT_EQ(Repository().Request({"e.txt", ResourceType::EffectText}), nullptr);
    // A number outside the known types is turned down in the same way and must not leave an entry
    // in the queue.
    EXPECT_EQ(Repository().Request({"e.txt", ResourceType{99}}), nullptr);
    EXPECT_EQ(Pool().GetCount(), 0u);
    EXPECT_EQ(Queue().GetCount(), 0u);
}

TEST_F(RepositoryTest, TypedShortcutsNormaliseTheName)
{
    WriteData("Texture", "sub/t.dds", "T");
    IResource* unit = LoadTexture("SUB\\T.DDS");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetType(), ResourceType::Texture);
    EXPECT_EQ(unit->GetStock().strName, "sub/t.dds");
}

} // namespace
