#pragma once
// The file lists' loader facade. The skill file list comes with the skill table; until then its
// index holds none.

#include "share/logicprocess/loader/filelist/ifacade.h"
#include "share/logicprocess/loader/slots.h"

namespace Framework::Loader::FileList::Facade {

class Provider final : public FacadeOf<IFacade> {
public:
    // Creates the quest and action file lists; registers the instance.
    Provider();
};

} // namespace Framework::Loader::FileList::Facade
