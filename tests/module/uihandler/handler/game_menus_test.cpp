// The options window, the system menu, the death window, the mini help and the help window: the
// option copy and what each control applies, saves or restores; the ways out of the game behind
// their count-down boxes; the revive request; the mini help's fading cycle; the help pages.

#include <gmock/gmock.h>

#include <memory>

#include "capturing_sender.h"
#include "char_windows_fixture.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/helpdialog.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/minihelp.h"
#include "module/gamehandler/servant.h"
#include "module/modelcenter/message/statemsg.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/network/packet.h"
#include "module/renderer/device/displaymode.h"
#include "module/renderer/message/displaymsg.h"
#include "module/ui/control/button.h"
#include "module/ui/control/combobox.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/scroll.h"
#include "module/ui/control/textbox.h"
#include "module/uihandler/handler/common/deathwnd.h"
#include "module/uihandler/handler/common/helpdialogwnd.h"
#include "module/uihandler/handler/common/servantwnd.h"
#include "module/uihandler/handler/minihelp/minihelpwnd.h"
#include "module/uihandler/handler/option/optionwnd.h"
#include "module/uihandler/handler/systemwnd/systemwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "module/uihandler/message/volumemsg.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::DriverKernel::Table::OptionRecord;
using Framework::UI::IControl;
using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Framework::UIHandler::Handler::Common::DeathWnd;
using Framework::UIHandler::Handler::Common::HelpDialogWnd;
using Framework::UIHandler::Handler::MiniHelp::MiniHelpWnd;
using Framework::UIHandler::Handler::Option::OptionWnd;
using Framework::UIHandler::Handler::SystemWnd::SystemWnd;
using testing::ElementsAre;
using testing::IsEmpty;

// An option table with a saved and a current record; Save copies the current one and counts.
class RecordingOptions final : public Framework::DriverKernel::Table::IOptionTable {
public:
    // Registering in the constructor puts this table within reach of the window code, and the
    // destructor takes it out again, so the object has to exist before a window opens. As a
    // fixture member it does, because members are built before the fixture's constructor body and
    // before the test runs.
    RecordingOptions() { Register(this); }
    ~RecordingOptions() override { Unregister(); }
    void Load(const std::string&) override {}
    // Both getters return a copy, so a window that edits the record it was given changes nothing
    // here until it calls SetCurrent. That lets the tests tell the window's own copy from the
    // table's current record.
    OptionRecord GetCurrent() const override { return current; }
    OptionRecord GetSaved() const override { return saved; }
    void SetCurrent(const OptionRecord& record) override { current = record; }
    void Save() override
    {
        saved = current;
        // The count tells a real call of Save from a saved record that merely holds equal values;
        // the cancel test depends on it staying 0.
        ++saves;
    }

    OptionRecord current;
    OptionRecord saved;
    int saves = 0;
};

// Offers whatever modes the fixture puts into the public list. The list is returned by value, so a
// change made after a window has read it does not reach that window's copy.
class DisplayModes final : public Framework::Renderer::IDisplayMode {
public:
    DisplayModes() { Register(this); }
    ~DisplayModes() override { Unregister(); }
    std::vector<Framework::Renderer::DisplayModeEntry> GetModes() const override { return modes; }
    std::vector<Framework::Renderer::DisplayModeEntry> modes;
};

// Writes a chat line as its kind, a space and its text, so kind 6 with "abc" becomes "6 abc". It
// shares one log with the other recorders, which lets a single comparison check the order of calls
// across them.
class ChatLines final : public Framework::GameHandler::IChat::IUIHandler {
public:
    explicit ChatLines(std::vector<std::string>& log) : m_log(log) { Register(this); }
    ~ChatLines() override { Unregister(); }
    void AddLine(std::uint32_t kind, const std::string& text) override { m_log.push_back(std::to_string(kind) + " " + text); }

private:
    // Held by reference, so the log must outlive this object, and a test that clears the log
    // clears it for the other recorders too.
    std::vector<std::string>& m_log;
};

// A tip source that steps through a fixed list and logs when the tips are shown or hidden. The
// option tests look at the show and hide calls; the mini help tests look at the tips and their
// texts.
class RecordingTips final : public Framework::GameHandler::IMiniHelp::IUIHandler {
public:
    explicit RecordingTips(std::vector<std::string>& log) : m_log(log) { Register(this); }
    ~RecordingTips() override { Unregister(); }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Show() override { m_log.push_back("show tips"); }
    void Hide() override { m_log.push_back("hide tips"); }
    // With an empty list a value-initialised tip comes back, because tips[at] with at = 0 would
    // read past the end.
    Framework::GameHandler::IMiniHelp::MiniHelpTip GetCurrent() override { return tips.empty() ? Framework::GameHandler::IMiniHelp::MiniHelpTip{} : tips[at]; }
    Framework::GameHandler::IMiniHelp::MiniHelpTip GetNext() override
    {
        // This check has to come before the step below, where an empty list would mean a modulo by
        // zero.
        if (tips.empty())
            return {};
        // Wraps round to the start: with two tips, at goes 0, 1, 0. With a single tip (0 + 1) % 1
        // is 0, so the same tip follows itself.
        at = (at + 1) % tips.size();
        return tips[at];
    }
    std::string GetText(std::uint16_t category, std::uint16_t code) const override
    {
        // The literal holds one backslash, which the mini help takes as a line break: the test
        // expects a taller label for code 2. Other codes give a text naming both numbers, so the
        // tests can see which tip was asked for.
        return code == 2 ? "two\\lines" : Util::Format("tip %u %u", category, code);
    }

    std::vector<Framework::GameHandler::IMiniHelp::MiniHelpTip> tips;
    // Must stay below the list's size once the list has entries. Tests that replace the list do so
    // while this is still 0, so a shorter list cannot leave it out of range.
    std::size_t at = 0;

private:
    std::vector<std::string>& m_log;
};

// Common ground for the menu tests: it opens a window by its id and reads back the messages that
// the window posted to the recorded kernel. The derived fixtures add the layout script and the
// recorders their window needs.
class GameMenusTest : public WindowHandlersTest {
protected:
    // Creates the window through the factory and then looks it up by its id. The cast gives null
    // both when nothing was registered and when the window is of another type, so callers assert
    // on the result before using it. The pointer is borrowed and must not be used after the
    // factory destroys that id.
    template <typename Wnd>
    Wnd* OpenWnd()
    {
        Factory().Create(Wnd::kId);
        return dynamic_cast<Wnd*>(Registry().Find(Wnd::kId));
    }
    // Picks the posted messages of one type, in posting order. The type number is compared before
    // the static_cast, which does no check of its own. The pointers are borrowed from
    // kernel.posted, so clearing that list leaves them dangling and the call has to be repeated.
    template <typename Message>
    std::vector<const Message*> Posted() const
    {
        std::vector<const Message*> found;
        for (const auto& message : kernel.posted)
            if (message->GetType() == Message::kType)
                found.push_back(static_cast<const Message*>(message.get()));
        return found;
    }
    // Gives the type numbers of all posted messages in order. Comparing the whole list also proves
    // that nothing else was posted, which a search for one type would not.
    std::vector<std::uint32_t> PostedTypes() const
    {
        std::vector<std::uint32_t> types;
        for (const auto& message : kernel.posted)
            types.push_back(message->GetType());
        return types;
    }
    // Texts by category, number and code. The derived fixtures fill it in their constructors,
    // before a window can ask for a text.
    MapText texts;
};

