#pragma once
// The common part of the data objects that remember the size of the file they were loaded from.

#include <cstdint>

#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/factory/factory.h"

namespace Framework::DriverKernel::Data {

class SizedData : public IData {
public:
    // The size of the buffer last loaded from; 0 when never loaded.
    std::uint32_t GetSize() const override { return m_dwSize; }

protected:
    // Records the size of the buffer about to be read: the first step of every Load.
    void BeginLoad(const Buffer& buffer) { RecordSize(buffer.GetTotal()); }
    // Sets the size that GetSize reports, for a data object made in memory.
    void RecordSize(std::uint32_t size) { m_dwSize = size; }

private:
    std::uint32_t m_dwSize = 0;
};

} // namespace Framework::DriverKernel::Data
