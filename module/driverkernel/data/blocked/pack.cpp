/*
 * Opens a pack from its index and contents files and hands out entries by name. Open takes the
 * contents' size first, checks every index entry against it, then maps the range that the accepted
 * entries span. Read points into that view, or copies from the file when there is none. Release
 * frees copies and, for view blocks, checks whether the file has shrunk; the smaller size it
 * stores makes later Reads refuse entries past the new end. Blocks from the view are valid only
 * while the Pack lives.
 */
#include "module/driverkernel/data/blocked/pack.h"

#include <algorithm>
#include <limits>
#include <new>

#include "module/driverkernel/data/buffer.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Data::Loader::Blocked {

namespace {

constexpr std::uint32_t kPreambleSize = 400;
constexpr std::uint32_t kListRecordSize = 12;
// 4 + 8 + 4 + 8 bytes: the least an entry can take, with an empty name.
constexpr std::uint32_t kEntryFixedSize = 24;  // the name length and the three values
// How far before the contents' end a sentinel is looked for.
constexpr std::size_t kSentinelSearch = 64 * 1024;

// A name as stored in the index: it ends at its first NUL, loses one leading separator and is
// folded.
std::string IndexName(std::string_view name)
{
    // For example "\Data\A.TXT", a NUL and more bytes become "data/a.txt". Only one separator is
    // dropped, so "//a" becomes "/a".
    name = name.substr(0, name.find('\0'));
    if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
        name.remove_prefix(1);
    return PackIndex::Fold(name);
}

} // namespace

void Pack::ReportUnreadable(const std::string& name) { Util::FormatDebug("%s missing!!", name.c_str()); }

std::unique_ptr<Pack> Pack::Open(const std::string& indexName, const std::string& contentsName,
                                 std::string* fault)
{
    // Stands in when the caller gives no fault, so the code below can write its text without
    // testing for null.
    std::string found;
    std::string& problem = fault != nullptr ? *fault : found;
    problem.clear();
    std::unique_ptr<Pack> pack(new Pack());
    if (!pack->m_contents.Open(contentsName, false)) {
        Util::FormatDebug("pack: %s missing\n", contentsName.c_str());
        problem = contentsName + " is missing";
        return nullptr;
    }
    // Needed before ReadIndex, which measures each entry against this size.
    pack->m_contentsSize = pack->m_contents.GetFileSize();
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    if (!pack->ReadIndex(indexName, begin, end, problem))
        return nullptr;
    // The pack is still returned here: its other entries can be read, and only the fault text
    // tells that some are left out.
    if (pack->m_pastEnd != 0)
        problem = contentsName + " is damaged: " + std::to_string(pack->m_pastEnd) + " of its " +
                  std::to_string(pack->m_entryCount) + " files lie past its end";
    // Set before MapContents, which divides by it.
    pack->m_granularity = Platform::AllocationGranularity();
    pack->MapContents(begin, end);
    return pack;
}

Pack::~Pack()
{
    Platform::UnmapView(m_pView, m_viewLength);
    m_contents.Close();
    m_index.Clear();
}

bool Pack::ReadIndex(const std::string& indexName, std::uint64_t& begin, std::uint64_t& end, std::string& fault)
{
    IO::Provider file;
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = file.ReadWhole(indexName, size);
    if (bytes == nullptr) {
        Util::FormatDebug("pack: %s missing\n", indexName.c_str());
        fault = indexName + " is missing";
        return false;
    }

    Buffer index(bytes.get(), size);
    bool countsFit = false;
    if (index.Seek(kPreambleSize)) {
        index.Read(m_header);
        index.Read(m_entryCount);
        if (index.ReadCount(m_listCount, kListRecordSize))
            index.Take(m_listCount * kListRecordSize);  // read past; nothing of it is kept
        // Checked before Reserve, so a damaged count cannot ask for a huge table: 1000 entries
        // need at least 24000 bytes left in the index. The product is taken in 64 bits so that it
        // cannot wrap.
        countsFit = static_cast<std::uint64_t>(m_entryCount) * kEntryFixedSize <= index.GetRemaining();
    }
    if (!countsFit)
        m_entryCount = 0;
    m_index.Reserve(m_entryCount);
    // Start values that any entry replaces. If none is added, begin stays above end and
    // MapContents maps nothing.
    begin = std::numeric_limits<std::uint64_t>::max();
    end = 0;
    for (std::uint32_t i = 0; i < m_entryCount && !index.IsFailed(); ++i) {
        std::uint32_t length = 0;
        index.ReadCount(length, 1);
        const std::uint8_t* name = index.Take(length);
        PackIndexEntry entry;
        index.Read(entry.offset);
        index.Read(entry.size);
        index.Read(entry.third);
        if (index.IsFailed())
            break;
        entry.name = IndexName(std::string_view(reinterpret_cast<const char*>(name), length));
        // Written as a subtraction because offset + size could wrap. With contents of 1000 bytes,
        // offset 900 and size 200 fail, as 200 > 100; the first test keeps the subtraction from
        // going below zero.
        const bool pastEnd = entry.offset > m_contentsSize || entry.size > m_contentsSize - entry.offset;
        if (pastEnd && !entry.name.empty())
            ++m_pastEnd;
        // A skipped entry does not take its name, so a later entry of the same name that fits is
        // still added.
        if (entry.name.empty() || pastEnd) {
            Util::FormatDebug("pack: entry %u (%s) is nameless or lies outside the contents; skipped\n", i,
                              entry.name.c_str());
            continue;
        }
        // Saved now because the entry is moved into Add.
        const std::uint64_t offset = entry.offset;
        const std::uint64_t entryEnd = entry.offset + entry.size;
        // A refused duplicate does not widen the range to be mapped.
        if (m_index.Add(std::move(entry))) {
            begin = std::min(begin, offset);
            end = std::max(end, entryEnd);
        }
    }
    if (!countsFit || index.IsFailed()) {
        Util::FormatDebug("pack: %s is damaged; the pack stays closed\n", indexName.c_str());
        fault = indexName + " is damaged: its list of files does not fit in it";
        m_index.Clear();
        return false;
    }
    return true;
}

