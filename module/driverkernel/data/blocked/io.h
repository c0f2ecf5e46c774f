#pragma once
// File access of the loader: one open file with the program's error boxes, whole-file reads and
// writes, and the bytes of one file region kept for a later build.

#include <cstdint>
#include <memory>
#include <string>

#include "module/driverkernel/data/loader.h"
#include "platform/filesystem.h"

namespace Framework::DriverKernel::Data::Loader::Blocked {

// The bytes of one file as read from the pack or a loose file.
struct DataBlock {
    std::uint32_t kind = 0;        // 1: bytes in the pack's mapped view; 0: a heap copy, or nothing
    std::uint32_t size = 0;        // the file's size in bytes
    std::uint32_t viewOffset = 0;  // in a view: how far the data lies past the multiple of the
                                   // allocation granularity below it; 0 for a copy
    const std::uint8_t* data = nullptr;  // null when nothing was read
};

} // namespace Framework::DriverKernel::Data::Loader::Blocked

namespace Framework::DriverKernel::Data::Loader::Blocked::IO {

// The installation path of a loose-file name (see loader.h): '\' becomes '/', a relative name is
// put under the root folder and "." and ".." parts are applied. False when the path would leave
// the root folder.
bool ResolveName(const std::string& name, std::string& path);

class Request;

// One file of the installation.
class Provider {
public:
    Provider() = default;
    ~Provider() { Close(); }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Opens the named file for reading (an existing file, shared with other readers) or for
    // writing (a new empty file, not shared; missing folders are made). Returns whether it is open.
    bool Open(const std::string& name, bool forWriting);
    void Close();
    // Reads up to n bytes at the position; returns how many were read.
    std::uint32_t Read(void* destination, std::uint32_t n);
    // Reads up to n bytes from offset on, in one system call, and leaves the position alone;
    // returns how many were read.
    std::uint32_t ReadAt(std::uint64_t offset, void* destination, std::uint32_t n);
    // Writes n bytes at the position; true when all were written.
    bool Write(const void* source, std::uint32_t n);
    // Sets the position, from the start of the file.
    bool SetPosition(std::uint64_t offset);
    // The file's size; 0 when it is not open.
    std::uint64_t GetFileSize() const;
    const Platform::File& GetFile() const { return m_file; }

    // The whole named file as a new block of size bytes; null when it cannot be opened or read
    // whole, or is 4 GB or more. opened, when given, tells whether the file could be opened.
    std::unique_ptr<std::uint8_t[]> ReadWhole(const std::string& name, std::uint32_t& size, bool* opened = nullptr);
    // Writes n bytes as the whole named file: into a temporary file beside it that then replaces
    // it. False when that fails; the named file is then as it was.
    bool WriteWhole(const std::string& name, const void* bytes, std::uint32_t n);
    // A request holding n bytes of the open file from offset on, made for the name; null when they
    // cannot all be read.
    std::unique_ptr<Request> ReadRequest(std::uint64_t offset, std::uint32_t n, const std::string& name);

private:
    bool IsUsable() const;

    Platform::File m_file;
    std::string m_name;
};

class Request final : public IRequest {
public:
    Request(std::string name, std::unique_ptr<std::uint8_t[]> bytes, std::uint32_t size)
        : m_name(std::move(name)), m_bytes(std::move(bytes)), m_size(size)
    {
    }
    const std::string& GetName() const override { return m_name; }
    bool IsDone() const override { return true; }
    bool IsOk() const override { return true; }
    std::unique_ptr<IData> CreateData(DataTypeId type) const override;

private:
    std::string m_name;
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::uint32_t m_size;
};

} // namespace Framework::DriverKernel::Data::Loader::Blocked::IO
