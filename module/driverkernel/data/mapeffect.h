#pragma once
// The effects placed on a map.

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class MapEffect final : public FormatPending<DataTypeId::MapEffect> {};

} // namespace Framework::DriverKernel::Data
