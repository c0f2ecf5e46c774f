#pragma once
// Attack targets: every player character, monster and servant as a target that remote attacks and
// the local player test for hits. The registry is a process-wide singleton while the game model
// lives; the game model manager makes it when absent and deletes it.

#include "framework/common/singleton.h"

namespace Framework::ModelCenter::Model2::Actor::Attack {

class ITarget {
public:
    class IRepository;

    virtual ~ITarget() = default;
};

// The targets by id, owned.
class ITarget::IRepository : public ISingleton<ITarget::IRepository> {
public:
    ~IRepository() override = default;
};

} // namespace Framework::ModelCenter::Model2::Actor::Attack
