/*
 * Runs a Lua text and turns its answer into checked C++ records of the pieces a creature falls
 * into. RunSplitScript loads the text as a chunk, gives it an environment table kept in the Lua
 * registry and runs it, then calls the SplitMesh function found there and reads the returned table
 * through ReadSplitEntry. The Lua stack carries the values between these steps, so the order of
 * pushes and pops matters throughout. A failure of the whole run gives an empty optional, while a
 * bad entry costs just that entry.
 */
#include "module/dollstage/doll/human/splitscript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <lua.hpp>
#include <string_view>

#include "module/driverkernel/idriverkernel.h"
#include "module/script/lua.h"
#include "module/system/util/util.h"

namespace Framework::DollStage::Doll::Human::Split {

namespace {

// The registry key of the script's environment: the address of this object.
const char kSplitEnvironmentKey = 0;

// The valid rotate_axis texts.
constexpr const char* kSplitAxes[] = {"x+", "x-", "y+", "y-", "z+", "z-"};

void SplitConsole(const std::string& text)
{
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->PrintConsole(text);
}

// Pushes the script's environment, made on first use: an empty table whose reads fall back on a
// copy of the state's globals (without _G), so the script sees the libraries while what it sets
// stays its own.
void PushSplitEnvironment(lua_State* state)
{
    // The address of an object is unique in the process, so no other user of the registry can hit
    // this key by chance.
    lua_pushlightuserdata(state, const_cast<char*>(&kSplitEnvironmentKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_istable(state, -1))
        return;
    lua_pop(state, 1);
    lua_newtable(state);  // the environment
    lua_newtable(state);  // its metatable
    lua_newtable(state);  // the copy of the globals
    lua_pushnil(state);
    // During the loop the stack holds environment, metatable, copy, key and value. The copy is
    // shallow and made once, so a global added to the state later does not appear in it.
    while (lua_next(state, LUA_GLOBALSINDEX) != 0) {
        // The type is tested first because lua_tostring would turn a number key into a string in
        // place and confuse the next lua_next. Copying _G would hand the script a reference to the
        // real globals table.
        if (lua_type(state, -2) == LUA_TSTRING && std::string_view(lua_tostring(state, -2)) == "_G") {
            lua_pop(state, 1);
            continue;
        }
        // Turns key, value into key, key, value: lua_rawset uses up the upper pair and one key
        // stays for lua_next.
        lua_pushvalue(state, -2);
        lua_insert(state, -2);
        lua_rawset(state, -4);
    }
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    lua_pushlightuserdata(state, const_cast<char*>(&kSplitEnvironmentKey));
    // lua_rawset pops what it stores, so a second reference is pushed and the first stays on top
    // for the caller.
    lua_pushvalue(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

// The field of the table at the index, raw (no metamethod runs outside the budget), pushed.
void PushSplitField(lua_State* state, int table, const char* key)
{
    lua_pushstring(state, key);
    // The pushed key moves the table one place down, so -1 becomes -2. Pseudo-indices such as
    // LUA_REGISTRYINDEX are negative too and must not be passed here.
    lua_rawget(state, table < 0 ? table - 1 : table);
}

// Reads one entry (the table on top of the stack); the failed check, or null.
const char* ReadSplitEntry(lua_State* state, SplitEntry& entry)
{
    constexpr const char* kNotString = "lua_isstring( pLuaState, -1 ) != GTRUE";
    constexpr const char* kNotNumber = "lua_isnumber( pLuaState, -1 ) != GTRUE";
    const auto text = [state](const char* key, std::string& out) { return CLuaImpl::RawText(state, key, out); };
    const auto number = [state](const char* key, double& out) { return CLuaImpl::RawNumber(state, key, out); };
    double direction = 0, length = 0, height = 0, rotateSpeed = 0, speed = 0;
    // Reading stops at the first failed check and may leave the entry half filled; the caller then
    // drops it. The returned texts are literals, so they outlive the popped table.
    if (!text("meshname", entry.meshName))
        return kNotString;
    if (!number("direction", direction) || !number("length", length) || !number("height", height))
        return kNotNumber;
    if (!text("rotate_axis", entry.rotateAxis))
        return kNotString;
    if (!number("rotate_speed", rotateSpeed))
        return kNotNumber;
    if (!text("rotate_point", entry.rotatePoint))
        return kNotString;
    if (!number("speed", speed))
        return kNotNumber;
    if (!text("property", entry.property))
        return kNotString;
    entry.direction = SplitInteger(direction);
    entry.length = static_cast<float>(length);
    entry.height = static_cast<float>(height);
    entry.rotateSpeed = SplitInteger(rotateSpeed);
    entry.speed = static_cast<float>(speed);
    // The check sees the truncated number: 5.9 passes as 5 and -0.5 as 0, while 6.0 and -1.0 are
    // refused.
    if (entry.direction < 0 || entry.direction > 5)
        return "direction outside 0 to 5";
    bool known = false;
    for (const char* axis : kSplitAxes)
        known = known || entry.rotateAxis == axis;
    if (!known)
        return "unknown rotate_axis";
    return nullptr;
}

// The message on top of the stack as text.
std::string SplitErrorText(lua_State* state)
{
    // The text is copied out because Lua may free the string once the stack is reset.
    const char* message = lua_tostring(state, -1);
    return message != nullptr ? message : "(error object is not a string)";
}

} // namespace

std::int32_t SplitInteger(double value)
{
    // NaN would fail both comparisons below and reach the cast, which is undefined for NaN and for
    // values outside the range.
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

std::optional<std::vector<SplitEntry>> RunSplitScript(lua_State* state, const std::string& text, const SplitArguments& arguments)
{
    if (state == nullptr)
        return std::nullopt;
    const int base = lua_gettop(state);
    const auto fail = [state, base](const std::string& why) {
        SplitConsole("split: " + why);
        lua_settop(state, base);
        return std::nullopt;
    };
    if (CLuaImpl::LoadText(state, text.data(), text.size(), "split") != 0)
        return fail(SplitErrorText(state) + " (res == 0)");
    PushSplitEnvironment(state);
    lua_pushvalue(state, -1);
    // Functions the chunk creates inherit its environment, so SplitMesh later reads and writes its
    // globals there as well.
    lua_setfenv(state, -3);
    lua_insert(state, -2);  // the environment below the chunk
    if (CLuaImpl::Call(state, 0, 0) != 0)
        return fail(SplitErrorText(state) + " (res == 0)");
    PushSplitField(state, -1, "SplitMesh");
    // The field was read raw, so SplitMesh must have been set in the environment itself; a state
    // global of that name does not count.
    if (!lua_isfunction(state, -1))
        return fail("lua_isfunction( pLuaState, -1 )");
    // These seven pushes must match the 7 in the call, and their order is the order of the
    // script's parameters.
    lua_pushstring(state, arguments.attackDirection.c_str());
    lua_pushstring(state, arguments.attackType.c_str());
    lua_pushnumber(state, arguments.a);
    lua_pushstring(state, arguments.finishType.c_str());
    lua_pushnumber(state, arguments.b);
    lua_pushstring(state, arguments.weaponClass.c_str());
    lua_pushstring(state, arguments.monsterType.c_str());
    if (CLuaImpl::Call(state, 7, 1) != 0)
        return fail(SplitErrorText(state));
    if (!lua_istable(state, -1))
        return fail("lua_istable( pLuaState, -1 ) == GTRUE");
    PushSplitField(state, -1, "split_count");
    // Stricter than lua_isnumber, which would also accept a numeric string such as "3".
    if (lua_type(state, -1) != LUA_TNUMBER)
        return fail("lua_isnumber( pLuaState, -1 ) != 0");
    // A negative count or NaN becomes 0 and yields an empty list, which is still a success and not
    // the same as nullopt.
    std::int32_t count = std::max(SplitInteger(lua_tonumber(state, -1)), 0);
    lua_pop(state, 1);
    if (count > kMostSplitEntries) {
        Util::FormatDebug("split: split_count %d, the first %d read", count, kMostSplitEntries);
        count = kMostSplitEntries;
    }
    std::vector<SplitEntry> entries;
    for (std::int32_t i = 1; i <= count; ++i) {
        // A gap in the table gives nil, which fails the table check and is skipped, so the result
        // can be shorter than count.
        lua_rawgeti(state, -1, i);
        SplitEntry entry;
        const char* failed = lua_istable(state, -1) ? ReadSplitEntry(state, entry) : "lua_istable( pLuaState, -1 ) != GTRUE";
        lua_pop(state, 1);
        if (failed != nullptr) {
            Util::FormatDebug("split entry %d: %s", i, failed);
            continue;
        }
        entries.push_back(std::move(entry));
    }
    lua_settop(state, base);
    return entries;
}

} // namespace Framework::DollStage::Doll::Human::Split
