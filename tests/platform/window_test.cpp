/*
 * Drives the platform layer's message queue, timers, window geometry, close signals and message
 * boxes against the fixture's back end, whose clock, input and screen size a test can set by hand.
 * A test starts with one captioned window, whose procedure records what it receives in a shared
 * list and then passes it to the default procedure. Queue order is checked through the messages
 * taken out, and delivery through that list.
 */
#include <csignal>
#include <vector>

#include "platform/process.h"
#include "platform/window.h"
#include "platform_fixture.h"

using namespace Platform;

namespace {

struct Received {
    WindowHandle window;
    std::uint32_t message;
    WPARAM wParam;
};

// A window procedure is a plain function with no place for a test's state, so the record lives at
// namespace scope and has to be emptied for each test.
std::vector<Received> g_received;

LRESULT RecordingProc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // Recording comes before the default handling. For WM_CLOSE that handling destroys the window,
    // which calls this function again with WM_DESTROY, so the list keeps the order close, destroy.
    g_received.push_back({window, message, wParam});
    return DefWindowProc(window, message, wParam, lParam);
}

class WindowTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        g_received.clear();
        WindowClass cls;
        cls.procedure = RecordingProc;
        cls.className = "Test";
        ASSERT_TRUE(RegisterClass(cls));
        window = CreateWindowEx(0, "Test", "title", WS_VISIBLE | WS_CAPTION, 10, 20, 300, 200, 0, 0);
        ASSERT_NE(window, 0u);
        // Creating a window can itself send messages to the procedure. Clearing again lets a test
        // count from zero, as the close test does when it expects two entries.
        g_received.clear();
    }

    // Takes messages out until none is left and returns their numbers in that order. WM_QUIT is
    // collected like the others, since PeekMessage answers true for it where GetMessage answers 0.
    // Nothing is dispatched.
    std::vector<std::uint32_t> Drain()
    {
        std::vector<std::uint32_t> order;
        Msg msg;
        while (PeekMessage(msg, 0, 0, 0, PM_REMOVE))
            order.push_back(msg.message);
        return order;
    }

    WindowHandle window = 0;
};

