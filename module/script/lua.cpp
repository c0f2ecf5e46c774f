#include "module/script/lua.h"

#include <lua.hpp>

namespace {

// Configuration scripts get the pure-computation libraries only: they may not run commands,
// touch files or load native code.
const struct {
    const char* name;
    lua_CFunction opener;
} kLibraries[] = {
    {"base", luaopen_base},
    {"table", luaopen_table},
    {"string", luaopen_string},
    {"math", luaopen_math},
    {nullptr, nullptr},
};

int CheckedLoadString(lua_State* state)
{
    std::size_t size = 0;
    const char* text = luaL_checklstring(state, 1, &size);
    const char* name = luaL_optstring(state, 2, text);
    if (CLuaImpl::LoadText(state, text, size, name) != 0) {
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    return 1;
}

void OpenLibraries(lua_State* state)
{
    for (const auto* library = kLibraries; library->opener != nullptr; ++library) {
        lua_pushcfunction(state, library->opener);
        lua_pushstring(state, library->name);
        lua_call(state, 1, 0);
        lua_settop(state, 0);
    }
    // The base library's file loaders reach the file system and accept precompiled chunks.
    for (const char* name : {"dofile", "loadfile", "load"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    lua_pushcfunction(state, CheckedLoadString);
    lua_setglobal(state, "loadstring");
    lua_settop(state, 0);
}

} // namespace

CLuaImpl* CLuaImpl::Create()
{
    auto* instance = new CLuaImpl();
    instance->Init();
    return instance;
}

CLuaImpl::~CLuaImpl()
{
    if (m_pLuaState != nullptr) {
        lua_close(m_pLuaState);
        m_pLuaState = nullptr;
    }
}

void CLuaImpl::Init()
{
    if (m_pLuaState != nullptr)
        return;
    m_pLuaState = luaL_newstate();
    if (m_pLuaState != nullptr)
        OpenLibraries(m_pLuaState);
}

int CLuaImpl::LoadText(lua_State* state, const char* text, unsigned long size, const char* name)
{
    if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushstring(state, "precompiled chunks are refused");
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(state, text, size, name);
}
