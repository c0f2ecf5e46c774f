#pragma once
// The words of a loader: the texts its tables use for numbers, looked up exactly (case and blanks
// count; a text of 256 or more characters is never found), and the report of a word not found.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "module/system/runtime.h"
#include "module/system/util/util.h"

namespace Framework::Loader {

// Table: a SplayTable of String<256> keys (Framework::Common::Catalogue). The pairs are allocated
// one by one and deleted with the words.
template <typename Table>
class Words {
public:
    using Value = decltype(Table::Pair::m_Value);

    Words() = default;
    Words(const Words&) = delete;
    Words& operator=(const Words&) = delete;

    // Adds the word with its value; a word held already keeps its first value.
    void Add(const char* word, Value value)
    {
        auto* pair = new typename Table::Pair;
        pair->m_Key = word;
        pair->m_Value = value;
        if (m_Words.Insert(pair) != nullptr)
            delete pair;
    }
    // Adds each text with its place in the list as its value.
    template <std::size_t N>
    void AddAll(const char* const (&texts)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            Add(texts[i], static_cast<Value>(i));
    }
    // The value of the word; none for a word not held.
    std::optional<Value> Find(const char* word) const
    {
        typename Table::Pair probe;
        probe.m_Key = word;
        const auto* found = m_Words.Find(&probe);
        if (found == nullptr)
            return std::nullopt;
        return found->m_pData->m_Value;
    }
    std::uint32_t Count() const { return m_Words.Count(); }

private:
    typename Table::Tree m_Words;
};

// The two lines of a cell whose word is not known: the message, then "      -> Row %u Col %u\n".
inline void ReportUnknownWord(const char* message, std::uint32_t row, std::uint32_t column)
{
    ::System::DebugOutput(message);
    ::System::DebugOutput(Util::Format("      -> Row %u Col %u\n", row, column).c_str());
}

} // namespace Framework::Loader
