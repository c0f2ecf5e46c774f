// The tool edit: its limits, typed characters and their filters, Enter, Backspace and Delete on
// whole characters, the input method's composition and result texts (Hangul, UTF-8), number
// edits with their range and spin steps, the password display, the caret blink and its events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/modelcenter/uimodel/uicontrol/uicontrol_implement/edit.h"
#include "uitool_fixture.h"

namespace {

// Hangul syllables of three bytes each.
const std::string kGa = "\xEA\xB0\x80";
// Differs from kGa in its last byte only, 81 against 80, so a test that swaps one for the other
// fails if bytes are mixed or a syllable is added instead of replaced.
const std::string kGak = "\xEA\xB0\x81";
const std::string kNa = "\xEB\x82\x98";

// The input helpers send their messages through the manager, not to the edit, so a test also
// covers the way to the focused control. MakeEdit has to run first: it sets the window that the
// other helpers and the event checks read.
class EditTest : public ToolUITest {
protected:
    // A shown window recording its events, holding the edit "e" of the extra lines, focused.
    CUIEdit* MakeEdit(const std::string& lines = "")
    {
        // A file of its own each time: the repository keeps a script it has read.
        const std::string file = "e" + std::to_string(++made) + ".txt";
        // The extra lines go inside the braces after the defaults, and the closing brace follows
        // them directly, so a non-empty argument must end with a newline.
        data->Write("ui/test/" + file, "window_visible true\ncreate_control edit e\n{\ncontrol_drawpoint 10 10\n"
                                     "control_drawsize 200 20\ncontrol_visible true\ncontrol_enable true\n" +
                                         lines + "}\n");
        // The manager takes the window over through AddWindow, and nothing here deletes it. The
        // name is "w" each time, so a test that makes a second edit first calls RemoveWindow("w")
        // and then uses only the new pointers.
        window = new EventWindow();
        window->SetName("w");
        // The script is written as ui/test/ and asked for as UI\Test\, so the test relies on the
        // lookup treating both spellings as one path.
        window->SetScriptFile("UI\\Test\\" + file);
        manager->AddWindow(window, "w");
        // The cast itself checks nothing; the kind expected on the next line is what vouches for
        // it.
        auto* edit = static_cast<CUIEdit*>(Control(window, "e"));
        EXPECT_EQ(edit->GetKind(), CK_EDIT);
        EXPECT_TRUE(window->SetFocus(edit->GetId()));
        // Cleared last, so that events raised while the window is built and focused do not count
        // in a test's expectations.
        window->events.clear();
        return edit;
    }
    // Each byte as a typed character; the answers in order.
    std::vector<bool> Type(const std::string& text)
    {
        std::vector<bool> taken;
        // Read as unsigned char because a signed 0xEA would be negative and widen to 0xFFFFFFEA
        // instead of the byte's value.
        for (unsigned char byte : text) {
            CCharMsg message(byte);
            taken.push_back(manager->OnMessage(&message));
        }
        return taken;
    }
    // Sends a character message, which is also how Enter (13), Backspace (8) and Tab (9) arrive.
    bool Key(std::uint32_t code)
    {
        CCharMsg message(code);
        return manager->OnMessage(&message);
    }
    bool Compose(const std::string& text)
    {
        CImeCompStrMsg message(text);
        return manager->OnMessage(&message);
    }
    bool Result(const std::string& text)
    {
        CImeResultStrMsg message(text);
        return manager->OnMessage(&message);
    }
    bool Delete()
    {
        // Delete comes as a key press with virtual key 46; as a character, 46 would be a full
        // stop.
        CKeyDownMsg message(46);
        return manager->OnMessage(&message);
    }
    // Takes the milliseconds since the tick before, not a running clock, so successive calls add
    // up.
    void Tick(std::uint32_t elapsed)
    {
        CTimeMsg message(elapsed, 0, 0);
        manager->OnMessage(&message);
    }
    // The lines the edit's text child shows last.
    std::vector<std::string> Shown(const CUIEdit* edit) const
    {
        std::vector<std::string> lines;
        // A text child that has had no text message gives an empty vector, the same as a message
        // without lines.
        if (const auto* text = Last<Framework::DollStage::Message::Panel::Text>(Control(window, "e_Text")); text != nullptr) {
            for (const PanelTextLine& line : text->m_Lines)
                lines.push_back(line.text);
        }
        EXPECT_EQ(edit->GetTextInfo().text, edit->GetText()) << "the control text holds the edit's text";
        return lines;
    }
    // Events are recorded as the control's name and a number: in these tests Enter gives "e:0", a
    // dropped drag "e:1" and changes of the text "e:2".
    std::size_t Count(const std::string& event) const
    {
        std::size_t count = 0;
        for (const std::string& seen : window->events)
            count += seen == event ? 1 : 0;
        return count;
    }

