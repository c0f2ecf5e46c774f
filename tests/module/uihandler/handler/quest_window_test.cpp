// The quest window: the tree of the quests in progress with their step states, the journal and
// finished texts with their tags, the tabs, the finished list of one entry per title, and the
// selection the quest handler keeps.

#include <gmock/gmock.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "module/driverkernel/table/stringrep.h"
#include "module/gamehandler/guild.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/quest.h"
#include "module/gamehandler/quest/provider.h"
#include "module/modelcenter/model2/actor/info/dress.h"
#include "module/ui/control/button.h"
#include "module/ui/control/textbox.h"
#include "module/uihandler/handler/common/questwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "player_stub.h"
#include "share/logicobject/creature/pc/provider.h"
#include "window_handlers_fixture.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::GameHandler::IQuest;
using Framework::UI::IControl;
using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Framework::UIHandler::Handler::Common::QuestWnd;
using testing::ElementsAre;
using testing::IsEmpty;

// Texts "<type>:<category>:<code>" unless the test gives one; an empty given text is no text.
class QuestTexts final : public Framework::DriverKernel::Table::IStringRep {
public:
    // Registers itself as the text table on construction and leaves on destruction, so a test
    // needs no more than a member of this type.
    QuestTexts() { Register(this); }
    ~QuestTexts() override { Unregister(); }
    std::uint16_t GetCount(Framework::DriverKernel::Table::TextType, std::uint16_t) override { return 0; }
    std::string GetTextWithReplacements(Framework::DriverKernel::Table::TextType, Framework::DriverKernel::Table::TextId,
                                const Replacements&) override
    {
        return {};
    }
    // The result refers to one shared buffer, so a second call overwrites the text of the first. A
    // caller that needs two texts must copy the first before asking again.
    const std::string& GetText(Framework::DriverKernel::Table::TextType type, Framework::DriverKernel::Table::TextId id) override
    {
        const auto found = given.find({type, id});
        // The id holds the category in its upper 16 bits and the code in its lower 16. Type 1 with
        // id 104 << 16 | 2 therefore reads "1:104:2", which lets a test see which key was asked
        // for.
        m_Text = found != given.end() ? found->second : Util::Format("%d:%u:%u", type, id >> 16, id & 0xFFFF);
        return m_Text;
    }
    void Reload() override {}

    // Keyed by type and packed id, the same pair that GetText receives.
    std::map<std::pair<std::int32_t, std::uint32_t>, std::string> given;

private:
    std::string m_Text;
};

// Title of a quest: its number rounded down to hundreds; text codes 2 (title), 3 (journal) and 4
// (finished, 0 for the quests in `unfinished`).
class FakeTree final : public IQuest::IQuestTreeInfo {
public:
    FakeTree() { Register(this); }
    ~FakeTree() override { Unregister(); }
    // Integer division drops the last two digits: 104 gives 100, 202 gives 200, and a title such
    // as 100 gives itself.
    std::uint16_t GetParent(std::uint16_t quest) const override { return static_cast<std::uint16_t>(quest / 100 * 100); }
    std::uint16_t GetCurrentQuest(std::uint16_t) const override { return 0; }
    std::vector<std::uint16_t> GetPrevQuests(std::uint16_t) const override { return {}; }
    std::vector<std::uint16_t> GetNextQuests(std::uint16_t) const override { return {}; }
    // Widened before the shift, as a quest number of 32768 or more would overflow a signed int.
    // The shift binds tighter than the |, so 104 gives category 104 with code 2.
    std::uint32_t GetTextKey2(std::uint16_t quest) const override { return static_cast<std::uint32_t>(quest) << 16 | 2; }
    std::uint32_t GetTextKey3(std::uint16_t quest) const override { return static_cast<std::uint32_t>(quest) << 16 | 3; }
    std::uint32_t GetTextKey4(std::uint16_t quest) const override
    {
        // An unfinished quest keeps its category and gets code 0. The key as a whole is then not
        // zero, so a caller has to look at the lower half.
        return static_cast<std::uint32_t>(quest) << 16 | (unfinished.count(quest) != 0 ? 0 : 4);
    }
    IQuest::Progress GetProgress(std::uint16_t quest) const override { return {quest, {}, 0}; }

    std::set<std::uint16_t> unfinished;
};

// Stands in for the quest handler and logs the calls that change something. Reading the selection
// is not logged, so an empty log proves that the window did not write.
class FakeQuestUI final : public IQuest::IUIHandler {
public:
    FakeQuestUI() { Register(this); }
    ~FakeQuestUI() override { Unregister(); }

