/*
 * Reads and writes named files through pooled streams. Each stream wraps a File, which keeps its
 * own 64-bit position beside the platform file's and puts the platform file back to it when a
 * transfer moves no bytes. Giving a stream back to its pool ends the object, so the destructors do
 * the closing, and for a writer also the cut at the current position.
 */
#include "framework/storage/storage.h"

#include <cstdint>

#include "framework/common/check.h"
#include "framework/common/factory/pointer.h"

namespace Framework::Storage {

namespace {

// The reports of failures at the give-back: the source names the stream kind.
constexpr const char* kWriterSource = "Storage/Writer";
constexpr const char* kReaderSource = "Storage/Reader";
constexpr int kLineCutFailed = 29;
constexpr int kLineWriterCloseFailed = 32;
constexpr int kLineReaderCloseFailed = 29;
constexpr std::int64_t kFirstRefusedPosition = 0x80000000LL;  // a position the answer cannot carry
constexpr std::int64_t kPositionLimit = 0xFFFFFFFFLL;          // a position the file cannot take

// A pooled stream with the named file open, or null (the stream given back) when it cannot open.
template <typename Stream, typename Pool>
Stream* Open(Pool& pool, const std::string& name)
{
    Framework::Common::Pointer<Stream> stream(&pool);
    stream = pool.Create(1, nullptr);
    if (stream.Get() == nullptr || !stream->Open(name))
        return nullptr;
    return stream.Detach();
}

} // namespace

bool File::Open(const std::string& name, bool forWriting)
{
    using namespace Platform;
    m_qwPosition = 0;
    if (forWriting)
        return m_File.Open(name, FileAccess::Write, FileMode::OpenAlways, FileShare::Read);
    return m_File.Open(name, FileAccess::Read, FileMode::OpenExisting, FileShare::Read);
}

std::int32_t File::Seek(std::uint32_t origin, std::int32_t offset)
{
    std::int64_t base = 0;
    switch (origin) {
    case 0: break;
    case 1: base = static_cast<std::int64_t>(m_qwPosition); break;
    case 2: {
        std::uint64_t size = 0;
        if (!m_File.GetSize(size))
            return -1;
        base = static_cast<std::int64_t>(size);
        break;
    }
    default: return -1;
    }
    const std::int64_t target = base + offset;
    // The range tests come before SetPosition, so a target out of range leaves the file alone. In
    // a 100-byte file, -100 from the end gives 0 and -101 is refused.
    if (target < 0 || target >= kPositionLimit || !m_File.SetPosition(static_cast<std::uint64_t>(target)))
        return -1;
    m_qwPosition = static_cast<std::uint64_t>(target);
    // From 0x7FFFFFFF, an offset of 1 does move the file to 0x80000000, yet the answer is -1,
    // since a signed 32-bit value cannot hold it.
    return target >= kFirstRefusedPosition ? -1 : static_cast<std::int32_t>(target);
}

std::uint32_t File::Read(std::uint32_t count, void* destination)
{
    if (!m_File.IsOpen() || destination == nullptr)
        return 0;
    const std::int64_t n = m_File.Read(destination, count);
    // Zero, as at the end of the file, is handled like a failure: the position stays.
    if (n <= 0) {
        m_File.SetPosition(m_qwPosition);  // a failed read may have moved the file
        return 0;
    }
    m_qwPosition += static_cast<std::uint64_t>(n);
    return static_cast<std::uint32_t>(n);
}

std::uint32_t File::Write(std::uint32_t count, const void* source)
{
    if (!m_File.IsOpen() || source == nullptr)
        return 0;
    std::size_t written = 0;
    m_File.Write(source, count, &written);
    // The count decides, not the result of Write: 3 of 10 bytes written before a failure still
    // move the position by 3.
    if (written == 0) {
        m_File.SetPosition(m_qwPosition);  // a failed write may have moved the file
        return 0;
    }
    m_qwPosition += written;
    return static_cast<std::uint32_t>(written);
}

Reader::~Reader()
{
    // A stream whose Open failed is destroyed too, with no file to close.
    if (m_File.IsOpen() && !m_File.Close())
        Framework::Common::ReportCheck(kReaderSource, kLineReaderCloseFailed);
}

Writer::~Writer()
{
    if (!m_File.IsOpen())
        return;
    // The cut needs the file still open. A writer given back at position 0 leaves an empty file,
    // even if it wrote nothing.
    if (!m_File.Truncate())
        Framework::Common::ReportCheck(kWriterSource, kLineCutFailed);
    if (!m_File.Close())
        Framework::Common::ReportCheck(kWriterSource, kLineWriterCloseFailed);
}

Provider::Provider() { Register(this); }

Provider::~Provider() { Unregister(); }

IStorage::IReader* Provider::OpenReader(const std::string& name) { return Open<Reader>(m_Readers, name); }

void Provider::CloseReader(IReader* reader) { m_Readers.Release(1, static_cast<Reader*>(reader)); }

IStorage::IWriter* Provider::OpenWriter(const std::string& name) { return Open<Writer>(m_Writers, name); }

void Provider::CloseWriter(IWriter* writer) { m_Writers.Release(1, static_cast<Writer*>(writer)); }

} // namespace Framework::Storage
