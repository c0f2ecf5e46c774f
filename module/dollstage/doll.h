#pragma once
// The dolls: the visible things of the stage, made by the doll factory, driven through the doll
// handler and kept by id in the doll registry; with the singletons of their linked bodies and
// panels.

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::DollStage {

class IDoll {
public:
    class IFactory;
    class IHandler;
    class IReference;

    virtual ~IDoll() = default;
};

// Makes dolls by create kind.
class IDoll::IFactory : public Framework::Common::Singleton<IDoll::IFactory> {
public:
    virtual ~IFactory() = default;
};

// The dolls' message entry.
class IDoll::IHandler : public Framework::Common::Singleton<IDoll::IHandler> {
public:
    virtual ~IHandler() = default;
    // True when a doll, the handler or its console words took the message.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

// The dolls by id and by class; deletes every remaining doll when destroyed.
class IDoll::IReference : public Framework::Common::Singleton<IDoll::IReference> {
public:
    virtual ~IReference() = default;
};

namespace Doll::Linked {

class IAnimDesc {
public:
    class IFactory;

    virtual ~IAnimDesc() = default;
};

// The animation descriptions by key.
class IAnimDesc::IFactory : public Framework::Common::Singleton<IAnimDesc::IFactory> {
public:
    virtual ~IFactory() = default;
};

class ILinkedBody {
public:
    class IConstruct;

    virtual ~ILinkedBody() = default;
};

// The singletons of the linked bodies.
class ILinkedBody::IConstruct : public Framework::Common::Singleton<ILinkedBody::IConstruct> {
public:
    virtual ~IConstruct() = default;
};

} // namespace Doll::Linked

namespace Doll::Panel {

class IUnit {
public:
    class IFactory;

    virtual ~IUnit() = default;
};

// Makes the units that panels play.
class IUnit::IFactory : public Framework::Common::Singleton<IUnit::IFactory> {
public:
    virtual ~IFactory() = default;
};

} // namespace Doll::Panel

} // namespace Framework::DollStage