TEST_F(WindowTest, ClassesAndWindowsAreRegisteredOnce)
{
    WindowClass cls;
    cls.procedure = RecordingProc;
    cls.className = "Test";
    EXPECT_FALSE(RegisterClass(cls));
    EXPECT_EQ(CreateWindowEx(0, "Unknown", "x", 0, 0, 0, 1, 1, 0, 0), 0u);

    const auto& native = backend->Windows().at(window);
    EXPECT_EQ(native.title, "title");
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(WindowTest, PostedMessagesComeBeforeInputAndQuitAfterBoth)
{
    // Input and quit are queued before the posts, so arrival order alone could not give the
    // expected result.
    backend->QueueInput(window, WM_MOUSEMOVE, 0, 0);
    PostQuitMessage(3);
    PostMessage(window, WM_USER + 1, 0, 0);
    PostMessage(0, WM_USER + 2, 0, 0);
    EXPECT_EQ(Drain(), (std::vector<std::uint32_t>{WM_USER + 1, WM_USER + 2, WM_MOUSEMOVE, WM_QUIT}));
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowTest, PeekWithoutRemovingLeavesTheMessage)
{
    PostMessage(window, WM_USER, 7, 0);
    Msg msg;
    ASSERT_TRUE(PeekMessage(msg, 0, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(msg, 0, 0, 0, PM_NOREMOVE));
    ASSERT_EQ(GetMessage(msg, 0, 0, 0), 1);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessage(msg, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowTest, FiltersSelectByWindowAndRange)
{
    PostMessage(0, WM_USER, 0, 0);
    PostMessage(window, WM_USER + 5, 0, 0);
    Msg msg;
    // The window filter passes over the thread message, although that one was posted first.
    ASSERT_TRUE(PeekMessage(msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 5);
    // Only WM_USER is left, one below this range. The next range has WM_USER at both ends and
    // finds it, so the bounds are inclusive.
    EXPECT_FALSE(PeekMessage(msg, 0, WM_USER + 1, WM_USER + 9, PM_REMOVE));
    EXPECT_TRUE(PeekMessage(msg, 0, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(WindowTest, GetMessageAnswersZeroForQuit)
{
    PostQuitMessage(0);
    Msg msg;
    EXPECT_EQ(GetMessage(msg, 0, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(WindowTest, TimersFireOnlyWhenTheQueueIsOtherwiseEmptyAndCoalesce)
{
    backend->SetTime(1000);
    // The first message is due one period after the setting, at 1010, so the peek at 1000 finds
    // nothing.
    ASSERT_EQ(SetTimer(window, 24, 10), 24u);
    Msg msg;
    EXPECT_FALSE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));

    backend->Advance(35);  // three periods have passed: still one message
    // Posted after the timer fell due, yet it comes out first.
    PostMessage(window, WM_USER, 0, 0);
    EXPECT_EQ(Drain(), (std::vector<std::uint32_t>{WM_USER, WM_TIMER}));
    EXPECT_FALSE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));

    backend->Advance(10);
    ASSERT_TRUE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, 24u);

    EXPECT_TRUE(KillTimer(window, 24));
    backend->Advance(100);
    EXPECT_FALSE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));
    EXPECT_FALSE(KillTimer(window, 24));
}

TEST_F(WindowTest, TimersSurviveTheClockWrap)
{
    // The clock starts 0x10 before its 32-bit wrap, so a period of 0x20 ends at 0x10 after it.
    // Advancing 0x1F brings the clock to 0x0F, one short; the next step reaches 0x10 and the
    // message appears.
    backend->SetTime(0xFFFFFFF0u);
    SetTimer(window, 1, 0x20);
    Msg msg;
    backend->Advance(0x1F);
    EXPECT_FALSE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));
    backend->Advance(1);
    EXPECT_TRUE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
}

TEST_F(WindowTest, GetMessageWaitsForTheNextTimer)
{
    SetTimer(window, 5, 50);
    Msg msg;
    // Nothing is queued, so the call has to let time pass until the timer falls due instead of
    // returning empty-handed.
    ASSERT_EQ(GetMessage(msg, 0, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_GE(backend->Milliseconds(), 50u);
}

TEST_F(WindowTest, DispatchReachesTheWindowProcedureButNotThreadMessages)
{
    PostMessage(window, WM_USER, 1, 0);
    PostMessage(0, WM_USER, 2, 0);
    Msg msg;
    while (PeekMessage(msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(msg);
    // The thread message has no window and so no procedure to call; only the one with wParam 1 is
    // recorded.
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].wParam, 1u);
}

TEST_F(WindowTest, DefaultProcedureTurnsCloseIntoDestroy)
{
    SetTimer(window, 3, 1);
    SendMessage(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[1].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(window));
    // The back end keeps the record of a destroyed window and marks it, so the handle can still be
    // looked up here.
    EXPECT_TRUE(backend->Windows().at(window).destroyed);
    backend->Advance(10);
    Msg msg;
    EXPECT_FALSE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));  // its timers went with it
    EXPECT_FALSE(PostMessage(window, WM_USER, 0, 0));
}

TEST_F(WindowTest, CloseSignalsBecomeACloseRequestToTheMainWindow)
{
    InstallCloseSignals();
    // std::raise returns only after the handler has run, so the close request can be peeked at
    // once.
    std::raise(SIGTERM);
    Msg msg;
    ASSERT_TRUE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CLOSE);
    EXPECT_EQ(msg.hwnd, window);
    std::raise(SIGINT);
    EXPECT_TRUE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CLOSE);
    // Signal handlers belong to the whole process, so the defaults are put back for the tests that
    // follow.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

