#pragma once
// A parsed console line, posted to the main loop and offered to the handlers until the owner of
// its word takes it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "module/system/message/message.h"

class CConsoleCommandMsg final : public Framework::System::Message::Pooled<CConsoleCommandMsg, 0x70004> {
public:
    CConsoleCommandMsg(std::string commandWord, std::vector<std::string> arguments, std::string wholeLine)
        : word(std::move(commandWord)), args(std::move(arguments)), line(std::move(wholeLine))
    {
    }

    // The number of arguments.
    std::uint32_t GetArgCount() const { return static_cast<std::uint32_t>(args.size()); }
    // A copy of the argument; the empty text for an index not below the count.
    std::string GetArg(std::uint32_t index) const { return index < args.size() ? args[index] : std::string(); }

    std::int32_t m_nSender = -1;    // the poster's own number; -1 from the console
    std::string word;               // the first token of the line
    std::vector<std::string> args;  // every token after the first, in order
    std::string line;               // the whole line as it was given
};
