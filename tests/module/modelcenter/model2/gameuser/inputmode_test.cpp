// The local player's input modes: clicks, drops, keys and the console word of the Active and
// Passive modes, and the commands they run.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "player_fixture.h"
#include "module/controller/message/inputmsg.h"
#include "module/dollstage/message/inputmsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/gamestate.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/modal.h"
#include "module/gamehandler/servant.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/target.h"
#include "module/modelcenter/model2/gameuser/inputmode.h"
#include "module/ui/window.h"
#include "share/logicobject/article/istyle.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/packet/actionrecord.h"
#include "skill_ui_stub.h"

namespace {

using Framework::GameHandler::Message::Target::RefreshTarget;

constexpr std::uint32_t kPicked = 0x00200001;
constexpr std::uint32_t kSecondMonster = 0x00200002;
constexpr std::uint32_t kSellingPlayer = 0x00010002;
constexpr std::uint32_t kBuyingPlayer = 0x00010003;
constexpr std::uint32_t kHerbalist = 0x00400001;
constexpr std::uint32_t kHound = 0x00300001;

class TargetDesk final : public Framework::GameHandler::ITarget::IReference {
public:
    TargetDesk() { Register(this); }
    ~TargetDesk() override { Unregister(); }
    std::uint32_t GetTargetId() const override { return target; }

    std::uint32_t target = 0;
};

// Notes the servant window's calls as "target <id>" and "command <n>".
class ServantWindow final : public Framework::GameHandler::IServant::IUIHandler {
public:
    ServantWindow() { Register(this); }
    ~ServantWindow() override { Unregister(); }
    void OrderAttack(std::uint32_t actor) override { calls.push_back("target " + std::to_string(actor)); }
    void SelectCommand(std::uint32_t command) override { calls.push_back("command " + std::to_string(command)); }

    std::vector<std::string> calls;
};

class Toolbar final : public Framework::GameHandler::IMainToolBar::IUIHandler {
public:
    Toolbar() { Register(this); }
    ~Toolbar() override { Unregister(); }
    std::uint8_t GetRunMode() const override { return 0; }
    void SelectSlot(std::uint32_t slot) override { slots.push_back(slot); }

    std::vector<std::uint32_t> slots;
};

using SkillWindow = SkillUIStub;

class GameState final : public Framework::GameHandler::IGameState {
public:
    GameState() { Register(this); }
    ~GameState() override { Unregister(); }
    std::int32_t GetState() const override { return state; }
    void SetState(std::int32_t value) override { state = value; }

    std::int32_t state = kPlay;
};

// The player stands at (100, 100) with bare hands among a monster, a second monster, a player who
// sells, one who does not, an NPC and a servant, all within a step.
class InputModeTest : public PlayerCommandTest {
protected:
    void SetUp() override
    {
        PlayerCommandTest::SetUp();
        Of<Framework::Article::IStyle::IManager>().GetValue()->SetStyleCode(Framework::Article::IStyle::BAREHANDS);
        Other(kPicked, Model2::AT_MONSTER, 100.5f);
        Other(kSecondMonster, Model2::AT_MONSTER, 99.5f);
        Other(kSellingPlayer, Model2::AT_PC, 101.0f).actionType = static_cast<int>(Packet::ActionType::OPENMARKET);
        Other(kBuyingPlayer, Model2::AT_PC, 101.5f);
        Other(kHerbalist, Model2::AT_NPC, 102.0f);
        Other(kHound, Model2::AT_SERVANT, 98.0f);
    }

    StubActor& Other(std::uint32_t id, int kind, float x)
    {
        auto* actor = new StubActor(kind, id);
        actor->state.position = {x, 100.0f};
        actor->state.tableValue = 0.3f;
        EXPECT_TRUE(actors.Add(id, actor));
        return *actor;
    }

    // Makes the mode of the number current.
    void Mode(int number)
    {
        player->SetInputMode(number);
        ASSERT_EQ(player->GetModeNumber(), number);
    }