// Builds an option window with three pages and runs it against a recorded option table, mode list,
// chat and mini help. Saved and current options start out equal, so a later difference between
// them comes from the window or from the test itself.
class OptionWindowTest : public GameMenusTest {
protected:
    OptionWindowTest()
    {
        std::vector<std::string> layout = {"<window> name option rect 0 0 400 400 </window>"};
        for (const char* page : {"screen", "sound", "game"}) {
            layout.push_back(Util::Format("<button> id btn_%s rect 0 0 40 20 </button>", page));
            layout.push_back(Util::Format("<panel> id pan_%s rect 0 30 400 300 </panel>", page));
        }
        // These names are passed straight to OnEvent by the tests as well, so a renamed button has
        // to change in both places.
        for (const char* name : {"btn_ok", "btn_cancel", "btn_exit"})
            layout.push_back(Util::Format("<button> id %s rect 0 380 40 20 </button>", name));
        // Each switch is a pair: the panel that is clicked and a panel of the same name with
        // "_check" that shows the state. Checked relies on this pairing to find the second one.
        for (const char* name : {"pan_minihelp", "pan_trade", "pan_party", "pan_guild", "pan_winmode", "pan_shadow",
                                 "pan_bloom", "pan_water", "pan_specular"}) {
            layout.push_back(Util::Format("<panel> id %s rect 0 40 20 20 </panel>", name));
            layout.push_back(Util::Format("<panel> id %s_check rect 0 40 20 20 </panel>", name));
        }
        // Three choices per radio group, side by side: n = 0, 1, 2 gives a left edge of 10, 40 and
        // 70. The rects differ so that the marker's rect identifies the chosen one.
        for (int n = 0; n < 3; ++n) {
            layout.push_back(Util::Format("<panel> id pan_trace_%d rect %d 100 20 20 </panel>", n, 10 + 30 * n));
            layout.push_back(Util::Format("<panel> id pan_control_%d rect %d 130 20 20 </panel>", n, 10 + 30 * n));
        }
        // Both markers start at a place and size that no choice has, so a marker rect equal to a
        // choice's rect can only come from the window having set it.
        layout.push_back("<panel> id pan_trace_check rect 0 0 8 8 </panel>");
        layout.push_back("<panel> id pan_control_check rect 0 0 8 8 </panel>");
        layout.push_back("<combobox> id com_display rect 10 160 106 20 <nodeinfo> btnrect 90 0 16 16 selrect 0 0 90 20 "
                         "</nodeinfo> <iteminfo> rect 0 20 90 18 </iteminfo> </combobox>");
        // The range 0 to 200 lies on positions 0 to 200, so one unit is one pixel and a value set
        // by a test comes back without rounding.
        for (const char* name : {"sld_sound", "sld_effect", "sld_gamma"}) {
            layout.push_back(Util::Format("<slidebar> id %s rect 10 200 220 20 min 0 max 200 minmaxpos 0 200", name));
            // A bar of no width, so that its left edge is the position.
            layout.push_back(Util::Format("<panel> id %s_bar rect 0 0 0 20 moveable true </panel> </slidebar>", name));
        }
        shelf.PutScript("UI/Game2/Option/ui_optionwnd.txt", layout);
        // The modes differ in size, and each size has one depth. This lets the opening test ask
        // for a known size with a depth that is missing from the list.
        modes.modes = {{640, 480, 16}, {800, 600, 32}, {1024, 768, 16}};
        // The current mode equals the second entry of the list rather than the first, so a combo
        // box that merely fell back to its first item would fail the opening test.
        table.current.width = 800;
        table.current.height = 600;
        table.current.depth = 32;
        // Trace and control type get different numbers, so a mix-up of the two radio groups shows
        // up in the marker checks.
        table.current.trace = 2;
        table.current.controltype = 1;
        table.current.backsound = 60;
        table.current.effectsound = 90;
        table.current.gamma = 1.2f;
        // Shadow is set to off so that the first click turns it on. Switches not set here, such as
        // bloom, keep the record's defaults, and the tests expect bloom to be on.
        table.current.shadow = 0;
        // Has to come after all the current values are set, since it is a plain copy taken at this
        // moment.
        table.saved = table.current;
    }
    // Reads the visible state of the check panel. The result of the search is used without a null
    // check, so the layout must hold a panel with this name plus "_check".
    bool Checked(const OptionWnd& wnd, const std::string& name)
    {
        return FindComposite(wnd, name + "_check")->GetState().visible;
    }
    Framework::UI::Rect MarkerRect(const OptionWnd& wnd, const std::string& name)
    {
        return FindComposite(wnd, name)->GetDesc().rect;
    }

    // The table and the modes are registered here, ahead of any window; the chat and the tips
    // write into the fixture's common log.
    RecordingOptions table;
    DisplayModes modes;
    ChatLines chat{log};
    RecordingTips tips{log};
};

TEST_F(OptionWindowTest, OpeningShowsTheCurrentOptionsOnTheScreenPage)
{
    OptionWnd* wnd = OpenWnd<OptionWnd>();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(FindControl<Framework::UI::Control::Button>(*wnd, "btn_screen")->IsChecked());
    EXPECT_FALSE(FindControl<Framework::UI::Control::Button>(*wnd, "btn_sound")->IsChecked());
    EXPECT_TRUE(FindComposite(*wnd, "pan_screen")->GetState().visible);
    EXPECT_FALSE(FindComposite(*wnd, "pan_game")->GetState().visible);
    EXPECT_FALSE(Checked(*wnd, "pan_shadow"));
    EXPECT_TRUE(Checked(*wnd, "pan_bloom"));
    EXPECT_FALSE(Checked(*wnd, "pan_winmode"));
    // Trace is 2, so the marker must have taken over the whole rect of the third choice, with its
    // left edge at 70, not just its position.
    EXPECT_EQ(MarkerRect(*wnd, "pan_trace_check"), MarkerRect(*wnd, "pan_trace_2"));
    EXPECT_EQ(MarkerRect(*wnd, "pan_control_check"), MarkerRect(*wnd, "pan_control_1"));
    auto* combo = FindControl<Framework::UI::Control::ComboBox>(*wnd, "com_display");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetItems().size(), 3u);
    EXPECT_EQ(combo->GetItems()[0].text, "640 * 480 [16]");
    EXPECT_EQ(combo->GetItems()[2].text, "1024 * 768 [16]");
    EXPECT_EQ(combo->GetSelectedText(), "800 * 600 [32]");
    EXPECT_EQ(FindControl<Framework::UI::Control::SlideBar>(*wnd, "sld_sound")->GetValue(), 60);
    // The gamma slider counts in hundredths: 1.2 is shown as 120. The volumes are shown as they
    // are.
    EXPECT_EQ(FindControl<Framework::UI::Control::SlideBar>(*wnd, "sld_gamma")->GetValue(), 120);

    // A depth the device does not offer at the size selects the size's mode, the one the screen
    // runs at; a size it does not offer selects the first item. The pages switch by their buttons.
    const struct {
        // Expected selections for modes missing from the list: two with a known size but another
        // depth, and one with an unknown size.
        std::int32_t width, height;
        std::uint8_t depth;
        const char* selected;
    } unoffered[] = {{800, 600, 16, "800 * 600 [32]"}, {1024, 768, 32, "1024 * 768 [16]"}, {1280, 1024, 32, "640 * 480 [16]"}};
    for (const auto& mode : unoffered) {
        // The window is destroyed first because the current options are read when it opens;
        // changing the table under an open window would not test the selection.
        Factory().Destroy(OptionWnd::kId);
        table.current.width = mode.width;
        table.current.height = mode.height;
        table.current.depth = mode.depth;
        wnd = OpenWnd<OptionWnd>();
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(FindControl<Framework::UI::Control::ComboBox>(*wnd, "com_display")->GetSelectedText(), std::string(mode.selected))
            << mode.width << " x " << mode.height << " [" << int{mode.depth} << "]";
    }
    // From here on wnd is the window opened in the last round of the loop. Event code 1 is the one
    // that buttons and panels act on in these tests; code 4 is refused.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_sound", 1, 0));
    EXPECT_TRUE(FindComposite(*wnd, "pan_sound")->GetState().visible);
    EXPECT_FALSE(FindComposite(*wnd, "pan_screen")->GetState().visible);
    EXPECT_TRUE(FindControl<Framework::UI::Control::Button>(*wnd, "btn_sound")->IsChecked());
}

