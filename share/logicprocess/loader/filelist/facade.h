#pragma once
// The file lists' loader facade.

#include "share/logicprocess/loader/filelist/ifacade.h"
#include "share/logicprocess/loader/slots.h"

namespace Framework::Loader::FileList::Facade {

class Provider final : public FacadeOf<IFacade> {
public:
    // Creates the quest, skill and action file lists; registers the instance.
    Provider();
};

} // namespace Framework::Loader::FileList::Facade
