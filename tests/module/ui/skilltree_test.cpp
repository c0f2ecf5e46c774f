// The skill tree: its nodes for the skills it is given, the lines from prerequisites in their
// active and inactive layers, scrolling by rows and the skill button's clicks.

#include <gmock/gmock.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "item_cell_fixture.h"
#include "numbered_text.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/ui/control.h"
#include "module/ui/control/button.h"
#include "module/ui/control/event.h"
#include "module/ui/control/scroll.h"
#include "module/ui/control/skilltree.h"
#include "share/logicobject/article/skill/iusefacade.h"
#include "use_facade_stub.h"

namespace {

namespace PanelMsg = Framework::DollStage::Message::Panel;
using Framework::UI::Control::SkillNodeInfo;
using Framework::UI::Control::SkillTreeCtrl;
using Framework::UI::Control::SkillTreeNode;
using Framework::UI::Control::VScroll;
using testing::ElementsAre;
using testing::IsEmpty;
using UseFacade = Framework::Article::ISkill::IUseFacade;

// Answers CheckLearn from a table by skill (LEARN_OK when absent) and writes down the creature asked.
class LearnTable final : public TestSupport::UseFacadeStub {
public:
    // A skill without an entry is learnable, so tests that set no code get active lines. The table
    // is filled before Show, because the lines are worked out from the answers.
    std::uint32_t CheckLearn(Framework::ICreature* creature, std::uint16_t index) override
    {
        asked = creature;
        const auto found = codes.find(index);
        return found != codes.end() ? found->second : LEARN_OK;
    }

    std::map<std::uint16_t, std::uint32_t> codes;
    Framework::ICreature* asked = nullptr;
};

// The local player of the tree: no character.
class TreePlayer final : public Framework::ModelCenter::Model2::IGameUser {
public:
    // The player registers itself while it is constructed and unregisters on destruction, so it
    // can be found exactly as long as the fixture that holds it lives.
    TreePlayer() { Register(this); }
    ~TreePlayer() override { Unregister(); }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return nullptr; }
    Framework::ModelCenter::Model2::IActor* GetActor() const override { return nullptr; }
};

// The skill window's handler: writes down its notices.
class NoticeList final : public Framework::GameHandler::ISkill::IUIHandler {
public:
    NoticeList() { Register(this); }
    ~NoticeList() override { Unregister(); }
    bool IsShown() const override { return false; }
    void Show() override {}
    void Hide() override {}
    // The text is kept as it arrives. With NumberedText in place of the text table it is a string
    // of numbers such as "0:0:10", so the tests depend on no wording.
    void ShowNotice(const std::string& text) override { notices.push_back(text); }

    std::vector<std::string> notices;
};

// A skill at (column, row) of the level, needing the prerequisites.
SkillNodeInfo Skill(std::uint16_t id, std::uint8_t column, std::uint8_t row, std::uint8_t level = 1,
                    std::vector<SkillNodeInfo::Prerequisite> needs = {})
{
    // Fields not set here, such as canLevelUp and skillKind, keep their defaults; tests that need
    // others change the record before Show.
    SkillNodeInfo skill;
    skill.skillId = id;
    skill.column = column;
    skill.row = row;
    skill.level = level;
    skill.tooltip = "tip " + std::to_string(id);
    for (std::size_t i = 0; i < needs.size() && i < SkillNodeInfo::kMaxPrerequisites; ++i)
        skill.prerequisites[i] = needs[i];
    // The count is that of the needs passed in, while the copy above stops at kMaxPrerequisites so
    // that it cannot run over the array.
    skill.prerequisiteCount = static_cast<std::uint32_t>(needs.size());
    return skill;
}