TEST_F(OptionWindowTest, OkWithoutChangesWritesTheCurrentValues)
{
    OptionWnd* wnd = OpenWnd<OptionWnd>();
    ASSERT_NE(wnd, nullptr);
    // Drops whatever opening posted, so that the list checked below belongs to the click alone.
    kernel.posted.clear();
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_ok", 1, 0));
    EXPECT_EQ(table.saves, 1);
    EXPECT_EQ(table.current.width, 800);
    EXPECT_EQ(table.current.trace, 2);
    EXPECT_EQ(table.current.backsound, 60);
    // The exact list shows that OK with nothing changed posts neither a display change nor
    // volumes, just the request to hide the window.
    EXPECT_EQ(PostedTypes(), std::vector<std::uint32_t>{GM::Option::HideUI::kType});
}

TEST_F(OptionWindowTest, ApplyingRunsTheRendererLinesThenTheVolumes)
{
    OptionWnd* wnd = OpenWnd<OptionWnd>();
    ASSERT_NE(wnd, nullptr);
    kernel.posted.clear();
    // One click flips the copy's flag and then applies the whole set, not just the changed option:
    // six renderer lines in a fixed order, followed by two volume messages.
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_shadow", 1, 0));
    EXPECT_TRUE(Checked(*wnd, "pan_shadow"));
    EXPECT_EQ(wnd->GetOptions().shadow, 1);
    EXPECT_THAT(kernel.executed, ElementsAre("rc_shadow 1", "rc_bloom 1", "rc_envwater 1", "rc_specularmap 1",
                                             "settracealone 2", "rc_gamma 1.20"));
    // The log was not cleared after opening, but opening itself writes nothing into it, as the
    // window mode test shows. So this entry comes from applying: the mini help is on by default
    // and is shown again.
    EXPECT_THAT(log, ElementsAre("show tips"));
    // The size is asserted first because the casts below index the list and check no type. The
    // effect volume comes before the background volume, and the values 90 and 60 tell them apart.
    ASSERT_EQ(kernel.posted.size(), 2u);
    EXPECT_EQ(static_cast<const CEffectVolumnMsg&>(*kernel.posted[0]).m_nVolume, 90);
    EXPECT_EQ(static_cast<const CBGVolumnMsg&>(*kernel.posted[1]).m_nVolume, 60);

    // Flipping again turns it off; the trace radio moves its marker and applies.
    kernel.executed.clear();
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_shadow", 1, 0));
    EXPECT_EQ(wnd->GetOptions().shadow, 0);
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_trace_0", 1, 0));
    EXPECT_EQ(wnd->GetOptions().trace, 0);
    EXPECT_EQ(MarkerRect(*wnd, "pan_trace_check"), MarkerRect(*wnd, "pan_trace_0"));
    EXPECT_EQ(kernel.executed[0], "rc_shadow 0");
    // Two applications have run since the list was cleared, six lines each. The second starts at
    // index 6, and the trace line is the fifth of its run, so it stands at 6 + 4 = 10.
    EXPECT_EQ(kernel.executed[10], "settracealone 0");

    // The game page's flags change the copy only; the mini help shows or hides at once.
    kernel.executed.clear();
    log.clear();
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_trade", 1, 0));
    EXPECT_EQ(wnd->GetOptions().trade_mode, 1);
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_minihelp", 1, 0));
    EXPECT_EQ(wnd->GetOptions().minihelp, 0);
    // The exact log also shows that the click on the trade panel neither showed nor hid the tips.
    EXPECT_THAT(log, ElementsAre("hide tips"));
    // Neither flag caused a renderer line, unlike the shadow and trace clicks above, which ran all
    // six.
    EXPECT_THAT(kernel.executed, IsEmpty());
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_control_2", 1, 0));
    EXPECT_EQ(wnd->GetOptions().controltype, 2);
    EXPECT_EQ(MarkerRect(*wnd, "pan_control_check"), MarkerRect(*wnd, "pan_control_2"));
    // An unknown panel and an event code other than 1 are both left for others: the handler
    // returns false.
    EXPECT_FALSE(wnd->OnEvent(IControl::kPanel, "pan_other", 1, 0));
    EXPECT_FALSE(wnd->OnEvent(IControl::kPanel, "pan_shadow", 4, 0));
}

TEST_F(OptionWindowTest, TheWindowModeNeverChangesAndSaysSoEachTime)
{
    OptionWnd* wnd = OpenWnd<OptionWnd>();
    ASSERT_NE(wnd, nullptr);
    // Clicked twice because a toggle would have changed the mode on the first click and restored
    // it on the second; the two log lines show that both clicks were answered alike.
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_winmode", 1, 0));
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_winmode", 1, 0));
    // The recorder puts the chat kind in front of the text, so this expects kind 6. The exact log
    // also rules out a call to the mini help.
    const std::string line = std::string("6 ") + OptionWnd::kNoWindowMode;
    EXPECT_THAT(log, ElementsAre(line, line));
    // Mode 1 goes with a hidden check, the same state that the opening test sees.
    EXPECT_EQ(wnd->GetOptions().mode, 1);
    EXPECT_FALSE(Checked(*wnd, "pan_winmode"));
    EXPECT_TRUE(Posted<Framework::ViewCenter::Message::Display::UpdateDisplay>().empty());
}

TEST_F(OptionWindowTest, SlidersChangeGammaAndVolumesAtOnce)
{
    OptionWnd* wnd = OpenWnd<OptionWnd>();
    ASSERT_NE(wnd, nullptr);
    kernel.posted.clear();
    // The value is put into the control first, because the event carries just the control's name
    // and code 7. The handler reads the position from the slider itself, and 150 becomes a gamma
    // of 1.50.
    FindControl<Framework::UI::Control::SlideBar>(*wnd, "sld_gamma")->SetValueF(150.0f);
    EXPECT_TRUE(wnd->OnEvent(IControl::kSlideBar, "sld_gamma", 7, 0));
    // A moved slider runs its own line alone, not the six lines that a switch causes.
    EXPECT_THAT(kernel.executed, ElementsAre("rc_gamma 1.50"));
    FindControl<Framework::UI::Control::SlideBar>(*wnd, "sld_sound")->SetValue(30);
    EXPECT_TRUE(wnd->OnEvent(IControl::kSlideBar, "sld_sound", 7, 0));
    FindControl<Framework::UI::Control::SlideBar>(*wnd, "sld_effect")->SetValue(40);
    EXPECT_TRUE(wnd->OnEvent(IControl::kSlideBar, "sld_effect", 7, 0));
    // Exactly two messages, so the gamma slider posted none. They stand in the order of the moves:
    // background first, then effect, the reverse of the order used when the whole set is applied.
    ASSERT_EQ(kernel.posted.size(), 2u);
    EXPECT_EQ(static_cast<const CBGVolumnMsg&>(*kernel.posted[0]).m_nVolume, 30);
    EXPECT_EQ(static_cast<const CEffectVolumnMsg&>(*kernel.posted[1]).m_nVolume, 40);
    EXPECT_EQ(wnd->GetOptions().backsound, 30);
    EXPECT_EQ(wnd->GetOptions().effectsound, 40);
    EXPECT_FALSE(wnd->OnEvent(IControl::kSlideBar, "sld_other", 7, 0));
    // Sliders answer to code 7 and refuse the code 1 that buttons and panels take.
    EXPECT_FALSE(wnd->OnEvent(IControl::kSlideBar, "sld_gamma", 1, 0));
}

