// The target feature: selecting a creature or a ground point, the selection effect and indicator,
// and the creature's information refreshed on every tick.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/dollstage/message/effectmsg.h"
#include "module/driverkernel/table/effectmodel.h"
#include "module/gamehandler/message.h"
#include "module/gamehandler/target.h"
#include "module/resmanager/resource/units/effectscene.h"
#include "party_fixture.h"
#include "share/collision/facade.h"
#include "share/logicobject/article/iaction.h"
#include "share/logicobject/creature/monster/flyweight/container.h"
#include "share/logicobject/creature/monster/provider.h"

namespace PartyFixture {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Posted() gives the message types in the order they were posted, so comparing it with these
// values checks both which messages came and their sequence.
constexpr std::uint32_t kTargetShow = 0x70190000;
constexpr std::uint32_t kTargetHide = 0x70190001;
constexpr std::uint32_t kTargetRefreshAll = 0x70190002;
constexpr std::uint32_t kTargetRefreshContents = 0x70190003;
constexpr std::uint32_t kRegisterPlay = 0x60010002;
constexpr std::uint32_t kUnregister = 0x60010001;
constexpr std::uint32_t kPopUpHide = 0x70070001;
constexpr std::uint32_t kMonsterActor = 700;
constexpr std::uint32_t kNamedNPCActor = 701;
constexpr std::uint16_t kWolf = 3;
constexpr std::uint16_t kSage = 42;

// The effect model table with entries 61 (selection) and 62 (ground indicator).
class EffectModels final : public Framework::DriverKernel::Table::IEffectModel {
public:
    // Registers itself as the effect model table, so the handler's lookups during a test reach
    // these two entries. In the tests the four values come back as effect id, scene, lifetime and
    // loop.
    EffectModels()
    {
        Register(this);
        models[61] = {0x00050001, 2, 3000, 1};
        models[62] = {0x00050002, 4, 5000, 0};
    }
    ~EffectModels() override { Unregister(); }
    // Returns a pointer into the map, or null for an id without an entry. Map nodes don't move, so
    // the pointer holds until its entry is erased.
    const Framework::ResManager::Resource::Units::EffectModelRecord* Find(std::uint32_t id) override
    {
        const auto found = models.find(id);
        return found != models.end() ? &found->second : nullptr;
    }
    void Reload() override {}

    std::map<std::uint32_t, Framework::ResManager::Resource::Units::EffectModelRecord> models;
};

// The ground at a scripted height everywhere; notes the points asked.
class Ground final : public Framework::Collision::IFacade {
public:
    // Takes the place of the collision facade for as long as the fixture lives; the destructor
    // withdraws it again.
    Ground() { Register(this); }
    ~Ground() override { Unregister(); }
    bool HitTest(const Framework::Collision::Ray&) override { return false; }
    bool Pick(const Framework::Collision::Ray&, Framework::Collision::Hit&) override { return false; }
    bool PickGround(const Framework::Collision::Ray&, Framework::Collision::Hit&) override { return false; }
    // Answers with the same height for any point, but notes the point first. A test can then tell
    // that the height was looked up once and for the selected place.
    float GetHeight(const Framework::Collision::GroundPosition& at) override
    {
        asked.push_back(at);
        return height;
    }
    bool GetGroundKind(const Framework::Collision::GroundPosition&, std::uint32_t&) override { return false; }
    float GetRadius(std::uint32_t) override { return 0.0f; }
    bool FindPath(const Framework::Collision::Cell&, const Framework::Collision::Cell&, std::vector<Framework::Collision::GroundPosition>&) override
    {
        return false;
    }
    Framework::Collision::MoveResult MoveBy(Framework::Collision::MoveState&, float&) override { return Framework::Collision::MoveResult::NONE; }
    Framework::Collision::WalkResult WalkPoints(std::span<const Framework::Collision::GroundPosition>, Framework::Collision::WalkState&) override
    {
        return {};
    }

