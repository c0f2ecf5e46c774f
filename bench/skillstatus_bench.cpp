// Speed of the player's game-handler links on the tick: one tick offered to the main toolbar, skill,
// character information and status links (chain positions 12, 13 and 24 to 30) of a player with
// 100 learned skills and 8 statuses, who controls 20 monsters with status icons (their poll not
// due), against stepping the same learned-skill list alone (links / skills, at most 1.5).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "actor_stubs.h"
#include "capturing_sender.h"
#include "cast_skill.h"
#include "compare.h"
#include "module/controller/message/timemsg.h"
#include "module/gamehandler/maintoolbar.h"
#include "module/gamehandler/operation/provider.h"
#include "module/gamehandler/pcinfo.h"
#include "module/gamehandler/process.h"
#include "module/gamehandler/skill/iskill.h"
#include "module/gamehandler/status.h"
#include "module/modelcenter/model2/actor/repository.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/modelcenter/sender/packetsender.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"
#include "share/logicobject/article/factory/provider.h"
#include "share/logicobject/article/iskill.h"
#include "share/logicobject/article/istatus.h"
#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/logicobject/article/skill/observer/list.h"
#include "share/logicobject/article/skill/provider.h"
#include "share/logicobject/article/skill/state/factory.h"
#include "share/logicobject/article/status/flyweight/container.h"
#include "share/logicobject/article/status/provider.h"
#include "share/logicobject/creature/pc/provider.h"
#include "share/logicobject/support/config/provider.h"
#include "share/logicprocess/perform/character.h"
#include "share/packet/bytes.h"
#include "share/sequence/actor/provider.h"

namespace {

namespace GH = Framework::GameHandler;
namespace Model2 = Framework::ModelCenter::Model2;
using Framework::Article::ISkill;

// Both the creature's object id and the player's GetId() use this value, so the two agree.
constexpr std::uint32_t kOwnId = 0x00010001;
// Time of the first tick. The timed ticks use this plus 500, that is 1000500.
constexpr std::uint32_t kStart = 1000000;

// The local player: 100 learned skills (cast skills of two levels) and 8 statuses lasting long
// after the run, and a character that stands for the 20 controlled monsters, with two icons.
class BenchPlayer final : public Model2::IGameUser {
public:
    // Fills the tables before creating what refers to them, and registers last, so that the player
    // can be found only once its skills, statuses and monsters are in place.
    BenchPlayer()
    {
        // One stock serves all 100 rows: only its index changes between insertions, so the rows
        // differ in nothing else.
        const auto stock = MakeCastSkillStock();
        m_pPC = m_PCs.Create(1, nullptr);
        m_pPC->SetObjectId(kOwnId);
        ISkill::ITree* tree = m_pPC->GetArticleOf<ISkill::IManager>()->GetTree();
        // Indices run from 1 to 100, and each row goes in before the skill of the same index is
        // created from it at level 1.
        for (std::uint16_t index = 1; index <= 100; ++index) {
            stock->wIndex = index;
            m_SkillRows.Insert(*stock);
            tree->Add(m_Skills.Create(ISkill::Word(index, 1)));
        }
        // Code and icon share the same number, 1 to 8, so each status has its own icon.
        for (std::uint16_t code = 1; code <= 8; ++code) {
            Framework::Article::Status::Stock row;
            row.wCode = code;
            row.byIcon = static_cast<std::uint8_t>(code);
            row.bShowIcon = 1;
            m_StatusRows.Insert(row);
            // Everything not written below stays zero: the code fills bytes 0 to 3 and the largest
            // signed 32-bit value fills bytes 8 to 11.
            std::uint8_t record[Framework::Article::Status::IMemento::kSize] = {};
            Packet::PutU32(record, code);
            Packet::PutU32(record + 8, 0x7fffffff);
            Framework::Perform::AddStatus(*m_pPC, record);
        }
        // A single creature is shared by all 20 actors, so the two icons are added once and the
        // destructor has one creature to release, not 20.
        m_pMonster = m_PCs.Create(1, nullptr);
        Framework::Perform::AddStatusIcon(*m_pMonster, 3);
        Framework::Perform::AddStatusIcon(*m_pMonster, 4);
        // Ids run from 0x00030000 to 0x00030013. The actor table and the controlled tree must hold
        // the same ids, since the tree entry itself carries only a null pointer.
        for (std::uint32_t i = 0; i < 20; ++i) {
            auto* monster = new StubActor(Model2::AT_MONSTER, 0x00030000 + i);
            monster->info.creature = m_pMonster;
            m_Actors.Add(0x00030000 + i, monster);
            m_Trees.GetControlled()->Insert(0x00030000 + i, nullptr);
        }
        Register(this);
    }
    ~BenchPlayer() override
    {
        // Unregistering comes first, so that the player can't be found while its creatures are
        // being torn down.
        Unregister();
        // Each creature is reset before it goes back under the same first argument, 1, that it was
        // created with. The factories are members, so they are still alive while this body runs.
        for (Framework::Creature::IPC* pc : {m_pPC, m_pMonster}) {
            pc->Reset();
            m_PCs.Release(1, pc);
        }
    }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return m_pPC; }
    Model2::IActor* GetActor() const override { return nullptr; }
    std::uint32_t GetId() const override { return kOwnId; }