TEST_F(OptionWindowTest, ADisplayChangeIsUndoneByCancelButKeptByClosing)
{
    for (const char* close : {"btn_cancel", "btn_exit", "OnClose"}) {
        // Needed between rounds, since one of the ways leaves the table's current record at the
        // new mode. Without it a round that follows such a close would open on 1024 x 768 and see
        // no change.
        table.current = table.saved;
        OptionWnd* wnd = OpenWnd<OptionWnd>();
        ASSERT_NE(wnd, nullptr);
        kernel.posted.clear();
        auto* combo = FindControl<Framework::UI::Control::ComboBox>(*wnd, "com_display");
        // Selecting in the control alone tells the window nothing; the event in the next line
        // makes it read the selection. Item 2 is 1024 x 768 at depth 16.
        combo->SelectItem(2);
        EXPECT_TRUE(wnd->OnEvent(IControl::kComboBox, "com_display", 1, 0));
        auto displays = Posted<Framework::ViewCenter::Message::Display::UpdateDisplay>();
        ASSERT_EQ(displays.size(), 1u);
        EXPECT_EQ(displays[0]->m_nWidth, 1024);
        EXPECT_EQ(displays[0]->m_byDepth, 16);
        EXPECT_EQ(displays[0]->m_byMode, 1);
        // The table's current record follows at once, without OK, which is why cancelling has to
        // put it back.
        EXPECT_EQ(table.current.width, 1024);
        // The same mode again changes nothing.
        EXPECT_TRUE(wnd->OnEvent(IControl::kComboBox, "com_display", 1, 0));
        // Still one message, so the second event was recognised as the mode already in use and no
        // display change was posted again.
        EXPECT_EQ(Posted<Framework::ViewCenter::Message::Display::UpdateDisplay>().size(), 1u);
        // This destroys the messages that displays points to, so the list is fetched again before
        // it is read below.
        kernel.posted.clear();
        // The third way is not a button but a direct call of the window's close method, and it has
        // a different outcome: no message to restore the display, and the table stays at 1024.
        if (std::string(close) == "OnClose") {
            EXPECT_TRUE(wnd->OnClose());
            EXPECT_TRUE(Posted<Framework::ViewCenter::Message::Display::UpdateDisplay>().empty()) << close;
            EXPECT_EQ(table.current.width, 1024) << close;
        } else {
            // Both buttons take the display change back: a second message carries the saved 800 x
            // 600 at depth 32, and the table's current record returns to it.
            EXPECT_TRUE(wnd->OnEvent(IControl::kButton, close, 1, 0));
            displays = Posted<Framework::ViewCenter::Message::Display::UpdateDisplay>();
            ASSERT_EQ(displays.size(), 1u) << close;
            EXPECT_EQ(displays[0]->m_nWidth, 800) << close;
            EXPECT_EQ(displays[0]->m_byDepth, 32) << close;
            EXPECT_EQ(table.current.width, 800) << close;
        }
        // Common to all three ways: nothing is written to the saved record, and the window asks
        // once to be hidden.
        EXPECT_EQ(table.saved.width, 800) << close;
        EXPECT_EQ(table.saves, 0) << close;
        EXPECT_EQ(Posted<GM::Option::HideUI>().size(), 1u) << close;
        // The window's own copy is back at the saved width in every case. After OnClose it
        // therefore differs from the table, whose current width is still 1024.
        EXPECT_EQ(wnd->GetOptions().width, 800) << close;
        Factory().Destroy(OptionWnd::kId);
    }
}

TEST_F(OptionWindowTest, ClosingTakesTheSavedSettingsBack)
{
    OptionWnd* wnd = OpenWnd<OptionWnd>();
    ASSERT_NE(wnd, nullptr);
    // Bloom is on by default and in the saved record, so this click turns it off in the copy.
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_bloom", 1, 0));
    kernel.executed.clear();
    EXPECT_TRUE(wnd->OnClose());
    EXPECT_EQ(wnd->GetOptions().bloom, 1);
    // Closing applies the restored options to the renderer as well. Bloom is the second of the six
    // lines, hence index 1.
    EXPECT_EQ(kernel.executed[1], "rc_bloom 1");
}

class SystemMenuTest : public GameMenusTest {
protected:
    // The layout holds no buttons. The tests call OnEvent with the button names directly, so the
    // menu's answers do not depend on the controls being there.
    SystemMenuTest()
    {
        shelf.PutScript("UI/Game2/SystemWnd/ui_systemwnd.txt", {"<window> name system rect 0 0 100 200 </window>"});
    }
};

TEST_F(SystemMenuTest, TheButtonsOpenTheOptionsCloseOrAskTheirQuestion)
{
    SystemWnd* wnd = OpenWnd<SystemWnd>();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_option", 1, 0));
    // The order matters here: the options are asked to show before the menu is asked to hide.
    EXPECT_EQ(PostedTypes(), (std::vector<std::uint32_t>{GM::Option::ShowUI::kType, GM::SystemWnd::HideUI::kType}));
    kernel.posted.clear();
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_cancel", 1, 0));
    EXPECT_EQ(PostedTypes(), std::vector<std::uint32_t>{GM::SystemWnd::HideUI::kType});

    // While a box is open the ways out do nothing.
    kernel.posted.clear();
    modals.SetBoxOpen(true);
    // The click still counts as handled while a box is open, but it posts nothing and leaves the
    // modal's kind at none, so a box that is already open is not replaced.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_logout", 1, 0));
    EXPECT_TRUE(kernel.posted.empty());
    EXPECT_EQ(modals.GetModal()->GetKind(), Framework::GameHandler::IModal::kNone);
    modals.SetBoxOpen(false);
    // Each way out stores its own kind of box. The modal keeps the kind from the previous round,
    // so three different kinds are needed to prove that each click sets its own.
    const std::pair<const char*, std::int32_t> ways[] = {
        {"btn_exit", Framework::GameHandler::IModal::kExitGame},
        {"btn_charselect", Framework::GameHandler::IModal::kExitToSelect},
        {"btn_logout", Framework::GameHandler::IModal::kLogOut},
    };
    for (const auto& [name, kind] : ways) {
        kernel.posted.clear();
        EXPECT_TRUE(wnd->OnEvent(IControl::kButton, name, 1, 0));
        EXPECT_EQ(modals.GetModal()->GetKind(), kind) << name;
        EXPECT_EQ(modals.GetModal()->GetText(), "") << name;
        // Asking is all a click does: the one message opens the box, and the message that leaves
        // the game follows only from the box's answer.
        EXPECT_EQ(PostedTypes(), std::vector<std::uint32_t>{GM::Modal::ShowUI::kType}) << name;
    }
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_other", 1, 0));
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_exit", 4, 0));
}

