#pragma once
// The console words of one game-handler feature: registered with the kernel's console registry while
// the holder lives, and the test whether a message is one of them.

#include <string>
#include <vector>

namespace Framework::System {
class IMessage;
}
class CConsoleCommandMsg;

namespace Framework::GameHandler::Common {

class ConsoleWords {
public:
    struct Word {
        Word(const char* text, int arguments, const char* help, int most = -1)
            : word(text), count(arguments), usage(help), maximum(most)
        {
        }

        const char* word;
        int count;          // the fewest arguments
        const char* usage;
        int maximum;        // the most arguments; -1: exactly count
    };

    // Registers each word for its count of arguments (count to maximum when a maximum is given);
    // nothing without a registry.
    explicit ConsoleWords(std::vector<Word> words);
    // Unregisters them.
    ~ConsoleWords();
    ConsoleWords(const ConsoleWords&) = delete;
    ConsoleWords& operator=(const ConsoleWords&) = delete;

    // The console command of the message when it is one of the words, else null.
    const CConsoleCommandMsg* Match(const Framework::System::IMessage* message) const;

private:
    std::vector<Word> m_Words;
};

} // namespace Framework::GameHandler::Common
