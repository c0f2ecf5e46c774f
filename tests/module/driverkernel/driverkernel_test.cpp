/*
 * Runs the driver kernel against an in-memory platform and recording parts, and checks what it
 * creates, in which order, and how it handles window messages. RecordingParts writes a name into a
 * shared log when a part is made and the same name with a tilde when it goes, so creation and
 * teardown order become plain string comparisons. Hooks on the parts let a test act in the middle
 * of StartUp, for instance to change the options before the window exists. The kernel must be
 * destroyed while the platform backend is still installed, which the fixture's TearDown takes care
 * of.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "kernel_parts.h"
#include "module/driverkernel/data/loader.h"
#include "module/driverkernel/table/optiontable.h"
#include "module/network/manager/manager.h"
#include "module/system/analysis/network.h"
#include "module/system/console/console.h"
#include "module/system/message/eventlistener.h"
#include "module/system/message/message.h"
#include "module/system/time/time.h"
#include "module/system/util/util.h"
#include "platform/process.h"
#include "platform_fixture.h"
#include "share/navigator/map.h"

using namespace Platform;

namespace {

// Writes its name to a shared log for each message it is shown and takes just the one message
// number given as consumes. Several listeners on one log reveal the order of the walk and where it
// stopped.
class Listener final : public IWndEventListener {
public:
    Listener(std::vector<std::string>& log, std::string name, std::uint32_t consumes)
        : m_log(log), m_name(std::move(name)), m_consumes(consumes)
    {
    }
    bool OnWndMessage(std::uint32_t message, WPARAM, LPARAM) override
    {
        m_log.push_back(m_name);
        return message == m_consumes;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    std::uint32_t m_consumes;
};

class TestMessage final : public Framework::System::Message::Heap<0xa0000001> {
};

// Takes ownership of each posted message, so messages that reach it are freed together with the
// sink.
class Sink final : public IEventListener {
public:
    void Post(Framework::System::IMessage* message) override { posted.emplace_back(message); }
    std::vector<std::unique_ptr<Framework::System::IMessage>> posted;
};

// The members are declared so that the kernel is destroyed before the parts, and the parts before
// the log they write to.
class KernelTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // The executable seems to live in a folder of its own, with the font beside it.
        root = testing::TempDir() + "kernel_test_root_" + std::to_string(getpid()) + "/";
        mkdir(root.c_str(), 0755);
        mkdir((root + "bin").c_str(), 0755);
        // An empty file is enough: the tests check that its path gets registered, not what the
        // font contains.
        std::FILE* font = std::fopen((root + "bin/ZozOroz10.eru").c_str(), "wb");
        if (font != nullptr)
            std::fclose(font);
        backend->SetModulePath(root + "bin/talmire");
        backend->SetScreenSize(1280, 1024);
        // Both the data and the parts have to be in place before a test calls Start, as the kernel
        // is given the parts in its constructor and loads during StartUp.
        LayOutBareData(root);
        parts = std::make_unique<RecordingParts>(log);
    }

    void TearDown() override
    {
        // The kernel goes first, while its data folder and the platform backend still exist. Tests
        // that have already reset it are unaffected, since resetting an empty pointer does
        // nothing.
        kernel.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        PlatformTest::TearDown();
    }

    // Switches to windowed mode from the option table hook. The table is created before the
    // window, so the changed mode is in force when the window's style and place are chosen.
    void StartWindowed()
    {
        parts->onOptionTable = [] {
            auto* table = Framework::DriverKernel::Table::IOptionTable::ms_pInstance;
            auto record = table->GetCurrent();
            record.mode = 0;
            table->SetCurrent(record);
        };
        Start();
    }

    void Start()
    {
        kernel = std::make_unique<CDriverKernel>(parts.get());
        kernel->StartUp(0);
    }

    const MemoryBackend::NativeWindow& MainWindow() const
    {
        return backend->Windows().at(kernel->GetMainWindow());
    }

    std::string root;
    std::vector<std::string> log;
    std::unique_ptr<RecordingParts> parts;
    std::unique_ptr<CDriverKernel> kernel;
};

TEST_F(KernelTest, StartUpCreatesEverythingInItsOrder)
{
    // The window is not made by a part, so the hook logs it itself. It runs when the network
    // manager is created and checks that by then the window exists, the font is registered and the
    // handle has been published as a property.
    parts->onNetworkManager = [this](WindowHandle window) {
        log.push_back("window");
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(RegisteredFonts(), std::vector<std::string>{root + "bin/ZozOroz10.eru"});
        EXPECT_EQ(IDriverKernel::ms_pInstance->GetPropertyManager()->GetValue("WindowHandle"),
                  Util::Format("%lX", static_cast<unsigned long>(window)));
    };
    Start();
    EXPECT_EQ(log, (std::vector<std::string>{"loader", "factory", "message pool", "clock", "console",
                                              "packet statistics", "option table", "pack", "window",
                                              "network manager", "network facade", "lua", "collision",
                                              "item shapes", "sequence", "navigator"}));
    ASSERT_NE(Framework::Navigator::IMap::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Navigator::IMap::ms_pInstance->GetSize().width, 512);
    EXPECT_EQ(Framework::Navigator::IMap::ms_pInstance->GetSize().height, 512);
    // Indices run from 0 to 511, so this is the far corner of the map.
    EXPECT_EQ(Framework::Navigator::IMap::ms_pInstance->GetCell({511, 511}).movable, 1);
    // Seeded with the game time, which is 0 right after the clock was made.
    EXPECT_EQ(Rand(), 38);
    std::string folder;
    kernel->GetMapTileFolder(folder);
    EXPECT_EQ(folder, "maptile");
    EXPECT_EQ(kernel->GetNetworkManager(), Network::IManager::ms_pInstance);
    EXPECT_TRUE(traps.empty());
}

TEST_F(KernelTest, StartUpCreatesSingletonsOnlyWhenAbsent)
{
    // These parts share the fixture's log and put three singletons in place beforehand. Clearing
    // the log afterwards makes the counts below cover StartUp alone.
    RecordingParts own(log);
    own.CreateMessagePool();
    own.CreateDataLoader();
    own.CreateOptionTable("option.txt");
    log.clear();
    Start();
    EXPECT_EQ(std::count(log.begin(), log.end(), "message pool"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "loader"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "option table"), 0);
    // The loader normally comes first; with it present, the factory moves to the front.
    EXPECT_EQ(log.front(), "factory");
    // The kernel still tears them down through their instances.
    log.clear();
    kernel.reset();
    EXPECT_EQ(std::count(log.begin(), log.end(), "~message pool"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "~loader"), 1);
}

TEST_F(KernelTest, TheSystemSingletonsAreMadeInTheirOrderUnlessPresent)
{
    RecordingParts own(log);
    // With the clock already there, its place between the message pool and the console is skipped,
    // while the others keep their order.
    own.CreateFrameClock();
    log.clear();
    Framework::System::CreateSingletons(own);
    EXPECT_EQ(log, (std::vector<std::string>{"message pool", "console", "packet statistics"}));
    log.clear();
    Framework::System::CreateSingletons(own);
    EXPECT_TRUE(log.empty());
    // No kernel is created in this test to tear the singletons down, so they are removed by hand
    // and do not carry over into the next test.
    Framework::Common::DestroyIfPresent<Framework::System::IMessage::IAllocator>();
    Framework::Common::DestroyIfPresent<Framework::System::ITime>();
    Framework::Common::DestroyIfPresent<Framework::System::Support::IConsole>();
    Framework::Common::DestroyIfPresent<Framework::System::Support::Analysis::INetwork>();
}

TEST_F(KernelTest, ShutdownTearsDownInItsOrder)
{
    Start();
    log.clear();
    // The parts go before the kernel, which shows that shutdown works through the singleton
    // instances and does not need the parts object any more.
    parts.reset();
    kernel.reset();
    // This is not simply creation reversed. The network facade goes before the manager created
    // ahead of it, but the message pool, clock, console and packet statistics go in the order they
    // were made.
    EXPECT_EQ(log, (std::vector<std::string>{"~option table", "~sequence", "~navigator", "~lua", "~collision",
                                              "~network facade", "~network manager", "~item shapes", "~factory",
                                              "~loader", "~message pool", "~clock", "~console",
                                              "~packet statistics"}));
    EXPECT_TRUE(RegisteredFonts().empty());
    EXPECT_EQ(IDriverKernel::ms_pInstance, nullptr);
    EXPECT_EQ(Framework::Navigator::IMap::ms_pInstance, nullptr);
    EXPECT_TRUE(traps.empty());
}

TEST_F(KernelTest, PackOpensUnlessPackIOIsExactlyZero)
{
    struct Case {
        const char* value;  // null: the key is missing
        bool opens;
    };
    // Only the exact string "0" keeps the pack closed. "00" and "0 " would also be zero if parsed
    // as numbers, yet they open it, and so do an empty and a missing value.
    const Case cases[] = {{nullptr, true}, {"", true}, {"0", false}, {"00", true}, {"0 ", true}, {"1", true}};
    for (const Case& c : cases) {
        // The kernel is built here instead of through Start because the property has to be set
        // between construction and StartUp.
        kernel = std::make_unique<CDriverKernel>(parts.get());
        if (c.value != nullptr)
            kernel->GetPropertyManager()->SetValue("PackIO", c.value);
        log.clear();
        kernel->StartUp(0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "pack"), c.opens ? 1 : 0) << (c.value ? c.value : "(missing)");
        kernel.reset();
        // Each round gets a fresh backend, so windows and fonts from the previous kernel cannot
        // influence the next. The module path belongs to the backend and must be set again.
        backend = &InstallMemoryBackend();
        backend->SetModulePath(root + "bin/talmire");
    }
}

TEST_F(KernelTest, WindowedMainWindowIsCentredWithItsFrame)
{
    StartWindowed();
    const auto& window = MainWindow();
    EXPECT_EQ(window.title, "Talmire");
    // The client area is what gets centred, not the outer frame: (1280 - 1024) / 2 = 128 across
    // and (1024 - 768) / 2 = 128 down.
    EXPECT_EQ(window.client.left, 128);
    EXPECT_EQ(window.client.top, 128);
    EXPECT_EQ(window.client.right, 128 + 1024);
    EXPECT_EQ(window.client.bottom, 128 + 768);
    EXPECT_EQ(window.style, 0x10CE0000u);
    // A single entry means the style was set once and not adjusted in several steps.
    EXPECT_EQ(window.styleChanges, std::vector<std::uint32_t>{0x10CE0000u});
    Rect outer;
    ASSERT_TRUE(GetWindowRect(kernel->GetMainWindow(), outer));
    // The frame lies outside the centred client area, so the outer rectangle starts further left
    // and higher up.
    EXPECT_LT(outer.left, 128);
    EXPECT_LT(outer.top, 128 - 4);  // frame and caption
}

TEST_F(KernelTest, FullScreenMainWindowIsAPopupAtTheSamePlace)
{
    Start();  // the option table's default is full screen
    const auto& window = MainWindow();
    EXPECT_EQ(window.style, 0x90080000u);
    EXPECT_EQ(window.client.left, 128);
    EXPECT_EQ(window.client.top, 128);
}

TEST_F(KernelTest, WindowHandlePropertyIsUpperCaseHexWithoutPrefix)
{
    Start();
    const std::string handle = kernel->GetPropertyManager()->GetValue("WindowHandle");
    EXPECT_EQ(handle, Util::Format("%lX", static_cast<unsigned long>(kernel->GetMainWindow())));
    ASSERT_FALSE(handle.empty());
    // Rules out zero padding as well as a 0x prefix.
    EXPECT_NE(handle[0], '0');
    EXPECT_EQ(handle.find_first_of("abcdefx"), std::string::npos);
    // The handle must contain at least one letter digit; with decimal digits alone the check for
    // lower case would pass without proving anything.
    EXPECT_NE(handle.find_first_of("ABCDEF"), std::string::npos);
}

TEST_F(KernelTest, FailedWindowIsAFatalStartUpError)
{
    backend->FailWindowCreation(true);
    Start();
    // StartUp reports the failure through the message box and an unset started flag instead of
    // letting an exception reach the caller. Since the window comes before the network manager,
    // that part must not have been created.
    EXPECT_FALSE(kernel->IsStarted());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Fatal Error: ", 0), 0u);
    EXPECT_EQ(kernel->GetNetworkManager(), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "network manager"), 0);
}

TEST_F(KernelTest, ListenersSeeMessagesInOrderAndTheFirstTakerEndsTheWalk)
{
    std::vector<std::uint32_t> network;
    // The recording list has to be attached before Start, because the network manager is created
    // there.
    parts->networkMessages = &network;
    Start();
    std::vector<std::string> seen;
    Listener first(seen, "first", WM_USER);
    Listener second(seen, "second", WM_USER);
    kernel->AddWndEventListener(&first);
    kernel->AddWndEventListener(&second);

    // The first listener takes WM_USER, so neither the second one nor the network manager gets to
    // see it.
    EXPECT_EQ(kernel->WndProc(kernel->GetMainWindow(), WM_USER, 0, 0), 0);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    EXPECT_TRUE(network.empty());

    seen.clear();
    // Nobody takes this message, so it passes both listeners in the order they were added and ends
    // at the network manager.
    kernel->WndProc(kernel->GetMainWindow(), WM_USER + 1, 0, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(network, std::vector<std::uint32_t>{WM_USER + 1});

    // The network manager also sees its timer, which nobody else takes.
    network.clear();
    backend->Advance(5);
    // False means that no quit message was met; the timer message was still dispatched to the
    // window on the way.
    EXPECT_FALSE(kernel->PumpMessages());
    EXPECT_EQ(network, std::vector<std::uint32_t>{WM_TIMER});
    // The listeners are locals and end with the test body, before TearDown destroys the kernel
    // that was given pointers to them.
    kernel->RemoveWndEventListener(&first);
    kernel->RemoveWndEventListener(&second);
}

TEST_F(KernelTest, RemovingAListenerRemovesTheFirstEqualEntry)
{
    Start();
    std::vector<std::string> seen;
    // Both listeners take message 0 only, so the WM_USER sent below walks the whole list.
    Listener a(seen, "a", 0);
    Listener b(seen, "b", 0);
    kernel->AddWndEventListener(&a);
    kernel->AddWndEventListener(&b);
    kernel->AddWndEventListener(&a);
    // The list goes from a, b, a to b, a: one entry is removed per call, and it is the earliest
    // match. Removing a listener that was never added leaves the list as it is.
    kernel->RemoveWndEventListener(&a);
    Listener unknown(seen, "unknown", 0);
    kernel->RemoveWndEventListener(&unknown);
    kernel->WndProc(kernel->GetMainWindow(), WM_USER, 0, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "a"}));
    kernel->RemoveWndEventListener(&a);
    kernel->RemoveWndEventListener(&b);
}

TEST_F(KernelTest, DestroyPostsQuitUnlessAListenerTakesIt)
{
    Start();
    std::vector<std::string> seen;
    Listener taker(seen, "taker", WM_DESTROY);
    kernel->AddWndEventListener(&taker);
    // Calling WndProc directly delivers the message without destroying the window, so the same
    // window can be closed for real below.
    kernel->WndProc(kernel->GetMainWindow(), WM_DESTROY, 0, 0);
    EXPECT_FALSE(kernel->PumpMessages());
    kernel->RemoveWndEventListener(&taker);

    PostMessage(kernel->GetMainWindow(), WM_CLOSE, 0, 0);  // default handling destroys the window
    // One pump covers the whole chain: WM_CLOSE destroys the window, the resulting WM_DESTROY
    // finds no taker and posts the quit, and the pump returns true on meeting it.
    EXPECT_TRUE(kernel->PumpMessages());
    EXPECT_FALSE(IsWindow(kernel->GetMainWindow()));
}

TEST_F(KernelTest, PumpStopsAtQuitAndLeavesTheRestQueued)
{
    Start();
    PostMessage(0, WM_QUIT, 0, 0);
    PostMessage(kernel->GetMainWindow(), WM_USER, 0, 0);
    EXPECT_TRUE(kernel->PumpMessages());
    Msg msg;
    // Peeking without removal shows that WM_USER is still next in the queue, so the pump did not
    // drain past the quit.
    ASSERT_TRUE(PeekMessage(msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER);
}

TEST_F(KernelTest, MapTileFolderAndTextMeasurer)
{
    Start();
    kernel->SetMapTileFolder("tiles2");
    std::string folder;
    kernel->GetMapTileFolder(folder);
    EXPECT_EQ(folder, "tiles2");

    int width = -1, height = -1;
    // Without a measurer the outputs are left untouched, so the -1 marks remain.
    kernel->MeasureText(0, "abc", width, height);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    struct Measurer final : IFontDescription {
        void MeasureText(int font, const char* text, int& w, int& h) override
        {
            w = font * 100 + static_cast<int>(std::string(text).size());
            h = 12;
        }
    } measurer;
    kernel->SetTextMeasurer(&measurer);
    kernel->MeasureText(2, "abc", width, height);
    // Font 2 and three characters give 2 * 100 + 3 = 203.
    EXPECT_EQ(width, 203);
    EXPECT_EQ(height, 12);
    kernel->ClearTextMeasurer();
    // With the measurer still set, this would give 5 * 100 + 1 = 501; the old 203 shows that
    // nothing was called.
    kernel->MeasureText(5, "x", width, height);
    EXPECT_EQ(width, 203);
}

TEST_F(KernelTest, MessagesGoToTheSinkAndNowhereWithoutOne)
{
    Start();
    PostMessageToKernel(new TestMessage());  // no sink yet: reported and dropped
    EXPECT_EQ(debugOutput.size(), 1u);
    EXPECT_EQ(debugOutput[0].rfind("File: ", 0), 0u);
    Sink sink;
    kernel->SetMsgSink(&sink);
    PostMessageToKernel(new TestMessage());
    ASSERT_EQ(sink.posted.size(), 1u);
    EXPECT_EQ(sink.posted[0]->GetType(), 0xa0000001u);
}

TEST_F(KernelTest, SystemInformationKeepsOneValuePerExactKey)
{
    Start();
    kernel->SetSystemInfo("FPS", "60");
    kernel->SetSystemInfo("FPS", "59");
    kernel->SetSystemInfo("fps", "1");
    const auto& entries = kernel->GetSystemInformation()->GetEntries();
    // Setting FPS twice replaces its value, while fps counts as a key of its own because case
    // matters.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("FPS"), "59");
    EXPECT_EQ(entries.begin()->first, "FPS");
}

TEST_F(KernelTest, TimeManagerForwardsTheFrameClock)
{
    // The platform clock already stands at 5000 when the kernel starts, yet the game time below is
    // 0, so it is counted from the creation of the frame clock.
    backend->SetTime(5000);
    Start();
    backend->Advance(250);
    auto* time = kernel->GetTimeManager();
    EXPECT_EQ(time->GetGameTime(), 0u);  // frozen until the clock updates
    EXPECT_EQ(time->GetTime(), time->GetGameTime());
    EXPECT_EQ(time->GetRawTime(), 0u);
    EXPECT_EQ(time->GetServerTime(), 0u);
}

} // namespace
