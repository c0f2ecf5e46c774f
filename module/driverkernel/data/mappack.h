#pragma once
// A map pack file.

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class MapPack final : public FormatPending<DataTypeId::MapPack> {};

} // namespace Framework::DriverKernel::Data
