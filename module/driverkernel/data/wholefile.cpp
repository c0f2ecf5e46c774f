#include "module/driverkernel/data/wholefile.h"

namespace Framework::DriverKernel::Data {

void ByteArray::Load(Buffer& buffer)
{
    m_bytes.clear();
    const std::uint32_t total = buffer.GetTotal();
    if (total == 0)
        return;
    // Copied once: the viewed bytes are released as soon as the load is over.
    if (const std::uint8_t* bytes = buffer.Take(total))
        m_bytes.assign(bytes, bytes + total);
}

bool Binary::Save(Buffer& buffer) const
{
    if (GetSize() != 0)
        buffer.Write(GetData(), GetSize());
    return true;
}

} // namespace Framework::DriverKernel::Data