    float height = 0.0f;
    std::vector<Framework::Collision::GroundPosition> asked;
};

// Sets up one monster and one NPC as actors that can be selected. The stubs for the effect table
// and the ground are members, so they are registered before SetUp runs.
class TargetTest : public PartyTest {
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        Framework::Creature::Monster::Stock wolf;
        wolf.wIndex = kWolf;
        wolf.szName = "Wolf";
        wolf.wLevel = 12;
        // With 400 as the maximum, the 100 hit points set in a later test give a ratio of 0.25.
        wolf.nMaxHP = 400;
        monsterRows.Insert(wolf);
        Framework::Creature::NPC::Stock sage;
        sage.wIndex = kSage;
        sage.szName = "Sage";
        tables.npcs.Insert(sage);
        monster = monsterPool.Create(1, nullptr);
        // The monster is opened by the index of its row, so the wolf has to be in the table before
        // this.
        ASSERT_TRUE(monster->Open(7, kWolf));
        auto* actor = new StubActor(Model2::AT_MONSTER, kMonsterActor);
        actor->info.creature = monster;
        actors.Add(kMonsterActor, actor);
        auto* npc = new StubActor(Model2::AT_NPC, kNamedNPCActor);
        npc->info.creature = &sageLogic;
        actors.Add(kNamedNPCActor, npc);
        // Adding the actors may have posted messages; the tests compare whole lists and need to
        // start from an empty one.
        kernel.posted.clear();
    }
    void TearDown() override
    {
        // The actor's info points at the monster, so it goes before the monster is reset and
        // released. Some tests have removed it already, so Remove must accept an id that is gone.
        actors.Remove(kMonsterActor);
        PartyTest::TearDown();
        monster->Reset();
        // Goes back to the pool under the same first argument, 1, with which it was created.
        monsterPool.Release(1, monster);
    }

