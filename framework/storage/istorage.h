#pragma once
// Storage streams: readers and writers of files, and the interfaces that other byte sources (the
// binary resource) implement so that they are read and written the same way. They move bytes
// only.

#include <cstdint>
#include <string>
#include <type_traits>

#include "framework/common/check.h"
#include "framework/common/singleton.h"

namespace Framework {

class IStorage : public Framework::Common::Single<IStorage> {
public:
    class ISeeker;
    class IReader;
    class IWriter;

    virtual ~IStorage() = default;
    // A reader of the existing named file, or null when it cannot be opened. The service keeps
    // owning the reader; give it back with CloseReader, which closes the file.
    virtual IReader* OpenReader(const std::string& name) = 0;
    // Gives a reader of this service back.
    virtual void CloseReader(IReader* reader) = 0;
    // A writer of the named file (created when missing, else opened unchanged at position 0), or
    // null when it cannot be opened. Give it back with CloseWriter, which cuts the file at the
    // writer's position and closes it.
    virtual IWriter* OpenWriter(const std::string& name) = 0;
    // Gives a writer of this service back.
    virtual void CloseWriter(IWriter* writer) = 0;
};

class IStorage::ISeeker {
public:
    virtual ~ISeeker() = default;
    // Moves offset bytes from the start (origin 0), the current position (1) or the end (2).
    // Returns the new position; what a refused seek returns is each stream's own.
    virtual std::int32_t Seek(std::uint32_t origin, std::int32_t offset) = 0;
};

class IStorage::IReader : public IStorage::ISeeker {
public:
    // Reads up to count bytes into the destination; returns the number read.
    virtual std::uint32_t Read(std::uint32_t count, void* destination) = 0;
};

class IStorage::IWriter : public IStorage::ISeeker {
public:
    // Writes count bytes from the source; returns the stream's count (bytes written, or the
    // position reached, as each stream says).
    virtual std::uint32_t Write(std::uint32_t count, const void* source) = 0;
};

// Reads one value of a plain type, as its bytes lie in the stream. When fewer bytes arrive a check
// is reported; the value keeps what was read and the caller goes on.
template <typename T>
void ReadValue(IStorage::IReader* reader, T& value)
{
    static_assert(std::is_trivially_copyable_v<T>, "ReadValue reads plain values");
    constexpr int kLineShortRead = 49;
    if (reader == nullptr || reader->Read(sizeof(T), &value) != sizeof(T))
        Framework::Common::ReportCheck(__FILE__, kLineShortRead);
}

} // namespace Framework
