#pragma once
// The storage service: readers and writers of files. Each object holds its file from the open to
// the last give-back; the objects live in pools of 64 slots and are built on each hand-out.

#include <cstdint>
#include <string>

#include "framework/common/factory/element.h"
#include "framework/storage/istorage.h"
#include "platform/filesystem.h"

namespace Framework::Storage {

// An open file and the position in it. No file while not open.
class File {
public:
    // Opens the named file for reading (existing files only) or for writing (created when
    // missing); false when it cannot be opened.
    bool Open(const std::string& name, bool forWriting);
    bool IsOpen() const { return m_File.IsOpen(); }
    // -1 for another origin and for a target before the start or at or beyond 2^31 (no move for
    // those that the file cannot take).
    std::int32_t Seek(std::uint32_t origin, std::int32_t offset);
    std::uint32_t Read(std::uint32_t count, void* destination);
    // The bytes written, fewer than count when writing stopped part-way; 0 when none were.
    std::uint32_t Write(std::uint32_t count, const void* source);
    // Makes the position the end of the file; false when that failed.
    bool Truncate() { return m_File.Truncate(); }
    // Closes the file; false when the close failed.
    bool Close() { return m_File.Close(); }

private:
    Platform::File m_File;
    std::uint64_t m_qwPosition = 0;
};

class Reader final : public IStorage::IReader {
public:
    // Closes the file; a failed close makes a check report.
    ~Reader() override;
    bool Open(const std::string& name) { return m_File.Open(name, false); }
    std::int32_t Seek(std::uint32_t origin, std::int32_t offset) override { return m_File.Seek(origin, offset); }
    // The bytes read; 0 when reading failed.
    std::uint32_t Read(std::uint32_t count, void* destination) override { return m_File.Read(count, destination); }

private:
    File m_File;
};

class Writer final : public IStorage::IWriter {
public:
    // Cuts the file at the position, then closes it; a failure of either makes a check report.
    ~Writer() override;
    bool Open(const std::string& name) { return m_File.Open(name, true); }
    std::int32_t Seek(std::uint32_t origin, std::int32_t offset) override { return m_File.Seek(origin, offset); }
    // The bytes written, fewer than count when writing stopped part-way (the position moves past
    // them); 0 when nothing could be written.
    std::uint32_t Write(std::uint32_t count, const void* source) override { return m_File.Write(count, source); }

private:
    File m_File;
};

class Provider final : public IStorage {
public:
    // Builds the pools, then registers the instance.
    Provider();
    // Clears the instance, then takes the pools down.
    ~Provider() override;

    IReader* OpenReader(const std::string& name) override;
    void CloseReader(IReader* reader) override;
    IWriter* OpenWriter(const std::string& name) override;
    void CloseWriter(IWriter* writer) override;

private:
    static constexpr std::uint32_t kBlock = 64;

    Framework::Common::Factory::Element<kBlock, Writer> m_Writers;
    Framework::Common::Factory::Element<kBlock, Reader> m_Readers;
};

} // namespace Framework::Storage
