// The two roots: every logic-object singleton and every logic process exists between their
// construction and their teardown, and none afterwards.

#include <gtest/gtest.h>

#include <memory>

#include "platform_fixture.h"
#include "share/logicobject/article/quest/iflyweight.h"
#include "share/logicobject/article/quest/itext.h"
#include "share/logicobject/arrange/warp/flyweight/container.h"
#include "share/logicobject/construct/provider.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/monster/iflyweight.h"
#include "share/logicobject/iarticle.h"
#include "share/logicobject/support/itable.h"
#include "share/logicprocess/construct/provider.h"

namespace {

// Adds nothing to the platform fixture; each test builds the roots itself, because the moment of
// their teardown is what is tested.
class RootTest : public PlatformTest {};

TEST_F(RootTest, TheRootsCreateEverySingletonAndClearThemAtTeardown)
{
    // Held by pointer so that the test can tear it down at a chosen moment. The logic objects are
    // built before the logic processes.
    auto objects = std::make_unique<Framework::Construct::Provider>();
    // The total stands for the singletons that are not checked by name below; adding or dropping
    // one in the root changes it.
    EXPECT_EQ(objects->Count(), 65u);
    // A sample from different parts of the tree. Each of these pointers is set while its singleton
    // exists and has to be null again after the teardown.
    EXPECT_NE(Framework::IArticle::IFactory::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Creature::IMonster::IFactory::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Creature::Monster::IFlyweight::IContainer::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Support::ITable::IBuilder::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Arrange::Warp::IFlyweight::IContainer::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Article::Quest::IFlyweight::IFactory::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Article::Quest::IText::IFactory::ms_pInstance, nullptr);
    auto processes = std::make_unique<Framework::ConstructProc::Provider>();
    EXPECT_NE(Framework::IParser::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Loader::Creature::IFacade::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Perform::Article::Item::Trade::IReference::ms_pInstance, nullptr);

    // The objects go first, although they were also built first, so the processes' teardown has to
    // manage without any logic object.
    objects.reset();
    processes.reset();
    EXPECT_EQ(Framework::IArticle::IFactory::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Creature::IMonster::IFactory::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Creature::Monster::IFlyweight::IContainer::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Support::ITable::IBuilder::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Arrange::Warp::IFlyweight::IContainer::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Article::Quest::IFlyweight::IFactory::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Article::Quest::IText::IFactory::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::IParser::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Loader::Creature::IFacade::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Perform::Article::Item::Trade::IReference::ms_pInstance, nullptr);
    // Neither the construction nor the teardown in this order may report anything.
    EXPECT_TRUE(debugOutput.empty());
}

// Each quest pool is made before its reference and goes after it: the rows the references hold
// are all given back before their pool goes, which would report every row still out.
TEST_F(RootTest, TheQuestPoolsOutliveTheReferencesThatHoldTheirRows)
{
    namespace Quest = Framework::Article::Quest;
    auto objects = std::make_unique<Framework::Construct::Provider>();
    // Kept to fill the pools and read their counts. Both pointers are dead after the reset below
    // and are not used again.
    Quest::IFlyweight::IFactory* rows = Quest::IFlyweight::IFactory::ms_pInstance;
    Quest::IText::IFactory* texts = Quest::IText::IFactory::ms_pInstance;
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(texts, nullptr);
    for (std::uint16_t index = 1; index <= 3; ++index) {
        // A row is taken from the pool, filled and then handed to the reference. The test does not
        // give it back, so returning it is left to the reference's teardown.
        Quest::IFlyweight* row = rows->Create(1, nullptr);
        row->Init(Quest::Stock{index, index, {}, 0});
        Quest::IFlyweight::IReference::ms_pInstance->Insert(row);
        // The text needs no content here; it just has to be out of its pool while the reference
        // holds it under the key of quest and text index.
        Quest::IText::IReference::ms_pInstance->Insert({index, 1}, texts->Create(1, nullptr));
    }
    // Shows that three rows and three texts really are out before the teardown. With empty pools
    // the silence checked below would prove nothing.
    EXPECT_EQ(rows->Count(), 3u);
    EXPECT_EQ(texts->Count(), 3u);

    // The root destroys references and pools in its own order. If a pool went first, it would
    // report the rows still out, and the output would not be empty.
    objects.reset();
    EXPECT_TRUE(debugOutput.empty()) << "a pool went while its reference still held rows";
}

} // namespace
