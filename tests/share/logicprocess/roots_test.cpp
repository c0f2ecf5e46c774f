// The two roots: every logic-object singleton and every logic process exists between their
// construction and their teardown, and none afterwards.

#include <gtest/gtest.h>

#include <memory>

#include "platform_fixture.h"
#include "share/logicobject/arrange/warp/flyweight/container.h"
#include "share/logicobject/construct/provider.h"
#include "share/logicobject/creature/imonster.h"
#include "share/logicobject/creature/monster/iflyweight.h"
#include "share/logicobject/iarticle.h"
#include "share/logicobject/support/itable.h"
#include "share/logicprocess/construct/provider.h"

namespace {

class RootTest : public PlatformTest {};

TEST_F(RootTest, TheRootsCreateEverySingletonAndClearThemAtTeardown)
{
    auto objects = std::make_unique<Framework::Construct::Provider>();
    EXPECT_EQ(objects->Count(), 63u);
    EXPECT_NE(Framework::IArticle::IFactory::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Creature::IMonster::IFactory::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Creature::Monster::IFlyweight::IContainer::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Support::ITable::IBuilder::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Arrange::Warp::IFlyweight::IContainer::ms_pInstance, nullptr);
    auto processes = std::make_unique<Framework::ConstructProc::Provider>();
    EXPECT_NE(Framework::IParser::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Loader::Creature::IFacade::ms_pInstance, nullptr);
    EXPECT_NE(Framework::Perform::Article::Item::Trade::IReference::ms_pInstance, nullptr);

    objects.reset();
    processes.reset();
    EXPECT_EQ(Framework::IArticle::IFactory::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Creature::IMonster::IFactory::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Creature::Monster::IFlyweight::IContainer::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Support::ITable::IBuilder::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Arrange::Warp::IFlyweight::IContainer::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::IParser::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Loader::Creature::IFacade::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Perform::Article::Item::Trade::IReference::ms_pInstance, nullptr);
    EXPECT_TRUE(debugOutput.empty());
}

} // namespace
