#pragma once
// An object pack: a reusable group of placed objects with link entries. In the file: a 32-bit
// record count, the records in the form of the map-object file, a 32-bit link count and the links
// of 6 bytes each (first, second, value).

#include <cstdint>
#include <vector>

#include "module/driverkernel/data/mapobject.h"
#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

struct ObjectPackLink {
    std::uint32_t value = 0;
    std::uint8_t first = 0;
    std::uint8_t second = 0;

    bool operator==(const ObjectPackLink&) const = default;
};

class ObjectPack final : public SizedData {
public:
    static constexpr std::uint32_t kLinkFileSize = 1 + 1 + 4;

    static constexpr DataTypeId kTypeId = DataTypeId::ObjectPack;

    DataTypeId GetType() const override { return kTypeId; }
    // Reads the records and the links; counts whose entries could not fit in the data, or a record
    // that runs past it, fail the buffer.
    void Load(Buffer& buffer) override;
    // Writes the records and the links; true.
    bool Save(Buffer& buffer) const override;

    // No records; the links stay.
    void ClearRecords() { m_records.clear(); }
    // Appends a copy of the record.
    void AddRecord(const MapObjectRecord& record) { m_records.push_back(record); }
    // The links become a copy of the given ones.
    void SetLinks(const std::vector<ObjectPackLink>& links) { m_links = links; }

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_records.size()); }
    const std::vector<MapObjectRecord>& GetRecords() const { return m_records; }
    const std::vector<ObjectPackLink>& GetLinks() const { return m_links; }

private:
    std::vector<MapObjectRecord> m_records;
    std::vector<ObjectPackLink> m_links;
};

} // namespace Framework::DriverKernel::Data
