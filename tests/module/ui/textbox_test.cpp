// The text box: rows and the scroll range, chat boxes, selectable answers with their choice
// buttons, wrapping, the wheel, and the input mode's line editing.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/ui/control.h"
#include "module/ui/control/scroll.h"
#include "module/ui/control/textbox.h"
#include "text_control_fixture.h"

namespace {

using Framework::UI::IControl;
using Framework::UI::Control::TextBox;
using Framework::UI::Control::VScroll;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Lines "l<first>" to "l<first + count - 1>".
std::vector<std::string> Numbered(int first, int count)
{
    // Numbered(5, 10) gives "l5" to "l14": the second argument is a count, not the last number.
    std::vector<std::string> lines;
    for (int i = first; i < first + count; ++i)
        lines.push_back("l" + std::to_string(i));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    // SetText splits its text at single backslashes, so the separator goes between lines and not
    // after the last, which would add an empty row.
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\\") + lines[i];
    return text;
}

class TextBoxTest : public TextControlTest {
protected:
    // A box 300 by 210 (ten rows of 20 within margins of 5, 235 usable pixels: 33 bytes) with the
    // extra keys, and a scroll bar unless told otherwise.
    void BuildBox(const std::string& extra, bool scroll = true)
    {
        std::vector<std::string> lines = {"<window> name w rect 0 0 400 400", "<textbox> id t rect 0 0 300 210 " + extra};
        if (scroll) {
            // The scroll bar has to go in before the closing tag of the text box, as its child,
            // and under the box's id with "_scroll" added.
            lines.insert(lines.end(), {"<vscroll> id t_scroll rect 280 0 20 210",
                                       "<button> id t_scroll_upbtn rect 0 0 20 20 </button>",
                                       "<button> id t_scroll_downbtn rect 0 190 20 20 </button>",
                                       "<panel> id t_scroll_bar rect 0 20 20 10 moveable true </panel>", "</vscroll>"});
        }
        lines.insert(lines.end(), {"</textbox>", "</window>"});
        Build(lines);
        // ASSERT_NE ends this helper only, not the test that called it.
        ASSERT_NE(Box(), nullptr);
    }
    TextBox* Box() const { return ControlOf<TextBox>("t"); }
    VScroll* Scroll() const { return ControlOf<VScroll>("t_scroll"); }
    void Type(const std::string& text)
    {
        // Taking the bytes as unsigned char keeps those above 127 from turning into negative
        // character codes.
        for (unsigned char c : text)
            Send("t", CCharMsg(c));
    }
    // The result tells whether the box took the key, which some tests check apart from its effect.
    bool Key(std::uint32_t key) { return Send("t", CKeyDownMsg(key)); }
};

TEST_F(TextBoxTest, TenRowsShowAndTheRestIsTheScrollRange)
{
    BuildBox("");
    // Eleven lines on ten rows leave one line to scroll, so the maximum is 1.
    Box()->SetText(Joined(Numbered(0, 11)), false);
    EXPECT_THAT(Drawn("t"), ElementsAreArray(Numbered(0, 10)));
    EXPECT_EQ(Scroll()->GetMax(), 1);
    Find("t_scroll_downbtn")->Dispatch(IControl::kButton, "t_scroll_downbtn", 0, 0);
    EXPECT_THAT(Drawn("t"), ElementsAreArray(Numbered(1, 10))) << "the scroll bar's move redraws";
}

TEST_F(TextBoxTest, AChatBoxShowsItsLastLinesAndScrollsBack)
{
    BuildBox("chattype 1");
    Box()->SetText(Joined(Numbered(0, 15)), false);
    EXPECT_THAT(Drawn("t"), ElementsAreArray(Numbered(5, 10)));
    Find("t_scroll_upbtn")->Dispatch(IControl::kButton, "t_scroll_upbtn", 0, 0);
    EXPECT_THAT(Drawn("t"), ElementsAreArray(Numbered(4, 10)));
    Box()->SetText(Joined(Numbered(0, 16)), false);
    EXPECT_THAT(Drawn("t"), ElementsAreArray(Numbered(6, 10))) << "every SetText shows the newest";
}

TEST_F(TextBoxTest, SelectableTextsGetChoiceButtonsOnTheRowsAfterTheText)
{
    BuildBox("");
    // The part before the first "@" is the text. Each later part holds a label and, after "=", the
    // number that names its button: "b=1" makes "1_select".
    Box()->SetText("a@b=1@c=2", true);
    EXPECT_THAT(Drawn("t"), ElementsAre("a"));
    ASSERT_NE(Find("1_select"), nullptr);
    ASSERT_NE(Find("2_select"), nullptr);
    EXPECT_EQ(Find("1_select")->GetParent(), Find("t"));
    // The text takes row 0, so the choices take rows 1 and 2, with tops at 5 + 20 = 25 and 5 + 40
    // = 45.
    EXPECT_EQ(Find("1_select")->GetDesc().rect.top, 25);
    EXPECT_EQ(Find("1_select")->GetDesc().rect.bottom, 43);
    EXPECT_EQ(Find("2_select")->GetDesc().rect.top, 45);
    EXPECT_TRUE(Find("2_select")->GetDesc().visible);
    EXPECT_EQ(Find("2_select")->GetDesc().rect.right, 50) << "the choice button's right edge";

    // Nine lines leave one of the ten rows. The first choice gets it; the second is still made,
    // but hidden.
    Box()->SetText(Joined(Numbered(0, 9)) + "@x=1@y=2", true);
    EXPECT_TRUE(Find("1_select")->GetDesc().visible);
    EXPECT_FALSE(Find("2_select")->GetDesc().visible) << "no row left";
    EXPECT_EQ(Scroll()->GetMax(), 2) << "hidden choices count in the range";

    // With the flag false "@" is an ordinary character. The choices of the last text are removed
    // all the same, or they would lie over the new one.
    Box()->SetText("plain@text", false);
    EXPECT_EQ(Find("1_select"), nullptr) << "the old choices are gone";
    EXPECT_NE(Find("t_scroll"), nullptr) << "the scroll bar stays";
    EXPECT_THAT(Drawn("t"), ElementsAre("plain@text"));

    // "no number" has no "=" and makes no choice. "3=x" has no digits after the sign and counts as
    // 0, and "=4" is a choice even with an empty label.
    Box()->SetText("q@no number@3=x@=4", true);
    EXPECT_THAT(Drawn("t"), ElementsAre("q"));
    EXPECT_NE(Find("0_select"), nullptr) << "a part with '=' is a choice even without a number";
    EXPECT_NE(Find("4_select"), nullptr);
}

TEST_F(TextBoxTest, AutolineWrapsWideLinesAndOtherwiseTheyStayWhole)
{
    const std::string wide(40, 'x');
    BuildBox("autoline true");
    Box()->SetText("a\\" + wide, false);
    // The line is 280 pixels wide and 235 are usable: 33 bytes take 231, and the other 7 go to the
    // next row.
    EXPECT_THAT(Drawn("t"), ElementsAre("a", std::string(33, 'x'), std::string(7, 'x')));

    // Wrapping is a key of the layout, so the other case needs a new window; the first one is
    // destroyed before Build overwrites the pointer.
    Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
    window = nullptr;
    BuildBox("");
    Box()->SetText("a\\" + wide, false);
    EXPECT_THAT(Drawn("t"), ElementsAre("a", wide));
}

TEST_F(TextBoxTest, AutolineKeepsKoreanSyllablesWhole)
{
    std::string line;
    for (int i = 0; i < 12; ++i)
        line += "\xED\x95\x9C"; // 21 pixels each: eleven fit in 235
    BuildBox("autoline true");
    Box()->SetText(line, false);
    const std::vector<std::string> rows = Drawn("t");
    ASSERT_EQ(rows.size(), 2u);
    // Sizes are in bytes: eleven syllables of three, then the twelfth whole on its own row.
    EXPECT_EQ(rows[0].size(), 33u);
    EXPECT_EQ(rows[1].size(), 3u);
}

TEST_F(TextBoxTest, WithoutAScrollBarEveryLineDraws)
{
    BuildBox("", false);
    Box()->SetText(Joined(Numbered(0, 30)), false);
    // Only ten rows fit, but without a scroll bar the rest could not be reached, so nothing is
    // held back.
    EXPECT_THAT(Drawn("t"), ElementsAreArray(Numbered(0, 30)));
}

TEST_F(TextBoxTest, ALineHeightBelowOneCountsAsOne)
{
    BuildBox("lineheight 0");
    Box()->SetText(Joined(Numbered(0, 3)), false);
    EXPECT_THAT(Drawn("t"), ElementsAreArray(Numbered(0, 3)));
    // At one pixel a line the three lines fit easily, so there is nothing to scroll.
    EXPECT_EQ(Scroll()->GetMax(), 0);
}

TEST_F(TextBoxTest, TheWheelStepsTheBarWhenItsTargetLiesInside)
{
    BuildBox("");
    Box()->SetText(Joined(Numbered(0, 13)), false);
    // Thirteen lines on ten rows give a range of 0 to 3, so none of the steps below is stopped by
    // an end.
    MouseRecord mouse;
    mouse.pickId = IdOf("t");
    EXPECT_TRUE(Send("t", CMouseWheelMsg(-120, mouse)));
    EXPECT_EQ(Scroll()->GetPos(), 1);
    // The bar's panel is a child of the scroll bar and not of the box itself; lying deeper inside
    // counts too.
    mouse.pickId = IdOf("t_scroll_bar");
    // Twice the wheel distance still moves by one, from 1 to 2: the direction counts, not the
    // size.
    EXPECT_TRUE(Send("t", CMouseWheelMsg(-240, mouse)));
    EXPECT_EQ(Scroll()->GetPos(), 2);
    EXPECT_TRUE(Send("t", CMouseWheelMsg(120, mouse)));
    EXPECT_EQ(Scroll()->GetPos(), 1);
    EXPECT_THAT(Drawn("t"), ElementsAreArray(Numbered(1, 10)));
    mouse.pickId = MouseRecord::kNone;
    EXPECT_FALSE(Send("t", CMouseWheelMsg(-120, mouse)));
    EXPECT_EQ(Scroll()->GetPos(), 1);
}

class InputBoxTest : public TextBoxTest {
protected:
    void BuildInput(const std::string& extra)
    {
        BuildBox("inputmode true " + extra);
        // The focus can be given only after BuildBox, since Find needs the built window.
        Find("t")->SetFocus();
    }
};

TEST_F(InputBoxTest, EnterSplitsBackspaceAndDeleteJoin)
{
    BuildInput("");
    // SetText leaves the caret at the end of the text. The keys are the platform's virtual key
    // codes: 36 is Home, 37 to 40 are Left, Up, Right and Down, and 46 is Delete.
    Box()->SetText("abcdef", false);
    Key(36);
    Key(39);
    Key(39);
    Key(39);
    Type("\r");
    EXPECT_THAT(Drawn("t"), ElementsAre("abc", "def"));
    EXPECT_EQ(LastCaret("t")->m_byEnabled, 1);
    // The caret's x is the margin of 5 plus 7 for each byte before it, less 1; its y is 5 plus 20
    // for each row above.
    EXPECT_EQ(LastCaret("t")->m_nX, 5 - 1) << "at the start of the new line";
    EXPECT_EQ(LastCaret("t")->m_nY, 25);

    Type("\b");
    EXPECT_THAT(Drawn("t"), ElementsAre("abcdef")) << "Backspace at a line start joins";
    EXPECT_EQ(LastCaret("t")->m_nX, 5 + 3 * 7 - 1);

    Type("\r");
    // Left at the start of a line crosses to the end of the line before, which is where Delete has
    // to be tried.
    Key(37); // to the end of the first line
    Key(46);
    EXPECT_THAT(Drawn("t"), ElementsAre("abcdef")) << "Delete at a line end joins";
    // The caret still stands after "abc", so this Delete takes the "d".
    Key(46);
    EXPECT_THAT(Drawn("t"), ElementsAre("abcef"));
}

TEST_F(InputBoxTest, AtTheMaximumLengthNoCharacterOrEnterIsTaken)
{
    BuildInput("maxlength 6");
    Box()->SetText("abcdef", false);
    // Enter adds a line break and no visible character, yet the limit holds it back as well.
    Type("x\r");
    EXPECT_THAT(Drawn("t"), ElementsAre("abcdef"));
    // Text still being composed is measured against the limit too, and does not show even for a
    // moment.
    Send("t", CImeCompStrMsg("\xED\x95\x9C"));
    EXPECT_THAT(Drawn("t"), ElementsAre("abcdef"));
    // Backspace frees one byte, so the next character is taken again: the limit refuses input but
    // does not lock the box.
    Type("\b");
    Type("y");
    EXPECT_THAT(Drawn("t"), ElementsAre("abcdey"));
}

TEST_F(InputBoxTest, KoreanSyllablesEditAsWholes)
{
    const std::string han = "\xED\x95\x9C";
    BuildInput("");
    Box()->SetText("a", false);
    Send("t", CImeCompStrMsg(han));
    // The finished syllable takes the place of the composed one; if it were added to it, the
    // syllable would show twice.
    Send("t", CImeResultStrMsg(han));
    Type("b");
    EXPECT_THAT(Drawn("t"), ElementsAre("a" + han + "b"));
    Key(37);
    // The first Left passes "b" and this one the three bytes of the syllable at once, which leaves
    // the caret after "a".
    Key(37);
    EXPECT_EQ(LastCaret("t")->m_nX, 5 + 7 - 1);
    Key(46);
    EXPECT_THAT(Drawn("t"), ElementsAre("ab"));
}

TEST_F(InputBoxTest, UpAndDownKeepTheColumnOnWholeCharacters)
{
    BuildInput("");
    Box()->SetText("a\xED\x95\x9C\\bcdef", false); // "a" and a syllable, then "bcdef"
    EXPECT_EQ(LastCaret("t")->m_nX, 5 + 5 * 7 - 1);
    EXPECT_TRUE(Key(38));
    EXPECT_EQ(LastCaret("t")->m_nY, 5);
    EXPECT_EQ(LastCaret("t")->m_nX, 5 + 4 * 7 - 1) << "as far as the upper line is long";
    // The column was cut from 5 to 4 on the way up and stays 4: the wider column is not
    // remembered.
    EXPECT_TRUE(Key(40));
    EXPECT_EQ(LastCaret("t")->m_nY, 25);
    EXPECT_EQ(LastCaret("t")->m_nX, 5 + 4 * 7 - 1);
    // Home and two steps right give byte 2. In the line above, the syllable covers bytes 1 to 3,
    // so the caret moves on to byte 4.
    Key(36);
    Key(39);
    Key(39);
    EXPECT_TRUE(Key(38));
    EXPECT_EQ(LastCaret("t")->m_nX, 5 + 4 * 7 - 1) << "byte 2 lies inside the syllable: after it";
    EXPECT_TRUE(Key(38)) << "the first row: taken, nothing moves";
    EXPECT_EQ(LastCaret("t")->m_nY, 5);
}

TEST_F(InputBoxTest, EnteringTheLastRowScrollsAndTheCursorRaisesEvents)
{
    BuildInput("");
    Box()->SetText(Joined(Numbered(0, 10)), false);
    // The caret is at the end of the tenth line, so Enter makes an eleventh row below the shown
    // ones, and the box scrolls by one to keep the caret in view.
    Type("\r");
    EXPECT_EQ(Scroll()->GetPos(), 1) << "the new row is shown";
    EXPECT_EQ(LastCaret("t")->m_nY, 5 + 9 * 20);

    Send("t", CMouseEventMsg(IdOf("t"), CMouseEventMsg::kEnter, MouseRecord{}));
    Send("t", CMouseEventMsg(IdOf("t"), CMouseEventMsg::kLeave, MouseRecord{}));
    // The check allows further events, as the record holds everything raised since the window was
    // built.
    EXPECT_THAT(handler.events, testing::IsSupersetOf({"t 4 0", "t 5 0"}));

    MouseRecord click;
    // The click is turned back into a place in the text: (19 - 5) / 7 is byte 2 and (28 - 5) / 20
    // is row 1.
    click.x = 5 + 2 * 7;
    click.y = 5 + 20 + 3;
    Send("t", CMouseEventMsg(IdOf("t"), 1, click));
    EXPECT_EQ(LastCaret("t")->m_nX, 5 + 2 * 7 - 1) << "on the second shown row, after two bytes";
    EXPECT_EQ(LastCaret("t")->m_nY, 25);
    Type("!");
    EXPECT_EQ(Drawn("t")[1], "l2!");
}

} // namespace