    bool IsShown() const override { return shown; }
    // Show and Hide just log; a test that needs another state sets `shown` itself.
    void Show() override { calls.push_back("show"); }
    void Hide() override { calls.push_back("hide"); }
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(titles.size()); }
    // The entries stay owned by `titles`; an index past the end gives null.
    IQuest* GetAt(std::uint32_t index) const override { return index < titles.size() ? titles[index].get() : nullptr; }
    void SetSelection(bool stepChosen, std::int32_t id) override
    {
        flag = stepChosen;
        selected = id;
        calls.push_back(Util::Format("select %d %d", stepChosen ? 1 : 0, id));
    }
    void GetSelection(bool& stepChosen, std::int32_t& id) const override
    {
        stepChosen = flag;
        id = selected;
    }
    // Logged without removing the title, so the list looks the same after a give-up.
    void CancelQuest(std::uint16_t title) override { calls.push_back("cancel " + std::to_string(title)); }
    // Restarts the walk from the front, so a caller begins here and then uses NextDoneQuest until
    // it returns 0.
    std::uint16_t FirstDoneQuest() override
    {
        m_nDone = 0;
        return NextDoneQuest();
    }
    // Zero marks the end, so 0 cannot be used as a quest number in `done`.
    std::uint16_t NextDoneQuest() override { return m_nDone < done.size() ? done[m_nDone++] : 0; }

    // A title with steps of the given states; step i is title + i + 1 with counts i, i + 1, ...
    void AddEntry(std::uint16_t title, const std::vector<std::uint32_t>& states)
    {
        auto entry = std::make_unique<Framework::GameHandler::Quest::Provider>(title);
        for (std::size_t i = 0; i < states.size(); ++i) {
            IQuest::SubQuestInfo step;
            step.wQuest = static_cast<std::uint16_t>(title + i + 1);
            step.dwState = states[i];
            for (std::uint8_t c = 0; c < IQuest::kCounters; ++c)
                step.byCounter[c] = static_cast<std::uint8_t>(i + c);
            entry->AddStep(step);
        }
        titles.push_back(std::move(entry));
    }

    std::vector<std::unique_ptr<Framework::GameHandler::Quest::Provider>> titles;
    std::vector<std::uint16_t> done;
    bool flag = false;
    // Stands for no selection; a quest number is never negative.
    std::int32_t selected = -1;
    bool shown = true;
    std::vector<std::string> calls;

private:
    std::size_t m_nDone = 0;
};

// The joined flag and the record are set apart, so a test can leave a guild name in the record
// while the player is in no guild and see which of them the window goes by.
class FakeGuildName final : public Framework::GameHandler::IGuild::IUIHandler {
public:
    FakeGuildName() { Register(this); }
    ~FakeGuildName() override { Unregister(); }
    bool IsShown() const override { return false; }
    void Show() override {}
    void Hide() override {}
    bool IsJoined() const override { return joined; }
    Framework::GameHandler::IGuild::GuildRecord GetRecord() const override { return record; }

    bool joined = false;
    Framework::GameHandler::IGuild::GuildRecord record;
};

class QuestWindowTest : public WindowHandlersTest {
protected:
    QuestWindowTest()
    {
        // The scroll bar is nested in the tree and its parts in the scroll bar, so these lines
        // must keep their order, with the closing tags last.
        std::vector<std::string> lines = {"<window> name quest rect 0 0 400 400 </window>",
                                          "<treectrl> id quest_tree rect 10 10 200 300 nodeheight 20",
                                          "  <vscroll> id quest_tree_scroll rect 180 0 20 300",
                                          "    <button> id quest_tree_scroll_upbtn rect 0 0 20 20 </button>",
                                          "    <button> id quest_tree_scroll_downbtn rect 0 280 20 20 </button>",
                                          "    <panel> id quest_tree_scroll_bar rect 0 20 20 10 </panel>",
                                          "  </vscroll> </treectrl>",
                                          "<textbox> id textbox rect 220 10 170 300 </textbox>"};
        // All five share one rectangle. That does no harm, as the tests send events by name and
        // never by position.
        for (const char* button : {"btn_cancel", "btn_exit", "tab_quest_1", "tab_quest_2", "tab_quest_3"})
            lines.push_back(Util::Format("<button> id %s rect 0 350 40 16 </button>", button));
        shelf.PutScript("UI/Game2/ui_quest.txt", lines);
        // Title 100: steps 101 completed, 102 finished, 103 not yet open, 104 in progress.
        quests.AddEntry(100, {IQuest::kPassed, IQuest::kMarked, IQuest::kAhead, IQuest::kInProgress});
        quests.AddEntry(200, {IQuest::kInProgress});
    }

