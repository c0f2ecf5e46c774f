/*
 * Loads word lists from script files and offers two linear searches over them: a word contained in
 * a text, and a word equal to a name. LoadWords fetches a script, hands its lines to ParseWords
 * and releases it; the CreateName constructors keep the resulting lists and then register
 * themselves. A file that cannot be loaded yields an empty list, so the objects are still made,
 * and searching an empty list matches nothing.
 */
#include "module/gamehandler/fillter.h"

#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/util/util.h"

namespace Framework::GameHandler::Fillter {

std::vector<std::string> ParseWords(const std::vector<std::string>& lines, const std::string& file)
{
    std::vector<std::string> words;
    words.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t comma = line.find(',');
        if (comma == 0) {
            // Its empty word would be found in every text and hide every word after it.
            Util::FormatDebug("Word file %s: line %zu gives no word, skipped", file.c_str(), i + 1);
            continue;
        }
        // The word is the part before the first comma: "abc,1,2" gives "abc", and a line with no
        // comma is taken whole.
        words.push_back(comma == std::string::npos ? line : line.substr(0, comma));
    }
    return words;
}

std::vector<std::string> LoadWords(const std::string& file)
{
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(file);
    if (script == nullptr) {
        Util::FormatDebug("Word file %s cannot be loaded: no words", file.c_str());
        return {};
    }
    std::vector<std::string> words = ParseWords(script->GetLines(), file);
    // The words are copies by now, so nothing refers to the script after this.
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
    return words;
}

std::string FindContainedIn(const std::vector<std::string>& words, std::string_view text)
{
    for (const std::string& word : words) {
        // List order decides among several hits: with "ab" before "abc", the text "xabcx" gives
        // "ab".
        if (text.find(word) != std::string_view::npos)
            return word;
    }
    return {};
}

std::string FindExactIn(const std::vector<std::string>& words, std::string_view name)
{
    for (const std::string& word : words) {
        if (word == name)
            return word;
    }
    return {};
}

CreateName::CreateName() : CreateName(LoadWords(kContainedFile), LoadWords(kExactFile)) {}

CreateName::CreateName(std::vector<std::string> contained, std::vector<std::string> exact)
    : m_Contained(std::move(contained)), m_Exact(std::move(exact))
{
    Register(this);
}

} // namespace Framework::GameHandler::Fillter

namespace Framework::GameHandler::SlangFillter {

CreateName::CreateName() : CreateName(Fillter::LoadWords(Fillter::kSlangFile)) {}

CreateName::CreateName(std::vector<std::string> words) : m_Words(std::move(words)) { Register(this); }

} // namespace Framework::GameHandler::SlangFillter
