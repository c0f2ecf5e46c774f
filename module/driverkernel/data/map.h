#pragma once
// A terrain map file.

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class Map final : public FormatPending<DataTypeId::Map> {};

} // namespace Framework::DriverKernel::Data
