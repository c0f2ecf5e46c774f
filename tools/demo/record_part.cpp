#include "tools/demo/record_part.h"

#include <algorithm>
#include <optional>

#include "framework/section/section.h"
#include "share/logicprocess/parser/converter/provider.h"

namespace Demo {

RecordPart& RecordPart::U8(std::uint8_t value)
{
    m_bytes.push_back(value);
    return *this;
}

RecordPart& RecordPart::U16(std::uint16_t value) { return U8(static_cast<std::uint8_t>(value >> 8)).U8(static_cast<std::uint8_t>(value)); }

RecordPart& RecordPart::U16Little(std::uint16_t value)
{
    return U8(static_cast<std::uint8_t>(value)).U8(static_cast<std::uint8_t>(value >> 8));
}

RecordPart& RecordPart::U32(std::uint32_t value)
{
    return U16(static_cast<std::uint16_t>(value >> 16)).U16(static_cast<std::uint16_t>(value));
}

RecordPart& RecordPart::Raw(const Bytes& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

RecordPart& RecordPart::Item(std::uint8_t place, const Framework::Article::ItemRecord& record, const std::uint32_t* price)
{
    const Bytes wire = Wire(record);
    U8(static_cast<std::uint8_t>(wire.size() + (price != nullptr ? 6 : 2))).U8(place);
    if (price != nullptr)
        U32(*price);
    return Raw(wire);
}

RecordPart::Bytes RecordPart::Part() const { return Part(static_cast<std::uint16_t>(m_bytes.size() + 2)); }

RecordPart::Bytes RecordPart::Part(std::uint16_t totalSize) const
{
    Bytes part(m_bytes.size() + 2);
    part[0] = static_cast<std::uint8_t>(totalSize >> 8);
    part[1] = static_cast<std::uint8_t>(totalSize);
    std::copy(m_bytes.begin(), m_bytes.end(), part.begin() + 2);
    return part;
}

RecordPart::Bytes RecordPart::Wire(const Framework::Article::ItemRecord& record)
{
    // The registered converter, or one of its own while none is.
    std::optional<Framework::Parser::Converter::Provider> own;
    if (Framework::Parser::IConverter::ms_pInstance == nullptr)
        own.emplace();
    Framework::Parser::IConverter& converter = *Framework::Parser::IConverter::ms_pInstance;
    Bytes bytes(64);
    Framework::SectionBlock block{static_cast<std::uint32_t>(bytes.size()), bytes.data()};
    Framework::Section::Writer writer;
    writer.Attach(&block);
    bytes.resize(converter.Write(&writer, record));
    return bytes;
}

} // namespace Demo
