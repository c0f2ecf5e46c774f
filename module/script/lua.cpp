#include "module/script/lua.h"

#include <cstdlib>
#include <lua.hpp>
#include <string>

#include "module/system/util/util.h"
#include "platform/debug.h"
#include "platform/process.h"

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

// How many instructions run between two looks at the budget.
constexpr int kHookInterval = 1000;

// An error outside any protected call ends the program; it is reported first.
int Panic(lua_State* state)
{
    const char* text = lua_tostring(state, -1);
    Platform::ErrorOutput(Util::Format("Lua: unprotected error: %s\n", text != nullptr ? text : "?").c_str());
    return 0;
}

void OpenLibraries(lua_State* state)
{
    for (const auto* library = kLibraries; library->opener != nullptr; ++library) {
        lua_pushcfunction(state, library->opener);
        lua_pushstring(state, library->name);
        lua_call(state, 1, 0);
        lua_settop(state, 0);
    }
    // The base library's file loaders reach the file system and accept precompiled chunks; the
    // finalizers of its proxies run where no budget can stop them.
    for (const char* name : {"dofile", "loadfile", "load", "newproxy"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    lua_pushcfunction(state, CheckedLoadString);
    lua_setglobal(state, "loadstring");
    lua_settop(state, 0);
}

} // namespace

struct CLuaImpl::Limits {
    std::size_t used = 0;   // bytes the state holds
    std::int64_t left = 0;  // instructions the running call may still run
    std::uint64_t deadline = 0;  // thread processor time at which the running call is stopped
    bool running = false;   // a call runs under the budget
    bool stopped = false;   // the running call was stopped by the budget
    bool timedOut = false;  // ... by its time budget
};

CLuaImpl* CLuaImpl::Create()
{
    auto* instance = new CLuaImpl();
    instance->Init();
    return instance;
}

CLuaImpl::CLuaImpl() = default;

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
    m_pLimits = std::make_unique<Limits>();
    m_pLuaState = lua_newstate(Allocate, m_pLimits.get());
    if (m_pLuaState == nullptr)
        return;
    lua_atpanic(m_pLuaState, Panic);
    OpenLibraries(m_pLuaState);
    lua_pushcfunction(m_pLuaState, CheckedXpcall);
    lua_setglobal(m_pLuaState, "xpcall");
}

int CLuaImpl::LoadText(lua_State* state, const char* text, unsigned long size, const char* name)
{
    if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushstring(state, "precompiled chunks are refused");
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(state, text, size, name);
}

int CLuaImpl::Call(lua_State* state, int arguments, int results)
{
    Limits* limits = LimitsOf(state);
    if (limits == nullptr || limits->running)
        return lua_pcall(state, arguments, results, 0);
    limits->running = true;
    limits->stopped = false;
    limits->timedOut = false;
    limits->left = kInstructionBudget;
    limits->deadline = Platform::ThreadCpuNanoseconds() + std::uint64_t{kTimeBudgetMs} * 1000000u;
    lua_sethook(state, CountInstructions, LUA_MASKCOUNT, kHookInterval);
    const int result = lua_pcall(state, arguments, results, 0);
    lua_sethook(state, nullptr, 0, 0);
    limits->running = false;
    if (result != 0 && (limits->stopped || result == LUA_ERRMEM)) {
        const char* text = lua_tostring(state, -1);
        Platform::DebugOutput(Util::Format("Lua: script stopped: %s\n", text != nullptr ? text : "?").c_str());
    }
    return result;
}

int CLuaImpl::Run(lua_State* state, const char* text, unsigned long size, const char* name)
{
    const int result = LoadText(state, text, size, name);
    return result != 0 ? result : Call(state, 0, 0);
}

int CLuaImpl::RunData(lua_State* state, const char* text, unsigned long size, const char* name)
{
    const int loaded = LoadText(state, text, size, name);
    if (loaded != 0)
        return loaded;
    lua_newtable(state);
    lua_pushvalue(state, -1);
    lua_setfenv(state, -3);
    lua_insert(state, -2);  // the environment below the chunk
    const int result = Call(state, 0, 0);
    if (result != 0)
        lua_remove(state, -2);  // the message alone
    return result;
}

void* CLuaImpl::Allocate(void* limits, void* block, std::size_t oldSize, std::size_t newSize)
{
    // The state gives the size of every block it frees or resizes (0 for a new one).
    auto& state = *static_cast<Limits*>(limits);
    if (newSize == 0) {
        std::free(block);
        state.used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && state.used - oldSize + newSize > kMemoryLimit)
        return nullptr;
    void* resized = std::realloc(block, newSize);
    if (resized != nullptr)
        state.used = state.used - oldSize + newSize;
    return resized;
}

void CLuaImpl::CountInstructions(lua_State* state, lua_Debug*)
{
    Limits* limits = LimitsOf(state);
    if (limits == nullptr || !limits->running)
        return;
    limits->left -= kHookInterval;
    if (!limits->stopped) {
        limits->timedOut = limits->left > 0 && Platform::ThreadCpuNanoseconds() >= limits->deadline;
        if (limits->left > 0 && !limits->timedOut)
            return;
        // From now on every instruction raises the error, so a script that catches it cannot go on.
        limits->stopped = true;
        lua_sethook(state, CountInstructions, LUA_MASKCOUNT, 1);
    }
    if (limits->timedOut)
        luaL_error(state, "ran past its budget of %d ms", static_cast<int>(kTimeBudgetMs));
    luaL_error(state, "ran past its budget of %d instructions", static_cast<int>(kInstructionBudget));
}

int CLuaImpl::CheckedXpcall(lua_State* state)
{
    luaL_checkany(state, 2);
    lua_settop(state, 2);
    lua_insert(state, 1);  // the handler below the function
    if (lua_pcall(state, 0, LUA_MULTRET, 0) == 0) {
        lua_pushboolean(state, 1);
        lua_replace(state, 1);
        return lua_gettop(state);
    }
    const Limits* limits = LimitsOf(state);
    if (limits != nullptr && limits->running && limits->stopped)
        return lua_error(state);
    lua_pushvalue(state, 1);
    lua_insert(state, -2);
    if (lua_pcall(state, 1, 1, 0) != 0) {
        const Limits* after = LimitsOf(state);
        if (after != nullptr && after->running && after->stopped)
            return lua_error(state);
        lua_pop(state, 1);
        lua_pushliteral(state, "error in error handling");
    }
    lua_pushboolean(state, 0);
    lua_insert(state, -2);
    return 2;
}

CLuaImpl::Limits* CLuaImpl::LimitsOf(lua_State* state)
{
    void* limits = nullptr;
    return lua_getallocf(state, &limits) == Allocate ? static_cast<Limits*>(limits) : nullptr;
}

bool CLuaImpl::RawText(lua_State* state, const char* key, std::string& value)
{
    lua_pushstring(state, key);
    lua_rawget(state, -2);
    const bool found = lua_type(state, -1) == LUA_TSTRING;
    if (found) {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        value.assign(text, length);
    }
    lua_pop(state, 1);
    return found;
}

bool CLuaImpl::RawNumber(lua_State* state, const char* key, double& value)
{
    lua_pushstring(state, key);
    lua_rawget(state, -2);
    const bool found = lua_type(state, -1) == LUA_TNUMBER;
    if (found)
        value = lua_tonumber(state, -1);
    lua_pop(state, 1);
    return found;
}