TEST_F(WindowTest, FrameAdjustmentFollowsTheStyle)
{
    struct Case {
        std::uint32_t style;
        Rect expected;
    };
    // A border adds 1 on each side. A caption brings a frame of 3 and a bar of 19, so the top
    // becomes 100 - 3 - 19 = 78. The thick frame raises the 3 to 4, which gives 96 and 77.
    const Case cases[] = {
        {WS_POPUP, {100, 100, 200, 200}},
        {WS_BORDER, {99, 99, 201, 201}},
        {WS_CAPTION, {97, 78, 203, 203}},
        {WS_CAPTION | WS_THICKFRAME, {96, 77, 204, 204}},
    };
    for (const Case& c : cases) {
        Rect rect{100, 100, 200, 200};
        AdjustWindowRect(rect, c.style, false);
        EXPECT_EQ(rect.left, c.expected.left) << std::hex << c.style;
        EXPECT_EQ(rect.top, c.expected.top) << std::hex << c.style;
        EXPECT_EQ(rect.right, c.expected.right) << std::hex << c.style;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << std::hex << c.style;
    }
}

TEST_F(WindowTest, StyleChangesKeepTheOuterRectangle)
{
    Rect before;
    ASSERT_TRUE(GetWindowRect(window, before));
    EXPECT_EQ(SetWindowLong(window, GWL_STYLE, static_cast<std::int32_t>(WS_POPUP | WS_VISIBLE)),
              static_cast<std::int32_t>(WS_VISIBLE | WS_CAPTION));
    EXPECT_EQ(static_cast<std::uint32_t>(GetWindowLong(window, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
    Rect after, client;
    ASSERT_TRUE(GetWindowRect(window, after));
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom, before.bottom);
    ASSERT_TRUE(GetClientRect(window, client));
    // A popup has no frame, so the client area now fills the whole outer width of 300.
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(backend->Windows().at(window).styleChanges.back(), WS_POPUP | WS_VISIBLE);
}

TEST_F(WindowTest, SetWindowPosMovesAndSizesTheOuterRectangle)
{
    // The window has a caption (19) and a dialog frame (3 on each side).
    ASSERT_TRUE(SetWindowPos(window, 0, 40, 30, 406, 325, SWP_SHOWWINDOW));
    // The bottom is 30 + 325 = 355. The client area is 406 - 2 * 3 = 400 wide and 325 - 2 * 3 - 19
    // = 300 high, and starts at 40 + 3 = 43 and 30 + 3 + 19 = 52.
    Rect outer, client;
    ASSERT_TRUE(GetWindowRect(window, outer));
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.bottom, 355);
    ASSERT_TRUE(GetClientRect(window, client));
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    EXPECT_EQ(backend->Windows().at(window).client.left, 43);
    EXPECT_EQ(backend->Windows().at(window).client.top, 52);

    // SWP_NOMOVE ignores the zero position, so the right edge is 40 + 102 = 142. SWP_NOSIZE then
    // ignores the zero size, and the edge becomes 5 + 102 = 107.
    ASSERT_TRUE(SetWindowPos(window, 0, 0, 0, 102, 120, SWP_NOMOVE));
    ASSERT_TRUE(GetWindowRect(window, outer));
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.right, 142);
    ASSERT_TRUE(SetWindowPos(window, 0, 5, 6, 0, 0, SWP_NOSIZE));
    ASSERT_TRUE(GetWindowRect(window, outer));
    EXPECT_EQ(outer.right, 107);
    EXPECT_FALSE(SetWindowPos(0x1234, 0, 0, 0, 10, 10, 0));
}

TEST_F(WindowTest, ScreenMetricsComeFromTheBackEnd)
{
    backend->SetScreenSize(1920, 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
}

// The in-memory back end records each box with its kind and never blocks; a hook set by a test
// takes the box instead.
TEST_F(WindowTest, MessageBoxesKeepTheirKind)
{
    // A hook would take the boxes, so it is removed for them to reach the back end's record.
    SetMessageBoxHook(nullptr);
    MessageBox("disk full", "Fatal Error");
    MessageBox("a.map File Save Success.", "Save Success", BoxKind::Information);
    ASSERT_EQ(backend->MessageBoxes().size(), 2u);
    EXPECT_EQ(backend->MessageBoxes()[0].kind, BoxKind::Error);
    EXPECT_EQ(backend->MessageBoxes()[1].caption, "Save Success");
    EXPECT_EQ(backend->MessageBoxes()[1].kind, BoxKind::Information);
}

} // namespace
