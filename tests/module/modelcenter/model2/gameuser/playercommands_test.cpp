// The local player's attacks, pick-ups, talks, store visits and emotions, and the release of a
// skill: what each command tells the own actor, the server and the game handlers.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "inven_ui_stub.h"
#include "player_fixture.h"
#include "module/gamehandler/auction.h"
#include "module/gamehandler/chat.h"
#include "module/gamehandler/inven.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/actor/attack/target.h"
#include "module/modelcenter/model2/gameuser/command/actioncontroller.h"
#include "module/modelcenter/model2/gameuser/command/commands.h"
#include "module/modelcenter/model2/remotedoll/remotedoll.h"
#include "share/logicobject/article/action/flyweight/container.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/article/istyle.h"
#include "share/navigator/pathfinder.h"
#include "share/packet/actionrecord.h"
#include "share/packet/position.h"

namespace {

namespace Command = Model2::GameUser::Command;
using Framework::Article::IStyle;

// The kind of an actor comes from what the test passes to Other, not from its id.
constexpr std::uint32_t kMonster = 0x00200001;
constexpr std::uint32_t kNpc = 0x00400001;
constexpr std::uint32_t kSeller = 0x00010002;
constexpr std::uint32_t kItem = 0x00500001;
constexpr std::uint32_t kMoney = 0x00600001;

// Answers every straight move as stopped by a blocked cell.
class WalledFinder final : public Framework::Navigator::IPathFinder {
public:
    WalledFinder() { Register(this); }
    ~WalledFinder() override { Unregister(); }
    bool FindPath(const Framework::Navigator::PosFloat&, const Framework::Navigator::PosFloat&, Framework::Navigator::Path&) override
    {
        return false;
    }
    // The call succeeds but ends in the cell it started from, which tells the caller that the way
    // is blocked rather than that the search failed.
    bool MoveStep(const Framework::Navigator::PosCell& from, const Framework::Navigator::PosCell&, Framework::Navigator::PosCell& out,
                  std::uint8_t) override
    {
        out = from;
        return true;
    }
};

// Notes the inventory's pick-ups as "money <id>" and "item <destination> <id>"; `mode` is its
// window's shown flag.
class PickUps final : public InvenUIStub {
public:
    PickUps() { Register(this); }
    ~PickUps() override { Unregister(); }
    void CQPick_Money(std::uint32_t actor) override { calls.push_back("money " + std::to_string(actor)); }
    std::uint8_t IsWindowShown() const override { return mode; }
    void CQPick_Item(std::uint8_t destination, std::uint32_t actor) override
    {
        calls.push_back("item " + std::to_string(destination) + " " + std::to_string(actor));
    }

    // The value decides the destination of an item: with 2 it is picked up to destination 1, with
    // 1 to destination 0.
    std::uint8_t mode = 1;
    std::vector<std::string> calls;
};

class PlayerAttackTest : public PlayerCommandTest {
protected:
    // Bare hands are set because the FREE style attacks nothing; tests about other styles change
    // it afterwards.
    void SetUp() override
    {
        PlayerCommandTest::SetUp();
        Style(IStyle::BAREHANDS);
    }

