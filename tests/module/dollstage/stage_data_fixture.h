#pragma once
// A doll stage test over loose data files: a recording kernel and a fresh data installation that
// the program reads its files from. Fixtures write their files after SetUp and free what holds
// resources before TearDown.

#include <filesystem>
#include <memory>

#include "data_installation.h"
#include "platform_fixture.h"
#include "recording_kernel.h"

class StageDataTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        kernel = std::make_unique<RecordingKernel>();
        data = std::make_unique<DataInstallation>(std::filesystem::temp_directory_path().string());
        backend->SetModulePath(data->Root() + "bin/talmire");  // files are read only inside the installation
    }

    void TearDown() override
    {
        data.reset();
        kernel.reset();
        PlatformTest::TearDown();
    }

    std::unique_ptr<RecordingKernel> kernel;
    std::unique_ptr<DataInstallation> data;
};
