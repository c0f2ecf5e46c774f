#pragma once
// World queries: ray picks against panels, creatures, objects and the map; ground height; cells.

#include "framework/common/singleton.h"

namespace Framework::Collision {

class IFacade : public Framework::Common::Single<IFacade> {
public:
    virtual ~IFacade() = default;
};

} // namespace Framework::Collision

namespace Framework::Collision::Facade {

class Provider : public IFacade {
public:
    Provider() { Register(this); }
    ~Provider() override { Unregister(); }
};

} // namespace Framework::Collision::Facade
