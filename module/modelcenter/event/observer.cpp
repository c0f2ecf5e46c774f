/*
 * Carries hit points and flags from the game's actors into the AI side's mementos, and the AI's
 * requests back to those actors' strategies. Both directions start from an id that is looked up
 * afresh in the actor repository, so this class keeps no actor pointer between calls. Refresh
 * follows the chain from actor to state record and writes only when the whole chain holds. The
 * request methods share StrategyOf and differ in the strategy method they call.
 */
#include "module/modelcenter/event/observer.h"

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "module/modelcenter/model2/actor/logicstate.h"
#include "share/logicobject/article/istate.h"
#include "share/packet/truncate.h"
#include "share/sequence/actor/imemento.h"

namespace Framework::Model::Sequence {

namespace {

using Framework::ModelCenter::Model2::IActor;

IActor* FindActor(std::uint32_t id)
{
    IActor::IRepository* actors = IActor::IRepository::ms_pInstance;
    return actors != nullptr ? actors->Find(id) : nullptr;
}

// The AI strategy of the actor of the id; null without the actor or its strategy.
IActor::IAI* StrategyOf(std::uint32_t id)
{
    IActor* actor = FindActor(id);
    return actor != nullptr ? actor->GetAI() : nullptr;
}

} // namespace

Observer::Observer(PKFlagSource pkFlag) : m_pPKFlag(pkFlag) { Register(this); }

Observer::~Observer()
{
    // Keeps this destructor from withdrawing another observer that was published in its place.
    if (ms_pInstance == this)
        Unregister();
}

void Observer::Refresh(std::uint32_t time, Framework::Sequence::Actor::IMemento* memento)
{
    if (memento == nullptr || memento->GetIds() == nullptr)
        return;
    const std::uint32_t id = memento->GetIds()->SelfId;
    IActor* actor = FindActor(id);
    auto* info = actor != nullptr ? actor->GetInfo() : nullptr;
    Framework::ICreature* creature = info != nullptr ? info->GetLogicCreature() : nullptr;
    const Framework::Article::StateRecord* state =
        creature != nullptr ? Framework::ModelCenter::Model2::Actor::StateRecordAt(creature, time) : nullptr;
    // Tested before the first write, so a memento gets both new values or keeps both old ones.
    if (state == nullptr)
        return;
    memento->SetPKFlag(m_pPKFlag != nullptr ? m_pPKFlag(id) : 0);
    // The fraction is dropped, not rounded: 99.9 hit points are stored as 99, and 0.5 as 0.
    memento->SetHP(Packet::TruncateToInt32(state->fHP));
}

void Observer::Attack(const Framework::Sequence::AttackRequest* request)
{
    // The null test comes before the id is read, and the body runs only with a strategy found; the
    // five methods below follow the same pattern.
    if (IActor::IAI* ai = request != nullptr ? StrategyOf(request->ActorId) : nullptr)
        ai->Attack(*request);
}

void Observer::Move(const Framework::Sequence::MoveRequest* request)
{
    if (IActor::IAI* ai = request != nullptr ? StrategyOf(request->ActorId) : nullptr)
        ai->MovePos(*request);
}

void Observer::Follow(const Framework::Sequence::FollowRequest* request)
{
    if (IActor::IAI* ai = request != nullptr ? StrategyOf(request->ActorId) : nullptr)
        ai->Warp(*request);
}

void Observer::Stand(const Framework::Sequence::StandRequest* request)
{
    if (IActor::IAI* ai = request != nullptr ? StrategyOf(request->ActorId) : nullptr)
        ai->Stand(*request);
}

void Observer::Call(const Framework::Sequence::CallRequest* request)
{
    if (IActor::IAI* ai = request != nullptr ? StrategyOf(request->MateId) : nullptr)
        ai->CallTeam(*request);
}

void Observer::Summon(const Framework::Sequence::SummonRequest* request)
{
    if (IActor::IAI* ai = request != nullptr ? StrategyOf(request->ActorId) : nullptr)
        ai->Summons(*request);
}

} // namespace Framework::Model::Sequence
