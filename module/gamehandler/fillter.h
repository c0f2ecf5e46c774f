#pragma once
// The word filters: the name filter (words a new character name may not contain, and names that
// are forbidden as a whole) and the slang filter (words masked in chat). Each reads its word files
// when it is made and only finds words; the callers decide what to do with them.
//
// Word file: the non-empty lines of a UTF-8 text, each giving one word, the text before its first
// ',' (the whole line without one). Words keep their case and are compared byte for byte. A line
// that begins with ',' gives no word and is reported: its empty word would be found in every text.

#include <string>
#include <string_view>
#include <vector>

#include "framework/common/singleton.h"

namespace Framework::GameHandler {

class IFillter {
public:
    class ICreateName;
};

// The name filter, made with the other game handlers.
class IFillter::ICreateName : public Framework::Common::Singleton<IFillter::ICreateName> {
public:
    virtual ~ICreateName() = default;
    // The first word of the contained-word list, in file order, found anywhere in the text; ""
    // when none is.
    virtual std::string FindContained(const std::string& text) const = 0;
    // The first word of the whole-name list equal to the name (same bytes); "" when none is.
    virtual std::string FindExact(const std::string& name) const = 0;
};

class ISlangFillter {
public:
    class ICreateName;
};

// The slang filter, made with the other game handlers.
class ISlangFillter::ICreateName : public Framework::Common::Singleton<ISlangFillter::ICreateName> {
public:
    virtual ~ICreateName() = default;
    // The first word of the slang list, in file order, found anywhere in the text; "" when none is.
    virtual std::string FindContained(const std::string& text) const = 0;
};

} // namespace Framework::GameHandler

namespace Framework::GameHandler::Fillter {

// The word files.
inline constexpr const char* kContainedFile = "filltering.txt";
inline constexpr const char* kExactFile = "wordfillter.txt";
inline constexpr const char* kSlangFile = "slangfillter.txt";

// The words of a word file's lines, in order; every line that begins with ',' is reported under
// the file's name and skipped.
std::vector<std::string> ParseWords(const std::vector<std::string>& lines, const std::string& file);
// The words of the word file read through the resource repository (released after reading); an
// empty list, reported, when the file cannot be loaded.
std::vector<std::string> LoadWords(const std::string& file);
// The first word of the list found in the text as a byte substring; "" when none is.
std::string FindContainedIn(const std::vector<std::string>& words, std::string_view text);
// The first word of the list equal to the name; "" when none is.
std::string FindExactIn(const std::vector<std::string>& words, std::string_view name);

// Reads "filltering.txt", then "wordfillter.txt"; registers the instance.
class CreateName final : public IFillter::ICreateName {
public:
    CreateName();
    // Given lists, for callers that read the files themselves.
    CreateName(std::vector<std::string> contained, std::vector<std::string> exact);
    ~CreateName() override { Unregister(); }
    CreateName(const CreateName&) = delete;
    CreateName& operator=(const CreateName&) = delete;

    std::string FindContained(const std::string& text) const override { return FindContainedIn(m_Contained, text); }
    std::string FindExact(const std::string& name) const override { return FindExactIn(m_Exact, name); }

private:
    std::vector<std::string> m_Contained;
    std::vector<std::string> m_Exact;
};

} // namespace Framework::GameHandler::Fillter

namespace Framework::GameHandler::SlangFillter {

// Reads "slangfillter.txt"; registers the instance.
class CreateName final : public ISlangFillter::ICreateName {
public:
    CreateName();
    explicit CreateName(std::vector<std::string> words);
    ~CreateName() override { Unregister(); }
    CreateName(const CreateName&) = delete;
    CreateName& operator=(const CreateName&) = delete;

    std::string FindContained(const std::string& text) const override { return Fillter::FindContainedIn(m_Words, text); }

private:
    std::vector<std::string> m_Words;
};

} // namespace Framework::GameHandler::SlangFillter
