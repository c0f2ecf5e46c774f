#pragma once
// The client-script language: a script is a list of lines, most of them console command lines,
// a few of them statements (if / elseif / else / endif, label and goto, wait on a condition over
// properties, block). A parser runs one script thread's statements up to the next line that
// yields to the scheduler.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class IPropertyManager;

// What a step of a script thread yielded.
enum class ScriptStepKind : std::int32_t {
    None = 0,
    NoLines = 1,  // the thread has no lines
    End = 2,      // the end of the lines was reached
    Wait = 3,     // a "wait" whose condition does not hold; the same line is tried next time
    Command = 4,  // a command line (line = its index)
    Inline = 5,   // a "load_script" or "set_property" line that the thread executed itself
    Block = 6,    // a "block" line; argument 1 for "block begin", 0 otherwise
};

struct ScriptStepResult {
    std::int32_t argument = 0;
    ScriptStepKind kind = ScriptStepKind::None;
    std::int32_t line = 0;
};

// One line of a script with its words (Util::TokenizeLine), split once when the line is read.
struct ScriptLine {
    explicit ScriptLine(std::string line);

    std::string text;
    std::vector<std::string> words;
};
using ScriptLines = std::vector<ScriptLine>;

// Lines of text as script lines, in order.
ScriptLines MakeScriptLines(const std::vector<std::string>& texts);

// The tokens of a condition.
enum class ScriptToken : std::int32_t {
    Equal = 0,
    Greater = 1,
    GreaterEqual = 2,
    Less = 3,
    LessEqual = 4,
    Not = 5,
    NotEqual = 6,
    And = 7,
    Or = 8,
    Open = 9,
    Close = 10,
    Plus = 11,
    Minus = 12,
    Property = 13,
    Number = 14,
    End = 15,
    If = 16,
    ElseIf = 17,
    Wait = 18,
};

class IScriptParser {
public:
    virtual ~IScriptParser() = default;
    // The owning thread's id: -1 reads conditions from the global property set, any other id from
    // the numbered set of that id.
    virtual void SetId(std::int32_t id) = 0;
    // Runs statements from the current line until a line yields. The line index and the open
    // conditions persist from one step to the next; lines may be inserted or appended in between.
    virtual ScriptStepResult Step(const ScriptLines& lines) = 0;
};

class CScriptParser final : public IScriptParser {
public:
    // The most statements (labels, jumps, branches, holding waits) one step runs; then it yields
    // as a failing wait on the line it stands on and goes on there at the next step.
    static constexpr std::uint32_t kStatementBound = 1000;
    // The deepest nesting of "(" and "!" in a condition; a deeper term reads 0.
    static constexpr int kNestingBound = 64;

    // Conditions read the properties of the manager; none (null) reads every property as 0.
    explicit CScriptParser(const IPropertyManager* properties);

    void SetId(std::int32_t id) override { m_nId = id; }
    ScriptStepResult Step(const ScriptLines& lines) override;

    // The value of the condition that follows the first token of the text (the keyword of an
    // "if", "elseif" or "wait" line): 0 is false.
    std::int32_t EvaluateWait(std::string_view text);

private:
    // The token at the position, which moves past it; sets the token value of a number or a
    // property.
    ScriptToken NextToken(std::string_view text, std::size_t& position);
    std::int32_t ParseTerm(std::string_view text, std::size_t& position, int depth);
    std::int32_t ParseCondition(std::string_view text, std::size_t& position);
    // The decimal value of the word's property in this parser's set.
    std::int32_t PropertyValue(const std::string& word) const;

    // The statements; each leaves the line index on the next line to run (past the last line
    // when a skip found no closing line).
    void OnIf();
    void OnElse();
    void OnElseIf();
    void OnGoto();
    // The first line whose words are "label" and exactly the label; the line count when none is.
    std::size_t FindLabel(const std::string& label) const;
    // The line at or after the index whose first word closes the branch being skipped ("else",
    // "elseif" with orElse, "endif") at nesting depth 0; the line count when there is none.
    std::size_t SkipBranch(std::size_t from, bool orElse) const;
    // Skips the rest of a taken branch: the line index goes past its "endif".
    void SkipToEndif();
    bool TopCondition() const { return !m_Conditions.empty() && m_Conditions.back() != 0; }

    const IPropertyManager* m_pProperties;
    std::int32_t m_nId = -1;
    std::deque<std::int32_t> m_Conditions;
    std::int32_t m_nTokenValue = 0;
    std::uint32_t m_nLine = 0;
    const ScriptLines* m_pLines = nullptr;
};
