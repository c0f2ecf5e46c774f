#pragma once
// The bytes of the binary data formats, built with the buffer's own little-endian writer, field
// by field.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "module/driverkernel/data/buffer.h"

// The bytes of a sample file, appended field by field.
class Sample {
public:
    Sample& U8(std::uint8_t value) { return Put(value); }
    Sample& U16(std::uint16_t value) { return Put(value); }
    Sample& U32(std::uint32_t value) { return Put(value); }
    Sample& I32(std::int32_t value) { return Put(value); }
    Sample& F32(float value) { return Put(value); }
    Sample& Words(std::initializer_list<std::uint32_t> values)
    {
        for (std::uint32_t value : values)
            Put(value);
        return *this;
    }
    Sample& Floats(std::initializer_list<float> values)
    {
        for (float value : values)
            Put(value);
        return *this;
    }
    // A length-prefixed string.
    Sample& Text(const std::string& text)
    {
        m_buffer->WriteString(text);
        return *this;
    }
    // Raw bytes, as they stand.
    Sample& Raw(const std::string& bytes)
    {
        m_buffer->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        return *this;
    }
    Sample& Append(const Sample& other) { return Raw(other.Bytes()); }

    std::string Bytes() const
    {
        return std::string(reinterpret_cast<const char*>(m_buffer->GetData()), m_buffer->GetCurrent());
    }
    std::uint32_t Size() const { return m_buffer->GetCurrent(); }

private:
    template <typename T>
    Sample& Put(T value)
    {
        m_buffer->Write(value);
        return *this;
    }

    // Held by pointer so that a sample can be returned from the function that built it.
    std::unique_ptr<Framework::DriverKernel::Data::Buffer> m_buffer =
        std::make_unique<Framework::DriverKernel::Data::Buffer>(100000);
};

// n bytes counting up from first (wrapping at 256): header bytes that are kept as read.
inline std::string Pattern(std::uint32_t n, std::uint8_t first)
{
    std::string bytes(n, '\0');
    for (std::uint32_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(static_cast<std::uint8_t>(first + i));
    return bytes;
}