    // A button event on an actor or on the ground point (x, z), with the modifier flags.
    bool Click(std::uint32_t button, std::int32_t kind, std::uint32_t picked, float x = 0.0f, float z = 0.0f,
               std::uint32_t modifiers = 0, std::uint32_t target = 0xFFFFFFFFu)
    {
        MouseRecord mouse;
        mouse.SetPick(kind, picked, x, 7.0f, z);
        mouse.modifiers = modifiers;
        CMouseEventMsg click(target, button, mouse);
        return player->OnMessage(&click);
    }
    bool OnActor(std::uint32_t button, std::uint32_t actor) { return Click(button, MouseRecord::kCreature, actor); }
    bool OnGround(std::uint32_t button, float x, float z, std::uint32_t modifiers = 0)
    {
        return Click(button, MouseRecord::kGround, 0xFFFFFFFFu, x, z, modifiers);
    }
    // A drop of a drag begun on the game scene.
    bool Drop(std::int32_t kind, std::uint32_t picked, float x, float z, std::uint32_t modifiers = 0)
    {
        PressRecord press;
        press.pickKind = kind;
        press.source = picked;
        MouseRecord mouse;
        mouse.SetPick(kind, picked, x, 7.0f, z);
        mouse.modifiers = modifiers;
        CDragNDropMsg drop(picked, 1, press, mouse);
        return player->OnMessage(&drop);
    }
    bool Key(std::uint32_t key, bool down = true)
    {
        if (down) {
            CKeyDownMsg message(key);
            return windows.OnMessage(&message);
        }
        CKeyUpMsg message(key);
        return windows.OnMessage(&message);
    }

    // Whether a normal attack was executed since the last call (the controller remembers it).
    bool Attacked()
    {
        std::unique_ptr<Model2::GameUser::Command::CNormalAttack> attack(Controller().TakeRememberedAttack());
        return attack != nullptr;
    }
    // The target refreshes posted so far as {mode, id}.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Refreshes() const
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
        for (const RefreshTarget* refresh : kernel.PostedOf<RefreshTarget>())
            found.emplace_back(refresh->m_dwMode, refresh->m_dwTarget);
        return found;
    }
    std::vector<Packet::ActionRecord> Attacks() const
    {
        std::vector<Packet::ActionRecord> found;
        for (const auto* action : Actions()) {
            if (action->m_Record.GetType() == Packet::ActionType::ATTACK)
                found.push_back(action->m_Record);
        }
        return found;
    }
    void Run() { Tick(now += 16); }
    // Lets the action in progress end.
    void Pause() { Tick(now += 2000); }

    Framework::UI::Window::Handler windows;
    Framework::GameHandler::Modal::Reference modal;
    TargetDesk targets;
    ServantWindow servant;
    Toolbar toolbar;
    SkillWindow skillWindow;
    SkillDesk skills;
    GameState state;
    StoreVisits stores;
    Framework::Article::Skill::Flyweight::Provider heldSkill;
    std::uint32_t now = kStart + 16;
};

TEST_F(InputModeTest, ThePassiveModeSelectsOnTheFirstPressAndAttacksTheTarget)
{
    Mode(IEventHandler::kPassive);
    // A press on a monster that is not the target selects it and does not attack.
    EXPECT_TRUE(OnActor(CMouseEventMsgInDS::kLeftDown, kPicked));
    EXPECT_EQ(Refreshes(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, kPicked}}));
    EXPECT_FALSE(Attacked());
    // On the target, a press and a release each attack it.
    targets.target = kPicked;
    EXPECT_TRUE(OnActor(CMouseEventMsgInDS::kLeftDown, kPicked));
    EXPECT_TRUE(Attacked());
    EXPECT_TRUE(OnActor(CMouseEventMsgInDS::kLeftUp, kPicked));
    EXPECT_TRUE(Attacked());
    Run();
    ASSERT_EQ(Attacks().size(), 1u);
    EXPECT_EQ(Refreshes().size(), 1u);

    // Other buttons pass on; a release on the ground walks there.
    EXPECT_FALSE(OnActor(CMouseEventMsgInDS::kRightUp, kPicked));
    player->Stop();
    Pause();
    EXPECT_TRUE(OnGround(CMouseEventMsgInDS::kLeftUp, 104.0f, 100.0f));
    Run();
    ASSERT_FALSE(kernel.PostedOf<CActorMoveDestMsg>().empty());
    EXPECT_FLOAT_EQ(kernel.PostedOf<CActorMoveDestMsg>().back()->m_To.x, 104.0f);
    EXPECT_EQ(Refreshes().back(), (std::pair<std::uint32_t, std::uint32_t>{0, 0xFFFFFFFFu}));
}

