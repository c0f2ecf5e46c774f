#pragma once
// The creature tables' loader facade. The loaders of these tables come with the tables
// themselves; until then their indexes hold none.

#include "share/logicprocess/loader/creature/ifacade.h"
#include "share/logicprocess/loader/slots.h"

namespace Framework::Loader::Creature::Facade {

class Provider final : public FacadeOf<IFacade> {
public:
    // Registers the instance.
    Provider() { Register(this); }
};

} // namespace Framework::Loader::Creature::Facade
