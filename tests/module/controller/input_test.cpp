/*
 * Checks how window messages for keys, mouse and text composition become the program's own
 * messages. A test queues raw input on the back end and runs a pass of the main loop, in which the
 * kernel's window procedure offers each message to the input source. What the source makes of them
 * is dispatched to the recorder, and its texts are compared in order. Messages the source leaves
 * alone reach a second listener, which shows whether something was consumed. Key state and mouse
 * position last from one pass to the next within a test, so later expectations build on earlier
 * input.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controller_fixture.h"
#include "module/controller/event/input.h"
#include "module/gamehandler/modal.h"
#include "module/renderer/renderer.h"
#include "platform/render.h"
#include "renderer_double.h"
#include "platform/input.h"

namespace {

using namespace ControllerTesting;
using namespace Platform;
using Framework::Controller::MsgQueue::Event::IInput;
using testing::ElementsAre;
using testing::IsEmpty;

// A window listener behind the input source: it sees what the input source did not consume.
class Behind final : public IWndEventListener {
public:
    bool OnWndMessage(std::uint32_t message, WPARAM, LPARAM) override
    {
        messages.push_back(message);
        return false;
    }
    std::vector<std::uint32_t> messages;
};

class InputTest : public PassTest {
protected:
    // The listener is added after the base SetUp has initialised the main loop, which puts it
    // behind the input source. The kernel keeps its address, and TearDown destroys the kernel
    // before this member goes.
    void SetUp() override
    {
        PassTest::SetUp();
        kernel->AddWndEventListener(&behind);
    }

    void Key(std::uint32_t message, int key, bool repeat = false)
    {
        // The low word of the parameter is the repeat count, 1. Bit 30 says that the key was
        // already down, which marks an automatic repeat.
        backend->QueueInput(window, message, static_cast<WPARAM>(key), repeat ? (1 | (1 << 30)) : 1);
    }

    // Each coordinate is packed into 16 bits, so whoever unpacks it decides whether it is signed.
    void Mouse(std::uint32_t message, int x, int y) { backend->QueueInput(window, message, 0, MakeLParam(x, y)); }

    Behind behind;
};

TEST_F(InputTest, AHeldKeyGivesOneKeyDownAndOneKeyUp)
{
    Key(WM_KEYDOWN, 'A');
    Key(WM_KEYDOWN, 'A', true);
    Key(WM_KEYDOWN, 'A', true);
    EXPECT_THAT(Events(), ElementsAre("keydown 65"));
    EXPECT_TRUE(IInput::ms_pInstance->IsKeyDown('A'));

    // The key is still held from the pass before, so this repeat makes nothing and only the
    // release is reported.
    Key(WM_KEYDOWN, 'A', true);
    Key(WM_KEYUP, 'A');
    EXPECT_THAT(Events(), ElementsAre("keyup 65"));
    EXPECT_FALSE(IInput::ms_pInstance->IsKeyDown('A'));
    EXPECT_THAT(behind.messages, IsEmpty());  // repeats are consumed too
}

TEST_F(InputTest, EnterGivesAKeyDownOnEveryRepeat)
{
    // Unlike the letter above, a repeated Enter is reported again. Each character arrives straight
    // after its own key-down, ahead of the input queued behind it.
    Key(WM_KEYDOWN, VK_RETURN);
    Key(WM_KEYDOWN, VK_RETURN, true);
    Key(WM_KEYUP, VK_RETURN);
    // Translation makes the character 13 after each key-down.
    EXPECT_THAT(Events(), ElementsAre("keydown 13", "char 13", "keydown 13", "char 13", "keyup 13"));
}

TEST_F(InputTest, AltCombinationsAreConsumedLikePlainKeys)
{
    Key(WM_SYSKEYDOWN, 'F');
    Key(WM_SYSKEYDOWN, 'F', true);
    Key(WM_SYSKEYUP, 'F');
    EXPECT_THAT(Events(), ElementsAre("keydown 70", "keyup 70"));
    EXPECT_THAT(behind.messages, IsEmpty());
}

TEST_F(InputTest, WhileAModalBoxIsOpenOnlyEnterMakesKeyMessages)
{
    Framework::GameHandler::Modal::Reference modal;
    modal.SetBoxOpen(true);
    // With the box open the letter makes no message, leaves the key state untouched and is not
    // consumed, while Enter works as usual.
    Key(WM_KEYDOWN, 'A');
    Key(WM_KEYUP, 'A');
    Key(WM_KEYDOWN, VK_RETURN);
    Key(WM_KEYUP, VK_RETURN);
    EXPECT_THAT(Events(), ElementsAre("keydown 13", "char 13", "keyup 13"));
    EXPECT_FALSE(IInput::ms_pInstance->IsKeyDown('A'));
    // The letter went on to the rest of the window procedure, and so to the default handling.
    EXPECT_THAT(behind.messages, ElementsAre(WM_KEYDOWN, WM_KEYUP));

    modal.SetBoxOpen(false);
    Key(WM_KEYDOWN, 'A');
    EXPECT_THAT(Events(), ElementsAre("keydown 65"));
}

TEST_F(InputTest, ButtonsMakeAnEventOfTheirKindWithTheStateAtThePress)
{
    Mouse(WM_LBUTTONDOWN, 1, 2);
    Mouse(WM_LBUTTONUP, 3, 4);
    Mouse(WM_RBUTTONDOWN, 5, 6);
    Mouse(WM_RBUTTONUP, 7, 8);
    Mouse(WM_MBUTTONDOWN, 9, 10);
    Mouse(WM_MBUTTONUP, 11, 12);
    // Button messages move the known position too: each event keeps its own point and, as the
    // previous one, the point of the event before it. By the time of the state message nothing has
    // moved since, so both of its points are 11,12.
    EXPECT_THAT(Pass(), ElementsAre("ldown 1,2 from 0,0 mods 0", "lup 3,4 from 1,2 mods 0", "rdown 5,6 from 3,4 mods 0",
                                    "rup 7,8 from 5,6 mods 0", "mdown 9,10 from 7,8 mods 0",
                                    "mup 11,12 from 9,10 mods 0", "state 11,12 from 11,12 mods 0", "cursor 11,12",
                                    "tick 0 game 0 server 0"));
}

TEST_F(InputTest, ButtonCoordinatesAreUnsignedAndMoveCoordinatesSigned)
{
    Mouse(WM_LBUTTONDOWN, 40000, 5);
    EXPECT_THAT(Events(), ElementsAre("ldown 40000,5 from 0,0 mods 0"));

    // 40000 does not fit a signed 16-bit number: 40000 - 65536 = -25536. The button message above
    // kept the same bits as 40000.
    Mouse(WM_MOUSEMOVE, 40000, -2);
    EXPECT_THAT(Pass(), ElementsAre("state -25536,-2 from 40000,5 mods 0", "cursor -25536,-2", "tick 0 game 0 server 0"));
    EXPECT_EQ(kernel->GetSystemInformation()->GetEntries().at("Cursor Position"), "-25536, -2");
}

TEST_F(InputTest, ModifierFlagsFollowTheKeyState)
{
    // Shift counts 2 and Control 1. The press comes with Shift alone and gives 2, the release with
    // both and gives 3, and once Shift is up the next pass shows 1.
    Key(WM_KEYDOWN, VK_SHIFT);
    Mouse(WM_RBUTTONDOWN, 1, 1);
    Key(WM_KEYDOWN, VK_CONTROL);
    Mouse(WM_RBUTTONUP, 1, 1);
    Key(WM_KEYUP, VK_SHIFT);
    EXPECT_THAT(Events(), ElementsAre("keydown 16", "rdown 1,1 from 0,0 mods 2", "keydown 17", "rup 1,1 from 1,1 mods 3",
                                      "keyup 16"));
    EXPECT_THAT(Pass().front(), "state 1,1 from 1,1 mods 1");
}

TEST_F(InputTest, AWheelTurnReadDuringTheDrainIsDispatchedInTheSamePass)
{
    // This first pass settles the position at 20,30, so the later texts show no movement.
    Mouse(WM_MOUSEMOVE, 20, 30);
    Pass();
    bool once = true;
    onMessage = [&](const std::string&) {
        // The hook runs for every dispatched message; without this flag each of them would queue
        // another turn and press.
        if (!once)
            return;
        once = false;
        // The turn travels in the high word as 16 bits: -120 becomes 0xFF88 and has to be read
        // back as signed. The point 500,500 does not show in the result, which carries the last
        // mouse position, 20,30.
        const WPARAM away = static_cast<WPARAM>(static_cast<std::uint16_t>(-120)) << 16;
        backend->QueueInput(window, WM_MOUSEWHEEL, away, MakeLParam(500, 500));
        Mouse(WM_LBUTTONDOWN, 20, 30);
    };
    // The cursor message was taken before the pump that read the wheel turn.
    EXPECT_THAT(Pass(), ElementsAre("state 20,30 from 20,30 mods 0", "cursor 20,30",
                                    "wheel -120 20,30 from 20,30 mods 0", "tick 0 game 0 server 0"));
    EXPECT_THAT(Events(), ElementsAre("ldown 20,30 from 20,30 mods 0"));  // a press waits for the next pass
    // The wheel message is not consumed: the window procedure goes on with it.
    EXPECT_THAT(behind.messages, ElementsAre(WM_MOUSEWHEEL));
}

TEST_F(InputTest, CharactersAndEscape)
{
    // Character 27 becomes the escape message instead of an ordinary character message.
    Key(WM_KEYDOWN, VK_ESCAPE);  // translation makes the character 27
    backend->QueueInput(window, WM_CHAR, 'a', 1);
    EXPECT_THAT(Events(), ElementsAre("keydown 27", "escape", "char 97"));
}

TEST_F(InputTest, ACompositionYieldsItsResultBeforeItsComposition)
{
    backend->QueueInput(window, WM_IME_STARTCOMPOSITION, 0, 0);
    // One message carries both strings, and the result comes out first. The flags decide which
    // string is read, so the text "ignored" below, queued without GCS_COMPSTR, makes nothing. An
    // empty composition is still reported, unlike an empty result.
    backend->QueueComposition(window, GCS_RESULTSTR | GCS_COMPSTR, "한", "글");
    backend->QueueComposition(window, GCS_COMPSTR, "", "");        // the composition was cleared
    backend->QueueComposition(window, GCS_RESULTSTR, "", "ignored");  // an empty result makes nothing
    backend->QueueInput(window, WM_IME_ENDCOMPOSITION, 0, 0);
    EXPECT_THAT(Events(), ElementsAre("result 한", "composition 글", "composition "));
    // The start and the composition messages are consumed; the end is passed on.
    EXPECT_THAT(behind.messages, ElementsAre(WM_IME_ENDCOMPOSITION));
}

TEST_F(InputTest, ALongResultKeepsAtMost255BytesOfWholeCharacters)
{
    struct Case {
        std::string text;
        std::size_t kept;
    };
    std::string accented;
    for (int i = 0; i < 150; ++i)
        accented += "\xC3\xA9";  // two bytes each: 255 bytes would end inside a character
    // 300 single bytes are cut to 255. Of the two-byte characters 127 fit, which makes 254 bytes,
    // as one more would need 256. A text of exactly 255 bytes stays whole.
    for (const Case& c : {Case{std::string(300, 'x'), 255}, Case{accented, 254}, Case{std::string(255, 'y'), 255}}) {
        backend->QueueComposition(window, GCS_RESULTSTR, c.text, "");
        const std::vector<std::string> events = Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], "result " + c.text.substr(0, c.kept));
    }
}

TEST_F(InputTest, OtherWindowMessagesAreNotConsumed)
{
    Mouse(WM_LBUTTONDBLCLK, 1, 1);
    Mouse(WM_RBUTTONDBLCLK, 1, 1);
    backend->QueueInput(window, WM_ACTIVATE, 1, 0);
    EXPECT_THAT(Events(), IsEmpty());
    // All three arrive unconsumed and in order; a double click makes no press event of its own.
    EXPECT_THAT(behind.messages, ElementsAre(WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_ACTIVATE));
}

TEST_F(InputTest, TheEnableMessageSwitchesTextInputOfTheMainWindow)
{
    // The messages are handed straight to the input source, without a pass. True means that it
    // took the message, and the key message at the end gets false.
    CImeEnableMsg off(false);
    EXPECT_TRUE(IInput::ms_pInstance->OnMessage(&off));
    EXPECT_FALSE(backend->Windows().at(window).textInput);
    CImeEnableMsg on(true);
    EXPECT_TRUE(IInput::ms_pInstance->OnMessage(&on));
    EXPECT_TRUE(backend->Windows().at(window).textInput);

    CKeyDownMsg other(65);
    EXPECT_FALSE(IInput::ms_pInstance->OnMessage(&other));
}

// A renderer with a device of the recording back end.
class FakeRenderer final : public RendererDouble {
public:
    explicit FakeRenderer(WindowHandle window) : m_system(Platform::CreateRenderSystem())
    {
        Platform::PresentParameters parameters;
        parameters.backBufferWidth = 64;
        parameters.backBufferHeight = 64;
        parameters.backBufferFormat = Platform::D3DFMT_X8R8G8B8;
        parameters.windowed = true;
        m_system->CreateDevice(0, Platform::D3DDEVTYPE_HAL, window, 0, parameters, m_device);
    }
    // Turning withDevice off plays a renderer that has no device yet, while the real one stays
    // alive behind it.
    IRenderDevice* GetDevice() override { return withDevice ? m_device.get() : nullptr; }
    void SetCursorPosition(int x, int y) override { positions.emplace_back(x, y); }

    bool withDevice = true;
    std::vector<std::pair<int, int>> positions;

private:
    // Declared before the device, so that the device is destroyed first and the system that made
    // it last.
    std::unique_ptr<Platform::IRenderSystem> m_system;
    std::unique_ptr<Platform::IRenderDevice> m_device;
};

TEST_F(InputTest, TheSystemCursorIsHiddenAndTheDeviceCursorShown)
{
    FakeRenderer renderer(window);
    // SendMessage calls the window procedure directly, so no pass is needed.
    SendMessage(window, WM_SETCURSOR, window, HTCLIENT);
    EXPECT_FALSE(backend->CursorVisible());
    EXPECT_THAT(backend->Render().CallsStartingWith("ShowCursor"), ElementsAre("ShowCursor 1"));

    renderer.withDevice = false;
    SendMessage(window, WM_SETCURSOR, window, HTCLIENT);
    // Without a device the list of calls has not grown, yet the message is still consumed, as the
    // empty listener shows.
    EXPECT_THAT(backend->Render().CallsStartingWith("ShowCursor"), ElementsAre("ShowCursor 1"));
    EXPECT_THAT(behind.messages, IsEmpty());

    Mouse(WM_MOUSEMOVE, -3, 9);
    Pass();
    // One move sets the renderer's cursor once, with the sign of the coordinate kept.
    EXPECT_THAT(renderer.positions, ElementsAre(std::make_pair(-3, 9)));
}

} // namespace
