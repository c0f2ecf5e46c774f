/*
 * Forwards command registration, removal, prefix completion and line parsing to the one command
 * registry. Without a registry instance the first three do nothing, and Parse treats the word as
 * unregistered. The shorter Register forms go through the full one, and a failed Parse echoes the
 * line and the reason on the kernel's console.
 */
#include "module/system/console/commandfilter.h"

#include <cstdint>

#include "module/driverkernel/idriverkernel.h"
#include "module/system/console/console.h"

using Framework::System::Support::Console::ICommand;

void CCommandFilter::Register(const std::string& word, int minimum, int maximum, const std::string& usage)
{
    if (ICommand::ms_pInstance == nullptr)
        return;
    ConsoleCommandEntry entry;
    entry.name = word;
    // The casts wrap rather than clamp: 256 becomes 0 and -1 becomes 255.
    entry.minimum = static_cast<std::uint8_t>(minimum);
    entry.maximum = static_cast<std::uint8_t>(maximum);
    entry.usage = usage;
    ICommand::ms_pInstance->Register(entry);
}

void CCommandFilter::Register(const std::string& word, int count, const std::string& usage)
{
    Register(word, count, count, usage);
}

void CCommandFilter::Register(const std::string& word, int count) { Register(word, count, count, std::string()); }

void CCommandFilter::Unregister(const std::string& word)
{
    if (ICommand::ms_pInstance != nullptr)
        ICommand::ms_pInstance->Unregister(word);
}

void CCommandFilter::Complete(const std::string& prefix, std::vector<std::string>& words)
{
    // The registry answers an empty prefix with every entry, so that case has to stop here.
    if (prefix.empty() || ICommand::ms_pInstance == nullptr)
        return;
    std::vector<const ConsoleCommandEntry*> entries;
    ICommand::ms_pInstance->FindByPrefix(prefix, entries);
    for (const ConsoleCommandEntry* entry : entries)
        words.push_back(entry->name);
}

CConsoleCommandMsg* CCommandFilter::Parse(const std::string& line)
{
    std::string failure;
    CConsoleCommandMsg* message = Framework::System::Support::Console::CompileLine(line, failure);
    // An empty failure marks a line without tokens, which stays silent.
    if (message == nullptr && !failure.empty() && IDriverKernel::ms_pInstance != nullptr) {
        IDriverKernel::ms_pInstance->PrintConsole("] " + line);
        IDriverKernel::ms_pInstance->PrintConsole(failure);
    }
    return message;
}
