#pragma once
// The keep-out grid of a map.

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class MapKeepout final : public FormatPending<DataTypeId::MapKeepout> {};

} // namespace Framework::DriverKernel::Data