class SkillTreeTest : public ItemCells::ItemCellTest {
protected:
    void SetUp() override
    {
        // The tree is 248 high and a row takes 62, so four rows fit. The scroll bar carries the
        // tree's id with "_scroll" added, and its own children extend that name in turn.
        Build({"<window> name w rect 0 0 600 400", "<skilltree> id K rect 10 10 268 248",
               "  <vscroll> id K_scroll rect 250 0 18 248 maxvalue 0 buttontick 1",
               "    <button> id K_scroll_upbtn rect 0 0 18 18 </button>",
               "    <button> id K_scroll_downbtn rect 0 230 18 18 </button>",
               "    <panel> id K_scroll_bar rect 0 18 18 10 moveable true </panel>", "  </vscroll>", "</skilltree>",
               "</window>"});
        ASSERT_NE(Tree(), nullptr);
    }
    SkillTreeCtrl* Tree() const { return ControlNamed<SkillTreeCtrl>("K"); }
    VScroll* Scroll() const { return ControlNamed<VScroll>("K_scroll"); }
    // The parameter is a non-const reference, so no temporary can be passed: the list holds
    // pointers into the caller's vector, which must neither grow nor go away while they are in
    // use.
    void Show(std::vector<SkillNodeInfo>& skills)
    {
        list.clear();
        for (const SkillNodeInfo& skill : skills)
            list.push_back(&skill);
        Tree()->SetSkills(&list);
    }
    // The masks of the layer as "row,column=mask" for every non-zero one.
    std::vector<std::string> Masks(bool active) const
    {
        // A mask adds up the edges of its cell that a line reaches: 1 top, 2 right, 4 bottom, 8
        // left. A straight vertical line is 5, and a line from the left that turns down is 12.
        std::vector<std::string> cells;
        for (std::int32_t row = 0; row < Tree()->GetRowCount(); ++row) {
            const SkillTreeCtrl::RowLines* lines = Tree()->GetLines(row);
            // Rows can be without lines, and GetLines then gives null.
            if (lines == nullptr)
                continue;
            for (std::size_t column = 0; column < 4; ++column) {
                const std::uint16_t mask = active ? lines->active[column] : lines->inactive[column];
                // Empty cells are left out, so an expected list also proves that nothing was drawn
                // anywhere else.
                if (mask != 0)
                    cells.push_back(Util::Format("%d,%zu=%u", row, column, mask));
            }
        }
        return cells;
    }
    SkillTreeNode* Node(std::uint16_t id) const
    {
        // Null stands both for a skill without a node and for a composite whose control is of
        // another type.
        auto* composite = Tree()->FindNode(id);
        return composite != nullptr ? dynamic_cast<SkillTreeNode*>(composite->GetControl()) : nullptr;
    }
    std::vector<std::uint32_t> Refreshes() const
    {
        std::vector<std::uint32_t> ids;
        // The ids come in the order the messages were posted, so a test can check order and number
        // at once.
        for (const auto* message : Posted<Framework::GameHandler::Message::Skill::RefreshRegistry>())
            ids.push_back(message->m_dwValue);
        return ids;
    }

    LearnTable learn;
    TreePlayer player;
    NoticeList notices;
    NumberedText noticeTexts; // registered after the fixture's text table, in its place
    // A member, not a local of Show, so that the pointer given to SetSkills stays valid after Show
    // returns. Each Show refills it.
    std::vector<const SkillNodeInfo*> list;
};

TEST_F(SkillTreeTest, LinesRunFromThePrerequisiteToTheSkillInEachShape)
{
    struct Case {
        std::uint8_t column;
        std::uint8_t row;
        std::vector<std::string> masks;
    };
    // A line leaves the prerequisite downwards, runs sideways in the row below it and then goes
    // down to the skill. In the last case the skill lies in that very row, so the line enters it
    // from the left, with 8 instead of 1.
    for (const Case& c : {Case{0, 3, {"0,0=4", "1,0=5", "2,0=5", "3,0=1"}},
                          Case{2, 2, {"0,0=4", "1,0=3", "1,1=10", "1,2=12", "2,2=1"}},
                          Case{2, 1, {"0,0=4", "1,0=3", "1,1=10", "1,2=8"}}}) {
        std::vector<SkillNodeInfo> skills = {Skill(1, 0, 0), Skill(2, c.column, c.row, 1, {{1, 1}})};
        // The second and third rounds also show that the lines of the former list are dropped;
        // otherwise their masks would mix with the new ones.
        Show(skills);
        EXPECT_EQ(Masks(true), c.masks) << int(c.column) << "," << int(c.row);
        EXPECT_THAT(Masks(false), IsEmpty());
    }
}

