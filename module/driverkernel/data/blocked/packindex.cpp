/*
 * Finds pack entries by folded name through a hash table whose places refer to a separate list of
 * entries. Add and Find both hash the name and let PlaceOf walk to its entry or to the first free
 * place. That walk ends only at a match or a free place, so Add keeps at least half the places
 * free.
 */
#include "module/driverkernel/data/blocked/packindex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace Framework::DriverKernel::Data::Loader::Blocked {

namespace {

// Built at compile time and independent of the locale; bytes other than 'A' to 'Z' and '\' map to
// themselves.
constexpr std::array<std::uint8_t, 256> kFolded = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c)
        table[c] = static_cast<std::uint8_t>(c);
    for (std::size_t c = 'A'; c <= 'Z'; ++c)
        table[c] = static_cast<std::uint8_t>(c - 'A' + 'a');
    table['\\'] = '/';
    return table;
}();

// The cast keeps a char above 127 from becoming a negative index.
std::uint8_t FoldedByte(char c) { return kFolded[static_cast<std::uint8_t>(c)]; }

// Up to eight bytes folded into one little-endian word.
std::uint64_t FoldedWord(const char* bytes, std::size_t count)
{
    std::uint64_t word = 0;
    // The first byte goes lowest: "AB" gives 0x6261.
    for (std::size_t i = 0; i < count; ++i)
        word |= static_cast<std::uint64_t>(FoldedByte(bytes[i])) << (8 * i);
    return word;
}

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t Mix(std::uint64_t value)
{
    value *= kMultiplier;
    return value ^ (value >> 29);
}

// The hash of the folded name, eight bytes at a time.
std::uint64_t HashFolded(std::string_view name)
{
    // The length goes in first because a short last word is filled up with zeros, which alone
    // would not tell "a" from "a" followed by a NUL.
    std::uint64_t hash = name.size() * kMultiplier;
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8)
        hash = Mix(hash ^ FoldedWord(name.data() + i, 8));
    if (i < name.size())
        hash = Mix(hash ^ FoldedWord(name.data() + i, name.size() - i));
    return Mix(hash ^ (hash >> 32));
}

bool EqualsFolded(std::string_view name, const std::string& folded)
{
    if (name.size() != folded.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (FoldedByte(name[i]) != static_cast<std::uint8_t>(folded[i]))
            return false;
    }
    return true;
}

constexpr std::size_t kMinimumSlots = 16;

} // namespace

std::string PackIndex::Fold(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(FoldedByte(c));
    return folded;
}

void PackIndex::Reserve(std::uint32_t count)
{
    m_entries.reserve(count);
    // At most half the places are taken, so that a search soon meets a free one.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(kMinimumSlots, std::size_t{count} * 2));
    // For 100 entries 200 places are wanted and 256 made; for 5 it is the minimum of 16. The table
    // is never made smaller here.
    if (slots > m_slots.size())
        Rebuild(slots);
}

bool PackIndex::Add(PackIndexEntry entry)
{
    // Done before the search, since a rebuild replaces the places and PlaceOf cannot work on an
    // empty table. With 16 places the ninth entry asks for 18, so the table grows to 32.
    if ((m_entries.size() + 1) * 2 > m_slots.size())
        Rebuild(std::max(kMinimumSlots, m_slots.size() * 2));
    const std::uint64_t hash = HashFolded(entry.name);
    Slot& slot = m_slots[PlaceOf(entry.name, hash)];
    if (slot.entry != 0)
        return false;
    m_entries.push_back(std::move(entry));
    slot.tag = static_cast<std::uint32_t>(hash >> 32);
    // The size after the push is the new entry's index + 1, which keeps 0 for free places.
    slot.entry = static_cast<std::uint32_t>(m_entries.size());
    return true;
}

const PackIndexEntry* PackIndex::Find(std::string_view name) const
{
    if (m_slots.empty())
        return nullptr;
    const Slot& slot = m_slots[PlaceOf(name, HashFolded(name))];
    // The pointer leads into m_entries, so a later Add that makes the list grow, or Clear, ends
    // its use.
    return slot.entry == 0 ? nullptr : &m_entries[slot.entry - 1];
}

void PackIndex::Clear()
{
    m_entries.clear();
    m_slots.clear();
}

void PackIndex::Rebuild(std::size_t slots)
{
    // A name's place depends on the table size, so every entry is placed anew. Folding a stored
    // name again changes nothing, so its hash equals that of any spelling looked up.
    m_slots.assign(slots, Slot{});
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::uint64_t hash = HashFolded(m_entries[i].name);
        Slot& slot = m_slots[PlaceOf(m_entries[i].name, hash)];
        slot.tag = static_cast<std::uint32_t>(hash >> 32);
        slot.entry = static_cast<std::uint32_t>(i + 1);
    }
}

std::size_t PackIndex::PlaceOf(std::string_view name, std::uint64_t hash) const
{
    // Works as a mask only because the size is a power of two.
    const std::size_t mask = m_slots.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    // Goes on from the last place to the first: with 16 places, a start at 15 is followed by 0 and
    // 1. Single entries are never removed, so a free place proves that the name is absent.
    for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
        const Slot& slot = m_slots[place];
        if (slot.entry == 0 || (slot.tag == tag && EqualsFolded(name, m_entries[slot.entry - 1].name)))
            return place;
    }
}

} // namespace Framework::DriverKernel::Data::Loader::Blocked
