#pragma once
// The NPC actor: a character standing in the world with its yellow name label, dressed by the
// "body" entries of its model description, standing in its STAND pose, and showing the quest icon
// the server answers for it. No AI, no commands.

#include <cstdint>
#include <memory>

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/simple/questicon.h"

class CTimeMsg;
class CReceivePacketMsg;
namespace Framework::Creature {
class INPC;
}

namespace Framework::ModelCenter::Model2::Actor {

namespace Info {
class CNPCInfo;
}
namespace State {
class CNPCState;
}

class CNPC final : public IActor {
public:
    // Makes its state, its information (which takes the id and the logic object, given back to
    // the NPC pool with it, and shows the name label) and its doll sender, whose doll the factory
    // creates.
    CNPC(std::uint32_t id, Framework::Creature::INPC* npc);
    // Removes every model effect of the actor, then deletes the information (its label goes), the
    // state and the doll sender (its doll goes).
    ~CNPC() override;
    CNPC(const CNPC&) = delete;
    CNPC& operator=(const CNPC&) = delete;

    int GetKind() const override { return AT_NPC; }
    IActorState* GetState() override;
    IActorInfo* GetInfo() override;
    RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return m_pDoll.get(); }
    // Sends the meshes of the model description's "body" entries to the main body in one batch,
    // then the stand pose.
    void RefreshDoll() override;
    // The tick asks for the quest icon when due (never taken). Taken: the icon answer for this NPC
    // (its effect plays), the doll's report of its place, and the end of its animation (the stand
    // pose plays again). The notice that the icons changed makes it ask again later (not taken).
    bool OnMessage(Framework::System::IMessage* message) override;
    Platform::Vector2 GetPosition() override;
    Platform::Vector2 GetDirection() override;
    float GetHeight() override;
    float GetLabelHeight() override;
    int GetActionType() override { return 1; }

private:
    void PlayStand();
    bool OnIconAnswer(const CReceivePacketMsg& answer);
    // The row's name, or a text that says the NPC has no row.
    std::string GetConsoleName() const;
    std::uint32_t GetId() const;

    std::unique_ptr<Info::CNPCInfo> m_pInfo;
    std::unique_ptr<State::CNPCState> m_pState;
    std::unique_ptr<RemoteDoll::CRemoteDoll> m_pDoll;
    QuestIconRequest m_Icon;
};

} // namespace Framework::ModelCenter::Model2::Actor
