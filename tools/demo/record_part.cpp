/*
 * Builds a length-prefixed record by appending fields to one growing byte buffer, with calls that
 * chain. Item nests a smaller counted block inside it, whose body comes from the parser's
 * converter, and Part puts the total size in front of a copy, leaving the buffer as it was.
 */
#include "tools/demo/record_part.h"

#include <cstdint>
#include <optional>

#include "framework/section/section.h"
#include "share/logicprocess/parser/converter/provider.h"
#include "share/logicprocess/parser/fields.h"

namespace Demo {

namespace {

using Framework::Parser::Order;

// Lays the field in the order at the end of the bytes.
template <Order order, typename Field>
void AppendField(RecordPart::Bytes& bytes, Field field)
{
    // The width comes from the argument's type: a 16-bit 0x1234 adds 12 34 in big order and 34 12
    // in little.
    std::uint8_t laid[sizeof(Field)];
    Framework::Parser::PutField<order>(laid, field);
    bytes.insert(bytes.end(), laid, laid + sizeof(Field));
}

} // namespace

RecordPart& RecordPart::U8(std::uint8_t value)
{
    m_bytes.push_back(value);
    return *this;
}

RecordPart& RecordPart::U16(std::uint16_t value)
{
    AppendField<Order::Big>(m_bytes, value);
    return *this;
}

RecordPart& RecordPart::U16Little(std::uint16_t value)
{
    AppendField<Order::Little>(m_bytes, value);
    return *this;
}

RecordPart& RecordPart::U32(std::uint32_t value)
{
    AppendField<Order::Big>(m_bytes, value);
    return *this;
}

RecordPart& RecordPart::Raw(const Bytes& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

RecordPart& RecordPart::Item(std::uint8_t place, const Framework::Article::ItemRecord& record, const std::uint32_t* price)
{
    const Bytes wire = Wire(record);
    // The size byte counts itself and the place, hence 2, and the 4 bytes of a price when there is
    // one, hence 6. A wire form of 20 bytes gives 22 without a price and 26 with one.
    U8(static_cast<std::uint8_t>(wire.size() + (price != nullptr ? 6 : 2))).U8(place);
    if (price != nullptr)
        U32(*price);
    return Raw(wire);
}

// The size includes its own two bytes: three bytes of fields give 00 05 and then the three.
RecordPart::Bytes RecordPart::Part() const { return Part(static_cast<std::uint16_t>(m_bytes.size() + 2)); }

RecordPart::Bytes RecordPart::Part(std::uint16_t totalSize) const
{
    Bytes part;
    part.reserve(m_bytes.size() + 2);
    AppendField<Order::Big>(part, totalSize);
    part.insert(part.end(), m_bytes.begin(), m_bytes.end());
    return part;
}

// A stack of 0 marks an item that does not stack; 5 sets the flag and a count of 5.
Framework::Article::ItemRecord RecordPart::ItemOf(std::uint16_t index, std::uint32_t serial, std::uint8_t stack)
{
    Framework::Article::ItemRecord record;
    record.wIndex = index;
    record.dwSerialNumber = serial;
    record.bStackable = stack != 0 ? 1 : 0;
    record.byStackCount = stack;
    return record;
}

RecordPart::Bytes RecordPart::Wire(const Framework::Article::ItemRecord& record)
{
    // The registered converter, or one of its own while none is.
    std::optional<Framework::Parser::Converter::Provider> own;
    // Creating a provider fills the instance pointer read below; it must live until the write is
    // done, so it is held outside the branch.
    if (Framework::Parser::IConverter::ms_pInstance == nullptr)
        own.emplace();
    Framework::Parser::IConverter& converter = *Framework::Parser::IConverter::ms_pInstance;
    Bytes bytes(64);
    Framework::SectionBlock block{static_cast<std::uint32_t>(bytes.size()), bytes.data()};
    Framework::Section::Writer writer;
    writer.Attach(&block);
    // The block points into these 64 bytes, so they are resized only after the write, down to the
    // count the converter returns.
    bytes.resize(converter.Write(&writer, record));
    return bytes;
}

} // namespace Demo
