#pragma once
// The article tables' loader facade. The indexes whose tables are not built yet hold no loader.

#include "share/logicprocess/loader/article/ifacade.h"
#include "share/logicprocess/loader/slots.h"

namespace Framework::Loader::Article::Facade {

class Provider final : public FacadeOf<IFacade> {
public:
    // Creates the loaders; registers the instance.
    Provider();
};

} // namespace Framework::Loader::Article::Facade
