#pragma once
// The visual effects: the effect factory, the handler that takes the effect messages, the
// reference of running instances and the factory of effect units with its pools.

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

class IEffect::IFactory : public Framework::Common::Singleton<IEffect::IFactory> {
public:
    virtual ~IFactory() = default;
};

// The effects' message entry.
class IEffect::IHandler : public Framework::Common::Singleton<IEffect::IHandler> {
public:
    virtual ~IHandler() = default;
    // True when it took an effect message or console word; every other message goes to the
    // running effects and is not taken.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

class IEffect::IReference : public Framework::Common::Singleton<IEffect::IReference> {
public:
    virtual ~IReference() = default;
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