    void Style(IStyle::Code style) { Of<Framework::Article::IStyle::IManager>().GetValue()->SetStyleCode(style); }
    // The reach byte of the character's state now.
    float ReachByte() { return Of<Framework::Article::IState::IManager>().GetState(now)->GetRecord()->byGrade; }
    // Places the actor on the player's own line, so its distance is x - 100: 100.5 means 0.5 away.
    // An id that is already in use must be removed first, as the tests do when they move an actor.
    // The radius goes into the table value, from which the attack takes it.
    StubActor& Other(std::uint32_t id, int kind, float x, float radius = 0.3f)
    {
        auto* actor = new StubActor(kind, id);
        actor->state.position = {x, 100.0f};
        actor->state.tableValue = radius;
        EXPECT_TRUE(actors.Add(id, actor));
        return *actor;
    }
    void Execute(Model2::GameUser::ICommand* command) { Controller().Execute(command); }
    // The concrete controller shows the queue length, the current command and the remembered
    // attack, which the tests check beyond the interface.
    Model2::GameUser::CActionController& Queue() { return static_cast<Model2::GameUser::CActionController&>(Controller()); }
    // The action records posted to the own actor of the type.
    std::vector<Packet::ActionRecord> Posted(Packet::ActionType type) const
    {
        // Copies the records in posting order, so back() is the latest one. The list grows over
        // the whole test, as nothing clears the kernel between steps, and back() needs at least
        // one record of the type.
        std::vector<Packet::ActionRecord> found;
        for (const auto* action : Actions()) {
            if (action->m_Record.GetType() == type)
                found.push_back(action->m_Record);
        }
        return found;
    }
    // Moves `now` along with the tick, so later expectations written with `now` refer to the
    // latest step.
    void Step(std::uint32_t time) { Tick(now = time); }
    // The own actor gets a doll of category {PC, 3}, whose action-table row holds the entry
    // {style, type, index} with the seconds, the hit fraction and the bytes 0xA1 and 0xB2, which
    // no following blow may cut short.
    void Entry(std::uint8_t style, Packet::ActionType type, std::uint32_t index, float seconds, float fraction)
    {
        using Framework::Article::Action::IFlyweight;
        // Table, row and doll are made on the first call alone; a further call adds its entry to
        // the same row.
        if (table == nullptr) {
            table = std::make_unique<Framework::Article::Action::Flyweight::Container>();
            row = new Framework::Article::Action::Flyweight::Provider();
            IFlyweight::Category category;
            category.nKind = DollCategory::PC;
            category.wIndex = 3;
            row->Init({category, {}});
            table->Insert(row);
            doll = std::make_unique<Model2::RemoteDoll::CRemoteDoll>();
            // The doll carries the same category as the row, {PC, 3}, and that links the own actor
            // to the entries.
            doll->CreateHuman(kOwnId, own->state.position, own->state.direction, 0.0f, 1.0f, {DollCategory::PC, 3}, 0, false, 0, 0);
            own->doll = doll.get();
        }
        IFlyweight::Action entry;
        // An entry is looked up by style, action type and index together, so one made for ATTACK
        // does not time a SKILL.
        entry.stKey = {style, static_cast<std::int32_t>(type), index};
        // Given in seconds, while the records count milliseconds: 0.8 becomes 800. The fraction
        // set below is a share of this length, so 0.5 puts the hit at 400 ms.
        entry.fValue6 = seconds;
        entry.byValue7 = 0xA1;
        entry.byValue8 = 0xB2;
        entry.fValue9 = fraction;
        entry.fCancelRatio = 1.0f;  // no blow cuts it short
        row->AddAction(entry);
    }
    void TearDown() override
    {
        // The own actor lets go of the doll before it is freed and before the base destroys the
        // player, so neither is left with a pointer to a dead doll.
        own->doll = nullptr;
        doll.reset();
        PlayerCommandTest::TearDown();
    }

