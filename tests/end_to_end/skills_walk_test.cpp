// A short walk in the world: the character has learnt its class's attack skill. The player reads
// the skill tree (each skill with its picture and a tool-tip without a broken line) and the
// actions page (each action with its picture), raises the skill a level, puts it on the first
// quick slot (an empty slot shows where a skill goes), clicks another tab and closes the window:
// the skill stays on its slot, and comes back on it when the character enters the world again.
// With the monster targeted, the slot's key casts the skill at it; the slot shows its cool time.
// A click on the slot, made as a person makes it (the pointer onto the slot, where its tool-tip
// shows, then the button pressed and released), casts it as the key does. In the mouse's control
// mode, a click on the slot chooses the skill and a right click on the
// monster casts it.

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "module/gamehandler/maintoolbar.h"
#include "module/modelcenter/connect/memento.h"
#include "module/modelcenter/scene/scenes.h"
#include "module/system/util/util.h"
#include "module/ui/control/quickslot.h"
#include "module/uihandler/handler/charwindow/emotiwnd.h"
#include "module/uihandler/handler/charwindow/skilltreewnd.h"
#include "module/uihandler/handler/maintoolbar/provider.h"
#include "module/uihandler/handler/option/optionwnd.h"
#include "platform/input.h"
#include "player_backend.h"
#include "road_driver.h"
#include "sampledata.h"
#include "share/logicobject/article/iskill.h"
#include "share/packet/catalogue.h"
#include "tools/demo/servers.h"
#include "fight_walk.h"

namespace {

using Match = EndToEnd::ScreenText::Match;
using Framework::UI::Control::QuickSlotCtrl;
using Framework::UIHandler::Handler::CharWindow::EmotiWnd;
using Framework::UIHandler::Handler::CharWindow::SkillTreeWnd;
using Framework::UIHandler::Handler::MainToolBar::Provider;

class SkillsWalk : public EndToEnd::FightWalk {
protected:
    static constexpr const char* kLearnt = "You have learnt [Spark]";
    static constexpr const char* kGrown = "Your skill grows: [Spark]";
    static constexpr const char* kPoints = "Points";
    static constexpr int kSkillKey = 'K';
    // The Mystic's skills, each with the last line of its tool-tip in the tree (its description).
    static constexpr std::uint16_t kSkill = SampleData::kClassSkills[2];
    struct Described {
        std::uint16_t skill;
        const char* description;
    };
    static constexpr Described kSkills[] = {{kSkill, "Throws a spark at the foe."}, {kSkill + 1, "Widens the well of mana."}};
    // What a tool-tip shows for a text the text table lacks.
    static constexpr const char* kBrokenLines[] = {"Category Error", "Type Error"};
    // The quick slot's tool-tip head for the skill at its second level.
    static constexpr const char* kOnTheSlot = "Spark Lv2";
    static constexpr const char* kActions = "Actions";
    static constexpr const char* kSkillsPage = "Skills";
    static constexpr const char* kOtherTab = "Frost";
    static constexpr int kActionCount = 12;
    static constexpr const char* kFirstSlot = "slot_0";
    static constexpr int kFirstSlotKey = '1';
    // The options' game page with the control mode that casts with the mouse (the Active mode: a
    // right click casts the chosen skill), its OK, and the system menu's way back to the characters.
    static constexpr const char* kGamePage = "Game";
    static constexpr const char* kMouseMode = "pan_control_0";
    static constexpr const char* kOk = "OK";
    static constexpr const char* kCharacters = "Characters";
    // How many polls a try of the cast by the mouse is given before the next.
    static constexpr int kPollsATry = 120;
    // The frames presented after a change before a capture shows it (a capture takes the frame
    // drawn last, which may have been drawn before the change).
    static constexpr std::uint64_t kDrawnIn = 3;
    // How long the program's clock stalls after the first cast: into the last part of the cool
    // time that follows the skill's short action, before the slot has drawn it.
    static constexpr std::chrono::milliseconds kStall{SampleData::kSkillCoolTime};

