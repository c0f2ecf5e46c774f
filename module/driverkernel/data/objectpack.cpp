/*
 * Restores an object pack from a buffer and writes it back in the same order, records before
 * links. ReadRecord and WriteRecord handle the records, while each link is coded here field by
 * field.
 */
#include "module/driverkernel/data/objectpack.h"

#include "module/driverkernel/data/fields.h"

namespace Framework::DriverKernel::Data {

void ObjectPack::Load(Buffer& buffer)
{
    BeginLoad(buffer);
    // Emptied before the records are read, so a failed record list returns without links left from
    // an earlier load.
    m_links.clear();
    if (!Fields::ReadList(buffer, MapObjectRecord::kMinFileSize, m_records,
                          [](Buffer& in, MapObjectRecord& record) { ReadRecord(in, record); }))
        return;
    Fields::ReadRun(buffer, kLinkFileSize, m_links, [](const std::uint8_t*& p, ObjectPackLink& link) {
        Fields::Decode(p, link.first);
        Fields::Decode(p, link.second);
        Fields::Decode(p, link.value);
    });
}

bool ObjectPack::Save(Buffer& buffer) const
{
    Fields::WriteList(buffer, m_records, [](Buffer& out, const MapObjectRecord& record) { WriteRecord(out, record); });
    Fields::WriteList(buffer, m_links, [](Buffer& out, const ObjectPackLink& link) {
        out.Write(link.first);
        out.Write(link.second);
        out.Write(link.value);
    });
    return true;
}

} // namespace Framework::DriverKernel::Data