    RecordingEventEffect events;
    std::unique_ptr<Framework::Article::Action::Flyweight::Container> table;
    Framework::Article::Action::Flyweight::Provider* row = nullptr;  // owned by the table
    std::unique_ptr<Model2::RemoteDoll::CRemoteDoll> doll;
    // One tick of 16 ms after the time at which the player stands.
    std::uint32_t now = kStart + 16;
};

TEST_F(PlayerAttackTest, CombosRunWhileEachBlowFollowsTheLastWithinTheWindow)
{
    // Without an action-table row a blow lasts 1000 ms; each next one starts 150 ms after that end
    // until a pause of 250 ms.
    Other(kMonster, Model2::AT_MONSTER, 100.5f);
    // A single command is enough for all the blows below, because a normal attack puts itself back
    // in the queue after each one.
    Execute(Command::CNormalAttack::Create(player->GetDirector(), 0, kMonster));
    std::vector<int> steps;
    for (int blow = 0; blow < 7; ++blow) {
        // No blow has been posted on the first pass, so there is no end time to read and the tick
        // comes at `now`. That blow starts at kStart + 16 and ends 1000 ms later, so the second
        // starts at kStart + 1166. The seventh waits 250 ms and falls outside the window.
        Step(blow == 0 ? now : Posted(Packet::ActionType::ATTACK).back().U32<Packet::ActionRecord::kAttackEndAt>() +
                                   (blow == 6 ? 250 : 150));
        steps.push_back(Posted(Packet::ActionType::ATTACK).back().U8<Packet::ActionRecord::kAttackStepAt>());
    }
    // The fifth blow returns to 0 because the four steps are used up. The seventh would have been
    // step 2 within the window, so its 0 shows the pause ending the combo.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 0, 1, 0}));
    // Every blow went to the server as a 19-byte ATTACK record of the action packet.
    const std::vector<Bytes> sent = SentPackets::Of(kernel, 0x050D0000);
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0].size(), 48u);
    // The packet holds the actor's id at byte 16 and the action record from byte 20 on.
    EXPECT_EQ(SentPackets::U32(sent[0], 16), kOwnId);
    EXPECT_EQ(sent[0][20 + Packet::ActionRecord::kTypeAt], static_cast<std::uint8_t>(Packet::ActionType::ATTACK));

    // A bow has one blow: the blow within the window starts at 0 again (and, without arrows, shows
    // that it has none).
    Style(IStyle::BOW);
    // A pause of 150 ms would continue a bare-handed combo, so the 0 below comes from the bow and
    // not from the wait.
    Step(player->GetPendingHit()->end + 150);
    ASSERT_EQ(Posted(Packet::ActionType::ATTACK).size(), 8u);
    EXPECT_EQ(Posted(Packet::ActionType::ATTACK).back().U8<Packet::ActionRecord::kAttackStepAt>(), 0);
    ASSERT_FALSE(events.calls.empty());
    EXPECT_EQ(events.calls.back(), (EffectCall{"FireEvent", {22, 0, 0, 0, 0}}));
}

TEST_F(PlayerAttackTest, TheRecordCarriesTheWayLeftBeyondTheTargetsRadiusAndTheHitWaits)
{
    // The second case stands 1.2 away. With a reach of at least 1.0 plus the radius of 0.3 both
    // targets can be struck from where the player stands, and no chase gets in between.
    ASSERT_GE(ReachByte(), 1.0f);
    // The way left is the distance less 1.1, but never below zero: 0.5 gives 0, and 1.2 leaves
    // 0.1, which is compared in its encoded form.
    const struct {
        float x;
        std::uint16_t length;
    } cases[] = {{100.5f, 0}, {101.2f, Packet::EncodeCoordinate(1.2f - 1.1f)}};
    for (const auto& c : cases) {
        // On the second pass the earlier target still holds the id and has to go before the new
        // one is added.
        actors.Remove(kMonster);
        Other(kMonster, Model2::AT_MONSTER, c.x);
        Execute(Command::CNormalAttack::Create(player->GetDirector(), 1, kMonster));
        // 2000 ms is past the 1000 ms of an earlier blow, so the second case is not held up by the
        // first.
        Step(now + 2000);
        const Packet::ActionRecord attack = Posted(Packet::ActionType::ATTACK).back();
        EXPECT_EQ(attack.U16<Packet::ActionRecord::kAttackDistanceAt>(), c.length) << c.x;
        EXPECT_EQ(attack.GetArgument(), IStyle::BAREHANDS);
        // The low byte of the direction field holds the encoded facing, here along (1, 0) toward
        // the target.
        EXPECT_EQ(attack.GetPosition().wDirection & 0xFF, Packet::EncodeDirection(Packet::NormalizeAngle(Math::YawFromDirection({1.0f, 0.0f}))));
        const PendingHit& hit = *player->GetPendingHit();
        EXPECT_EQ(hit.start, now);
        EXPECT_EQ(hit.end, now + 1000);
        EXPECT_EQ(hit.target, kMonster);
        EXPECT_FLOAT_EQ(hit.point[0], c.x);
        EXPECT_EQ(hit.argument, 1);
        EXPECT_EQ(hit.melee, 1);
        // Radius and reach are added and then widened by a fifth: a reach of 1 would give (0.3 +
        // 1) * 1.2 = 1.56.
        EXPECT_FLOAT_EQ(hit.reach, (0.3f + ReachByte()) * 1.2f);
        // The hit was due at once and is handled.
        EXPECT_TRUE(hit.sent);
    }
}

