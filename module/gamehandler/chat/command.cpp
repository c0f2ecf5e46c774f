/*
 * Splits a typed line into prefix, word and arguments, runs the word through the derived command's
 * Run, and answers a failure with help lines. Registration ties such a command's lifetime to its
 * place in the chat's command list.
 */
#include "module/gamehandler/chat/command.h"

#include "module/system/util/util.h"

namespace Framework::GameHandler::Chat::Command {

bool Prefixed::OnChat(const IChat::Line& line)
{
    Arguments tokens;
    Util::TokenizeLine(line.text, tokens);
    if (tokens.empty() || Util::ToLower(tokens.front()) != m_strPrefix)
        return false;
    if (tokens.size() == 1) {
        PrintHelp();
        return true;
    }
    const std::string word = Util::ToLower(tokens[1]);
    // At least two tokens are left here, so the start is valid; with exactly two the arguments are
    // empty.
    const Arguments arguments(tokens.begin() + 2, tokens.end());
    if (!Run(word, arguments)) {
        const auto found = m_Help.find(word);
        if (found == m_Help.end())
            PrintHelp();
        else if (IChat::IUIHandler::ms_pInstance != nullptr)
            IChat::IUIHandler::ms_pInstance->AddLine(IChat::kSystemLine, found->second);
    }
    return true;
}

void Prefixed::PrintHelp() const
{
    if (IChat::IUIHandler::ms_pInstance == nullptr)
        return;
    for (const auto& [word, usage] : m_Help)
        IChat::IUIHandler::ms_pInstance->AddLine(IChat::kSystemLine, usage);
}

Registration::Registration(std::unique_ptr<Prefixed> command) : m_pCommand(std::move(command))
{
    if (IChat::IUIHandler::ms_pInstance != nullptr)
        IChat::IUIHandler::ms_pInstance->AddCommand(m_pCommand.get());
}

Registration::~Registration()
{
    // The chat holds only a raw pointer, so it must drop it here, before the member that owns the
    // command is destroyed after this body.
    if (IChat::IUIHandler::ms_pInstance != nullptr)
        IChat::IUIHandler::ms_pInstance->RemoveCommand(m_pCommand.get());
}

} // namespace Framework::GameHandler::Chat::Command
