/*
 * Turns a text type and a packed id into text by searching the string files that a list assigns to
 * each type. The constructor fills the name map before it calls LoadList, which needs the map to
 * translate a line's first field. Each accepted line appends a file to its type's vector, and
 * lookups walk that vector in list order, so the first file with a match wins. The list and the
 * files are held references: ReleaseFiles gives back the files, the destructor also the list.
 */
#include "module/driverkernel/table/stringrep.h"

#include "module/driverkernel/table/heldunit.h"
#include "module/resmanager/resource/units/script.h"
#include "module/resmanager/resource/units/string.h"
#include "module/system/util/util.h"

namespace Framework::DriverKernel::Table::StringRep {

namespace {

using Framework::ResManager::ResourceType;
using Framework::ResManager::Resource::Units::Script;
using Framework::ResManager::Resource::Units::String;

constexpr const char* kListName = "string/list.txt";

constexpr std::pair<const char*, TextType> kTypeNames[] = {
    {"NORMAL", 0}, {"QUEST", 1}, {"COMMON", 2}, {"TELEPORT", 3}, {"HELPER", 4}, {"SYSTEM", 5}, {"MINIHELP", 6},
};

// Id 0x00020005 splits into category 2 and code 5.
std::uint16_t CategoryOf(TextId id) { return static_cast<std::uint16_t>(id >> 16); }
std::uint16_t CodeOf(TextId id) { return static_cast<std::uint16_t>(id & 0xFFFFu); }

} // namespace

StringRepImpl::StringRepImpl()
{
    for (const auto& [name, type] : kTypeNames)
        m_mapTypeNames.emplace(name, type);
    Register(this);
    LoadList();
}

StringRepImpl::~StringRepImpl()
{
    // With false the references are only given back; the repository is not asked to remove the
    // units.
    ReleaseFiles(false);
    ReleaseUnit(m_pList);
    Unregister();
}

void StringRepImpl::LoadList()
{
    // The list is read from disk once; later runs read the lines of the unit held.
    if (m_pList == nullptr)
        m_pList = LoadUnit<Script>(kListName, ResourceType::Script);
    // The type map then stays empty, so GetText answers the type error for every type, and the
    // next Reload tries the list again.
    if (m_pList == nullptr)
        return;
    Script::Cursor& cursor = m_pList->GetCursor();
    std::vector<std::string> fields;
    // The cursor belongs to the held unit, so without the rewind a later run would start where the
    // previous one stopped.
    for (cursor.Rewind(); !cursor.IsEnd(); cursor.Next()) {
        fields.clear();
        Util::Split(cursor.GetLine(), fields, ",");
        if (fields.size() < 2)
            continue;
        // A line "QUEST,a.txt" loads a.txt under type 1; an unknown type name skips the line.
        const auto type = m_mapTypeNames.find(fields[0]);
        if (type == m_mapTypeNames.end())
            continue;
        // The type's entry is made only once a file has loaded, so a type whose files all fail
        // counts as absent.
        if (String* file = LoadUnit<String>(fields[1], ResourceType::String))
            m_mapTypes[type->second].push_back(file);
    }
}

void StringRepImpl::ReleaseFiles(bool drop)
{
    using Framework::ResManager::IResource;
    for (auto& [type, files] : m_mapTypes) {
        for (String* file : files) {
            // The name is copied first because the unit may be gone once its reference is given
            // back, and Remove needs it.
            const std::string name = file->GetStock().strName;
            ReleaseUnit(file);
            if (drop && IResource::IRepository::ms_pInstance != nullptr)
                IResource::IRepository::ms_pInstance->Remove({name, ResourceType::String});
        }
    }
    m_mapTypes.clear();
}

const std::string& StringRepImpl::GetText(TextType type, TextId id)
{
    const std::uint16_t category = CategoryOf(id);
    const std::uint16_t code = CodeOf(id);
    const auto files = m_mapTypes.find(type);
    if (files == m_mapTypes.end()) {
        Util::NullLog(Util::Format(" Invalid Type : %u %u %u", static_cast<unsigned>(type), unsigned{category},
                                   unsigned{code}));
        // The error texts are members because the caller gets a reference that must outlive this
        // call.
        return m_strTypeError;
    }
    for (const String* file : files->second) {
        const auto codes = file->GetCategories().find(category);
        if (codes == file->GetCategories().end())
            continue;
        // A file that has the category but not the code does not end the search; a later file of
        // the type may still supply it.
        const auto text = codes->second.find(code);
        if (text != codes->second.end())
            return text->second;
    }
    Util::NullLog(Util::Format(" Invalid Category or Code: %u %u %u", static_cast<unsigned>(type), unsigned{category},
                               unsigned{code}));
    return m_strCategoryError;
}

std::uint16_t StringRepImpl::GetCount(TextType type, std::uint16_t category)
{
    const std::map<std::uint16_t, std::string>* codes = GetCategory(type, category);
    return codes != nullptr ? static_cast<std::uint16_t>(codes->size()) : 0;
}

const std::map<std::uint16_t, std::string>* StringRepImpl::GetCategory(TextType type, std::uint16_t category)
{
    const auto files = m_mapTypes.find(type);
    if (files == m_mapTypes.end()) {
        Util::NullLog(Util::Format(" Invalid Type : %u", static_cast<unsigned>(type)));
        return nullptr;
    }
    // Unlike GetText, this stops at the first file with the category, so codes that a later file
    // adds to the same category are not in the map.
    for (const String* file : files->second) {
        const auto codes = file->GetCategories().find(category);
        if (codes != file->GetCategories().end())
            return &codes->second;
    }
    Util::NullLog(Util::Format(" Invalid Category : %u", unsigned{category}));
    return nullptr;
}

std::string StringRepImpl::GetTextWithReplacements(TextType type, TextId id, const Replacements& replacements)
{
    std::string text = GetText(type, id);
    // Each pair works on the result of the one before: {"A","B"} then {"B","C"} turns "A" into
    // "C".
    for (const auto& [from, to] : replacements)
        Util::ReplaceAll(text, from, to);
    return text;
}

void StringRepImpl::Reload()
{
    // Passing true lets the repository drop the units, so that LoadList does not simply get the
    // old ones back.
    ReleaseFiles(true);
    LoadList();
}

} // namespace Framework::DriverKernel::Table::StringRep

namespace DriverKernelTable {

namespace Table = Framework::DriverKernel::Table;

void CreateStringRep() { Table::CreateIfAbsent<Table::IStringRep, Table::StringRep::StringRepImpl>(); }
void DestroyStringRep() { Table::DestroyIfPresent<Table::IStringRep>(); }

} // namespace DriverKernelTable

namespace Framework::DriverKernel::Table {

std::string FindText(TextType type, std::uint16_t category, std::uint16_t code)
{
    // The category is widened before the shift, since a 16-bit value would be promoted to a signed
    // int; category 2 with code 5 gives 0x00020005.
    return FindText(type, static_cast<std::uint32_t>(category) << 16 | code);
}

std::string FindText(TextType type, std::uint32_t key)
{
    // Empty text means there is no table; a table that lacks the text answers its error text
    // instead.
    return IStringRep::ms_pInstance != nullptr ? IStringRep::ms_pInstance->GetText(type, key) : std::string();
}

} // namespace Framework::DriverKernel::Table