TEST_F(InputModeTest, TheActiveModeActsOnReleasedButtons)
{
    Mode(IEventHandler::kActive);
    // A press on an actor does nothing without a held skill and is not taken.
    EXPECT_FALSE(OnActor(CMouseEventMsgInDS::kLeftDown, kPicked));
    EXPECT_TRUE(Refreshes().empty());

    // A release on the target attacks it; on a player who sells, his store is visited; on one who
    // does not, he becomes the target.
    targets.target = kPicked;
    EXPECT_TRUE(OnActor(CMouseEventMsgInDS::kLeftUp, kPicked));
    EXPECT_TRUE(Attacked());
    Run();
    EXPECT_EQ(Attacks().size(), 1u);
    EXPECT_TRUE(OnActor(CMouseEventMsgInDS::kLeftUp, kSellingPlayer));
    Run();
    EXPECT_EQ(stores.visited, (std::vector<std::uint32_t>{kSellingPlayer}));
    EXPECT_TRUE(OnActor(CMouseEventMsgInDS::kLeftUp, kBuyingPlayer));
    EXPECT_EQ(Refreshes(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, kSellingPlayer}, {1, kBuyingPlayer}}));

    // Shift + release on the ground attacks toward the point; without Shift it walks there.
    Pause();
    EXPECT_TRUE(OnGround(CMouseEventMsgInDS::kLeftUp, 100.0f, 104.0f, MouseRecord::kShift));
    Run();
    ASSERT_EQ(Attacks().size(), 2u);
    EXPECT_EQ(Attacks().back().GetPosition().wDirection & 0xFF,
              Packet::EncodeDirection(Packet::NormalizeAngle(Math::YawFromDirection({0.0f, 1.0f}))));
    EXPECT_TRUE(kernel.PostedOf<CActorMoveDestMsg>().empty());
    Pause();
    EXPECT_TRUE(OnGround(CMouseEventMsgInDS::kLeftUp, 100.0f, 104.0f));
    Run();
    EXPECT_EQ(kernel.PostedOf<CActorMoveDestMsg>().size(), 1u);
}

TEST_F(InputModeTest, TheActiveRightButtonCastsOnPlayersMonstersAndThePoint)
{
    Mode(IEventHandler::kActive);
    const struct {
        std::uint32_t actor;
        bool taken;
    } cases[] = {{kHerbalist, false}, {kHound, false}, {kPicked, true}, {0x00999999, false}};
    for (const auto& c : cases) {
        skills.uses.clear();
        EXPECT_EQ(OnActor(CMouseEventMsgInDS::kRightUp, c.actor), c.taken) << std::hex << c.actor;
        Run();
        ASSERT_EQ(skills.uses.size(), c.taken ? 1u : 0u) << std::hex << c.actor;
    }
    EXPECT_EQ(skills.uses[0].target, kPicked);
    // A player with argument 0 is no skill target: the right button is not taken.
    EXPECT_FALSE(OnActor(CMouseEventMsgInDS::kRightUp, kBuyingPlayer));

    skills.selected.targets = SkillDesk::Selected::kPointTarget;
    skills.uses.clear();
    EXPECT_TRUE(OnGround(CMouseEventMsgInDS::kRightUp, 102.0f, 101.0f));
    Run();
    ASSERT_EQ(skills.uses.size(), 1u);
    EXPECT_FLOAT_EQ(skills.uses[0].point[0], 102.0f);
    EXPECT_FLOAT_EQ(skills.uses[0].point[1], 101.0f);
}

TEST_F(InputModeTest, EachKindOfActorIsActedOnInItsOwnWay)
{
    Mode(IEventHandler::kPassive);
    // A servant and a non-selling player become the target; an NPC is talked to.
    EXPECT_TRUE(OnActor(CMouseEventMsgInDS::kLeftUp, kHound));
    EXPECT_TRUE(OnActor(CMouseEventMsgInDS::kLeftUp, kBuyingPlayer));
    EXPECT_TRUE(OnActor(CMouseEventMsgInDS::kLeftUp, kHerbalist));
    Run();
    EXPECT_EQ(Refreshes(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, kHound}, {1, kBuyingPlayer}, {1, kHerbalist}}));
    const std::vector<Bytes> talks = SentPackets::Of(kernel, 0x05050001);
    ASSERT_EQ(talks.size(), 1u);
    EXPECT_EQ(SentPackets::U32(talks[0], 16), kHerbalist);
    // An actor that is gone is not taken.
    EXPECT_FALSE(OnActor(CMouseEventMsgInDS::kLeftUp, 0x00999999));

    // In servant targeting a monster and a ground point go to the servant window, once each.
    player->SetServantTargeting(true);
    EXPECT_TRUE(OnActor(CMouseEventMsgInDS::kLeftUp, kSecondMonster));
    EXPECT_FALSE(player->IsServantTargeting());
    player->SetServantTargeting(true);
    EXPECT_TRUE(OnGround(CMouseEventMsgInDS::kLeftUp, 90.0f, 90.0f));
    EXPECT_EQ(servant.calls, (std::vector<std::string>{"target " + std::to_string(kSecondMonster), "target 4294967295"}));
    EXPECT_FALSE(Attacked());
    Run();
    EXPECT_TRUE(kernel.PostedOf<CActorMoveDestMsg>().empty());
}

