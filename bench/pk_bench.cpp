// Speed of the player-killing view: the PK flag of each of 500 actors in view (players, monsters and
// the players' servants, a third each) against finding the same actors in the actor repository and
// reading their information records directly, in the same run (flag / read, at most 3).

#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "actor_stubs.h"
#include "compare.h"
#include "creature_stand_ins.h"
#include "module/gamehandler/pk/provider.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "servant_actor.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/creature/minipc/provider.h"

namespace {

namespace Model2 = Framework::ModelCenter::Model2;

// Builds the actors in a repeating order of player, monster, servant, checks one of each kind,
// then times both sides over the same list of ids.
void BM_PKFlagAgainstReadingTheRecords(benchmark::State& state)
{
    // The read side looks actors up through the static FindRegistered, so it relies on this
    // repository being the registered one.
    Model2::Actor::Repository::Provider actors;
    Framework::Article::Factory::Provider articles;  // the players' articles, their action among them
    Framework::Creature::MiniPC::Factory players;
    StandIn::Pool<Framework::Creature::IServant, StandIn::Servant> servants;
    // One object serves as the creature of all the monster actors. It is destroyed before the
    // repository, being declared later, so the actors pointing to it are removed by hand at the
    // end.
    StandIn::Monster monsterLogic;
    Framework::GameHandler::PK::Reference reference;
    Framework::GameHandler::PK::Handler handler;

    constexpr std::uint32_t kActors = 500;
    // Players sit at indices 0, 3, ... 498, which makes 500 / 3 + 1 = 167. The added one counts
    // the incomplete last group, so it is right only while kActors is not a multiple of 3.
    constexpr std::uint32_t kPlayers = kActors / 3 + 1;
    std::vector<std::uint32_t> ids;
    std::vector<Framework::Creature::IMiniPC*> made;
    for (std::uint32_t i = 0; i < kActors; ++i) {
        // The servant branch depends on this spacing: index 2 has id 1014, and 1014 - 14 gives
        // 1000, the player two places earlier. A different step needs a different offset there.
        const std::uint32_t id = 1000 + 7 * i;
        ids.push_back(id);
        if (i % 3 == 0) {
            Framework::Creature::IMiniPC::MiniPCRecord record;
            std::strncpy(record.szName, "Wanderer", sizeof record.szName - 1);
            Framework::Creature::IMiniPC* player = players.Create(1, nullptr);
            player->Open(7, record);
            made.push_back(player);
            auto* actor = new StubActor(Model2::AT_PC, id);
            actor->info.creature = player;
            actors.Add(id, actor);
        } else if (i % 3 == 1) {
            auto* actor = new StubActor(Model2::AT_MONSTER, id);
            actor->info.creature = &monsterLogic;
            actors.Add(id, actor);
        } else {
            // Owned by the player made just before it.
            actors.Add(id, new ServantActor(id, servants.Create(1, nullptr), id - 14));
        }
    }
    // The first three ids are a player, a monster and a servant; only the monster may lack a
    // record.
    if (made.size() != kPlayers || handler.GetRecord(ids[0]) == nullptr || handler.GetRecord(ids[2]) == nullptr ||
        handler.GetRecord(ids[1]) != nullptr) {
        state.SkipWithError("the players and servants have no PK records");
        return;
    }

    CompareSides(
        state, 10, "flag",
        [&] {
            // Summing the flags gives every lookup a used result, so the compiler cannot drop the
            // calls.
            std::uint32_t flags = 0;
            for (std::uint32_t id : ids)
                flags += handler.GetPKFlag(id);
            benchmark::DoNotOptimize(flags);
        },
        "read",
        [&] {
            for (std::uint32_t id : ids) {
                // The result is used without a null check because each id in the list was added
                // above.
                Model2::IActor* actor = Model2::IActor::IRepository::FindRegistered(id);
                Model2::Actor::IActorInfo* info = actor->GetInfo();
                switch (actor->GetKind()) {
                case Model2::AT_PC:
                    // Each AT_PC actor was given a creature from the player factory, which is what
                    // the cast depends on.
                    benchmark::DoNotOptimize(dynamic_cast<Framework::Creature::IMiniPC*>(info->GetLogicCreature())->GetRecord(0));
                    break;
                case Model2::AT_SERVANT:
                    // Reads the owner only and does not go on to the owner's record.
                    benchmark::DoNotOptimize(dynamic_cast<const Model2::Actor::Info::CServantInfo*>(info)->GetOwner());
                    break;
                default:
                    benchmark::DoNotOptimize(info->GetLogicCreature());
                    break;
                }
            }
        });

    // Actors go first, since the player actors hold pointers to the creatures released below.
    for (std::uint32_t id : ids)
        actors.Remove(id);
    for (Framework::Creature::IMiniPC* player : made) {
        player->Reset();
        players.Release(1, player);
    }
}
BENCHMARK(BM_PKFlagAgainstReadingTheRecords)->Unit(benchmark::kMicrosecond);

} // namespace
