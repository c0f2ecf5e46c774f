#pragma once
// The pack: one index file of names, offsets and sizes, and one contents file that holds the
// files one after the other and is mapped for reading.
//
// The index: a 400-byte preamble; a 64-bit header value; a 32-bit entry count E; a 32-bit count N
// of a second list; N records of 12 bytes; then E entries of {32-bit name length L, L name bytes
// (the name ends at the first NUL), 64-bit offset, 32-bit size, 64-bit third value}. All values
// little-endian. Names are kept lower case with '/' separators and without a leading separator;
// of two entries with the same name the first one counts.
//
// The contents are mapped once, when the pack opens, from the multiple of the allocation
// granularity below the first entry to the end of the last one; a read hands out the entry's
// bytes in that view without a system call. When no view can be made, a read copies the entry
// with one system call. A contents file shortened after the pack opened never ends the program:
// a block whose bytes the file no longer holds is found out when it is given back (a page of the
// view faulted, or the sentinel, the view's last byte that is not zero, changed), and entries
// past the new end are refused from then on. Bytes cut off behind the sentinel were zeros, and
// are read as the zeros they were.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "module/driverkernel/data/blocked/io.h"
#include "module/driverkernel/data/blocked/packindex.h"

namespace Framework::DriverKernel::Data::Loader::Blocked {

class Pack {
public:
    // The pack of the two files; null when either cannot be read or the index is malformed (a
    // count or name length that runs past the index's end). Entries that reach past the end of
    // the contents file are left out and reported. When fault is given, it receives what is wrong
    // with the files for a person to read ("<file> is missing", "<file> is damaged ..."), or an
    // empty text when the pack holds every entry of its index.
    static std::unique_ptr<Pack> Open(const std::string& indexName, const std::string& contentsName,
                                      std::string* fault = nullptr);
    ~Pack();
    Pack(const Pack&) = delete;
    Pack& operator=(const Pack&) = delete;

    // The bytes of the named file: {1, size, view offset, data} in the mapped contents, the view
    // offset being how far the data lies past the multiple of the granularity below it; or a heap
    // copy {0, size, 0, data} when there is no view. All zero (reported) when the name is not in
    // the index or the bytes cannot be read. The block is given back with Release.
    DataBlock Read(const std::string& name);
    // Gives back a block from Read and clears it. False when the contents file was found shortened
    // to before the block's end while the block was out: its bytes were not all the file's own,
    // and whatever was built from them must be dropped.
    bool Release(DataBlock& block);
    // Reports a read that failed, as Read does: "<name> missing!!".
    static void ReportUnreadable(const std::string& name);

    // The entry of a name: '\' becomes '/' and letters are lower-cased (a leading separator is
    // kept, and therefore never found). Null when the index has no such entry. Allocates nothing.
    const PackIndexEntry* Find(std::string_view name) const { return m_index.Find(name); }
    std::size_t GetEntryCount() const { return m_index.Size(); }

private:
    Pack() = default;
    // Reads the index into the table; begin and end enclose the bytes of its entries.
    bool ReadIndex(const std::string& indexName, std::uint64_t& begin, std::uint64_t& end, std::string& fault);
    // Maps the part of the contents that the entries occupy.
    void MapContents(std::uint64_t begin, std::uint64_t end);
    // Whether the view may still show bytes the file no longer holds: a view fault happened, or
    // the sentinel changed (see ChooseSentinel), or there is no sentinel to tell.
    bool MayBeShortened() const;
    // Takes the contents file's size again and keeps the smaller one.
    void TakeContentsSize();
    // Picks the sentinel: the last byte of the view before the contents' end that is not zero,
    // looked for in the last 64 KB. Once the file ends before it, it reads zero (or faults), so
    // even a cut inside a page, which raises no fault, is seen.
    void ChooseSentinel();

    IO::Provider m_contents;
    std::uint64_t m_contentsSize = 0;  // the smallest size seen
    std::uint64_t m_header = 0;
    std::uint32_t m_entryCount = 0;
    std::uint32_t m_listCount = 0;
    std::uint32_t m_pastEnd = 0;  // entries of the index that lie past the contents' end
    PackIndex m_index;
    std::uint32_t m_granularity = 0;

    const std::uint8_t* m_pView = nullptr;  // the contents from m_viewBegin on; null without a view
    std::uint64_t m_viewBegin = 0;
    std::size_t m_viewLength = 0;
    std::uint64_t m_viewFaults = 0;          // the view fault count when the view was last checked
    std::size_t m_sentinel = 0;              // its place in the view
    std::uint8_t m_sentinelValue = 0;        // 0: there is no sentinel
};

} // namespace Framework::DriverKernel::Data::Loader::Blocked
