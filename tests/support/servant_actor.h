#pragma once
// An actor of a servant's own information object (which owns the logic creature and gives it back
// to the servant pool), owned by the given player.

#include <cstdint>

#include "actor_stubs.h"
#include "module/modelcenter/model2/actor/info/creatureinfo.h"

class ServantActor final : public Framework::ModelCenter::Model2::IActor {
public:
    ServantActor(std::uint32_t id, Framework::Creature::IServant* servant, std::uint32_t owner) : info(id, servant)
    {
        info.SetOwner(owner);
    }
    int GetKind() const override { return Framework::ModelCenter::Model2::AT_SERVANT; }
    Framework::ModelCenter::Model2::Actor::IActorState* GetState() override { return &state; }
    Framework::ModelCenter::Model2::Actor::IActorInfo* GetInfo() override { return &info; }
    Framework::ModelCenter::Model2::RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return nullptr; }
    void RefreshDoll() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Platform::Vector2 GetPosition() override { return {}; }
    Platform::Vector2 GetDirection() override { return {}; }
    float GetHeight() override { return 0.0f; }
    float GetLabelHeight() override { return 0.0f; }
    int GetActionType() override { return 0; }

    StubActorState state;
    Framework::ModelCenter::Model2::Actor::Info::CServantInfo info;
};