TEST_F(SystemMenuTest, AnAnswerOfOneToACountDownBoxLeaves)
{
    SystemWnd* wnd = OpenWnd<SystemWnd>();
    ASSERT_NE(wnd, nullptr);
    // One answer of a box and what should follow: whether the menu takes it, and the types it then
    // posts.
    struct Case {
        std::int32_t owner;
        std::uint8_t code;
        std::int32_t result;
        bool taken;
        std::vector<std::uint32_t> posted;
    };
    // Owner 35 is the menu's own window id. Codes 0, 1 and 2 choose exit, character select and
    // logout, and just a result of 1 carries them out. Code 3 and other results are taken without
    // effect, while an answer for owner 17 is not taken at all.
    const Case cases[] = {
        {35, 0, 1, true, {::Model::Message::State::ExitProgram::kType}},
        {35, 1, 1, true, {::Model::Message::State::CharSelect::kType}},
        {35, 2, 1, true, {::Model::Message::State::Logout::kType}},
        {35, 3, 1, true, {}},
        {35, 0, 0, true, {}},
        {35, 2, 2, true, {}},
        {17, 0, 1, false, {}},
    };
    for (const Case& c : cases) {
        kernel.posted.clear();
        EXPECT_EQ(wnd->OnModalResult(c.owner, c.code, c.result, ""), c.taken);
        EXPECT_EQ(PostedTypes(), c.posted) << c.owner << " " << int(c.code) << " " << c.result;
    }

    // Through the window manager: the box codes 4352 to 4354 come back to the menu.
    kernel.posted.clear();
    auto* hide = new GM::MsgBox::HideUI();
    // 4354 is 2 above 4352, so it reaches the menu as code 2, the logout of the table above.
    hide->m_wCode = 4354;
    hide->m_nOwner = 35;
    hide->m_nResult = 1;
    Offer(hide);
    EXPECT_EQ(PostedTypes(), std::vector<std::uint32_t>{::Model::Message::State::Logout::kType});
}

TEST_F(GameMenusTest, ReviveSendsOneBareRequestPerClickAndCloses)
{
    shelf.PutScript("UI/Game2/ui_deathwnd.txt", {"<window> name death rect 0 0 100 100 </window>"});
    // The capturing sender is installed into this selector before the window opens, and both must
    // live until the last click, since each click sends through them.
    CSenderSelector selector;
    CapturingSender& sender = CapturingSender::InstallIn(selector);
    EXPECT_TRUE(Offer(new GM::DeathWnd::ShowUI()));
    auto* wnd = dynamic_cast<DeathWnd*>(Registry().Find(DeathWnd::kId));
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(At(wnd), std::make_pair(50, 100));
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_rebirth", 1, 0));
    ASSERT_EQ(sender.Count(), 1u);
    // The request is identified by its opcode alone; the checks that follow pin its size to 16
    // bytes and its time field to 0, so a change that adds content to it fails here.
    EXPECT_EQ(sender.Opcodes(), std::vector<std::uint32_t>{0x05060007u});
    EXPECT_EQ(sender.Bytes(0).size(), 16u);
    EXPECT_EQ(Network::PacketHeader::GetTime(sender.Packet(0)), 0u);
    // The click posts the request to hide but does not close the window on the spot, which is why
    // wnd can still be used below.
    EXPECT_EQ(PostedTypes(), std::vector<std::uint32_t>{GM::DeathWnd::HideUI::kType});
    // A second click before the hide is delivered sends a second request: the window does not
    // remember that it has already asked.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_rebirth", 1, 0));
    EXPECT_EQ(sender.Count(), 2u);
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_rebirth", 4, 0));
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_other", 1, 0));
    EXPECT_EQ(sender.Count(), 2u);
    // Delivers the posted hide messages, after which the window is gone and wnd must not be used
    // any more.
    Deliver();
    EXPECT_EQ(Registry().Find(DeathWnd::kId), nullptr);
}

class MiniHelpTest : public GameMenusTest {
protected:
    // One label of 300 by 17 is enough, since the window shows its tip through that label alone.
    // The height of 17 is the starting point for the check on a text of two lines.
    MiniHelpTest()
    {
        shelf.PutScript("UI/Game2/MiniHelp/ui_minihelpwnd.txt",
                        {"<window> name tips rect 0 0 300 60 </window>", "<label> id lbl_help rect 0 0 300 17 </label>"});
    }
    // Whether "lbl_help" shows, and its text colour's alpha.
    std::pair<bool, std::uint32_t> Shown(const MiniHelpWnd& wnd)
    {
        const auto* composite = FindComposite(wnd, "lbl_help");
        const auto* label = dynamic_cast<const Framework::UI::Control::Label*>(composite->GetControl());
        // The colour holds its alpha in the top byte, so a shift by 24 leaves a number from 0 to
        // 255; 0xCC000000 gives 204. Visibility and alpha are returned together because a label
        // can be visible and still have an alpha of 0.
        return {composite->GetState().visible, label->GetTitle().color >> 24};
    }
    RecordingTips tips{log};
};

TEST_F(MiniHelpTest, ATipWaitsFadesInShowsFadesOutAndTheNextFollows)
{
    // After the two numbers of the text come the times in ms: fading in, showing, fading out and
    // waiting. The wait runs first in the cycle, although it stands last: 1000 + 500 + 3000 + 500
    // = 5000. The list must be filled before the window opens, because opening reads the first
    // tip.
    tips.tips = {{1, 1, 500, 3000, 500, 1000}, {1, 2, 100, 100, 100, 100}};
    MiniHelpWnd* wnd = OpenWnd<MiniHelpWnd>();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetCycleLength(), 5000u);
    EXPECT_EQ(LabelTextOf(*wnd, "lbl_help"), "tip 1 1");
    EXPECT_EQ(FindComposite(*wnd, "lbl_help")->GetDesc().rect.bottom, 17);
    EXPECT_FALSE(Shown(*wnd).first);
    // The label's expected state at a point of the cycle. The entries must be in ascending order,
    // as the loop below can only move time forward.
    struct Moment {
        std::uint32_t at;
        bool visible;
        std::uint32_t alpha;
    };
    // Ticks of 100 ms from 100 to 5000 ms of the cycle.
    const Moment moments[] = {
        {900, false, 0}, {1000, true, 0},    {1200, true, 102},  {1400, true, 204},  {1500, true, 255},
        {3000, true, 255}, {4500, true, 255}, {4600, true, 204}, {4900, true, 50},   {5000, true, 0},
    };
    // Time passed so far, kept across the rounds. The wait ends at 1000, so at 1200 the fade-in
    // has run 200 of its 500 ms: 255 * 200 / 500 = 102. At 4600 the fade-out has 400 of 500 ms
    // left, which gives 204.
    std::uint32_t now = 0;
    for (const Moment& moment : moments) {
        while (now < moment.at) {
            CTimeMsg tick(100, 0, 0);
            // The tick is used but reported as not handled, so that other receivers can still get
            // it.
            EXPECT_FALSE(wnd->OnMessage(&tick));
            now += 100;
        }
        // At 4900 a fifth of the fade-out is left, which is 51 in exact arithmetic, while the
        // window gives 50. Reordering its calculation can shift this value by one. At 1000 and
        // 5000 the label is visible with an alpha of 0.
        EXPECT_EQ(Shown(*wnd), std::make_pair(moment.visible, moment.alpha)) << moment.at;
    }
    // The first tick after 5 s starts the next tip, hidden; its text has two lines.
    wnd->Step(1);
    // The tick that reached 5000 exactly still belonged to the first tip; one more millisecond
    // ended the cycle.
    EXPECT_FALSE(Shown(*wnd).first);
    EXPECT_EQ(wnd->GetPhase(), MiniHelpWnd::kWaiting);
    // The second tip's four times are 100 each, so the length is taken anew for each tip.
    EXPECT_EQ(wnd->GetCycleLength(), 400u);
    EXPECT_EQ(LabelTextOf(*wnd, "lbl_help"), "two\\lines");
    // The label grew from 17 to 38 for the second line. Without the new height the lower line
    // would not fit into the layout's rect.
    EXPECT_EQ(FindComposite(*wnd, "lbl_help")->GetDesc().rect.bottom, 38);
}

