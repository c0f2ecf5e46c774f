// The help tables: the input's first file read as "helpermapping.csv" by the help dialog and its
// second as "minihelp.csv" by the mini help, then every line of the first looked up by its first
// cell and the tips cycled once around.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "module/gamehandler/help/provider.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"

namespace Fuzz::HelpTables {

bool Run(std::string_view input)
{
    WriteDataFiles(input, Framework::GameHandler::Help::kHelpFile);
    ResourceManager resources;
    Framework::GameHandler::HelpDialog::UIHandler help;
    Framework::GameHandler::MiniHelp::UIHandler tips;
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string line(input.substr(start, end - start));
        start = end + 1;
        std::uint32_t packed = 0;
        std::uint16_t code = 0;
        if (help.Find(line.substr(0, line.find(',')), packed, code) && code != packed >> 16)
            Fail("a code that is not the packed value's high half");
    }
    const auto first = tips.GetFirst();
    for (int step = 0; step < 1000; ++step) {
        if (tips.GetNext() == first)
            break;
    }
    return true;
}

Seeds MakeSeeds()
{
    return {
        JoinFiles({{"", "title,3,4,extra\nskills, 7,8x\nshort,1\nskills,9,9\nblank,,\n"},
                   {Framework::GameHandler::Help::kMiniHelpFile, "no,cat,code,in,show,out,wait\n5,1,2,100,2000,300,50\n2,1,1,10,20,30,40\n9,1,3\n5,9,9,9,9,9,9\n"}}),
        ",,\n,\n\n99999999999999,x,-1\n",
        JoinFiles({{"", ""}, {Framework::GameHandler::Help::kMiniHelpFile, "header only"}}),
    };
}

} // namespace Fuzz::HelpTables
