#pragma once
// A resource unit, and the roles of the resource manager around the units: the repository through
// which the program gets units and the handler that gives the manager its place in the main
// loop's message dispatch.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::System {
class IMessage;
}

namespace Framework::ResManager {

// One piece of game data in memory, shared by reference count; only the resource pool deletes it.
class IResource {
public:
    virtual ~IResource() = default;

    class IHandler;
    class IRepository;
};

// The resource manager's handler in the main loop's dispatch; it never takes a message.
class IResource::IHandler : public Framework::Common::Singleton<IResource::IHandler> {
public:
    virtual ~IHandler() = default;
    // Works on the tick; always false, so the message goes on to whoever comes after.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

// The one door through which the program gets resource units.
class IResource::IRepository : public Framework::Common::Singleton<IResource::IRepository> {
public:
    virtual ~IRepository() = default;
    // Deletes the units that nobody holds and that have not been touched for at least the age in
    // milliseconds (only while nothing is being pre-loaded).
    virtual void Purge(std::uint32_t age) = 0;
};

} // namespace Framework::ResManager
