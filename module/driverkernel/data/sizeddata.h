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
    void BeginLoad(const Buffer& buffer) { m_dwSize = buffer.GetTotal(); }

private:
    std::uint32_t m_dwSize = 0;
};

// A kind whose file format is not read yet: Load records the file's size and reads nothing, and
// the kind has no writer. Each such kind derives from it until its format is built.
template <DataTypeId Id>
class FormatPending : public SizedData {
public:
    DataTypeId GetType() const override { return Id; }
    void Load(Buffer& buffer) override { BeginLoad(buffer); }
};

} // namespace Framework::DriverKernel::Data
