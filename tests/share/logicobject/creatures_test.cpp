// Creatures and their article slots: the article factory, the attach order of each kind, Reset,
// teardown and the creature pools; the job and money articles.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform_fixture.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/job/provider.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/article/state/manager.h"
#include "share/logicobject/creature/item/provider.h"
#include "share/logicobject/creature/minipc/provider.h"
#include "share/logicobject/creature/money/provider.h"
#include "share/logicobject/creature/monster/provider.h"
#include "share/logicobject/creature/npc/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/creature/remote/provider.h"
#include "share/logicobject/creature/servant/provider.h"
#include "share/logicobject/creature/tradepc/provider.h"

namespace {

using Framework::ArticleFamily;
using Framework::ArticleKind;
using Framework::CreatureKind;
using Framework::IArticle;

// Casts a plain number, so a test can also ask for kinds by number, such as 22 or 255, for which
// the factory has nothing to make.
ArticleKind Kind(int kind) { return static_cast<ArticleKind>(kind); }
CreatureKind Creature(int kind) { return static_cast<CreatureKind>(kind); }

class CreatureTest : public PlatformTest {
protected:
    // Lives as long as the test and becomes the registered factory on construction. A creature
    // built in a test gets its articles from here unless the test registers another factory
    // afterwards.
    Framework::Article::Factory::Provider factory;
};

TEST_F(CreatureTest, TheFactoryMakesTheJobAndMoneyArticlesForAnyCreatureKind)
{
    // Creatures reach the factory through this pointer and are never handed one, so it must be set
    // before the first creature is built.
    EXPECT_EQ(IArticle::IFactory::ms_pInstance, &factory);
    for (int creature : {0, 1, 6, 8}) {
        SCOPED_TRACE(creature);
        // Create hands over a bare pointer that the caller owns. A creature normally takes it;
        // here the unique_ptr has to.
        std::unique_ptr<IArticle::IManager> job(factory.Create(ArticleKind::JOB, Creature(creature)));
        ASSERT_NE(job, nullptr);
        EXPECT_NE(dynamic_cast<Framework::Article::Job::Manager*>(job.get()), nullptr);
        EXPECT_EQ(job->GetKind(), ArticleKind::JOB);
        EXPECT_EQ(job->GetFamily(), ArticleFamily::JOB);
        std::unique_ptr<IArticle::IManager> money(factory.Create(ArticleKind::MONEY, Creature(creature)));
        ASSERT_NE(money, nullptr);
        EXPECT_EQ(money->GetKind(), ArticleKind::MONEY);
        EXPECT_EQ(money->GetFamily(), ArticleFamily::MONEY);
        // The factory leaves the owner empty. It is the creature that names itself owner while
        // attaching, which AttachOrder checks.
        EXPECT_EQ(money->GetOwner(), nullptr);
    }
    // Each pair is an article kind and a creature kind. Kinds such as 22 and 255 have no article
    // here, while 8 and 19 are refused for these creature kinds only: the player character does
    // carry both.
    const std::pair<int, int> none[] = {{22, 0}, {24, 0}, {25, 0}, {29, 0}, {255, 0}, {8, 1}, {19, 2}, {19, 5}};
    for (const auto& [kind, creature] : none)
        EXPECT_EQ(factory.Create(Kind(kind), Creature(creature)), nullptr) << kind << ", " << creature;
}

TEST_F(CreatureTest, JobAndMoneyValuesHoldTheirValue)
{
    Framework::Article::Job::Manager job;
    Framework::Article::Money::Manager money;
    // Read through the base interface on purpose, to show that the value reports its family as
    // well as the manager does.
    Framework::IArticle* value = money.GetMoney();
    EXPECT_EQ(value->GetFamily(), ArticleFamily::MONEY);
    EXPECT_EQ(*money.GetMoney()->Get(), 0u);
    money.GetMoney()->Set(1234);
    // Close is no reset for this article: the 1234 set above must still be there, since a holder
    // can be closed and go on keeping its money.
    money.Close();
    EXPECT_EQ(*money.GetMoney()->Get(), 1234u) << "closing the money article keeps its amount";
    EXPECT_EQ(job.GetFlag(), 0);
    job.Close();
    EXPECT_EQ(job.GetFlag(), 0);

    Framework::Article::Job::Factory jobs;
    // The value comes straight from its own pool here, without a manager around it, so the test
    // has to release it itself at the end.
    Framework::Article::IJob* jobValue = jobs.Create(1, nullptr);
    const std::uint32_t loaded = 0xCAFEF00D;
    // Load reads the value through a pointer to the raw 32 bits. Using all four bytes shows that
    // nothing is cut off on the way.
    EXPECT_TRUE(jobValue->Load(&loaded));
    EXPECT_EQ(*jobValue->Get(), loaded);
    EXPECT_EQ(jobValue->GetFamily(), ArticleFamily::JOB);
    EXPECT_EQ(jobs.Release(1, jobValue), 0u);
}

// An article of any kind that counts its Close and deletion calls in a shared log.
class Recorded final : public IArticle::IManager {
public:
    Recorded(ArticleKind kind, std::vector<std::pair<char, int>>& log) : m_eKind(kind), m_Log(log) {}
    ~Recorded() override { m_Log.emplace_back('d', static_cast<int>(m_eKind)); }
    // The family is the same for every kind. The tests in this file never look at the family of a
    // recorded article.
    ArticleFamily GetFamily() const override { return ArticleFamily::ITEM; }
    ArticleKind GetKind() const override { return m_eKind; }
    void Close() override { m_Log.emplace_back('c', static_cast<int>(m_eKind)); }

private:
    ArticleKind m_eKind;
    // A reference to the log of the factory that made the article. The destructor writes to it, so
    // the factory must outlive every creature that holds such an article.
    std::vector<std::pair<char, int>>& m_Log;
};

// Makes a recorded article for every kind asked, and lists the requests.
class RecordingFactory final : public IArticle::IFactory {
public:
    // Registering here takes the place of the fixture's factory, so creatures built from now on
    // ask this one.
    RecordingFactory() { Register(this); }
    ~RecordingFactory() override { Unregister(); }
    IArticle::IManager* Create(ArticleKind kind, CreatureKind creature) override
    {
        // Noted before the article is made, so the list gives the order in which a creature's
        // constructor asks.
        requests.emplace_back(static_cast<int>(kind), static_cast<int>(creature));
        return new Recorded(kind, log);
    }