TEST_F(MiniHelpTest, WithoutTipsOrWithACycleOfZeroTheLabelStaysHidden)
{
    MiniHelpWnd* wnd = OpenWnd<MiniHelpWnd>();
    ASSERT_NE(wnd, nullptr);
    // Two steps of 0 check that no time passing is harmless, and 5000 is a single step far longer
    // than a tick. With an empty list the source hands out tips whose fields are all zero.
    for (std::uint32_t step : {0u, 0u, 100u, 5000u})
        wnd->Step(step);
    EXPECT_FALSE(Shown(*wnd).first);
    // Here a tip exists, but all its times are 0, so there is no fade span to divide by and the
    // cycle ends as soon as it begins. The window stays open from the first half of the test.
    tips.tips = {{1, 1, 0, 0, 0, 0}};
    for (std::uint32_t step : {0u, 0u, 100u, 5000u})
        wnd->Step(step);
    EXPECT_FALSE(Shown(*wnd).first);
}

class HelpWindowTest : public GameMenusTest {
protected:
    // Three topics of tab 1 and one of tab 2: "Moving" of two pages, "Fighting" of one, "Unknown"
    // not in the help table, "Trading" of none.
    class Help final : public Framework::GameHandler::IHelpDialog::IUIHandler {
    public:
        explicit Help(std::vector<std::string>& log) : m_log(log) { Register(this); }
        ~Help() override { Unregister(); }
        bool IsShown() const override { return shown; }
        void Show() override { shown = true; }
        // Clears the flag as well as logging, so a later IsShown gives false. The close test
        // depends on this.
        void Hide() override
        {
            shown = false;
            m_log.push_back("hide help");
        }
        // Looks up a topic by its caption. A hit packs the number into the low 16 bits and the
        // code, which is the number plus 100, into the high 16: "Moving" gives 10 and 110, packed
        // as 110 * 65536 + 10 = 7208970. A miss sets packed to all ones and leaves code untouched,
        // so code must not be read then.
        bool Find(const std::string& name, std::uint32_t& packed, std::uint16_t& code) const override
        {
            const std::map<std::string, std::uint32_t> known = {{"Moving", 10}, {"Fighting", 11}, {"Trading", 12}};
            const auto found = known.find(name);
            if (found == known.end()) {
                packed = 0xFFFFFFFF;
                return false;
            }
            code = static_cast<std::uint16_t>(found->second + 100);
            packed = found->second | (std::uint32_t{code} << 16);
            return true;
        }
        std::string GetText(std::uint16_t category, std::uint16_t code) const override
        {
            // Names the topic's number and the page, counted from 1, so the text box shows which
            // page the window asked for.
            return Util::Format("page %u %u", category, code);
        }
        // Starts as shown because the tests open the window directly, without calling Show.
        bool shown = true;

    private:
        std::vector<std::string>& m_log;
    };

    HelpWindowTest()
    {
        std::vector<std::string> layout = {"<window> name help rect 0 0 400 400 </window>"};
        // The third tab gets a button and a panel but no topics, so a layout with an empty tab is
        // part of every test here.
        for (int tab = 1; tab <= 3; ++tab) {
            layout.push_back(Util::Format("<button> id btn_tab%d rect %d 0 40 20 </button>", tab, tab * 40));
            layout.push_back(Util::Format("<panel> id pan_tab%d rect 0 20 100 300 </panel>", tab));
        }
        // Tab and topic numbers in the names count from 1, while the window's GetTab and GetTopic
        // count from 0. The caption is more than decoration: it is the name under which the window
        // looks the topic up.
        const auto topic = [&layout](int tab, int n, const char* caption) {
            layout.push_back(Util::Format("<button> id btn_sub_%d_%d rect 0 %d 100 20 <title> state none text %s </title> </button>",
                                          tab, n, n * 20, caption));
        };
        topic(1, 1, "Moving");
        topic(1, 2, "Fighting");
        topic(1, 3, "Unknown");
        topic(2, 1, "Trading");
        layout.push_back("<textbox> id textbox rect 110 40 280 300 </textbox>");
        layout.push_back("<panel> id pan_title rect 110 0 280 40 </panel>");
        for (const char* name : {"btn_leftArrow", "btn_rightArrow", "btn_close"})
            layout.push_back(Util::Format("<button> id %s rect 0 380 20 20 </button>", name));
        layout.push_back("<label> id lbl_pageNum rect 200 380 60 16 </label>");
        shelf.PutScript("UI/Game2/ui_infownd.txt", layout);
        // These entries decide how many pages a topic has: two for number 10, one for 11 and none
        // for 12. Their wording is never shown, since the page text comes from the help feature's
        // GetText.
        texts.Put(4, 10, 1, "m1");
        texts.Put(4, 10, 2, "m2");
        texts.Put(4, 11, 1, "f1");
    }
    // Joins the page text and the counter so that one comparison covers both, as in "page 10 1 | 1
    // / 2".
    std::string Page(const HelpDialogWnd& wnd)
    {
        return FindControl<Framework::UI::Control::TextBox>(wnd, "textbox")->GetText() + " | " +
               FindControl<Framework::UI::Control::Label>(wnd, "lbl_pageNum")->GetTitle().text;
    }
    bool Pushed(const HelpDialogWnd& wnd, const std::string& name)
    {
        return FindControl<Framework::UI::Control::Button>(wnd, name)->IsChecked();
    }

    Help help{log};
};

