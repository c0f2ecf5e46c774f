#pragma once
// The actions of a character model.

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

class ActionScript final : public FormatPending<DataTypeId::ActionScript> {};

} // namespace Framework::DriverKernel::Data