TEST_F(PlayerAttackTest, TheActionTableTimesTheBlowAndItsHitWhoseReportCarriesTheRowBytes)
{
    // A blow of 800 ms whose hit falls in the middle of it, at 400 ms.
    Entry(IStyle::BAREHANDS, Packet::ActionType::ATTACK, 0, 0.8f, 0.5f);
    StubActor& prey = Other(kMonster, Model2::AT_MONSTER, 100.5f);
    Model2::Actor::Attack::Target::Repository targets;
    targets.Add(new Model2::Actor::Attack::Target::Provider(&prey));
    Execute(Command::CNormalAttack::Create(player->GetDirector(), 0, kMonster));
    Step(now + 16);
    // Kept aside because each Step changes `now`, while the times below are counted from the start
    // of the blow.
    const std::uint32_t start = now;
    EXPECT_EQ(Posted(Packet::ActionType::ATTACK).back().U32<Packet::ActionRecord::kAttackEndAt>(), start + 800);
    // A reference into the player's pending hit, so it is read before he is stopped and not
    // afterwards.
    const PendingHit& hit = *player->GetPendingHit();
    EXPECT_EQ(hit.end, start + 800);
    EXPECT_EQ(hit.hit, start + 400);
    // Due 300 ms before it lands. (The player stops: no further blow replaces the hit.)
    EXPECT_FALSE(hit.sent);
    player->Stop();
    // The hit lands at start + 400 and is reported 300 ms earlier, at start + 100; one millisecond
    // before that nothing may have been sent.
    Step(start + 99);
    EXPECT_TRUE(SentPackets::Of(kernel, 0x06000000).empty());
    Step(start + 100);
    const std::vector<Bytes> reports = SentPackets::Of(kernel, 0x06000000);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].size(), 32u);
    // The packet carries the time at which the hit lands, start + 400, and not the time of
    // sending, start + 100.
    EXPECT_EQ(SentPackets::U32(reports[0], 8), start + 400);
    EXPECT_EQ(SentPackets::U32(reports[0], 20), kMonster);
    // Bytes 24 to 27 are the two row bytes, the style and the combo step, in that order; step 0
    // marks the first blow.
    EXPECT_EQ(reports[0][24], 0xA1);
    EXPECT_EQ(reports[0][25], 0xB2);
    EXPECT_EQ(reports[0][26], IStyle::BAREHANDS);
    EXPECT_EQ(reports[0][27], 0);
}

TEST_F(PlayerAttackTest, AnAttackOutOfReachChasesUntilTheTargetIsNearAndThenRepeats)
{
    // Ten units away, far beyond any reach these tests use.
    StubActor& prey = Other(kMonster, Model2::AT_MONSTER, 110.0f);
    // Out of reach the attack is not ready: it starts at once and leaves a chase and itself.
    Execute(Command::CNormalAttack::Create(player->GetDirector(), 0, kMonster));
    EXPECT_EQ(Queue().GetQueued(), 2u);
    // The tick starts the chase and leaves the attack as the one command still waiting.
    Step(now + 16);
    EXPECT_TRUE(Posted(Packet::ActionType::ATTACK).empty());
    EXPECT_FALSE(kernel.PostedOf<CActorMoveDestMsg>().empty());
    EXPECT_FLOAT_EQ(kernel.PostedOf<CActorMoveDestMsg>().back()->m_To.x, 110.0f);
    EXPECT_EQ(Queue().GetQueued(), 1u);

    // The stub does not follow the move message, so the test puts the player 0.5 from his target
    // itself.
    own->state.position = {109.5f, 100.0f};
    Step(now + 16);
    EXPECT_EQ(Posted(Packet::ActionType::ATTACK).size(), 1u);
    EXPECT_EQ(Queue().GetCurrent()->GetKind(), Model2::GameUser::ICommand::kNormalAttack);
    // The command now running has queued its own repetition.
    EXPECT_EQ(Queue().GetQueued(), 1u);
    // Once the target dies the repetition waits for nothing.
    prey.alive = false;
    // Well past the end of the first blow, so a living target would have been struck again; the
    // count stays at one.
    Step(now + 2000);
    EXPECT_EQ(Posted(Packet::ActionType::ATTACK).size(), 1u);
}

