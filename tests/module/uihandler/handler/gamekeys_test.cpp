// The game handlers' keys: each key becomes its message or its call, a key the shortcut does not
// know is left to the handlers after it, and Enter confirms an open message box by its enabled
// "btn_yes" without ever focusing the chat.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "inven_ui_stub.h"
#include "module/controller/message/inputmsg.h"
#include "module/gamehandler/autopickup.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/shortcut.h"
#include "module/gamehandler/trade.h"
#include "module/ui/control.h"
#include "module/uihandler/handler/common/msgboxwnd.h"
#include "window_handlers_fixture.h"

namespace {

namespace GH = Framework::GameHandler;
namespace GM = Framework::GameHandler::Message;
using Framework::UIHandler::Handler::Common::MsgBoxWnd;

// Stands in for the chat window: it registers itself on construction and counts the EnableInput
// calls, so a test can tell whether Enter reached the chat or was kept by a box.
struct ChatInput final : GH::IChat::IUIHandler {
    ChatInput() { Register(this); }
    ~ChatInput() override { Unregister(); }
    void AddLine(std::uint32_t, const std::string&) override {}
    void EnableInput() override { ++focused; }
    int focused = 0;
};

struct Belt final : GH::IMainToolBar::IUIHandler {
    Belt() { Register(this); }
    ~Belt() override { Unregister(); }
    std::uint8_t GetRunMode() const override { return 1; }
    // Keeps the places in call order, so the test checks both the key-to-place mapping and that no
    // key fires twice.
    void UseBeltItem(std::uint32_t place) override { used.push_back(place); }
    std::vector<std::uint32_t> used;
};

struct Bag final : InvenUIStub {
    Bag() { Register(this); }
    ~Bag() override { Unregister(); }
    // Only records the requested set. weaponSet does not follow it, so a test that wants the swap
    // back must set weaponSet itself.
    void CQSwap_Weapon(std::uint8_t set) override { swaps.push_back(set); }
    std::uint8_t GetWeaponSet() const override { return weaponSet; }
    std::uint8_t IsWindowShown() const override { return shown; }
    void ShowWindow() override { shown = 1; }
    // The assignment yields 0, so this closes the bag and returns true in one expression.
    bool HideWindow() override { return !(shown = 0); }
    std::vector<std::uint8_t> swaps;
    std::uint8_t weaponSet = 0;
    std::uint8_t shown = 0;
};

struct Trading final : GH::ITrade::IUIHandler {
    Trading() { Register(this); }
    ~Trading() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    bool InTrade() const override { return trading; }
    bool trading = false;
};

struct Picker final : GH::IAutoPickup::IHandler {
    Picker() { Register(this); }
    ~Picker() override { Unregister(); }
    // The comma operator counts the attempt first and then returns started, so picks also includes
    // attempts that started nothing.
    bool Pickup() override { return ++picks, started; }
    bool started = false;
    int picks = 0;
};

class GameKeysTest : public WindowHandlers::WindowHandlersTest {
protected:
    GameKeysTest()
    {
        // Two layouts that differ in what Enter can find: ask.txt has a btn_yes, plain.txt has
        // only a text panel.
        shelf.PutScript("UI/Game2/MsgBox/ask.txt",
                        {"<window> name box rect 0 0 200 100 </window>", "<button> id btn_yes rect 0 60 50 20 </button>"});
        shelf.PutScript("UI/Game2/MsgBox/plain.txt",
                        {"<window> name box rect 0 0 200 100 </window>", "<panel> id pan_text rect 0 0 200 50 </panel>"});
    }
    // The registry holds the address of the member box. This body runs before the members are
    // destroyed, so the entry is gone before the box is.
    ~GameKeysTest() override { Registry().Unregister(MsgBoxWnd::kId); }

    // Opens the box with a bare file name, while the scripts above are stored under
    // UI/Game2/MsgBox/. Registering it is what lets the chat shortcut find it. A failed ASSERT
    // here leaves only this helper, not the calling test.
    void OpenBox(const std::string& layout)
    {
        GM::MsgBox::ShowUI show;
        show.m_strLayout = layout;
        show.m_strText = "Question";
        show.m_dwTime = 10000;
        box.Open(&show);
        ASSERT_TRUE(Registry().Register(&box));
    }
    // Returns whether the shortcut took the key; false means the key is left for the handlers
    // after it.
    static bool Down(Framework::UI::IWindow::IHandler::IShortcut& keys, std::uint32_t key)
    {
        CKeyDownMsg down(key);
        return keys.OnMessage(&down);
    }
    static bool Up(Framework::UI::IWindow::IHandler::IShortcut& keys, std::uint32_t key)
    {
        CKeyUpMsg up(key);
        return keys.OnMessage(&up);
    }
    // Flattens each posted message to "switch,value", so that a whole sequence can be compared in
    // order.
    std::vector<std::string> Bubbles() const
    {
        std::vector<std::string> posted;
        for (const auto* bubble : kernel.PostedOf<GM::Chat::BubbleVisible>())
            posted.push_back(std::to_string(bubble->m_dwSwitch) + "," + std::to_string(bubble->m_byValue));
        return posted;
    }
    std::size_t Answers() const { return kernel.PostedOf<GM::MsgBox::HideUI>().size(); }

