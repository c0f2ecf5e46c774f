// The split script: SplitMesh called with the blow's names in the script's own environment, its
// answer read entry by entry, and every way a script can fail leaving the doll whole.

#include <gmock/gmock.h>

#include <algorithm>
#include <lua.hpp>
#include <memory>
#include <string>

#include "module/dollstage/doll/human/splitscript.h"
#include "module/script/lua.h"
#include "platform_fixture.h"
#include "recording_kernel.h"

namespace SplitScriptTesting {

namespace Split = Framework::DollStage::Doll::Human::Split;
using testing::HasSubstr;

// A piece entry with every key; the extra text is put inside the table.
std::string Entry(const std::string& extra = "")
{
    // The extra text comes after the good values, so a key repeated in it replaces the earlier
    // one: Entry(", direction = 6") ends with direction 6, not 2. It has to bring its own leading
    // comma.
    return "{ meshname = 'ab', direction = 2, length = 4, height = 1.5, rotate_axis = 'x-', rotate_speed = 180, "
           "rotate_point = 'middle', speed = 6, property = 'preserve' " +
           extra + " }";
}

// Each test gets a fresh Lua state, because a script's globals live on from one run to the next in
// the same state.
class SplitScriptTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        lua.reset(CLuaImpl::Create());
    }
    void TearDown() override
    {
        // The Lua state is closed while the platform of the base fixture still stands.
        lua.reset();
        PlatformTest::TearDown();
    }

    std::optional<std::vector<Split::SplitEntry>> Run(const std::string& text)
    {
        lua_State* state = lua->GetState();
        // Measured around every run, so the failing scripts are checked for leftovers on the stack
        // as well.
        const int top = lua_gettop(state);
        auto entries = Split::RunSplitScript(state, text, arguments);
        EXPECT_EQ(lua_gettop(state), top) << "the stack is left as it was";
        return entries;
    }

    RecordingKernel kernel;
    std::unique_ptr<CLuaImpl> lua;
    // All seven values differ, so two arguments passed in the wrong order would show.
    Split::SplitArguments arguments{"up_down", "cut", 3, "big_finish", 4, "sword", "twolimbs"};
};

TEST_F(SplitScriptTest, ReadsTheEntriesOfTheAnswer)
{
    // The second entry joins all seven parameters into its mesh name, which lets one string
    // comparison check their values and their order.
    const auto entries = Run("function SplitMesh(dir, kind, a, finish, b, weapon, monster)\n"
                             "  local t = { split_count = 2 }\n"
                             "  t[1] = " + Entry() + "\n"
                             "  t[2] = { meshname = dir .. kind .. a .. finish .. b .. weapon .. monster, direction = 0.9, length = 0,"
                             "           height = 0, rotate_axis = 'z+', rotate_speed = -30.7, rotate_point = 'top', speed = 1,"
                             "           property = string.upper('x') }\n"
                             "  return t\n"
                             "end\n");
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2u);
    const Split::SplitEntry& first = (*entries)[0];
    EXPECT_EQ(first.meshName, "ab");
    EXPECT_EQ(first.direction, 2);
    EXPECT_FLOAT_EQ(first.length, 4.0f);
    EXPECT_FLOAT_EQ(first.height, 1.5f);
    EXPECT_EQ(first.rotateAxis, "x-");
    EXPECT_EQ(first.rotateSpeed, 180);
    EXPECT_EQ(first.rotatePoint, "middle");
    EXPECT_FLOAT_EQ(first.speed, 6.0f);
    EXPECT_EQ(first.property, "preserve");
    const Split::SplitEntry& second = (*entries)[1];
    EXPECT_EQ(second.meshName, "up_downcut3big_finish4swordtwolimbs") << "the seven arguments in order";
    EXPECT_EQ(second.direction, 0) << "numbers truncate";
    // Truncation goes toward zero: -30.7 becomes -30, where rounding down would give -31.
    EXPECT_EQ(second.rotateSpeed, -30);
    EXPECT_EQ(second.property, "X") << "the state's libraries are there";
}

