#pragma once
// Client-script files for the script tests and the seeds of the script parser's fuzz target: one
// script for each kind of statement, two chatty scripts, a waiting one, a goto loop and a stray
// "else". Commands use the word "say".

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "module/script/parser.h"

namespace ScriptFiles {

struct File {
    std::string_view name;
    std::string_view text;
};

// An if / elseif / else chain over the property x, with a nested block in each branch.
inline constexpr File kBranches{"branches.txt",
                                "if x = 1\n"
                                "say one\n"
                                "if 0\n"
                                "say never\n"
                                "else\n"
                                "say nested\n"
                                "endif\n"
                                "elseif x = 2\n"
                                "say two\n"
                                "else\n"
                                "if 1\n"
                                "say other\n"
                                "endif\n"
                                "endif\n"
                                "say after\n"};
// A jump over lines to a label, one to a missing label, and one that empties the open conditions.
inline constexpr File kJumps{"jumps.txt",
                             "goto skip\n"
                             "say skipped\n"
                             "label skip\n"
                             "goto nowhere\n"
                             "say landed\n"
                             "if 1\n"
                             "goto inside\n"
                             "label inside\n"
                             "else\n"
                             "say stack emptied\n"
                             "endif\n"};
// Atomic blocks: "block begin" and two closing forms.
inline constexpr File kBlocks{"blocks.txt",
                              "block begin\n"
                              "say a\n"
                              "say b\n"
                              "say c\n"
                              "say d\n"
                              "block end\n"
                              "block\n"
                              "say e\n"};
// A wait on a property, a thread property set by the script itself and a sum compared.
inline constexpr File kWaiting{"waiting.txt",
                               "say before\n"
                               "wait go = 1\n"
                               "say went\n"
                               "set_property count 5\n"
                               "wait count + 2 > 6 // seven\n"
                               "say counted\n"};
inline constexpr File kChattyA{"chatty_a.txt", "say a1\nsay a2\nsay a3\nsay a4\nsay a5\nsay a6\n"};
inline constexpr File kChattyB{"chatty_b.txt", "say b1\nsay b2\nsay b3\nsay b4\nsay b5\nsay b6\n"};
// A loop that never yields a command.
inline constexpr File kLoop{"loop.txt", "label top\ngoto top\n"};
// An "else" and an "elseif" without an open "if".
inline constexpr File kStrayElse{"stray_else.txt",
                                 "else\n"
                                 "say after else\n"
                                 "elseif 1\n"
                                 "say in elseif\n"
                                 "else\n"
                                 "say not here\n"
                                 "endif\n"};
// A script that runs another in its middle.
inline constexpr File kOuter{"outer.txt", "say first\nload_script inner.txt\nsay last\n"};
inline constexpr File kInner{"inner.txt", "say inner\n"};

inline constexpr File kAll[] = {kBranches, kJumps, kBlocks, kWaiting, kChattyA, kChattyB, kLoop, kStrayElse, kOuter, kInner};

// The lines of a script text, empty lines dropped as the Script resource drops them.
inline ScriptLines LinesOf(std::string_view text)
{
    std::vector<std::string> texts;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start)
            texts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return MakeScriptLines(texts);
}

} // namespace ScriptFiles
