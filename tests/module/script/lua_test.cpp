#include <lua.hpp>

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

    // Runs a chunk; returns its error text, or "" on success.
    std::string Run(const std::string& text)
    {
        int result = CLuaImpl::LoadText(state, text.data(), text.size(), "test");
        if (result == 0)
            result = lua_pcall(state, 0, 0, 0);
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

TEST_F(LuaTest, ScriptsCannotReachTheSystem)
{
    for (const char* name : {"io", "os", "debug", "package", "require", "dofile", "loadfile", "load", "module"}) {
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

} // namespace