TEST_F(PlayerAttackTest, ABlockedLineToTheTargetShowsTheTextAndEndsTheAttack)
{
    WalledFinder walls;
    // Within reach, so distance cannot be the reason why no attack follows.
    Other(kMonster, Model2::AT_MONSTER, 100.5f);
    Execute(Command::CNormalAttack::Create(player->GetDirector(), 0, kMonster));
    Step(now + 16);
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0].first, Framework::GameHandler::IChat::kSystemLine);
    EXPECT_TRUE(Posted(Packet::ActionType::ATTACK).empty());
    // Neither a chase nor a repetition is left behind, unlike with a target that is merely too far
    // away.
    EXPECT_EQ(Queue().GetQueued(), 0u);
}

TEST_F(PlayerAttackTest, WithoutAWeaponStyleOrAnArrowNothingAttacks)
{
    Other(kMonster, Model2::AT_MONSTER, 100.5f);
    Style(IStyle::FREE);
    Execute(Command::CNormalAttack::Create(player->GetDirector(), 0, kMonster));
    // With no target id the point alone gives the direction; the FREE style refuses this form just
    // as it refuses the attack on an actor.
    Execute(Command::DirectionAttack::Create(player->GetDirector(), {100.0f, 90.0f}, PendingHit::kNoTarget, 0));
    Step(now + 16);
    EXPECT_TRUE(Posted(Packet::ActionType::ATTACK).empty());
    EXPECT_EQ(Queue().GetQueued(), 0u);

    // A bow without arrows still shows its blow at the target but leaves no hit.
    Style(IStyle::BOW);
    Execute(Command::CNormalAttack::Create(player->GetDirector(), 0, kMonster));
    Step(now + 16);
    EXPECT_EQ(Posted(Packet::ActionType::ATTACK).size(), 1u);
    EXPECT_EQ(events.calls.back(), (EffectCall{"FireEvent", {22, 0, 0, 0, 0}}));
    // Without a pending hit no melee or ranged hit can be reported later, though the blow itself
    // was shown.
    EXPECT_EQ(player->GetPendingHit(), nullptr);
}

TEST_F(PlayerAttackTest, ADirectionalAttackStrikesTowardThePointOnce)
{
    // From (100, 100) the point lies along (0, -3), which gives the facing (0, -1) expected below.
    Execute(Command::DirectionAttack::Create(player->GetDirector(), {100.0f, 97.0f}, PendingHit::kNoTarget, 0));
    Step(now + 16);
    ASSERT_EQ(Posted(Packet::ActionType::ATTACK).size(), 1u);
    EXPECT_EQ(Posted(Packet::ActionType::ATTACK)[0].GetPosition().wDirection & 0xFF,
              Packet::EncodeDirection(Packet::NormalizeAngle(Math::YawFromDirection({0.0f, -1.0f}))));
    EXPECT_EQ(SentPackets::Of(kernel, 0x050D0000).size(), 1u);
    const PendingHit& hit = *player->GetPendingHit();
    EXPECT_EQ(hit.target, PendingHit::kNoTarget);
    EXPECT_FLOAT_EQ(hit.point[1], 97.0f);
    // The character's action object takes on the attack too, besides the record posted to the
    // actor and the packet sent to the server.
    EXPECT_EQ(Action().GetType(), Packet::ActionType::ATTACK);
    // 2000 ms would be enough for a repetition; a directional attack does not queue itself again.
    Step(now + 2000);
    EXPECT_EQ(Posted(Packet::ActionType::ATTACK).size(), 1u);
}

