// Console lines: each line of the input typed into the developer console and parsed by the
// kernel's command filter, with the commands of a running client registered, its arguments read
// as numbers as the console words read them (the actors' "testskill" among them), and completed as a
// prefix.

#include <memory>
#include <string>
#include <vector>

#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/modelcenter/model2/actor/pc/body.h"
#include "module/system/console/console.h"
#include "module/system/runtime.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz::Console {

bool Run(std::string_view input)
{
    using Framework::System::Support::Console::ICommand;
    Framework::System::Support::Console::Provider console;
    CCommandFilter filter;
    filter.Register("clearprofiler", 0);
    filter.Register("say", 1, 3, "");
    filter.Register("warp", 2, 3, "warp [map] [x] (z)");
    filter.Register("speed", 1, "speed [value]");
    filter.Register("speed", 2);  // already registered: reported
    filter.Unregister("none");    // not registered: reported
    filter.Register("testskill", 3, "testskill [style] [action] [effect]");
    bool compiled = false;
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string line(input.substr(start, end - start));
        console.Execute(line);
        if (std::unique_ptr<CConsoleCommandMsg> message{filter.Parse(line)}) {
            compiled = true;
            // The arguments as the console words read their numbers.
            for (std::uint32_t i = 0; i <= message->GetArgCount(); ++i) {
                const std::string argument = message->GetArg(i);
                System::ToInt(argument.c_str());
                System::ToLong(argument.c_str());
                System::ToDouble(argument.c_str());
            }
            Framework::ModelCenter::Model2::Actor::PC::TestSkill skill;
            Framework::ModelCenter::Model2::Actor::PC::ReadTestSkill(*message, skill);
        }
        std::vector<std::string> words;
        filter.Complete(line, words);
        start = end + 1;
    }
    auto& display = *console.GetDisplay();
    display.GetLine(display.GetLineCount());
    return compiled;
}

Seeds MakeSeeds()
{
    return {"say hello world\nwarp village 10 20\nwarp\nsp\nunknown command\n\"say\" 'two words' // comment\n",
            "clearprofiler\r\nspeed 2.5\n   \n//only a comment",
            "testskill 1 2 3\ntestskill 300 70000 -1\ntestskill 1 2\n"};
}

} // namespace Fuzz::Console
