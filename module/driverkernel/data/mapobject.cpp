/*
 * Reads and writes one object record, the placement first and then the name; both functions must
 * keep that order.
 */
#include "module/driverkernel/data/mapobject.h"

namespace Framework::DriverKernel::Data {

void ReadRecord(Buffer& buffer, MapObjectRecord& record)
{
    ReadPlacement(buffer, record);
    buffer.ReadString(record.name);
}

void WriteRecord(Buffer& buffer, const MapObjectRecord& record)
{
    WritePlacement(buffer, record);
    buffer.WriteString(record.name);
}

} // namespace Framework::DriverKernel::Data