TEST_F(PlayerAttackTest, APickUpForgetsTheRememberedAttackAndASkillCastResumesIt)
{
    Other(kMonster, Model2::AT_MONSTER, 100.5f);
    Execute(Command::CNormalAttack::Create(player->GetDirector(), 0, kMonster));
    Execute(Command::CPickItem::Create(player->GetDirector(), kItem));
    // Taking the attack hands it over to the caller, so it goes into a unique_ptr that frees it.
    // No tick has run: executing the pick-up was enough to forget it.
    EXPECT_EQ(std::unique_ptr<Command::CNormalAttack>(Queue().TakeRememberedAttack()), nullptr);

    // A skill cast keeps the remembered attack and hands it back once the skill is used.
    SkillDesk skills;
    Execute(Command::CNormalAttack::Create(player->GetDirector(), 0, kMonster));
    Step(now + 16);
    ASSERT_EQ(Posted(Packet::ActionType::ATTACK).size(), 1u);
    player->CastSkillOnTarget(kMonster, 0);
    // The pause lets the running blow end, after which the cast gets its turn and uses the skill
    // once.
    Step(now + 2000);
    ASSERT_EQ(skills.uses.size(), 1u);
    std::unique_ptr<Command::CNormalAttack> resumed(Queue().TakeRememberedAttack());
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->GetTarget(), kMonster);
    // The default radius given by Other, so the resumed attack still knows the size of its target.
    EXPECT_FLOAT_EQ(resumed->GetRadius(), 0.3f);
    // The test now owns the remembered attack, and still the next tick strikes: the repetition
    // runs from a command of its own.
    Step(now + 16);
    EXPECT_EQ(Posted(Packet::ActionType::ATTACK).size(), 2u);
}

TEST_F(PlayerAttackTest, APickUpTakesWhatLiesNearAndGoesToWhatLiesFar)
{
    PickUps inventory;
    Other(kItem, Model2::AT_ITEM, 101.5f);
    Other(kMoney, Model2::AT_MONEY, 101.0f);
    Other(kNpc, Model2::AT_NPC, 101.0f);
    // Set before the tick, so the first pick-up goes to destination 1.
    inventory.mode = 2;
    player->PickItem(kItem);
    Step(now + 16);
    inventory.mode = 1;
    player->PickItem(kItem);
    // Both pick-ups are given before a tick. The later one replaces the earlier, so just the money
    // appears in the calls.
    player->PickItem(kMoney);
    Step(now + 16);  // the newer pick-up wins
    EXPECT_EQ(inventory.calls, (std::vector<std::string>{"item 1 " + std::to_string(kItem), "money " + std::to_string(kMoney)}));
    player->PickItem(kItem);
    Step(now + 16);
    EXPECT_EQ(inventory.calls.back(), "item 0 " + std::to_string(kItem));

    // Far away: a chase and the pick-up again; not an item: nothing but a stop.
    inventory.calls.clear();
    actors.Remove(kItem);
    // The item now lies 5 away instead of 1.5, which is too far to take at once.
    Other(kItem, Model2::AT_ITEM, 105.0f);
    player->PickItem(kItem);
    EXPECT_EQ(Queue().GetQueued(), 2u);
    player->PickItem(kNpc);
    // The chase and the pick-up are still waiting; the wrong kind of actor adds one stop to them.
    EXPECT_EQ(Queue().GetQueued(), 3u);
    Step(now + 16);
    EXPECT_TRUE(inventory.calls.empty());
    // One tick runs the newest command, the stop, and discards the older two, so the far item is
    // not picked up later.
    EXPECT_EQ(Queue().GetCurrent()->GetKind(), Model2::GameUser::ICommand::kOrdinary);
    EXPECT_EQ(Queue().GetQueued(), 0u);
}

