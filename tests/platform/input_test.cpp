/*
 * Drives the window message queue and the input calls through the fixture's back end. A test
 * queues raw input or composition text on `backend`, takes the messages with PeekMessage, and
 * checks what each take leaves behind. Key state and composition strings change as messages are
 * taken, not as they are queued, so the order of takes and checks matters. The text input and
 * cursor tests need no messages: they call the functions and ask the back end what is now switched
 * on or visible.
 */
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/window.h"
#include "platform_fixture.h"

using namespace Platform;

namespace {

LRESULT QuietProc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

class InputTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        WindowClass cls;
        cls.procedure = QuietProc;
        cls.className = "Input";
        // The class has to be registered before CreateWindowEx can find it by name.
        RegisterClass(cls);
        window = CreateWindowEx(0, "Input", "input", WS_VISIBLE, 0, 0, 640, 480, 0, 0);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a window
        // of 0.
        ASSERT_NE(window, 0u);
    }

    // Takes the oldest message without filtering by window or number. EXPECT is used because the
    // fatal ASSERT form cannot appear in a function that returns a value.
    Msg Take()
    {
        Msg msg;
        EXPECT_TRUE(PeekMessage(msg, 0, 0, 0, PM_REMOVE));
        return msg;
    }

    // The call returns a byte count and the string is built from that count, so the text needs no
    // terminating zero.
    std::string Read(LPARAM index)
    {
        char buffer[256];
        const long length = ImmGetCompositionString(ImmGetContext(window), index, buffer, sizeof(buffer));
        return std::string(buffer, static_cast<std::size_t>(length));
    }

    WindowHandle window = 0;
};

TEST_F(InputTest, KeyStateFollowsTheMessagesTaken)
{
    backend->QueueInput(window, WM_KEYDOWN, 'A', 1);
    // Bit 30 of lParam says the key was already down; a release carries bits 30 and 31.
    backend->QueueInput(window, WM_KEYDOWN, 'A', 1 | (1 << 30));  // repeat
    backend->QueueInput(window, WM_KEYUP, 'A', 1 | (3u << 30));
    backend->QueueInput(window, WM_KEYDOWN, 'A', 1);

    EXPECT_EQ(GetKeyState('A'), 0);  // nothing taken yet
    Take();
    // The high bit means down and the low bit is the toggle. The cast keeps the negative 16-bit
    // result from being sign-extended in the comparison.
    EXPECT_EQ(static_cast<std::uint16_t>(GetKeyState('A')), 0x8001u);
    Take();
    EXPECT_EQ(static_cast<std::uint16_t>(GetKeyState('A')), 0x8001u);  // a repeat does not toggle
    Take();
    // The release clears the down bit but leaves the toggle at 1; the second press flips it back
    // to 0, giving 0x8000.
    EXPECT_EQ(GetKeyState('A'), 1);
    Take();
    EXPECT_EQ(static_cast<std::uint16_t>(GetKeyState('A')), 0x8000u);

    backend->QueueInput(window, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 6));
    Take();
    // The down bit is the sign bit of the 16-bit result, so a held button reads as negative.
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
}

TEST_F(InputTest, CoordinatesPackIntoSixteenBitHalves)
{
    // −3 becomes 0xFFFD in the low half and 700 becomes 0x02BC in the high half; the sign returns
    // only through a 16-bit signed cast.
    const LPARAM packed = MakeLParam(-3, 700);
    EXPECT_EQ(static_cast<std::int16_t>(packed & 0xFFFF), -3);
    EXPECT_EQ(static_cast<std::int16_t>((packed >> 16) & 0xFFFF), 700);
    EXPECT_EQ(packed & 0xFFFF, 0xFFFD);  // taken unsigned, the same bits read as 65533
}

