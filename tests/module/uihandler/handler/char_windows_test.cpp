// The character window's three pages and the skill reset: the skill tree's tabs, nodes, tool-tips
// and level-up requests; the emotion buttons, one emotion per click; the state page's values; the
// page buttons and closing while another page is open; the reset question and its answers.

#include <gmock/gmock.h>

#include <memory>

#include "char_windows_fixture.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/message.h"
#include "module/ui/control/button.h"
#include "module/ui/control/event.h"
#include "module/ui/control/label.h"
#include "module/ui/control/panel.h"
#include "module/ui/control/processbar.h"
#include "module/ui/control/quickslot.h"
#include "module/ui/control/skilltree.h"
#include "module/ui/control/textbox.h"
#include "module/uihandler/handler/charwindow/emotiwnd.h"
#include "module/uihandler/handler/charwindow/skilltreewnd.h"
#include "module/uihandler/handler/charwindow/statewnd.h"
#include "module/uihandler/handler/common/skillresetwnd.h"
#include "module/uihandler/handler/wndtools.h"
#include "share/logicobject/article/skill/manager.h"
#include "skill_sheets.h"
#include "use_facade_stub.h"

namespace WindowHandlers {
namespace {

namespace GM = Framework::GameHandler::Message;
using Framework::UI::IControl;
using Framework::UIHandler::Handler::FindComposite;
using Framework::UIHandler::Handler::FindControl;
using Framework::UIHandler::Handler::CharWindow::EmotiWnd;
using Framework::UIHandler::Handler::CharWindow::ShownDamage;
using Framework::UIHandler::Handler::CharWindow::SkillTabNames;
using Framework::UIHandler::Handler::CharWindow::SkillTabTitleX;
using Framework::UIHandler::Handler::CharWindow::SkillTipFacts;
using Framework::UIHandler::Handler::CharWindow::SkillToolTip;
using Framework::UIHandler::Handler::CharWindow::SkillTreeWnd;
using Framework::UIHandler::Handler::CharWindow::StateSheet;
using Framework::UIHandler::Handler::CharWindow::StateWnd;
using Framework::UIHandler::Handler::Common::SkillResetWnd;
using testing::ElementsAre;
using testing::IsEmpty;
using SkillRow = Framework::Article::ISkill::IFlyweight;

// CheckLevelUp answers per skill what the test sets (LEVELUP_NO_SKILL when not set).
class LevelUpRules final : public TestSupport::UseFacadeStub {
public:
    std::uint32_t CheckLevelUp(Framework::ICreature*, std::uint16_t index) override
    {
        const auto found = answers.find(index);
        return found != answers.end() ? found->second : LEVELUP_NO_SKILL;
    }
    // Keyed by skill index. A test fills it before the window is opened, because the nodes take
    // their canLevelUp from it when they are built.
    std::map<std::uint16_t, std::uint32_t> answers;
};

// Common ground of the page tests: the constructor puts the skill page's layout and texts in
// place, Row and Learn supply the skills, and OpenTree builds the window over them. Rows come
// first, then learnt skills, then the window, since each step reads what the one before has set
// up.
class CharWindowsTest : public WindowHandlersTest {
protected:
    CharWindowsTest()
    {
        std::vector<std::string> skill = {"<window> name skill rect 0 0 300 400 </window>"};
        // Five tab buttons are laid out although the classes tested have three or four tabs, so
        // that the hiding of the surplus buttons can be seen.
        for (int tab = 1; tab <= 5; ++tab)
            skill.push_back(Util::Format("<button> id btn_skill_tab_%d rect %d 0 40 20 </button>", tab, tab * 40));
        for (const char* name : {"btn_state", "btn_skill", "btn_action", "btn_exit"})
            skill.push_back(Util::Format("<button> id %s rect 0 380 20 20 </button>", name));
        skill.push_back("<label> id lbl_point rect 0 30 60 16 </label>");
        skill.push_back("<skilltree> id skill_tree rect 0 50 248 248 </skilltree>");
        shelf.PutScript("UI/Game2/CharWindow/ui_skillwnd.txt", skill);
        // MapText finds a text by its exact type, category and code and answers "Code Error"
        // otherwise, so a code the window asks for beyond these would show up in the compared
        // text. Tab names are type 0, category 60; the tool-tip pieces are type 2, category 0.
        for (std::uint16_t code = 1; code <= 14; ++code)
            texts.Put(0, 60, code, Util::Format("tab%u", code));
        texts.Put(2, 0, 112, "hp <VALUE>");
        texts.Put(2, 0, 113, "mp <VALUE>");
        texts.Put(2, 0, 114, "cool <VALUE>");
        texts.Put(2, 0, 116, "needs ");
        texts.Put(2, 0, 117, "next <VALUE>");
        texts.Put(2, 0, 118, "char <VALUE>");
    }

