#pragma once
// The developer console: the one registry of command words with their argument counts and usage
// texts, the display of printed lines that the console window shows, and the console itself, which
// turns a typed line into a command message for the owner of its word.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/common/singleton.h"

class CConsoleCommandMsg;

// One registered command word.
struct ConsoleCommandEntry {
    std::string name;          // the command word, compared byte for byte
    std::uint8_t minimum = 0;  // the least number of arguments
    std::uint8_t maximum = 0;  // the greatest number of arguments
    std::string usage;         // printed when the argument count does not fit
};

namespace Framework::System::Support::Console {

// The registry of command words.
class ICommand : public Framework::Common::Singleton<ICommand> {
public:
    // Deletes every entry.
    virtual ~ICommand() = default;
    // Adds a copy of the entry with its counts in order (the smaller one as the minimum) and, when
    // its usage is empty, a usage built from the word and the counts. A word that is registered
    // already keeps its entry, and the console prints the word followed by " Already Registered".
    virtual void Register(const ConsoleCommandEntry& entry) = 0;
    // Deletes the word's entry; for an unknown word the console prints "Not Registered Command : "
    // followed by the word.
    virtual void Unregister(const std::string& word) = 0;
    // The word's entry, owned by the registry; null when the word is not registered.
    virtual const ConsoleCommandEntry* Find(const std::string& word) const = 0;
    // Appends every entry whose word begins with the prefix, in ascending byte order of the words;
    // the list is not emptied first. The empty prefix gives every entry.
    virtual void FindByPrefix(const std::string& prefix, std::vector<const ConsoleCommandEntry*>& entries) const = 0;
};

// The printed lines, oldest first.
class IDisplay {
public:
    virtual ~IDisplay() = default;
    virtual std::uint32_t GetLineCount() const = 0;
    // A copy of the line; the empty text for an index not below the count.
    virtual std::string GetLine(std::uint32_t index) const = 0;
    // Appends the line; at 1024 lines or more the oldest 128 go first.
    virtual void Print(const std::string& line) = 0;
};

// Splits the line (white space separates, quotes group, "//" ends it) and checks its word and
// argument count against the registry. Returns a new command message, owned by the caller, when
// both fit; otherwise null, with the line to print in failure ("Invalid Command( Not Registered or
// Unregistered )", or "   > " followed by the usage). A line without tokens leaves failure empty.
CConsoleCommandMsg* CompileLine(const std::string& line, std::string& failure);

} // namespace Framework::System::Support::Console

namespace Framework::System::Support {

class IConsole : public Framework::Common::Singleton<IConsole> {
public:
    // Deletes the registry and the display.
    virtual ~IConsole() = default;
    // Runs one typed line: a line without tokens does nothing; otherwise "] " and the line are
    // printed, then either the failure line or nothing, and a fitting command is posted through the
    // kernel as a CConsoleCommandMsg.
    virtual void Execute(const std::string& line) = 0;
    // Appends one line to the display.
    virtual void Print(const std::string& line) = 0;
    // The display, owned by the console.
    virtual Console::IDisplay* GetDisplay() = 0;
};

} // namespace Framework::System::Support

namespace Framework::System::Support::Console::Command {

class Provider final : public ICommand {
public:
    // Registers the instance.
    Provider();
    ~Provider() override;

    void Register(const ConsoleCommandEntry& entry) override;
    void Unregister(const std::string& word) override;
    const ConsoleCommandEntry* Find(const std::string& word) const override;
    void FindByPrefix(const std::string& prefix, std::vector<const ConsoleCommandEntry*>& entries) const override;

private:
    std::map<std::string, ConsoleCommandEntry> m_mapEntries;
};

} // namespace Framework::System::Support::Console::Command

namespace Framework::System::Support::Console::Display {

class Provider final : public IDisplay {
public:
    // The line count that makes the next print trim, and the number of lines trimmed.
    static constexpr std::uint32_t kMaxLines = 1024;
    static constexpr std::uint32_t kTrimLines = 128;

    std::uint32_t GetLineCount() const override;
    std::string GetLine(std::uint32_t index) const override;
    void Print(const std::string& line) override;

private:
    std::deque<std::string> m_Lines;
};

} // namespace Framework::System::Support::Console::Display

namespace Framework::System::Support::Console {

class Provider : public IConsole {
public:
    // Creates the display and the registry (which registers itself) and registers the instance.
    Provider();
    // Clears the instance and deletes the registry (clearing its instance), then the display.
    ~Provider() override;

    void Execute(const std::string& line) override;
    void Print(const std::string& line) override;
    IDisplay* GetDisplay() override { return m_pDisplay.get(); }

private:
    std::unique_ptr<Display::Provider> m_pDisplay;
    std::unique_ptr<Command::Provider> m_pCommand;
};

} // namespace Framework::System::Support::Console
