#pragma once
// Writes a pack: the index "data/data.hd" and the contents
// "data/data.pak" under a root folder, in the layout the loader reads (a 400-byte preamble, the
// header value, the entry count, the count of the second list and its 12-byte records, then the
// entries {name length, name, 64-bit offset, 32-bit size, 64-bit third value}, little-endian).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class PackWriter {
public:
    struct Entry {
        std::string name;
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
    };

    // Appends the contents of a file to the contents file and lists it under the name.
    void Add(const std::string& name, const std::string& contents)
    {
        m_entries.push_back({name, m_contents.size(), static_cast<std::uint32_t>(contents.size())});
        m_contents += contents;
    }
    // Lists an entry as given, whatever the contents hold.
    void AddEntry(const std::string& name, std::uint64_t offset, std::uint32_t size)
    {
        m_entries.push_back({name, offset, size});
    }
    // Pads the contents file with '-' up to the offset.
    void PadTo(std::uint64_t offset)
    {
        if (m_contents.size() < offset)
            m_contents.append(static_cast<std::size_t>(offset - m_contents.size()), '-');
    }
    void SetSecondListCount(std::uint32_t count) { m_listCount = count; }
    std::uint64_t ContentsSize() const { return m_contents.size(); }

    // The index file's bytes.
    std::string Index() const
    {
        std::string index(400, 'P');
        Append64(index, 0x0123456789ABCDEFull);
        Append32(index, static_cast<std::uint32_t>(m_entries.size()));
        Append32(index, m_listCount);
        for (std::uint32_t i = 0; i < m_listCount; ++i) {
            Append32(index, i);
            Append64(index, i * 3ull);
        }
        for (const Entry& entry : m_entries) {
            Append32(index, static_cast<std::uint32_t>(entry.name.size()));
            index += entry.name;
            Append64(index, entry.offset);
            Append32(index, entry.size);
            Append64(index, 7);
        }
        return index;
    }
    const std::string& Contents() const { return m_contents; }

    // Writes root/data/data.hd (the given index bytes, or Index()) and root/data/data.pak.
    void Write(const std::string& root) const { Write(root, Index()); }
    void Write(const std::string& root, const std::string& index) const
    {
        std::filesystem::create_directories(root + "/data");
        std::ofstream(root + "/data/data.hd", std::ios::binary | std::ios::trunc) << index;
        std::ofstream(root + "/data/data.pak", std::ios::binary | std::ios::trunc) << m_contents;
    }

    static void Append32(std::string& bytes, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    static void Append64(std::string& bytes, std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }

private:
    std::vector<Entry> m_entries;
    std::string m_contents;
    std::uint32_t m_listCount = 0;
};
