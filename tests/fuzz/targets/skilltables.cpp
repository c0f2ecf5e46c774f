// The skill files and their list. The first byte of the input picks what reads the rest: a skill
// file through the article loaders into an empty skill table, or the skill file list through the
// file-list loaders, whose names the skill table then walks.

#include <cstdint>
#include <string>

#include "share/logicobject/article/skill/flyweight/container.h"
#include "share/logicprocess/loader/article/facade.h"
#include "share/logicprocess/loader/filelist/facade.h"
#include "tests/fuzz/harness/fuzz.h"
#include "tests/fuzz/harness/tables.h"
#include "tests/support/bytes_reader.h"
#include "tests/support/skill_sheet_writer.h"

namespace Fuzz::SkillTables {

namespace {

using SkillContainer = Framework::Article::Skill::Flyweight::Container;

bool LoadSkillFile(std::string_view file)
{
    SkillContainer skills;
    Framework::Loader::Article::Facade::Provider loaders;
    BytesReader reader{std::string(file)};
    loaders.Load(Framework::Loader::Article::IFacade::Index::Skill, &reader);
    return skills.First() != nullptr;
}

bool LoadSkillList(std::string_view file)
{
    SkillContainer skills;
    Framework::Loader::FileList::Facade::Provider loaders;
    BytesReader reader{std::string(file)};
    loaders.Load(Framework::Loader::FileList::IFacade::Index::Skill, &reader);
    bool named = false;
    for (bool more = skills.FirstFile(); more; more = skills.NextFile()) {
        if (skills.CurrentFile() == nullptr || *skills.CurrentFile() == '\0')
            Fail("a name of the skill list walks as none");
        named = true;
    }
    return named;
}

// A skill list: the names in columns 3, 6, ... of rows 2 on, one of them twice.
std::string SkillList()
{
    SheetGrid grid(6, 25);
    grid.Set(2, 3, "whirl.csv").Set(2, 6, "toughness.csv").Set(3, 3, "whirl.csv").Set(4, 24, "last.csv");
    return grid.Text();
}

} // namespace

bool Run(std::string_view input)
{
    if (input.empty())
        return false;
    TableBuilder();
    const std::string_view file = input.substr(1);
    return static_cast<std::uint8_t>(input[0]) % 2 == 0 ? LoadSkillFile(file) : LoadSkillList(file);
}

Seeds MakeSeeds()
{
    return {
        '\0' + SkillSheets::CastSkill().Text(),
        '\0' + SkillSheets::PassiveSkill().Text(),
        '\1' + SkillList(),
    };
}

} // namespace Fuzz::SkillTables
