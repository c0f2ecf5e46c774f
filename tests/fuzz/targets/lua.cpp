// A Lua configuration script, run on the program's Lua state under its instruction budget and
// memory limit, and the tables that the program's scripts build read back as their readers do
// (with raw reads, which run no script code): the font and cursor descriptions, and the split
// function called under the budget; and the same text read as the chat's emote macros, run as
// data in an environment of its own.

#include <lua.hpp>

#include "module/gamehandler/chat/provider.h"
#include "module/script/lua.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz::Lua {

namespace {

// The fields of the table at the stack top.
void ReadFields(lua_State* state, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        lua_pushstring(state, key);
        lua_rawget(state, -2);
        lua_tonumber(state, -1);
        lua_toboolean(state, -1);
        lua_tostring(state, -1);
        lua_pop(state, 1);
    }
}

// The entries 1, 2, ... of the global table, up to the first that is not a table or the limit.
void ReadEntries(lua_State* state, const char* global, int limit, std::initializer_list<const char*> keys)
{
    lua_getglobal(state, global);
    if (lua_istable(state, -1)) {
        for (int i = 1; i <= limit; ++i) {
            lua_rawgeti(state, -1, i);
            const bool entry = lua_istable(state, -1);
            if (entry)
                ReadFields(state, keys);
            lua_pop(state, 1);
            if (!entry)
                break;
        }
    }
    lua_settop(state, 0);
}

// Calls the split function with a blow's seven values and reads the pieces it returns.
void Split(lua_State* state)
{
    lua_getglobal(state, "SplitMesh");
    if (!lua_isfunction(state, -1)) {
        lua_settop(state, 0);
        return;
    }
    for (const char* name : {"front", "slash"})
        lua_pushstring(state, name);
    lua_pushnumber(state, 3);
    lua_pushstring(state, "critical");
    lua_pushnumber(state, 1);
    lua_pushstring(state, "sword");
    lua_pushstring(state, "beast");
    if (CLuaImpl::Call(state, 7, 1) == 0 && lua_istable(state, -1)) {
        lua_pushstring(state, "split_count");
        lua_rawget(state, -2);
        const int count = static_cast<int>(lua_tonumber(state, -1));
        lua_pop(state, 1);
        for (int i = 1; i <= count && i <= 64; ++i) {
            lua_rawgeti(state, -1, i);
            if (lua_istable(state, -1))
                ReadFields(state, {"name", "direction", "height", "speed", "rotation", "effect"});
            lua_pop(state, 1);
        }
    }
    lua_settop(state, 0);
}

} // namespace

bool Run(std::string_view input)
{
    CLuaImpl lua;
    lua.Init();
    lua_State* state = lua.GetState();
    const bool ran = CLuaImpl::Run(state, input.data(), input.size(), "config") == 0;
    lua_settop(state, 0);
    ReadEntries(state, "font_description", 14, {"height", "width", "weight", "shadow", "facename"});
    ReadEntries(state, "mouse_shape", 64, {"name", "texture", "texturepack"});
    Split(state);
    Framework::GameHandler::Chat::ReadMacros(state, std::string(input));
    if (lua_gettop(state) != 0)
        Fail("reading the emote macros left the stack changed");
    return ran;
}

Seeds MakeSeeds()
{
    return {
        "font_description = {\n"
        "  { height = 12, width = 0, weight = 400, shadow = false, facename = 'Sans' },\n"
        "  { height = 16, width = 8, weight = 700, shadow = true, facename = \"Serif\" },\n"
        "}\n",
        "mouse_shape = { { name = 'normal', texture = 'cursor.dds', texturepack = '' },\n"
        "                { name = 'attack', texture = '', texturepack = 'cursor.tpack' } }\n"
        "local n = 0 for i = 1, 10 do n = n + i end\n"
        "mouse_shape[3] = { name = string.format('%d', n) }\n",
        "function SplitMesh(direction, kind, a, finish, b, weapon, monster)\n"
        "  local result = { split_count = 2 }\n"
        "  for i = 1, 2 do result[i] = { name = 'A' .. i, height = a * i, speed = b, effect = weapon } end\n"
        "  return result\n"
        "end\n",
        // Emote macros: a shortcut given twice, entries without a string shortcut or a number
        // motion, a huge motion, and an entry that ends the list.
        "emotimotion = {\n"
        "  { shortcut = '/bow', motion = 2 },\n"
        "  { shortcut = '/bow', motion = 5.7 },\n"
        "  { shortcut = 7, motion = 1 },\n"
        "  { shortcut = '/none' },\n"
        "  { shortcut = '/big', motion = -1e300 },\n"
        "  false,\n"
        "  { shortcut = '/after', motion = 1 },\n"
        "}\n",
        "emotimotion = {} for i = 1, 1000 do emotimotion[i] = { shortcut = 'm' .. i % 7, motion = i } end\n",
    };
}

} // namespace Fuzz::Lua
