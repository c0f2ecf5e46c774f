#pragma once
// A file of the share folder kept as bytes, read and written through storage streams.

#include <cstdint>
#include <string>

#include "framework/storage/istorage.h"
#include "module/driverkernel/data/wholefile.h"
#include "module/resmanager/resource/units/wholefile.h"

namespace Framework::ResManager::Resource::Units {

class Binary final : public ByteUnit<ResourceType::Binary, Framework::DriverKernel::DataTypeId::Binary,
                                     Framework::DriverKernel::Data::Binary> {
public:
    // Reads a binary unit's bytes from the start on.
    class Reader final : public Framework::IStorage::IReader {
    public:
        // The unit (may be null) is not owned and must outlive the reader.
        explicit Reader(const Binary* binary) : m_pBinary(binary) {}
        // Only origin 0 is served: an offset beyond the byte count gives 0 and no move, any other
        // becomes the position and is returned. Other origins are reported and give 0.
        std::int32_t Seek(std::uint32_t origin, std::int32_t offset) override;
        // Up to count bytes from the position; 0 without a unit or at the end.
        std::uint32_t Read(std::uint32_t count, void* destination) override;

    private:
        const Binary* m_pBinary;
        std::uint32_t m_dwPosition = 0;
    };

    // Fills a binary unit anew.
    class Writer final : public Framework::IStorage::IWriter {
    public:
        // Discards the unit's bytes. The unit (may be null) is not owned and must outlive the
        // writer.
        explicit Writer(Binary* binary);
        // Not served: reported, nothing moves, 0.
        std::int32_t Seek(std::uint32_t origin, std::int32_t offset) override;
        // Appends the bytes; the total written so far, 0 without a unit.
        std::uint32_t Write(std::uint32_t count, const void* source) override;

    private:
        Binary* m_pBinary;
        std::uint32_t m_dwPosition = 0;
    };

    using ByteUnit::ByteUnit;
};

} // namespace Framework::ResManager::Resource::Units
