// The six loader facades: each registers itself, and an index without a loader loads nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bytes_reader.h"
#include "platform_fixture.h"
#include "share/logicprocess/indexloader/map/facade.h"
#include "share/logicprocess/loader/arrange/facade.h"
#include "share/logicprocess/loader/article/facade.h"
#include "share/logicprocess/loader/creature/facade.h"
#include "share/logicprocess/loader/filelist/facade.h"
#include "share/logicprocess/loader/support/facade.h"

namespace {

namespace Loader = Framework::Loader;

class FacadeTest : public PlatformTest {};

// Creates the facade, checks its registration, loads every given index and takes it down again.
template <typename Provider, typename... Indexes>
void LoadWithout(Indexes... indexes)
{
    using Index = typename Provider::Index;
    // The constructor is expected to enter the new object in ms_pInstance, and the destructor run
    // by reset() below to clear it again, so one Provider can follow another within the same test.
    auto facade = std::make_unique<Provider>();
    EXPECT_EQ(Provider::ms_pInstance, facade.get());
    // Every index gets a fresh reader, so no load depends on how far the one before it read.
    for (Index index : {indexes...}) {
        BytesReader reader("Index\n1\n");
        facade->Load(index, &reader);
    }
    facade.reset();
    EXPECT_EQ(Provider::ms_pInstance, nullptr);
}

TEST_F(FacadeTest, AnIndexWithoutALoaderIsReportedAndLoadsNothing)
{
    using Article = Loader::Article::IFacade::Index;
    using Creature = Loader::Creature::IFacade::Index;
    // The cast value 0xFFFFFFFF lies far beyond MAX, so the check must refuse everything out of
    // range and not just the one value MAX.
    LoadWithout<Loader::Article::Facade::Provider>(Article::Unused, Article::MAX, static_cast<Article>(0xFFFFFFFFu));
    LoadWithout<Loader::Creature::Facade::Provider>(Creature::MAX, static_cast<Creature>(0xFFFFFFFFu));
    LoadWithout<Loader::FileList::Facade::Provider>(Loader::FileList::IFacade::Index::MAX);
    using Support = Loader::Support::IFacade::Index;
    LoadWithout<Loader::Support::Facade::Provider>(Support::MAX, static_cast<Support>(0xFFFFFFFFu));
    LoadWithout<Loader::Arrange::Facade::Provider>(Loader::Arrange::IFacade::Index::MAX);
    // One report per load: 3 for Article, 2 for Creature, 1 for FileList, 2 for Support and 1 for
    // Arrange make 9.
    ASSERT_EQ(debugOutput.size(), 9u);
    for (const std::string& text : debugOutput)
        EXPECT_THAT(text, testing::MatchesRegex("File: .*loader/slots.h, Line: [0-9]+\n"));

    debugOutput.clear();
    Framework::IndexLoader::Map::Facade::Provider grids;
    EXPECT_EQ(Framework::IndexLoader::Map::IFacade::ms_pInstance, &grids);
    // The grid facade also returns a result, false here. The null reader does no harm as long as
    // the index is refused before anything is read.
    EXPECT_FALSE(grids.Load(Framework::IndexLoader::Map::IFacade::Index::MAX, 1, nullptr));
    EXPECT_EQ(debugOutput.size(), 1u);
}

} // namespace
