// The servant feature: calling and dismissing it, the commands its AI takes, and what its window
// reads of it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "character_connect.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/servant.h"
#include "module/gamehandler/servant/provider.h"
#include "party_fixture.h"
#include "share/logicobject/article/istate.h"
#include "share/logicobject/creature/servant/flyweight/container.h"
#include "share/logicobject/creature/servant/provider.h"
#include "module/system/math/math_util.h"
#include "share/packet/position.h"
#include "share/sequence/actor/pattern/provider.h"
#include "share/sequence/actor/provider.h"
#include "share/sequence/evented/factory.h"

namespace PartyFixture {
namespace {

namespace Sequence = Framework::Sequence;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kShow = 0x70240000;
constexpr std::uint32_t kHide = 0x70240001;
constexpr std::uint32_t kRefreshAll = 0x70240002;
constexpr std::uint32_t kSelectCommand = 0x70240003;
constexpr std::uint16_t kImp = 9;
// The two actor ids turn up in the recorded events, 640 for the servant and 650 for the target of
// an attack.
constexpr std::uint32_t kServantActor = 640;
constexpr std::uint32_t kEnemy = 650;
// The pattern tables: the imp's own, the call command's and the stop command's (none with a rule
// for resting under attack), and three with such a rule: moving, attacking and stopped.
constexpr std::int32_t kImpPattern = 5;
constexpr std::int32_t kCallPattern = 1000;
constexpr std::int32_t kStopPattern = 1002;
constexpr std::int32_t kRestMoves = 2001;
constexpr std::int32_t kRestAttacks = 2003;
constexpr std::int32_t kRestStopped = 2068;

// Records the events the servant feature sends: "<type> <target> <time> <source>".
class RecordingDirector final : public Sequence::IDirector {
public:
    // Once registered, this object receives what the servant feature sends. Events are only
    // recorded and never delivered, so a change in the AI comes from the handler itself and not
    // from the AI's reaction.
    RecordingDirector() { Register(this); }
    ~RecordingDirector() override { Unregister(); }
    void Update(std::uint32_t) override {}
    void Wake(std::uint32_t) override {}
    void SendEvent(std::uint32_t target, const Sequence::Event& event) override
    {
        // An attack order reads "25 640 1000000 650": type 25, sent to actor 640, for time
        // 1000000, with 650 as its source.
        sent.push_back(std::to_string(event.type) + " " + std::to_string(target) + " " + std::to_string(event.time) + " " +
                       std::to_string(event.source));
    }

    std::vector<std::string> sent;
};

// A command goes from player.servant to the actor with that id, then to the AI actor stored under
// the same id in the known tree, and from there to its pattern, activity and events. The fixture
// sets up every link of this path, and the failure tests break one link at a time.
class ServantTest : public PartyTest {
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        Framework::Creature::Servant::Stock imp;
        imp.wIndex = kImp;
        imp.szName = "Imp";
        imp.nMaxHP = 300;
        // This is the servant's own pattern, which the free command and an attack order switch
        // back to.
        imp.wPattern = kImpPattern;
        // The window reads this value back as the portrait index.
        imp.wValue155 = 12;
        servantRows.Insert(imp);
        // Each table tells itself by its rule for (BERSERK, DEAD): its own id as the next mood.
        struct Table {
            std::int32_t id;
            std::int32_t restMood; // the rule for (REST, UNDER_ATTACK); -1 for none
            std::int32_t restAction;
        };
        for (const Table& t : {Table{kImpPattern, -1, 0}, Table{kCallPattern, -1, 0}, Table{kStopPattern, -1, 0},
                               Table{kRestMoves, Sequence::RAGE, 1}, Table{kRestAttacks, 6, 3}, Table{kRestStopped, 6, 8}}) {
            auto* table = new Sequence::Actor::Pattern::Flyweight::Provider();
            // With this marker, table 1002 answers 1002 as the next mood for (BERSERK, DEAD), so
            // Pattern() can name the table in use without comparing pointers.
            table->Insert({Sequence::BERSERK, Sequence::DEAD}, {t.id, 0});
            // A mood of -1 leaves the rule out altogether, which the call and stop commands must
            // tell apart from a rule that does not fit.
            if (t.restMood >= 0)
                table->Insert({Sequence::REST, Sequence::UNDER_ATTACK}, {t.restMood, t.restAction});
            patternTables.Insert(static_cast<std::uint32_t>(t.id), table);
        }
        servant = servantPool.Create(1, nullptr);
        // Nothing after this makes sense without an open servant, so a failure ends the setup
        // here.
        ASSERT_TRUE(servant->Open(7, kImp));
        auto* actor = new StubActor(Model2::AT_SERVANT, kServantActor);
        actor->info.creature = servant;
        actors.Add(kServantActor, actor);
        // The handler finds the servant through this id, which must match the key in both the
        // actor repository and the tree.
        player.servant = kServantActor;
        player.actor = &self;
        ai = aiActors.Create(1, nullptr);
        trees.GetKnown()->Insert(kServantActor, ai);
        // Without this flag commands are refused with a log line, as for a servant that another
        // client controls.
        ai->GetMemento()->SetControlled(1);
        connect.privilege = Model::IConnect::kDeveloper;
        // Whatever the setup itself posted, printed or logged is dropped, so the tests can compare
        // complete lists.
        ClearPosted();
        debugOutput.clear();
        kernel.logs.clear();
    }
    void TearDown() override
    {
        // The actor and the tree entry go first, so nothing refers to the AI actor when it is
        // released. The servant is reset and given back last, after the base fixture has shut
        // down.
        actors.Remove(kServantActor);
        trees.GetKnown()->Remove(kServantActor);
        aiActors.Release(1, ai);
        PartyTest::TearDown();
        servant->Reset();
        servantPool.Release(1, servant);
    }