TEST_F(SkillTreeTest, ALinkIsActiveByTheLearnAnswer)
{
    struct Case {
        std::uint32_t code;
        bool canLevelUp;
        std::uint8_t prerequisiteLevel;
        bool active;
    };
    // LEARN_OK makes the link active. LEARN_KNOWN does so only along with canLevelUp, and
    // LEARN_REQUIRE only when the prerequisite has the level this link needs: 3 is enough, 2 is
    // not. LEARN_POINTS leaves it inactive in spite of canLevelUp and level 9.
    for (const Case& c : {Case{UseFacade::LEARN_OK, false, 0, true}, Case{UseFacade::LEARN_KNOWN, true, 0, true},
                          Case{UseFacade::LEARN_KNOWN, false, 9, false}, Case{UseFacade::LEARN_REQUIRE, false, 3, true},
                          Case{UseFacade::LEARN_REQUIRE, false, 2, false}, Case{UseFacade::LEARN_POINTS, true, 9, false}}) {
        // The code belongs to the skill at the lower end of the line, the one to be learned, not
        // to its prerequisite.
        learn.codes[2] = c.code;
        std::vector<SkillNodeInfo> skills = {Skill(1, 0, 0, c.prerequisiteLevel), Skill(2, 0, 1, 1, {{1, 3}})};
        skills[1].canLevelUp = c.canLevelUp;
        Show(skills);
        // The same line is expected in either layer, and the check after it shows that it is not
        // in both.
        EXPECT_EQ(Masks(c.active), (std::vector<std::string>{"0,0=4", "1,0=1"})) << c.code << " " << c.canLevelUp;
        EXPECT_THAT(Masks(!c.active), IsEmpty());
    }
}

TEST_F(SkillTreeTest, InactivePicturesComeBeforeActiveOnesInOneMessage)
{
    // Skills 2 and 3 hang on the same prerequisite, so an active and an inactive line share the
    // cells of column 0.
    learn.codes[3] = UseFacade::LEARN_POINTS;
    std::vector<SkillNodeInfo> skills = {Skill(1, 0, 0), Skill(2, 0, 1, 1, {{1, 1}}), Skill(3, 1, 1, 1, {{1, 1}})};
    // Building the window may have posted messages of its own; they are dropped so that the count
    // below is that of Show alone.
    ForgetPosted();
    Show(skills);
    const auto pictures = Posted<PanelMsg::AddImg>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->GetPanelId(), Id("K"));
    const std::int32_t line = ImageId("skill_line");
    // The pictures go cell by cell, along each row and then down, with the inactive one first in a
    // cell that has both. An inactive picture has 0x10 added to its mask: in the cell at 0, 62 the
    // line to skill 3 gives 0x10 | 3 and the one to skill 2 gives 1.
    EXPECT_THAT(pictures[0]->m_Images,
                ElementsAre(PanelImageEntry{0, 0, 62, 62, line, 0x10 | 4}, PanelImageEntry{0, 0, 62, 62, line, 4},
                            PanelImageEntry{0, 62, 62, 62, line, 0x10 | 3}, PanelImageEntry{0, 62, 62, 62, line, 1},
                            PanelImageEntry{62, 62, 62, 62, line, 0x10 | 8}));
}

TEST_F(SkillTreeTest, OddTableRowsReadFourPrerequisitesAndDropMarksOutsideTheGrid)
{
    // Skill 2 lies in column 6 of a grid of four columns. Its line is kept as far as column 3 and
    // the marks beyond that are dropped.
    std::vector<SkillNodeInfo> skills = {Skill(1, 0, 0), Skill(2, 6, 1, 1, {{1, 1}}), Skill(3, 1, 2)};
    skills[2].prerequisites = {{{1, 1}, {0, 0}, {0, 0}, {0, 0}}};
    // The count is far beyond the array, so reading must stop after four entries. The three with
    // skill 0 add no line.
    skills[2].prerequisiteCount = 900;
    Show(skills);
    // Lines that share a cell are joined bit by bit. At row 1, column 1 the line to skill 2 passes
    // through with 10 and the one to skill 3 turns down with 12, which gives 14, while the shared
    // 4 at the top stays 4.
    EXPECT_THAT(Masks(true), ElementsAre("0,0=4", "1,0=3", "1,1=14", "1,2=10", "1,3=10", "2,1=1"));
}

