#pragma once
// A test of the client's road: the driver of road_driver.h over the fixture's in-memory back end,
// started in the test's temporary folder before each test and taken down after it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

    // The debug output, then the diagnostic texts, the test captured.
    std::vector<std::string> Captured() const
    {
        std::vector<std::string> lines = debugOutput;
        lines.insert(lines.end(), diagnostics.begin(), diagnostics.end());
        return lines;
    }
    // Whether the captured line reports a file that could not be opened or is malformed.
    static bool TellsOfAnUnreadFile(const std::string& line)
    {
        return line.find("<< cannot open file >>") != std::string::npos || line.find("<< invalid file format >>") != std::string::npos;
    }

    std::unique_ptr<Road::Driver> road;
};
