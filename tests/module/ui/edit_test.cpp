// The edit control: typing, the input method's compositions and results, the caret on whole UTF-8
// characters, the limits, password stars, the initial text, its events and the keys it leaves.

#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/ui/control/edit.h"
#include "text_control_fixture.h"

namespace {

using Framework::UI::Control::Edit;
using testing::ElementsAre;

constexpr char kHan[] = "\xED\x95\x9C"; // a Hangul syllable: three bytes
// Three bytes as well, so "a" plus both syllables is seven bytes, and the byte limits and caret
// positions below count each syllable as three.
constexpr char kGeul[] = "\xEA\xB8\x80";

// The helpers look the edit up by its id "e" on every call instead of holding a pointer, so they
// keep working after a test destroys the window and builds another.
class EditTest : public TextControlTest {
protected:
    // An edit 98 pixels wide (14 bytes of the measurer) with the extra keys; focused.
    void BuildEdit(const std::string& extra = "maxlength 10")
    {
        // The extra keys replace the default rather than add to it: a test that passes its own
        // must repeat maxlength if it wants a limit.
        Build({"<window> name w rect 0 0 400 300", "<edit> id e rect 10 10 98 20 " + extra + " </edit>", "</window>"});
        ASSERT_NE(ControlOf<Edit>("e"), nullptr);
        // Without the focus the edit refuses characters, so typing right after the build depends
        // on this call.
        Find("e")->SetFocus();
    }
    Edit* Field() const { return ControlOf<Edit>("e"); }
    void Type(const std::string& text)
    {
        // One message goes out per byte, and unsigned char keeps a byte above 127 from turning
        // into a huge code. Codes above ASCII are ignored by the edit, so syllables are sent as
        // input method results instead.
        for (unsigned char c : text)
            Send("e", CCharMsg(c));
    }
    bool Key(std::uint32_t key) { return Send("e", CKeyDownMsg(key)); }
    // What the field shows.
    std::string Shown() const
    {
        const std::vector<std::string> lines = Drawn("e");
        return lines.empty() ? std::string() : lines.back();
    }
    // At 7 pixels a byte, a caret after n bytes is expected at n * 7 - 1: after "ab" and one
    // syllable that is 5 * 7 - 1 = 34.
    std::int32_t CaretX() const { return LastCaret("e")->m_nX; }
};

TEST_F(EditTest, TheMaximumLengthHoldsOnEveryInsertion)
{
    struct Case {
        const char* what;
        std::string before; // typed first
        std::string composition;
        std::string result;
        std::string after;
    };
    const std::string eight = "abcdefgh";
    // The limit is 10 bytes. Eight and a syllable make 11, so the syllable is refused whole, not
    // cut. Seven and a syllable make exactly 10; the result still fits after the composition
    // because it takes the composition's place instead of adding three more bytes.
    const Case cases[] = {
        {"an 11th byte typed", "abcdefghijk", "", "", "abcdefghij"},
        {"a composition past the limit", eight, kHan, "", eight},
        {"a result past the limit", eight, "", kHan, eight},
        {"a composition that fits, then its result", "abcdefg", kHan, kHan, std::string("abcdefg") + kHan},
    };
    for (const Case& c : cases) {
        BuildEdit();
        Type(c.before);
        if (!c.composition.empty()) {
            // The message counts as taken even when its text is refused for length.
            EXPECT_TRUE(Send("e", CImeCompStrMsg(c.composition)));
        }
        if (!c.result.empty()) {
            EXPECT_TRUE(Send("e", CImeResultStrMsg(c.result)));
        }
        EXPECT_EQ(Field()->GetText(), c.after) << c.what;
        // Each case needs an empty edit, so the window goes and the pointer is cleared with it,
        // leaving nothing dangling for the next build.
        Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
        window = nullptr;
    }
}

TEST_F(EditTest, ACompositionReplacesOnlyTheHeldOneAndAnEmptyOneRemovesIt)
{
    BuildEdit("maxlength 20");
    Type("ab");
    Send("e", CImeCompStrMsg("\xE3\x85\x8E")); // the first jamo
    Send("e", CImeCompStrMsg(kHan));
    EXPECT_EQ(Field()->GetText(), std::string("ab") + kHan);
    EXPECT_EQ(CaretX(), 5 * 7 - 1) << "the caret stands after the composition";
    Send("e", CImeCompStrMsg(""));
    EXPECT_EQ(Field()->GetText(), "ab");
    Send("e", CImeCompStrMsg(""));
    EXPECT_EQ(Field()->GetText(), "ab") << "nothing held, nothing removed";
    Send("e", CImeCompStrMsg(kHan));
    // The first result replaces the held composition, so the syllable appears once. The second
    // finds nothing held and is simply inserted at the caret.
    Send("e", CImeResultStrMsg(kHan));
    Send("e", CImeResultStrMsg(kGeul));
    EXPECT_EQ(Field()->GetText(), std::string("ab") + kHan + kGeul);
}

TEST_F(EditTest, ACaretThatDoesNotFitStandsAtZeroRatherThanFarAway)
{
    Build({"<window> name w rect 0 0 400 300", "<edit> id e rect 10 10 98 8 align center maxlength 30 </edit>",
           "</window>"});
    Find("e")->SetFocus();
    // SetText accepts 17 bytes, 119 pixels, where typing would stop at the width. Centring would
    // then give negative offsets, (98 - 119) / 2 across and (8 - 12) / 2 down; both are expected
    // to become 0.
    ControlOf<Edit>("e")->SetText("abcdefghijklmnopq"); // wider than the edit
    EXPECT_EQ(LastCaret("e")->m_nY, 0) << "8 pixels high for a text of 12";
    EXPECT_EQ(LastCaret("e")->m_nX, 17 * 7 - 1) << "centred from x 0";
    EXPECT_EQ(Shown(), "abcdefghijklmnopq");
}

TEST_F(EditTest, ACharacterThatFillsTheWidthIsRefused)
{
    BuildEdit("maxlength 30");
    // The limit of 30 bytes is out of reach for these 20, so only the width can stop them: 13
    // bytes take 91 of the 98 pixels, and a 14th would make it 98.
    Type("abcdefghijklmnopqrst");
    EXPECT_EQ(Field()->GetText(), "abcdefghijklm") << "14 bytes would be as wide as the edit";
}

TEST_F(EditTest, AKoreanSyllableGoesAsAWhole)
{
    BuildEdit("maxlength 20");
    Type("a");
    Send("e", CImeResultStrMsg(kHan));
    Send("e", CImeResultStrMsg(kGeul));
    Type("b");
    // Backspace arrives as a character message with code 8, while Left (37), Right (39) and Delete
    // (46) arrive as key messages.
    Type("\b");
    EXPECT_EQ(Field()->GetText(), std::string("a") + kHan + kGeul);
    EXPECT_EQ(CaretX(), 7 * 7 - 1);
    EXPECT_TRUE(Key(37));
    EXPECT_EQ(CaretX(), 4 * 7 - 1) << "Left steps over the whole syllable";
    EXPECT_TRUE(Key(37));
    EXPECT_EQ(CaretX(), 1 * 7 - 1);
    EXPECT_TRUE(Key(39));
    EXPECT_EQ(CaretX(), 4 * 7 - 1);
    // The caret stands between the two syllables here, so Delete removes the one after it and the
    // Backspace below the one before it.
    EXPECT_TRUE(Key(46));
    EXPECT_EQ(Field()->GetText(), std::string("a") + kHan) << "Delete takes the syllable";
    Type("\b");
    EXPECT_EQ(Field()->GetText(), "a") << "Backspace takes all three bytes";
    EXPECT_EQ(Shown(), "a");
}

TEST_F(EditTest, APasswordShowsAStarPerCharacterAndTheCaretAfterTheLast)
{
    BuildEdit("maxlength 20 passwd true");
    Type("ab");
    Send("e", CImeResultStrMsg(kHan));
    Send("e", CImeResultStrMsg("\xC3\xA9"));
    EXPECT_EQ(Shown(), "****") << "a syllable and an accented letter are one mark each, whatever their bytes";
    EXPECT_TRUE(Key(36));
    // Even after Home (36) the caret is reported behind the fourth star. The position counts
    // stars, 4 * 7 - 1 = 27, not the seven bytes of the text, which would give 48.
    EXPECT_EQ(CaretX(), 4 * 7 - 1);
    EXPECT_EQ(Field()->GetText(), std::string("ab") + kHan + "\xC3\xA9");
}

TEST_F(EditTest, TheInitialTextShowsWhileEmptyAndIsNeverKept)
{
    BuildEdit("maxlength 20 init_text \"Type here\"");
    // A mouse message on the focused, empty edit leaves the initial text showing, while GetText
    // still reports nothing.
    Send("e", CMouseEventMsg(IdOf("e"), 1, MouseRecord{}));
    EXPECT_EQ(Shown(), "Type here");
    EXPECT_EQ(Field()->GetText(), "");
    Type("x");
    EXPECT_EQ(Shown(), "x");
    Type("\b");
    EXPECT_EQ(Shown(), "Type here");
    EXPECT_EQ(Field()->GetText(), "");
    Field()->Clear();
    EXPECT_EQ(Shown(), "") << "cleared: empty until the next refresh";

    Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
    window = nullptr;
    BuildEdit("init_text ab");
    Type("ab");
    EXPECT_EQ(Field()->GetText(), "") << "a content equal to the initial text is not kept";
}

TEST_F(EditTest, AQuoteOnAnEmptyEditRaisesTwelveAndIsSwallowedWhenTaken)
{
    BuildEdit();
    // The handler claims subtype 12, which keeps the quote out of the text; once the claim is
    // cleared, the same event is raised but the quote is typed.
    handler.takes = {12};
    Type("\"");
    EXPECT_EQ(Field()->GetText(), "");
    EXPECT_THAT(handler.events, ElementsAre("e 12 0"));
    handler.takes.clear();
    Type("\"\"");
    EXPECT_EQ(Field()->GetText(), "\"\"") << "not taken: typed; the second is not on an empty edit";
    EXPECT_THAT(handler.events, ElementsAre("e 12 0", "e 12 0"));
}

TEST_F(EditTest, EnterRaisesFourAndPutsTheCaretAtTheStart)
{
    BuildEdit();
    Type("abc");
    EXPECT_TRUE(Key(13));
    EXPECT_THAT(handler.events, ElementsAre("e 4 0"));
    // Enter leaves the text in place and moves only the caret, so the next character lands in
    // front of "abc".
    Type("z");
    EXPECT_EQ(Field()->GetText(), "zabc");
}

TEST_F(EditTest, WindowShortcutsAndVerticalArrowsAreLeftAlone)
{
    struct Case {
        std::uint32_t key;
        std::uint32_t held; // 0 none
        bool taken;
    };
    // 17 is Ctrl and 18 is Alt: with either held, a letter is left for others, yet Ctrl with Left
    // is still taken. Up (38), Down (40) and F1 (112) are left alone too.
    const Case cases[] = {
        {'A', 0, true},   {'A', 17, false}, {'A', 18, false}, {38, 0, false}, {40, 0, false}, {37, 0, true},
        {39, 0, true},    {35, 0, true},    {36, 0, true},    {46, 0, true},  {45, 0, true},  {112, 0, false},
        {37, 17, true},   {'5', 0, true},
    };
    BuildEdit();
    for (const Case& c : cases) {
        // Held keys are reset for each case, or a modifier from one row would change the outcome
        // of the next.
        keys.held.clear();
        if (c.held != 0)
            keys.held.insert(c.held);
        EXPECT_EQ(Key(c.key), c.taken) << "key " << c.key << " with " << c.held;
    }
}

TEST_F(EditTest, LosingTheFocusSwitchesTextInputOffAndHidesTheCaret)
{
    BuildEdit();
    auto enables = kernel.PostedOf<CImeEnableMsg>();
    ASSERT_FALSE(enables.empty());
    EXPECT_TRUE(enables.back()->m_bEnable);
    EXPECT_EQ(LastCaret("e")->m_byEnabled, 1);

    Find("e")->KillFocus();
    // The list is collected again because the message that switches input off is posted only by
    // KillFocus.
    enables = kernel.PostedOf<CImeEnableMsg>();
    EXPECT_FALSE(enables.back()->m_bEnable);
    EXPECT_EQ(LastCaret("e")->m_byEnabled, 0);

    Field()->SetText("abc");
    EXPECT_EQ(LastCaret("e")->m_byEnabled, 0) << "no caret without the focus";
    EXPECT_FALSE(Send("e", CCharMsg('x')));
    EXPECT_EQ(Field()->GetText(), "abc");
}

TEST_F(EditTest, InputTypesFilterCharacters)
{
    struct Case {
        int type;
        std::string kept;
    };
    // Type 0 keeps everything, 1 letters, 2 digits and the point, 3 letters, digits and the point.
    const Case cases[] = {{0, "a1.b!"}, {1, "ab"}, {2, "1."}, {3, "a1.b"}};
    for (const Case& c : cases) {
        BuildEdit("input_type " + std::to_string(c.type));
        Type("a1.b!");
        EXPECT_EQ(Field()->GetText(), c.kept) << "type " << c.type;
        // Every type takes the result message, but only type 0 keeps the syllable.
        EXPECT_EQ(Send("e", CImeResultStrMsg(kHan)), true);
        EXPECT_EQ(Field()->GetText().find(kHan) != std::string::npos, c.type == 0);
        EXPECT_FALSE(Send("e", CCharMsg(7))) << "a control character is not taken";
        EXPECT_TRUE(Send("e", CCharMsg(0xE9))) << "a code above ASCII is taken and ignored";
        Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
        window = nullptr;
    }
}

TEST_F(EditTest, TheInsertStateChoosesOverwriteAndTheInsertKeyTogglesIt)
{
    // Insert is pressed before the edit exists, so the overwrite state must come from outside the
    // control.
    PressInsert();
    BuildEdit();
    Field()->SetText("abc");
    Key(36);
    Type("x");
    EXPECT_EQ(Field()->GetText(), "xbc");
    Type(" ");
    EXPECT_EQ(Field()->GetText(), "x bc") << "a space is inserted even in overwrite mode";
    Send("e", CImeCompStrMsg(kHan));
    EXPECT_EQ(Field()->GetText(), std::string("x ") + kHan + "bc") << "a composition removes nothing";
    Send("e", CImeCompStrMsg(""));
    // Insert switches back to inserting, so "y" goes in before "b"; overwriting would have given
    // "x yc".
    Key(45);
    Type("y");
    EXPECT_EQ(Field()->GetText(), "x ybc");
}

} // namespace
