#include "module/driverkernel/data/blocked/pack.h"

#include <algorithm>
#include <new>

#include "module/driverkernel/data/buffer.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Data::Loader::Blocked {

namespace {

constexpr std::uint32_t kPreambleSize = 400;
constexpr std::uint32_t kListRecordSize = 12;
constexpr std::uint32_t kEntryFixedSize = 24;  // the name length and the three values

// A name as looked up: '\' becomes '/', letters lower case.
std::string LookupName(const std::string& name)
{
    std::string result = Util::ToLower(name);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

// A name as stored in the index: a lookup name without one leading separator.
std::string IndexName(const std::string& name)
{
    const bool leading = !name.empty() && (name[0] == '/' || name[0] == '\\');
    return LookupName(leading ? name.substr(1) : name);
}

} // namespace

std::unique_ptr<Pack> Pack::Open(const std::string& indexName, const std::string& contentsName)
{
    std::unique_ptr<Pack> pack(new Pack());
    if (!pack->m_contents.Open(contentsName, false)) {
        Util::FormatDebug("pack: %s missing\n", contentsName.c_str());
        return nullptr;
    }
    pack->m_contentsSize = pack->m_contents.GetFileSize();
    if (!pack->ReadIndex(indexName))
        return nullptr;
    pack->m_granularity = Platform::AllocationGranularity();
    return pack;
}

Pack::~Pack()
{
    m_contents.Close();
    m_entries.clear();
}

bool Pack::ReadIndex(const std::string& indexName)
{
    IO::Provider file;
    std::uint32_t size = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = file.ReadWhole(indexName, size);
    if (bytes == nullptr) {
        Util::FormatDebug("pack: %s missing\n", indexName.c_str());
        return false;
    }

    Buffer index(bytes.get(), size);
    bool countsFit = false;
    if (index.Seek(kPreambleSize)) {
        index.Read(m_header);
        index.Read(m_entryCount);
        if (index.ReadCount(m_listCount, kListRecordSize))
            index.Take(m_listCount * kListRecordSize);  // read past; nothing of it is kept
        countsFit = static_cast<std::uint64_t>(m_entryCount) * kEntryFixedSize <= index.GetRemaining();
    }
    if (!countsFit)
        m_entryCount = 0;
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
        entry.name = IndexName(std::string(reinterpret_cast<const char*>(name), length));
        if (entry.name.empty() || entry.offset > m_contentsSize || entry.size > m_contentsSize - entry.offset) {
            Util::FormatDebug("pack: entry %u (%s) is nameless or lies outside the contents; skipped\n", i,
                              entry.name.c_str());
            continue;
        }
        m_entries.emplace(entry.name, entry);
    }
    if (!countsFit || index.IsFailed()) {
        Util::FormatDebug("pack: %s is damaged; the pack stays closed\n", indexName.c_str());
        m_entries.clear();
        return false;
    }
    return true;
}

const PackIndexEntry* Pack::Find(const std::string& name) const
{
    const auto found = m_entries.find(LookupName(name));
    return found == m_entries.end() ? nullptr : &found->second;
}

DataBlock Pack::Read(const std::string& name)
{
    DataBlock block;
    const PackIndexEntry* entry = Find(name);
    if (entry == nullptr) {
        Util::FormatDebug("data: %s missing!!", name.c_str());
        return block;
    }

    const std::uint64_t aligned = entry->offset / m_granularity * m_granularity;
    const auto viewOffset = static_cast<std::uint32_t>(entry->offset - aligned);
    const std::uint64_t length = static_cast<std::uint64_t>(entry->size) + viewOffset;
    if (const std::uint8_t* view = Platform::MapView(m_contents.GetFile(), aligned, length)) {
        block.kind = 1;
        block.size = entry->size;
        block.viewOffset = viewOffset;
        block.data = view + viewOffset;
        return block;
    }

    // No view: read a copy instead.
    auto* copy = new (std::nothrow) std::uint8_t[entry->size];
    if (copy == nullptr || !m_contents.SetPosition(entry->offset) ||
        m_contents.Read(copy, entry->size) != entry->size) {
        delete[] copy;
        Util::FormatDebug("%s missing!!", name.c_str());
        return block;
    }
    block.size = entry->size;
    block.data = copy;
    return block;
}

void Pack::Release(DataBlock& block)
{
    if (block.kind == 1)
        Platform::UnmapView(block.data - block.viewOffset, static_cast<std::size_t>(block.size) + block.viewOffset);
    else
        delete[] block.data;
    block = DataBlock();
}

} // namespace Framework::DriverKernel::Data::Loader::Blocked
