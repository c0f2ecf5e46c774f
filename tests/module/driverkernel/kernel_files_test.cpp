// The kernel start-up with its files: the property file decides the pack, the option file the
// main window.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "installation_fixture.h"
#include "kernel_parts.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/data/wholefile.h"
#include "module/driverkernel/table/optiontable.h"
#include "platform/window.h"
#include "pack_writer.h"

namespace {

// Runs a real kernel over files in a scratch installation. Each test writes its files first and
// then calls Start(), because the files are read during start-up.
class KernelFilesTest : public InstallationRootTest {
protected:
    void SetUp() override
    {
        InstallationRootTest::SetUp();
        std::filesystem::create_directories(root + "Data");
        LayOutBareData(root);
        // The window positions expected below are worked out from this screen size.
        backend->SetScreenSize(1280, 1024);
    }

    void TearDown() override
    {
        // The kernel has to go while its folder and the platform backend are still there; the base
        // class removes the folder next.
        kernel.reset();
        InstallationRootTest::TearDown();
    }

    // The new kernel is built before the assignment frees the old one, so a test that starts more
    // than once resets kernel first and never has two alive.
    void Start()
    {
        kernel = std::make_unique<CDriverKernel>(&parts);
        kernel->StartUp(0);
    }

    // Declared ahead of parts, which is built from it. Members are destroyed in reverse, so the
    // kernel goes first, then the parts, then the log.
    std::vector<std::string> log;
    RecordingParts parts{log};
    std::unique_ptr<CDriverKernel> kernel;
};

TEST_F(KernelFilesTest, ThePropertyFileDecidesWhetherThePackOpens)
{
    // Pack and folder hold the same name with different contents, so the bytes loaded tell which
    // of the two answered.
    PackWriter pack;
    pack.Add("\\Data\\Where.txt", "in the pack");
    pack.Write(root);
    WriteFile("Data/Where.txt", "loose");

    struct Case {
        const char* file;
        bool opens;
    };
    // Only the exact value 0 keeps the pack closed; 00, an empty value and no value at all open
    // it. With two PackIO lines the later one counts, so 1 followed by 0 leaves it closed.
    const Case cases[] = {{"// no values\r\n", true}, {"PackIO \"\"\r\n", true}, {"PackIO 0\r\n", false},
                          {"PackIO 00\r\n", true}, {"PackIO 1\r\nPackIO 0\r\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile("Data/quorin.txt", c.file);
        Start();
        auto* loader = Framework::DriverKernel::Data::ILoader::ms_pInstance;
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->IsPackEnabled(), c.opens);
        // Asked for in another letter case than either the pack entry or the loose file has, and
        // without the leading backslash of the entry.
        const auto data = loader->Load("Data\\where.txt", Framework::DriverKernel::DataTypeId::Binary);
        ASSERT_NE(data, nullptr);
        const auto& binary = static_cast<const Framework::DriverKernel::Data::Binary&>(*data);
        // Built from pointer and size, so the data needs no terminating zero.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(binary.GetData()), binary.GetSize()),
                  c.opens ? "in the pack" : "loose");
        // With the pack open the path stays relative, to match names inside it; with loose files
        // it is the full path under the root.
        EXPECT_EQ(kernel->GetPropertyManager()->GetValue("DataPath"), c.opens ? "Data\\" : root + "Data\\");
        kernel.reset();
        // The next round runs on a newly installed backend, so the module path and screen size
        // given in SetUp have to be given again.
        backend = &Platform::InstallMemoryBackend();
        backend->SetModulePath(root + "bin/talmire");
        backend->SetScreenSize(1280, 1024);
    }
}

