#pragma once
// The pack: one index file of names, offsets and sizes, and one contents file that holds the
// files one after the other and is mapped for reading.
//
// The index: a 400-byte preamble; a 64-bit header value; a 32-bit entry count E; a 32-bit count N
// of a second list; N records of 12 bytes; then E entries of {32-bit name length L, L name bytes
// (the name ends at the first NUL), 64-bit offset, 32-bit size, 64-bit third value}. All values
// little-endian. Names are kept lower case with '/' separators and without a leading separator;
// of two entries with the same name the first one counts.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "module/driverkernel/data/blocked/io.h"

namespace Framework::DriverKernel::Data::Loader::Blocked {

struct PackIndexEntry {
    std::string name;          // normalised
    std::uint64_t offset = 0;  // in the contents file
    std::uint32_t size = 0;
    std::uint64_t third = 0;   // kept, never used
};

class Pack {
public:
    // The pack of the two files; null when either cannot be read or the index is malformed (a
    // count or name length that runs past the index's end). Entries that reach past the end of
    // the contents file are left out and reported.
    static std::unique_ptr<Pack> Open(const std::string& indexName, const std::string& contentsName);
    ~Pack();
    Pack(const Pack&) = delete;
    Pack& operator=(const Pack&) = delete;

    // The bytes of the named file: a view of the mapped contents {1, size, view offset, data}, or
    // a heap copy {0, size, 0, data} when no view can be made. All zero (reported) when the name
    // is not in the index or the bytes cannot be read. The block is given back with Release.
    DataBlock Read(const std::string& name);
    // Gives back a block from Read and clears it.
    void Release(DataBlock& block);

    // The entry of a name: '\' becomes '/' and letters are lower-cased (a leading separator is
    // kept, and therefore never found). Null when the index has no such entry.
    const PackIndexEntry* Find(const std::string& name) const;
    std::size_t GetEntryCount() const { return m_entries.size(); }

private:
    Pack() = default;
    bool ReadIndex(const std::string& indexName);

    IO::Provider m_contents;
    std::uint64_t m_contentsSize = 0;
    std::uint64_t m_header = 0;
    std::uint32_t m_entryCount = 0;
    std::uint32_t m_listCount = 0;
    std::map<std::string, PackIndexEntry, std::less<>> m_entries;
    std::uint32_t m_granularity = 0;
};

} // namespace Framework::DriverKernel::Data::Loader::Blocked
