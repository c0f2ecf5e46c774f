#pragma once
// The text table: every text the game shows, by text type, category and code. The list file
// "string/list.txt" assigns string files to text types; each string file holds texts by category
// and code.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/common/singleton.h"

namespace Framework::ResManager::Resource::Units {
class Script;
class String;
}

namespace Framework::DriverKernel::Table {

// The text types that the list file names: NORMAL, QUEST, COMMON, TELEPORT, HELPER, SYSTEM,
// MINIHELP.
using TextType = std::int32_t;
// A text's category in the upper 16 bits and its code in the lower 16 bits.
using TextId = std::uint32_t;

class IStringRep : public Framework::Common::Singleton<IStringRep> {
public:
    // The placeholder replacements of GetTextWithReplacements: {from, to}, applied in order.
    using Replacements = std::vector<std::pair<std::string, std::string>>;

    // Gives back every string file held and clears the instance.
    virtual ~IStringRep() = default;
    // The number of codes of the category in the first file of the type that has the category; 0
    // (traced) when the type or the category is absent.
    virtual std::uint16_t GetCount(TextType type, std::uint16_t category) = 0;
    // The texts of the category by code, from the first file of the type that has the category;
    // null (traced) when the type or the category is absent. The map stays valid until the next
    // Reload or the table's end. Default: null.
    virtual const std::map<std::uint16_t, std::string>* GetCategory(TextType type, std::uint16_t category)
    {
        (void)type, (void)category;
        return nullptr;
    }
    // A copy of GetText's text with every pair's from replaced by its to, pair after pair; text
    // put in is not searched again.
    virtual std::string GetTextWithReplacements(TextType type, TextId id, const Replacements& replacements) = 0;
    // The text of the id in the first file of the type that has it; "Type Error" for an absent
    // type and "Category Error" for an absent category or code (both traced). The text stays
    // valid until the next Reload or the table's end.
    virtual const std::string& GetText(TextType type, TextId id) = 0;
    // Gives back the string files, lets the repository drop those nobody else holds, and reads
    // the list again, so that edited string files are read anew.
    virtual void Reload() = 0;
};

// The text of the type, category and code in the program's text table; "" without one.
std::string FindText(TextType type, std::uint16_t category, std::uint16_t code);
// The text of the type and whole key (category in the high half, code in the low) in the program's
// text table; "" without one.
std::string FindText(TextType type, std::uint32_t key);

} // namespace Framework::DriverKernel::Table

namespace Framework::DriverKernel::Table::StringRep {

class StringRepImpl : public IStringRep {
public:
    // Registers the instance and reads the list and its string files.
    StringRepImpl();
    ~StringRepImpl() override;

    std::uint16_t GetCount(TextType type, std::uint16_t category) override;
    const std::map<std::uint16_t, std::string>* GetCategory(TextType type, std::uint16_t category) override;
    std::string GetTextWithReplacements(TextType type, TextId id, const Replacements& replacements) override;
    const std::string& GetText(TextType type, TextId id) override;
    void Reload() override;

private:
    using Files = std::vector<Framework::ResManager::Resource::Units::String*>;

    // Loads the string files named by the list's lines into the type map.
    void LoadList();
    // Gives back every string file held and empties the type map.
    void ReleaseFiles(bool drop);

    std::string m_strTypeError = "Type Error";
    std::string m_strCategoryError = "Category Error";
    std::map<std::string, TextType> m_mapTypeNames;
    std::map<TextType, Files> m_mapTypes;
    Framework::ResManager::Resource::Units::Script* m_pList = nullptr;  // one reference held
};

} // namespace Framework::DriverKernel::Table::StringRep

namespace DriverKernelTable {

// Makes the text table when there is none.
void CreateStringRep();
// Deletes the text table when there is one.
void DestroyStringRep();

} // namespace DriverKernelTable
