// The client-script language: statements stepped by the parser and conditions over properties.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "module/driverkernel/manager/propertymanager.h"
#include "module/script/parser.h"
#include "script_files.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using ScriptFiles::LinesOf;

// What each step yields until the script ends or a wait fails: command lines as their text,
// blocks as "block N", a failing wait as "wait N" (its line), then "end" or "no lines".
std::vector<std::string> Trace(CScriptParser& parser, const ScriptLines& lines)
{
    std::vector<std::string> trace;
    for (int step = 0; step < 100; ++step) {
        const ScriptStepResult result = parser.Step(lines);
        switch (result.kind) {
        case ScriptStepKind::Command: trace.push_back(lines[static_cast<std::size_t>(result.line)].text); break;
        case ScriptStepKind::Block: trace.push_back("block " + std::to_string(result.argument)); break;
        case ScriptStepKind::Wait: trace.push_back("wait " + std::to_string(result.line)); return trace;
        case ScriptStepKind::End: trace.emplace_back("end"); return trace;
        case ScriptStepKind::NoLines: trace.emplace_back("no lines"); return trace;
        default: trace.emplace_back("?"); return trace;
        }
    }
    return trace;
}

class ScriptParserTest : public testing::Test {
protected:
    std::vector<std::string> Run(std::string_view text, std::int32_t id = -1)
    {
        CScriptParser parser(&properties);
        parser.SetId(id);
        return Trace(parser, LinesOf(text));
    }

    CPropertyManager properties;
};

TEST_F(ScriptParserTest, AnIfChainRunsExactlyOneBranchAndTheLineAfterEndif)
{
    const struct {
        const char* x;
        std::vector<std::string> trace;
    } cases[] = {
        {"1", {"say one", "say nested", "say after", "end"}},
        {"2", {"say two", "say after", "end"}},
        {"3", {"say other", "say after", "end"}},
    };
    for (const auto& c : cases) {
        properties.SetValue("x", c.x);
        EXPECT_THAT(Run(ScriptFiles::kBranches.text), ElementsAreArray(c.trace)) << "x = " << c.x;
    }
}

TEST_F(ScriptParserTest, StatementsAndTheirEdges)
{
    const struct {
        const char* script;
        std::vector<std::string> trace;
    } cases[] = {
        // Statements only as the first word, and only in lower case.
        {"IF 0\nsay x if\nEndif", {"IF 0", "say x if", "Endif", "end"}},
        {"say if\nif 0\nsay no\nendif", {"say if", "end"}},
        // A skip that finds no closing line ends the script.
        {"if 0\nsay x\nsay y", {"end"}},
        {"if 1\nsay x\nelse\nsay y", {"say x", "end"}},
        // Jumps: over lines to a label, to a missing label, and one that empties the conditions.
        {ScriptFiles::kJumps.text.data(), {"say landed", "say stack emptied", "end"}},
        {"goto\nlabel\nsay still", {"say still", "end"}},
        // A stray "else" is passed over, a stray "elseif" acts as an "if".
        {ScriptFiles::kStrayElse.text.data(), {"say after else", "say in elseif", "end"}},
        {"elseif 0\nsay no\nelse\nsay yes\nendif", {"say yes", "end"}},
        // "block begin" yields 1, every other block line 0.
        {ScriptFiles::kBlocks.text.data(),
         {"block 1", "say a", "say b", "say c", "say d", "block 0", "block 0", "say e", "end"}},
        {"block BEGIN\nblock begin now", {"block 0", "block 1", "end"}},
        // A holding wait costs no step; comments and lines without words are passed.
        {"wait 1\n// note\nsay a", {"say a", "end"}},
        {"say a\nwait 0\nsay b", {"say a", "wait 1"}},
        {"", {"no lines"}},
    };
    for (const auto& c : cases)
        EXPECT_THAT(Run(c.script), ElementsAreArray(c.trace)) << c.script;
}

TEST_F(ScriptParserTest, AFailingWaitIsEvaluatedAgainAtEveryStep)
{
    CScriptParser parser(&properties);
    const ScriptLines lines = LinesOf(ScriptFiles::kWaiting.text);
    EXPECT_THAT(Trace(parser, lines), ElementsAre("say before", "wait 1"));
    EXPECT_THAT(Trace(parser, lines), ElementsAre("wait 1"));
    properties.SetValue("go", "1");
    EXPECT_THAT(Trace(parser, lines), ElementsAre("say went", "set_property count 5", "wait 4"));
    properties.SetValue("count", "5");
    EXPECT_THAT(Trace(parser, lines), ElementsAre("say counted", "end"));
}

