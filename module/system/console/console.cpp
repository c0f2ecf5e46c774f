/*
 * Keeps the registered command words, turns typed lines into command messages and stores printed
 * lines for display. Execute hands a line to CompileLine, which splits it, looks its word up in
 * the registry and checks the argument count. A fitting line becomes a message posted to the
 * kernel; otherwise the failure text is printed below the echoed line. The registry reports its
 * own complaints through the console instance, and they are lost while there is none.
 */
#include "module/system/console/console.h"

#include <utility>

#include "module/driverkernel/idriverkernel.h"
#include "module/system/console/commandmsg.h"
#include "module/system/util/util.h"

namespace Framework::System::Support::Console {

namespace {

constexpr const char* kInvalidCommand = "Invalid Command( Not Registered or Unregistered )";
constexpr const char* kUsagePrefix = "   > ";

void PrintOnConsole(const std::string& line)
{
    if (IConsole::ms_pInstance != nullptr)
        IConsole::ms_pInstance->Print(line);
}

// The word, then " [ARGi]" for every argument, the optional ones inside " (" and " )".
std::string BuildUsage(const ConsoleCommandEntry& entry)
{
    std::string usage = entry.name;
    // A word "give" with 1 to 2 arguments yields "give [ARG0] ( [ARG1] )".
    for (std::uint32_t i = 0; i < entry.maximum; ++i) {
        if (i == entry.minimum)
            usage += " (";
        usage += Util::Format(" [ARG%u]", i);
    }
    if (entry.minimum < entry.maximum)
        usage += " )";
    return usage;
}

} // namespace

CConsoleCommandMsg* CompileLine(const std::string& line, std::string& failure)
{
    // Cleared first, because null with an empty failure is how callers recognise a line without
    // tokens.
    failure.clear();
    std::vector<std::string> tokens;
    Util::TokenizeLine(line, tokens);
    if (tokens.empty())
        return nullptr;

    const ConsoleCommandEntry* entry =
        ICommand::ms_pInstance != nullptr ? ICommand::ms_pInstance->Find(tokens.front()) : nullptr;
    if (entry == nullptr) {
        failure = kInvalidCommand;
        return nullptr;
    }
    // The word itself is a token too, so three tokens mean two arguments. Both limits are
    // inclusive.
    const std::size_t count = tokens.size() - 1;
    if (count < entry->minimum || count > entry->maximum) {
        failure = kUsagePrefix + entry->usage;
        return nullptr;
    }
    // The word is moved out before the erase, which leaves just the arguments in the vector.
    std::string word = std::move(tokens.front());
    tokens.erase(tokens.begin());
    return new CConsoleCommandMsg(std::move(word), std::move(tokens), line);
}

} // namespace Framework::System::Support::Console

namespace Framework::System::Support::Console::Command {

// The registry's own Register and Unregister hide those of the singleton base.
Provider::Provider() { Framework::Common::Singleton<ICommand>::Register(this); }

Provider::~Provider() { Framework::Common::Singleton<ICommand>::Unregister(); }

void Provider::Register(const ConsoleCommandEntry& entry)
{
    if (m_mapEntries.count(entry.name) != 0) {
        PrintOnConsole(entry.name + " Already Registered");
        return;
    }
    ConsoleCommandEntry copy = entry;
    // The counts are ordered before the usage is built, since BuildUsage relies on the minimum not
    // exceeding the maximum.
    if (copy.minimum > copy.maximum)
        std::swap(copy.minimum, copy.maximum);
    if (copy.usage.empty())
        copy.usage = BuildUsage(copy);
    // The pair builds its key before its value, so the name is copied before the entry is moved
    // from.
    m_mapEntries.emplace(copy.name, std::move(copy));
}

void Provider::Unregister(const std::string& word)
{
    if (m_mapEntries.erase(word) == 0)
        PrintOnConsole("Not Registered Command : " + word);
}

const ConsoleCommandEntry* Provider::Find(const std::string& word) const
{
    const auto it = m_mapEntries.find(word);
    // Map nodes do not move, so the pointer stays valid while other words come and go, until this
    // word is unregistered.
    return it == m_mapEntries.end() ? nullptr : &it->second;
}

void Provider::FindByPrefix(const std::string& prefix, std::vector<const ConsoleCommandEntry*>& entries) const
{
    // The map orders its words byte by byte, so the words with the prefix follow one another.
    for (auto it = m_mapEntries.lower_bound(prefix); it != m_mapEntries.end(); ++it) {
        // With "give", "go" and "help" registered, the prefix "g" starts the walk at "give" and
        // ends it at "help".
        if (it->first.compare(0, prefix.size(), prefix) != 0)
            break;
        entries.push_back(&it->second);
    }
}

} // namespace Framework::System::Support::Console::Command

namespace Framework::System::Support::Console::Display {

std::uint32_t Provider::GetLineCount() const { return static_cast<std::uint32_t>(m_Lines.size()); }

std::string Provider::GetLine(std::uint32_t index) const
{
    return index < m_Lines.size() ? m_Lines[index] : std::string();
}

void Provider::Print(const std::string& line)
{
    // Trimming comes before the append, so the count never passes 1024: a print at 1024 lines
    // leaves 896 and ends at 897.
    if (m_Lines.size() >= kMaxLines)
        m_Lines.erase(m_Lines.begin(), m_Lines.begin() + kTrimLines);
    m_Lines.push_back(line);
}

} // namespace Framework::System::Support::Console::Display

namespace Framework::System::Support::Console {

Provider::Provider()
    : m_pDisplay(std::make_unique<Display::Provider>()), m_pCommand(std::make_unique<Command::Provider>())
{
    Register(this);
}

Provider::~Provider()
{
    // The instance is cleared first, so nothing can find the console through it while its parts
    // are being deleted.
    Unregister();
    m_pCommand.reset();
    m_pDisplay.reset();
}

void Provider::Execute(const std::string& line)
{
    std::string failure;
    CConsoleCommandMsg* message = CompileLine(line, failure);
    if (message == nullptr && failure.empty())
        return;
    Print("] " + line);
    if (message == nullptr) {
        Print(failure);
        return;
    }
    PostMessageToKernel(message);
}

void Provider::Print(const std::string& line) { m_pDisplay->Print(line); }

} // namespace Framework::System::Support::Console
