// The text table: the list file "string/list.txt" and the string files it names, read through the
// repository, then texts asked for by type, category and code, and the list read again. The input
// is a multi-file input: the list, then the string files under their names.

#include "module/driverkernel/table/stringrep.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/installation.h"
#include "tests/fuzz/harness/run.h"

namespace Fuzz::StringTable {

namespace {

using Framework::DriverKernel::Table::IStringRep;
using Framework::DriverKernel::Table::TextId;

// Whether the table answers any text for the small types, categories and codes that files use.
bool AnswersTexts(IStringRep& table)
{
    bool found = false;
    for (std::int32_t type = 0; type < 8; ++type) {
        for (std::uint16_t category = 0; category < 4; ++category) {
            table.GetCount(type, category);
            for (std::uint16_t code = 0; code < 4; ++code) {
                const TextId id = TextId{category} << 16 | code;
                const std::string& text = table.GetText(type, id);
                found = found || (&text != &table.GetText(-1, 0) && text != "Category Error");
                table.GetTextWithReplacements(type, id, {{"%s", "name"}, {"", "never"}, {"e", "ee"}});
            }
        }
    }
    return found;
}

} // namespace

bool Run(std::string_view input)
{
    return RunTable<IStringRep>("string/list.txt", input, DriverKernelTable::CreateStringRep,
                                DriverKernelTable::DestroyStringRep, AnswersTexts);
}

Seeds MakeSeeds()
{
    const std::string quest = TextFile({"# quests", "<cate> 1", "code 2", "{", "Bring %s the ring", "of power", "}",
                                        "code 3", "{", "}", "</cate>", "<cate> 1", "code 1", "{", "again", "}",
                                        "</cate>", "<cate> 2", "code 0", "{", "open category"});
    const std::string system = TextFile({"<cate> 0", "code 1", "{", "\"quoted\" text // not a comment?", "}",
                                         "</cate>"});
    return {JoinFiles({{"", TextFile({"QUEST,quest.txt", "SYSTEM,system.txt", "NORMAL,missing.txt",
                                      "HELPER,quest.txt,extra", "BAD"})},
                       {"quest.txt", quest},
                       {"system.txt", system}})};
}

} // namespace Fuzz::StringTable
