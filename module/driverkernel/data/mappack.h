#pragma once
// A map pack: a list of map entries. In the file: a 32-bit entry count and the entries, each
// first and second (16-bit), third (32-bit), the name (a length-prefixed string) and last (32-bit).

#include <cstdint>
#include <string>
#include <vector>

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

struct MapPackEntry {
    static constexpr std::uint32_t kMinFileSize = 2 + 2 + 4 + 4 + 4;

    std::uint16_t first = 0;
    std::uint16_t second = 0;
    std::uint32_t last = 0;
    std::uint32_t third = 0;
    std::string name;

    bool operator==(const MapPackEntry&) const = default;
};

class MapPack final : public SizedData {
public:
    static constexpr DataTypeId kTypeId = DataTypeId::MapPack;

    DataTypeId GetType() const override { return kTypeId; }
    // Reads the entries; a count whose entries could not fit in the data, or an entry that runs
    // past it, fails the buffer.
    void Load(Buffer& buffer) override;
    // Writes the number of entries and the entries; true.
    bool Save(Buffer& buffer) const override;

    // Appends a copy of the entry.
    void AddEntry(const MapPackEntry& entry) { m_entries.push_back(entry); }

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_entries.size()); }
    const std::vector<MapPackEntry>& GetEntries() const { return m_entries; }

private:
    std::vector<MapPackEntry> m_entries;
};

} // namespace Framework::DriverKernel::Data
