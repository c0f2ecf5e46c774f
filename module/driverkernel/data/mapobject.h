#pragma once
// The objects placed on a map.

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class MapObject final : public FormatPending<DataTypeId::MapObject> {};

} // namespace Framework::DriverKernel::Data
