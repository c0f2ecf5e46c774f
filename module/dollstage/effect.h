#pragma once
// The visual effects: the effect factory, the handler that takes the effect messages, the
// reference of running instances and the factory of effect units with its pools. An effect
// instance is known by an instance id its requester chooses and follows its owner doll; an effect
// id names an effect description (high 16 bits its category, low 16 bits the effect).

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::DollStage {

class IEffect {
public:
    class IFactory;
    class IHandler;
    class IReference;

    virtual ~IEffect() = default;
};

// Makes the effect instances and registers them with the reference.
class IEffect::IFactory : public Framework::Common::Singleton<IEffect::IFactory> {
public:
    virtual ~IFactory() = default;
    // An instance of the effect under the instance id, following the doll. An instance of the id
    // with the same effect id stays as it is; one with another effect id is ended first.
    virtual void Register(std::uint32_t doll, std::uint32_t id, std::uint32_t effectId) = 0;
};

// The effects' message entry.
class IEffect::IHandler : public Framework::Common::Singleton<IEffect::IHandler> {
public:
    virtual ~IHandler() = default;
    // True when it took an effect message or console word; every other message goes to the
    // running effects and is not taken.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // Ends the instance of the id; nothing for an id without one.
    virtual void Destroy(std::uint32_t id) = 0;
};

// The running instances by instance id.
class IEffect::IReference : public Framework::Common::Singleton<IEffect::IReference> {
public:
    virtual ~IReference() = default;
    // Plays the scene of the instance of the id from start ms into its first pass, each pass
    // lifetime ms long, loop passes (0: until stopped); nothing for an id without an instance.
    virtual void Play(std::uint32_t id, std::uint32_t scene, std::uint32_t loop, std::uint32_t start, std::uint32_t lifetime) = 0;
};

namespace Effect {

class IUnit {
public:
    class IFactory;

    virtual ~IUnit() = default;
};

// Makes effect units from its pools by type.
class IUnit::IFactory : public Framework::Common::Singleton<IUnit::IFactory> {
public:
    virtual ~IFactory() = default;
};

} // namespace Effect

} // namespace Framework::DollStage
