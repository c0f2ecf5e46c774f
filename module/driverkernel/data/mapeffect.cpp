/*
 * Turns one effect record into bytes and back. Both functions must keep the same order, placement,
 * values, lastValues, or saved files stop loading correctly.
 */
#include "module/driverkernel/data/mapeffect.h"

namespace Framework::DriverKernel::Data {

void ReadRecord(Buffer& buffer, MapEffectRecord& record)
{
    ReadPlacement(buffer, record);
    Fields::ReadValue(buffer, record.values);
    Fields::ReadValue(buffer, record.lastValues);
}

void WriteRecord(Buffer& buffer, const MapEffectRecord& record)
{
    WritePlacement(buffer, record);
    Fields::Encode(buffer, record.values);
    Fields::Encode(buffer, record.lastValues);
}

} // namespace Framework::DriverKernel::Data
