/*
 * Loads and saves the entry list through a function applied per entry; the two functions must
 * handle the fields in the same order.
 */
#include "module/driverkernel/data/mappack.h"

#include "module/driverkernel/data/fields.h"

namespace Framework::DriverKernel::Data {

void MapPack::Load(Buffer& buffer)
{
    BeginLoad(buffer);
    Fields::ReadList(buffer, MapPackEntry::kMinFileSize, m_entries, [](Buffer& in, MapPackEntry& entry) {
        in.Read(entry.first);
        in.Read(entry.second);
        in.Read(entry.third);
        in.ReadString(entry.name);
        // Comes after the name in the file, although the struct declares it before third; member
        // order is not file order.
        in.Read(entry.last);
    });
}

bool MapPack::Save(Buffer& buffer) const
{
    Fields::WriteList(buffer, m_entries, [](Buffer& out, const MapPackEntry& entry) {
        out.Write(entry.first);
        out.Write(entry.second);
        out.Write(entry.third);
        out.WriteString(entry.name);
        out.Write(entry.last);
    });
    return true;
}

} // namespace Framework::DriverKernel::Data