    // Opens the window by its message, as the game does, instead of constructing it. Null when no
    // quest window was registered, so a test asserts on the result before using it.
    QuestWnd* Open()
    {
        Offer(new GM::Quest::ShowUI());
        return dynamic_cast<QuestWnd*>(Registry().Find(QuestWnd::kId));
    }
    std::string Journal(const QuestWnd& wnd)
    {
        auto* textbox = FindControl<Framework::UI::Control::TextBox>(wnd, "textbox");
        // A marker that no test text uses, so a missing text box is not mistaken for an empty
        // journal.
        return textbox != nullptr ? textbox->GetText() : "<none>";
    }
    static bool Visible(const QuestWnd& wnd, const std::string& name)
    {
        Framework::UI::IControl::IComposite* composite = FindComposite(wnd, name);
        return composite != nullptr && composite->GetDesc().visible;
    }
    static bool Enabled(const QuestWnd& wnd, const std::string& name)
    {
        Framework::UI::IControl::IComposite* composite = FindComposite(wnd, name);
        return composite != nullptr && composite->IsEnabled();
    }
    // Returns all three states together, so one comparison shows both which tab is checked and
    // that the others are not.
    std::vector<bool> Tabs(const QuestWnd& wnd)
    {
        std::vector<bool> checked;
        for (const char* tab : {"tab_quest_1", "tab_quest_2", "tab_quest_3"}) {
            auto* button = FindControl<Framework::UI::Control::Button>(wnd, tab);
            checked.push_back(button != nullptr && button->IsChecked());
        }
        return checked;
    }
    static bool Click(QuestWnd& wnd, const std::string& name) { return wnd.OnEvent(IControl::kButton, name, 1, 0); }
    // Sends what the tree would send for a chosen line: subtype 9 for a step and 8 for a title.
    // The id is the quest number.
    static bool Choose(QuestWnd& wnd, std::int32_t subtype, std::int32_t id)
    {
        return wnd.OnEvent(IControl::kTreeCtrl, "quest_tree", subtype, id);
    }
    static std::vector<std::string> Titles(const QuestWnd& wnd)
    {
        std::vector<std::string> titles;
        // Text and id are joined because they can differ: on the finished tab the text comes from
        // the title while the id is that of a finished quest.
        for (const auto& group : wnd.GetEntries())
            titles.push_back(group.text + "#" + std::to_string(group.groupId));
        return titles;
    }

    QuestTexts texts;
    FakeTree tree;
    FakeQuestUI quests;
    FakeGuildName guild;
    StubPlayer player;
};

TEST_F(QuestWindowTest, TheTreeShowsTheTitlesAndTheirStepsByState)
{
    QuestWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetTab(), QuestWnd::kInProgressTab);
    EXPECT_EQ(Tabs(*wnd), (std::vector<bool>{true, false, false}));
    ASSERT_EQ(wnd->GetEntries().size(), 2u);
    const auto& title = wnd->GetEntries()[0];
    // Type 1, category 100, code 2: the key from GetTextKey2 for the title.
    EXPECT_EQ(title.text, "1:100:2");
    EXPECT_EQ(title.groupId, 100u);
    std::vector<std::string> steps;
    for (const auto& step : title.quests)
        steps.push_back(step.text + "#" + std::to_string(step.questId) + "#" + std::to_string(step.titleState));
    // The states give 11 for completed, 10 for finished, 9 for not yet open and 8 for in progress.
    // The second text is "1:102:2" followed directly by "0:30:28", the addition that a finished
    // step gets.
    EXPECT_THAT(steps, ElementsAre("1:101:2#101#11", "1:102:20:30:28#102#10", "1:103:2#103#9", "1:104:2#104#8"));
    // The line is named after the quest number in hexadecimal: 104 is 0x68.
    EXPECT_NE(FindComposite(*wnd, "68_quest"), nullptr) << "the tree made the line of step 104";
    EXPECT_EQ(Journal(*wnd), "");
    EXPECT_TRUE(Visible(*wnd, "btn_cancel")) << "no step was chosen";
    EXPECT_FALSE(Enabled(*wnd, "btn_cancel")) << "nor a quest to give up";
}

