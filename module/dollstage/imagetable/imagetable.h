#pragma once
// The image table read from "UI\Com\ImageTable.txt" and the image-name table.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "module/dollstage/imagetable.h"

namespace Framework::DollStage::ImageTable {

// The image table's file.
inline constexpr const char* kImageTableFile = "UI\\Com\\ImageTable.txt";

class ImageString final : public IImageTable::IImageString {
public:
    // Enters the empty name as id 0, then becomes the instance.
    ImageString();
    ~ImageString() override;
    std::uint32_t GetOrAddId(const std::string& name) override;
    std::uint32_t FindId(const std::string& name) const override;

private:
    std::unordered_map<std::string, std::uint32_t> m_Ids;
    std::uint32_t m_dwNext = 0;
};

class Provider final : public IImageTable {
public:
    // Reads the file (its names entered in the image-name table, which must exist), then becomes
    // the instance. A missing or empty file prints "Empty File" and leaves the table empty.
    Provider();
    // Clears the instance and releases every texture still held.
    ~Provider() override;

    const Entry* Acquire(const Key& key) override;
    void Release(const Key& key) override;
    Rect GetRect(const Key& key) const override;

private:
    // Enters the lines: each split at every comma into eleven fields (name, index, texture,
    // left, top, width, height, four division widths); a later line with the same name and
    // index replaces an earlier one; a line with fewer fields is skipped with a report.
    void ReadLines(const std::vector<std::string>& lines);

    std::map<Key, Entry> m_Entries;
};

} // namespace Framework::DollStage::ImageTable