    // The picture of an icon: its white middle shows (the share of its texels of at least
    // kWhite); the shade of a cool time or a cover hides it.
    static constexpr std::uint8_t kWhite = 200;
    static constexpr double kShows = 0.5;
    static constexpr double kHidden = 0.2;
    // An empty quick slot's cell: its rim, lighter than the bar, shows round it.
    static constexpr std::uint8_t kRim = 80;
    static constexpr double kRimShows = 0.05;

    static std::string Node(std::uint16_t skill) { return "SKILLNODE_" + std::to_string(skill); }
    // The child of the name on the skill's node in the open skill tree.
    static const Framework::UI::IControl::IComposite* NodeChild(std::uint16_t skill, const std::string& name)
    {
        const Framework::UI::IControl::IComposite* node = Shown(SkillTreeWnd::kId, Node(skill));
        if (node == nullptr)
            return nullptr;
        for (const Framework::UI::IControl::IComposite* child : node->GetChildren()) {
            if (child->GetName() == name && child->GetState().visible)
                return child;
        }
        return nullptr;
    }
    static const Framework::UI::IControl::IComposite* NodeButton(const std::string& name) { return NodeChild(kSkill, name); }
    static const Framework::UI::IControl::IComposite* Slot() { return Shown(Provider::kId, kFirstSlot); }
    static bool SlotHoldsTheSkill()
    {
        const auto* bar = Framework::GameHandler::IMainToolBar::IUIHandler::ms_pInstance;
        return bar != nullptr && bar->GetSlotSkill(0) != nullptr;
    }
    // How far the skill on the first quick slot is through its cool time (0 to 1) by the program's
    // clock, counted from when its cooling began; -1 while it does not cool. The slot shows the
    // cool time once it learns of it, which a busy machine may draw well after it began: its shade
    // then starts part of the way through.
    static double CoolTimeRun()
    {
        const auto* bar = Framework::GameHandler::IMainToolBar::IUIHandler::ms_pInstance;
        const Framework::Article::ISkill* skill = bar != nullptr ? bar->GetSlotSkill(0) : nullptr;
        if (skill == nullptr || skill->GetStateCode() != Framework::Article::ISkill::COOLING || skill->GetMemento() == nullptr)
            return -1.0;
        const Framework::Article::ISkill::IMemento::Values& values = skill->GetMemento()->GetValues();
        const std::uint32_t total = values.dwCoolEnd - values.dwStageStart;
        return total == 0 ? -1.0 : static_cast<double>(Clock::ServerTime() - values.dwStageStart) / total;
    }
    // The first quick slot's cool state as it draws it.
    static std::uint8_t SlotCoolState()
    {
        const Framework::UI::IControl::IComposite* shown = Slot();
        const auto* slot = shown != nullptr ? dynamic_cast<const QuickSlotCtrl*>(shown->GetControl()) : nullptr;
        if (slot == nullptr)
            return QuickSlotCtrl::kIdle;
        return slot->GetCoolState();
    }
    // The screen's part the composite shows.
    static EndToEnd::Area AreaOf(const Framework::UI::IControl::IComposite* composite)
    {
        EXPECT_NE(composite, nullptr);
        if (composite == nullptr)
            return {0, 0, -1, -1};
        const auto& clip = composite->GetState().clip;
        return {clip.left, clip.top, clip.right - 1, clip.bottom - 1};
    }
    // A box of the screen around the middle of what the composite shows, moved by (dx, dy) and
    // reaching halfWidth and halfHeight from there: a part of the white disc in an icon's middle.
    static EndToEnd::Area AroundMiddle(const Framework::UI::IControl::IComposite* composite, int dx, int dy, int halfWidth,
                                       int halfHeight)
    {
        const EndToEnd::Area whole = AreaOf(composite);
        const int x = (whole.left + whole.right) / 2 + dx, y = (whole.top + whole.bottom) / 2 + dy;
        return {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
    }
    // Queues the cursor's move onto the composite, whose tool-tip then shows.
    void HoverOn(const Framework::UI::IControl::IComposite* composite)
    {
        ASSERT_NE(composite, nullptr);
        const auto& clip = composite->GetState().clip;
        m_pPlayer->Hover((clip.left + clip.right) / 2, (clip.top + clip.bottom) / 2);
    }
    // No line of the screen is a broken text's.
    void ExpectNoBrokenLine(const std::string& what) const
    {
        for (const char* broken : kBrokenLines)
            EXPECT_FALSE(Screen().Shows(broken, Match::kLineStart)) << what << ": " << Screen().Describe();
    }
    // The requests' log lines of the skill used at its second level on the monster: the one that
    // stands, or one before it (the casts may fell it, and it rises again as a new one).
    std::string UsedOnTheMonster() const { return "use of skill " + std::to_string(kSkill) + " level 2 on 0x"; }
    // A step's wait until the skill used by the mouse is logged: it takes the monster as the target
    // again when it was lost and, once the slot's cool time is over, clicks the slot (its skill is
    // chosen) and right-clicks the monster.
    bool CastByTheMouse(long usedBefore)
    {
        if (CountLogged(UsedOnTheMonster()) > usedBefore)
            return true;
        if (m_pPlayer->Busy() || m_nPolls++ % kPollsATry != 0)
            return false;
        if (!MonsterTargeted()) {
            TargetTheMonster();
            return false;
        }
        if (SlotCoolState() == QuickSlotCtrl::kCooling || !MonsterClear())
            return false;
        ClickOn(Slot());
        ClickTheMonster(true);
        return false;
    }
    // Queues the steps from the world's entrance to the open skill tree: the chat tells of the
    // skill learnt, and its key opens the tree, which shows the points left; then act.
    void ThenTheSkillTree(std::function<void()> act)
    {
        ThenEnterTheWorld();
        Then("the skill learnt", [this] { return Screen().Shows(kLearnt); }, [this] { m_pPlayer->Key(kSkillKey); });
        Then("the skill tree", [this] { return NodeButton("LevelUp") != nullptr && ValueBeside(kPoints) >= 0; }, std::move(act));
    }
    // Queues the steps on the skill tree's page of the skills: the skill's level-up button raises it
    // a level for a point.
    void ThenTheSkillGrown()
    {
        Then("the level-up button", [] { return NodeButton("LevelUp") != nullptr; }, [this] { ClickOn(NodeButton("LevelUp")); });
        Then("the skill grown", [this] { return Screen().Shows(kGrown) && ValueBeside(kPoints) == Demo::kStartSkillPoints - 2; },
             [this] {
                 HoverOn(Shown(SkillTreeWnd::kId, "lbl_point"));
                 Mark();
             });
    }
    // Queues the steps on the skill tree's page of the skills: the skill's button takes it on the
    // cursor, the first quick slot takes it from there. Another tab, then the window closed: the
    // skill stays on its slot, as its tool-tip tells.
    void ThenTheSkillOnTheSlot()
    {
        Then("the skill's button", [] { return NodeButton("Button") != nullptr; }, [this] { ClickOn(NodeButton("Button")); });
        Then("the skill on the cursor", [] { return true; }, [this] { ClickOn(Slot()); });
        Then("the skill on the quick slot", [this] { return Sent(SKILLPACKETS::CQ_SetSlot) && SlotHoldsTheSkill(); });
        ThenClick(kOtherTab);
        Then("the other tab", [] { return NodeButton("Button") == nullptr; },
             [this] {
                 const std::optional<EndToEnd::ShownText> close = CloseBoxOf(kPoints);
                 ASSERT_TRUE(close.has_value());
                 ClickOn(&*close);
             });
        Then("the skill tree closed", [] { return Shown(SkillTreeWnd::kId, "skill_tree") == nullptr; },
             [this] { HoverOn(Slot()); });
        Then("the skill still on its slot", [this] { return Screen().Shows(kOnTheSlot); },
             [this] { ExpectNoBrokenLine("the quick slot's tool-tip"); });
    }

    // Queues the steps from the game back to the character selection and into the world again.
    void ThenEnterAgain()
    {
        Then("the game", [] { return true; }, [this] { m_pPlayer->Key(Platform::VK_ESCAPE); });
        ThenClick(kCharacters, Match::kLine, [this] { return Screen().Shows(kSystemMenu); });
        ThenClick(kLeaveNow);
        ThenClick(kChannelName, Match::kLine, [] { return InScene("SceneCharSelect") && Selection() != nullptr; });
        ThenClick(kEnterWorld, Match::kLine, [] { return Selection() != nullptr && Selection()->GetChannel() == SampleData::kChannel; });
        Then("the game scene again", [] {
            const auto* scene = dynamic_cast<const CGameScene2*>(Road::Driver::Connection().FindScene("SceneGame2"));
            return InScene("SceneGame2") && scene != nullptr && scene->IsEntered() && Slot() != nullptr;
        });
    }

    // Marks the frames presented so far; whether the count has been presented since the mark.
    void MarkFrame() { m_nMarkedFrame = Screen().Frames(); }
    bool FramesSince(std::uint64_t count) const { return Screen().Frames() >= m_nMarkedFrame + count; }

    // The screen's parts whose pictures the captures are read at, by what they show.
    std::map<std::string, std::vector<EndToEnd::Area>> areas;
    // The uses on the monster logged, and the slot's cool times shown, before the cast by the mouse.
    long m_nUsedByKey = 0;
    int m_nCoolTimesByKey = 0;

    // The skill angers the monster, which then goes for the player; the walk plays the skill, not
    // that fight, so the server keeps the player whole, and the monster cannot fell him however
    // long a busy machine takes to look at the slot and leave. The slot's cool times are counted
    // at every poll, so that a busy machine's slow steps do not miss one. Once the server has the
    // use of the skill asked to be held up, the program's clock stalls as a busy machine's may.
    void Serve() override
    {
        Demo::World::Player& player = game.GetWorld().player;
        if (player.maxHp > 0)
            player.hp = player.maxHp;
        FightWalk::Serve();
        if (m_nStallAfterUses >= 0 && CountLogged(UsedOnTheMonster()) > m_nStallAfterUses) {
            m_nStallAfterUses = -1;
            Stall(kStall);
        }
        const bool cooling = SlotCoolState() == QuickSlotCtrl::kCooling;
        if (cooling && !m_bCooling) {
            ++m_nCoolTimes;
            m_nCoolFrame = Screen().Frames();
        }
        m_bCooling = cooling;
    }
    // A step's wait until the slot shows a cool time: when it shows none, the slot's key casts the
    // skill at the monster (now and then, the monster targeted first), also once a cool time whose
    // frames came too late for its picture is over.
    bool CoolTimeShown()
    {
        if (m_bCooling)
            return true;
        if (m_pPlayer->Busy() || m_nPolls++ % kPollsATry != 0)
            return false;
        if (!MonsterTargeted())
            TargetTheMonster();
        else
            m_pPlayer->Key(kFirstSlotKey);
        return false;
    }
    // Whether the frame shows the slot's cool time with its shade over the icon's middle: the slot
    // has drawn the cool time for a few frames, and the cool time has not run half its length.
    bool ShadeOverTheIcon() const
    {
        const double run = CoolTimeRun();
        return m_bCooling && SlotCoolState() == QuickSlotCtrl::kCooling && Screen().Frames() >= m_nCoolFrame + kDrawnIn &&
               run >= 0.0 && run < 0.5;
    }
    // Has the program's clock stall (see Serve) once the server has had more uses of the skill on
    // the monster than it has now.
    void StallAtTheNextUse() { m_nStallAfterUses = CountLogged(UsedOnTheMonster()); }

    // The cool times the slot has shown.
    int m_nCoolTimes = 0;

private:
    int m_nPolls = 0;
    std::uint64_t m_nMarkedFrame = 0;
    bool m_bCooling = false;
    std::uint64_t m_nCoolFrame = 0;  // the frame at the start of the running cool time
    long m_nStallAfterUses = -1;     // the uses after which the clock stalls; -1: none
};

// The tree's walk: the skill tree and the actions page with their pictures, the skill raised a
// level and put on the first quick slot, where it stays when the window closes and when the
// character enters the world again.
class SkillsTreeWalk : public SkillsWalk {};

TEST_F(SkillsTreeWalk, TheSkillShowsItsPictureAndGoesOnAQuickSlotThatKeepsIt)
{
    // The tree shows the class's two skills, each with its picture; the first quick slot, empty,
    // shows its cell. (A skill's icon: the lower right of its white middle, clear of the level's
    // number in its top left corner.)
    ThenTheSkillTree([this] {
        EXPECT_EQ(ValueBeside(kPoints), Demo::kStartSkillPoints - 1);
        for (const Described& skill : kSkills)
            areas["skill icons"].push_back(AroundMiddle(NodeChild(skill.skill, Node(skill.skill) + "_skPanel"), 3, 4, 2, 2));
        areas["empty slot"].push_back(AreaOf(Slot()));
        HoverOn(NodeChild(kSkills[0].skill, "Button"));
    });
    // Each skill's tool-tip reads whole: its description, no broken line; then the next skill's.
    for (std::size_t i = 0; i < std::size(kSkills); ++i) {
        const Described skill = kSkills[i];
        Then(std::string("the tool-tip of ") + skill.description, [this, skill] { return Screen().Shows(skill.description); },
             [this, skill, i] {
                 ExpectNoBrokenLine(skill.description);
                 if (i + 1 < std::size(kSkills))
                     HoverOn(NodeChild(kSkills[i + 1].skill, "Button"));
             });
    }
    ThenTheSkillGrown();
    // (A frame with no skill's tool-tip over the icons.)
    ThenCapture("skilltree", [this] { return MarkedFor(std::chrono::milliseconds(300)); }, [this] {
        return std::none_of(std::begin(kSkills), std::end(kSkills),
                            [this](const Described& skill) { return Screen().Shows(skill.description); });
    });
    // The actions page: each action with its picture.
    ThenClick(kActions);
    Then("the actions", [] { return Shown(EmotiWnd::kId, "emo_21") != nullptr; },
         [this] {
             for (int n = 10; n < 10 + kActionCount; ++n)
                 areas["actions"].push_back(AroundMiddle(Shown(EmotiWnd::kId, "emo_" + std::to_string(n) + "_emoti"), 0, 0, 3, 3));
             HoverOn(Shown(EmotiWnd::kId, "lbl_title"));
             Mark();
         });
    ThenCapture("actions", [this] { return MarkedFor(std::chrono::milliseconds(300)); });
    // Back on the skills page, the skill goes on the first quick slot.
    ThenClick(kSkillsPage);
    ThenTheSkillOnTheSlot();
    // The character leaves for the selection and enters again: the skill is on its slot still.
    ThenEnterAgain();
    Then("the slot's tool-tip again", [] { return true; }, [this] { HoverOn(Slot()); });
    Then("the skill on its slot again", [this] { return Screen().Shows(kOnTheSlot) && SlotHoldsTheSkill(); });
    LeaveAndCheck();

    EXPECT_EQ(CountLogged("the player learns skill"), 1) << "the skill kept when the character entered again";
    ExpectAnswered();

    // What the pictures show: each skill's and each action's picture, and the empty slot's cell.
    std::map<std::string, EndToEnd::Picture> shots = CapturedPictures(m_Root);
    for (const EndToEnd::Area& icon : areas["skill icons"])
        EXPECT_GT(EndToEnd::LitShare(shots["skilltree"], icon, kWhite), kShows) << "a skill's picture at " << icon.left << "," << icon.top;
    for (const EndToEnd::Area& action : areas["actions"])
        EXPECT_GT(EndToEnd::LitShare(shots["actions"], action, kWhite), kShows) << "an action's picture at " << action.left << "," << action.top;
    ASSERT_EQ(areas["empty slot"].size(), 1u);
    EXPECT_GT(EndToEnd::LitShare(shots["skilltree"], areas["empty slot"][0], kRim), kRimShows) << "the empty slot's cell";
}

// The casts' walk: the skill, raised a level and put on the first quick slot, is cast at the
// targeted monster by the slot's key, by a click on the slot, and in the mouse's control mode by
// a click on the slot and a right click on the monster; the slot shows its cool time.
class SkillsCastWalk : public SkillsWalk {};

TEST_F(SkillsCastWalk, TheSkillOnAQuickSlotIsCastByKeyAndByMouse)
{
    ThenTheSkillTree([] {});
    ThenTheSkillGrown();
    ThenTheSkillOnTheSlot();

    // With the monster targeted, the slot's key casts the skill at it. The program's clock stalls
    // as the server has the cast, as a busy machine's may: the slot shows that cool time only well
    // into it.
    // (The icon's middle line, which the shade covers until the cool time has nearly run; below
    // it, the icon's white once the time is over.)
    Then("the monster targeted", [this] { return TargetTheMonster(); },
         [this] {
             const Framework::UI::IControl::IComposite* icon = Shown(Provider::kId, std::string(kFirstSlot) + "_skill");
             areas["slot cooling"].push_back(AroundMiddle(icon, 0, 0, 2, 1));
             areas["slot ready"].push_back(AroundMiddle(icon, 0, 4, 2, 1));
             StallAtTheNextUse();
             m_pPlayer->Key(kFirstSlotKey);
         });
    // It strikes the monster (its bar falls) and the slot shows the cool time running: its picture
    // is of a frame whose shade covers the icon's middle, of a later cast should that cool time
    // have been drawn too late.
    Then("the skill on the monster",
         [this] { return Logged("fire of skill " + std::to_string(kSkill) + " level 2 on the monster") && TargetHealth() < 1.0f; });
    ThenCapture("world-skill-from-bar", [this] { return CoolTimeShown(); }, [this] { return ShadeOverTheIcon(); });
    // The cool time over, the slot is ready again.
    Then("the cool time over", [] { return SlotCoolState() != QuickSlotCtrl::kCooling; }, [this] { MarkFrame(); });
    ThenCapture("slot-ready", [] { return true; },
                [this] { return SlotCoolState() != QuickSlotCtrl::kCooling && FramesSince(kDrawnIn); });

    // A click on the slot casts the skill at the monster as the key does.
    Then("the monster targeted for the click", [this] { return TargetTheMonster(); },
         [this] {
             m_nUsedByKey = CountLogged(UsedOnTheMonster());
             HoverOn(Slot());
         });
    Then("the slot's tool-tip under the pointer", [this] { return Screen().Shows(kOnTheSlot); }, [this] { ClickOn(Slot()); });
    Then("the skill cast by a click on its slot", [this] { return CountLogged(UsedOnTheMonster()) > m_nUsedByKey; });
    Then("the cool time of the click over", [] { return SlotCoolState() != QuickSlotCtrl::kCooling; });

    // The control mode of the mouse, chosen in the options: a click on the slot chooses its skill,
    // a right click on the monster casts it.
    Then("the system menu", [] { return true; }, [this] { m_pPlayer->Key(Platform::VK_ESCAPE); });
    ThenClick(kSystemMenu);
    ThenClick(kGamePage, Match::kLine, [] { return Shown(Framework::UIHandler::Handler::Option::OptionWnd::kId, "btn_game") != nullptr; });
    Then("the control modes", [] { return Shown(Framework::UIHandler::Handler::Option::OptionWnd::kId, kMouseMode) != nullptr; },
         [this] { ClickOn(Shown(Framework::UIHandler::Handler::Option::OptionWnd::kId, kMouseMode)); });
    ThenClick(kOk);
    Then("the options closed", [this] { return !Screen().Shows(kOk) && !Screen().Shows(kCharacters); },
         [this] {
             m_nUsedByKey = CountLogged(UsedOnTheMonster());
             m_nCoolTimesByKey = m_nCoolTimes;
         });
    Then("the skill cast by the mouse", [this] { return CastByTheMouse(m_nUsedByKey); });
    Then("the cool time of the cast by the mouse", [this] { return m_nCoolTimes > m_nCoolTimesByKey; });
    LeaveAndCheck();

    EXPECT_TRUE(Sent(SKILLPACKETS::CQ_Use));
    EXPECT_GE(m_nUsedByKey, 1) << "by the key";
    EXPECT_GT(CountLogged(UsedOnTheMonster()), m_nUsedByKey) << "by the mouse";
    ExpectAnswered();

    // What the pictures show: the skill's icon on its slot shaded while it cools and whole again
    // when it is ready.
    std::map<std::string, EndToEnd::Picture> shots = CapturedPictures(m_Root);
    ASSERT_EQ(areas["slot cooling"].size(), 1u);
    EXPECT_LT(EndToEnd::LitShare(shots["world-skill-from-bar"], areas["slot cooling"][0], kWhite), kHidden) << "the cool time's shade";
    EXPECT_GT(EndToEnd::LitShare(shots["slot-ready"], areas["slot ready"][0], kWhite), kShows) << "the skill's icon on its slot";
}

} // namespace