TEST_F(PlayerAttackTest, TalksAndStoreVisitsReachTheirTargetAndFaceIt)
{
    StoreVisits stores;
    // Both are within reach from (100, 100): the NPC at 2.5 and the seller at 2.9.
    Other(kNpc, Model2::AT_NPC, 102.5f);
    Other(kSeller, Model2::AT_PC, 102.9f);
    player->TalkNPC(kNpc);
    Step(now + 16);
    const std::vector<Bytes> talks = SentPackets::Of(kernel, 0x05050001);
    ASSERT_EQ(talks.size(), 1u);
    EXPECT_EQ(talks[0].size(), 20u);
    // The talk carries the time of the tick that ran it, not the time at which it was asked for.
    EXPECT_EQ(SentPackets::U32(talks[0], 8), now);
    EXPECT_EQ(SentPackets::U32(talks[0], 16), kNpc);
    // The player stands where he is; the action object keeps its own action.
    ASSERT_EQ(Posted(Packet::ActionType::STAND).size(), 1u);

    Controller().Execute(Command::OpenMarket::Create(player->GetDirector(), kSeller));
    Step(now + 16);
    EXPECT_EQ(stores.visited, (std::vector<std::uint32_t>{kSeller}));

    // Out of reach the player goes first; the wrong kind only stops him.
    actors.Remove(kNpc);
    // At 4.0 the same NPC is out of reach, so a chase is queued ahead of the talk.
    Other(kNpc, Model2::AT_NPC, 104.0f);
    player->TalkNPC(kNpc);
    EXPECT_EQ(Queue().GetQueued(), 2u);
    // A store belongs to a player character; given an NPC, the command only adds a stop as the
    // third in the queue.
    Controller().Execute(Command::OpenMarket::Create(player->GetDirector(), kNpc));
    EXPECT_EQ(Queue().GetQueued(), 3u);
    // The counts are those from before, as nothing new may have been said or visited by executing
    // the commands alone.
    EXPECT_EQ(SentPackets::Of(kernel, 0x05050001).size(), 1u);
    EXPECT_EQ(stores.visited.size(), 1u);
}

