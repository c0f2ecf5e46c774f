/*
 * Reads texts grouped in categories, where a block in braces follows a line that gives its code.
 * Load finds the opening "<cate>" line and its number, then hands each line to ReadCategoryLine
 * until that reports the closing tag, and only then stores the category. A category still open
 * when the text ends is therefore not stored.
 */
#include "module/resmanager/resource/units/string.h"

#include <vector>

#include "module/driverkernel/data/text2.h"
#include "module/system/util/util.h"

namespace Framework::ResManager::Resource::Units {

namespace {

// Only the low 16 bits are kept, so 65537 becomes 1.
std::uint16_t NumberOf(const std::string& token) { return static_cast<std::uint16_t>(Util::ToInt(token)); }

// A category being read: its number, its texts, the current code and the text being collected.
struct OpenCategory {
    std::uint16_t number = 0;
    String::Codes codes;
    std::uint16_t code = 0;
    std::string text;
};

// Takes one line of an open category; true when the line closed it.
bool ReadCategoryLine(const std::string& line, const std::vector<std::string>& tokens, OpenCategory& category)
{
    if (tokens.empty()) {
        // An empty line inside a text still counts as a line break, which is written as a
        // backslash.
        category.text += '\\';
        return false;
    }
    const std::string& word = tokens.front();
    if (word == "</cate>")
        return true;
    if (word == "#" || word == "<cate>")
        return false;
    if (word == "code") {
        if (tokens.size() >= 2)
            category.code = NumberOf(tokens[1]);
    } else if (word == "{") {
        // Drops whatever was collected before the brace, including the previous text.
        category.text.clear();
    } else if (word == "}") {
        const std::string& text = category.text;
        // Each line added a backslash, so the last one is cut: "Hello" and "World" are collected
        // as "Hello\World\" and stored as "Hello\World". A repeated code keeps its first text.
        category.codes.emplace(category.code, text.empty() ? text : text.substr(0, text.size() - 1));
    } else {
        // The raw line is added, not its tokens, so its own spacing stays.
        category.text += line;
        category.text += '\\';
    }
    return false;
}

} // namespace

bool String::Load(std::unique_ptr<Framework::DriverKernel::IData>& data)
{
    if (!IsDataOf(data, Framework::DriverKernel::DataTypeId::Text2))
        return false;
    const std::string& name = GetStock().strName;
    Util::NullLog(name + " Loading.....");
    std::unique_ptr<OpenCategory> category;
    std::vector<std::string> tokens;
    for (const std::string& line : static_cast<const Framework::DriverKernel::Data::Text2&>(*data).GetLines()) {
        Util::TokenizeLine(line, tokens);
        // A null category means that reading is between categories, where other lines are skipped.
        if (category == nullptr) {
            if (tokens.size() >= 2 && tokens[0] == "<cate>") {
                category = std::make_unique<OpenCategory>();
                category->number = NumberOf(tokens[1]);
            }
            continue;
        }
        if (!ReadCategoryLine(line, tokens, *category))
            continue;
        // The first category of a number stays; a later one with the same number is logged and
        // dropped.
        if (!m_Categories.emplace(category->number, std::move(category->codes)).second)
            Util::NullLog(Util::Format("이미존재하는 Cate Value(%u)", static_cast<unsigned>(category->number)));
        category.reset();
    }
    Util::NullLog(name + " Loading End!!");
    MarkLoaded(*data);
    data.reset();
    return true;
}

} // namespace Framework::ResManager::Resource::Units
