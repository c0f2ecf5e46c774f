#pragma once
// What the "/gm" and "/dev" chat commands share: a typed line whose first token is the command's
// prefix (in any letter case) is taken; the next token (lower-cased) picks a word of the command
// and the rest are its arguments. A line without a word, an unknown word or a word that refuses its
// arguments prints help as system chat lines.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/gamehandler/chat.h"

namespace Framework::GameHandler::Chat::Command {

class Prefixed : public IChat::IUIHandler::ICommand {
public:
    using Arguments = std::vector<std::string>;
    // Word to usage text, in byte-wise word order.
    using Help = std::map<std::string, std::string>;

    // The prefix in lower case and the help table.
    Prefixed(std::string prefix, Help help) : m_strPrefix(std::move(prefix)), m_Help(std::move(help)) {}

    // Tokenizes the line (quotes group, "//" ends it): false when there is no token or the first
    // is not the prefix; else runs the word or prints help, and takes the line.
    bool OnChat(const IChat::Line& line) final;

protected:
    // Runs the word (lower case): false when the word is unknown or refuses the arguments, which
    // prints the word's usage (the whole help for an unknown word) and sends nothing.
    virtual bool Run(const std::string& word, const Arguments& arguments) = 0;

private:
    // One system line per help entry, in word order.
    void PrintHelp() const;

    std::string m_strPrefix;
    Help m_Help;
};

// A chat command registered with the chat while it lives: added to the chat's commands when made,
// removed from them and deleted when destroyed.
class Registration {
public:
    explicit Registration(std::unique_ptr<Prefixed> command);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    std::unique_ptr<Prefixed> m_pCommand;
};

} // namespace Framework::GameHandler::Chat::Command