TEST_F(ScriptParserTest, AStepRunsAtMostItsBoundOfStatementsAndGoesOnWhereItStood)
{
    CScriptParser parser(&properties);
    const ScriptLines lines = LinesOf("label top\nif 1\nendif\ngoto top\nsay never");
    for (int step = 0; step < 3; ++step) {
        const ScriptStepResult result = parser.Step(lines);
        EXPECT_EQ(result.kind, ScriptStepKind::Wait);
        EXPECT_GE(result.line, 1);
        EXPECT_LE(result.line, 3);
    }
    // A script of more statements than the bound still reaches its end, a bound at a time.
    std::string text;
    for (std::uint32_t i = 0; i < CScriptParser::kStatementBound + 10; ++i)
        text += "label x\n";
    text += "say done";
    const ScriptLines longLines = LinesOf(text);
    CScriptParser second(&properties);
    EXPECT_EQ(second.Step(longLines).kind, ScriptStepKind::Wait);
    const ScriptStepResult result = second.Step(longLines);
    EXPECT_EQ(result.kind, ScriptStepKind::Command);
    EXPECT_EQ(result.line, static_cast<std::int32_t>(CScriptParser::kStatementBound + 10));
}

TEST_F(ScriptParserTest, Conditions)
{
    properties.SetValue("p", "1");
    properties.SetValue("q", "3");
    properties.SetValue("neg", "-12abc");
    properties.SetValue("word", "abc");
    properties.SetValue("p-1", "4");
    properties.SetValue("\xb0\xa1#@%_", "9");
    properties.SetValue("If", "5");
    properties.SetValue("WAIT", "5");
    const struct {
        const char* condition;
        std::int32_t value;
    } cases[] = {
        {"1 = 1", 1},     {"2 > 1", 1},      {"1 >= 1", 1},   {"1 < 1", 0},        {"2 <= 2", 1},
        {"1 != 1", 0},    {"1 & 0", 0},      {"2 & 3", 1},    {"0 | 7", 1},        {"0|0", 0},
        {"p + 2 > q", 0}, {"p + 3 > q", 1},  {"q - p = 2", 1}, {"(p + 2) = 3", 1}, {"(p + 1) = 3", 0},
        {"! p", 0},       {"!missing", 1},   {"!(p - 1)", 1}, {"p", 1},            {"missing", 0},
        {"q", 3},         {"neg + 12 = 0", 1}, {"word = 0", 1}, {"p-1 = 4", 1},    {"\xb0\xa1#@%_ = 9", 1},
        // Keywords inside a condition in any case are not properties.
        {"If = 5", 0},    {"WAIT = 0", 1},   {"elseIF", 0},
        // A comma reads 0 without advancing; one comparison, the rest ignored.
        {"0 = ,", 1},     {"p = 1 = 0", 1},  {"p = 1 junk", 1}, {"p // comment", 0}, {"p ! q", 0},
        // 32-bit numbers wrap.
        {"4294967295 + 2 = 1", 1}, {"2147483647 + 1 < 0", 1}, {"4294967296 = 0", 1},
        {"", 0},
    };
    CScriptParser parser(&properties);
    for (const auto& c : cases)
        EXPECT_EQ(parser.EvaluateWait(std::string("if ") + c.condition), c.value) << c.condition;
}

TEST_F(ScriptParserTest, ConditionsNestAtMost64Deep)
{
    CScriptParser parser(&properties);
    const auto nested = [](int depth) { return "wait " + std::string(depth, '(') + "7" + std::string(depth, ')'); };
    EXPECT_EQ(parser.EvaluateWait(nested(64)), 7);
    EXPECT_EQ(parser.EvaluateWait(nested(65)), 0);
    EXPECT_EQ(parser.EvaluateWait("wait " + std::string(100000, '(')), 0);
    EXPECT_EQ(parser.EvaluateWait("wait " + std::string(100000, '!') + "1"), 0);
}

TEST_F(ScriptParserTest, ANumberedThreadReadsOnlyItsOwnSet)
{
    properties.SetValue("g", "5");
    properties.CreateSet(3);
    properties.SetOf(3, "own", "2");
    const char* script = "if g = 5\nsay global\nendif\nif own = 2\nsay own\nendif";
    EXPECT_THAT(Run(script, -1), ElementsAre("say global", "end"));
    EXPECT_THAT(Run(script, 3), ElementsAre("say own", "end"));
    EXPECT_THAT(Run(script, 4), ElementsAre("end"));  // no set of its own: every key reads 0
}

} // namespace
