#pragma once
// The creature tables' loader facade.

#include "share/logicprocess/loader/creature/ifacade.h"
#include "share/logicprocess/loader/slots.h"

namespace Framework::Loader::Creature::Facade {

class Provider final : public FacadeOf<IFacade> {
public:
    // Creates the monster, NPC, remote and servant loaders; registers the instance.
    Provider();
};

} // namespace Framework::Loader::Creature::Facade
