// The quest tree: its lines for the groups and quests it is given, their layout in the lines that
// fit, the expand buttons, the selection and the events of title and quest clicks.

#include <gmock/gmock.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "basic_control_fixture.h"
#include "module/gamehandler/quest.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/ui/control/scroll.h"
#include "module/ui/control/tree.h"

namespace {

using Framework::UI::Rect;
using Framework::UI::Control::Button;
using Framework::UI::Control::QuestEntry;
using Framework::UI::Control::QuestGroupEntry;
using Framework::UI::Control::TreeCtrl;
using Framework::UI::Control::VScroll;
using testing::ElementsAre;
using testing::IsEmpty;

namespace GameHandler = Framework::GameHandler;

// The quest handler: its title entries write their open flags into a map; the selection is set.
class QuestHandler final : public GameHandler::IQuest::IUIHandler {
public:
    // An entry keeps no open flag of its own: both accessors go to the owner's expanded map under
    // the entry's id, which lets a test read what the tree reported. It holds the owner by
    // reference, so it must not outlive the handler.
    class Group final : public GameHandler::IQuest {
    public:
        Group(QuestHandler& owner, std::uint32_t id) : m_Owner(owner), m_dwId(id) {}
        void SetOpen(std::uint8_t open) override { m_Owner.expanded[m_dwId] = open != 0; }
        // The lookup with operator[] adds a false entry for an id not seen before, so a title that
        // was never opened reads as closed.
        std::uint8_t GetOpen() const override { return m_Owner.expanded[m_dwId] ? 1 : 0; }
        void AddStep(const SubQuestInfo&) override {}
        const SubQuestInfo& GetStep(std::uint32_t) const override { return m_Step; }
        std::uint32_t GetStepCount() const override { return 0; }
        std::uint16_t GetIndex() const override { return static_cast<std::uint16_t>(m_dwId); }
        bool HasStep(std::uint16_t) const override { return false; }

    private:
        SubQuestInfo m_Step;
        QuestHandler& m_Owner;
        std::uint32_t m_dwId;
    };

    QuestHandler() { Register(this); }
    ~QuestHandler() override { Unregister(); }
    bool IsShown() const override { return false; }
    void Show() override {}
    void Hide() override {}
    // Returns null for an id that was not passed to Know, which is how a test plays a group the
    // handler has no entry for. The pointer into the map is not const although the method is,
    // hence the mutable map.
    GameHandler::IQuest* FindTitle(std::uint16_t id) const override
    {
        const auto found = groups.find(id);
        return found != groups.end() ? &found->second : nullptr;
    }
    // With selected at -1 the flag is false, and questId still receives the -1.
    void GetSelection(bool& flag, std::int32_t& questId) const override
    {
        flag = selected != -1;
        questId = selected;
    }
    // try_emplace builds the entry in place and leaves one that already exists alone. Map nodes do
    // not move, so pointers from FindTitle survive later calls.
    void Know(std::uint32_t id) { groups.try_emplace(id, *this, id); }

