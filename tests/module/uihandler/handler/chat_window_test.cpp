/*
 * Tests chat from its text functions up to the open window. The prefix parser, the line formatter
 * and the line cache are called directly; the other tests open the window through the fixture,
 * type, click or send it messages, and then compare the recorded sends, the mode and the controls.
 * Expected view text is built with `Piece`, which spells out the markup of one shown row. What a
 * fake holds before the window opens is picked up on opening, while a line or store state changed
 * later is followed by a `Refresh` message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chat_window_fixture.h"
#include "module/gamehandler/message.h"
#include "module/ui/message.h"
#include "platform/debug.h"

namespace WindowHandlers {
namespace {

using Framework::UIHandler::Handler::Common::ChatLineCache;
using Framework::UIHandler::Handler::Common::ChatPrefix;
using Framework::UIHandler::Handler::Common::FormatChatLine;
using Framework::UIHandler::Handler::Common::ParseChatPrefix;
using testing::ElementsAre;
using testing::IsEmpty;
namespace GM = Framework::GameHandler::Message;

// Gives one finished row: "ab" becomes <font=2><color=FFFFFF>ab</color></font> and a single
// backslash, which ends the row. Pieces can therefore be joined with + to expect several rows.
std::string Piece(const std::string& text, const char* color = "FFFFFF", int font = 2)
{
    return Util::Format("<font=%d><color=%s>", font, color) + text + "</color></font>\\";
}

// A prefix counts only when its line is complete. A name with no blank after it is no whisper, so
// the whole text stays, quote included; a message that itself starts with a quote falls back to
// mode 0 but still takes over the name. A semicolon outside a party is ordinary text in the
// current mode.
TEST(ChatPrefixTest, TheFirstCharacterChoosesTheChannel)
{
    struct Case {
        std::string typed;
        bool inParty;
        // `mode` is the channel of this one line and `tabs` the tab that goes with it, -1 where
        // there is none. The two can differ: "'Bob hi" is sent in mode 3 while its tab is 2, guild
        // chat.
        std::int32_t mode, tabs;
        std::string target, text;
    };
    // Typed in mode 2 with the whisper target "Old".
    const Case cases[] = {
        {"\"Bob hi there", false, 5, -1, "Bob", "hi there"},
        {"\"Bob", false, 0, -1, "Old", "\"Bob"},
        {"\"Bob \"hi", false, 0, -1, "Bob", "\"hi"},
        {";x", false, 2, -1, "Old", ";x"},
        {";x", true, 1, 1, "Old", "x"},
        {"!x", false, 8, 0, "Old", "x"},
        {"#x", false, 2, 2, "Old", "x"},
        {"&x", false, 4, 4, "Old", "x"},
        {"'Bob hi", false, 3, 2, "Bob", "hi"},
        {"'Bob", false, 2, 2, "Old", "'Bob"},
        {"'Bob \"hi", false, 0, 2, "Bob", "\"hi"},
        {"plain", false, 2, -1, "Old", "plain"},
        {"", false, 2, -1, "Old", ""},
    };
    for (const Case& c : cases) {
        const ChatPrefix parsed = ParseChatPrefix(2, "Old", c.typed, c.inParty);
        EXPECT_EQ(parsed.mode, c.mode) << c.typed;
        EXPECT_EQ(parsed.tabs, c.tabs) << c.typed;
        EXPECT_EQ(parsed.target, c.target) << c.typed;
        EXPECT_EQ(parsed.text, c.text) << c.typed;
    }
}

TEST_F(ChatWindowTest, ALongLineIsCutIntoPiecesOfWholeCharactersEachMarkedUp)
{
    // 7 px a byte: 43 letters make 301 px, wider than 300.
    const std::string letters(50, 'a');
    // A piece ends with the letter that carries it past 300 px: 42 letters are 294 px, so the 43rd
    // is still taken and 7 of the 50 are left.
    EXPECT_EQ(FormatChatLine(0, letters), Piece(std::string(43, 'a')) + Piece(std::string(7, 'a')));

    // A three-byte character measures 21 px: fifteen make 315 px; no piece ends inside one.
    std::string hangul;
    for (int i = 0; i < 20; ++i)
        hangul += "\xEA\xB0\x80";
    // Fifteen characters of three bytes are 45 bytes, so the cut falls at byte 45 and the other
    // five characters form the second piece.
    EXPECT_EQ(FormatChatLine(0, hangul), Piece(hangul.substr(0, 45)) + Piece(hangul.substr(45)));

    // A character cut off by the end of the text ends the walk; the empty text gives nothing.
    EXPECT_EQ(FormatChatLine(0, "ab\xEA\xB0"), Piece("ab"));
    // No text means no row at all, not a row of empty markup.
    EXPECT_EQ(FormatChatLine(0, ""), "");
}

TEST_F(ChatWindowTest, ALineOfWordsBreaksBetweenWords)
{
    // 40 letters, a blank and "te" make 301 px: the line ends at the blank, "team up" goes on whole.
    const std::string head(40, 'a');
    EXPECT_EQ(FormatChatLine(0, head + " team up"), Piece(head) + Piece("team up"));
    // The blanks where a line broke are dropped; a word longer than a line is still cut.
    EXPECT_EQ(FormatChatLine(0, head + "   " + std::string(50, 'b')),
              Piece(head) + Piece(std::string(43, 'b')) + Piece(std::string(7, 'b')));
}

TEST_F(ChatWindowTest, EachKindHasItsColourAndKindNineTheWideFont)
{
    // Kind 42 has no colour of its own and comes out like kind 0, white in font 2. Of the kinds
    // listed, 9 alone changes the font.
    const std::vector<std::pair<std::uint32_t, std::string>> expected = {
        {0, Piece("x")}, {5, Piece("x", "FF6060")}, {6, Piece("x", "00FF00")}, {7, Piece("x", "fab600")},
        {8, Piece("x", "FCE750")}, {9, Piece("x", "DE6A0C", 4)}, {10, Piece("x", "1CDB9D")}, {42, Piece("x")},
    };
    for (const auto& [kind, line] : expected)
        EXPECT_EQ(FormatChatLine(kind, "x"), line) << kind;
}

TEST_F(ChatWindowTest, MarkupFromASenderIsEscapedOnceAndAnEscapeIsNeverCut)
{
    // '<' becomes [:GT:] and '>' becomes [:LT:], so a sender's colour tag is shown as text and
    // does not act as markup.
    EXPECT_EQ(FormatChatLine(0, "<color=FF0000>GM"), Piece("[:GT:]color=FF0000[:LT:]GM"));
    EXPECT_EQ(FormatChatLine(0, "[:GT:]b"), Piece("[:GT:]b")) << "escaped already: unchanged";
    // 42 letters (294 px) and an escaped '<' shown as one more letter: the escape stays whole.
    const std::string line = std::string(42, 'a') + "<" + "bc";
    // The six characters of the escape count as one letter of 7 px: 294 + 7 = 301 ends the piece
    // right after it. Counted byte by byte, the cut would fall behind its first bracket.
    EXPECT_EQ(FormatChatLine(0, line), Piece(std::string(42, 'a') + "[:GT:]") + Piece("bc"));
}

// The steps build on one another: a line without a prefix goes to the channel that the lines and
// clicks before it left selected.
TEST_F(ChatWindowTest, TypedLinesGoToTheirChannelsAndTheModeFollows)
{
    ChatWnd* window = OpenChat();
    ASSERT_NE(window, nullptr);
    Type(*window, "\"Bob hi");
    EXPECT_EQ(window->GetMode(), 0);
    EXPECT_EQ(window->GetWhisperTarget(), "Bob");
    Type(*window, "'Ann hey");
    EXPECT_EQ(window->GetMode(), 2) << "a guild whisper leaves guild chat selected";
    EXPECT_TRUE(Checked("btn_guild"));
    Type(*window, "in guild");
    EXPECT_EQ(window->GetMode(), 2);
    // The line goes out as type 8, but the mode returns to 0, so the next plain line is not sent
    // as type 8 again.
    Type(*window, "!all");
    EXPECT_EQ(window->GetMode(), 0);
    EXPECT_TRUE(Checked("btn_normal"));
    // There is no party yet, so the semicolon stays in the text and the line goes out in mode 0.
    Type(*window, ";nobody");
    // Must come before ";team": the same prefix now selects party chat, and "again" then follows
    // in mode 1 without one.
    party.SetState(2);
    Type(*window, ";team");
    EXPECT_EQ(window->GetMode(), 1);
    Type(*window, "again");
    Type(*window, "&officers");
    EXPECT_EQ(window->GetMode(), 4);
    Click(*window, "btn_pcstore");
    Type(*window, "for sale");
    // The store tab has mode 10, yet its line is sent as type 0, the last entry expected below.
    EXPECT_EQ(window->GetMode(), 10);
    EXPECT_THAT(chat.calls, ElementsAre("whisper Bob hi", "guild whisper Ann hey", "guild in guild", "chat 8 all",
                                        "chat 0 ;nobody", "chat 1 team", "chat 1 again", "officer officers",
                                        "chat 0 for sale"));
}

TEST_F(ChatWindowTest, EnterOnAnEmptyLineSendsNothingAndKeepsTheMode)
{
    ChatWnd* window = OpenChat();
    ASSERT_NE(window, nullptr);
    // Leaves the starting mode 0, so that the mode 2 expected below shows the empty lines changed
    // nothing.
    Click(*window, "btn_guild");
    Type(*window, "");
    // A prefix with nothing behind it is as empty as no text.
    Type(*window, "#");
    EXPECT_EQ(window->GetMode(), 2);
    EXPECT_THAT(chat.calls, IsEmpty());
    EXPECT_FALSE(window->IsInputShown()) << "Enter hides the input line";
}

TEST_F(ChatWindowTest, ATypedBackslashIsSentAndShownAsItsEscape)
{
    ChatWnd* window = OpenChat();
    ASSERT_NE(window, nullptr);
    // The typed text is a, one backslash, b. A raw backslash would end a row in the view, hence
    // the escape.
    Type(*window, "a\\b");
    EXPECT_THAT(chat.calls, ElementsAre("chat 0 a[:BS:]b"));
    // Plays the part of the line coming back, since the fake does not store what is sent. It
    // arrives escaped and must not be escaped a second time.
    chat.AddLine(0, "a[:BS:]b");
    window->OnMessage(std::make_unique<GM::Chat::Refresh>().get());
    EXPECT_EQ(window->GetText(), Piece("a[:BS:]b"));
    EXPECT_EQ(Find<Framework::UI::Control::TextBox>("textview")->GetText(), "<font=2><color=FFFFFF>a[:BS:]b</color></font>\\");
}

TEST_F(ChatWindowTest, TheViewShowsTheLinesOfTheSelectedTab)
{
    // Added before the window opens, so opening alone has to show them, without a `Refresh`.
    chat.AddLine(0, "near");
    chat.AddLine(1, "party");
    chat.AddLine(7, "guild news");
    ChatWnd* window = OpenChat();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetText(), Piece("near") + Piece("party", "6495ED") + Piece("guild news", "fab600"));
    // One row a line, none empty between them: the lines stand one line height apart.
    const std::string shown = Find<Framework::UI::Control::TextBox>("textview")->GetText();
    std::vector<std::string> rows;
    // Splits at the backslashes. The last row ends with one too and is counted; two in a row would
    // give an empty string, which the check below rejects.
    for (std::size_t start = 0, end = 0; (end = shown.find('\\', start)) != std::string::npos; start = end + 1)
        rows.push_back(shown.substr(start, end - start));
    EXPECT_EQ(rows.size(), 3u) << shown;
    EXPECT_THAT(rows, testing::Not(testing::Contains(std::string())));
    Click(*window, "btn_guild");
    // Of the three lines, the guild tab keeps just the one of kind 7; the party line is gone.
    EXPECT_EQ(window->GetText(), Piece("guild news", "fab600"));
    EXPECT_TRUE(Checked("btn_guild"));
    EXPECT_FALSE(Checked("btn_normal"));
}

TEST(ChatLineCacheTest, KeepsTheNewestLinesUpToItsLimit)
{
    ChatLineCache cache(2);
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_EQ(cache.Keep(1, "one"), "one");
    cache.Keep(2, "two");
    ASSERT_NE(cache.Find(1), nullptr);
    EXPECT_EQ(*cache.Find(1), "one");
    EXPECT_EQ(cache.Keep(3, "three"), "three");
    EXPECT_EQ(cache.Find(1), nullptr);
    EXPECT_FALSE(cache.Contains(1));
    EXPECT_TRUE(cache.Contains(2));
    EXPECT_EQ(*cache.Find(3), "three");
}

TEST_F(ChatWindowTest, TheFiveHundredAndFirstLineIdEvictsTheOldestFormattedLine)
{
    ChatWnd* window = OpenChat();
    ASSERT_NE(window, nullptr);
    for (int i = 1; i <= 501; ++i) {
        chat.AddLine(0, "line " + std::to_string(i));
        window->OnMessage(std::make_unique<GM::Chat::Refresh>().get());
    }
    EXPECT_FALSE(window->IsCached(1));
    EXPECT_TRUE(window->IsCached(2));
    EXPECT_TRUE(window->IsCached(501));
}

TEST_F(ChatWindowTest, AQuoteInTheEmptyInputFillsInTheLastWhisperPartner)
{
    ChatWnd* window = OpenChat();
    ASSERT_NE(window, nullptr);
    // A false result leaves the quote to the edit, which types it as an ordinary character.
    EXPECT_FALSE(window->OnEvent(Framework::UI::IControl::kEdit, "edit_text", 12, 0)) << "no partner: the quote is typed";
    // Set after opening, so the window has to ask for the partner when the quote comes.
    chat.lastWhisper = "Ann";
    // Puts the window in mode 1 first, to tell two things apart: the quote moves the checked tab
    // to normal but leaves the mode at 1.
    Click(*window, "btn_party");
    EXPECT_TRUE(window->OnEvent(Framework::UI::IControl::kEdit, "edit_text", 12, 0));
    EXPECT_EQ(Find<Framework::UI::Control::Edit>("edit_text")->GetText(), "\"Ann ");
    EXPECT_TRUE(Visible("pan_text"));
    EXPECT_TRUE(Checked("btn_normal"));
    EXPECT_FALSE(Checked("btn_party"));
    EXPECT_EQ(window->GetMode(), 1) << "the prefix decides when the line is sent";
}

TEST_F(ChatWindowTest, TheChatMessagesOpenTheInputAndPrefillWhispers)
{
    ChatWnd* window = OpenChat();
    ASSERT_NE(window, nullptr);
    const std::int32_t edit = Composite("edit_text")->GetId();
    // Drops what opening the window posted, so that the one focus message counted below comes from
    // `EnableInput`.
    kernel.posted.clear();
    EXPECT_TRUE(window->OnMessage(std::make_unique<GM::Chat::EnableInput>().get()));
    EXPECT_TRUE(Visible("pan_text"));
    const auto forced = kernel.PostedOf<Framework::UI::Message::Focus::Force>();
    ASSERT_EQ(forced.size(), 1u);
    EXPECT_EQ(forced[0]->m_nCompositeId, edit);
    // Each prefill replaces the whole input: "'Ann " gives way to "\"Bob " with the next message,
    // and neither is appended.
    EXPECT_TRUE(window->OnMessage(std::make_unique<GM::Chat::GuildWhisperName>("Ann").get()));
    EXPECT_EQ(Find<Framework::UI::Control::Edit>("edit_text")->GetText(), "'Ann ");
    EXPECT_TRUE(window->OnMessage(std::make_unique<GM::Chat::WhisperReceiverName>("Bob").get()));
    EXPECT_EQ(Find<Framework::UI::Control::Edit>("edit_text")->GetText(), "\"Bob ");
    // False means the window does not take this message, unlike the three before it.
    EXPECT_FALSE(window->OnMessage(std::make_unique<GM::Chat::ShowUI>().get()));
}

TEST_F(ChatWindowTest, SeeThroughHidesTabsAndScrollBarAndSurvivesReopening)
{
    ChatWnd* window = OpenChat();
    ASSERT_NE(window, nullptr);
    Click(*window, "btn_resize");
    EXPECT_TRUE(window->IsSeeThrough());
    EXPECT_EQ(chat.windowByte, 1);
    for (const char* hidden : {"btn_normal", "btn_party", "btn_guild", "btn_guildmember", "textview_scroll",
                               "textview_scroll_endbtn"})
        EXPECT_FALSE(Visible(hidden)) << hidden;
    // The top byte of the colour is its alpha: 0 here makes the background fully transparent, 0x40
    // after the second click brings it back.
    EXPECT_EQ(Find<Framework::UI::Control::TextBox>("textview")->GetImage().color, 0x00FFFFFFu);

    Factory().Destroy(ChatWnd::kId);
    // The old pointer is dead after `Destroy`. The new window gets its see-through state from the
    // byte the chat fake kept.
    window = OpenChat();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsSeeThrough());
    EXPECT_TRUE(Checked("btn_resize"));
    EXPECT_FALSE(Visible("btn_party"));
    EXPECT_FALSE(Visible("textview_scroll"));

    Click(*window, "btn_resize");
    EXPECT_EQ(chat.windowByte, 0);
    EXPECT_TRUE(Visible("btn_party"));
    EXPECT_TRUE(Visible("textview_scroll"));
    EXPECT_EQ(Find<Framework::UI::Control::TextBox>("textview")->GetImage().color, 0x40010101u);
}

TEST_F(ChatWindowTest, OfficerChatNeedsTheOfficerRightOfTheOwnGrade)
{
    struct Case {
        bool joined;
        std::uint16_t grade;
        std::uint32_t rights;
        bool allowed;
    };
    // 0x7F has the bits below 0x80 set and is still refused, so just that bit counts. The rights
    // are written to grade 3 in every row, so the row with grade 10 cannot gain from them.
    const Case cases[] = {
        {true, 3, 0x80, true}, {true, 3, 0x7F, false}, {false, 3, 0x80, false}, {true, 10, 0x80, false},
    };
    for (const Case& c : cases) {
        guild.joined = c.joined;
        guild.record.wOwnGrade = c.grade;
        guild.record.stGrades[3].dwRights = c.rights;
        ChatWnd* window = OpenChat();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->IsOfficerChatAllowed(), c.allowed) << c.grade << " " << c.rights;
        EXPECT_EQ(Composite("btn_guildmember")->IsEnabled(), c.allowed) << c.grade << " " << c.rights;
        // Closing the window makes the next row open a new one, which reads the changed guild
        // record from the start.
        Factory().Destroy(ChatWnd::kId);
    }
}

TEST_F(ChatWindowTest, TheStoreTabShowsWhileAStoreIsInUseWhereStoresAreAllowed)
{
    store.allowed = 1;
    store.state = FakeStore::kSell;
    ChatWnd* window = OpenChat();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Visible("btn_pcstore"));
    // The window does not see this change by itself; the `Refresh` makes it look at the store
    // again.
    store.state = FakeStore::kNone;
    window->OnMessage(std::make_unique<GM::Chat::Refresh>().get());
    EXPECT_FALSE(Visible("btn_pcstore"));
}

TEST_F(ChatWindowTest, AMissingControlIsReportedOnceAndItsStepSkipped)
{
    std::vector<std::string> reports;
    // The hook writes to the local `reports`, so it is removed before the test ends. Reports about
    // other controls are passed over.
    Platform::SetDiagnosticHook([&](const char* text) {
        if (std::string(text).find("btn_party") != std::string::npos)
            reports.emplace_back(text);
    });
    shelf.PutScript("UI/Game2/ui_chatwnd.txt", Layout("btn_party"));
    ChatWnd* window = OpenChat();
    ASSERT_NE(window, nullptr);
    // Both clicks have to update the tab buttons, including the missing one, so a report per use
    // would give more than one.
    Click(*window, "btn_guild");
    Click(*window, "btn_normal");
    Platform::SetDiagnosticHook(nullptr);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(window->GetMode(), 0);
}

} // namespace
} // namespace WindowHandlers