    static GH::ITarget::IReference& Targets() { return *GH::ITarget::IReference::ms_pInstance; }
    static GH::ITarget::IUIHandler& Window() { return *GH::ITarget::IUIHandler::ms_pInstance; }
    // Offers the selection to the chain, which must take it.
    void Select(std::uint32_t kind, std::uint32_t actor, float x = 0.0f, float y = 0.0f)
    {
        // Ground points and empty selections pass 0 as the actor; the coordinates matter for a
        // ground point.
        GH::Message::Target::RefreshTarget message(kind, 0, actor, x, y);
        EXPECT_TRUE(GH::IProcess::ms_pInstance->OnMessage(&message));
    }
    // Offers a tick to the chain, which must not take it.
    void Tick()
    {
        // The last value, 1000000, is the same time at which the monster test sets the hit points
        // and the death. Change them together.
        CTimeMsg tick(16, 0, 1000000);
        EXPECT_FALSE(GH::IProcess::ms_pInstance->OnMessage(&tick));
    }
    std::string Name() const
    {
        std::string name;
        Window().GetName(name);
        return name;
    }
    // Returns the newest posted message of the type: the loop doesn't stop at the first match, so
    // a later one replaces it. The type check is what makes the static cast valid. At least one
    // such message must have been posted. The reference points into the posted list, so copy what
    // you need before clearing it.
    template <typename Message>
    const Message& Last() const
    {
        const Message* found = nullptr;
        for (const auto& message : kernel.posted)
            if (message->GetType() == Message::kType)
                found = static_cast<const Message*>(message.get());
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Members are destroyed in reverse order, so the pool goes before the rows that its monsters
    // were opened from.
    EffectModels effects;
    Ground ground;
    Framework::Creature::Monster::Flyweight::Container monsterRows;
    Framework::Creature::Monster::Factory monsterPool;
    Framework::Creature::IMonster* monster = nullptr;
    TalkingNPC sageLogic{kSage};
};

TEST_F(TargetTest, SelectingACreaturePlaysTheEffectOnceAndShows)
{
    EXPECT_EQ(Targets().GetKind(), GH::ITarget::kNone);
    Select(GH::ITarget::kCreature, kMonsterActor);
    // The effect is registered before the window is told to show. Its values below are those of
    // entry 61, and its doll is the selected actor.
    EXPECT_THAT(Posted(), ElementsAre(kRegisterPlay, kTargetShow));
    const auto& play = Last<Framework::DollStage::Message::Effect::RegisterPlay>();
    EXPECT_EQ(play.m_dwEffectId, 0x00050001u);
    EXPECT_EQ(play.m_dwDoll, kMonsterActor);
    EXPECT_NE(play.m_dwId, 0u);
    EXPECT_EQ(play.m_dwScene, 2u);
    EXPECT_EQ(play.m_dwLifetime, 3000u);
    EXPECT_EQ(play.m_dwLoop, 1u);
    EXPECT_TRUE(Window().IsShown());
    EXPECT_EQ(Window().GetTargetId(), kMonsterActor);
    EXPECT_EQ(GH::LocalTargetId(), kMonsterActor);
    EXPECT_EQ(Name(), "Wolf");
    EXPECT_EQ(Window().GetLevel(), 12);
    EXPECT_FLOAT_EQ(Window().GetHitPointRatio(), 1.0f);
    EXPECT_FALSE(Window().IsTargetPlayer());
    // Copied now, because the message it is read from goes away with the next ClearPosted.
    const std::uint32_t effect = play.m_dwId;

    // The same creature again: no new effect, no flicker.
    ClearPosted();
    Select(GH::ITarget::kCreature, kMonsterActor);
    EXPECT_THAT(Posted(), IsEmpty());

    // Another creature: the first effect goes, its id comes back, the window flickers.
    Select(GH::ITarget::kCreature, kNamedNPCActor);
    // The old selection is taken down completely, effect first and window second, before the new
    // one is built up in the same order.
    EXPECT_THAT(Posted(), ElementsAre(kUnregister, kTargetHide, kRegisterPlay, kTargetShow));
    EXPECT_EQ(Last<Framework::DollStage::Message::Effect::Unregister>().m_dwId, effect);
    EXPECT_EQ(Name(), "Sage");
}

TEST_F(TargetTest, EachKindReadsItsValues)
{
    struct Case {
        std::uint32_t actor;
        std::string name;
        std::uint16_t level;
        float ratio;
    };
    // An NPC has no level to show and reads as 0, while its bar is full.
    for (const Case& c : {Case{kMonsterActor, "Wolf", 12, 1.0f}, Case{kNamedNPCActor, "Sage", 0, 1.0f}}) {
        Select(GH::ITarget::kCreature, c.actor);
        Tick();
        EXPECT_EQ(Name(), c.name) << c.actor;
        EXPECT_EQ(Window().GetLevel(), c.level) << c.actor;
        EXPECT_FLOAT_EQ(Window().GetHitPointRatio(), c.ratio) << c.actor;
    }
    // The NPC shows a full bar of 100.
    ClearPosted();
    // A tick on an unchanged target still asks for the contents to be redrawn, but neither hides
    // the window nor touches the effect.
    Tick();
    EXPECT_THAT(Posted(), ElementsAre(kTargetRefreshContents));
}

TEST_F(TargetTest, LocalPlayerShowsAFullBar)
{
    // An id of 0 means that there is no target, so a player whose object id is still 0 is entered
    // as actor 1.
    auto* self = new StubActor(Model2::AT_PC, pc->GetObjectId() == 0 ? 1 : pc->GetObjectId());
    self->info.creature = pc;
    actors.Add(self->info.id, self);
    Select(GH::ITarget::kCreature, self->info.id);
    Tick();
    EXPECT_EQ(Name(), "Hero");
    EXPECT_FLOAT_EQ(Window().GetHitPointRatio(), 1.0f);
    EXPECT_TRUE(Window().IsTargetPlayer());
}

TEST_F(TargetTest, MonsterHitPointsFollowItsStateAndDeath)
{
    auto* states = monster->GetArticleOf<Framework::Article::IState::IManager>();
    ASSERT_NE(states, nullptr);
    Select(GH::ITarget::kCreature, kMonsterActor);
    // 100 of 400 hit points gives 0.25. The ratio is read after a tick, which is what brings the
    // new state into the window.
    states->GetState(1000000)->SetHP(100.0f);
    Tick();
    EXPECT_FLOAT_EQ(Window().GetHitPointRatio(), 0.25f);

    Packet::ActionRecord dead;
    // The state still says 100 hit points, so the ratio of 0 after the next tick comes from the
    // death action, which outweighs it.
    ASSERT_TRUE(Packet::ActionRecord::Init(dead, Packet::ActionType::DEAD, 1000000, 0));
    auto* action = monster->GetArticleOf<Framework::Article::IAction::IManager>()->GetAction();
    ASSERT_TRUE(action->SetAction(dead));
    Tick();
    EXPECT_FLOAT_EQ(Window().GetHitPointRatio(), 0.0f);
}

TEST_F(TargetTest, AnUnreadableCreatureIsClearedOnTheTick)
{
    Select(GH::ITarget::kCreature, kMonsterActor);
    const std::uint32_t effect = Last<Framework::DollStage::Message::Effect::RegisterPlay>().m_dwId;
    // Called ahead of the clearing, so whatever it posts stays out of the list that is compared
    // below.
    Window().RefreshAll();
    ClearPosted();
    // The window still has the target's id, but the actor behind it can no longer be found. The
    // next tick discovers this and takes the selection down.
    actors.Remove(kMonsterActor);
    Tick();
    EXPECT_THAT(Posted(), ElementsAre(kUnregister, kTargetHide));
    EXPECT_EQ(Last<Framework::DollStage::Message::Effect::Unregister>().m_dwId, effect);
    EXPECT_FALSE(Window().IsShown());
    EXPECT_EQ(Window().GetTargetId(), 0u);
    EXPECT_EQ(Targets().GetActorKind(), -1);
    EXPECT_EQ(Name(), "");
    // A cleared target has no maximum: the ratio is 0, not a division by zero.
    EXPECT_FLOAT_EQ(Window().GetHitPointRatio(), 0.0f);
    // The id went back to the factory: the next selection may have it again.
    ClearPosted();
    // The clearing happens once: with no target left, a further tick posts nothing.
    Tick();
    EXPECT_THAT(Posted(), IsEmpty());
}

TEST_F(TargetTest, GroundPointGetsAnIndicatorReplacedByTheNextSelection)
{
    ground.height = 2.5f;
    // The ground's x and y become the first and third parts of the indicator's position, and the
    // height goes between them: 30, 2.5, 40.
    Select(GH::ITarget::kGround, 0, 30.0f, 40.0f);
    ASSERT_EQ(ground.asked.size(), 1u);
    EXPECT_FLOAT_EQ(ground.asked[0].x, 30.0f);
    EXPECT_FLOAT_EQ(ground.asked[0].y, 40.0f);
    // The indicator is the sole message, so a ground point doesn't open the target window.
    ASSERT_EQ(kernel.posted.size(), 1u);
    const auto& create = Last<Framework::DollStage::Message::Effect::Create>();
    // Needed after the list is cleared, to check that the same doll is destroyed. Such ids start
    // at 0x400000, far above the actor ids 700 and 701 used here.
    const std::uint32_t doll = create.GetDollId();
    EXPECT_GE(doll, 0x400000u);
    EXPECT_EQ(create.m_dwEffect, 0x00050002u);
    EXPECT_EQ(create.m_nScene, 4);
    EXPECT_EQ(create.m_nLifetime, 5000);
    EXPECT_FLOAT_EQ(create.m_fPosition[0], 30.0f);
    EXPECT_FLOAT_EQ(create.m_fPosition[1], 2.5f);
    EXPECT_FLOAT_EQ(create.m_fPosition[2], 40.0f);
    EXPECT_EQ(Targets().GetKind(), GH::ITarget::kGround);

    // Nothing selected: the indicator is destroyed and no other comes.
    ClearPosted();
    Select(GH::ITarget::kNone, 0);
    ASSERT_EQ(kernel.posted.size(), 1u);
    EXPECT_EQ(Last<CDestroyDollMsg>().GetDollId(), doll);

    // The origin gets none.
    ClearPosted();
    ground.height = 0.0f;
    // The earlier indicator is already gone, so an empty list means that nothing was created and
    // nothing destroyed a second time.
    Select(GH::ITarget::kGround, 0, 0.0f, 0.0f);
    EXPECT_THAT(Posted(), IsEmpty());
}

TEST_F(TargetTest, KindNoneTicksNothingAndGroundKeepsTheCreature)
{
    Select(GH::ITarget::kCreature, kMonsterActor);
    // Changes the kind of selection but leaves the creature's id in the window, and the selection
    // of nothing that follows leaves its name as well.
    Select(GH::ITarget::kGround, 0, 5.0f, 5.0f);
    EXPECT_EQ(Window().GetTargetId(), kMonsterActor);
    Select(GH::ITarget::kNone, 0);
    ClearPosted();
    // With the actor gone, a tick that still looked at the creature would clear it, as in the test
    // of the unreadable creature. The name that remains proves that the kind was checked first.
    actors.Remove(kMonsterActor);
    Tick();
    // Not ticked: the creature stays as last refreshed.
    EXPECT_THAT(Posted(), IsEmpty());
    EXPECT_EQ(Name(), "Wolf");
}

TEST_F(TargetTest, HideClosesThePopUpMenu)
{
    Select(GH::ITarget::kCreature, kPlayerActor);
    // The menu belongs to the same actor that is selected, so hiding the target window has to
    // close it as well.
    Menu().Open(kPlayerActor);
    ASSERT_TRUE(Menu().IsShown());
    ClearPosted();
    Window().Hide();
    EXPECT_FALSE(Menu().IsShown());
    // The menu's hide redraws the target window.
    EXPECT_THAT(Posted(), ElementsAre(kTargetHide, kPopUpHide, kTargetRefreshAll));
    ClearPosted();
    // The window is already hidden, so a repeated hide must post nothing.
    Window().Hide();
    EXPECT_THAT(Posted(), IsEmpty());
}

} // namespace
} // namespace PartyFixture