    // Article kind first, then the creature kind that the creature passed along.
    std::vector<std::pair<int, int>> requests;
    // 'c' for a Close and 'd' for a deletion, each with the kind number of the article, in the
    // order they happened.
    std::vector<std::pair<char, int>> log;
};

// The kinds requested, in order.
std::vector<int> Requested(const RecordingFactory& recording)
{
    std::vector<int> kinds;
    for (const auto& request : recording.requests)
        kinds.push_back(request.first);
    return kinds;
}

// Builds one creature against a recording factory and answers the article kinds it asked for. The
// factory has to be declared first: the creature asks during construction, and on the way out it
// is destroyed before the log its articles write to.
template <typename Provider>
std::vector<int> AttachOrder(CreatureKind kind)
{
    RecordingFactory recording;
    Provider creature;
    // The creature must name its own kind in each request, because the real factory chooses some
    // articles by it, the state article for one.
    for (const auto& request : recording.requests)
        EXPECT_EQ(request.second, static_cast<int>(kind));
    // Every request must end in a filled slot whose article points back to this creature. A
    // request that was made but not attached would show up here as a null article.
    for (const auto& request : recording.requests) {
        IArticle::IManager* article = creature.GetArticle(Kind(request.first));
        EXPECT_NE(article, nullptr);
        EXPECT_EQ(article->GetOwner(), &creature);
    }
    EXPECT_EQ(creature.GetCreatureKind(), kind);
    return Requested(recording);
}

TEST_F(CreatureTest, EachKindAttachesItsArticlesInItsOrder)
{
    namespace Creature = Framework::Creature;
    // Attach order is not slot order: 3 and 4 come only after 26. Code that runs while an article
    // is attached can therefore count on the kinds to its left in this list and on no others.
    EXPECT_EQ(AttachOrder<Creature::PC::Provider>(CreatureKind::PC),
              (std::vector<int>{0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 26, 3, 4, 27, 28}));
    EXPECT_EQ(AttachOrder<Creature::TradePC::Provider>(CreatureKind::TRADEPC), (std::vector<int>{9, 12, 6}));
    EXPECT_EQ(AttachOrder<Creature::Remote::Provider>(CreatureKind::REMOTE), (std::vector<int>{19, 18}));
    EXPECT_EQ(AttachOrder<Creature::NPC::Provider>(CreatureKind::NPC), (std::vector<int>{18, 11, 21}));
    EXPECT_EQ(AttachOrder<Creature::Servant::Provider>(CreatureKind::SERVANT), (std::vector<int>{16, 19, 18, 1, 3, 4}));
    // The same list as the servant's. The two still differ in their state article, which the
    // factory picks by creature kind.
    EXPECT_EQ(AttachOrder<Creature::Monster::Provider>(CreatureKind::MONSTER), (std::vector<int>{16, 19, 18, 1, 3, 4}));
    EXPECT_EQ(AttachOrder<Creature::Money::Provider>(CreatureKind::MONEY), (std::vector<int>{6, 18}));
    EXPECT_EQ(AttachOrder<Creature::MiniPC::Provider>(CreatureKind::MINIPC), (std::vector<int>{16, 18, 4}));
    EXPECT_EQ(AttachOrder<Creature::Item::Provider>(CreatureKind::ITEM), (std::vector<int>{6, 18}));
}

TEST_F(CreatureTest, ResetClosesTheArticlesInSlotOrderAndTeardownDeletesThem)
{
    // Declared outside the inner scope, so the log is still there to be read after the monster has
    // been destroyed.
    RecordingFactory recording;
    {
        Framework::Creature::Monster::Provider monster;
        // Drops whatever construction may have logged, so that the next comparison sees the Reset
        // alone.
        recording.log.clear();
        monster.Reset();
        // Reset goes by slot number, 1, 3, 4, 16, 18, 19, although the monster attached them as
        // 16, 19, 18, 1, 3, 4. It closes them but deletes none, so the creature can be used again.
        EXPECT_EQ(recording.log, (std::vector<std::pair<char, int>>{{'c', 1}, {'c', 3}, {'c', 4}, {'c', 16}, {'c', 18}, {'c', 19}}));
        EXPECT_EQ(monster.IsOpened(), 0);
        recording.log.clear();
    }
    // Teardown closes and deletes one slot before it goes on to the next. When the article in slot
    // 3 is closed, the one in slot 1 is already gone, so a Close must not reach for an article in
    // a lower slot.
    EXPECT_EQ(recording.log, (std::vector<std::pair<char, int>>{{'c', 1}, {'d', 1}, {'c', 3}, {'d', 3}, {'c', 4}, {'d', 4},
                                                               {'c', 16}, {'d', 16}, {'c', 18}, {'d', 18}, {'c', 19}, {'d', 19}}));

    // The trade partner and another player's character close nothing on Reset.
    Framework::Creature::TradePC::Provider partner;
    Framework::Creature::MiniPC::Provider other;
    // Cleared after both creatures exist, so an empty log below can only mean that neither Reset
    // closed anything.
    recording.log.clear();
    partner.Reset();
    other.Reset();
    EXPECT_TRUE(recording.log.empty());
    EXPECT_EQ(partner.GetMapIndex(), 0);
}

// Answers the same article for every kind it is asked: the second attach finds its slot taken.
class SameKindFactory final : public IArticle::IFactory {
public:
    SameKindFactory() { Register(this); }
    ~SameKindFactory() override { Unregister(); }
    // Ignores what was asked. This separates the kind requested from the kind the article reports,
    // and shows that the slot is chosen by the latter.
    IArticle::IManager* Create(ArticleKind, CreatureKind) override { return new Recorded(ArticleKind::ACTION, log); }

