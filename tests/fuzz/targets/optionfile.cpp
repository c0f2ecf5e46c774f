// The option file "bin/option.txt", read by the option table at start-up and written back when
// the options are saved. What the table saves, read again, must save the same file.

#include "module/driverkernel/table/optiontable.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"

namespace Fuzz::OptionFile {

namespace {

using Framework::DriverKernel::Table::OptionRecord;
using Framework::DriverKernel::Table::OptionTable::Provider;

constexpr const char* kFile = "bin/option.txt";

// The file the table writes for the record.
std::string FileOf(const OptionRecord& record)
{
    const Installation& installation = Installation::Get();
    installation.Clear();
    Provider table("option.txt");  // no file yet: it writes the defaults
    table.SetCurrent(record);
    table.Save();
    return installation.Read(kFile);
}

} // namespace

bool Run(std::string_view input)
{
    const Installation& installation = Installation::Get();
    installation.Clear();
    installation.Write(kFile, input);
    Provider table("option.txt");
    table.Save();
    const std::string saved = installation.Read(kFile);
    table.Load("option.txt");
    table.Save();
    if (installation.Read(kFile) != saved)
        Fail("the options saved and read again save another file");
    return !saved.empty();
}

Seeds MakeSeeds()
{
    OptionRecord odd;
    odd.bloom = 0;
    odd.trace = -5;
    odd.gamma = 1.375f;
    odd.mapalpha = 7;
    odd.width = 1920;
    odd.height = 1080;
    odd.depth = 32;
    odd.quality = 65535;
    odd.guild_mode = 1;
    return {FileOf(OptionRecord()), FileOf(odd), "display 800\nunknown 5\nshadow\n"};
}

} // namespace Fuzz::OptionFile
