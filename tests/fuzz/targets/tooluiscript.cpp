// The tool UI files: the input's first file read as the command table "UI\Com\ui_command.txt" into
// a fresh table, whose console words are registered and unregistered again; the names it gives are
// asked back.

#include <string>
#include <string_view>

#include "module/modelcenter/uimodel/uicommon/uicommand.h"
#include "module/system/console/console.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/support/tool_ui_files.h"

namespace Fuzz::ToolUIScript {

bool Run(std::string_view input)
{
    WriteDataFiles(input, ToolUIFiles::kCommandTableFile);
    ResourceManager resources;
    Framework::System::Support::Console::Provider console;
    CUICommand table;
    if (!table.LoadCommandTable())
        return false;
    for (std::int32_t kind = 0; kind < 40; ++kind) {
        const std::string name = table.KindName(kind);
        if (table.KindIndex(name) > kind)
            Fail("a kind name stands for a later position than its own");
    }
    if (table.KindName(-1) != "panel" || table.FontTypeIndex(std::string(1, '\0')) < 0)
        Fail("a default name or number changed");
    return true;
}

Seeds MakeSeeds()
{
    Seeds seeds;
    // The kinds in order with placeholders, and every other section.
    seeds.push_back(ToolUIFiles::CommandTable());
    // Short lines, quoted usages, comments and other first tokens.
    seeds.emplace_back("#uicommand\n#uicommand word\n#uicommand word 2\n#uicommand ui_ x \"[a b] c\" tail\n"
                       "#uicontrol_kind\n#uicontrol_state 'over' // comment\nother line\n\"#uicontrol_style\" radio\n");
    // A token of 1024 bytes and an unclosed quote.
    seeds.emplace_back("#uicontrol_kind " + std::string(1024, 'k') + "\n#uicommand \"unclosed 3 usage\n");
    return seeds;
}

} // namespace Fuzz::ToolUIScript