    // A row on the tab at (column, tier) with levels 0 to levels - 1; level L costs L HP, 2L MP and
    // cools 1000 L + 500 ms.
    static SkillRow::Stock Row(std::uint16_t index, std::uint8_t tab, std::uint8_t column, std::uint8_t tier,
                               std::uint32_t levels = 4)
    {
        SkillRow::Stock stock = SkillServices::MakeRow(index, SkillRow::TYPE_PASSIVE, levels, 0, 0, 0, 0, {});
        stock.byIconTab = tab;
        stock.byIconX = column;
        stock.byIconY = tier;
        stock.strName = Util::Format("S%u", index).c_str();
        stock.strDescription = "desc";
        // vLevels is indexed by the level itself, with entry 0 for the level before the first.
        // Four entries therefore make 3 the top level, and vLevels[2] costs 2 HP and 4 MP and
        // cools 2500 ms.
        for (std::uint32_t l = 0; l < levels; ++l) {
            stock.vLevels[l].wHP = static_cast<std::uint16_t>(l);
            stock.vLevels[l].wMP = static_cast<std::uint16_t>(2 * l);
            stock.vLevels[l].dwCoolTick = 1000 * l + 500;
        }
        return stock;
    }
    // The player learns the skill at the level, in the use state.
    Framework::Article::ISkill* Learn(std::uint16_t index, std::uint8_t level, std::uint32_t state = 0)
    {
        // The tests insert the skill's row before they call Learn. When Create answers null,
        // nothing is added to the tree and the caller gets the null.
        Framework::Article::ISkill* skill = skillServices.skills.Create(Framework::Article::ISkill::Word(index, level));
        if (skill == nullptr)
            return nullptr;
        skill->GetMemento()->SetState(state);
        // The skill goes into the fixture's tree, which the window sees through points.learnt; a
        // test that leaves that pointer null opens the window with nothing learnt.
        tree.Add(skill);
        return skill;
    }
    SkillTreeWnd* OpenTree(std::uint8_t classNumber = 0)
    {
        // The class number is captured by value, because the factory keeps the maker and could run
        // it after this function has returned.
        Factory().SetMaker(SkillTreeWnd::kId, [classNumber] { return new SkillTreeWnd(classNumber); });
        Factory().Create(SkillTreeWnd::kId);
        return dynamic_cast<SkillTreeWnd*>(Registry().Find(SkillTreeWnd::kId));
    }

