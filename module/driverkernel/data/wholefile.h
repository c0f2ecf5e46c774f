#pragma once
// The data objects that keep a file's bytes as they are, for the renderer (textures, effect
// sources), the sound system and the script state.

#include <cstdint>
#include <vector>

#include "module/driverkernel/data/sizeddata.h"

namespace Framework::DriverKernel::Data {

// The bytes of one file, copied out of the buffer it was loaded from.
class ByteArray {
public:
    // Replaces the bytes with all the buffer's bytes.
    void Load(Buffer& buffer);
    // The first byte; null when there are none.
    const std::uint8_t* GetData() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    std::uint32_t GetLength() const { return static_cast<std::uint32_t>(m_bytes.size()); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// A file's bytes with the size of the file they were loaded from.
template <DataTypeId Id>
class SizedFile : public SizedData {
public:
    DataTypeId GetType() const override { return Id; }
    void Load(Buffer& buffer) override
    {
        BeginLoad(buffer);
        m_bytes.Load(buffer);
    }
    const std::uint8_t* GetData() const { return m_bytes.GetData(); }

private:
    ByteArray m_bytes;
};

// A file's bytes; the size is the number of bytes held.
template <DataTypeId Id>
class HeldFile : public IData {
public:
    DataTypeId GetType() const override { return Id; }
    void Load(Buffer& buffer) override { m_bytes.Load(buffer); }
    std::uint32_t GetSize() const override { return m_bytes.GetLength(); }
    const std::uint8_t* GetData() const { return m_bytes.GetData(); }

private:
    ByteArray m_bytes;
};

// An image file. It has no writer.
class Texture final : public SizedFile<DataTypeId::Texture> {};

// A sound file. It has no writer.
class Sound final : public SizedFile<DataTypeId::Sound> {};

// Any file kept as bytes; written back unchanged.
class Binary final : public HeldFile<DataTypeId::Binary> {
public:
    bool Save(Buffer& buffer) const override;
};

// An effect source file. It has no writer.
class Shader final : public HeldFile<DataTypeId::Shader> {};

} // namespace Framework::DriverKernel::Data