TEST_F(SkillTreeTest, SkillsAllInRowZeroLeaveTheScrollRangeAndDrawNoLines)
{
    // A maximum other than 0 is set first, so that leaving the range alone can be told apart from
    // resetting it.
    Scroll()->SetMax(3);
    std::vector<SkillNodeInfo> skills = {Skill(1, 0, 0), Skill(2, 1, 0, 1, {{1, 1}})};
    Show(skills);
    EXPECT_EQ(Tree()->GetRowCount(), 0);
    EXPECT_EQ(Scroll()->GetMax(), 3);
    EXPECT_EQ(Tree()->GetLines(0), nullptr);
    // The nodes are still placed when there are no rows to scroll: column 1 times 62.
    EXPECT_EQ(Named("SKILLNODE_2")->GetDesc().rect.left, 62);
}

TEST_F(SkillTreeTest, SixRowsScrollByTwoAndTheWheelStepsTheBar)
{
    std::vector<SkillNodeInfo> skills;
    // The ids 10 to 15 follow the rows, so a node's name tells its row in the checks below.
    for (std::uint8_t row = 0; row < 6; ++row)
        skills.push_back(Skill(static_cast<std::uint16_t>(10 + row), row % 4, row));
    Show(skills);
    EXPECT_EQ(Tree()->GetRowCount(), 6);
    // Six rows less the four that fit.
    EXPECT_EQ(Scroll()->GetMax(), 2);
    Scroll()->SetPos(2);
    // SetPos raises no event, so the tree would not learn of the new position; the test hands it
    // the scroll bar's event, with the position as its parameter.
    EXPECT_TRUE(Tree()->OnChildEvent(4, "K_scroll", 6, 2));
    for (std::uint16_t row = 0; row < 6; ++row) {
        const auto& desc = Named("SKILLNODE_" + std::to_string(10 + row))->GetDesc();
        EXPECT_EQ(desc.visible, row >= 2) << row;
        if (row >= 2) {
            // With position 2, rows 2 to 5 fill the tree from 0 to 248. The tops are relative to
            // the tree, not to the list.
            EXPECT_EQ(desc.rect.top, (row - 2) * 62) << row;
            EXPECT_EQ(desc.rect.bottom, (row - 2) * 62 + 62) << row;
        }
    }
    MouseRecord over = Pointer(20, 20);
    // The pick id names a node of the tree, and the wheel is taken although the pointer is not
    // over the scroll bar.
    over.pickId = Id("SKILLNODE_13");
    CMouseWheelMsg up(120, over);
    EXPECT_TRUE(Tree()->OnMessage(&up));
    // One wheel step up moves from 2 to 1. Rows 1 to 4 then show, so node 11 appears and node 15
    // goes, this time without help from the test.
    EXPECT_EQ(Scroll()->GetPos(), 1);
    EXPECT_TRUE(Named("SKILLNODE_11")->GetDesc().visible);
    EXPECT_FALSE(Named("SKILLNODE_15")->GetDesc().visible);
    CMouseWheelMsg down(-120, over);
    EXPECT_TRUE(Tree()->OnMessage(&down));
    EXPECT_EQ(Scroll()->GetPos(), 2);
    // Both the position and the picked id lie away from the tree, and the wheel message is left
    // for others.
    MouseRecord away = Pointer(500, 500);
    away.pickId = Id("K_scroll_bar") + 100;
    CMouseWheelMsg elsewhere(120, away);
    EXPECT_FALSE(Tree()->OnMessage(&elsewhere));
}

