#pragma once
// The AI observer as the model center connects the monster AI to the game model: each request
// goes to the AI controller of the actor it names (for a call, of the called mate), found in the
// actor registry; nothing when the actor or its controller is absent. Refresh is not forwarded.

#include "module/modelcenter/model2/actor/iactor.h"
#include "share/sequence/iobserver.h"

class ForwardingObserver final : public Framework::Sequence::IObserver {
public:
    ForwardingObserver() { Register(this); }
    ~ForwardingObserver() override { Unregister(); }
    ForwardingObserver(const ForwardingObserver&) = delete;
    ForwardingObserver& operator=(const ForwardingObserver&) = delete;

    void Refresh(std::uint32_t, Framework::Sequence::Actor::IMemento*) override {}
    void Attack(const Framework::Sequence::AttackRequest* request) override
    {
        if (auto* ai = Controller(request->ActorId))
            ai->Attack(*request);
    }
    void Move(const Framework::Sequence::MoveRequest* request) override
    {
        if (auto* ai = Controller(request->ActorId))
            ai->MovePos(*request);
    }
    void Follow(const Framework::Sequence::FollowRequest* request) override
    {
        if (auto* ai = Controller(request->ActorId))
            ai->Warp(*request);
    }
    void Stand(const Framework::Sequence::StandRequest* request) override
    {
        if (auto* ai = Controller(request->ActorId))
            ai->Stand(*request);
    }
    void Call(const Framework::Sequence::CallRequest* request) override
    {
        if (auto* ai = Controller(request->MateId))
            ai->CallTeam(*request);
    }
    void Summon(const Framework::Sequence::SummonRequest* request) override
    {
        if (auto* ai = Controller(request->ActorId))
            ai->Summons(*request);
    }

private:
    static Framework::ModelCenter::Model2::IActor::IAI* Controller(std::uint32_t id)
    {
        auto* actors = Framework::ModelCenter::Model2::IActor::IRepository::ms_pInstance;
        Framework::ModelCenter::Model2::IActor* actor = actors != nullptr ? actors->Find(id) : nullptr;
        return actor != nullptr ? actor->GetAI() : nullptr;
    }
};
