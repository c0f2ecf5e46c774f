// The word files: the input's first file read as "filltering.txt" and its other files as
// "wordfillter.txt" and "slangfillter.txt" by the name and slang filters, and each line of the
// first file searched with the words read.

#include <algorithm>
#include <string>
#include <string_view>

#include "module/gamehandler/fillter.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"

namespace Fuzz::WordFilter {

bool Run(std::string_view input)
{
    WriteDataFiles(input, Framework::GameHandler::Fillter::kContainedFile);
    ResourceManager resources;
    Framework::GameHandler::Fillter::CreateName names;
    Framework::GameHandler::SlangFillter::CreateName slang;
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string line(input.substr(start, end - start));
        start = end + 1;
        const std::string found = names.FindContained(line);
        if (!found.empty() && line.find(found) == std::string::npos)
            Fail("a contained word that the text does not contain");
        if (!names.FindExact(line).empty() && names.FindExact(line) != line)
            Fail("a whole name that differs from the name");
        if (const std::string word = slang.FindContained(line); !word.empty() && line.find(word) == std::string::npos)
            Fail("a slang word that the text does not contain");
    }
    return true;
}

Seeds MakeSeeds()
{
    const std::string han = "\xED\x95\x9C";
    const std::string geul = "\xEA\xB8\x80";
    return {
        "bad\nabc,xyz\n,empty\n\n" + han + geul + "\nxx" + han + "yy\n",
        JoinFiles({{"", "word,one\n,\n,,\nname" + han + "\n"},
                   {Framework::GameHandler::Fillter::kExactFile, "Admin\nGM,reserved\n\n,\n"},
                   {Framework::GameHandler::Fillter::kSlangFile, "darn,1\n" + han + "\n,\nheck"}}),
        ",\n,\n,\n",
        "\x9C\xEA\n" + han + geul + "\n",
    };
}

} // namespace Fuzz::WordFilter
