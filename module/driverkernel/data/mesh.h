#pragma once
// A skinned or static mesh file.

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class Mesh final : public FormatPending<DataTypeId::Mesh> {};

} // namespace Framework::DriverKernel::Data
