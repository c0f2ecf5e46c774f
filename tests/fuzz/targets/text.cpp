// A text file through the data factory (Text2, the reader of every line-based file): lines ended
// by LF, CR LF or a lone CR.

#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::Text {

bool Run(std::string_view input) { return RunDataKind(Framework::DriverKernel::DataTypeId::Text2, input); }

Seeds MakeSeeds()
{
    return {TextFile({"// comment", "key \"quoted value\" 12", "", "last"}), "unix\nlines\n\nend", "old\rmac\r\r",
            std::string("nul\0byte\r\n", 10)};
}

} // namespace Fuzz::Text
