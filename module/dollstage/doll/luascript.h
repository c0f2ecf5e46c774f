#pragma once
// The loader of the Lua descriptions that dolls, renderer and chat read.

#include <string>

namespace Framework::ResManager::Resource::Units {
class LuaScript;
}

// Loads the Lua script resource of the name synchronously; null when there is none (or no
// repository). The caller reads its text and gives it back through the resource repository.
Framework::ResManager::Resource::Units::LuaScript* LoadLuaScriptResource(const std::string& name);
