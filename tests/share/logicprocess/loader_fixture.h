/*
 * Gives loader tests a full set of empty containers, so that a sheet can be loaded and its result
 * looked up without further setup. The containers are built together with the fixture object,
 * before any test body or member of a derived fixture. Loaders are not handed a container; they
 * find it by themselves, so it has to be alive during the load. TearDown takes all of them down
 * while the base fixture is still set up.
 */
#pragma once
// The containers the support loaders fill, created for one test, and the sheets they read.

#include <memory>
#include <string>

#include "sheet.h"
#include "share/logicobject/arrange/warp/flyweight/container.h"
#include "share/logicobject/support/combo/flyweight/container.h"
#include "share/logicobject/support/direction/flyweight/container.h"
#include "share/logicobject/support/itemupgrade/flyweight/container.h"
#include "share/logicobject/support/levelcap/flyweight/container.h"
#include "share/logicobject/support/location/flyweight/container.h"
#include "share/logicobject/support/map/flyweight/container.h"
#include "share/logicobject/support/map/list/flyweight/container.h"
#include "share/logicobject/support/startpoint/flyweight/container.h"
#include "share/logicobject/support/teleport/flyweight/container.h"

class LoaderTest : public TableTest {
protected:
    // The containers have to go before the base class tears down. Left to the destructor of the
    // fixture, they would live on until after TableTest::TearDown. Resetting a pointer that a test
    // has already emptied does nothing, so a test may drop a container early.
    void TearDown() override
    {
        warps.reset();
        combos.reset();
        directions.reset();
        upgrades.reset();
        levelCaps.reset();
        locations.reset();
        grids.reset();
        maps.reset();
        startPoints.reset();
        teleports.reset();
        TableTest::TearDown();
    }

    // Held by pointer and not by value, so that a test can remove a single container and see how a
    // loader behaves without it. A container added here needs its reset in TearDown as well.
    std::unique_ptr<Framework::Arrange::Warp::Flyweight::Container> warps =
        std::make_unique<Framework::Arrange::Warp::Flyweight::Container>();
    std::unique_ptr<Framework::Support::Combo::Flyweight::Container> combos =
        std::make_unique<Framework::Support::Combo::Flyweight::Container>();
    std::unique_ptr<Framework::Support::Direction::Flyweight::Container> directions =
        std::make_unique<Framework::Support::Direction::Flyweight::Container>();
    std::unique_ptr<Framework::Support::ItemUpgrade::Flyweight::Container> upgrades =
        std::make_unique<Framework::Support::ItemUpgrade::Flyweight::Container>();
    std::unique_ptr<Framework::Support::LevelCap::Flyweight::Container> levelCaps =
        std::make_unique<Framework::Support::LevelCap::Flyweight::Container>();
    std::unique_ptr<Framework::Support::Location::Flyweight::Container> locations =
        std::make_unique<Framework::Support::Location::Flyweight::Container>();
    std::unique_ptr<Framework::Support::Map::Flyweight::Container> grids =
        std::make_unique<Framework::Support::Map::Flyweight::Container>();
    std::unique_ptr<Framework::Support::Map::List::Flyweight::Container> maps =
        std::make_unique<Framework::Support::Map::List::Flyweight::Container>();
    std::unique_ptr<Framework::Support::StartPoint::Flyweight::Container> startPoints =
        std::make_unique<Framework::Support::StartPoint::Flyweight::Container>();
    std::unique_ptr<Framework::Support::Teleport::Flyweight::Container> teleports =
        std::make_unique<Framework::Support::Teleport::Flyweight::Container>();
};
