/*
 * Fetches a Lua script through the resource repository and checks its type before handing it over.
 */
#include "module/dollstage/doll/luascript.h"

#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/wholefile.h"

Framework::ResManager::Resource::Units::LuaScript* LoadLuaScriptResource(const std::string& name)
{
    using namespace Framework::ResManager;
    IResource::IRepository* repository = IResource::IRepository::ms_pInstance;
    if (repository == nullptr)
        return nullptr;
    IResource* loaded = repository->Load(ResourceKey{name, ResourceType::LuaScript});
    auto* script = dynamic_cast<Resource::Units::LuaScript*>(loaded);
    // A resource of another type fails the cast and is released here, as the caller only gets
    // null.
    if (script == nullptr && loaded != nullptr)
        repository->Release(loaded);
    return script;
}