TEST_F(InputTest, TranslationMakesTheControlCharactersNext)
{
    struct Case {
        int key;
        bool makesCharacter;
    };
    const Case cases[] = {{VK_ESCAPE, true}, {VK_RETURN, true}, {VK_BACK, true}, {VK_TAB, true}, {'A', false}, {VK_F1, false}};
    for (const Case& c : cases) {
        // A marker already waiting in the queue: the character has to come out ahead of it, and
        // reaching it next proves that no further character was made.
        PostMessage(window, WM_USER, 0, 0);
        Msg key{window, WM_KEYDOWN, static_cast<WPARAM>(c.key), 1, 0};
        EXPECT_EQ(TranslateMessage(key), c.makesCharacter) << c.key;
        Msg next = Take();
        if (c.makesCharacter) {
            EXPECT_EQ(next.message, WM_CHAR);
            EXPECT_EQ(next.wParam, static_cast<WPARAM>(c.key));
            next = Take();
        }
        EXPECT_EQ(next.message, WM_USER);
    }
    Msg up{window, WM_KEYUP, VK_ESCAPE, 1, 0};
    EXPECT_FALSE(TranslateMessage(up));
}

TEST_F(InputTest, EachCompositionMessageReadsItsOwnStrings)
{
    backend->QueueInput(window, WM_IME_STARTCOMPOSITION, 0, 0);
    backend->QueueComposition(window, GCS_COMPSTR, "", "한");
    // The third argument is the result text, the fourth the text still being composed. Both
    // messages are queued before either is taken, so each read must follow the message last taken,
    // not the one last queued.
    backend->QueueComposition(window, GCS_RESULTSTR | GCS_COMPSTR, "한글", "");
    backend->QueueInput(window, WM_IME_ENDCOMPOSITION, 0, 0);

    EXPECT_EQ(Take().message, WM_IME_STARTCOMPOSITION);
    Msg msg = Take();
    EXPECT_EQ(msg.message, WM_IME_COMPOSITION);
    EXPECT_EQ(msg.lParam, GCS_COMPSTR);
    EXPECT_EQ(Read(GCS_COMPSTR), "한");
    msg = Take();
    EXPECT_EQ(msg.lParam, GCS_RESULTSTR | GCS_COMPSTR);
    EXPECT_EQ(Read(GCS_RESULTSTR), "한글");
    EXPECT_EQ(Read(GCS_COMPSTR), "");
    // A null buffer asks for the length only: two syllables of three UTF-8 bytes each.
    EXPECT_EQ(ImmGetCompositionString(ImmGetContext(window), GCS_RESULTSTR, nullptr, 0), 6);
    char small[4];
    // A short buffer gets as many bytes as it holds, even though the cut falls inside the second
    // syllable.
    EXPECT_EQ(ImmGetCompositionString(ImmGetContext(window), GCS_RESULTSTR, small, sizeof(small)), 4);
    EXPECT_EQ(Take().message, WM_IME_ENDCOMPOSITION);
}

TEST_F(InputTest, TextInputIsSwitchedPerWindowThroughItsContext)
{
    const ImmContext context = ImmGetContext(window);
    ASSERT_NE(context, 0u);
    EXPECT_TRUE(backend->Windows().at(window).textInput);
    // Associating returns the context that was there before, which is what the caller needs to
    // switch text input back on later.
    EXPECT_EQ(ImmAssociateContext(window, 0), context);
    EXPECT_FALSE(backend->Windows().at(window).textInput);
    EXPECT_EQ(ImmGetCompositionString(0, GCS_RESULTSTR, nullptr, 0), 0);
    EXPECT_EQ(ImmAssociateContext(window, context), 0u);
    EXPECT_TRUE(backend->Windows().at(window).textInput);
    EXPECT_TRUE(ImmReleaseContext(window, context));
    EXPECT_EQ(ImmGetContext(0x1234), 0u);
}

TEST_F(InputTest, CursorHidesWithNoCursorOrANegativeCount)
{
    EXPECT_TRUE(backend->CursorVisible());
    SetCursor(0);
    EXPECT_FALSE(backend->CursorVisible());
    SetCursor(1);
    EXPECT_TRUE(backend->CursorVisible());
    // ShowCursor returns the new count: from 0 down to −1 hides the cursor, and back up to 0 shows
    // it again.
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_FALSE(backend->CursorVisible());
    EXPECT_EQ(ShowCursor(true), 0);
    EXPECT_TRUE(backend->CursorVisible());
}

} // namespace
