#pragma once
// The remote attack actor: an arrow, bolt, missile, trap or timed effect that exists apart from its
// caster. It has no doll of its own to drive; its assault shows it and, when the attack is this
// client's, reports what it touches.

#include <cstdint>
#include <memory>

#include "module/modelcenter/model2/actor/iactor.h"
#include "module/modelcenter/model2/actor/iactorinfo.h"
#include "share/packet/actionrecord.h"

namespace Framework::Creature {
class IRemote;
}

namespace Framework::ModelCenter::Model2::Actor {

namespace State {
class Remote2;
}
namespace Attack {
class IAssault2;
}

namespace Info {

// The remote's id, its caster and its logic object (owned; back to its pool at the end).
class Remote2 final : public IActorInfo {
public:
    Remote2(std::uint32_t id, std::uint32_t owner, Framework::Creature::IRemote* remote);
    ~Remote2() override;
    Remote2(const Remote2&) = delete;
    Remote2& operator=(const Remote2&) = delete;

    int GetKind() const override { return AT_REMOTE; }
    std::uint32_t GetId() const override { return m_dwId; }
    void SetId(std::uint32_t id) override { m_dwId = id; }
    float GetMoveSpeed(bool) const override { return 0.0f; }
    int GetClassValue() const override { return 1; }
    Framework::ICreature* GetLogicCreature() const override;

    std::uint32_t GetOwner() const { return m_dwOwner; }
    Framework::Creature::IRemote* GetRemote() const { return m_pRemote; }

private:
    std::uint32_t m_dwId;
    std::uint32_t m_dwOwner;
    Framework::Creature::IRemote* m_pRemote;
};

} // namespace Info

class Remote2 final : public IActor {
public:
    // Takes the information and the state; the record is the action the remote was made with.
    Remote2(Info::Remote2* info, State::Remote2* state, const Packet::ActionRecord& record);
    // Deletes the assault first, then the information and the state.
    ~Remote2() override;
    Remote2(const Remote2&) = delete;
    Remote2& operator=(const Remote2&) = delete;

    // Takes the assault (owned; null: the remote shows and reports nothing).
    void SetAssault(Attack::IAssault2* assault);
    Attack::IAssault2* GetAssault() const { return m_pAssault.get(); }
    const Packet::ActionRecord& GetRecord() const { return m_Record; }
    Info::Remote2& GetRemoteInfo() const { return *m_pInfo; }

    int GetKind() const override { return AT_REMOTE; }
    IActorState* GetState() override;
    IActorInfo* GetInfo() override { return m_pInfo.get(); }
    RemoteDoll::CRemoteDoll* GetRemoteDoll() override { return nullptr; }
    // Starts the assault.
    void RefreshDoll() override;
    // The tick runs the assault's step (not taken); the doll's reports for the remote's id set the
    // state or reach the assault (taken).
    bool OnMessage(Framework::System::IMessage* message) override;
    Platform::Vector2 GetPosition() override;
    Platform::Vector2 GetDirection() override;
    float GetHeight() override;
    float GetLabelHeight() override;
    int GetActionType() override { return 1; }
    // Whether the attack is this client's, for the assault.
    void SetControlled(bool controlled) override;

private:
    std::unique_ptr<Attack::IAssault2> m_pAssault;
    std::unique_ptr<Info::Remote2> m_pInfo;
    std::unique_ptr<State::Remote2> m_pState;
    Packet::ActionRecord m_Record;
};

} // namespace Framework::ModelCenter::Model2::Actor
