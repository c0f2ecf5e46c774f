#pragma once
// A bone animation file: key frames per bone.

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class BoneAnimation final : public FormatPending<DataTypeId::BoneAnimation> {};

} // namespace Framework::DriverKernel::Data