    mutable std::map<std::uint32_t, Group> groups;
    mutable std::map<std::uint32_t, bool> expanded;
    std::int32_t selected = -1;
};

// A tree T of 200 x 150 at (10, 10) with lines of the node height and its scroll bar.
std::vector<std::string> TreeLayout(std::int32_t nodeHeight = 20)
{
    // The title states differ in colour, so a line's text colour tells which of them it was made
    // from. With the default node height of 20 five lines fit, at the tops 25, 45, 65, 85 and 105.
    return {"<window> name w rect 0 0 400 400",
            "<treectrl> id T rect 10 10 200 150 nodeheight " + std::to_string(nodeHeight),
            "  <title> state head color ff0000ff fontIndex 3 text x </title>",
            "  <title> state sub color ff00ff00 fontIndex 2 text x </title>",
            "  <title> state over color ffff0000 fontIndex 4 text x </title>",
            "  <image> key check screen rows.dds index 4 </image>",
            "  <image> key plus screen rows.dds index 6 </image>",
            "  <image> key minus screen rows.dds index 7 </image>",
            "  <vscroll> id T_scroll rect 180 0 20 150 maxvalue 0 buttontick 1",
            "    <button> id T_scroll_upbtn rect 0 0 20 20 </button>",
            "    <button> id T_scroll_downbtn rect 0 130 20 20 </button>",
            "    <panel> id T_scroll_bar rect 0 20 20 10 moveable true </panel>",
            "  </vscroll>",
            "</treectrl>",
            "</window>"};
}

class TreeTest : public BasicControls::BasicControlTest {
protected:
    void SetUp() override
    {
        Build(TreeLayout());
        ASSERT_NE(Tree(), nullptr);
    }
    TreeCtrl* Tree() const { return ControlNamed<TreeCtrl>("T"); }
    VScroll* Scroll() const { return ControlNamed<VScroll>("T_scroll"); }
    // The names of the tree's children but the scroll bar, in order.
    std::vector<std::string> Lines() const
    {
        // Hidden lines are listed too, so this tells which lines exist, whatever is collapsed or
        // scrolled away.
        std::vector<std::string> names;
        for (auto* child : Named("T")->GetChildren()) {
            if (child->GetName() != "T_scroll")
                names.push_back(child->GetName());
        }
        return names;
    }
    // The shown lines as "name top".
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        for (auto* child : Named("T")->GetChildren()) {
            if (child->GetName() != "T_scroll" && child->GetDesc().visible)
                names.push_back(child->GetName() + " " + std::to_string(child->GetDesc().rect.top));
        }
        return names;
    }
    bool Checked(const std::string& name) const { return ControlNamed<Button>(name)->IsChecked(); }
    // Hands the event straight to the tree, without a mouse message. The third argument 1 marks a
    // click; the same call with 0 is refused.
    bool Click(const std::string& name) { return Tree()->OnChildEvent(1, name, 1, 0); }

    QuestHandler quests;
    // The tree gets the address of this vector and writes the expanded flags back into it, so the
    // vector has to stay alive while the tree shows it.
    std::vector<QuestGroupEntry> groups;
};

TEST_F(TreeTest, FlatModeMakesOneTitlePerGroupAndChecksTheFirst)
{
    // The line names start with the id in lower-case hex: 0x1a gives 1a_qtitle. Main is marked
    // expanded and has a quest, yet flat mode makes no line for the quest and no expand button.
    groups = {{"Main", 0x1a, true, {{"q", 5, 8}}}, {"Side", 0x2b, false, {}}, {"Daily", 0x3c, false, {}}};
    Tree()->SetItems(&groups, true);
    EXPECT_THAT(Lines(), ElementsAre("1a_qtitle", "2b_qtitle", "3c_qtitle"));
    EXPECT_TRUE(Checked("1a_qtitle"));
    EXPECT_FALSE(Checked("2b_qtitle"));
    EXPECT_EQ(Text("1a_qtitle").text, "Main");
    EXPECT_EQ(Text("2b_qtitle").color, 0xff0000ffu) << "a flat title reads the head title";
    EXPECT_EQ(Text("1a_qtitle").color, 0xffff0000u) << "the checked one the over title's colour";
}

TEST_F(TreeTest, AnExpandedGroupShowsItsTitleAndQuestsLineByLine)
{
    quests.Know(0x1a);
    // The third value of a quest decides its text here: with 8 the name is shown, with 9 the line
    // reads "?........" instead.
    groups = {{"Main", 0x1a, true, {{"Find", 0x101, 8}, {"Hidden", 0x102, 9}}}};
    Tree()->SetItems(&groups, false);
    EXPECT_EQ(Tree()->GetVisibleLines(), 5);
    EXPECT_THAT(Lines(), ElementsAre("1a_qbtn", "1a_qtitle", "101_quest", "102_quest"));
    // Button and title share the first line at 25, and each quest is one node height further down:
    // 45, then 65.
    EXPECT_THAT(Shown(), ElementsAre("1a_qbtn 25", "1a_qtitle 25", "101_quest 45", "102_quest 65"));
    EXPECT_EQ(Named("1a_qbtn")->GetDesc().rect, (Rect{5, 25, 17, 37}));
    // The line starts at 45 and is 18 high, two less than the node height of 20.
    EXPECT_EQ(Named("101_quest")->GetDesc().rect.bottom, 63);
    EXPECT_EQ(Named("101_quest")->GetDesc().layer, 100);
    EXPECT_TRUE(Checked("1a_qbtn")) << "expanded shows minus";
    EXPECT_EQ(Text("102_quest").text, "?........");
    EXPECT_EQ(Text("101_quest").text, "Find");
    EXPECT_EQ(Text("101_quest").color, 0xff00ff00u);

    // Two clicks of the expand button restore the layout.
    EXPECT_TRUE(Click("1a_qbtn"));
    EXPECT_THAT(Shown(), ElementsAre("1a_qbtn 25", "1a_qtitle 25"));
    // One click changes two places: the flag in the group given to SetItems and, through SetOpen,
    // the handler's entry.
    EXPECT_FALSE(groups[0].expanded);
    EXPECT_FALSE(quests.expanded[0x1a]);
    EXPECT_TRUE(Click("1a_qbtn"));
    EXPECT_THAT(Shown(), ElementsAre("1a_qbtn 25", "1a_qtitle 25", "101_quest 45", "102_quest 65"));
    // Only SetOpen can store a true here, since an id that was never written reads as false.
    EXPECT_TRUE(quests.expanded[0x1a]);
    EXPECT_THAT(events.lines, IsEmpty());
}

