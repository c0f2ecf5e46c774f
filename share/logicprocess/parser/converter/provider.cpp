/*
 * Converts item records to and from their compact wire form. Writing has one encoder, Encode, that
 * works over a sink, so a section writer and a plain byte buffer receive the same layout. Read
 * takes the fields in the same order, using the header's counts to know how many follow, and then
 * checks a stackable item against the item table. Failures are named on the console and returned
 * as 0 or false.
 */
#include "share/logicprocess/parser/converter/provider.h"

#include <cstdint>
#include <string>

#include "framework/common/check.h"
#include "framework/console/iconsole.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/iflyweight.h"
#include "share/logicprocess/parser/fields.h"

namespace Framework::Parser::Converter {

namespace {

using Framework::Article::ItemRecord;

// Bit 0 of the header, set when a stack count byte ends the record.
constexpr std::uint8_t kStackable = 0x01;

// Messages go to the console.
void Print(const std::string& line)
{
    // Without a console the line is dropped, and the caller's failure result is the only sign
    // left.
    if (Framework::IConsole::ms_pInstance != nullptr)
        Framework::IConsole::ms_pInstance->Print(line.c_str());
}

} // namespace

namespace {

// Writes the record's wire form through the sink, which puts one big-endian field at a time and
// answers false when it has no room: the length, or 0 after the line of the field that failed.
// The sink is the encoder's own copy and the counts are read once, so that the bytes it writes
// never make the compiler read them again.
template <typename Sink>
std::uint32_t Encode(Sink sink, const ItemRecord& record)
{
    const std::uint32_t sockets = record.SockCount;
    const std::uint32_t options = record.byOptionCount;
    // Must precede the packing of the header: 8 options would become 16 and spill into the socket
    // bits. It also keeps the loops below inside the record's arrays.
    if (sockets > ItemRecord::kSockets || options > ItemRecord::kOptions) {
        Print(Util::Format("<CONVERTER> Cannot Write ... too many sockets or options (socket %d / option %d)\n",
                           record.SockCount, record.byOptionCount));
        REPORT_CHECK();
        return 0;
    }
    const bool stackable = record.bStackable != 0;
    // Two sockets, three options and stackable give 32 + 6 + 1 = 39, or 0x27.
    const auto header = static_cast<std::uint8_t>(sockets * 16 + options * 2 + (stackable ? kStackable : 0));
    // From here on a failure does not take back the fields already put, so a result of 0 can leave
    // a partial record behind.
    if (!sink.Put(header)) {
        Print("<CONVERTER> Cannot Write ... byHeader\n");
        return 0;
    }
    if (!sink.Put(record.wIndex)) {
        Print("<CONVERTER> Cannot Write ... wIndex\n");
        return 0;
    }
    if (!sink.Put(record.dwSerialNumber)) {
        Print("<CONVERTER> Cannot Write ... dwSerialNumber\n");
        return 0;
    }
    for (std::uint32_t i = 0; i < sockets; ++i) {
        if (!sink.Put(record.wSocket[i])) {
            Print(Util::Format("<CONVERTER> Cannot Write ... wSocket [socket %u / %u]\n", i, sockets));
            return 0;
        }
    }
    for (std::uint32_t i = 0; i < options; ++i) {
        if (!sink.Put(record.stOption[i].wOption)) {
            Print(Util::Format("<CONVERTER> Cannot Write ... wOption [option %u / %u]\n", i, options));
            return 0;
        }
        if (!sink.Put(record.stOption[i].byValue)) {
            Print(Util::Format("<CONVERTER> Cannot Write ... byValue [option %u / %u]\n", i, options));
            return 0;
        }
    }
    // The test of stackable comes first, so a record without a stack needs no room for this byte.
    if (stackable && !sink.Put(record.byStackCount)) {
        Print("<CONVERTER> Cannot Write ... byStackCount\n");
        return 0;
    }
    // The fixed 7 bytes are the header, the index and the serial number. The sum must agree with
    // WireSize: two sockets, three options and a stack count give 7 + 4 + 9 + 1 = 21.
    return 7 + 2 * sockets + 3 * options + (stackable ? 1 : 0);
}

// The converter's sink into a section writer.
struct WriterSink {
    Framework::ISection::IWriter* writer;

    template <typename Field>
    bool Put(Field field)
    {
        return WriteField(writer, field);
    }
};

// The sink into bytes with room for the given number.
struct BytesSink {
    // The next byte to write; it moves together with room, in Encode's copy of the sink only.
    std::uint8_t* at;
    std::uint32_t room;

