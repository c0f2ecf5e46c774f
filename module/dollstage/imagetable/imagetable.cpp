/*
 * Turns image names into numeric ids and keeps a table of atlas rectangles under id and index,
 * with textures loaded on demand. The name table must be registered before the image table is
 * built, since reading the lines enters each image name there. Callers pair Acquire with Release;
 * the count in each entry decides when its texture is loaded and given back.
 */
#include "module/dollstage/imagetable/imagetable.h"

#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::ImageTable {

namespace {

constexpr std::size_t kFieldCount = 11;

} // namespace

ImageString::ImageString()
{
    // Entered while the counter is still 0, so the empty name takes id 0 and the first real name
    // gets 1. FindId also answers 0 for unknown names, which makes them look like the empty one.
    GetOrAddId("");
    Register(this);
}

ImageString::~ImageString() { Unregister(); }

std::uint32_t ImageString::GetOrAddId(const std::string& name)
{
    // emplace leaves an existing name untouched and returns its entry, and the counter moves only
    // on a real insert. Entering "a", "b", "a" after the empty name gives 1, 2, 1.
    const auto [at, added] = m_Ids.emplace(name, m_dwNext);
    if (added)
        ++m_dwNext;
    return at->second;
}

std::uint32_t ImageString::FindId(const std::string& name) const
{
    const auto found = m_Ids.find(name);
    return found != m_Ids.end() ? found->second : 0;
}

Provider::Provider()
{
    using Framework::ResManager::IResource;
    std::vector<std::string> lines;
    if (Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(kImageTableFile)) {
        // The lines are copied out before the script is released and its key removed.
        lines = script->GetLines();
        IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
        repository->Release(script);
        repository->Remove(Framework::ResManager::ResourceKey{kImageTableFile, Framework::ResManager::ResourceType::Script});
    }
    if (lines.empty())
        Util::FormatDebug("Empty File");
    ReadLines(lines);
    Register(this);
}

Provider::~Provider()
{
    Unregister();
    auto* repository = Framework::ResManager::IResource::IRepository::ms_pInstance;
    // One release per entry is enough whatever its count, because Acquire loads the texture once
    // for all its holders.
    for (auto& [key, entry] : m_Entries)
        if (entry.texture != nullptr && repository != nullptr)
            repository->Release(entry.texture);
    m_Entries.clear();
}

void Provider::ReadLines(const std::vector<std::string>& lines)
{
    IImageString* names = IImageString::ms_pInstance;
    if (names == nullptr)
        return;
    std::vector<std::string> fields;
    for (const std::string& line : lines) {
        fields.clear();
        Util::Split(line, fields, ",");
        // Extra fields beyond the eleventh are accepted and ignored.
        if (fields.size() < kFieldCount) {
            Util::FormatDebug("Image table line without its %zu fields: %s", kFieldCount, line.c_str());
            continue;
        }
        const Key key{names->GetOrAddId(fields[0]), static_cast<std::uint32_t>(Util::ToInt(fields[1]))};
        Entry& entry = m_Entries[key];
        entry.textureName = fields[2];
        entry.rect.left = Util::ToInt(fields[3]);
        entry.rect.top = Util::ToInt(fields[4]);
        // The file gives width and height, stored here as right and bottom edges: left 10 and
        // width 32 make right 42. Adding as unsigned lets extreme values wrap instead of
        // overflowing a signed integer.
        entry.rect.right = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.rect.left) + static_cast<std::uint32_t>(Util::ToInt(fields[5])));
        entry.rect.bottom = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.rect.top) + static_cast<std::uint32_t>(Util::ToInt(fields[6])));
        entry.division = {Util::ToInt(fields[7]), Util::ToInt(fields[8]), Util::ToInt(fields[9]), Util::ToInt(fields[10])};
        entry.divided = entry.division != Rect{};
        entry.acquired = 0;
    }
}

const IImageTable::Entry* Provider::Acquire(const Key& key)
{
    const auto found = m_Entries.find(key);
    if (found == m_Entries.end())
        return nullptr;
    Entry& entry = found->second;
    if (entry.acquired == 0 && entry.texture == nullptr) {
        if (auto* repository = Framework::ResManager::IResource::IRepository::ms_pInstance)
            entry.texture = repository->Load(Framework::ResManager::ResourceKey{entry.textureName, Framework::ResManager::ResourceType::Texture});
    }
    ++entry.acquired;
    // The pointer stays valid while the table lives: map nodes do not move when others are added,
    // and entries are erased only in the destructor.
    return &entry;
}

void Provider::Release(const Key& key)
{
    const auto found = m_Entries.find(key);
    if (found == m_Entries.end() || found->second.texture == nullptr)
        return;
    Entry& entry = found->second;
    if (entry.acquired > 0)
        --entry.acquired;
    // With two holders the first release only lowers the count to 1; the second gives the texture
    // back and clears the pointer, so a later Acquire loads it again.
    if (entry.acquired == 0) {
        if (auto* repository = Framework::ResManager::IResource::IRepository::ms_pInstance)
            repository->Release(entry.texture);
        entry.texture = nullptr;
    }
}

IImageTable::Rect Provider::GetRect(const Key& key) const
{
    const auto found = m_Entries.find(key);
    // Reads the rectangle without loading the texture or touching the count.
    return found != m_Entries.end() ? found->second.rect : Rect{};
}

} // namespace Framework::DollStage::ImageTable
