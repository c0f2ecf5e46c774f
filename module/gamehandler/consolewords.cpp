/*
 * Ties a set of console words to the lifetime of one object and picks the console messages that
 * use them. Both ends look the registry up afresh and do nothing when there is none.
 */
#include "module/gamehandler/consolewords.h"

#include <algorithm>
#include <utility>

#include "module/driverkernel/idriverkernel.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"

namespace Framework::GameHandler::Common {

namespace {

ICommandFilter* CommandRegistry()
{
    return IDriverKernel::ms_pInstance != nullptr ? IDriverKernel::ms_pInstance->GetCommandFilter() : nullptr;
}

} // namespace

// Word holds plain pointers, so the texts must outlive this object; string literals do.
ConsoleWords::ConsoleWords(std::vector<Word> words) : m_Words(std::move(words))
{
    if (ICommandFilter* registry = CommandRegistry()) {
        for (const Word& word : m_Words) {
            // A maximum of 0 is a real limit; only a negative one selects the exact count.
            if (word.maximum >= 0)
                registry->Register(word.word, word.count, word.maximum, word.usage);
            else
                registry->Register(word.word, word.count, word.usage);
        }
    }
}

ConsoleWords::~ConsoleWords()
{
    if (ICommandFilter* registry = CommandRegistry()) {
        for (const Word& word : m_Words)
            registry->Unregister(word.word);
    }
}

const CConsoleCommandMsg* ConsoleWords::Match(const Framework::System::IMessage* message) const
{
    if (message == nullptr || message->GetType() != CConsoleCommandMsg::kType)
        return nullptr;
    const auto* command = static_cast<const CConsoleCommandMsg*>(message);
    const bool known = std::any_of(m_Words.begin(), m_Words.end(), [&](const Word& word) { return command->word == word.word; });
    // Points into the message itself, so it is valid only as long as the message.
    return known ? command : nullptr;
}

} // namespace Framework::GameHandler::Common
