#pragma once
// Section streams: bounded readers and writers over memory blocks that belong to the caller. They
// move bytes only; byte order and value widths are the users' business.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework {

// A memory block: its size in bytes and its first byte. The block belongs to the caller and must
// outlive every reader or writer attached to it.
struct SectionBlock {
    std::uint32_t dwSize = 0;
    std::uint8_t* pData = nullptr;
};

class ISection : public Framework::Common::Single<ISection> {
public:
    class ISeeker;
    class IReader;
    class IWriter;

    virtual ~ISection() = default;
    // A reader attached to the block, or null when the block has no data pointer. The service
    // keeps owning the reader; give it back with CloseReader.
    virtual IReader* OpenReader(const SectionBlock* block) = 0;
    // Gives a reader of this service back.
    virtual void CloseReader(IReader* reader) = 0;
    // A writer attached to the block, or null when the block has no data pointer. Give it back
    // with CloseWriter.
    virtual IWriter* OpenWriter(const SectionBlock* block) = 0;
    // Gives a writer of this service back.
    virtual void CloseWriter(IWriter* writer) = 0;
};

class ISection::ISeeker {
public:
    virtual ~ISeeker() = default;
    // Moves to offset bytes from the block's start (origin 0), the current position (1) or the
    // block's end (2); a negative offset moves backwards. Returns the new position, or null (and
    // no move) for another origin or a target outside the block (the end is not a position).
    virtual std::uint8_t* Seek(std::uint32_t origin, std::int32_t offset) = 0;
};

class ISection::IReader : public ISection::ISeeker {
public:
    // Copies up to count bytes from the position to the destination, stopping at the block's end;
    // returns the number copied and moves past them.
    virtual std::uint32_t Read(std::uint32_t count, void* destination) = 0;
};

class ISection::IWriter : public ISection::ISeeker {
public:
    // Copies up to count bytes from the source to the position, stopping at the block's end;
    // returns the number copied and moves past them.
    virtual std::uint32_t Write(std::uint32_t count, const void* source) = 0;
};

} // namespace Framework