TEST_F(TreeTest, AnExpandClickOfAGroupTheHandlerDoesNotKnowChangesNothing)
{
    groups = {{"Main", 0x1a, true, {{"Find", 0x101, 8}}}};
    Tree()->SetItems(&groups, false);
    // The click is taken although FindTitle returns null for 0x1a, but with no entry to tell, the
    // group's flag stays as it was.
    EXPECT_TRUE(Click("1a_qbtn"));
    EXPECT_TRUE(groups[0].expanded);
}

TEST_F(TreeTest, ClicksSelectTheLineAndRaiseTheirEvents)
{
    quests.Know(0x2);
    quests.selected = 0x11;
    groups = {{"One", 0x1, true, {{"a", 0x11, 8}, {"b", 0x12, 10}}}, {"Two", 0x2, false, {{"c", 0x21, 11}}}};
    Tree()->SetItems(&groups, false);
    EXPECT_TRUE(Checked("11_quest")) << "the handler's selection";
    EXPECT_TRUE(Click("12_quest"));
    EXPECT_TRUE(Checked("12_quest"));
    EXPECT_FALSE(Checked("11_quest"));
    // A title click moves the check mark from the quest to the title and also opens the collapsed
    // group, in the vector and in the handler's entry for 0x2.
    EXPECT_TRUE(Click("2_qtitle"));
    EXPECT_TRUE(Checked("2_qtitle"));
    EXPECT_FALSE(Checked("12_quest"));
    EXPECT_TRUE(groups[1].expanded);
    EXPECT_TRUE(quests.expanded[0x2]);
    // Title, two quests, title and one quest make five lines, just what fits, so none is cut off.
    EXPECT_THAT(Shown(), ElementsAre("1_qbtn 25", "1_qtitle 25", "11_quest 45", "12_quest 65", "2_qbtn 85",
                                     "2_qtitle 85", "21_quest 105"));
    // The last number is the id in decimal: quest 0x12 gives 18 after a 9, group 0x2 gives 2 after
    // an 8.
    EXPECT_THAT(events.lines, ElementsAre("5 T 9 18", "5 T 8 2"));
    EXPECT_FALSE(Click("zz"));
    EXPECT_FALSE(Click("1_other"));
    EXPECT_FALSE(Tree()->OnChildEvent(1, "12_quest", 0, 0)) << "only clicks";
}

TEST_F(TreeTest, ScrollingShowsTheLaterLinesAndCollapsingLowersTheMaximum)
{
    quests.Know(0x1);
    groups = {{"One", 0x1, true, {{"a", 0x11, 8}, {"b", 0x12, 8}, {"c", 0x13, 8}, {"d", 0x14, 8}, {"e", 0x15, 8},
                                  {"f", 0x16, 8}}}};
    Tree()->SetItems(&groups, false);
    // One title and six quests are seven lines; five fit, so two are hidden and the scroll bar's
    // maximum is 2.
    EXPECT_EQ(Tree()->GetHiddenLines(), 2);
    EXPECT_EQ(Scroll()->GetMax(), 2);
    // The test sets the bar and then passes the tree the event with the same position itself.
    Scroll()->SetPos(2);
    EXPECT_TRUE(Tree()->OnChildEvent(4, "T_scroll", 6, 2));
    // At the maximum the last quest is shown.
    EXPECT_THAT(Shown(), ElementsAre("12_quest 25", "13_quest 45", "14_quest 65", "15_quest 85", "16_quest 105"));
    Scroll()->SetPos(1);
    EXPECT_TRUE(Tree()->OnChildEvent(4, "T_scroll", 6, 1));
    // Position 1 skips just the title's line, and the expand button goes with it.
    EXPECT_THAT(Shown(), ElementsAre("11_quest 25", "12_quest 45", "13_quest 65", "14_quest 85", "15_quest 105"));
    Scroll()->SetPos(0);
    EXPECT_TRUE(Click("1_qbtn"));
    EXPECT_EQ(Tree()->GetHiddenLines(), 0);
    EXPECT_EQ(Scroll()->GetMax(), 0);
}