TEST_F(KernelFilesTest, AMissingOrDamagedPackStopsTheStartWithABoxNamingItsFile)
{
    // Two files of 4000 bytes each. Cutting the contents to 5000 bytes leaves the first whole and
    // the second reaching past the end, hence 1 of 2 in the message.
    PackWriter whole;
    whole.Add("Data\\a.txt", std::string(4000, 'a'));
    whole.Add("Data\\b.txt", std::string(4000, 'b'));
    struct Case {
        const char* what;
        // Run after the pack has been written afresh, so each case suffers its own damage only.
        std::function<void()> damage;
        const char* file;
        const char* fault;
    };
    const Case cases[] = {
        {"no contents", [&] { std::filesystem::remove(root + "data/data.pak"); }, "data/data.pak", "is missing"},
        {"no index", [&] { std::filesystem::remove(root + "data/data.hd"); }, "data/data.hd", "is missing"},
        {"an index of noise", [&] { WriteFile("data/data.hd", std::string(600, '\xA7')); }, "data/data.hd",
         "is damaged"},
        {"contents cut short", [&] { std::filesystem::resize_file(root + "data/data.pak", 5000); }, "data/data.pak",
         "is damaged: 1 of its 2 files lie past its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes both pack files again, which undoes the damage of the round before.
        whole.Write(root);
        c.damage();
        // Emptied so that the count below covers this start alone.
        boxes.clear();
        Start();
        EXPECT_FALSE(kernel->IsStarted());
        ASSERT_EQ(boxes.size(), 1u);
        // The box names the damaged file by its full path, so a missing index and missing contents
        // can be told apart.
        EXPECT_THAT(boxes[0], testing::StartsWith("Fatal Error: The game data cannot be read: " + root + c.file));
        EXPECT_THAT(boxes[0], testing::HasSubstr(c.fault));
        kernel.reset();
        backend = &Platform::InstallMemoryBackend();
        backend->SetModulePath(root + "bin/talmire");
        backend->SetScreenSize(1280, 1024);
    }
    // The whole pack starts the program without a word.
    whole.Write(root);
    boxes.clear();
    Start();
    EXPECT_TRUE(kernel->IsStarted());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(KernelFilesTest, WithoutItsPropertyFileTheProgramSaysItCannotRunAndStops)
{
    // Missing, or there but no file that can be read.
    for (const bool folder : {false, true}) {
        // Both rounds must end alike: a folder of that name exists, but cannot be read as a file.
        SCOPED_TRACE(folder ? "a folder in its place" : "missing");
        std::filesystem::remove(root + "Data/quorin.txt");
        if (folder)
            std::filesystem::create_directories(root + "Data/quorin.txt");
        boxes.clear();
        Start();
        EXPECT_FALSE(kernel->IsStarted());
        EXPECT_EQ(boxes, std::vector<std::string>{"Fatal Error: " + root +
                                                  "Data/quorin.txt is missing or cannot be read: the game cannot run without it."});
        // A property file without PackIO leads to an open pack, so a closed one here shows that
        // start-up ended before that step. The loader itself already exists by then.
        EXPECT_EQ(Framework::DriverKernel::Data::ILoader::ms_pInstance->IsPackEnabled(), false) << "nothing after it is done";
        kernel.reset();
        // Clears away the folder of the second round; when nothing is there, remove_all does
        // nothing.
        std::filesystem::remove_all(root + "Data/quorin.txt");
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
    // The client area is centred on the 1280 x 1024 screen: (1280 - 800) / 2 = 240 and (1024 -
    // 600) / 2 = 212.
    EXPECT_EQ(window.client.left, 240);
    EXPECT_EQ(window.client.top, 212);
    EXPECT_EQ(window.client.right, 240 + 800);
    EXPECT_EQ(window.client.bottom, 212 + 600);
    // The style that goes with mode false; the first-start test, where mode is true, expects
    // another.
    EXPECT_EQ(window.style, 0x10CE0000u);
}

TEST_F(KernelFilesTest, ADisplayTheScreenCannotShowFallsBackAndTheBoxNamesItsLine)
{
    // The shadow line comes first so that the bad line is number 2. The display line is rejected
    // as a whole and the default 1024 x 768 used, but the start goes on.
    WriteFile("bin/option.txt", "shadow\t\ttrue\r\ndisplay 99999 -5 abc\r\nmode\t\tfalse\r\n");
    Start();
    ASSERT_TRUE(kernel->IsStarted());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], testing::HasSubstr("bin/option.txt, line 2 (\"display 99999 -5 abc\")"));
    EXPECT_THAT(boxes[0], testing::HasSubstr("the game uses 1024 x 768"));
    const auto& window = backend->Windows().at(kernel->GetMainWindow());
    EXPECT_EQ(window.client.right - window.client.left, 1024);
    EXPECT_EQ(window.client.bottom - window.client.top, 768);
    // The fallback is also put into the option table, so whoever asks it for the size gets that of
    // the real window.
    const auto current = Framework::DriverKernel::Table::IOptionTable::ms_pInstance->GetCurrent();
    EXPECT_EQ(current.width, 1024);
    EXPECT_EQ(current.height, 768);
}

TEST_F(KernelFilesTest, AWindowTooLargeForTheScreenIsFittedToIt)
{
    struct Case {
        const char* file;
        int screenWidth;
        int screenHeight;
        bool fullScreen;
    };
    // The second case asks for a client area as large as the screen, which still does not fit once
    // the frame is added. In the third only the height is too large.
    const Case cases[] = {{"display 1920 1080 32\r\nmode false\r\n", 1024, 768, false},
                          {"display 1024 768 32\r\nmode false\r\n", 1024, 768, false},
                          {"display 800 2000 32\r\nmode false\r\n", 1280, 1024, false},
                          {"display 1920 1080 32\r\nmode true\r\n", 1024, 768, true},
                          {"display 1024 768 32\r\nmode true\r\n", 1024, 768, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Set ahead of Start(), since the window is made and fitted during start-up.
        backend->SetScreenSize(c.screenWidth, c.screenHeight);
        WriteFile("bin/option.txt", c.file);
        Start();
        ASSERT_TRUE(kernel->IsStarted());
        const auto& window = backend->Windows().at(kernel->GetMainWindow());
        if (c.fullScreen) {
            // The whole screen, no more.
            EXPECT_EQ(window.client.right - window.client.left, c.screenWidth);
            EXPECT_EQ(window.client.bottom - window.client.top, c.screenHeight);
        } else {
            // The outer rectangle includes the frame, so this checks that the frame as well as the
            // client area stays on the screen.
            Platform::Rect outer;
            ASSERT_TRUE(Platform::GetWindowRect(kernel->GetMainWindow(), outer));
            EXPECT_GE(outer.left, 0);
            EXPECT_GE(outer.top, 0);
            EXPECT_LE(outer.right, c.screenWidth);
            EXPECT_LE(outer.bottom, c.screenHeight);
        }
        // The renderer and the windows take the size the window has.
        const auto current = Framework::DriverKernel::Table::IOptionTable::ms_pInstance->GetCurrent();
        EXPECT_EQ(current.width, window.client.right - window.client.left);
        EXPECT_EQ(current.height, window.client.bottom - window.client.top);
        // Fitting a readable size is no error, so unlike an unusable display line it shows no box.
        EXPECT_TRUE(boxes.empty());
        kernel.reset();
        backend = &Platform::InstallMemoryBackend();
        // No screen size is set here because each case sets its own at the top of the loop.
        backend->SetModulePath(root + "bin/talmire");
    }
}

TEST_F(KernelFilesTest, AFirstStartWritesTheOptionFile)
{
    Start();
    std::ifstream in(root + "bin/option.txt", std::ios::binary);
    std::string first;
    std::getline(in, first);
    // getline drops only the line feed, so the carriage return left at the end shows that lines
    // are written with both.
    EXPECT_EQ(first, "shadow\t\ttrue\r");
    const auto& window = backend->Windows().at(kernel->GetMainWindow());
    EXPECT_EQ(window.client.right - window.client.left, 1024);
    EXPECT_EQ(window.style, 0x90080000u);
}

} // namespace