    MapText texts;
    LevelUpRules rules;
    // The services are built before the tree below and destroyed after it, so the tree gives up
    // its skills while the tables they were made from still exist.
    struct Services {
        Framework::Article::Skill::Flyweight::Container rows;
        Framework::Article::Skill::Memento::Factory mementos;
        Framework::Article::Skill::State::Factory states;
        Framework::Article::Skill::CreateFacade::Provider skills;
        Framework::Article::Skill::Observer::List observers;
    } skillServices;
    Framework::Article::Skill::Tree::Provider tree;
    SkillPoints points;
    RecordingSkillUI skillUI{"skill", log};
    RecordingPCInfo stateUI{log};
    RecordingEmotions emotions{log};
    RecordingSkillNet net{log};
};

TEST_F(CharWindowsTest, TheClassGivesItsTabsAndTheTitlesArePlacedByWidth)
{
    // Entry 0 is a blank filler, so tab numbers start at 1 and the number of tabs is one less than
    // the size of the list: four entries for class 0 give three tabs. Class 4 has the filler and
    // no tab.
    EXPECT_THAT(SkillTabNames(0), ElementsAre(" ", "tab1", "tab2", "tab3"));
    EXPECT_THAT(SkillTabNames(1), ElementsAre(" ", "tab4", "tab5", "tab6"));
    EXPECT_THAT(SkillTabNames(2), ElementsAre(" ", "tab7", "tab8", "tab9", "tab10"));
    EXPECT_THAT(SkillTabNames(3), ElementsAre(" ", "tab11", "tab12", "tab13", "tab14"));
    EXPECT_THAT(SkillTabNames(4), ElementsAre(" "));
    // Two and three wide characters, then ASCII names of four and six.
    EXPECT_EQ(SkillTabTitleX("\xEA\xB2\x80\xEA\xB2\x80"), 16);
    // The place follows the shown width and not the bytes: two three-byte characters are six
    // bytes, yet they get 16 like the four letters of "abcd", while three of them get 11 like
    // "abcdef".
    EXPECT_EQ(SkillTabTitleX("\xEA\xB2\x80\xEA\xB2\x80\xEA\xB2\x80"), 11);
    EXPECT_EQ(SkillTabTitleX("abcd"), 16);
    EXPECT_EQ(SkillTabTitleX("abcdef"), 11);
    EXPECT_EQ(SkillTabTitleX("ab"), 5);

    for (std::uint8_t classNumber : {0, 2}) {
        SkillTreeWnd* wnd = OpenTree(classNumber);
        ASSERT_NE(wnd, nullptr);
        const int tabs = classNumber == 0 ? 3 : 4;
        EXPECT_EQ(wnd->GetTabCount(), tabs);
        EXPECT_EQ(wnd->GetTab(), 1);
        for (int tab = 1; tab <= 5; ++tab) {
            auto* composite = FindComposite(*wnd, Util::Format("btn_skill_tab_%d", tab));
            ASSERT_NE(composite, nullptr);
            EXPECT_EQ(composite->GetState().visible, tab <= tabs) << tab;
            auto* button = dynamic_cast<Framework::UI::Control::Button*>(composite->GetControl());
            EXPECT_EQ(button->IsChecked(), tab == 1) << tab;
        }
        auto* first = FindControl<Framework::UI::Control::Button>(*wnd, "btn_skill_tab_1");
        EXPECT_EQ(first->GetTitle().text, classNumber == 0 ? "tab1" : "tab7");
        EXPECT_EQ(first->GetTitle().x, classNumber == 0 ? 16 : 16);
        EXPECT_EQ(first->GetTitle().y, 11);
        EXPECT_TRUE(FindControl<Framework::UI::Control::Button>(*wnd, "btn_skill")->IsChecked());
        // The window is destroyed before the next round, so that OpenTree builds a fresh one with
        // the other class number.
        Factory().Destroy(SkillTreeWnd::kId);
    }
}

TEST_F(CharWindowsTest, TheTreeShowsTheSkillsOfTheTabAndClassWithTheirLevels)
{
    // Four rows sort out what a page shows: 1 and 2 are on tab 1, 3 is on tab 2, and 4 is on tab 1
    // but belongs to class 1. A class 0 window on tab 1 is left with two nodes.
    skillServices.rows.Insert(Row(1, 1, 0, 0));
    SkillRow::Stock second = Row(2, 1, 1, 2);
    // Level 3 of skill 2 asks for skill 1 at level 2. The player has level 2 of skill 2, so the
    // node has to show what the next level needs.
    second.vLevels[3].vRequires.SetSize(1);
    second.vLevels[3].vRequires[0] = {1, 2};
    skillServices.rows.Insert(second);
    skillServices.rows.Insert(Row(3, 2, 0, 0));
    SkillRow::Stock otherClass = Row(4, 1, 2, 0);
    otherClass.dwClassMask = SkillRow::ClassBit(1);
    skillServices.rows.Insert(otherClass);
    ASSERT_NE(Learn(2, 2), nullptr);
    points.learnt = &tree;
    points.points = 7;
    // Skill 1 gets no entry and is answered with LEVELUP_NO_SKILL, which is why its node must not
    // offer a level-up.
    rules.answers[2] = Framework::Article::ISkill::IUseFacade::LEVELUP_OK;

    SkillTreeWnd* wnd = OpenTree(0);
    ASSERT_NE(wnd, nullptr);
    ASSERT_EQ(wnd->GetNodes().size(), 2u);
    const auto& learnt = wnd->GetNodes()[1];
    EXPECT_EQ(wnd->GetNodes()[0].skillId, 1);
    EXPECT_EQ(wnd->GetNodes()[0].level, 0);
    EXPECT_FALSE(wnd->GetNodes()[0].canLevelUp);
    EXPECT_EQ(learnt.skillId, 2);
    EXPECT_EQ(learnt.level, 2);
    EXPECT_TRUE(learnt.canLevelUp);
    EXPECT_EQ(learnt.column, 1);
    EXPECT_EQ(learnt.row, 2);
    EXPECT_EQ(learnt.skillKind, static_cast<std::int32_t>(SkillRow::TYPE_PASSIVE));
    // The requirement is the shown level's, level 3.
    ASSERT_EQ(learnt.prerequisiteCount, 1u);
    EXPECT_EQ(learnt.prerequisites[0].skillId, 1);
    EXPECT_EQ(learnt.prerequisites[0].level, 2);
    EXPECT_EQ(LabelTextOf(*wnd, "lbl_point"), "7");
    auto* control = FindControl<Framework::UI::Control::SkillTreeCtrl>(*wnd, "skill_tree");
    ASSERT_NE(control, nullptr);
    EXPECT_NE(control->FindNode(1), nullptr);
    EXPECT_NE(control->FindNode(2), nullptr);
    EXPECT_EQ(control->FindNode(3), nullptr);

    // Clicking the selected tab refreshes nothing; another tab refreshes with its skills.
    const std::uint32_t refreshes = wnd->GetRefreshCount();
    // The count tells a refresh from a click that was merely taken: the button of the selected tab
    // answers true and leaves the count as it was.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_skill_tab_1", 1, 0));
    EXPECT_EQ(wnd->GetRefreshCount(), refreshes);
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_skill_tab_2", 1, 0));
    EXPECT_EQ(wnd->GetRefreshCount(), refreshes + 1);
    EXPECT_EQ(wnd->GetTab(), 2);
    ASSERT_EQ(wnd->GetNodes().size(), 1u);
    EXPECT_EQ(wnd->GetNodes()[0].skillId, 3);
    EXPECT_TRUE(FindControl<Framework::UI::Control::Button>(*wnd, "btn_skill_tab_2")->IsChecked());
    EXPECT_FALSE(FindControl<Framework::UI::Control::Button>(*wnd, "btn_skill_tab_1")->IsChecked());

    // The skill windows' refresh is taken and reads the points again.
    points.points = 3;
    // Changing the points does not touch the label by itself; the 3 appears because this message
    // makes the window read them again.
    EXPECT_TRUE(wnd->OnMessage(std::make_unique<GM::Skill::RefreshAll>().get()));
    EXPECT_EQ(LabelTextOf(*wnd, "lbl_point"), "3");
    EXPECT_FALSE(wnd->OnMessage(std::make_unique<GM::Skill::ShowUI>().get()));

    // A new opening starts on tab 1 again.
    Factory().Destroy(SkillTreeWnd::kId);
    wnd = OpenTree(0);
    ASSERT_NE(wnd, nullptr);
    // Tab 2 was selected when the old window was destroyed, so the selection does not outlast the
    // window.
    EXPECT_EQ(wnd->GetTab(), 1);
}

TEST_F(CharWindowsTest, ToolTipsTellLevelCostsCoolTimeAndTheNextLevelsNeeds)
{
    SkillRow::Stock needed = Row(5, 1, 0, 0);
    SkillRow::Stock other = Row(6, 1, 1, 0);
    skillServices.rows.Insert(needed);
    skillServices.rows.Insert(other);
    SkillRow::Stock stock = Row(9, 1, 0, 1);
    stock.vLevels[1].dwCoolTick = 999;
    stock.vLevels[2].dwCoolTick = 2500;
    stock.vLevels[2].byPCLevel = 20;
    stock.vLevels[2].vRequires.SetSize(3);
    stock.vLevels[2].vRequires[0] = {5, 2};
    stock.vLevels[2].vRequires[1] = {77, 1}; // no row: left out
    stock.vLevels[2].vRequires[2] = {6, 1};
    // Level 1 gets the same list, so that the case with nothing learnt has needs to show as well.
    stock.vLevels[1].vRequires = stock.vLevels[2].vRequires;
    skillServices.rows.Insert(stock);
    const SkillRow* row = skillServices.rows.Find(9);
    ASSERT_NE(row, nullptr);
    // Skill 5 is learnt at 1 where 2 is needed, skill 6 at 3 where 1 is enough: one need is unmet
    // and one is met.
    Learn(5, 1);
    Learn(6, 3);

    // Level 1 of 3, the next level refused: the pieces of the next level that are not met in red.
    const std::string red = "<color=FF8080>";
    // The facts are the row, the learnt level, the next level, whether it is allowed, the
    // character's level and the learnt skills. Character level 10 is below the 20 that level 2
    // asks for, so that piece turns red, as do the refused next level and skill 5; skill 6 stays
    // plain. The cool time is rounded to one decimal, so 999 ms reads " 1.0". The cases below give
    // the learnt level as the next level too when there is no further level to tell about.
    EXPECT_EQ(SkillToolTip(SkillTipFacts{row, 1, 2, false, 10, &tree}),
              "<font=3>S9 Lv 1 </font><font=2>\\hp 1\\mp 2\\cool  1.0\\<color=FDDE5C>desc</color></font>"
              "<font=2>\\\\" + red + "next Lv 2\\</color>" + red + "char Lv 20\\</color>needs " + red +
              "S5 Lv2\\</color>              S6 Lv1\\</font>");
    // Allowed: nothing red, the character level too when it is reached; 999 ms is " 1.0", 2500 " 2.5".
    EXPECT_EQ(SkillToolTip(SkillTipFacts{row, 2, 3, true, 20, &tree}),
              "<font=3>S9 Lv 2 </font><font=2>\\hp 2\\mp 4\\cool  2.5\\<color=FDDE5C>desc</color></font>"
              "<font=2>\\\\next Lv 3\\</font>");
    // At the top level: no next-level part.
    EXPECT_EQ(SkillToolTip(SkillTipFacts{row, 3, 3, false, 1, &tree}),
              "<font=3>S9 Lv 3 </font><font=2>\\hp 3\\mp 6\\cool  3.5\\<color=FDDE5C>desc</color></font>");
    // Not learnt: the first level's needs, indented by 11.
    EXPECT_EQ(SkillToolTip(SkillTipFacts{row, 0, 1, false, 1, nullptr}),
              "<font=3>S9</font><font=2>\\<color=FDDE5C>desc</color>\\needs " + red + "S5 Lv2\\</color>           " +
                  red + "S6 Lv1\\</color></font>");
    // Level 0 costs nothing and cools 500 ms.
    EXPECT_EQ(SkillToolTip(SkillTipFacts{skillServices.rows.Find(5), 1, 1, false, 1, &tree}),
              "<font=3>S5 Lv 1 </font><font=2>\\hp 1\\mp 2\\cool  1.5\\<color=FDDE5C>desc</color></font>");
    // Without a row there is nothing to describe, so default facts give an empty text and not a
    // failure.
    EXPECT_EQ(SkillToolTip(SkillTipFacts{}), "");
}

TEST_F(CharWindowsTest, TheLevelUpButtonAsksForLearntIdleOrCoolingSkills)
{
    skillServices.rows.Insert(Row(1, 1, 0, 0));
    skillServices.rows.Insert(Row(2, 1, 1, 0));
    skillServices.rows.Insert(Row(3, 1, 2, 0));
    Learn(1, 1, Framework::Article::ISkill::IDLE);
    Learn(2, 1, Framework::Article::ISkill::COOLING);
    Learn(3, 1, Framework::Article::ISkill::CAST);
    points.learnt = &tree;
    SkillTreeWnd* wnd = OpenTree();
    ASSERT_NE(wnd, nullptr);
    struct Case {
        std::uint16_t skill;
        std::int32_t action;
        bool taken;
        std::vector<std::string> log;
    };
    // Action 0 is the level-up request. Skill 3 is being cast: its click is taken but no packet
    // goes out. Skill 4 is not learnt and action 1 is no level-up, so neither is taken and the log
    // stays empty.
    const Case cases[] = {
        {1, 0, true, {"levelup 1"}},
        {2, 0, true, {"levelup 2"}},
        {3, 0, true, {}},
        {4, 0, false, {}},
        {1, 1, false, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        Framework::UI::Control::Event::Skill event(c.skill, c.action);
        EXPECT_EQ(wnd->OnControlEvent(&event), c.taken) << c.skill << " " << c.action;
        EXPECT_EQ(log, c.log) << c.skill << " " << c.action;
    }
    // An event of another kind is turned down by its type; the name "LevelUp" does not make it a
    // level-up request.
    Framework::UI::Control::Event::Click click(IControl::kButton, "LevelUp", 0, 0);
    EXPECT_FALSE(wnd->OnControlEvent(&click));
}

TEST_F(CharWindowsTest, ThePageButtonsOfTheSkillPage)
{
    SkillTreeWnd* wnd = OpenTree();
    ASSERT_NE(wnd, nullptr);
    struct Case {
        const char* name;
        bool taken;
        std::vector<std::string> log;
    };
    // The log has the hide before the show, so the old page is gone before the new one opens. The
    // page's own button is taken without any call. No shown flag is set for the skill page here,
    // yet it is hidden: unlike OnClose, the buttons do not depend on the flags.
    const Case cases[] = {
        {"btn_state", true, {"hide skill", "show state"}},
        {"btn_skill", true, {}},
        {"btn_action", true, {"hide skill", "show emotion"}},
        {"btn_exit", true, {"hide skill"}},
        {"btn_other", false, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(wnd->OnEvent(IControl::kButton, c.name, 1, 0), c.taken) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
    }
    log.clear();
    // The right name is not enough: with code 4 in place of the click's code 1 the button does
    // nothing.
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_exit", 4, 0));
    EXPECT_THAT(log, IsEmpty());
}

// Escape closes a page only while its own window is open and the other two are not.
TEST_F(CharWindowsTest, ClosingAPageWhileAnotherIsFlaggedOpenDoesNothing)
{
    shelf.PutScript("UI/Game2/CharWindow/ui_emotionwnd.txt", {"<window> name emo rect 0 0 100 100 </window>"});
    shelf.PutScript("UI/Game2/CharWindow/ui_statewnd.txt", {"<window> name state rect 0 0 100 100 </window>"});
    SkillTreeWnd* skills = OpenTree();
    Factory().Create(EmotiWnd::kId);
    Factory().Create(StateWnd::kId);
    auto* emotion = dynamic_cast<EmotiWnd*>(Registry().Find(EmotiWnd::kId));
    auto* state = dynamic_cast<StateWnd*>(Registry().Find(StateWnd::kId));
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(emotion, nullptr);
    ASSERT_NE(state, nullptr);
    struct Case {
        bool skill, info, emo;
        Framework::UI::IUIHandler* page;
        bool closes;
        const char* hidden;
    };
    // The flags run skill, state, emotion. Each page is tried with its own flag alone, which
    // closes it, then with its own flag plus either of the others, and with no flag at all, which
    // all leave it open and the log empty.
    const Case cases[] = {
        {true, false, false, skills, true, "hide skill"},    {true, true, false, skills, false, nullptr},
        {true, false, true, skills, false, nullptr},         {false, false, false, skills, false, nullptr},
        {false, false, true, emotion, true, "hide emotion"}, {true, false, true, emotion, false, nullptr},
        {false, true, true, emotion, false, nullptr},        {false, false, false, emotion, false, nullptr},
        {false, true, false, state, true, "hide state"},     {false, true, true, state, false, nullptr},
        {true, true, false, state, false, nullptr},          {false, false, false, state, false, nullptr},
    };
    for (const Case& c : cases) {
        skillUI.shown = c.skill;
        stateUI.shown = c.info;
        emotions.shown = c.emo;
        log.clear();
        EXPECT_EQ(c.page->OnClose(), c.closes) << c.page->GetID();
        if (c.hidden != nullptr) {
            EXPECT_THAT(log, ElementsAre(c.hidden));
        } else {
            EXPECT_THAT(log, IsEmpty());
        }
    }
    // A refused hide of the state page is not a close.
    stateUI.shown = true;
    skillUI.shown = false;
    emotions.shown = false;
    stateUI.refuseHide = true;
    EXPECT_FALSE(state->OnClose());
}

class EmotionWindowTest : public CharWindowsTest {
protected:
    EmotionWindowTest()
    {
        std::vector<std::string> layout = {"<window> name emo rect 0 0 300 300 </window>"};
        for (int n = 10; n <= 21; ++n)
            layout.push_back(Util::Format("<emoti> id emo_%d rect %d 0 20 20 </emoti>", n, (n - 10) * 20));
        for (const char* name : {"btn_state", "btn_skill", "btn_action", "btn_exit"})
            layout.push_back(Util::Format("<button> id %s rect 0 280 20 20 </button>", name));
        shelf.PutScript("UI/Game2/CharWindow/ui_emotionwnd.txt", layout);
        // Code 1 belongs to "emo_10" and code 12 to "emo_21", so the text code of a button is its
        // number less 9.
        for (std::uint16_t code = 1; code <= 12; ++code)
            texts.Put(0, 50, code, Util::Format("emotion%u", code));
    }
    EmotiWnd* Open()
    {
        Factory().Create(EmotiWnd::kId);
        return dynamic_cast<EmotiWnd*>(Registry().Find(EmotiWnd::kId));
    }
};

TEST_F(EmotionWindowTest, TheButtonsTakeTheirToolTipsAndTheActionPageIsChecked)
{
    EmotiWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(FindControl<Framework::UI::Control::Button>(*wnd, "btn_action")->IsChecked());
    EXPECT_EQ(FindComposite(*wnd, "emo_10")->GetControl()->GetTooltip(), "<font=3>emotion1</font>");
    EXPECT_EQ(FindComposite(*wnd, "emo_21")->GetControl()->GetTooltip(), "<font=3>emotion12</font>");
}

TEST_F(EmotionWindowTest, AClickPlaysItsEmotionOnce)
{
    EmotiWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    // The press and the release of one click raise a click each.
    EXPECT_TRUE(wnd->OnEvent(IControl::kEmotiButton, "emo_15", 1, 0));
    // The window remembers the button that played. A second click of the same name is taken
    // without playing and clears the memory, so the pair leaves one "play 15" in the log.
    EXPECT_TRUE(wnd->OnEvent(IControl::kEmotiButton, "emo_15", 1, 0));
    EXPECT_THAT(log, ElementsAre("play 15"));
    // The next click of the same button plays again, and another button's click plays at once.
    EXPECT_TRUE(wnd->OnEvent(IControl::kEmotiButton, "emo_15", 1, 0));
    // "emo_16" differs from the remembered "emo_15" and so plays at once; its second click is the
    // swallowed half of the pair. Three clicks therefore add two entries to the log.
    EXPECT_TRUE(wnd->OnEvent(IControl::kEmotiButton, "emo_16", 1, 0));
    EXPECT_TRUE(wnd->OnEvent(IControl::kEmotiButton, "emo_16", 1, 0));
    EXPECT_THAT(log, ElementsAre("play 15", "play 15", "play 16"));
    // A press released outside leaves it remembered until the cursor enters it again.
    log.clear();
    EXPECT_TRUE(wnd->OnEvent(IControl::kEmotiButton, "emo_17", 1, 0));
    // Code 4, the cursor entering, clears the memory and answers false. Without it the next click
    // of "emo_17" would be swallowed as a release.
    EXPECT_FALSE(wnd->OnEvent(IControl::kEmotiButton, "emo_17", 4, 0));
    EXPECT_TRUE(wnd->OnEvent(IControl::kEmotiButton, "emo_17", 1, 0));
    // Code 2 plays although "emo_17" is remembered at this point, so the pairing of press and
    // release applies to code 1.
    EXPECT_TRUE(wnd->OnEvent(IControl::kEmotiButton, "emo_17", 2, 0));
    EXPECT_THAT(log, ElementsAre("play 17", "play 17", "play 17"));
    // "emo_12" to "emo_14" go to the emotion feature, which ignores them; other names are not taken.
    log.clear();
    EXPECT_TRUE(wnd->OnEvent(IControl::kEmotiButton, "emo_12", 2, 0));
    EXPECT_THAT(log, ElementsAre("play 12"));
    // The number for Play comes from behind "emo_", so a name that starts otherwise, or has
    // nothing behind "emo", is not taken.
    EXPECT_FALSE(wnd->OnEvent(IControl::kEmotiButton, "smile_3", 1, 0));
    EXPECT_FALSE(wnd->OnEvent(IControl::kEmotiButton, "emo", 1, 0));
}

TEST_F(EmotionWindowTest, ThePageButtonsOfTheEmotionPage)
{
    EmotiWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    emotions.shown = true;
    struct Case {
        const char* name;
        bool taken;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"btn_state", true, {"hide emotion", "show state"}},
        {"btn_skill", true, {"hide emotion", "show skill"}},
        {"btn_action", true, {}},
        {"btn_other", false, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        // Show and Hide of the round before have moved the flags, so each case starts again with
        // the emotion page as the open one.
        emotions.shown = true;
        stateUI.shown = skillUI.shown = false;
        EXPECT_EQ(wnd->OnEvent(IControl::kButton, c.name, 1, 0), c.taken) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
    }
    log.clear();
    emotions.shown = true;
    stateUI.shown = skillUI.shown = false;
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_exit", 1, 0));
    EXPECT_THAT(log, ElementsAre("hide emotion"));
}

class StateWindowTest : public CharWindowsTest {
protected:
    StateWindowTest()
    {
        std::vector<std::string> layout = {"<window> name state rect 0 0 300 400 </window>"};
        for (const char* name : {"btn_state", "btn_skill", "btn_action", "btn_exit", "btn_str", "btn_dex", "btn_con", "btn_spr"})
            layout.push_back(Util::Format("<button> id %s rect 0 380 20 20 </button>", name));
        for (const char* name : {"pan_guildmark", "pan_guildmarkbg"})
            layout.push_back(Util::Format("<panel> id %s rect 0 0 16 16 </panel>", name));
        for (const char* name : {"lbl_guild", "lbl_name", "lbl_level", "lbl_exp", "lbl_peerage", "lbl_advpoint",
                                 "lbl_statpoint", "lbl_str", "lbl_dex", "lbl_con", "lbl_spr", "lbl_damage",
                                 "lbl_magicdamage", "lbl_damagerate", "lbl_defense", "lbl_hp", "lbl_mp", "lbl_fire",
                                 "lbl_ice", "lbl_lightning", "lbl_poison", "lbl_curse"})
            layout.push_back(Util::Format("<label> id %s rect 0 20 100 16 </label>", name));
        // The bars are 100 pixels wide in the layout, so a width read back is also the percentage
        // shown.
        for (const char* name : {"pro_hp", "pro_mp"})
            layout.push_back(Util::Format("<processbar> id %s rect 0 40 100 10 </processbar>", name));
        shelf.PutScript("UI/Game2/CharWindow/ui_statewnd.txt", layout);
    }
    StateWnd* Open()
    {
        Factory().Create(StateWnd::kId);
        return dynamic_cast<StateWnd*>(Registry().Find(StateWnd::kId));
    }
    static StateSheet Sheet()
    {
        StateSheet sheet;
        sheet.name = "Hero";
        sheet.level = 12;
        sheet.exp = 340;
        sheet.levelExp = 1000;
        sheet.statPoints = 3;
        sheet.stats = {10, 11, 12, 13};
        // The ten values are five pairs of lowest and highest damage: the range of each of the two
        // hands, the plain range (5, 6), the special range for bows and crossbows (7, 8) and the
        // magic range (9, 10).
        sheet.damage = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        sheet.attackRate = 77;
        sheet.defenseMin = 20;
        sheet.defenseMax = 25;
        // The fraction shows that health is cut and not rounded: 50.9 appears as "50" in the label
        // and as a bar 50 pixels wide.
        sheet.hp = 50.9f;
        sheet.maxHp = 100.0f;
        sheet.mp = 10.0f;
        sheet.maxMp = 40.0f;
        sheet.resists = {1, 2, 3, 4, 5};
        return sheet;
    }
    static std::int32_t BarWidth(const StateWnd& wnd, const char* name)
    {
        const auto& rect = FindComposite(wnd, name)->GetDesc().rect;
        return rect.right - rect.left;
    }
};

TEST_F(StateWindowTest, TheSheetGoesIntoTheLabelsAndBars)
{
    StateWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(FindControl<Framework::UI::Control::Button>(*wnd, "btn_state")->IsChecked());
    StateSheet sheet = Sheet();
    // Brackets in a guild name could be read as markup, so the label gets them escaped: "[:GT:]"
    // stands for the opening bracket and "[:LT:]" for the closing one.
    sheet.guild = "<Wolves>";
    sheet.markIcon = 4;
    sheet.markBackground = 6;
    wnd->Refresh(sheet);
    const std::pair<const char*, const char*> shown[] = {
        {"lbl_guild", "[:GT:]Wolves[:LT:]"}, {"lbl_name", "Hero"}, {"lbl_level", "12"}, {"lbl_exp", "340/1000"},
        {"lbl_peerage", "0"}, {"lbl_advpoint", "0"}, {"lbl_statpoint", "3"}, {"lbl_str", "10"}, {"lbl_dex", "11"},
        {"lbl_con", "12"}, {"lbl_spr", "13"}, {"lbl_damage", "5~6"}, {"lbl_magicdamage", "9~10"},
        {"lbl_damagerate", "77"}, {"lbl_defense", "20~25"}, {"lbl_hp", "50/100"}, {"lbl_mp", "10/40"},
        {"lbl_fire", "1"}, {"lbl_ice", "2"}, {"lbl_lightning", "3"}, {"lbl_poison", "4"}, {"lbl_curse", "5"},
    };
    for (const auto& [name, text] : shown)
        EXPECT_EQ(LabelTextOf(*wnd, name), text) << name;
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_guildmark")->GetImage().index, 4);
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_guildmarkbg")->GetImage().index, 6);
    EXPECT_EQ(BarWidth(*wnd, "pro_hp"), 50);
    EXPECT_EQ(BarWidth(*wnd, "pro_mp"), 25);

    // No guild: an empty name and mark 0; a maximum mana of 0 leaves its bar alone.
    sheet = Sheet();
    // There is no share to work out of a maximum of 0, so the bar keeps the 25 pixels that 10 of
    // 40 gave it in the refresh before.
    sheet.maxMp = 0.0f;
    // Full health brings the bar back from 50 to 100, so its width is worked out from the layout's
    // full width and not from the width it last had.
    sheet.hp = 100.0f;
    wnd->Refresh(sheet);
    EXPECT_EQ(LabelTextOf(*wnd, "lbl_guild"), "");
    EXPECT_EQ(FindControl<Framework::UI::Control::Panel>(*wnd, "pan_guildmark")->GetImage().index, 0);
    EXPECT_EQ(BarWidth(*wnd, "pro_hp"), 100);
    EXPECT_EQ(BarWidth(*wnd, "pro_mp"), 25);
}

TEST_F(StateWindowTest, TheDamageShownFollowsTheWeaponsInBothHands)
{
    struct Case {
        std::uint32_t place4, place5;
        std::pair<std::int32_t, std::int32_t> shown;
    };
    // One ordinary weapon gives the same plain range as none, so it takes a pair to prove that a
    // code counts: 1279 beside 1024 gives the union, while the shield 1038 beside 1024 does not. A
    // bow or crossbow in one place decides before the union does, as 1024 with 1035 shows.
    const Case cases[] = {
        {0, 0, {14, 15}},          // no weapon: the plain range
        {0, 1034, {16, 17}},       // a bow alone in place 5: the special range
        {1039, 0, {14, 15}},       // the third special code is no weapon
        {1024, 0, {14, 15}},       // one ordinary weapon: the plain range
        {1024, 1041, {10, 13}},    // two ordinary weapons: the union of their ranges
        {1024, 1035, {16, 17}},    // one of the two a crossbow
        {1024, 1038, {14, 15}},    // a shield is no weapon
        {1040, 0x500, {14, 15}},   // neither is 1040 nor an armour code
        {1279, 1024, {10, 13}},
    };
    for (const Case& c : cases) {
        StateSheet sheet;
        // The hands have the ranges 10 to 12 and 11 to 13. Their union takes the lower minimum and
        // the higher maximum, which gives 10 to 13.
        sheet.damage = {10, 12, 11, 13, 14, 15, 16, 17, 18, 19};
        sheet.weapons = {c.place4, c.place5};
        EXPECT_EQ(ShownDamage(sheet), c.shown) << c.place4 << " " << c.place5;
    }
}

TEST_F(StateWindowTest, ThePageAndRaiseButtons)
{
    StateWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    struct Case {
        const char* name;
        bool taken;
        std::vector<std::string> log;
        const char* checked;
    };
    // One window serves all the cases, so their order counts: the exit button, the raise buttons
    // and the unknown name leave the check mark where "btn_action" put it. A page button moves the
    // mark to itself.
    const Case cases[] = {
        {"btn_skill", true, {"hide state", "show skill"}, "btn_skill"},
        {"btn_state", true, {}, "btn_state"},
        {"btn_action", true, {"hide state", "show emotion"}, "btn_action"},
        {"btn_exit", true, {"hide state"}, "btn_action"},
        {"btn_str", true, {"raise 0"}, "btn_action"},
        {"btn_dex", true, {"raise 1"}, "btn_action"},
        {"btn_con", true, {"raise 2"}, "btn_action"},
        {"btn_spr", true, {"raise 3"}, "btn_action"},
        {"btn_luck", false, {}, "btn_action"},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(wnd->OnEvent(IControl::kButton, c.name, 1, 0), c.taken) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
        for (const char* page : {"btn_state", "btn_skill", "btn_action"})
            EXPECT_EQ(FindControl<Framework::UI::Control::Button>(*wnd, page)->IsChecked(), std::string(page) == c.checked)
                << c.name << " " << page;
    }
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_str", 2, 0));
    // The tick is never taken; without a player it writes nothing.
    CTimeMsg tick(16, 0, 0);
    EXPECT_FALSE(wnd->OnMessage(&tick));
}

class SkillResetWindowTest : public CharWindowsTest {
protected:
    SkillResetWindowTest()
    {
        shelf.PutScript("UI/Game2/MsgBox/ui_skillreset.txt",
                        {"<window> name reset rect 0 0 200 100 </window>", "<textbox> id textbox rect 0 0 200 60 </textbox>",
                         "<button> id btn_yes rect 0 80 40 20 </button>", "<button> id btn_no rect 50 80 40 20 </button>"});
        // Category 60 is shared with the tab names, which end at code 14, so code 29 replaces none
        // of them.
        texts.Put(0, 60, 29, "Reset <SKILLPOINT> points, <COUNT> left for <BUYVALUE>?");
    }
};

TEST_F(SkillResetWindowTest, TheOfferFillsTheQuestionAndTheAnswersCloseIt)
{
    EXPECT_TRUE(Offer(new GM::Skill::ResetShowUI(0, 0, 0, 0)));
    auto* wnd = dynamic_cast<SkillResetWnd*>(Registry().Find(SkillResetWnd::kId));
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(At(wnd), std::make_pair(370, 303));
    EXPECT_EQ(FindControl<Framework::UI::Control::TextBox>(*wnd, "textbox")->GetText(), "Reset 0 ( 0 ) points, 0 left for 0?");
    // The first two values fill <SKILLPOINT> together as "9 ( 4 )", the third fills <COUNT> and
    // the last <BUYVALUE>. Four different numbers show that none are swapped, which the zeros of
    // the offer could not.
    wnd->SetValues(9, 4, 2, 15000);
    EXPECT_EQ(FindControl<Framework::UI::Control::TextBox>(*wnd, "textbox")->GetText(),
              "Reset 9 ( 4 ) points, 2 left for 15000?");

    // "btn_no" only closes; "btn_yes" closes, then asks for the reset.
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_no", 1, 0));
    EXPECT_THAT(log, IsEmpty());
    // An answer posts ResetHideUI and leaves the window in place until that message is handled,
    // which is why "btn_yes" can still be pressed on the same window.
    ASSERT_EQ(kernel.posted.size(), 1u);
    EXPECT_EQ(kernel.posted[0]->GetType(), GM::Skill::ResetHideUI::kType);
    kernel.posted.clear();
    EXPECT_TRUE(wnd->OnEvent(IControl::kButton, "btn_yes", 1, 0));
    EXPECT_THAT(log, ElementsAre("reset"));
    ASSERT_EQ(kernel.posted.size(), 1u);
    EXPECT_EQ(kernel.posted[0]->GetType(), GM::Skill::ResetHideUI::kType);
    kernel.posted.clear();
    EXPECT_FALSE(wnd->OnEvent(IControl::kButton, "btn_yes", 4, 0));
    // Both the event code and the kind of control have to fit: the right name with code 4, or
    // coming from a panel, is not taken and posts nothing.
    EXPECT_FALSE(wnd->OnEvent(IControl::kPanel, "btn_yes", 1, 0));
    EXPECT_TRUE(kernel.posted.empty());
    Deliver();
    // Handling the hide message is what removes the window from the registry, so wnd must not be
    // used from here on.
    EXPECT_TRUE(Offer(new GM::Skill::ResetHideUI()));
    EXPECT_EQ(Registry().Find(SkillResetWnd::kId), nullptr);
}

} // namespace
} // namespace WindowHandlers
