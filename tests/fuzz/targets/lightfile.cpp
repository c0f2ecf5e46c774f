// The environment editor's light files as it reads them: the input, split into lines at '\n', is
// read into key frames. Checked: the key frames written out and read again give the same file.

#include <string>
#include <string_view>
#include <vector>

#include "module/driverkernel/data/text2.h"
#include "module/uihandler/handler/environment/envinputdata.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::LightFile {

namespace Env = Framework::UIHandler::Handler::Environment;

bool Run(std::string_view input)
{
    std::vector<std::string> lines;
    ForEachLine(input, [&lines](std::string_view line) { lines.emplace_back(line); });
    const std::vector<Env::LightValue> frames = Env::ReadLightFile(lines);
    const std::vector<std::string> written = Env::WriteLightFile(frames)->GetLines();
    if (Env::WriteLightFile(Env::ReadLightFile(written))->GetLines() != written)
        Fail("a written light file reads back differently");
    return !frames.empty();
}

Seeds MakeSeeds()
{
    Env::LightValue day;
    day.time = 60000;
    day.shadeDistance = 20.0f;
    day.ambientColor[0] = 0.5f;
    day.bloomOn = 1;
    day.bloom[3] = 512.0f;
    Env::LightValue night;
    night.time = 180000;
    night.night = 1;
    night.weatherOn = 1;
    night.weatherValue = 100000;
    std::string written;
    const auto file = Env::WriteLightFile({day, night});
    for (const std::string& line : file->GetLines())
        written += line + "\n";
    return {
        written,
        "<light>\ntime 5\n<light>\nfog_value 1\nunknown 1 2\nnight 2\n</light>\n<light>\ntime 9\n",
        "<light>\r\ndirlight_dir 1e39 -1e39 nan\r\nbloom_value 1 inf -inf 0 99999\r\nweather_value 1 70000 -5 4294967295\r\n</light>",
    };
}

} // namespace Fuzz::LightFile