TEST_F(InputModeTest, ClicksThatMustNotActPassOn)
{
    Mode(IEventHandler::kPassive);
    targets.target = kPicked;
    // On the own doll, while a yes/no question waits, outside play and while dead.
    EXPECT_FALSE(Click(CMouseEventMsgInDS::kLeftUp, MouseRecord::kCreature, kPicked, 0.0f, 0.0f, 0, kOwnId));
    modal.SetBoxOpen(true);
    EXPECT_FALSE(OnActor(CMouseEventMsgInDS::kLeftUp, kPicked));
    modal.SetBoxOpen(false);
    state.state = 1;
    EXPECT_FALSE(OnActor(CMouseEventMsgInDS::kLeftUp, kPicked));
    state.state = GameState::kPlay;
    own->info.creature = pc;
    Packet::ActionRecord dead;
    Packet::ActionRecord::InitDead(dead, kStart, 0);
    ASSERT_TRUE(Action().SetAction(dead));
    EXPECT_FALSE(OnActor(CMouseEventMsgInDS::kLeftUp, kPicked));
    EXPECT_FALSE(Attacked());
    EXPECT_TRUE(Refreshes().empty());

    // The None mode takes nothing.
    ASSERT_TRUE(Action().SetAction([] {
        Packet::ActionRecord stand;
        Packet::ActionRecord::InitStand(stand, kStart, 0);
        return stand;
    }()));
    Mode(IEventHandler::kNone);
    EXPECT_FALSE(OnActor(CMouseEventMsgInDS::kLeftUp, kPicked));
    EXPECT_FALSE(Key(49));
}

TEST_F(InputModeTest, APressWithAHeldSkillRefreshesTheSkillsAndADropOnTheGroundWalks)
{
    for (const int mode : {IEventHandler::kActive, IEventHandler::kPassive}) {
        Mode(mode);
        kernel.posted.clear();
        // Without a held skill or a cursor item a press on the ground is not taken.
        EXPECT_FALSE(OnGround(CMouseEventMsgInDS::kLeftDown, 90.0f, 90.0f));
        skillWindow.held = &heldSkill;
        EXPECT_TRUE(OnGround(CMouseEventMsgInDS::kLeftDown, 90.0f, 90.0f));
        EXPECT_FALSE(Click(CMouseEventMsgInDS::kLeftDown, Model2::GameUser::EventHandler::PickData::kOther, 0, 90.0f, 90.0f));
        skillWindow.held = nullptr;
        EXPECT_EQ(kernel.PostedOf<Framework::GameHandler::Message::Skill::RefreshRegistry>().size(), 1u) << mode;

        // A drop on the ground walks there.
        EXPECT_TRUE(Drop(MouseRecord::kGround, 0xFFFFFFFFu, 95.0f, 96.0f)) << mode;
        Run();
        ASSERT_FALSE(kernel.PostedOf<CActorMoveDestMsg>().empty()) << mode;
        EXPECT_FLOAT_EQ(kernel.PostedOf<CActorMoveDestMsg>().back()->m_To.y, 96.0f);
    }
    // Only the Active mode acts on an actor dropped on, and attacks toward a point with Shift.
    targets.target = kPicked;
    EXPECT_FALSE(Drop(MouseRecord::kCreature, kPicked, 100.5f, 100.0f));
    Mode(IEventHandler::kActive);
    EXPECT_TRUE(Drop(MouseRecord::kCreature, kPicked, 100.5f, 100.0f));
    EXPECT_TRUE(Attacked());
    player->Stop();
    Pause();
    EXPECT_TRUE(Drop(MouseRecord::kGround, 0xFFFFFFFFu, 100.0f, 104.0f, MouseRecord::kShift));
    Run();
    ASSERT_EQ(Attacks().size(), 1u);
    EXPECT_EQ(Attacks().back().GetPosition().wDirection & 0xFF,
              Packet::EncodeDirection(Packet::NormalizeAngle(Math::YawFromDirection({0.0f, 1.0f}))));
}