TEST_F(QuestWindowTest, AChosenStepShowsItsJournalWithCountsAndThePlayer)
{
    // The journal key of step 104 as GetTextKey3 builds it. The tags are filled in by the window,
    // not by the text table.
    texts.given[{1, 104u << 16 | 3}] = "<COUNT1> of <COUNT3> for <NAME>, <CLASS> <LEVEL> of <GUILDNAME>";
    texts.given[{0, 130u << 16 | 40}] = "Swordman";
    Framework::Creature::PC::Factory pcs;
    Framework::Creature::IPC* me = pcs.Create(1, nullptr);
    me->SetName("Me");
    player.pc = me;
    guild.joined = true;
    guild.record.strName = "<Wolves>";
    QuestWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);

    EXPECT_TRUE(Choose(*wnd, 9, 104));
    // Brackets in a guild name would be read as markup, so the window escapes them. Using the same
    // function keeps this test independent of the replacement it chooses.
    const std::string wolves = Framework::ModelCenter::Model2::Actor::Info::EscapeName("<Wolves>");
    // The tags count from zero: step 104 has counters 3, 4, 5, 6, so COUNT1 is 4 and COUNT3 is 6.
    // The level 0 is that of a newly made character.
    EXPECT_EQ(Journal(*wnd), "4 of 6 for Me, Swordman 0 of " + wolves);
    // A single step cannot be given up, so the button goes away while one is chosen.
    EXPECT_FALSE(Visible(*wnd, "btn_cancel"));
    EXPECT_EQ(wnd->GetSelected(), 104);

    // Without a guild the guild name is empty; without a player the sample texts stand in.
    guild.joined = false;
    // Calls the text function directly, so the change shows without choosing the step again. The
    // record still holds the name; the joined flag alone empties it.
    EXPECT_EQ(wnd->JournalText(104), "4 of 6 for Me, Swordman 0 of ");
    player.pc = nullptr;
    // The counts still come from the quest, while name, class, level and guild are samples. The
    // guild has its sample even though `joined` is false, so the missing player decides before the
    // guild is asked.
    EXPECT_EQ(wnd->JournalText(104), "4 of 6 for 모험가, 전사 10 of 모험가 길드");
    // Given back after player.pc was cleared, so the stub does not point at a released character.
    pcs.Release(1, me);

    // A step not yet open, and a quest that is no step, show nothing.
    EXPECT_TRUE(Choose(*wnd, 9, 103));
    EXPECT_EQ(Journal(*wnd), "");
    // Quest 999 is in no entry, so there is neither a state nor counters to build a text from.
    EXPECT_EQ(wnd->JournalText(999), "");

    // A title empties the text and offers its give-up, which asks first: a no keeps the quest, a
    // yes gives it up.
    EXPECT_TRUE(Choose(*wnd, 8, 100));
    EXPECT_EQ(Journal(*wnd), "");
    EXPECT_TRUE(Visible(*wnd, "btn_cancel"));
    EXPECT_TRUE(Enabled(*wnd, "btn_cancel"));
    EXPECT_TRUE(Click(*wnd, "btn_cancel"));
    // The click on the give-up button added nothing: it just asks. A first number of 1 means a
    // step was chosen and 0 a title.
    EXPECT_THAT(quests.calls, ElementsAre("select 1 104", "select 1 103", "select 0 100"));
    // The answer comes back with an 8-bit sub code, so the box's number is cut to its low byte to
    // match.
    constexpr std::uint8_t kQuestion = QuestWnd::kGiveUpBox & 0xFF;
    EXPECT_FALSE(wnd->OnModalResult(QuestWnd::kId + 1, kQuestion, 1, "")) << "another window's box";
    // A no is still this window's answer and is taken, though the log stays as it was.
    EXPECT_TRUE(wnd->OnModalResult(QuestWnd::kId, kQuestion, 0, ""));
    EXPECT_THAT(quests.calls, ElementsAre("select 1 104", "select 1 103", "select 0 100"));
    EXPECT_TRUE(wnd->OnModalResult(QuestWnd::kId, kQuestion, 1, ""));
    // The box carries no quest number; the 100 comes from the title chosen before the question.
    EXPECT_THAT(quests.calls, ElementsAre("select 1 104", "select 1 103", "select 0 100", "cancel 100"));
    // Neither a step nor a title line was chosen, so the event is left to others.
    EXPECT_FALSE(wnd->OnEvent(IControl::kTreeCtrl, "quest_tree", 1, 100));
}