    std::vector<std::pair<char, int>> log;
};

TEST_F(CreatureTest, AnArticleForATakenSlotIsDroppedAndTheFirstStays)
{
    SameKindFactory same;
    {
        Framework::Creature::Remote::Provider remote; // asks for 19, then 18: both answer ACTION
        // The first answer went into the ACTION slot, although 19 was asked for. The second found
        // that slot full and was deleted at once, without a Close, hence a single 'd'.
        EXPECT_EQ(same.log, (std::vector<std::pair<char, int>>{{'d', 18}}));
        EXPECT_EQ(remote.GetArticle(ArticleKind::STATE), nullptr);
        EXPECT_NE(remote.GetArticle(ArticleKind::ACTION), nullptr);
    }
    // One deletion for the dropped article, then a Close and a deletion for the survivor when the
    // creature went: 1 + 2 = 3.
    EXPECT_EQ(same.log.size(), 3u);
}

// The kinds whose slots hold an article.
template <typename Provider>
std::vector<int> Carried()
{
    Provider creature;
    std::vector<int> kinds;
    // The slots run from 0 to 28. Walking them upwards gives a sorted list, so the expectations
    // below are in slot order and not in attach order.
    for (int kind = 0; kind < 29; ++kind) {
        if (IArticle::IManager* article = creature.GetArticle(Kind(kind))) {
            kinds.push_back(kind);
            // An article filed under a slot other than its own kind would be found by the wrong
            // lookups, so both numbers must agree.
            EXPECT_EQ(static_cast<int>(article->GetKind()), kind);
            EXPECT_EQ(article->GetOwner(), &creature);
        }
    }
    // The first number past the last slot answers null and does not read beyond the slots.
    EXPECT_EQ(creature.GetArticle(Kind(29)), nullptr);
    return kinds;
}

TEST_F(CreatureTest, WithTheRealFactoryEachCreatureCarriesTheArticlesItsKindAsksFor)
{
    namespace Creature = Framework::Creature;
    // The same kinds as in the attach list of the player character, only sorted: the real factory
    // has an article for every request a creature makes.
    EXPECT_EQ(Carried<Creature::PC::Provider>(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 26, 27, 28}));
    EXPECT_EQ(Carried<Creature::Monster::Provider>(), (std::vector<int>{1, 3, 4, 16, 18, 19}));
    EXPECT_EQ(Carried<Creature::Servant::Provider>(), (std::vector<int>{1, 3, 4, 16, 18, 19}));
    EXPECT_EQ(Carried<Creature::NPC::Provider>(), (std::vector<int>{11, 18, 21}));
    EXPECT_EQ(Carried<Creature::MiniPC::Provider>(), (std::vector<int>{4, 16, 18}));
    EXPECT_EQ(Carried<Creature::Remote::Provider>(), (std::vector<int>{18, 19}));
    EXPECT_EQ(Carried<Creature::Money::Provider>(), (std::vector<int>{6, 18}));
    EXPECT_EQ(Carried<Creature::Item::Provider>(), (std::vector<int>{6, 18}));
    EXPECT_EQ(Carried<Creature::TradePC::Provider>(), (std::vector<int>{6, 9, 12}));