TEST_F(SplitScriptTest, SkipsIncompleteEntriesWithTheirCheck)
{
    // Five entries break one rule each and stand before the good one, so reading must go on after
    // every skip. The number 5 as meshname is refused although lua_isstring itself accepts
    // numbers, so the check is stricter than the call its text names.
    const auto entries = Run("function SplitMesh() return { split_count = 6,\n"
                             "  'not a table',\n" +
                             Entry(", meshname = 5") + ",\n" + Entry(", speed = 'fast'") + ",\n" + Entry(", direction = 6") + ",\n" +
                             Entry(", rotate_axis = 'w+'") + ",\n" + Entry() + " } end\n");
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->size(), 1u) << "only the complete last entry";
    const std::vector<std::string> checks = {"lua_istable( pLuaState, -1 ) != GTRUE", "lua_isstring( pLuaState, -1 ) != GTRUE",
                                             "lua_isnumber( pLuaState, -1 ) != GTRUE", "direction outside 0 to 5",
                                             "unknown rotate_axis"};
    for (const std::string& check : checks)
        EXPECT_THAT(diagnostics, testing::Contains(HasSubstr(check)));
    // Skips are reported in the diagnostics; the kernel's printed lines are kept for a script that
    // fails as a whole.
    EXPECT_TRUE(kernel.printed.empty()) << "a skipped entry is no failure of the script";
}

TEST_F(SplitScriptTest, CountsAreClampedAndBounded)
{
    struct Row {
        const char* count;
        std::size_t read;
    };
    // The table holds 300 complete entries, so the count alone decides how many are read. 0/0 is
    // not a number and 1e300 fits no integer, so both need bounding before they are converted:
    // they give 0 and 256, while 2.9 truncates to 2.
    for (const Row row : {Row{"0", 0}, Row{"-4", 0}, Row{"0/0", 0}, Row{"1e300", 256}, Row{"2.9", 2}}) {
        // Otherwise the notice from the 1e300 row would still be found in the row after it.
        diagnostics.clear();
        const auto entries = Run(std::string("function SplitMesh() local t = { split_count = ") + row.count +
                                 " } for i = 1, 300 do t[i] = " + Entry() + " end return t end");
        ASSERT_TRUE(entries.has_value()) << row.count;
        EXPECT_EQ(entries->size(), row.read) << row.count;
        // Comparing the two truth values checks both ways: the notice must be there when 256
        // entries were read and absent in the other rows.
        EXPECT_EQ(testing::Matches(testing::Contains(HasSubstr("the first 256 read")))(diagnostics), row.read == 256) << row.count;
    }
}

TEST_F(SplitScriptTest, AFailingScriptLeavesTheDollWhole)
{
    struct Row {
        const char* script;
        const char* printed;
    };
    // The rows fail at successive stages: compiling, running the text, finding the function,
    // calling it, its answer, the count. The last script loops for ever, so the runner has to
    // break it off itself or this test would hang.
    const Row rows[] = {
        {"function SplitMesh( return end", "res == 0"},
        {"error('broken data')", "broken data"},
        {"SplitMesh = 5", "lua_isfunction"},
        {"function SplitMesh() error('no pieces here') end", "no pieces here"},
        {"function SplitMesh() return 5 end", "lua_istable"},
        {"function SplitMesh() return { split_count = 'two' } end", "lua_isnumber"},
        {"function SplitMesh() while true do end end", "split"},
    };
    // All rows share one Lua state, so each failure must also leave it usable for the next script.
    for (const Row& row : rows) {
        kernel.printed.clear();
        EXPECT_FALSE(Run(row.script).has_value()) << row.script;
        // Exactly one line per failure; the check has to stop the test here because the next line
        // reads the first element.
        ASSERT_EQ(kernel.printed.size(), 1u) << row.script;
        EXPECT_THAT(kernel.printed[0], HasSubstr(row.printed)) << row.script;
    }
}

TEST_F(SplitScriptTest, TheScriptKeepsItsOwnGlobals)
{
    // The counter leaves the script as split_count, so the number of entries looked for tells how
    // often the text has run.
    const std::string script = "runs = (runs or 0) + 1\n"
                               "function SplitMesh() return { split_count = runs } end\n";
    Run(script);
    diagnostics.clear();
    // The text differs from the first run's and still finds its counter, so the environment does
    // not belong to one text. A failing assert would leave no answer, so having one also proves
    // that _G is hidden.
    const auto second = Run(script + "assert(_G == nil)");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->size(), 0u);
    // The answer has no entries, so each one counted is skipped with one table check: two lines
    // mean runs was 2. The first run's line was cleared above.
    EXPECT_EQ(std::count_if(diagnostics.begin(), diagnostics.end(), [](const std::string& line) { return line.find("lua_istable") != std::string::npos; }), 2)
        << "the second run counts two";
    lua_State* state = lua->GetState();
    // The same name read from outside the script's environment must be nil.
    lua_getglobal(state, "runs");
    EXPECT_TRUE(lua_isnil(state, -1)) << "the state's globals stay untouched";
    lua_pop(state, 1);
}

} // namespace SplitScriptTesting