    // The instance is looked up on each call, so the helper still works after a test has destroyed
    // the handler and made it again.
    static GH::IServant::IUIHandler& Servant() { return *GH::IServant::IUIHandler::ms_pInstance; }
    // The pattern table the servant's AI uses, by its marker rule; -1 for the empty table.
    std::int32_t Pattern() const
    {
        const auto* rule = ai->GetPattern()->Find({Sequence::BERSERK, Sequence::DEAD});
        return rule != nullptr ? rule->nextMood : -1;
    }
    void UsePattern(std::int32_t id) { ai->GetPattern()->SetTable(patternTables.Find(static_cast<std::uint32_t>(id))); }
    void SetActivity(std::int32_t activity, std::uint32_t until)
    {
        // Tests pass a recognisable end time such as 4321 to see whether a command keeps it or
        // resets it.
        const Sequence::AIActionPair pair{activity, until};
        ai->SetAction(&pair);
    }
    std::vector<std::string> Logged() const
    {
        std::vector<std::string> logged;
        for (const auto& line : kernel.logs)
            logged.push_back(line.text);
        return logged;
    }
    std::string Name() const
    {
        // The starting text differs from every expected name, so a GetName() that writes nothing
        // is noticed.
        std::string name = "unset";
        Servant().GetName(name);
        return name;
    }