    MsgBoxWnd box;
    ChatInput chat;
    Belt belt;
    Bag bag;
    Trading trade;
    Picker picker;
    GH::Chat::Shortcut chatKeys;
    GH::MainToolBar::Shortcut barKeys;
    GH::Inven::Shortcut bagKeys;
    GH::AutoPickup::Shortcut pickKeys;
};

TEST_F(GameKeysTest, EnterOpensTheChatInputOrConfirmsTheOpenBoxThroughItsEnabledYes)
{
    // With no box registered, Enter goes to the chat input.
    EXPECT_TRUE(Down(chatKeys, 13));
    EXPECT_EQ(chat.focused, 1);

    OpenBox("ask.txt");
    Framework::UI::IControl::IComposite* yes = box.GetWindow()->FindByName("btn_yes");
    ASSERT_NE(yes, nullptr);
    // A disabled btn_yes still uses up the key, but no answer is posted and the chat stays
    // unfocused.
    yes->SetEnable(false);
    EXPECT_TRUE(Down(chatKeys, 13));
    EXPECT_EQ(Answers(), 0u);
    yes->SetEnable(true);
    EXPECT_TRUE(Down(chatKeys, 13));
    ASSERT_EQ(Answers(), 1u);
    EXPECT_EQ(kernel.PostedOf<GM::MsgBox::HideUI>()[0]->m_nResult, 1);
    // Still the one focus from the first Enter; neither Enter pressed on the box added another.
    EXPECT_EQ(chat.focused, 1);
}

TEST_F(GameKeysTest, EnterOnABoxWithoutYesDoesNothingAndLeavesTheChatAlone)
{
    OpenBox("plain.txt");
    // The key is taken even without a btn_yes, which keeps Enter from opening the chat behind an
    // open box.
    EXPECT_TRUE(Down(chatKeys, 13));
    EXPECT_EQ(Answers(), 0u);
    EXPECT_EQ(chat.focused, 0);
}

TEST_F(GameKeysTest, AltShowsTheBubblesWhileHeldAndVFlipsTheLastingState)
{
    // Switch 1 is the held state: key 18 down posts "1,1" and its release "1,0". Switch 0 is the
    // lasting one, which starts on, so the first V posts "0,0" and the second "0,1". The Alt press
    // in between does not disturb it.
    EXPECT_TRUE(Down(chatKeys, 18));
    EXPECT_TRUE(Up(chatKeys, 18));
    EXPECT_TRUE(Down(chatKeys, 'V'));
    EXPECT_TRUE(Down(chatKeys, 18));
    EXPECT_TRUE(Up(chatKeys, 18));
    EXPECT_TRUE(Down(chatKeys, 'V'));
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"1,1", "1,0", "0,0", "1,1", "1,0", "0,1"}));
    EXPECT_FALSE(Up(chatKeys, 'V'));
}

TEST_F(GameKeysTest, EachKeyGoesToItsFeatureAndUnknownKeysAreLeft)
{
    // Each row is pressed once, in this order, and the effects are summed up after the loop. A
    // second 'I' row for bagKeys would close the bag again and break the check on shown.
    const struct {
        Framework::UI::IWindow::IHandler::IShortcut* keys;
        std::uint32_t key;
        bool taken;
    } cases[] = {
        {&barKeys, 'R', true}, {&barKeys, 112, true}, {&barKeys, 113, true}, {&barKeys, 114, true},
        {&barKeys, 115, false}, {&bagKeys, 9, true}, {&bagKeys, 'I', true}, {&bagKeys, 'J', false},
        {&chatKeys, 'A', false}, {&pickKeys, 'I', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Down(*c.keys, c.key), c.taken) << c.key;
    EXPECT_EQ(kernel.PostedOf<GM::MainToolBar::PressRun>().size(), 1u);
    // Keys 112, 113 and 114 map to belt places 15, 16 and 17; 115 is the first key past the range
    // and is left.
    EXPECT_EQ(belt.used, (std::vector<std::uint32_t>{15, 16, 17}));
    EXPECT_EQ(bag.swaps, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(bag.shown, 1);
    // Key 9 asks for the set not in use: set 0 gave 1 in the loop, and set 1 gives 0 here.
    bag.weaponSet = 1;
    Down(bagKeys, 9);
    EXPECT_EQ(bag.swaps.back(), 0);
    Down(bagKeys, 'I');
    EXPECT_EQ(bag.shown, 0);
    // The 'I' sent to pickKeys must not even try a pick-up.
    EXPECT_EQ(picker.picks, 0);
}

TEST_F(GameKeysTest, IWhileTradingIsTakenWithoutEffectAndSpaceOnlyWhenAPickUpStarted)
{
    trade.trading = true;
    // The key is taken so that nothing after it reacts, yet the bag stays closed during the trade.
    EXPECT_TRUE(Down(bagKeys, 'I'));
    EXPECT_EQ(bag.shown, 0);

    // The pick-up is tried but does not start, so the key is left. Both presses reach Pickup,
    // hence the count of 2 below.
    EXPECT_FALSE(Down(pickKeys, 32));
    picker.started = true;
    EXPECT_TRUE(Down(pickKeys, 32));
    EXPECT_EQ(picker.picks, 2);
}

} // namespace
