// The SDL back end's translation of SDL events into window messages, on SDL's dummy video driver.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"

using namespace Platform;

namespace {

// One entry for either kind of sink call, so a test sees keys, mouse and composition in the single
// order they arrived. The two strings stay empty for plain messages.
struct Recorded {
    std::uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    std::string result, composition;
};

class RecordingSink final : public IInputSink {
public:
    void PushInput(WindowHandle, std::uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        got.push_back({message, wParam, lParam, {}, {}});
    }
    void PushComposition(WindowHandle, LPARAM bits, const std::string& result, const std::string& composition) override
    {
        // The sink call carries no message number, so the entry is filed under WM_IME_COMPOSITION,
        // with the GCS_ bits in lParam to tell which strings count.
        got.push_back({WM_IME_COMPOSITION, 0, bits, result, composition});
    }
    std::vector<Recorded> got;
};

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL picks its video driver when video starts, so the variable has to be set before the
        // back end is created.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        backend = CreateSdlBackend();
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(backend->CreateNativeWindow(kWindow, "test", Rect{0, 0, 320, 240}, WS_VISIBLE));
        // Events must name SDL's own window id, which is not kWindow. SDL numbers windows upwards
        // from 1, so the first id that yields a window is the one just made.
        for (Uint32 id = 1; id < 100 && windowId == 0; ++id) {
            if (SDL_GetWindowFromID(id) != nullptr)
                windowId = id;
        }
        ASSERT_NE(windowId, 0u);
        // Making the window can queue events of its own. They are polled away here so that the
        // exact message counts in the tests hold.
        backend->PollInput(sink);
        sink.got.clear();
    }
    void TearDown() override { backend.reset(); }

    // Only the scancode is filled in and keysym.sym stays 0, so an expected key such as 'A' has to
    // come from the scancode. Alt is likewise given by mod alone, with no Alt key event before it.
    void Key(Uint32 type, SDL_Scancode scancode, Uint16 mod = 0, Uint8 repeat = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = windowId;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
    // The zeroed event and the copy of one byte less than the field keep the text terminated;
    // longer text would be cut.
    void Text(Uint32 type, const char* text)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_TEXTINPUT) {
            event.text.windowID = windowId;
            std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        } else {
            event.edit.windowID = windowId;
            std::strncpy(event.edit.text, text, sizeof(event.edit.text) - 1);
        }
        SDL_PushEvent(&event);
    }
    std::vector<Recorded> Poll()
    {
        sink.got.clear();
        backend->PollInput(sink);
        return sink.got;
    }

    static constexpr WindowHandle kWindow = 0xA0010;
    std::unique_ptr<IBackend> backend;
    Uint32 windowId = 0;
    RecordingSink sink;
};

// Bit 30 of lParam tells that the key was already down: clear for the first press, set for the
// repeat. VK_F1 + 3 is F4, which arrives as a system key because Alt is held.
TEST_F(SdlInputTest, KeysBecomeKeyMessagesWithRepeatsAndAltAsSystemKeys)
{
    Key(SDL_KEYDOWN, SDL_SCANCODE_A);
    Key(SDL_KEYDOWN, SDL_SCANCODE_A, 0, 1);
    Key(SDL_KEYUP, SDL_SCANCODE_A);
    Key(SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_LALT);
    const auto got = Poll();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, WM_KEYDOWN);
    EXPECT_EQ(got[0].wParam, WPARAM{'A'});
    EXPECT_EQ(got[0].lParam & (1 << 30), 0);
    EXPECT_EQ(got[1].message, WM_KEYDOWN);
    EXPECT_NE(got[1].lParam & (1 << 30), 0);
    EXPECT_EQ(got[2].message, WM_KEYUP);
    EXPECT_EQ(got[3].message, WM_SYSKEYDOWN);
    EXPECT_EQ(got[3].wParam, static_cast<WPARAM>(VK_F1 + 3));
}

// Five messages come from two events: "hi" gives one WM_CHAR per letter, and "é" gives a start, a
// result and an end. Its two UTF-8 bytes must not turn into two characters.
TEST_F(SdlInputTest, AsciiTextIsCharactersAndOtherTextAComposedResult)
{
    Text(SDL_TEXTINPUT, "hi");
    Text(SDL_TEXTINPUT, "é");
    const auto got = Poll();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, WM_CHAR);
    EXPECT_EQ(got[0].wParam, WPARAM{'h'});
    EXPECT_EQ(got[1].wParam, WPARAM{'i'});
    EXPECT_EQ(got[2].message, WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(got[3].message, WM_IME_COMPOSITION);
    EXPECT_EQ(got[3].lParam, GCS_RESULTSTR);
    EXPECT_EQ(got[3].result, "é");
    EXPECT_EQ(got[4].message, WM_IME_ENDCOMPOSITION);
}

// The first three events make five messages: start, two compositions, result, end. The last two
// make four: start, composition, an empty composition, end.
TEST_F(SdlInputTest, EditingIsACompositionThatEndsWithItsResultOrCleared)
{
    Text(SDL_TEXTEDITING, "ㅎ");
    Text(SDL_TEXTEDITING, "하");
    Text(SDL_TEXTINPUT, "한");
    Text(SDL_TEXTEDITING, "ㄱ");
    Text(SDL_TEXTEDITING, "");
    const auto got = Poll();
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[0].message, WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(got[1].composition, "ㅎ");
    EXPECT_EQ(got[2].composition, "하");
    // The result message also carries an empty composition string, so the unfinished text is
    // cleared in the same step that delivers the finished one.
    EXPECT_EQ(got[3].lParam, GCS_RESULTSTR | GCS_COMPSTR);
    EXPECT_EQ(got[3].result, "한");
    EXPECT_EQ(got[3].composition, "");
    EXPECT_EQ(got[4].message, WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(got[5].message, WM_IME_STARTCOMPOSITION);
    EXPECT_EQ(got[6].composition, "ㄱ");
    EXPECT_EQ(got[7].lParam, GCS_COMPSTR);
    EXPECT_EQ(got[7].composition, "");
    EXPECT_EQ(got[8].message, WM_IME_ENDCOMPOSITION);
}

// Three events make four messages, since the motion yields WM_SETCURSOR ahead of WM_MOUSEMOVE.
TEST_F(SdlInputTest, MouseMessagesCarryClientCoordinatesAndTheWheelItsDelta)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = 12;
    event.motion.y = 34;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = 300;
    event.button.y = 200;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = -2;
    SDL_PushEvent(&event);
    const auto got = Poll();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, WM_SETCURSOR);
    EXPECT_EQ(got[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[1].lParam, MakeLParam(12, 34));
    EXPECT_EQ(got[2].message, WM_RBUTTONDOWN);
    EXPECT_EQ(got[2].lParam, MakeLParam(300, 200));
    EXPECT_EQ(got[3].message, WM_MOUSEWHEEL);
    // The wheel delta is the signed high word of wParam, 120 for each notch: -2 notches give -240,
    // stored as 0xFF10, which reads as negative only after the cast to 16 bits.
    EXPECT_EQ(static_cast<std::int16_t>((got[3].wParam >> 16) & 0xFFFF), -240);
}

TEST_F(SdlInputTest, CloseOfTheWindowIsACloseRequest)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
    const auto got = Poll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_CLOSE);
}

} // namespace