    Framework::Creature::Servant::Flyweight::Container servantRows;
    Framework::Creature::Servant::Factory servantPool;
    Framework::Creature::IServant* servant = nullptr;
    Sequence::Evented::Factory events;
    Sequence::Actor::Pattern::Flyweight::Container patternTables;
    Sequence::Actor::Pattern::Factory patterns;
    Sequence::Actor::Factory aiActors;
    Sequence::Actor::Tree::Container trees;
    RecordingDirector director;
    Sequence::IActor* ai = nullptr;
    StubActor self{Model2::AT_PC, 1};
    CharacterConnect connect{nullptr};
};

TEST_F(ServantTest, CallServantSendsTheTypeAndThePlayersPlace)
{
    self.state.position = {100.5f, 20.25f};
    self.state.direction = {1.0f, 0.0f};
    ASSERT_TRUE(Console("callservant 9"));
    ASSERT_EQ(sent.Count(), 1u);
    // The direction is sent as a yaw angle, so the vector (1, 0) is converted before it is encoded
    // with the position.
    const Packet::WirePosition place = Packet::EncodePosition(100.5f, 20.25f, Math::YawFromDirection({1.0f, 0.0f}));
    EXPECT_EQ(sent.Bytes(0), Expected(SERVANTPACKETS::CQ_Call).U16(kImp).U16(place.wX).U16(place.wY).U16(place.wDirection).Wire());
    // The 16 bytes of an empty packet plus four 16-bit fields make 24.
    EXPECT_EQ(SentLength(0), 24);
    EXPECT_THAT(debugOutput, ElementsAre(" call 9 monster."));

    // A type without a servant row, or beyond the table's 16-bit keys, sends nothing.
    debugOutput.clear();
    ASSERT_TRUE(Console("callservant 4"));
    // 65545 is 65536 + 9, so cut down to 16 bits it would become 9 and call the imp. It has to be
    // rejected before it is narrowed.
    ASSERT_TRUE(Console("callservant 65545"));
    EXPECT_EQ(sent.Count(), 1u);
    EXPECT_THAT(debugOutput, ElementsAre("!!select invalid monster!!", "!!select invalid monster!!"));
}

TEST_F(ServantTest, CallServantIsADeveloperWord)
{
    for (const std::uint32_t privilege : {Model::IConnect::kOrdinary, std::uint32_t{7}}) {
        connect.privilege = privilege;
        EXPECT_TRUE(Console("callservant 9")) << privilege;  // taken, as its owner
    }
    // A game master may use the word as well, and the extra arguments do not stop it. The single
    // packet counted below is this one, so the two earlier attempts sent nothing.
    connect.privilege = Model::IConnect::kGameMaster;
    ASSERT_TRUE(Console("callservant 9 12 30"));
    EXPECT_EQ(sent.Count(), 1u);
    // The other three words are registered but taken by nobody.
    for (const char* word : {"destroyservant", "show_servant", "hide_servant"}) {
        // Parse() gives a command only for a registered word. The command is then offered to the
        // handlers directly, which separates "unknown" from "known but not taken".
        std::unique_ptr<CConsoleCommandMsg> command(kernel.GetCommandFilter()->Parse(word));
        ASSERT_NE(command, nullptr) << word;
        EXPECT_FALSE(GH::IProcess::ms_pInstance->OnMessage(command.get())) << word;
    }
}

TEST_F(ServantTest, DestroyingTheHandlerUnregistersAllFourWords)
{
    // The temporary pointer frees the parsed command straight away; only whether there was one
    // matters.
    const auto known = [&](const char* line) { return std::unique_ptr<CConsoleCommandMsg>(kernel.GetCommandFilter()->Parse(line)) != nullptr; };
    const char* lines[] = {"callservant 9", "destroyservant", "show_servant", "hide_servant"};
    Framework::Common::DestroyIfPresent<GH::IServant::IUIHandler>();
    for (const char* line : lines)
        EXPECT_FALSE(known(line)) << line;
    // Made again, it registers them anew.
    Framework::Common::CreateIfAbsent<GH::IServant::IUIHandler, GH::Servant::UIHandler>();
    for (const char* line : lines)
        EXPECT_TRUE(known(line)) << line;
}

TEST_F(ServantTest, DismissSendsAnEmptyRequest)
{
    Servant().Dismiss();
    // The command and the direct call must produce the same packet, which has no body and is
    // therefore 16 bytes long.
    Servant().SetCommand(GH::IServant::kDismiss);
    ASSERT_EQ(sent.Count(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sent.Bytes(i), Expected(SERVANTPACKETS::CQ_Dismiss).Wire());
        EXPECT_EQ(SentLength(i), 16);
    }
}

TEST_F(ServantTest, ShowHideAndTheirMessages)
{
    Servant().ShowAndRefresh();
    Servant().ShowAndRefresh();
    Servant().Hide();
    Servant().Hide();
    Servant().Show();
    Servant().SelectCommand(3);
    // Show and hide are posted only when the window's state changes, while the refresh is posted
    // each time. Two calls of ShowAndRefresh() thus give one kShow and two kRefreshAll, and the
    // second Hide() gives nothing.
    EXPECT_THAT(Posted(), ElementsAre(kShow, kRefreshAll, kRefreshAll, kHide, kShow, kSelectCommand));
    EXPECT_EQ(static_cast<const GH::Message::Servant::SelectCommand&>(*kernel.posted.back()).m_dwCommand, 3u);
}

TEST_F(ServantTest, AttackCommandLetsTheNextClickPickTheTarget)
{
    player.targeting = false;
    Servant().SetCommand(GH::IServant::kAttack);
    EXPECT_TRUE(player.targeting);
    // No event goes out yet: the attack is sent by OrderAttack(), once a target is known.
    EXPECT_THAT(director.sent, IsEmpty());
    // Any other command ends the picking first.
    Servant().SetCommand(7);
    EXPECT_FALSE(player.targeting);
}

TEST_F(ServantTest, FreeCommandTakesTheServantsOwnPatternAndFollows)
{
    // Starting from another pattern makes the switch visible.
    UsePattern(kStopPattern);
    SetActivity(Sequence::ACTIVITY_FOLLOW, 4321);
    Servant().SetCommand(GH::IServant::kFree);
    EXPECT_EQ(Pattern(), kImpPattern);
    EXPECT_EQ(ai->GetAction()->Activity, 1);
    // The free command sets the activity but keeps its end time, unlike the call command, which
    // sets it to 0.
    EXPECT_EQ(ai->GetAction()->Until, 4321u);
    // The follow event is type 23 with time 0, and the servant is both its target and its source.
    EXPECT_THAT(director.sent, ElementsAre("23 640 0 640"));
}

// The call and stop commands look at the current pattern's rule for resting under attack: the call
// keeps a pattern whose rule moves, the stop one whose rule is (6, 8).
TEST_F(ServantTest, CallAndStopChangeThePatternByItsRestRule)
{
    struct Case {
        std::uint32_t command;
        std::int32_t before;
        std::int32_t after;
    };
    // Mood and action both count. The rule (6, 3) shares its mood with (6, 8), but its action
    // differs, so the stop command replaces that pattern with 1002. Patterns without a rest rule
    // are replaced by both commands.
    for (const Case& c : {Case{GH::IServant::kCall, kImpPattern, kCallPattern}, Case{GH::IServant::kCall, kRestAttacks, kCallPattern},
                          Case{GH::IServant::kCall, kRestMoves, kRestMoves}, Case{GH::IServant::kStop, kImpPattern, kStopPattern},
                          Case{GH::IServant::kStop, kRestMoves, kStopPattern}, Case{GH::IServant::kStop, kRestAttacks, kStopPattern},
                          Case{GH::IServant::kStop, kRestStopped, kRestStopped}}) {
        // The case before may have changed the pattern, activity and events, so all three are set
        // again each time.
        UsePattern(c.before);
        SetActivity(Sequence::ACTIVITY_FOLLOW, 4321);
        director.sent.clear();
        Servant().SetCommand(c.command);
        EXPECT_EQ(Pattern(), c.after) << c.command << " " << c.before;
        if (c.command == GH::IServant::kCall) {
            // A new activity, then the follow event.
            EXPECT_EQ(ai->GetAction()->Activity, 1) << c.before;
            EXPECT_EQ(ai->GetAction()->Until, 0u) << c.before;
            EXPECT_THAT(director.sent, ElementsAre("23 640 0 640")) << c.before;
        } else {
            // The stop event only; the activity stays.
            EXPECT_EQ(ai->GetAction()->Activity, Sequence::ACTIVITY_FOLLOW) << c.before;
            EXPECT_THAT(director.sent, ElementsAre("26 640 0 640")) << c.before;
        }
    }
}

TEST_F(ServantTest, OrderAttackTakesTheOwnPatternAndSendsTheTarget)
{
    UsePattern(kStopPattern);
    Servant().OrderAttack(kEnemy);
    EXPECT_EQ(Pattern(), kImpPattern);
    // Unlike follow and stop, the attack carries a real time, 1000000, which is also the moment at
    // which the hit points test reads the servant's state.
    EXPECT_THAT(director.sent, ElementsAre("25 640 1000000 650"));
}

TEST_F(ServantTest, MissingAIPartsAreLoggedAndNothingHappens)
{
    // Not controlled by this client.
    ai->GetMemento()->SetControlled(0);
    // A refused command must leave the picking as it was; it returns before the step that would
    // end it.
    player.targeting = true;
    Servant().SetCommand(GH::IServant::kAttack);
    Servant().OrderAttack(kEnemy);
    EXPECT_TRUE(player.targeting);
    // No AI actor for the servant.
    trees.GetKnown()->Remove(kServantActor);
    Servant().SetCommand(GH::IServant::kStop);
    EXPECT_THAT(director.sent, IsEmpty());
    EXPECT_THAT(Logged(), ElementsAre("InitServantStatus. Is Not Control Actor", "InitServantStatus. Is Not Control Actor",
                                      "InitServantStatus. Can't find Servant"));
    EXPECT_EQ(Servant().GetPortraitIndex(), 12);  // the window's questions do not need the AI
    EXPECT_EQ(Name(), "Imp");
}

TEST_F(ServantTest, WithoutTheTreeContainerTheCommandIsLogged)
{
    trees.GetKnown()->Remove(kServantActor);
    // The global pointer is cleared for this one command and restored right after it, before
    // anything else can need the container.
    Sequence::IActor::ITree::IContainer::ms_pInstance = nullptr;
    Servant().SetCommand(GH::IServant::kFree);
    Sequence::IActor::ITree::IContainer::ms_pInstance = &trees;
    EXPECT_THAT(Logged(), ElementsAre("InitServantStatus. Can't find AllTree"));
    EXPECT_THAT(director.sent, IsEmpty());
    // The entry goes back in, so the teardown finds the tree as the setup left it.
    trees.GetKnown()->Insert(kServantActor, ai);
}

TEST_F(ServantTest, WindowReadsNameHitPointsAndPortrait)
{
    auto* states = servant->GetArticleOf<Framework::Article::IState::IManager>();
    ASSERT_NE(states, nullptr);
    states->GetState(1000000)->SetHP(120.0f);
    // Negative starting values show that both results are really written.
    float current = -1.0f;
    float maximum = -1.0f;
    Servant().GetHitPoints(current, maximum);
    EXPECT_FLOAT_EQ(current, 120.0f);
    EXPECT_FLOAT_EQ(maximum, states->GetState(1000000)->GetRecord()->fMaxHP);
    // Without this check two zeros would satisfy the comparison with the record.
    EXPECT_GT(maximum, 0.0f);
    EXPECT_EQ(Name(), "Imp");
    EXPECT_EQ(Servant().GetPortraitIndex(), 12);
}

TEST_F(ServantTest, ACreatureThatIsNoServantHasNoName)
{
    auto* stranger = new StubActor(Model2::AT_SERVANT, 641);
    // The actor has the servant type, but its creature is an NPC, so the type alone must not be
    // enough.
    stranger->info.creature = &npcLogic;
    actors.Add(641, stranger);
    player.servant = 641;
    EXPECT_EQ(Name(), "NoName");
    EXPECT_EQ(Servant().GetPortraitIndex(), GH::IServant::kNoPortrait);
    EXPECT_THAT(Logged(), ElementsAre("Invalid Actor Info"));
    // The actor exists, so the player keeps its id. Only an id without an actor is dropped.
    EXPECT_EQ(player.servant, 641u);
    // The fixture's teardown removes only actor 640, so this one has to be removed here.
    actors.Remove(641);
}

TEST_F(ServantTest, AServantMissingFromTheRepositoryIsDroppedAndHidden)
{
    // The window must be open first, because hiding a closed one posts nothing.
    Servant().Show();
    ClearPosted();
    actors.Remove(kServantActor);
    player.targeting = true;
    float current = -1.0f;
    float maximum = -1.0f;
    // A mere question from the window finds the stale id and cleans up: the id becomes 0, the
    // target picking ends and the window is hidden. Both values stay as they were passed in.
    Servant().GetHitPoints(current, maximum);
    EXPECT_FLOAT_EQ(current, -1.0f);
    EXPECT_FLOAT_EQ(maximum, -1.0f);
    EXPECT_EQ(player.servant, 0u);
    EXPECT_FALSE(player.targeting);
    EXPECT_THAT(Posted(), ElementsAre(kHide));
    EXPECT_EQ(Logged().front(), "InitServantStatus. Can't find actor");

    // Without a servant at all: the window's defaults.
    EXPECT_EQ(Name(), "NoName");
    EXPECT_EQ(Servant().GetPortraitIndex(), GH::IServant::kNoPortrait);
    Servant().SetCommand(GH::IServant::kStop);
    EXPECT_THAT(director.sent, IsEmpty());
    // The id is already 0 and the window closed, so the later questions and the stop command post
    // no second hide.
    EXPECT_THAT(Posted(), ElementsAre(kHide));
}

} // namespace
} // namespace PartyFixture