TEST_F(InputModeTest, KeysPickServantCommandsAndQuickSlots)
{
    for (const int mode : {IEventHandler::kActive, IEventHandler::kPassive}) {
        Mode(mode);
        servant.calls.clear();
        toolbar.slots.clear();
        // Ctrl + 3 gives the servant command 2; Ctrl itself is not taken.
        EXPECT_FALSE(Key(17));
        EXPECT_TRUE(Key(51));
        EXPECT_FALSE(Key(54)) << "Ctrl + 6 is no servant command";
        EXPECT_EQ(servant.calls, (std::vector<std::string>{"command 2"}));
        EXPECT_FALSE(Key(17, false));
        // Without Ctrl: the digits 1 to 6 and F5 to F10 pick quick slots 0 to 5; F11 passes on.
        const struct {
            std::uint32_t key;
            bool taken;
        } keys[] = {{51, true}, {116, true}, {121, true}, {54, true}, {122, false}, {55, false}, {48, false}};
        for (const auto& k : keys)
            EXPECT_EQ(Key(k.key), k.taken) << k.key;
        EXPECT_EQ(toolbar.slots, (std::vector<std::uint32_t>{2, 0, 5, 5})) << mode;
    }
    // The Passive mode casts each picked slot at the current target.
    targets.target = kPicked;
    skills.uses.clear();
    EXPECT_TRUE(Key(49));
    Run();
    ASSERT_EQ(skills.uses.size(), 1u);
    EXPECT_EQ(skills.uses[0].target, kPicked);
    // In the Active mode the slot is only picked, and the grave accent attacks the target.
    Mode(IEventHandler::kActive);
    skills.uses.clear();
    EXPECT_TRUE(Key(49));
    Run();
    EXPECT_TRUE(skills.uses.empty());
    EXPECT_TRUE(Key(192));
    EXPECT_TRUE(Attacked());
    // Leaving a mode removes its keys.
    Mode(IEventHandler::kNone);
    EXPECT_FALSE(Key(49));
}

// A click on a quick slot does what the slot's key does in the mode: the Passive mode picks the
// slot and casts it at the current target, the Active mode only picks it, and the mode of the
// open personal store does nothing.
TEST_F(InputModeTest, AClickOnAQuickSlotUsesItAsItsKeyDoes)
{
    targets.target = kPicked;
    const struct {
        int mode;
        std::vector<std::uint32_t> picked;
        std::size_t casts;
    } cases[] = {{IEventHandler::kPassive, {3}, 1}, {IEventHandler::kActive, {3}, 0}, {IEventHandler::kNone, {}, 0}};
    for (const auto& c : cases) {
        Mode(c.mode);
        toolbar.slots.clear();
        skills.uses.clear();
        player->UseQuickSlot(3);
        Run();
        EXPECT_EQ(toolbar.slots, c.picked) << c.mode;
        ASSERT_EQ(skills.uses.size(), c.casts) << c.mode;
        if (c.casts != 0) {
            EXPECT_EQ(skills.uses[0].target, kPicked);
        }
    }
}

TEST_F(InputModeTest, OpenMarketExistsOnlyWhileThePassiveModeIsCurrent)
{
    Mode(IEventHandler::kActive);
    EXPECT_EQ(words.Find("open_market"), nullptr);
    Mode(IEventHandler::kPassive);
    ASSERT_NE(words.Find("open_market"), nullptr);
    // The current target's store is visited when he sells.
    targets.target = kBuyingPlayer;
    EXPECT_FALSE(Word("open_market"));
    targets.target = kSellingPlayer;
    EXPECT_TRUE(Word("open_market"));
    Run();
    EXPECT_EQ(stores.visited, (std::vector<std::uint32_t>{kSellingPlayer}));
    Mode(IEventHandler::kNone);
    EXPECT_EQ(words.Find("open_market"), nullptr);
    Mode(IEventHandler::kPassive);
    player.reset();
    EXPECT_EQ(words.Find("open_market"), nullptr);
}

} // namespace