TEST_F(HelpWindowTest, TopicsTabsAndArrows)
{
    HelpDialogWnd* wnd = OpenWnd<HelpDialogWnd>();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(Page(*wnd), "page 10 1 | 1 / 2");
    // The title picture is chosen by the topic's code, 10 + 100 = 110, not by its number.
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_title")->GetImage().index, 110);
    EXPECT_TRUE(Pushed(*wnd, "btn_tab1"));
    EXPECT_TRUE(Pushed(*wnd, "btn_sub_1_1"));
    EXPECT_TRUE(FindComposite(*wnd, "pan_tab1")->GetState().visible);
    EXPECT_FALSE(FindComposite(*wnd, "pan_tab2")->GetState().visible);

    // The arrows clamp and draw the same page again.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_leftArrow", 1, 0));
    // The page counts from 0 here, while the counter on the label shows it from 1.
    EXPECT_EQ(wnd->GetPage(), 0);
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_rightArrow", 1, 0));
    EXPECT_EQ(Page(*wnd), "page 10 2 | 2 / 2");
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_rightArrow", 1, 0));
    EXPECT_EQ(Page(*wnd), "page 10 2 | 2 / 2");

    // The current topic keeps its page; another topic starts on its first.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_sub_1_1", 1, 0));
    // Still on the second page: clicking the topic that is already open does not go back to its
    // first page.
    EXPECT_EQ(wnd->GetPage(), 1);
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_sub_1_2", 1, 0));
    EXPECT_EQ(Page(*wnd), "page 11 1 | 1 / 1");
    EXPECT_TRUE(Pushed(*wnd, "btn_sub_1_2"));
    EXPECT_FALSE(Pushed(*wnd, "btn_sub_1_1"));

    // An unknown topic keeps the text and counter; the buttons follow the click.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_sub_1_3", 1, 0));
    // The lookup failed, so the page of "Fighting" stays on display although the button of
    // "Unknown" is now the pushed one.
    EXPECT_EQ(Page(*wnd), "page 11 1 | 1 / 1");
    EXPECT_TRUE(Pushed(*wnd, "btn_sub_1_3"));
    EXPECT_FALSE(Pushed(*wnd, "btn_sub_1_2"));

    // A tab shows its first topic; one without pages disables the arrows.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_tab2", 1, 0));
    EXPECT_EQ(wnd->GetTab(), 1);
    EXPECT_EQ(wnd->GetTopic(), 0);
    // With no pages the first page's text is still asked for and the counter reads 1 / 0.
    // Disabling the arrows keeps the user from paging in a topic that has none.
    EXPECT_EQ(Page(*wnd), "page 12 1 | 1 / 0");
    EXPECT_TRUE(Pushed(*wnd, "btn_tab2"));
    EXPECT_FALSE(Pushed(*wnd, "btn_tab1"));
    EXPECT_TRUE(FindComposite(*wnd, "pan_tab2")->GetState().visible);
    EXPECT_FALSE(FindComposite(*wnd, "btn_rightArrow")->IsEnabled());
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_tab1", 1, 0));
    // Back on a topic with pages the arrows have to be enabled again, or they would stay dead
    // after one visit to an empty topic.
    EXPECT_TRUE(FindComposite(*wnd, "btn_leftArrow")->IsEnabled());
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_other", 1, 0));
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_tab1", 4, 0));
}

TEST_F(HelpWindowTest, CloseAndEscapeAskTheHelpFeatureToHide)
{
    HelpDialogWnd* wnd = OpenWnd<HelpDialogWnd>();
    ASSERT_NE(wnd, nullptr);
    // The click does its work, as the log shows, yet returns false. The fake is now marked as
    // hidden.
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_close", 1, 0));
    EXPECT_THAT(log, ElementsAre("hide help"));
    // Nothing is shown any more, so closing is declined and no second hide is logged.
    EXPECT_FALSE(wnd->OnClose());
    // Marks the help as shown again, so that the next call takes the other branch and asks it to
    // hide.
    help.shown = true;
    EXPECT_TRUE(wnd->OnClose());
    EXPECT_THAT(log, ElementsAre("hide help", "hide help"));
}

} // namespace
} // namespace WindowHandlers

namespace WindowHandlers {
namespace {

using Framework::UIHandler::Handler::Common::ServantWnd;

// A servant of the hit points the test sets; its calls go into the log.
class RecordingServant final : public Framework::GameHandler::IServant::IUIHandler {
public:
    explicit RecordingServant(std::vector<std::string>& log) : m_log(log) { Register(this); }
    ~RecordingServant() override { Unregister(); }
    // Logs the command's number, so the tests see exactly which commands reached the servant and
    // in which order.
    void SetCommand(std::uint32_t command) override { m_log.push_back("command " + std::to_string(command)); }
    void GetHitPoints(float& current, float& maximum) override
    {
        current = hp;
        maximum = maxHp;
    }
    void GetName(std::string& name) override { name = "Wolf"; }
    std::uint16_t GetPortraitIndex() override { return 7; }

