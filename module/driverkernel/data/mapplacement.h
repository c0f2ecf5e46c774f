#pragma once
// The common form of the side files that place records on a map (objects and effects): a 32-bit
// record count and the records, each beginning with a placement.
//
// A record type derives from Placement and supplies ReadRecord (buffer, record), WriteRecord
// (buffer, record) and its least size in the file, kMinFileSize.

#include <cstdint>
#include <vector>

#include "module/driverkernel/data/fields.h"
#include "module/driverkernel/data/maphelper.h"
#include "module/driverkernel/data/sizeddata.h"
#include "platform/math/math3d.h"

namespace Framework::DriverKernel::Data {

// The head of every placed record. In the file: x, y, the four orientation floats (x, y, z, w),
// then the two values.
struct Placement {
    static constexpr std::uint32_t kFileSize = 8 + 16 + 4 + 4;

    Platform::Vector2 position;        // column and row, in cell units
    Platform::Quaternion orientation;
    std::uint32_t firstValue = 0;
    std::uint32_t secondValue = 0;

    bool operator==(const Placement&) const = default;
};

// Reads and writes the placement at the head of a record.
void ReadPlacement(Buffer& buffer, Placement& placement);
void WritePlacement(Buffer& buffer, const Placement& placement);

template <typename Record, DataTypeId Id, bool EmptyFileAllowed>
class PlacementFile : public SizedData {
public:
    static constexpr DataTypeId kTypeId = Id;

    DataTypeId GetType() const override { return kTypeId; }
    // Reads the count and the records; a count whose records could not fit in the data, or a
    // record that runs past it, fails the buffer. An empty file, where allowed, holds no records.
    void Load(Buffer& buffer) override
    {
        BeginLoad(buffer);
        m_records.clear();
        if (EmptyFileAllowed && buffer.IsEnd())
            return;
        Fields::ReadList(buffer, Record::kMinFileSize, m_records,
                         [](Buffer& in, Record& record) { ReadRecord(in, record); });
    }
    // Writes the count and the records; true.
    bool Save(Buffer& buffer) const override
    {
        Fields::WriteList(buffer, m_records, [](Buffer& out, const Record& record) { WriteRecord(out, record); });
        return true;
    }

    // No records, and the size 0.
    void Clear()
    {
        BeginLoad(Buffer(nullptr, 0));
        m_records.clear();
    }
    // Appends a copy of the record.
    void AddRecord(const Record& record) { m_records.push_back(record); }
    // Turns every record's position and orientation by kind quarter turns on a W x H map; 0
    // changes nothing, another kind is reported as invalid and changes nothing.
    void Rotate(int kind, std::uint32_t width, std::uint32_t height)
    {
        if (!Helper::TurnsMap(kind))
            return;
        for (Record& record : m_records) {
            record.position = Helper::RotatePosition(kind, width, height, record.position);
            record.orientation = Helper::RotateOrientation(kind, record.orientation);
        }
    }

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_records.size()); }
    const std::vector<Record>& GetRecords() const { return m_records; }

private:
    std::vector<Record> m_records;
};

} // namespace Framework::DriverKernel::Data
