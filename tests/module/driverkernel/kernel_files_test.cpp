// The kernel start-up with its files: the property file decides the pack, the option file the
// main window.

#include <filesystem>
#include <fstream>
#include <memory>

#include "installation_fixture.h"
#include "kernel_parts.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/wholefile.h"
#include "pack_writer.h"

namespace {

class KernelFilesTest : public InstallationRootTest {
protected:
    void SetUp() override
    {
        InstallationRootTest::SetUp();
        std::filesystem::create_directories(root + "Data");
        backend->SetScreenSize(1280, 1024);
    }

    void TearDown() override
    {
        kernel.reset();
        InstallationRootTest::TearDown();
    }

    void Start()
    {
        kernel = std::make_unique<CDriverKernel>(&parts);
        kernel->StartUp(0);
    }

    std::vector<std::string> log;
    RecordingParts parts{log};
    std::unique_ptr<CDriverKernel> kernel;
};

TEST_F(KernelFilesTest, ThePropertyFileDecidesWhetherThePackOpens)
{
    PackWriter pack;
    pack.Add("\\Data\\Where.txt", "in the pack");
    pack.Write(root);
    WriteFile("Data/Where.txt", "loose");

    struct Case {
        const char* file;  // null: no property file
        bool opens;
    };
    const Case cases[] = {{nullptr, true}, {"PackIO \"\"\r\n", true}, {"PackIO 0\r\n", false},
                          {"PackIO 00\r\n", true}, {"PackIO 1\r\nPackIO 0\r\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file != nullptr ? c.file : "(no file)");
        std::filesystem::remove(root + "Data/quorin.txt");
        if (c.file != nullptr)
            WriteFile("Data/quorin.txt", c.file);
        Start();
        auto* loader = Framework::DriverKernel::Data::ILoader::ms_pInstance;
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->IsPackEnabled(), c.opens);
        const auto data = loader->Load("Data\\where.txt", Framework::DriverKernel::DataTypeId::Binary);
        ASSERT_NE(data, nullptr);
        const auto& binary = static_cast<const Framework::DriverKernel::Data::Binary&>(*data);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(binary.GetData()), binary.GetSize()),
                  c.opens ? "in the pack" : "loose");
        EXPECT_EQ(kernel->GetPropertyManager()->GetValue("DataPath"), c.opens ? "Data\\" : root + "Data\\");
        kernel.reset();
        backend = &Platform::InstallMemoryBackend();
        backend->SetModulePath(root + "bin/talmire");
        backend->SetScreenSize(1280, 1024);
    }
}

TEST_F(KernelFilesTest, TheMainWindowTakesItsSizeAndModeFromTheOptionFile)
{
    WriteFile("bin/option.txt", "display\t\t800\t600\t32\r\nmode\t\tfalse\r\n");
    Start();
    const auto& window = backend->Windows().at(kernel->GetMainWindow());
    EXPECT_EQ(window.client.left, 240);
    EXPECT_EQ(window.client.top, 212);
    EXPECT_EQ(window.client.right, 240 + 800);
    EXPECT_EQ(window.client.bottom, 212 + 600);
    EXPECT_EQ(window.style, 0x10CE0000u);
}

TEST_F(KernelFilesTest, AFirstStartWritesTheOptionFile)
{
    Start();
    std::ifstream in(root + "bin/option.txt", std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "shadow\t\ttrue\r");
    const auto& window = backend->Windows().at(kernel->GetMainWindow());
    EXPECT_EQ(window.client.right - window.client.left, 1024);
    EXPECT_EQ(window.style, 0x90080000u);
}

} // namespace
