/*
 * Turns a text of nested type tags into pairs of type and name and loads them through the
 * repository. Load works through all the entries at once, while Begin queues them and keeps the
 * text, so that each later LoadNext loads one. Both ways end in LoadEntry, which fills the map of
 * held units that Unload gives back. While its entries load, Load keeps the list's name in a set
 * shared by all lists, and LoadEntry checks that set before it loads a nested list.
 */
#include "module/resmanager/resource/units/preload.h"

#include <algorithm>
#include <set>

#include "module/driverkernel/data/text2.h"
#include "module/resmanager/resmanager.h"
#include "module/resmanager/resource/units/helper/subresource.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units {

namespace {

using Framework::DriverKernel::DataTypeId;
using Framework::DriverKernel::Data::Text2;

// The lists being loaded synchronously, by name: a list that names itself, directly or through
// others, is not loaded again inside its own load.
std::set<std::string>& ListsInLoad()
{
    static std::set<std::string> names;
    return names;
}

// The word must match exactly, case included. Type 0 stands for an unknown word, and ReadList
// relies on that value.
ResourceType TypeNamed(const std::string& name)
{
    static constexpr std::pair<const char*, ResourceType> kTags[] = {
        {"texture", ResourceType::Texture}, {"mesh", ResourceType::Mesh}, {"anim", ResourceType::BoneAnimation},
        {"tpack", ResourceType::TexturePack}, {"skel", ResourceType::Bone}, {"pre", ResourceType::PreLoad},
    };
    for (const auto& [tag, type] : kTags) {
        if (name == tag)
            return type;
    }
    return ResourceType{0};
}

bool IsOpeningTag(const std::string& token)
{
    return token.size() > 2 && token[0] == '<' && token[1] != '/' && token.back() == '>';
}

bool IsClosingTag(const std::string& token)
{
    return token.size() > 2 && token.compare(0, 2, "</") == 0 && token.back() == '>';
}

} // namespace

PreLoad::~PreLoad()
{
    if (GetStock().bReleased == 0) {
        Unload();
        Util::NullLog("<<<<<<<<<<<<<<<<<<< Preload data Released : " + GetStock().strName + " ");
    }
}

std::vector<PreLoad::Entry> PreLoad::ReadList(const Text2& text)
{
    std::vector<Entry> entries;
    std::vector<ResourceType> stack;
    std::vector<std::string> tokens;
    for (const std::string& line : text.GetLines()) {
        Util::TokenizeLine(line, tokens);
        if (tokens.empty())
            continue;
        const std::string& token = tokens.front();
        if (IsOpeningTag(token)) {
            // Cuts off the brackets: "<mesh>" has 6 characters, and the 4 from index 1 are "mesh".
            const ResourceType type = TypeNamed(token.substr(1, token.size() - 2));
            if (type == ResourceType{0})
                Util::NullLog("Invalid Type Name " + token);
            // An unknown type is pushed too, so that its closing tag has something to pop and the
            // names under it are dropped instead of going to the outer tag.
            stack.push_back(type);
        } else if (IsClosingTag(token)) {
            if (stack.empty()) {
                Util::NullLog("<<<<<<<<<<<<<<<<<<<<<<<<<<<<< No Data Type to Pop");
                continue;
            }
            // The innermost tag is popped even when the closing tag names another type; the wrong
            // pair is logged and reading goes on one level up.
            const ResourceType popped = stack.back();
            stack.pop_back();
            if (popped != TypeNamed(token.substr(2, token.size() - 3)))
                Util::NullLog("<<<<<<<<<<<<<<<<<<<<<<<<<<<<< Invalid Pre Load Pop Type");
        } else if (stack.empty()) {
            Util::NullLog("<<<<<<<<<<<<<<<<<<<<<<<<<<<<< No Data Type to Get");
        } else if (stack.back() != ResourceType{0}) {
            entries.push_back({stack.back(), token});
        }
    }
    return entries;
}

void PreLoad::LoadEntry(const Entry& entry)
{
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    if (repository == nullptr)
        return;
    if (entry.type == ResourceType::PreLoad && ListsInLoad().count(NormalizeName(entry.name)) != 0) {
        Util::NullLog("<<<<<<<<<<<<<<<<<<<<<<<<<<<<< Pre Load names itself : " + entry.name);
        return;
    }
    IResource* unit = repository->Load({entry.name, entry.type});
    if (unit != nullptr)
        m_mapHeld.emplace(static_cast<std::uint32_t>(entry.type), unit);  // the first of a type stays
}

bool PreLoad::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    if (!IsDataOf(data, DataTypeId::Text2))
        return false;
    const std::vector<Entry> entries = ReadList(static_cast<const Text2&>(*data));
    const std::string& name = GetStock().strName;
    // False when an outer Load of the same list has already entered the name; the inner call then
    // leaves it for the outer one to erase.
    const bool outermost = ListsInLoad().insert(name).second;
    for (const Entry& entry : entries)
        LoadEntry(entry);
    if (outermost)
        ListsInLoad().erase(name);
    MarkLoaded(*data);
    data.reset();
    return true;
}

bool PreLoad::Begin(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    if (!IsDataOf(data, DataTypeId::Text2))
        return false;
    const std::vector<Entry> entries = ReadList(static_cast<const Text2&>(*data));
    m_listPending.assign(entries.begin(), entries.end());
    // The size is read first, because the move below leaves data null.
    GetStock().dwSize = data->GetSize();
    GetStock().pData = std::move(data);
    return true;
}

bool PreLoad::LoadNext()
{
    if (m_listPending.empty())
        return false;
    // Copied because the pop destroys the front element. Popping before the load also means that
    // an entry that fails is not tried again.
    const Entry entry = m_listPending.front();
    m_listPending.pop_front();
    LoadEntry(entry);
    return true;
}

void PreLoad::Unload()
{
    for (auto& [type, unit] : m_mapHeld)
        Helper::GiveBack(unit);
    m_mapHeld.clear();
    // Tells the destructor that the units have already been given back.
    GetStock().bReleased = 1;
}

IResource* PreLoad::GetHeld(ResourceType type) const
{
    const auto entry = m_mapHeld.find(static_cast<std::uint32_t>(type));
    return entry != m_mapHeld.end() ? entry->second : nullptr;
}

} // namespace Framework::ResManager::Resource::Units