TEST_F(TreeTest, LinesWithoutIdOrTextAreNotMadeAndClearingKeepsTheScrollBar)
{
    // Titles and quests are judged one by one. The group without text and the group with id 0 get
    // no title, yet a and c get their lines; b has id 0 and 0x13 has no text, so two lines remain.
    groups = {{"", 0x1, true, {{"a", 0x11, 8}}}, {"Zero", 0, true, {{"b", 0, 8}, {"", 0x13, 8}, {"c", 0x14, 8}}}};
    Tree()->SetItems(&groups, false);
    EXPECT_THAT(Lines(), ElementsAre("11_quest", "14_quest"));
    EXPECT_EQ(Tree()->GetLinesCreated(), 2);
    Tree()->SetItems(nullptr, false);
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_NE(window->FindByName("T_scroll"), nullptr);
    EXPECT_EQ(Tree()->GetLinesCreated(), 0);
}

// A group whose title line is not made (no text, or id 0) still has its quest lines laid out in
// its place: under the group before, above the next, and within the scroll range.
TEST_F(TreeTest, TheQuestsOfAGroupWithoutATitleLineAreLaidOutInTheirPlace)
{
    quests.Know(0x2);
    // Four quests, a title and a quest are six lines, one more than fits. At position 0 21_quest
    // is left out, at position 1 11_quest.
    groups = {{"", 0x1, true, {{"a", 0x11, 8}, {"b", 0x12, 8}, {"c", 0x13, 8}, {"d", 0x14, 8}}},
              {"Two", 0x2, true, {{"e", 0x21, 8}}}};
    Tree()->SetItems(&groups, false);
    EXPECT_THAT(Lines(), ElementsAre("11_quest", "12_quest", "13_quest", "14_quest", "2_qbtn", "2_qtitle", "21_quest"));
    EXPECT_THAT(Shown(), ElementsAre("11_quest 25", "12_quest 45", "13_quest 65", "14_quest 85", "2_qbtn 105", "2_qtitle 105"));
    EXPECT_EQ(Tree()->GetHiddenLines(), 1);
    EXPECT_EQ(Scroll()->GetMax(), 1);
    Scroll()->SetPos(1);
    EXPECT_TRUE(Tree()->OnChildEvent(4, "T_scroll", 6, 1));
    EXPECT_THAT(Shown(), ElementsAre("12_quest 25", "13_quest 45", "14_quest 65", "2_qbtn 85", "2_qtitle 85", "21_quest 105"));

    // Collapsed, such a group's quests are hidden like any other's.
    Scroll()->SetPos(0);
    // A group without a title line takes up no line at all while collapsed, so Two starts at the
    // top, 25.
    groups = {{"Zero", 0, false, {{"a", 0x11, 8}}}, {"Two", 0x2, true, {{"e", 0x21, 8}}}};
    Tree()->SetItems(&groups, false);
    EXPECT_THAT(Shown(), ElementsAre("2_qbtn 25", "2_qtitle 25", "21_quest 45"));
    EXPECT_EQ(Tree()->GetHiddenLines(), 0);
}

TEST_F(TreeTest, ANodeHeightOfZeroGivesNoVisibleLines)
{
    // Replaces the tree from SetUp. A height of 0 cannot be divided by, and the tree answers with
    // no visible lines, which leaves the one title hidden.
    Build(TreeLayout(0));
    ASSERT_NE(Tree(), nullptr);
    EXPECT_EQ(Tree()->GetVisibleLines(), 0);
    groups = {{"One", 0x1, true, {}}};
    Tree()->SetItems(&groups, true);
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_EQ(Tree()->GetHiddenLines(), 1);
}

} // namespace
