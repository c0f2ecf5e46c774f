#pragma once
// Sample files of the binary data formats, built with the buffer's own little-endian writer, and
// a fixture that loads them through the data factory and saves them back.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "module/driverkernel/data/buffer.h"
#include "module/driverkernel/data/factory/factory.h"
#include "module/driverkernel/data/loader.h"
#include "platform_fixture.h"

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

class FormatTest : public PlatformTest {
protected:
    // The object of class T loaded from the bytes through the factory; null when the load failed.
    template <typename T>
    std::unique_ptr<T> Load(const std::string& bytes)
    {
        std::unique_ptr<Framework::DriverKernel::IData> data =
            Framework::DriverKernel::Data::Loader::CreateData(T().GetType(), bytes.data(),
                                                              static_cast<std::uint32_t>(bytes.size()));
        return std::unique_ptr<T>(static_cast<T*>(data.release()));
    }

    // What the object saves; "(refused)" when its Save refused.
    static std::string Saved(const Framework::DriverKernel::IData& data)
    {
        Framework::DriverKernel::Data::Buffer buffer(100000);
        if (!data.Save(buffer))
            return "(refused)";
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetCurrent());
    }

    // Every proper prefix of a whole file fails to load.
    template <typename T>
    void ExpectEveryCutFails(const std::string& bytes)
    {
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            SCOPED_TRACE(size);
            EXPECT_EQ(Load<T>(bytes.substr(0, size)), nullptr);
        }
    }

    Framework::DriverKernel::Data::Factory::FactoryImpl factory;
};
