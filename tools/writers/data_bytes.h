#pragma once
// The file form of a data object, as its own Save writes it.

#include <string>

#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/factory/factory.h"

namespace Writers {

// The bytes the data object's Save writes; empty for a kind without a file form of its own.
inline std::string BytesOf(const Framework::DriverKernel::IData& data)
{
    Framework::DriverKernel::Data::Buffer buffer(4096);
    if (!data.Save(buffer))
        return {};
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent());
}

} // namespace Writers