    // The state article is the creature kind's own.
    Creature::PC::Provider pc;
    Creature::Monster::Provider monster;
    Creature::Servant::Provider servant;
    Creature::Remote::Provider remote;
    using Framework::Article::IState;
    namespace State = Framework::Article::State;
    EXPECT_NE(dynamic_cast<State::PC::Manager*>(pc.GetArticleOf<IState::IManager>()), nullptr);
    // Monster and servant ask for the same kinds, so only the concrete class behind the interface
    // tells their state articles apart.
    EXPECT_NE(dynamic_cast<State::Monster::Manager*>(monster.GetArticleOf<IState::IManager>()), nullptr);
    EXPECT_NE(dynamic_cast<State::Servant::Manager*>(servant.GetArticleOf<IState::IManager>()), nullptr);
    EXPECT_NE(dynamic_cast<State::Remote::Manager*>(remote.GetArticleOf<IState::IManager>()), nullptr);
    // This creature kind has no state article, which fits its attach list of 16, 18 and 4: it
    // never asks for 19.
    EXPECT_EQ(factory.Create(ArticleKind::STATE, CreatureKind::MINIPC), nullptr);
}

TEST_F(CreatureTest, PoolsReuseCreaturesWithTheirArticlesAndClearTheObjectId)
{
    Framework::Creature::Monster::Factory monsters;
    Framework::Creature::NPC::Factory npcs;
    EXPECT_EQ(Framework::Creature::IMonster::IFactory::ms_pInstance, &monsters);
    Framework::Creature::IMonster* three[3];
    for (auto*& monster : three)
        monster = monsters.Create(1, nullptr);
    EXPECT_EQ(monsters.Count(), 3u);
    // Three creatures are out while the capacity reads 1, so Capacity does not count single
    // creatures and can't be compared with Count.
    EXPECT_EQ(monsters.Capacity(), 1u);
    for (auto* monster : three)
        EXPECT_EQ(monsters.Release(1, monster), 0u);
    EXPECT_EQ(monsters.Count(), 0u);

    Framework::Creature::INPC* npc = npcs.Create(1, nullptr);
    IArticle::IManager* job = npc->GetArticle(ArticleKind::JOB);
    ASSERT_NE(job, nullptr);
    // A mark left on the creature before it goes back, to see what the next user finds.
    npc->SetObjectId(77);
    npcs.Release(1, npc);
    Framework::Creature::INPC* again = npcs.Create(1, nullptr);
    // The pool hands out the creature just released, not a new one. Any pointer kept after a
    // release may thus soon refer to a creature in someone else's use.
    EXPECT_EQ(again, npc);
    EXPECT_EQ(again->GetObjectId(), 0u);
    // The articles stay attached while the creature waits in the pool. Only the object id is
    // cleared here, so other state must not be expected to start afresh.
    EXPECT_EQ(again->GetArticle(ArticleKind::JOB), job);
    npcs.Release(1, again);
}

