// The colour table of the item descriptions: the input read as "string/stringtable_color.txt" by
// the colour operations, then every name of its lines asked for its colour and colour tag.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "module/gamehandler/operation/provider.h"
#include "module/system/util/util.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"

namespace Fuzz::ColorTable {

bool Run(std::string_view input)
{
    WriteDataFiles(input, Framework::GameHandler::Operation::ScriptFunc::kColorFile);
    ResourceManager resources;
    Framework::GameHandler::Operation::ScriptFunc colors;
    std::size_t start = 0;
    std::vector<std::string> fields;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string line(input.substr(start, end - start));
        start = end + 1;
        fields.clear();
        Util::Split(line, fields, ",");
        const std::string tag = colors.GetColorTag(fields[0]);
        if (tag != "<color=" + colors.GetColor(fields[0]) + ">")
            Fail("a colour tag that does not hold the name's colour");
    }
    return true;
}

Seeds MakeSeeds()
{
    return {
        "red1,ff0000\ngreen1,00ff00\nwhite1,ffffff\nblue1,0000ff\npurpul1,cc66ff\nyellow1,ffff00\n",
        "red1,R1\nred1,second\nlonely\n\n,empty name\nblue1,,extra\n",
        "a,b,c\r\n,\n,,\n" + std::string(300, 'x') + "," + std::string(2000, 'y') + "\n",
    };
}

} // namespace Fuzz::ColorTable
