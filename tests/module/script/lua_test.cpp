#include <lua.hpp>

#include <cstring>
#include <string>

#include "module/script/lua.h"
#include "platform_fixture.h"

namespace {

class LuaTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        lua = CLuaImpl::Create();
        state = lua->GetState();
        ASSERT_NE(state, nullptr);
    }
    void TearDown() override
    {
        delete lua;
        PlatformTest::TearDown();
    }

    // Runs a chunk as a configuration script; returns its error text, or "" on success.
    std::string Run(const std::string& text)
    {
        const int result = CLuaImpl::Run(state, text.data(), text.size(), "test");
        std::string error;
        if (result != 0) {
            error = lua_tostring(state, -1) ? lua_tostring(state, -1) : "?";
            lua_pop(state, 1);
        }
        return error;
    }

    CLuaImpl* lua = nullptr;
    lua_State* state = nullptr;
};

TEST_F(LuaTest, OpensAStateWithTheComputationLibrariesAndAnEmptyStack)
{
    EXPECT_EQ(ILua::ms_pInstance, lua);
    EXPECT_EQ(lua_gettop(state), 0);
    lua->Init();  // a second Init keeps the state
    EXPECT_EQ(lua->GetState(), state);

    ASSERT_EQ(Run("t = { n = string.format('%d', math.floor(2.5)), k = table.concat({'a','b'}, ',') }"), "");
    lua_getglobal(state, "t");
    lua_getfield(state, -1, "n");
    EXPECT_STREQ(lua_tostring(state, -1), "2");
    lua_getfield(state, -2, "k");
    EXPECT_STREQ(lua_tostring(state, -1), "a,b");
    lua_settop(state, 0);
}

TEST_F(LuaTest, DestroyingTheStateClearsTheInstanceForANewOne)
{
    ASSERT_EQ(Run("kept = 1"), "");
    delete lua;
    EXPECT_EQ(ILua::ms_pInstance, nullptr);
    lua = CLuaImpl::Create();
    state = lua->GetState();
    ASSERT_NE(state, nullptr);
    lua_getglobal(state, "kept");  // a fresh state knows nothing of the old one
    EXPECT_TRUE(lua_isnil(state, -1));
    lua_settop(state, 0);
}

TEST_F(LuaTest, ScriptsCannotReachTheSystem)
{
    for (const char* name : {"io", "os", "debug", "package", "require", "dofile", "loadfile", "load", "module", "newproxy"}) {
        lua_getglobal(state, name);
        EXPECT_TRUE(lua_isnil(state, -1)) << name;
        lua_pop(state, 1);
    }
}

TEST_F(LuaTest, PrecompiledChunksAreRefused)
{
    const std::string binary = std::string("\x1bLua\x51") + std::string(20, '\0');
    EXPECT_NE(CLuaImpl::LoadText(state, binary.data(), binary.size(), "bin"), 0);
    lua_settop(state, 0);
    EXPECT_EQ(Run("f, e = loadstring('\\27Lua') assert(f == nil and e ~= nil)"), "");
    EXPECT_EQ(Run("f = loadstring('return 6 * 7') assert(f() == 42)"), "");
}

TEST_F(LuaTest, GlobalsStayForLaterScripts)
{
    ASSERT_EQ(Run("shared_value = 5"), "");
    EXPECT_EQ(Run("assert(shared_value == 5)"), "");
    EXPECT_NE(Run("this is not lua"), "");
}

