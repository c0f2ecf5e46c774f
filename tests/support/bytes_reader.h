#pragma once
// A storage stream over its own copy of any bytes, read through a section reader: the in-memory
// file of the table tests and benchmarks.

#include <cstdint>
#include <string>
#include <utility>

#include "framework/section/section.h"
#include "framework/storage/istorage.h"

class BytesReader final : public Framework::IStorage::IReader {
public:
    explicit BytesReader(std::string bytes) : m_bytes(std::move(bytes))
    {
        m_block.dwSize = static_cast<std::uint32_t>(m_bytes.size());
        m_block.pData = reinterpret_cast<std::uint8_t*>(m_bytes.data());
        m_reader.Attach(&m_block);
    }
    // The position reached, or -1 for a seek the section refuses.
    std::int32_t Seek(std::uint32_t origin, std::int32_t offset) override
    {
        const std::uint8_t* at = m_reader.Seek(origin, offset);
        return at == nullptr ? -1 : static_cast<std::int32_t>(at - m_block.pData);
    }
    std::uint32_t Read(std::uint32_t count, void* destination) override { return m_reader.Read(count, destination); }
    // Starts again from the first byte.
    void Rewind() { m_reader.Seek(0, 0); }

private:
    std::string m_bytes;
    Framework::SectionBlock m_block;
    Framework::Section::Reader m_reader;
};