    // Points to the window of the latest MakeEdit and is null before the first.
    EventWindow* window = nullptr;
    int made = 0;
};

TEST_F(EditTest, ApplyMakesTheTextAndCaretChildrenAndShowsTheInitialText)
{
    CUIEdit* edit = MakeEdit("cedit_initvalue start\ncontrol_textcolor 1 2 3\nctext_info 1\n");
    CUIControl* text = Control(window, "e_Text");
    CUIControl* caret = Control(window, "eCaret");
    EXPECT_EQ(text->GetKind(), CK_TEXT);
    EXPECT_EQ(caret->GetKind(), CK_PANEL);
    EXPECT_EQ(text->GetParentControl(), edit);
    EXPECT_EQ(text->GetDrawSize(), (std::pair{200, 20}));
    EXPECT_EQ(text->GetLayerDelta(), 200);
    EXPECT_EQ(Last<CPaperIntersectableMsg>(text)->m_byIntersectable, 0);
    EXPECT_EQ(PaperAt(text), PaperAt(edit));
    EXPECT_EQ(Shown(edit), std::vector<std::string>{"start"});
    // The three script numbers become red, green and blue, one byte each, under a full alpha byte:
    // 1 2 3 gives ff 01 02 03.
    EXPECT_EQ(Last<Framework::DollStage::Message::Panel::Text>(text)->m_Lines.at(0).color, 0xff010203u);
    EXPECT_EQ(edit->GetCaret(), 5);
    // After Apply the colour reaches the text child, not the edit's own paper.
    const CPaperColorMsg* own = Last<CPaperColorMsg>(edit);
    // The check below compares the message pointer taken before this call, not the colour. An
    // equal pointer means that no newer colour message was recorded for the edit itself.
    edit->SetColor(true, 0x80FF0000);
    EXPECT_EQ(Last<CPaperColorMsg>(text)->m_dwColor, 0x80FF0000u);
    EXPECT_EQ(Last<CPaperColorMsg>(edit), own);
}

TEST_F(EditTest, TheLimitCountsBytesAndDropsACompositionThatWouldPassIt)
{
    CUIEdit* edit = MakeEdit();
    EXPECT_EQ(edit->GetMaxLength(), 30);
    // One character more than the default limit of 30, which applies because the script sets no
    // cedit_length.
    const std::vector<bool> taken = Type(std::string(31, 'x'));
    EXPECT_TRUE(taken.back()) << "the 31st character is swallowed";
    EXPECT_EQ(edit->GetText(), std::string(30, 'x'));

    manager->RemoveWindow("w");
    CUIEdit* shorter = MakeEdit("cedit_length 5\n");
    Type("abc");
    // The three bytes of the syllable do not fit after "abc", and the composition is dropped
    // whole; cutting it to the two free bytes would leave broken UTF-8.
    EXPECT_TRUE(Compose(kGa)) << "6 bytes would pass 5";
    EXPECT_EQ(shorter->GetText(), "abc");
    // The dropped composition leaves nothing behind: the letter lands right after "abc" and uses 4
    // of the 5 bytes.
    Type("d");
    EXPECT_EQ(shorter->GetText(), "abcd");
}

TEST_F(EditTest, CompositionReplacesFromTheAnchorAndEnterResetsIt)
{
    CUIEdit* edit = MakeEdit();
    Type("ab");
    EXPECT_TRUE(Compose(kGa));
    EXPECT_EQ(edit->GetText(), "ab" + kGa);
    // The shift is in pixels: three bytes at 7 pixels each give 21, and the caret returns to where
    // the syllable starts.
    EXPECT_EQ(edit->GetCaretShift(), -21) << "the composing caret steps back one Hangul width";
    Compose(kGak);
    EXPECT_EQ(edit->GetText(), "ab" + kGak) << "a new composition replaces the old one from the anchor";
    // The result puts in the syllable already shown, so the text stays the same; what changes is
    // that the composition ends, the anchor moves on and the shift goes back to 0.
    EXPECT_TRUE(Result(kGak));
    EXPECT_EQ(edit->GetText(), "ab" + kGak);
    // A byte offset: two letters and a syllable of three bytes. The next composition would start
    // here and leave this syllable alone.
    EXPECT_EQ(edit->GetAnchor(), 5);
    EXPECT_EQ(edit->GetCaretShift(), 0);
    // Two letters, two compositions and one result make five inputs. The bound of four does not
    // insist on an event for the result, which repeats the text already there.
    EXPECT_GE(Count("e:2"), 4u);

    window->events.clear();
    EXPECT_TRUE(Key(13));
    EXPECT_EQ(window->events, std::vector<std::string>{"e:0"});
    EXPECT_EQ(edit->GetAnchor(), 0);
    Compose(kNa);
    EXPECT_EQ(edit->GetText(), kNa) << "after Enter a composition replaces the whole text";
    EXPECT_EQ(Shown(edit), std::vector<std::string>{kNa});
}

TEST_F(EditTest, BackspaceAndDeleteRemoveWholeCharacters)
{
    struct Case {
        const char* name;
        std::string typed;    // ASCII typed first
        std::string result;   // then an input-method result
        // Counted in whole characters. With "a", a syllable and "b" the caret starts at byte 5;
        // one step goes to 4, the next over all three bytes to 1, where Delete removes the
        // syllable and leaves "ab".
        int lefts;            // caret steps left before the keys
        int backspaces;
        int deletes;
        std::string expected;
        // A byte offset, not a count of characters.
        int caret;
    };
    const Case cases[] = {
        {"backspace after a Hangul syllable", "a", kGa, 0, 1, 0, "a", 1},
        {"backspace twice", "a", kGa, 0, 2, 0, "", 0},
        {"backspace at the start does nothing", "ab", "", 2, 1, 0, "ab", 0},
        {"delete before a Hangul syllable", "a", kGa + "b", 2, 0, 1, "ab", 1},
        {"delete at the end does nothing", "ab", "", 0, 0, 1, "ab", 2},
        {"backspace inside the text", "abc", "", 1, 1, 0, "ac", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->RemoveWindow("w");
        CUIEdit* edit = MakeEdit();
        Type(c.typed);
        if (!c.result.empty())
            Result(c.result);
        for (int i = 0; i < c.lefts; ++i)
            edit->MoveCaretLeft();
        // Backspaces run before deletes. The keys must answer true even at the ends of the text,
        // where they remove nothing.
        for (int i = 0; i < c.backspaces; ++i)
            EXPECT_TRUE(Key(8));
        for (int i = 0; i < c.deletes; ++i)
            EXPECT_TRUE(Delete());
        EXPECT_EQ(edit->GetText(), c.expected);
        EXPECT_EQ(edit->GetCaret(), c.caret);
    }
}

TEST_F(EditTest, TypedCharactersAreFilteredByTheirKindAndTheEditsType)
{
    struct Case {
        const char* lines;
        std::string typed;
        std::string expected;
    };
    // The point passes in both letters_digits and number, while the hyphen does not pass in
    // letters_digits. The number case has a range wide enough for 12, so only the character filter
    // decides there.
    const Case cases[] = {
        {"", "a%b'c d", "abc d"},                           // '%' and the apostrophe never enter
        {"cedit_type account\n", "a b", "ab"},              // an account edit refuses spaces
        {"cedit_chartype letters\n", "a1.b", "ab"},
        {"cedit_chartype letters_digits\n", "a1.b-", "a1.b"},
        {"cedit_chartype number\ncedit_range 0 1000\n", "1a2.x", "12."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        manager->RemoveWindow("w");
        CUIEdit* edit = MakeEdit(c.lines);
        Type(c.typed);
        EXPECT_EQ(edit->GetText(), c.expected);
    }
    manager->RemoveWindow("w");
    CUIEdit* edit = MakeEdit();
    // False hands the key on to others, while true on the next line means taken, though neither
    // changes the text.
    EXPECT_FALSE(Key(9)) << "a control character that is not a key of the edit goes on";
    EXPECT_TRUE(Key(0xEA)) << "a byte above ASCII is swallowed: such text comes through the input method";
    EXPECT_EQ(edit->GetText(), "");
    edit->SetFocused(false);
    EXPECT_FALSE(Key('a')) << "an edit without the focus takes nothing";
    EXPECT_EQ(edit->GetText(), "");
}

TEST_F(EditTest, ANumberEditKeepsItsRangeForTypingAndSpinSteps)
{
    CUIEdit* edit = MakeEdit("cedit_chartype number\ncedit_range 0 100\n");
    Type("10");
    Type("1");
    EXPECT_EQ(edit->GetText(), "10") << "101 is past the range";
    Type("0");
    EXPECT_EQ(edit->GetText(), "100");
    // The events are made by hand, as no spin is attached here. The first number after the name is
    // the direction, 0 for up and 1 for down, and a step that the range stops still counts as
    // handled.
    EXPECT_TRUE(edit->OnChildEvent(ControlEvent{CK_SPIN, "e_spin", 0, 0}));
    EXPECT_EQ(edit->GetText(), "100") << "spin up at the maximum";
    edit->OnChildEvent(ControlEvent{CK_SPIN, "e_spin", 1, 0});
    EXPECT_EQ(edit->GetText(), "99");
    // The range holds for the text as it would be, the character at the caret.
    edit->ChangeText("5");
    // ChangeText leaves the caret at the end, so one step left puts it before the 5. Both 95 and
    // 59 are in range, so this case shows where the digit goes, not what the range refuses.
    edit->MoveCaretLeft();
    Type("9");
    EXPECT_EQ(edit->GetText(), "95");
    edit->ChangeText("05");
    edit->MoveCaretLeft();
    edit->MoveCaretLeft();
    Type("9");
    EXPECT_EQ(edit->GetText(), "05") << "905 would pass 100, though 059 would not";
    edit->ChangeText("0");
    EXPECT_TRUE(edit->OnChildEvent(ControlEvent{CK_SPIN, "e_spin", 1, 0}));
    EXPECT_EQ(edit->GetText(), "0") << "spin down at the minimum";
    edit->OnChildEvent(ControlEvent{CK_SPIN, "e_spin", 0, 0});
    EXPECT_EQ(edit->GetText(), "1");
    EXPECT_EQ(Shown(edit), std::vector<std::string>{"1"});
    window->events.clear();
    // Anything but a spin event is not the edit's own business and is passed up under the name of
    // the control that raised it.
    edit->OnChildEvent(ControlEvent{CK_BUTTON, "other", 0, 0});
    EXPECT_EQ(window->events, std::vector<std::string>{"other:0"}) << "other events reach the window";
}

TEST_F(EditTest, AnAttachedSpinsButtonsStepTheNumber)
{
    CUIEdit* edit = MakeEdit("cedit_chartype number\ncedit_range 0 9\ncedit_initvalue 8\naddcontrol_drawpoint 150 0\n"
                             "addcontrol_drawsize 12 8\naddcontrol_image up spin.dds 0 0 12 8\n"
                             "addcontrol_image down spin.dds 0 8 12 8\n");
    // Asserted rather than expected, because the lookups below need the spin and its buttons.
    ASSERT_TRUE(edit->AttachSpin());
    CUIControl* spin = Control(window, "e_spin");
    EXPECT_EQ(spin->GetParentControl(), edit);
    // The spin fills the edit from its draw point to the right edge, 200 - 150 = 50 wide and as
    // high as the edit; the 12 by 8 of addcontrol_drawsize does not set its size.
    EXPECT_EQ(spin->GetDrawSize(), (std::pair{200 - 150, 20}));
    CUIControl* up = Control(window, "e_spin_upbutton");
    CUIControl* down = Control(window, "e_spin_downbutton");
    const struct {
        CUIControl* button;
        const char* text;
    } presses[] = {{up, "9"}, {up, "9"}, {down, "8"}, {down, "7"}};
    // The presses build on one another from the initial 8: up to 9, up again held at the maximum,
    // then down to 8 and 7.
    for (const auto& press : presses) {
        Mouse(press.button, 1);
        EXPECT_EQ(edit->GetText(), press.text);
    }
}

TEST_F(EditTest, APasswordShowsOneStarPerByte)
{
    CUIEdit* edit = MakeEdit("control_Pw PW\n");
    EXPECT_TRUE(edit->IsPassword());
    Type("abc");
    EXPECT_EQ(Shown(edit), std::vector<std::string>{"***"});
    Result(kGa);
    // Three letters and one syllable of three bytes give six stars for four characters, while
    // GetText still returns the real text.
    EXPECT_EQ(edit->DisplayText(), std::string(6, '*'));
    EXPECT_EQ(edit->GetText(), "abc" + kGa);
}

TEST_F(EditTest, TheCaretShowsUnderTheTextAndHidesFrom600To1200MsOfEachBlink)
{
    CUIEdit* edit = MakeEdit();
    CUIControl* caret = Control(window, "eCaret");
    Type("ab");
    struct Step {
        std::uint32_t elapsed;
        std::pair<std::int32_t, std::int32_t> size;
    };
    // The times add up to 100, 599, 600, 1200 and 1201 ms, so the caret is still hidden at exactly
    // 1200 and shows again one later. The last step, the largest 32-bit time, must also end with
    // the caret shown. The order matters.
    const Step steps[] = {{100, {7, 1}}, {499, {7, 1}}, {1, {0, 0}}, {600, {0, 0}}, {1, {7, 1}}, {0xFFFFFFFFu, {7, 1}}};
    for (const Step& step : steps) {
        Tick(step.elapsed);
        EXPECT_EQ(caret->GetDrawSize(), step.size) << "after " << step.elapsed;
    }
    EXPECT_EQ(caret->GetDrawPoint(), (std::pair{14, 12})) << "right of the two letters, 12 below the text";
    EXPECT_EQ(Last<CPaperColorMsg>(caret)->m_dwColor, edit->GetTextInfo().color);
    Compose(kGa);
    Tick(1);
    // Five bytes at 7 pixels put the end of the text at 35; the composing shift of -21 brings the
    // caret back to 14, and its width grows from 7 to 21 to underline the whole syllable.
    EXPECT_EQ(caret->GetDrawPoint(), (std::pair{14, 12})) << "under the syllable being composed";
    EXPECT_EQ(caret->GetDrawSize(), (std::pair{21, 1}));
    edit->SetFocused(false);
    Tick(1);
    EXPECT_EQ(caret->GetDrawSize(), (std::pair{0, 0}));
    edit->SetFocused(true);
    // 599 is the last millisecond of the shown part when counted from the moment the focus
    // returns.
    Tick(599);
    EXPECT_EQ(caret->GetDrawSize(), (std::pair{21, 1})) << "gaining the focus restarts the blink";
}

TEST_F(EditTest, OnlyADroppedLeftDragRaisesTheClickEvent)
{
    CUIEdit* edit = MakeEdit();
    EXPECT_FALSE(Mouse(edit, 1));
    // The last argument says whether the drag has been dropped. The same movement is refused while
    // under way and taken once dropped, and only then is "e:1" raised.
    EXPECT_FALSE(Drag(edit, 0, 0, 30, 0, false));
    EXPECT_TRUE(window->events.empty());
    EXPECT_TRUE(Drag(edit, 0, 0, 30, 0, true));
    EXPECT_EQ(window->events, std::vector<std::string>{"e:1"});
    edit->SetEnabled(false);
    EXPECT_FALSE(Drag(edit, 0, 0, 30, 0, true)) << "a disabled edit takes nothing";
    EXPECT_FALSE(Key('a'));
}

TEST_F(EditTest, CaretAndAnchorStayInsideTheText)
{
    CUIEdit* edit = MakeEdit();
    Type("abcdef");
    Key(13);
    // Removes the "f" while the anchor is already at 0; an anchor that simply moved back with the
    // caret would end up before the text.
    Key(8);
    EXPECT_EQ(edit->GetAnchor(), 0) << "Backspace after Enter keeps the anchor at the start";
    Compose(kGa);
    EXPECT_EQ(edit->GetText(), kGa);
    Result(kGa);
    // The caret stood at byte 3 after the syllable. Left there, the next typed letter would be
    // inserted beyond the end of an empty text.
    edit->SetTextString("");
    EXPECT_EQ(edit->GetCaret(), 0) << "a shorter text pulls the caret in";
    Type("z");
    EXPECT_EQ(edit->GetText(), "z");
    window->events.clear();
    edit->SetTextString("quiet");
    EXPECT_TRUE(window->events.empty()) << "SetTextString raises nothing";
    edit->Clear();
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(edit->GetCaret(), 0);
    // Events were last cleared before SetTextString("quiet"), so this shows that Clear is silent
    // as well.
    EXPECT_TRUE(window->events.empty());
}

TEST_F(EditTest, ScriptKeysSetTheSpinSettingsAndTheAttribute)
{
    // addcontrol and spin_build stand without a value, and cedit_range has one number where the
    // other tests give two; the settings read before them must still hold.
    CUIEdit* edit = MakeEdit("cedit_attribute 7\naddcontrol_drawpoint 150 1\naddcontrol_drawsize 12 24\n"
                             "addcontrol_drawdiv all 2\naddcontrol_image up spin.dds 0 0 12 12\n"
                             "addcontrol_image down spin.dds 12 0 12 12\naddcontrol\nspin_build\ncedit_range 5\n");
    EXPECT_EQ(edit->GetAttribute(), 7);
    const CUIEdit::SpinSettings& spin = edit->GetSpinSettings();
    EXPECT_EQ(spin.drawPoint, (std::pair{150, 1}));
    EXPECT_EQ(spin.drawSize, (std::pair{12, 24}));
    // The word "all" of addcontrol_drawdiv is stored as kind 3, and the number after it as the
    // count.
    EXPECT_EQ(spin.divisionKind, 3);
    EXPECT_EQ(spin.divisionCount, 2);
    EXPECT_EQ(spin.down.left, 12);
    EXPECT_EQ(spin.up.texture, "spin.dds");
    // Only the settings are kept here; in the test above it is the call to AttachSpin that makes
    // the control.
    EXPECT_EQ(window->FindControlByName("e_spin"), nullptr) << "the script keys attach no spin";
}

} // namespace
