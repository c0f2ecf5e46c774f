/*
 * Builds a map from colour names to colour values and turns names into markup tags. The default
 * constructor loads the lines from the colour file and delegates to the one taking lines, which
 * parses them and registers the instance, so registration happens once either way. Lookups only
 * read the map.
 */
#include "module/gamehandler/operation/provider.h"

#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/script.h"
#include "module/script/scriptresource.h"
#include "module/system/util/util.h"
#include "platform/debug.h"

namespace Framework::GameHandler::Operation {

namespace {

constexpr const char* kNoColor = "0xffffff";

std::vector<std::string> ColorFileLines()
{
    Framework::ResManager::Resource::Units::Script* script = ScriptResource::Load(ScriptFunc::kColorFile);
    if (script == nullptr) {
        Platform::DebugOutput("cpScriptRes != NULL\n");
        return {};
    }
    // The lines are copied out before the script is released, so the result does not depend on the
    // resource.
    std::vector<std::string> lines = script->GetLines();
    Framework::ResManager::IResource::IRepository::ms_pInstance->Release(script);
    return lines;
}

} // namespace

ScriptFunc::ScriptFunc() : ScriptFunc(ColorFileLines()) {}

ScriptFunc::ScriptFunc(const std::vector<std::string>& lines)
{
    ReadColors(lines, m_Colors);
    Register(this);
}

ScriptFunc::~ScriptFunc() { Unregister(); }

void ScriptFunc::ReadColors(const std::vector<std::string>& lines, std::map<std::string, std::string>& colors)
{
    std::vector<std::string> fields;
    for (const std::string& line : lines) {
        // The vector is reused, and clearing it keeps fields of an earlier line out of this one.
        fields.clear();
        Util::Split(line, fields, ",");
        if (fields.size() < 2)
            continue;
        // emplace leaves an existing name alone, which is why the first line wins. Fields after
        // the second are ignored.
        colors.emplace(fields[0], fields[1]);
    }
}

// An unknown name gives white, so GetColorTag still yields a complete tag, <color=0xffffff>.
std::string ScriptFunc::GetColor(const std::string& name) const
{
    const auto found = m_Colors.find(name);
    return found != m_Colors.end() ? found->second : std::string(kNoColor);
}

std::string ScriptFunc::GetColorTag(const std::string& name) const { return "<color=" + GetColor(name) + ">"; }

} // namespace Framework::GameHandler::Operation
