#pragma once
// The information of an actor: its id and kind, its logic object (the rule object shared with the
// server), its speeds, names and sounds, and how its doll looks. Every kind of actor has one.

#include <cstdint>
#include <string>

#include "platform/math/math3d.h"

namespace Framework {
class ICreature;
}
namespace Framework::System {
class IMessage;
}

namespace Framework::ModelCenter::Model2::RemoteDoll {
class CRemoteDoll;
}

namespace Framework::ModelCenter::Model2::Actor {

class IActorState;

class IActorInfo {
public:
    // What an information object sees of its actor while it takes a message.
    struct Context {
        IActorState* state = nullptr;
        IActorInfo* info = nullptr;
        RemoteDoll::CRemoteDoll* doll = nullptr;
    };

    virtual ~IActorInfo() = default;
    // The actor kind number (ActorKind).
    virtual int GetKind() const = 0;
    virtual std::uint32_t GetId() const = 0;
    virtual void SetId(std::uint32_t id) = 0;
    // True when the information took the message. Default: false.
    virtual bool OnMessage(Framework::System::IMessage* /*message*/, const Context& /*context*/) { return false; }
    // World units per second, walking or running.
    virtual float GetMoveSpeed(bool running) const = 0;
    // The class value of the actor's table row; 1 for kinds without one.
    virtual int GetClassValue() const = 0;
    // The actor's logic object.
    virtual Framework::ICreature* GetLogicCreature() const = 0;
    // Rebuilds the doll's appearance. Default: nothing.
    virtual void RefreshDoll(RemoteDoll::CRemoteDoll* /*doll*/) {}
    // The weapon-style byte the actor's own action records carry. Default: 0.
    virtual std::uint8_t GetStyle() const { return 0; }
    // Defaults: 0.
    virtual int GetSoundClass() const { return 0; }
    virtual int GetSoundClass2() const { return 0; }
    // Default: 4.
    virtual std::uint8_t GetBloodKind() const { return 4; }
    // Default: empty.
    virtual void GetName(std::string& name) const { name.clear(); }
    // Defaults: nothing.
    virtual void UpdateBody(std::uint32_t /*value*/) {}
    virtual void SplitBody(const Platform::Vector2& /*direction*/, std::uint32_t /*value*/, std::uint8_t /*a*/, std::uint8_t /*b*/,
                           std::uint8_t /*kind*/, RemoteDoll::CRemoteDoll* /*doll*/) {}
    virtual void PlayIdleSound() {}
    virtual void PlayFootstep(bool /*walking*/, std::uint32_t /*groundKind*/, std::uint32_t /*elapsed*/) {}
    virtual void PlayHurtSound() {}
    virtual void PlayDeathSound() {}
    virtual void PlayAttackSound() {}
    virtual void PlayGuardSound(int /*kind*/) {}
};

} // namespace Framework::ModelCenter::Model2::Actor
