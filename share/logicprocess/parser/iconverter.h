#pragma once
// The item record's wire form, in which items travel between server and client: big-endian, 7 to
// 28 bytes.
//
//   byte   header: bit 0 stackable, bits 1 to 3 the option count, bits 4 to 6 the socket count
//   u16    item index
//   u32    serial number
//   u16    each socket's stone
//   u16, byte  each option's id and strength
//   byte   the stack count, only when stackable
//
// The wire form carries no durability.

#include <cstdint>

#include "framework/common/singleton.h"
#include "framework/section/isection.h"
#include "share/logicobject/article/itemrecord.h"

namespace Framework::Parser {

// The length of the wire form that the header announces; 0 for a header that the converter
// refuses (more than four sockets or options).
inline std::uint32_t WireSize(std::uint8_t header)
{
    const std::uint32_t options = header >> 1 & 0x07;
    const std::uint32_t sockets = header >> 4 & 0x07;
    if (sockets > Framework::Article::ItemRecord::kSockets || options > Framework::Article::ItemRecord::kOptions)
        return 0;
    return 7 + 2 * sockets + 3 * options + (header & 0x01);
}

class IConverter : public Framework::Common::Single<IConverter> {
public:
    virtual ~IConverter() = default;
    // Writes the record at the writer's position: the number of bytes written, or 0 (after a
    // console line) when the block is too short or the record holds more than four sockets or
    // options.
    virtual std::uint32_t Write(Framework::ISection::IWriter* writer, const Framework::Article::ItemRecord& record) = 0;
    // Reads a record from the reader's position into the record, which is cleared first. False
    // (after a console line naming the field) on a short read, on a header announcing more than
    // four sockets or options (then nothing past the header is read) and on a stackable item whose
    // index has no row in the item table; the record keeps what was read. A stack count above the
    // row's largest stack is cut to it, with a console line.
    virtual bool Read(Framework::ISection::IReader* reader, Framework::Article::ItemRecord& record) = 0;
};

} // namespace Framework::Parser
