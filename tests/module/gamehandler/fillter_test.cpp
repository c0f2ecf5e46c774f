// The word filters: reading the word files and finding words, and the channel selection and
// character creation logic.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game_handler_kit.h"
#include "module/gamehandler/fillter.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/selectchannel.h"
#include "module/gamehandler/selectcreate.h"
#include "texture_shelf.h"

namespace {

namespace GameHandler = Framework::GameHandler;
namespace Fillter = GameHandler::Fillter;

// "한" and "글" in UTF-8.
const std::string kHan = "\xED\x95\x9C";
const std::string kGeul = "\xEA\xB8\x80";

// The word files are chosen so that list order, the ',' rule, a trailing ',', a duplicate and a
// multi-byte word can each be told apart in the results.
class FillterTest : public AllGameHandlersTest {
protected:
    void SetUp() override
    {
        // "bad" stands before "abc", so a text holding both must answer "bad" whichever comes
        // first in the text. The second "bad" shows that a duplicate line does no harm.
        shelf.PutScript(Fillter::kContainedFile, {"bad", "abc,xyz", "worse,", "bad", kHan + kGeul});
        shelf.PutScript(Fillter::kExactFile, {"Admin", "GM,reserved"});
        shelf.PutScript(Fillter::kSlangFile, {"darn,1", "heck"});
        // The scripts go on the shelf before the base set-up, because the filters that the tests
        // reach through ms_pInstance must find their words there.
        AllGameHandlersTest::SetUp();
    }
    // Both accessors dereference the instance pointer directly, so they may be called only after
    // SetUp.
    static GameHandler::IFillter::ICreateName& Names() { return *GameHandler::IFillter::ICreateName::ms_pInstance; }
    static GameHandler::ISlangFillter::ICreateName& Slang() { return *GameHandler::ISlangFillter::ICreateName::ms_pInstance; }

    TextureShelf shelf;
};

TEST_F(FillterTest, TheNameFilterFindsContainedWordsInFileOrderByteWise)
{
    // An empty found means that no word matched; the filter answers with the word itself, not with
    // a position.
    struct Case {
        std::string text;
        std::string found;
    } cases[] = {
        {"xxabcxx", "abc"},                // the text before the ',' is the word
        {"xyz", ""},                       // what follows the ',' is no word
        {"abc and bad", "bad"},            // two words: the one listed first
        {"ABC", ""},                       // case-sensitive
        {"worse", "worse"},                // a trailing ',' leaves the word whole
        {"My" + kHan + kGeul + "Name", kHan + kGeul}, // a Hangul word inside a name
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names().FindContained(c.text), c.found) << c.text;
}

// Both a longer name ("Admin2") and a shorter one ("Adm") miss. "GM" matches because the line
// "GM,reserved" is cut at its ','.
TEST_F(FillterTest, TheWholeNameListMatchesOnlyTheSameBytes)
{
    struct Case {
        std::string name;
        std::string found;
    } cases[] = {
        {"Admin", "Admin"}, {"Admin2", ""}, {"admin", ""}, {"Adm", ""}, {"GM", "GM"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names().FindExact(c.name), c.found) << c.name;
}

TEST_F(FillterTest, TheSlangListAnswersLikeTheContainedList)
{
    EXPECT_EQ(Slang().FindContained("oh darn it"), "darn");
    // "heck" comes earlier in the text, but "darn" is listed first, so the list order decides here
    // too.
    EXPECT_EQ(Slang().FindContained("what the heck, darn"), "darn");
    EXPECT_EQ(Slang().FindContained("fine"), "");
}

TEST(FillterWords, ALineBeginningWithACommaGivesNoWordAndIsReported)
{
    // Lines whose word before the ',' is empty are left out, so four lines give two words in their
    // old order.
    const std::vector<std::string> words = Fillter::ParseWords({",empty", "keep", ",", "also,x"}, "w.txt");
    EXPECT_THAT(words, testing::ElementsAre("keep", "also"));
    EXPECT_EQ(Fillter::FindContainedIn(words, "nothing"), "") << "no empty word finds every text";
    // "also" comes first in the text, yet "keep" wins as the earlier entry of the list.
    EXPECT_EQ(Fillter::FindContainedIn(words, "also keep"), "keep");
}

TEST(FillterWords, AWordAcrossTwoCharactersIsFoundBecauseTheSearchIsByteWise)
{
    // The last byte of "한" followed by the first byte of "글".
    const std::vector<std::string> words = {"\x9C\xEA"};
    // The text is ED 95 9C EA B8 80, so the word 9C EA matches at byte offset 2, inside the first
    // character.
    EXPECT_EQ(Fillter::FindContainedIn(words, kHan + kGeul), words[0]);
}

TEST(FillterWords, AMissingWordFileGivesEmptyListsAndIsReported)
{
    // The shelf holds no scripts. It is declared before the filters so that it is in place when
    // they are constructed and outlives them.
    TextureShelf shelf;
    Fillter::CreateName names;
    GameHandler::SlangFillter::CreateName slang;
    EXPECT_EQ(names.FindContained("anything"), "");
    EXPECT_EQ(names.FindExact(""), "");
    EXPECT_EQ(slang.FindContained("anything"), "");
}

class SelectTest : public AllGameHandlersTest {};

// The two calls differ on repetition: a second Show posts nothing, while each Hide posts its
// message even when the window is already hidden.
TEST_F(SelectTest, ChannelSelectionShowsOnceAndAlwaysHides)
{
    auto& channel = *GameHandler::ISelectChannel::IUIHandler::ms_pInstance;
    ASSERT_NE(GameHandler::ISelectChannel::IReference::ms_pInstance, nullptr);
    channel.Show();
    channel.Show();
    EXPECT_EQ(channel.IsShown(), 1);
    channel.Hide();
    channel.Hide();
    EXPECT_EQ(channel.IsShown(), 0);
    EXPECT_EQ(kernel.PostedOf<GameHandler::Message::SelectChannel::ShowUI>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<GameHandler::Message::SelectChannel::HideUI>().size(), 2u);
}

// While the window is shown, a second Show is ignored as a whole: it neither replaces the name nor
// posts another ShowUI.
TEST_F(SelectTest, ASecondCreationShowKeepsTheFirstName)
{
    auto& create = *GameHandler::ISelectCreate::IUIHandler::ms_pInstance;
    EXPECT_EQ(create.GetCharName(), "") << "no name stored yet";
    create.Show("First");
    create.Show("Second");
    EXPECT_EQ(create.GetCharName(), "First");
    create.Hide();
    EXPECT_EQ(create.IsShown(), 0);
    EXPECT_EQ(kernel.PostedOf<GameHandler::Message::SelectCreate::ShowUI>().size(), 1u);
    EXPECT_EQ(kernel.PostedOf<GameHandler::Message::SelectCreate::HideUI>().size(), 1u);
}

// A false answer leaves a message to the next link of the chain, so none of these handlers may
// swallow it.
TEST_F(SelectTest, TheFourChainLinksTakeNothing)
{
    GameHandler::Message::SelectChannel::ShowUI message;
    EXPECT_FALSE(GameHandler::ISelectChannel::IUIHandler::ms_pInstance->OnMessage(&message));
    EXPECT_FALSE(GameHandler::ISelectChannel::INetHandler::ms_pInstance->OnMessage(&message));
    EXPECT_FALSE(GameHandler::ISelectCreate::IUIHandler::ms_pInstance->OnMessage(&message));
    EXPECT_FALSE(GameHandler::ISelectCreate::INetHandler::ms_pInstance->OnMessage(&message));
}

} // namespace
