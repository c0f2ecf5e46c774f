/*
 * Reads and writes the head shared by object and effect records. Their ReadRecord and WriteRecord
 * call these functions before handling their own fields, so a change here alters both file forms.
 */
#include "module/driverkernel/data/mapplacement.h"

namespace Framework::DriverKernel::Data {

void ReadPlacement(Buffer& buffer, Placement& placement)
{
    Fields::ReadValue(buffer, placement.position);
    Fields::ReadValue(buffer, placement.orientation);
    buffer.Read(placement.firstValue);
    buffer.Read(placement.secondValue);
}

void WritePlacement(Buffer& buffer, const Placement& placement)
{
    Fields::Encode(buffer, placement.position);
    Fields::Encode(buffer, placement.orientation);
    buffer.Write(placement.firstValue);
    buffer.Write(placement.secondValue);
}

} // namespace Framework::DriverKernel::Data