TEST_F(SkillTreeTest, NodesShowIconLevelAndButtons)
{
    // Skill 7 has level 0 and skill 8 level 4, which is what parts their icons, labels and buttons
    // below.
    std::vector<SkillNodeInfo> skills = {Skill(7, 0, 0, 0), Skill(8, 1, 0, 4)};
    skills[1].canLevelUp = true;
    Show(skills);
    EXPECT_EQ(Node(7)->GetType(), 13);
    // At level 0 the icon index is the skill's id plus 1000; from level 1 on it is the id itself,
    // as for skill 8.
    EXPECT_EQ(Drawn("SKILLNODE_7_skPanel").imageIndex, 1007);
    EXPECT_EQ(Drawn("SKILLNODE_7_skPanel").imageId, ImageId("skill_icon"));
    // A skill at level 0 gets no level label at all, rather than one that reads "0".
    EXPECT_EQ(window->FindByName("SKILLNODE_7_skLbl"), nullptr);
    EXPECT_EQ(Drawn("SKILLNODE_8_skPanel").imageIndex, 8);
    EXPECT_EQ(Text("SKILLNODE_8_skLbl").text, "4");
    EXPECT_EQ(Named("SKILLNODE_8_skLbl")->GetParent(), Named("SKILLNODE_8_skPanel"));
    // The buttons have the same names in every node, so they are looked up from the node and not
    // from the window.
    const auto* levelUp7 = Named("SKILLNODE_7")->FindByName("LevelUp");
    const auto* levelUp8 = Named("SKILLNODE_8")->FindByName("LevelUp");
    EXPECT_FALSE(levelUp7->IsEnabled());
    EXPECT_TRUE(levelUp8->IsEnabled());
    EXPECT_EQ(Named("SKILLNODE_8")->FindByName("Button")->GetControl()->GetTooltip(), "tip 8");
    EXPECT_EQ(Named("SKILLNODE_8")->FindByName("Button")->GetDesc().layer, 150);
}

TEST_F(SkillTreeTest, ASkillButtonsClickPostsTheRefreshOrANoticeOrNothing)
{
    std::vector<SkillNodeInfo> skills = {Skill(7, 0, 0, 0), Skill(8, 1, 0, 2), Skill(9, 2, 0, 1), Skill(5, 3, 0, 1)};
    skills[2].skillKind = 1;
    skills[3].skillKind = 2;
    Show(skills);
    ForgetPosted();
    // Between them the four clicks give one refresh, for skill 8, and two notices. All four are
    // taken, so the return value does not tell whether anything was posted.
    for (std::uint16_t id : {7, 8, 9, 5})
        EXPECT_TRUE(Node(id)->OnChildEvent(1, "Button", 1, 0)) << id;
    EXPECT_THAT(Refreshes(), ElementsAre(8u));
    EXPECT_THAT(notices.notices, ElementsAre("0:0:10", "0:0:10"));

    Framework::UI::Control::Event::Skill levelUp(8, 0);
    EXPECT_FALSE(Tree()->OnEvent(&levelUp)) << "a level-up goes on to the window";
    // No node exists for skill 99, so the event is not taken and must not lead to a lookup through
    // null.
    Framework::UI::Control::Event::Skill unknown(99, 1);
    EXPECT_FALSE(Tree()->OnEvent(&unknown));
    // The level label lies on top of the icon's panel, and the node takes its event as well as the
    // button's.
    EXPECT_TRUE(Node(8)->OnChildEvent(8, "SKILLNODE_8_skLbl", 1, 0));
    EXPECT_FALSE(Node(8)->OnChildEvent(1, "Other", 1, 0));
    // Subtype 0 is not taken, so a press and a click on the button count once, unlike on a scroll
    // bar's arrows.
    EXPECT_FALSE(Node(8)->OnChildEvent(1, "Button", 0, 0));
}

TEST_F(SkillTreeTest, ANewListReplacesTheNodes)
{
    // Skill 2 is listed in column 0 and again in column 1. Its left edge of 0 shows which record
    // won; the second would have put it at 62.
    std::vector<SkillNodeInfo> first = {Skill(1, 0, 0), Skill(2, 0, 1, 1, {{1, 1}}), Skill(2, 1, 1)};
    Show(first);
    EXPECT_NE(Tree()->FindNode(1), nullptr);
    EXPECT_EQ(Named("SKILLNODE_2")->GetDesc().rect.left, 0) << "the first record of a listed-twice skill";
    std::vector<SkillNodeInfo> second = {Skill(3, 0, 0)};
    Show(second);
    EXPECT_EQ(Tree()->FindNode(1), nullptr);
    EXPECT_EQ(window->FindByName("SKILLNODE_1"), nullptr);
    EXPECT_EQ(window->FindByName("SKILLNODE_2"), nullptr);
    // The scroll bar is a child of the tree like the nodes, so clearing the old nodes must pass
    // over it.
    EXPECT_NE(window->FindByName("K_scroll"), nullptr);
}

} // namespace