TEST_F(CreatureTest, MoneyAndItemPoolsResetACreatureBeforeTakingItBack)
{
    RecordingFactory recording;
    Framework::Creature::Money::Factory money;
    Framework::Creature::Item::Factory items;
    Framework::Creature::Monster::Factory monsters;
    // All three creatures are made before the first pass of the loop. The casts give the list one
    // element type, as the pools answer three different interfaces.
    for (Framework::ICreature* creature : {static_cast<Framework::ICreature*>(money.Create(1, nullptr)),
                                           static_cast<Framework::ICreature*>(items.Create(1, nullptr)),
                                           static_cast<Framework::ICreature*>(monsters.Create(1, nullptr))}) {
        // Leaves only what the release itself does in the log, without the construction or the
        // creature before.
        recording.log.clear();
        const bool resets = creature->GetCreatureKind() != CreatureKind::MONSTER;
        // Each creature must go back to the pool it came from, and its interface tells which one
        // that is.
        if (auto* coin = dynamic_cast<Framework::Creature::IMoney*>(creature))
            money.Release(1, coin);
        else if (auto* item = dynamic_cast<Framework::Creature::IItem*>(creature))
            items.Release(1, item);
        else
            monsters.Release(1, dynamic_cast<Framework::Creature::IMonster*>(creature));
        // Money and item creatures carry two articles, 6 and 18, so their Reset logs two closes.
        // The monster pool takes its creature back without closing anything; whoever needs a
        // closed monster calls Reset.
        EXPECT_EQ(recording.log.size(), resets ? 2u : 0u);
    }
    // Releasing null is allowed and answers 0, like an ordinary release.
    EXPECT_EQ(money.Release(1, nullptr), 0u);
}

} // namespace
