#pragma once
// Fixtures that lay out an installation in a fresh folder.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "platform/filesystem.h"
#include "platform_fixture.h"

// An installation folder of its own: root/bin/talmire is the executable.
class InstallationRootTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "talmire-install-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern + "/";
        std::filesystem::create_directories(root + "bin");
        backend->SetModulePath(root + "bin/talmire");
    }

    void TearDown() override
    {
        Platform::SetAllocationGranularity(0);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        PlatformTest::TearDown();
    }

    // Writes a file under the root, making its folders.
    void WriteFile(const std::string& name, const std::string& contents) const
    {
        const std::filesystem::path path = root + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    }

    // The bytes of a file under the root; "(missing)" when it cannot be read.
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(root + name, std::ios::binary);
        if (!in)
            return "(missing)";
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool Logged(const std::string& text) const
    {
        for (const std::string& line : diagnostics) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::string root;  // ends in '/'
};

// The installation with a data loader and a data factory.
class InstallationTest : public InstallationRootTest {
protected:
    void SetUp() override
    {
        InstallationRootTest::SetUp();
        factory = std::make_unique<Framework::DriverKernel::Data::Factory::FactoryImpl>();
        loader = std::make_unique<Framework::DriverKernel::Data::Loader::Blocked::Provider>();
    }

    void TearDown() override
    {
        loader.reset();
        factory.reset();
        InstallationRootTest::TearDown();
    }

    std::unique_ptr<Framework::DriverKernel::Data::Factory::FactoryImpl> factory;
    std::unique_ptr<Framework::DriverKernel::Data::Loader::Blocked::Provider> loader;
};