    // The very tree the constructor filled, so the baseline steps the same 100 skills that the
    // player's links see.
    ISkill::ITree& Skills() const { return *m_pPC->GetArticleOf<ISkill::IManager>()->GetTree(); }
    // True while at least one status is left; it does not prove that all eight are.
    bool HasStatuses() const { return m_pPC->GetArticleOf<Framework::Article::IStatus::IBuffer>()->First() != nullptr; }

private:
    // Members are destroyed in reverse order, so the providers and row containers declared early
    // outlive those declared after them. Keep this in mind before reordering.
    Framework::Support::Config::Provider m_Config;
    Framework::Article::Factory::Provider m_Articles;
    Framework::Article::Skill::Flyweight::Container m_SkillRows;
    Framework::Article::Skill::Memento::Factory m_Mementos;
    Framework::Article::Skill::State::Factory m_SkillStates;
    Framework::Article::Skill::CreateFacade::Provider m_Skills;
    Framework::Article::Skill::Observer::List m_Observers;
    std::unique_ptr<Framework::Article::Status::Factory::Provider> m_pStatuses = std::make_unique<Framework::Article::Status::Factory::Provider>();
    Framework::Article::Status::Flyweight::Container m_StatusRows;
    Framework::Creature::PC::Factory m_PCs;
    Framework::Creature::IPC* m_pPC = nullptr;
    Framework::Creature::IPC* m_pMonster = nullptr;
    Model2::Actor::Repository::Provider m_Actors;
    Framework::Sequence::Actor::Tree::Container m_Trees;
};

// A link's message entry.
using Link = bool (*)(Framework::System::IMessage*);

// Gives every handler interface the same plain function type, so that unrelated types fit in one
// array. The instance is looked up on each call, and a missing one counts as not taking the
// message.
template <typename Member>
bool Offer(Framework::System::IMessage* message)
{
    return Member::ms_pInstance != nullptr && Member::ms_pInstance->OnMessage(message);
}

void BM_PlayerLinksTickAgainstTheSkillList(benchmark::State& state)
{
    // The pool, kernel and selector are declared before the player and so outlive it.
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    CSenderSelector selector;
    CapturingSender& sent = CapturingSender::InstallIn(selector);
    BenchPlayer player;
    // The colour table of the description markup, empty: no data set is read here (the registry
    // keeps it and deletes it with the rest).
    new GH::Operation::ScriptFunc(std::vector<std::string>{});
    // Created once the player is registered; each way out below calls DestroyAll while the player
    // still exists.
    GH::CreateAll();
    const Link links[] = {Offer<GH::IMainToolBar::IUIHandler>, Offer<GH::IMainToolBar::INetHandler>, Offer<GH::ISkill::INetHandler>,
                          Offer<GH::ISkill::IUIHandler>,       Offer<GH::ISkill::IHandler>,         Offer<GH::IPCInfo::INetHandler>,
                          Offer<GH::IPCInfo::IUIHandler>,      Offer<GH::IStatus::INetHandler>,     Offer<GH::IStatus::IUIHandler>};
    // The first tick polls the 20 monsters; the ticks timed come before the next poll is due.
    CTimeMsg first(16, kStart, kStart);
    // The results are ignored, so a link that takes the message does not keep it from the later
    // ones.
    for (Link link : links)
        link(&first);
    // Exactly one packet per monster is expected. Without this check the benchmark could time
    // links that had nothing to do.
    if (sent.Count() != 20 || !player.HasStatuses()) {
        state.SkipWithError("the first tick did not poll the 20 monsters, or the statuses are gone");
        GH::DestroyAll();
        return;
    }
    // The same tick is offered in every pass, so time stands still at 500 past the first tick and
    // no poll comes due however long the run lasts.
    const std::uint32_t now = kStart + 500;
    CTimeMsg tick(16, now, now);
    ISkill::ITree& skills = player.Skills();
    CompareSides(
        state, 100, "links",
        [&] {
            // The call stands left of the || so that it is made even when taken is already true;
            // the other way round, the first link to take the tick would cut off the rest.
            bool taken = false;
            for (Link link : links)
                taken = link(&tick) || taken;
            benchmark::DoNotOptimize(taken);
        },
        "skills", [&] { skills.UpdateAll(now); });
    // The count covers the whole run, so a total still at 20 means that no timed pass sent a
    // packet.
    if (sent.Count() != 20)
        state.SkipWithError("a poll went out while it was not due");
    GH::DestroyAll();
}
BENCHMARK(BM_PlayerLinksTickAgainstTheSkillList)->Unit(benchmark::kMicrosecond);

} // namespace