    // 30 of 60 is one half, which makes a bar of 100 pixels 50 wide.
    float hp = 30.0f;
    float maxHp = 60.0f;

private:
    std::vector<std::string>& m_log;
};

// Gives the servant window a full layout and a servant with settable hit points. Commands count
// from 0, and each has a button, a picture and a tooltip text that the tests use to recognise it.
class ServantWindowTest : public GameMenusTest {
protected:
    ServantWindowTest()
    {
        std::vector<std::string> layout = {"<window> name servant rect 0 0 200 200 </window>",
                                           "<panel> id pan_command rect 0 0 100 120 </panel>",
                                           "<panel> id pan_shortcommand rect 0 0 30 30 </panel>",
                                           "<panel> id pan_curcommand rect 0 0 30 30 </panel>",
                                           "<panel> id pan_servant rect 100 0 40 40 </panel>",
                                           "<label> id lbl_name rect 100 40 80 16 </label>",
                                           "<processbar> id bar_hp rect 100 60 100 10 </processbar>"};
        // The names come from the window's own table, so the layout follows it when a command is
        // added. Command n gets picture 10 + n, which makes the picture of the current command
        // identify it.
        for (std::uint32_t n = 0; n < ServantWnd::kCommands; ++n)
            layout.push_back(Util::Format("<button> id %s rect 0 %u 30 20 <image> state none index %u </image> </button>",
                                          ServantWnd::kButtons[n], n * 20, 10 + n));
        shelf.PutScript("UI/Game2/ui_servantwnd.txt", layout);
        // The text codes skip 3, so commands 0 to 4 have codes 1, 2, 4, 5 and 6. A tooltip code is
        // therefore not simply the command plus one: command 3 shows "command5".
        for (std::uint16_t code : {1, 2, 4, 5, 6})
            texts.Put(0, 400, code, Util::Format("command%u", code));
    }
    // The bar shows its value by its width, so the tests measure the rect rather than ask for a
    // number.
    std::int32_t BarWidth(const ServantWnd& wnd)
    {
        const auto& rect = FindComposite(wnd, "bar_hp")->GetDesc().rect;
        return rect.right - rect.left;
    }
    RecordingServant servant{log};
};

TEST_F(ServantWindowTest, OpeningShowsTheServantAndSelectsTheFreeCommand)
{
    ServantWnd* wnd = OpenWnd<ServantWnd>();
    ASSERT_NE(wnd, nullptr);
    // Opening does not just display a default: it sends command 1 to the servant.
    EXPECT_THAT(log, ElementsAre("command 1"));
    EXPECT_EQ(LabelTextOf(*wnd, "lbl_name"), "Wolf");
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_servant")->GetImage().index, 7);
    EXPECT_EQ(BarWidth(*wnd), 50);
    EXPECT_EQ(FindComposite(*wnd, "btn_attack")->GetControl()->GetTooltip(), "command1");
    EXPECT_EQ(FindComposite(*wnd, "btn_destroy")->GetControl()->GetTooltip(), "command6");
    EXPECT_EQ(FindComposite(*wnd, "pan_curcommand")->GetControl()->GetTooltip(), "command2");
    // Picture 11 is 10 + 1, the picture of command 1's button, taken over by the panel for the
    // current command.
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_curcommand")->GetImage().index, 11);
    EXPECT_FALSE(FindComposite(*wnd, "pan_command")->GetDesc().visible);
    EXPECT_TRUE(FindComposite(*wnd, "pan_shortcommand")->GetDesc().visible);
    // A complete layout reports no missing control. The last servant test covers the opposite
    // case.
    EXPECT_THAT(traps, IsEmpty());
}

TEST_F(ServantWindowTest, TheCommandListOpensAndACommandIsChosenByClickOrKey)
{
    ServantWnd* wnd = OpenWnd<ServantWnd>();
    ASSERT_NE(wnd, nullptr);
    // Removes the command sent by opening, so the log below holds the two chosen ones alone.
    log.clear();
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_curcommand", 1, 0));
    EXPECT_TRUE(FindComposite(*wnd, "pan_command")->GetDesc().visible);
    EXPECT_FALSE(FindComposite(*wnd, "pan_shortcommand")->GetDesc().visible);
    // Choosing does three things: it sends command 3, closes the list, and gives the current
    // command's panel that button's tooltip and picture, 10 + 3 = 13.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_stop", 1, 0));
    EXPECT_FALSE(FindComposite(*wnd, "pan_command")->GetDesc().visible);
    EXPECT_EQ(FindComposite(*wnd, "pan_curcommand")->GetControl()->GetTooltip(), "command5");
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_curcommand")->GetImage().index, 13);
    // The key arrives as a message carrying the command number and ends in the same choice as a
    // click.
    GM::Servant::SelectCommand key(0);
    EXPECT_TRUE(wnd->OnMessage(&key));
    EXPECT_THAT(log, ElementsAre("command 3", "command 0"));
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_other", 1, 0));
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_stop", 4, 0));
    // Of the panels, the portrait is not clickable; the event is left to others.
    EXPECT_FALSE(wnd->OnEvent(IControl::kPanel, "pan_servant", 1, 0));
}

TEST_F(ServantWindowTest, ACommandNumberPastTheFiveChangesNeitherTheWindowNorTheServant)
{
    ServantWnd* wnd = OpenWnd<ServantWnd>();
    ASSERT_NE(wnd, nullptr);
    log.clear();
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_curcommand", 1, 0));
    // Valid numbers run from 0 to one below kCommands, so the first value tried is the nearest
    // wrong one. The second is the largest 32-bit number, which would pass a range check done with
    // signed numbers as -1.
    for (std::uint32_t command : {ServantWnd::kCommands, 0xFFFFFFFFu}) {
        GM::Servant::SelectCommand key(command);
        // The message is still taken as handled, although nothing is done with it.
        EXPECT_TRUE(wnd->OnMessage(&key)) << command;
    }
    EXPECT_THAT(log, IsEmpty());
    EXPECT_TRUE(FindComposite(*wnd, "pan_command")->GetDesc().visible) << "the open list stays open";
    EXPECT_EQ(FindComposite(*wnd, "pan_curcommand")->GetControl()->GetTooltip(), "command2");
    EXPECT_THAT(traps, IsEmpty());
}

TEST_F(ServantWindowTest, TheBarFollowsChangedHitPointsAndAZeroMaximumNeverMovesIt)
{
    ServantWnd* wnd = OpenWnd<ServantWnd>();
    ASSERT_NE(wnd, nullptr);
    CTimeMsg tick(16, 0, 0);
    // Nothing announces the change; the window asks for the hit points on the tick. 15 of 60 is a
    // quarter, so the bar becomes 25 wide.
    servant.hp = 15.0f;
    EXPECT_FALSE(wnd->OnMessage(&tick));
    EXPECT_EQ(BarWidth(*wnd), 25);
    // With a maximum of 0 there is no share to work out, as 5 / 0 has no usable width. The bar
    // keeps the 25 from the tick before.
    servant.maxHp = 0.0f;
    servant.hp = 5.0f;
    EXPECT_FALSE(wnd->OnMessage(&tick));
    EXPECT_EQ(BarWidth(*wnd), 25);
}

TEST_F(ServantWindowTest, AMissingControlIsReportedOnceAndItsStepLeftOut)
{
    // Replaces the fixture's full layout before the window opens. Just the name label is left; the
    // buttons, the panels and the bar are missing.
    shelf.PutScript("UI/Game2/ui_servantwnd.txt",
                    {"<window> name servant rect 0 0 200 200 </window>", "<label> id lbl_name rect 100 40 80 16 </label>"});
    ServantWnd* wnd = OpenWnd<ServantWnd>();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(LabelTextOf(*wnd, "lbl_name"), "Wolf");
    // Counted after opening, where the missing controls are reported. The later comparison shows
    // that using the window adds no further reports.
    const std::size_t reported = traps.size();
    EXPECT_THAT(traps, testing::Contains("pButton != NULL"));
    EXPECT_THAT(traps, testing::Contains("pPanel != NULL"));
    EXPECT_THAT(traps, testing::Contains("pComposite != NULL"));
    EXPECT_TRUE(wnd->OnEvent(IControl::kPanel, "pan_curcommand", 1, 0));
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_call", 1, 0));
    EXPECT_EQ(traps.size(), reported);
    // The servant still gets its commands, 1 from opening and 2 from the click, even though there
    // is no control to show them.
    EXPECT_THAT(log, ElementsAre("command 1", "command 2"));
}

} // namespace
} // namespace WindowHandlers

namespace WindowHandlers {
namespace {

// Each of these windows opens on its feature's show message and closes on its hide.
TEST_F(GameMenusTest, TheFactoryMakesEachWindowOnItsShowMessage)
{
    // A pair of messages and the window id they belong to. The case owns both messages; the window
    // manager below is handed plain pointers to them.
    struct Case {
        std::unique_ptr<Framework::System::IMessage> show;
        std::unique_ptr<Framework::System::IMessage> hide;
        std::int32_t id;
    };
    // The ids are written out as numbers, so a changed window id fails here. Other code relies on
    // them: the system menu's 35 is also the owner number that its count-down boxes answer to.
    Case cases[] = {
        {std::make_unique<GM::Skill::ShowUI>(), std::make_unique<GM::Skill::HideUI>(), 14},
        {std::make_unique<GM::PCInfo::ShowUI>(), std::make_unique<GM::PCInfo::HideUI>(), 15},
        {std::make_unique<GM::HelpDialog::ShowUI>(), std::make_unique<GM::HelpDialog::HideUI>(), 21},
        {std::make_unique<GM::EmotiMotion::ShowUI>(), std::make_unique<GM::EmotiMotion::HideUI>(), 24},
        {std::make_unique<GM::SystemWnd::ShowUI>(), std::make_unique<GM::SystemWnd::HideUI>(), 35},
        {std::make_unique<GM::Servant::ShowUI>(), std::make_unique<GM::Servant::HideUI>(), 36},
        {std::make_unique<GM::DeathWnd::ShowUI>(), std::make_unique<GM::DeathWnd::HideUI>(), 38},
        {std::make_unique<GM::MiniHelp::ShowUI>(), std::make_unique<GM::MiniHelp::HideUI>(), 39},
        {std::make_unique<GM::Option::ShowUI>(), std::make_unique<GM::Option::HideUI>(), 40},
        {std::make_unique<GM::Skill::ResetShowUI>(0, 0, 0, 0), std::make_unique<GM::Skill::ResetHideUI>(), 44},
    };
    for (Case& c : cases) {
        // The message goes straight to the window manager instead of through the queue, so the
        // window must exist as soon as the call returns.
        EXPECT_TRUE(Windows().OnMessage(c.show.get())) << c.id;
        Framework::UI::IUIHandler* opened = Registry().Find(c.id);
        ASSERT_NE(opened, nullptr) << c.id;
        EXPECT_EQ(opened->GetID(), c.id);
        EXPECT_TRUE(Windows().OnMessage(c.hide.get())) << c.id;
        // Hiding destroys the window within the call, so opened is dangling from here on. Each
        // round leaves no window behind for the next one.
        EXPECT_EQ(Registry().Find(c.id), nullptr) << c.id;
    }
}

} // namespace
} // namespace WindowHandlers
