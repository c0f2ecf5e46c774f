#pragma once
// Effect holders: timed visual effects announced by the server that stay until their end time.
// The registry and its handler are process-wide singletons while the game model lives; the game
// model manager makes each when absent and deletes it.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::ModelCenter::Model2 {

class IHolder {
public:
    class IRepository;
    class IHandler;

    virtual ~IHolder() = default;
    // The id of the doll the effect plays on.
    virtual std::uint32_t GetId() const = 0;
    // True while the effect has not ended at the server time.
    virtual bool IsAlive(std::uint32_t now) const = 0;
};

// The holders of placed effects, owned.
class IHolder::IRepository : public ISingleton<IHolder::IRepository> {
public:
    ~IRepository() override = default;
    // Stores the holder (owned from now on); null is ignored.
    virtual void Add(IHolder* holder) = 0;
};

// Ends the effects whose time is over.
class IHolder::IHandler : public ISingleton<IHolder::IHandler> {
public:
    ~IHandler() override = default;
    // Deletes every stored holder that is not alive at the server time.
    virtual void Tick(std::uint32_t now) = 0;
};

} // namespace Framework::ModelCenter::Model2
