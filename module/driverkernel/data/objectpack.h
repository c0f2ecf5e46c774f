#pragma once
// An object pack file.

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class ObjectPack final : public FormatPending<DataTypeId::ObjectPack> {};

} // namespace Framework::DriverKernel::Data