void Pack::MapContents(std::uint64_t begin, std::uint64_t end)
{
    if (begin >= end)
        return;  // nothing to show: no entry holds a byte
    // A view has to start at a multiple of the granularity. With 65536, a begin of 70000 is
    // rounded down to 65536, and the entry there lies 4464 bytes into the view.
    const std::uint64_t aligned = begin / m_granularity * m_granularity;
    if (end - aligned > std::numeric_limits<std::size_t>::max())
        return;
    const auto length = static_cast<std::size_t>(end - aligned);
    m_pView = Platform::MapView(m_contents.GetFile(), aligned, length);
    if (m_pView == nullptr) {
        Util::FormatDebug("pack: the contents cannot be mapped; entries are read as copies\n");
        return;
    }
    m_viewBegin = aligned;
    m_viewLength = length;
    ChooseSentinel();
    // Taken after ChooseSentinel, whose reads of the view may themselves fault.
    m_viewFaults = Platform::ViewFaultCount();
}

DataBlock Pack::Read(const std::string& name)
{
    DataBlock block;
    const PackIndexEntry* entry = Find(name);
    if (entry == nullptr) {
        Util::FormatDebug("data: %s missing!!", name.c_str());
        return block;
    }
    if (entry->offset > m_contentsSize || entry->size > m_contentsSize - entry->offset) {
        ReportUnreadable(name);  // the contents were shortened since the pack opened
        return block;
    }

    if (m_pView != nullptr) {
        block.kind = 1;
        block.size = entry->size;
        block.viewOffset = static_cast<std::uint32_t>(entry->offset % m_granularity);
        // Never before the view's start, since m_viewBegin is at or below the smallest offset of
        // the added entries.
        block.data = m_pView + (entry->offset - m_viewBegin);
        return block;
    }

    // No view: read a copy instead.
    auto* copy = new (std::nothrow) std::uint8_t[entry->size];
    // A short read is a failure too: the copy is freed and the caller gets an empty block.
    if (copy == nullptr || m_contents.ReadAt(entry->offset, copy, entry->size) != entry->size) {
        delete[] copy;
        ReportUnreadable(name);
        return block;
    }
    block.size = entry->size;
    block.data = copy;
    return block;
}

bool Pack::Release(DataBlock& block)
{
    bool whole = true;
    // Bytes of kind 1 belong to the view, so there is nothing to free; other blocks own their
    // array.
    if (block.kind == 1) {
        if (MayBeShortened()) {
            TakeContentsSize();
            // The block's end as a place in the file: a view from 65536, data 4464 bytes into it
            // and a size of 100 give 70100. It is worked out before the block is cleared.
            const std::uint64_t blockEnd = m_viewBegin + static_cast<std::uint64_t>(block.data - m_pView) + block.size;
            whole = blockEnd <= m_contentsSize;
        }
    } else {
        delete[] block.data;
    }
    block = DataBlock();
    return whole;
}

bool Pack::MayBeShortened() const
{
    if (m_sentinelValue == 0)
        return true;
    // The read itself may fault, and then reads zero.
    const std::uint8_t value = *static_cast<const volatile std::uint8_t*>(m_pView + m_sentinel);
    // The fault count is asked for after the sentinel was read, so a fault raised by that read is
    // seen as well.
    return value != m_sentinelValue || Platform::ViewFaultCount() != m_viewFaults;
}

void Pack::TakeContentsSize()
{
    const std::uint64_t size = m_contents.GetFileSize();
    // Only a smaller size is taken over; entries once refused stay refused even if the file grows
    // again.
    const bool shrank = size < m_contentsSize;
    if (shrank) {
        Util::FormatDebug("pack: the contents were shortened to %llu bytes; entries past that are refused\n",
                          static_cast<unsigned long long>(size));
        m_contentsSize = size;
    }
    // Without a sentinel a new search is worth it only when the end moved.
    if (shrank || m_sentinelValue != 0)
        ChooseSentinel();
    // Takes the faults so far as dealt with; otherwise each later Release would ask for the file
    // size again.
    m_viewFaults = Platform::ViewFaultCount();
}

void Pack::ChooseSentinel()
{
    m_sentinelValue = 0;
    // The file may by now end inside the view, and bytes past its end must not be chosen.
    const std::uint64_t end = std::min<std::uint64_t>(m_viewBegin + m_viewLength, m_contentsSize);
    if (end <= m_viewBegin)
        return;
    auto place = static_cast<std::size_t>(end - m_viewBegin);
    // With 100000 bytes before the end the search stops at 34464; with 5000 it goes down to 0.
    const std::size_t stop = place > kSentinelSearch ? place - kSentinelSearch : 0;
    while (place > stop) {
        --place;
        // A zero byte is no use as a sentinel: it would look the same after the file was cut.
        if (m_pView[place] != 0) {
            m_sentinel = place;
            m_sentinelValue = m_pView[place];
            return;
        }
    }
}

} // namespace Framework::DriverKernel::Data::Loader::Blocked
