#pragma once
// The support tables' loader facade.

#include "share/logicprocess/loader/slots.h"
#include "share/logicprocess/loader/support/ifacade.h"

namespace Framework::Loader::Support::Facade {

class Provider final : public FacadeOf<IFacade> {
public:
    // Creates the eight loaders; registers the instance.
    Provider();
};

} // namespace Framework::Loader::Support::Facade