    template <typename Field>
    bool Put(Field field)
    {
        // Checked before anything is written, so a field is put whole or not at all and the
        // subtraction below cannot wrap.
        if (room < sizeof(Field))
            return false;
        PutField<Order::Big>(at, field);
        at += sizeof(Field);
        room -= static_cast<std::uint32_t>(sizeof(Field));
        return true;
    }
};

} // namespace

std::uint32_t Provider::Write(Framework::ISection::IWriter* writer, const ItemRecord& record)
{
    return Encode(WriterSink{writer}, record);
}

bool Provider::Read(Framework::ISection::IReader* reader, ItemRecord& record)
{
    // Clears what an earlier use left, so fields not reached, or not carried by the wire form,
    // hold their defaults.
    record = ItemRecord();
    std::uint8_t header = 0;
    if (!ReadField(reader, header)) {
        Print("<CONVERTER> Cannot Read ... byHeader\n");
        return false;
    }
    const std::uint8_t options = header >> 1 & 0x07;
    const std::uint8_t sockets = header >> 4 & 0x07;
    // A valid header announces at least 7 bytes, so 0 can only mean refusal. The three-bit counts
    // can reach 7 while the arrays hold four, so this must come before the loops.
    if (WireSize(header) == 0) {
        Print(Util::Format("<CONVERTER> Cannot Read ... byHeader %02X (socket %d / option %d)\n", header, sockets,
                           options));
        REPORT_CHECK();
        return false;
    }
    // The counts are stored before the entries are read; after a failed read they can exceed the
    // number of entries filled.
    record.bStackable = header & kStackable;
    record.byOptionCount = options;
    record.SockCount = sockets;
    if (!ReadField(reader, record.wIndex)) {
        Print("<CONVERTER> Cannot Read ... wIndex\n");
        return false;
    }
    if (!ReadField(reader, record.dwSerialNumber)) {
        Print("<CONVERTER> Cannot Read ... dwSerialNumber\n");
        return false;
    }
    for (std::uint32_t i = 0; i < sockets; ++i) {
        if (!ReadField(reader, record.wSocket[i])) {
            Print(Util::Format("<CONVERTER> Cannot Read ... wSocket (socket %u / %d)\n", i, sockets));
            return false;
        }
    }
    for (std::uint32_t i = 0; i < options; ++i) {
        if (!ReadField(reader, record.stOption[i].wOption)) {
            Print(Util::Format("<CONVERTER> Cannot Read ... Option->wOption (option %u / %d)\n", i, options));
            return false;
        }
        if (!ReadField(reader, record.stOption[i].byValue)) {
            Print(Util::Format("<CONVERTER> Cannot Read ... Option->byValue (option %u / %d)\n", i, options));
            return false;
        }
    }
    // An item that does not stack is finished here, without its index being looked up in the item
    // table.
    if (record.bStackable == 0)
        return true;
    if (!ReadField(reader, record.byStackCount)) {
        Print("<CONVERTER> Cannot Read ... byStackCount\n");
        return false;
    }
    using Framework::Article::Item::IFlyweight;
    IFlyweight::IContainer* items = IFlyweight::IContainer::ms_pInstance;
    // A missing item table is treated like a missing row: the read fails.
    const IFlyweight* row = items != nullptr ? items->Find(record.wIndex) : nullptr;
    if (row == nullptr) {
        Print(Util::Format("<CONVERTER> Cannot FindItem [index %d]\n", record.wIndex));
        return false;
    }
    const std::uint8_t most = row->Get()->stStock.byMaxStackCount;
    if (most < record.byStackCount) {
        Print(Util::Format("<CONVERTER> byStackCount > byMaxStackCount ... [INDEX %d] stack %d / %d\n", record.wIndex,
                           record.byStackCount, most));
        // Too large a stack is corrected, not refused: 12 with a maximum of 10 becomes 10 and the
        // read still succeeds.
        record.byStackCount = most;
    }
    return true;
}

} // namespace Framework::Parser::Converter

namespace Framework::Parser {

// Encodes straight into memory without a section writer. The caller's pointer does not move, so
// the returned length tells how far to advance; 0 means the record was refused or did not fit.
std::uint32_t WriteWire(std::uint8_t* bytes, std::uint32_t room, const Framework::Article::ItemRecord& record)
{
    return Converter::Encode(Converter::BytesSink{bytes, room}, record);
}

} // namespace Framework::Parser
