#pragma once
// Character record parts built field by field: the parts whose savers write nothing (Bag,
// Storage), the parts the scripted servers send for a character they keep no creature of, and
// malformed parts for tests. Item entries carry the item record's wire form as the converter
// writes it.

#include <cstdint>
#include <vector>

#include "share/logicobject/article/itemrecord.h"

namespace Demo {

class RecordPart {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Append a byte, a u16 (big-endian or little-endian), a big-endian u32, bytes as they are.
    RecordPart& U8(std::uint8_t value);
    RecordPart& U16(std::uint16_t value);
    RecordPart& U16Little(std::uint16_t value);
    RecordPart& U32(std::uint32_t value);
    RecordPart& Raw(const Bytes& bytes);
    // An entry {size, place, the price when given, the item's wire form}; the size counts the
    // entry whole.
    RecordPart& Item(std::uint8_t place, const Framework::Article::ItemRecord& record, const std::uint32_t* price = nullptr);
    // The fields with the TotalSize in front: the whole length, or the one given.
    Bytes Part() const;
    Bytes Part(std::uint16_t totalSize) const;

    // An item record of the row and serial number; a stack above 0 makes it stackable with that
    // count.
    static Framework::Article::ItemRecord ItemOf(std::uint16_t index, std::uint32_t serial, std::uint8_t stack = 0);
    // The item record's wire form, as the converter writes it.
    static Bytes Wire(const Framework::Article::ItemRecord& record);

private:
    Bytes m_bytes;
};

} // namespace Demo