TEST_F(PlayerAttackTest, AnEmotionPlaysItsMotionAndTellsTheServer)
{
    player->Emotion(5);
    // The event is fired by the call itself, before any tick; the motion's record and packet
    // follow with the next step.
    EXPECT_EQ(events.calls.front().op, "FireEvent");
    EXPECT_EQ(events.calls.front().args[0], 23u);
    EXPECT_EQ(events.calls.front().args[2], 5u);
    Step(now + 16);
    ASSERT_EQ(Posted(Packet::ActionType::MOTION).size(), 1u);
    const Packet::ActionRecord motion = Posted(Packet::ActionType::MOTION)[0];
    EXPECT_EQ(motion.U8<Packet::ActionRecord::kMotionAt>(), 5);
    EXPECT_EQ(motion.GetArgument(), 0);
    EXPECT_EQ(motion.GetPosition().wX, Packet::EncodeCoordinate(100.0f));
    const std::vector<Bytes> sent = SentPackets::Of(kernel, 0x050D0000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(SentPackets::U32(sent[0], 8), now);
    EXPECT_EQ(sent[0][20 + Packet::ActionRecord::kMotionAt], 5);
    // The record starts at byte 20 and takes 13 bytes, so byte 33 is the first one behind it and
    // has to be zero.
    EXPECT_EQ(sent[0][20 + 13], 0);  // 13 record bytes
}

class SkillReleaseTest : public PlayerAttackTest {
protected:
    // A member and not a local, so the handler is registered before SetUp builds the player and
    // stays until TearDown has destroyed him.
    SkillDesk skills;
};

TEST_F(SkillReleaseTest, AReleasedSkillBecomesTheActionAndItsHitIsReported)
{
    using Use = Framework::GameHandler::ISkill::IHandler::SkillUse;
    // The mode decides about the report: modes 1 and 2 send one hit, modes 0 and 3 send none,
    // though the skill is released in each case.
    const struct {
        std::uint32_t mode;
        std::size_t hits;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};
    for (const auto& c : cases) {
        // The begun uses are not cleared, which is why the check below looks at the last entry
        // instead of the count.
        skills.hits.clear();
        skills.sent.clear();
        // As the checks below show, the values are skill index, level, mode, combo and time.
        const Use use{99, 2, c.mode, 1, now};
        EXPECT_TRUE(player->OnSkillUsed(use)) << c.mode;
        EXPECT_EQ(skills.begun.back(), now);
        ASSERT_EQ(skills.sent.size(), 1u);
        const Packet::ActionRecord& record = skills.sent[0].second;
        EXPECT_EQ(record.GetType(), Packet::ActionType::SKILL);
        EXPECT_EQ(record.U16<Packet::ActionRecord::kSkillIndexAt>(), 99);
        EXPECT_EQ(record.U8<Packet::ActionRecord::kSkillLevelAt>(), 2);
        EXPECT_EQ(record.U32<Packet::ActionRecord::kSkillStageAt>(), c.mode);
        EXPECT_EQ(record.U8<Packet::ActionRecord::kSkillComboAt>(), 1);
        EXPECT_EQ(record.GetArgument(), IStyle::BAREHANDS);
        // It faces along the aim.
        EXPECT_EQ(record.GetPosition().wDirection & 0xFF, Packet::EncodeDirection(Math::YawFromDirection(skills.aim)));
        EXPECT_EQ(Actions().back()->m_Record.GetType(), Packet::ActionType::SKILL);
        EXPECT_EQ(Action().GetType(), Packet::ActionType::SKILL);
        ASSERT_EQ(skills.hits.size(), c.hits) << c.mode;
        if (c.hits != 0) {
            // A skill the use facade does not know takes 1000 ms; no row: the whole of it.
            const auto& hit = skills.hits[0].second;
            EXPECT_EQ(hit.attacker, kOwnId);
            EXPECT_EQ(hit.hitTime, now + 1000);
            EXPECT_EQ(hit.skill, 99);
            EXPECT_EQ(hit.mode, c.mode);
            // The hit faces the target point, from (100, 100) to (100, 90), while the record above
            // faces along the aim (1, 0).
            EXPECT_EQ(hit.position.wDirection & 0xFF,
                      Packet::EncodeDirection(Packet::NormalizeAngle(Math::YawFromDirection({0.0f, -1.0f}))));
        }
        // 3000 ms leave the 1000 ms skill behind, so the next mode starts from a finished action.
        Step(now + 3000);
    }
}

TEST_F(SkillReleaseTest, AHitInTheMotionLandsAtTheRowsFractionOfTheStageAndCarriesItsBytes)
{
    // The type is SKILL, so this entry times the skill's motion and leaves blows alone.
    Entry(IStyle::BAREHANDS, Packet::ActionType::SKILL, 0, 1.0f, 0.25f);
    // Brings the server clock to `now`, the time the report below is expected to be sent with.
    Step(now);
    EXPECT_TRUE(player->OnSkillUsed({99, 2, 2, 0, now}));
    ASSERT_EQ(skills.hits.size(), 1u);
    EXPECT_EQ(skills.hits[0].first, now);
    // A quarter of the 1000 ms stage, so the hit lands 250 ms after the release.
    EXPECT_EQ(skills.hits[0].second.hitTime, now + 250);
    EXPECT_EQ(skills.hits[0].second.rowA, 0xA1);
    EXPECT_EQ(skills.hits[0].second.rowB, 0xB2);
    // A hit when the cast ends takes the whole stage and no row bytes.
    Step(now + 3000);
    // Mode 1 now, with the same row still in place: its fraction and bytes must not show in this
    // hit.
    EXPECT_TRUE(player->OnSkillUsed({99, 2, 1, 0, now}));
    ASSERT_EQ(skills.hits.size(), 2u);
    EXPECT_EQ(skills.hits[1].second.hitTime, now + 1000);
    EXPECT_EQ(skills.hits[1].second.rowA, 0);
}

TEST_F(SkillReleaseTest, ARefusedSkillIsReportedOnlyInTheReportedMode)
{
    Packet::ActionRecord dead;
    Packet::ActionRecord::InitDead(dead, now, 0);
    // A dead character cannot take up a skill, so both releases below are refused.
    ASSERT_TRUE(Action().SetAction(dead));
    using Use = Framework::GameHandler::ISkill::IHandler::SkillUse;
    EXPECT_FALSE(player->OnSkillUsed(Use{99, 2, 1, 0, now}));
    EXPECT_TRUE(skills.sent.empty());
    // The answer is again a refusal, but in mode 3 the use is still sent to the server.
    EXPECT_FALSE(player->OnSkillUsed(Use{99, 2, 3, 0, now}));
    // Nothing was cleared in between, so the single entry also confirms that mode 1 sent none.
    ASSERT_EQ(skills.sent.size(), 1u);
    EXPECT_EQ(skills.sent[0].first, now);
    // A refused release leaves no trace on the client in either mode: no begun use, no hit and no
    // skill record for the actor.
    EXPECT_TRUE(skills.begun.empty());
    EXPECT_TRUE(skills.hits.empty());
    EXPECT_TRUE(Posted(Packet::ActionType::SKILL).empty());
}

} // namespace