TEST_F(QuestWindowTest, TheKeptSelectionComesBackWithTheWindow)
{
    texts.given[{1, 102u << 16 | 3}] = "Step two";
    // Set before the window opens, because it reads the kept selection while filling its lists.
    quests.flag = true;
    quests.selected = 102;
    QuestWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetSelected(), 102);
    // Step 102 is finished but its title is still in progress, so the journal is shown. Of the
    // step states tested, not yet open is the one that hides the text.
    EXPECT_EQ(Journal(*wnd), "Step two");
    EXPECT_FALSE(Visible(*wnd, "btn_cancel"));

    // A selection the list no longer holds: no text; the give-up sends nothing for it.
    quests.selected = -1;
    // The temporary pointer lives until the end of the whole expression, so the message is valid
    // during the call and gone after it.
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Quest::RefreshAll>().get()));
    EXPECT_EQ(Journal(*wnd), "");
    EXPECT_TRUE(Click(*wnd, "btn_cancel"));
    // Restoring a selection and refreshing do not write it back to the handler, and the give-up
    // click, though taken, finds no title to cancel.
    EXPECT_THAT(quests.calls, IsEmpty());
}

// The return value here runs against expectation: true when the clicked tab is already selected,
// false when the click switches tabs. A false therefore does not mean that nothing happened.
TEST_F(QuestWindowTest, TheSelectedTabIsTakenAnotherSwitches)
{
    QuestWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // Filled after the window has opened; it still appears below because the finished list is read
    // when its tab is chosen.
    quests.done = {201};
    EXPECT_TRUE(Click(*wnd, "tab_quest_1"));
    EXPECT_EQ(wnd->GetEntries().size(), 2u);
    EXPECT_FALSE(Click(*wnd, "tab_quest_2"));
    EXPECT_EQ(Tabs(*wnd), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(wnd->GetEntries().size(), 2u) << "tab 2 keeps the lists";
    EXPECT_TRUE(Click(*wnd, "tab_quest_2"));
    EXPECT_FALSE(Click(*wnd, "tab_quest_3"));
    EXPECT_EQ(Tabs(*wnd), (std::vector<bool>{false, false, true}));
    // The text belongs to title 200, found through GetParent(201), while the id stays that of the
    // finished quest.
    EXPECT_THAT(Titles(*wnd), ElementsAre("1:200:2#201"));
    EXPECT_FALSE(Click(*wnd, "tab_quest_1"));
    // Back on the first tab the list is built again from the two titles in progress.
    EXPECT_EQ(wnd->GetEntries().size(), 2u);
    EXPECT_FALSE(Click(*wnd, "btn_other"));
    EXPECT_TRUE(Click(*wnd, "btn_exit"));
    EXPECT_TRUE(wnd->OnClose());
    quests.shown = false;
    EXPECT_FALSE(wnd->OnClose());
    // One from btn_exit and one from the first OnClose. The second OnClose found the window not
    // shown and did nothing.
    EXPECT_THAT(quests.calls, ElementsAre("hide", "hide"));
    EXPECT_FALSE(wnd->OnMessage(std::make_unique<GM::Quest::ShowUI>().get()));
}

// Quests 201 and 202 share title 200. The entry keeps the place it got from 201 but takes the id
// of 202, so the list reads 200 and then 300 although 301 came in between.
TEST_F(QuestWindowTest, TheFinishedListHoldsOneEntryPerTitleWithItsLatestQuest)
{
    texts.given[{1, 202u << 16 | 4}] = "Done <NAME>";
    quests.done = {201, 301, 202};
    QuestWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    Click(*wnd, "tab_quest_3");
    EXPECT_THAT(Titles(*wnd), ElementsAre("1:200:2#202", "1:300:2#301"));
    EXPECT_EQ(wnd->GetSelected(), 202) << "the first entry, carrying its later quest";
    // No player was set in this test, so the name tag is filled with the sample text.
    EXPECT_EQ(Journal(*wnd), "Done 모험가");
    EXPECT_FALSE(Visible(*wnd, "btn_cancel"));

    // Choosing on this tab shows the finished text and changes nothing else.
    tree.unfinished = {301};
    EXPECT_TRUE(Choose(*wnd, 8, 301));
    EXPECT_EQ(Journal(*wnd), "");
    // The selection stays at the first entry, and nothing is sent to the handler, unlike a choice
    // on the first tab.
    EXPECT_EQ(wnd->GetSelected(), 202);
    EXPECT_THAT(quests.calls, IsEmpty());

    // None finished: an empty tree and text on the refresh.
    quests.done.clear();
    // The refresh rebuilds the list of the tab now open. With nothing finished there is no first
    // entry to select, so the earlier journal text must be cleared rather than left standing.
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Quest::RefreshAll>().get()));
    EXPECT_THAT(wnd->GetEntries(), IsEmpty());
    EXPECT_EQ(Journal(*wnd), "");
}

} // namespace
} // namespace WindowHandlers
