#pragma once
// Fields of the records shared with the server, read and written one at a time through section
// streams: big-endian, as every record is, or little-endian for the few fields that travel in the
// host's order.

#include <cstddef>
#include <cstdint>

#include "framework/section/isection.h"

namespace Framework::Parser {

enum class Order { Big, Little };

// Reads a field of the order; false, the field unchanged, on a short read.
template <Order order = Order::Big, typename Field>
bool ReadField(Framework::ISection::IReader* reader, Field& field)
{
    std::uint8_t bytes[sizeof(Field)];
    if (reader->Read(sizeof(Field), bytes) != sizeof(Field))
        return false;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < sizeof(Field); ++i)
        value = value << 8 | bytes[order == Order::Big ? i : sizeof(Field) - 1 - i];
    field = static_cast<Field>(value);
    return true;
}

// Writes a field of the order; false when the block ends first.
template <Order order = Order::Big, typename Field>
bool WriteField(Framework::ISection::IWriter* writer, Field field)
{
    std::uint8_t bytes[sizeof(Field)];
    for (std::size_t i = 0; i < sizeof(Field); ++i) {
        const std::size_t shift = 8 * (order == Order::Big ? sizeof(Field) - 1 - i : i);
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(field) >> shift);
    }
    return writer->Write(sizeof(Field), bytes) == sizeof(Field);
}

} // namespace Framework::Parser
