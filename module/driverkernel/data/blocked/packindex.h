#pragma once
// The entries of the pack's index and the table that finds them by name: an open-addressing hash
// table built once, while the index is read, so that a lookup allocates nothing.
//
// Names are kept folded: ASCII letters lower case and '\' as '/'. A name that is looked up is
// folded byte by byte while it is hashed and compared, never copied.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Framework::DriverKernel::Data::Loader::Blocked {

struct PackIndexEntry {
    std::string name;          // folded, without a leading separator
    std::uint64_t offset = 0;  // in the contents file
    std::uint32_t size = 0;
    std::uint64_t third = 0;   // kept, never used
};

class PackIndex {
public:
    // The name with ASCII letters lower case and every '\' turned into '/'.
    static std::string Fold(std::string_view name);

    // Sizes the table for count entries, so that adding them never rebuilds it.
    void Reserve(std::uint32_t count);
    // Adds the entry under its name, which is folded already. False, and nothing added, when an
    // entry of that name is there: the first one stays.
    bool Add(PackIndexEntry entry);
    // The entry whose name equals the given one folded; null when there is none. Allocates nothing.
    const PackIndexEntry* Find(std::string_view name) const;
    std::size_t Size() const { return m_entries.size(); }
    void Clear();

private:
    // One place of the table: the entry's index + 1 (0 for a free place) and the upper half of
    // its name's hash, which settles most comparisons without looking at the name.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t entry = 0;
    };

    // Rebuilds the table with a capacity of slots places (a power of two).
    void Rebuild(std::size_t slots);
    // The place of a name with the hash: the entry's place, or the free place where it belongs.
    std::size_t PlaceOf(std::string_view name, std::uint64_t hash) const;

    std::vector<PackIndexEntry> m_entries;  // in index order
    std::vector<Slot> m_slots;
};

} // namespace Framework::DriverKernel::Data::Loader::Blocked
