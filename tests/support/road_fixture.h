#pragma once
// A test of the client's road: the driver of road_driver.h over the fixture's in-memory back end,
// started in the test's temporary folder before each test and taken down after it.

#include <gtest/gtest.h>

#include <memory>

#include "platform_fixture.h"
#include "road_driver.h"

class RoadDriverTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        road = std::make_unique<Road::Driver>(*backend, testing::TempDir());
        ASSERT_TRUE(road->Start());
    }
    void TearDown() override
    {
        road.reset();
        PlatformTest::TearDown();
    }

    std::unique_ptr<Road::Driver> road;
};
