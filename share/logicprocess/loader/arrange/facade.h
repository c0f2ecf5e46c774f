#pragma once
// The arrangement tables' loader facade, and the warp table's loader.

#include "framework/storage/istorage.h"
#include "share/logicprocess/iloader.h"
#include "share/logicprocess/loader/arrange/ifacade.h"
#include "share/logicprocess/loader/slots.h"

namespace Framework::Loader::Arrange {

// "Warp_Arrange" (the file "Arrange\warp.csv"): index, location, width and height (unsigned
// 16-bit) and a 32-bit value; rows whose column 0 is empty are skipped.
class Warp final : public Framework::ILoader {
public:
    void Load(Framework::IStorage::IReader* reader) override;
};

namespace Facade {

class Provider final : public FacadeOf<IFacade> {
public:
    // Creates the warp loader; registers the instance.
    Provider();
};

} // namespace Facade

} // namespace Framework::Loader::Arrange
