/*
 * Runs a Lua data script and reads one of its global tables straight from the shared Lua stack.
 * After a successful construction that table is on top; Enter pushes an entry over it, the field
 * readers look at whatever table is on top, and Leave uncovers the previous one. Because positions
 * count from the top, code using the same Lua state in between must leave the stack as it found
 * it, and nested descriptions must end in reverse order.
 */
#include "module/renderer/device/luadescription.h"

#include <lua.hpp>

#include "module/dollstage/doll/luascript.h"
#include "module/renderer/kernelservices.h"
#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "module/script/lua.h"

namespace Framework::Renderer {

LuaDescription::LuaDescription(const std::string& script, const char* chunk, const char* global)
{
    lua_State* state = ILua::ms_pInstance != nullptr ? ILua::ms_pInstance->GetState() : nullptr;
    if (state == nullptr)
        return;
    auto* resource = LoadLuaScriptResource(script);
    if (resource == nullptr)
        return;
    // Taken before the script runs, so that lua_settop drops whatever the run and the lookup
    // pushed.
    m_nBase = lua_gettop(state);
    const std::string& text = resource->GetText();
    const int result = CLuaImpl::RunData(state, text.data(), text.size(), chunk);
    // Released before the result is examined, so the failure path gives it back too.
    ResManager::IResource::IRepository::ms_pInstance->Release(resource);
    if (result != 0) {
        // Null when the error value is neither a string nor a number.
        const char* message = lua_tostring(state, -1);
        Kernel::Print(script + ": " + (message != nullptr ? message : "error"));
        lua_settop(state, m_nBase);
        return;
    }
    lua_getfield(state, -1, global);
    if (!lua_istable(state, -1)) {
        lua_settop(state, m_nBase);
        return;
    }
    m_pState = state;
}

LuaDescription::~LuaDescription()
{
    if (m_pState != nullptr)
        lua_settop(m_pState, m_nBase);
}

bool LuaDescription::Enter(int index)
{
    if (m_pState == nullptr)
        return false;
    // A missing index pushes nil, so the failure path still has one value to pop.
    lua_rawgeti(m_pState, -1, index);
    if (lua_istable(m_pState, -1))
        return true;
    lua_pop(m_pState, 1);
    return false;
}

// Call once for each Enter that returned true; one more would remove the global table itself.
void LuaDescription::Leave() { lua_pop(m_pState, 1); }

std::optional<double> LuaDescription::Number(const char* key)
{
    lua_getfield(m_pState, -1, key);
    std::optional<double> value;
    // lua_isnumber would also accept a string such as "12".
    if (lua_type(m_pState, -1) == LUA_TNUMBER)
        value = lua_tonumber(m_pState, -1);
    lua_pop(m_pState, 1);
    return value;
}

std::optional<std::string> LuaDescription::Text(const char* key)
{
    lua_getfield(m_pState, -1, key);
    std::optional<std::string> value;
    if (lua_type(m_pState, -1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* text = lua_tolstring(m_pState, -1, &length);
        // Copied before the pop, since Lua may collect the string afterwards; the length keeps
        // embedded zero bytes.
        value = std::string(text, length);
    }
    lua_pop(m_pState, 1);
    return value;
}

std::optional<bool> LuaDescription::Boolean(const char* key)
{
    lua_getfield(m_pState, -1, key);
    std::optional<bool> value;
    if (lua_type(m_pState, -1) == LUA_TBOOLEAN)
        value = lua_toboolean(m_pState, -1) != 0;
    lua_pop(m_pState, 1);
    return value;
}

} // namespace Framework::Renderer
