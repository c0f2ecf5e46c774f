#pragma once
// A skeleton file: the bone hierarchy.

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class Bone final : public FormatPending<DataTypeId::Bone> {};

} // namespace Framework::DriverKernel::Data