TEST_F(LuaTest, ADataScriptRunsInAnEnvironmentOfItsOwn)
{
    ASSERT_EQ(Run("shared_value = 5"), "");
    const std::string data = "described = { size = 3 }\nshared_value = 7\nseen = print";
    ASSERT_EQ(CLuaImpl::RunData(state, data.data(), data.size(), "data"), 0);
    ASSERT_EQ(lua_gettop(state), 1);  // the environment, which holds what the script set
    lua_getfield(state, 1, "described");
    EXPECT_TRUE(lua_istable(state, -1));
    lua_getfield(state, 1, "seen");
    EXPECT_TRUE(lua_isnil(state, -1));  // nothing of the globals reaches it
    lua_settop(state, 0);
    EXPECT_EQ(Run("assert(shared_value == 5 and described == nil)"), "");

    // A failure leaves the message alone; the budget holds here too.
    for (const char* failing : {"error('refused')", "while true do end", "this is not lua"}) {
        ASSERT_NE(CLuaImpl::RunData(state, failing, std::strlen(failing), "data"), 0) << failing;
        EXPECT_EQ(lua_gettop(state), 1) << failing;
        EXPECT_TRUE(lua_isstring(state, -1)) << failing;
        lua_settop(state, 0);
    }
}

TEST_F(LuaTest, AScriptThatRunsPastTheBudgetIsStoppedAndReported)
{
    const char* endless[] = {
        "while true do end",
        // Catching the stop does not let the script go on.
        "while true do pcall(function() while true do end end) end",
        "local f = function() while true do end end while true do xpcall(f, function() while true do end end) end",
        "while true do coroutine.wrap(function() for i = 1, 1000 do end end)() end",
        "local function f() return f() end f()",
        // A message handler runs only after the error has unwound, where the budget still holds.
        "while true do xpcall(function() while true do end end, function() while true do end end) end",
    };
    for (const char* script : endless) {
        SCOPED_TRACE(script);
        debugOutput.clear();
        const std::string error = Run(script);
        EXPECT_NE(error, "");
        EXPECT_EQ(lua_gettop(state), 0);
        EXPECT_FALSE(debugOutput.empty());
    }
    EXPECT_NE(Run("while true do end").find("budget"), std::string::npos);
    // Few instructions that each take long meet the time budget, caught or not.
    EXPECT_NE(Run("while true do local s = string.rep('x', 4000000) end").find("ms"), std::string::npos);
    EXPECT_NE(Run("while true do pcall(function() while true do local s = string.rep('x', 4000000) end end) end")
                  .find("ms"),
              std::string::npos);
    EXPECT_EQ(Run("ok, message = xpcall(function() error('bad', 0) end, function(m) return 'handled ' .. m end)"
                  "assert(not ok and message == 'handled bad')"),
              "");
    EXPECT_EQ(Run("assert(select('#', xpcall(function() return 1, 2 end, print)) == 3)"), "");

    // The state is usable afterwards, and every call has a budget of its own.
    EXPECT_EQ(Run("n = 0 for i = 1, 100000 do n = n + i end"), "");
    EXPECT_EQ(Run("for i = 1, 100000 do n = n - i end assert(n == 0)"), "");
    EXPECT_EQ(Run("function count(n) local s = 0 for i = 1, n do s = s + 1 end return s end"), "");
    lua_getglobal(state, "count");
    lua_pushnumber(state, 1000);
    ASSERT_EQ(CLuaImpl::Call(state, 1, 1), 0);
    EXPECT_EQ(lua_tonumber(state, -1), 1000);
    lua_settop(state, 0);
    lua_getglobal(state, "count");
    lua_pushnumber(state, 1e9);
    EXPECT_NE(CLuaImpl::Call(state, 1, 1), 0);
    lua_settop(state, 0);
}

TEST_F(LuaTest, AScriptCannotHoldMoreThanTheMemoryLimit)
{
    debugOutput.clear();
    EXPECT_NE(Run("t = {} local s = string.rep('x', 1048576) for i = 1, 1000 do t[i] = s .. i end"), "");
    EXPECT_FALSE(debugOutput.empty());
    EXPECT_NE(Run("s = string.rep('x', 2147483647)"), "");
    // What the stopped scripts held can be collected, and the state goes on.
    EXPECT_EQ(Run("t = nil s = nil collectgarbage() big = string.rep('y', 1048576) assert(#big == 1048576)"), "");
}

} // namespace
