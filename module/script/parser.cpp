/*
 * Runs the control flow of a script and hands the other lines to the caller. MakeScriptLines
 * splits the texts into words once; each Step call then walks on from m_nLine, handles if, else,
 * goto and similar lines itself, and returns at a command, a block, an unmet wait or the end.
 * Conditions are read from the line's raw text through NextToken, ParseTerm and ParseCondition,
 * with property values as numbers. The line position and the stack of open conditions persist
 * between calls, so Step must get the same lines each time.
 */
#include "module/script/parser.h"

#include <utility>

#include "module/driverkernel/manager/propertymanager.h"
#include "module/system/util/util.h"

namespace {

bool IsAsciiLetterOrDigit(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Whether the byte belongs to a word of a condition: letters, digits, "#-_@%" and bytes of 0x80
// and above.
bool IsWordByte(unsigned char c)
{
    // The minus is a word byte, so "a-1" is one property name, while in "a -1" the blank ends the
    // word and NextToken then sees a minus operator.
    return IsAsciiLetterOrDigit(c) || c == '#' || c == '-' || c == '_' || c == '@' || c == '%' || c >= 0x80;
}

bool EqualsIgnoringCase(std::string_view word, std::string_view lower)
{
    if (word.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// The decimal integer at the text's start (blanks, an optional sign, digits), wrapping at 32
// bits; 0 when there are no digits.
std::int32_t ReadDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Unsigned, so that too many digits wrap instead of overflowing: "4294967295" gives -1.
    // Reading stops at the first other character, so "12abc" gives 12.
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

std::int32_t WrappingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrappingSubtract(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

} // namespace

ScriptLine::ScriptLine(std::string line) : text(std::move(line)) { Util::TokenizeLine(text, words); }

ScriptLines MakeScriptLines(const std::vector<std::string>& texts)
{
    // Empty texts keep their entry, so the line numbers Step returns are also indexes into the
    // given texts.
    ScriptLines lines;
    lines.reserve(texts.size());
    for (const std::string& text : texts)
        lines.emplace_back(text);
    return lines;
}

CScriptParser::CScriptParser(const IPropertyManager* properties) : m_pProperties(properties) {}

// Sets m_nTokenValue for Number and Property only; after other tokens it still holds an older
// value. The position ends behind the token, except where nothing could be read.
ScriptToken CScriptParser::NextToken(std::string_view text, std::size_t& position)
{
    while (position < text.size() && (text[position] == ' ' || (text[position] >= '\t' && text[position] <= '\r')))
        ++position;
    if (position >= text.size())
        return ScriptToken::End;
    const char c = text[position];
    // Only the characters of the first three cases join with a following equals sign; equality
    // itself is a single one.
    const bool equalFollows = position + 1 < text.size() && text[position + 1] == '=';
    switch (c) {
    case '!':
        position += equalFollows ? 2 : 1;
        return equalFollows ? ScriptToken::NotEqual : ScriptToken::Not;
    case '<':
        position += equalFollows ? 2 : 1;
        return equalFollows ? ScriptToken::LessEqual : ScriptToken::Less;
    case '>':
        position += equalFollows ? 2 : 1;
        return equalFollows ? ScriptToken::GreaterEqual : ScriptToken::Greater;
    case '=': ++position; return ScriptToken::Equal;
    case '&': ++position; return ScriptToken::And;
    case '|': ++position; return ScriptToken::Or;
    case '(': ++position; return ScriptToken::Open;
    case ')': ++position; return ScriptToken::Close;
    case '+': ++position; return ScriptToken::Plus;
    case '-': ++position; return ScriptToken::Minus;
    default: break;
    }

    const std::size_t start = position;
    while (position < text.size() && IsWordByte(static_cast<unsigned char>(text[position])))
        ++position;
    const std::string_view word = text.substr(start, position - start);
    if (word.empty()) {
        // Nothing that reads as a word (a comma, say): the number 0, and the position stays.
        m_nTokenValue = 0;
        return ScriptToken::Number;
    }
    if (EqualsIgnoringCase(word, "if"))
        return ScriptToken::If;
    if (EqualsIgnoringCase(word, "elseif"))
        return ScriptToken::ElseIf;
    if (EqualsIgnoringCase(word, "wait"))
        return ScriptToken::Wait;
    if (Util::IsNumber(std::string(word))) {
        m_nTokenValue = ReadDecimal(word);
        return ScriptToken::Number;
    }
    m_nTokenValue = PropertyValue(std::string(word));
    return ScriptToken::Property;
}

std::int32_t CScriptParser::PropertyValue(const std::string& word) const
{
    if (m_pProperties == nullptr)
        return 0;
    const std::string value = m_nId != -1 ? m_pProperties->GetOf(static_cast<std::uint32_t>(m_nId), word)
                                          : m_pProperties->GetValue(word);
    return ReadDecimal(value);
}

// Reads one operand and at most one plus or minus with a plain number or property behind it. With
// a = 5, "(a + 1) - 2" reads 6 inside the parentheses and returns 4. A leading Not covers the
// addition too: "! a + 1" negates the sum.
std::int32_t CScriptParser::ParseTerm(std::string_view text, std::size_t& position, int depth)
{
    // Recursion comes only from Not and Open, so this stops a long run of them from exhausting the
    // stack.
    if (depth > kNestingBound)
        return 0;
    std::int32_t value = 0;
    switch (NextToken(text, position)) {
    case ScriptToken::Not: value = ParseTerm(text, position, depth + 1) == 0 ? 1 : 0; break;
    case ScriptToken::Open:
        value = ParseTerm(text, position, depth + 1);
        NextToken(text, position);  // the closing parenthesis, or whatever stands there
        break;
    case ScriptToken::Number:
    case ScriptToken::Property: value = m_nTokenValue; break;
    default: break;
    }

    // Looks one token ahead: a token that is neither plus nor minus is put back for
    // ParseCondition, which expects the comparison there.
    const std::size_t before = position;
    const ScriptToken next = NextToken(text, position);
    if (next == ScriptToken::Plus || next == ScriptToken::Minus) {
        const ScriptToken operand = NextToken(text, position);
        const std::int32_t amount = operand == ScriptToken::Number || operand == ScriptToken::Property ? m_nTokenValue : 0;
        value = next == ScriptToken::Plus ? WrappingAdd(value, amount) : WrappingSubtract(value, amount);
    } else if (next != ScriptToken::End) {
        position = before;
    }
    return value;
}

// One comparison at most; text after the right term is ignored. A lone term returns its own value
// rather than 0 or 1, so "if level" is true for level 3 and for level -3.
std::int32_t CScriptParser::ParseCondition(std::string_view text, std::size_t& position)
{
    const std::int32_t left = ParseTerm(text, position, 0);
    const ScriptToken op = NextToken(text, position);
    if (op == ScriptToken::End)
        return left;
    switch (op) {
    case ScriptToken::Equal:
    case ScriptToken::NotEqual:
    case ScriptToken::Less:
    case ScriptToken::LessEqual:
    case ScriptToken::Greater:
    case ScriptToken::GreaterEqual:
    case ScriptToken::And:
    case ScriptToken::Or: break;
    default: return 0;
    }
    const std::int32_t right = ParseTerm(text, position, 0);
    switch (op) {
    case ScriptToken::Equal: return left == right;
    case ScriptToken::NotEqual: return left != right;
    case ScriptToken::Less: return left < right;
    case ScriptToken::LessEqual: return left <= right;
    case ScriptToken::Greater: return left > right;
    case ScriptToken::GreaterEqual: return left >= right;
    case ScriptToken::And: return left != 0 && right != 0;
    default: return left != 0 || right != 0;
    }
}

std::int32_t CScriptParser::EvaluateWait(std::string_view text)
{
    std::size_t position = 0;
    // Drops the keyword at the line's start, be it wait, if or elseif, since OnIf uses this method
    // too.
    NextToken(text, position);
    return ParseCondition(text, position);
}

// Finds the line that ends a branch, or gives the line count when there is none. Nested ifs raise
// the depth, so their else and endif lines are passed over: for "if, else, endif, else" the depth
// goes 1, 1, 0 and the last line is the answer with orElse set.
std::size_t CScriptParser::SkipBranch(std::size_t from, bool orElse) const
{
    const std::size_t count = m_pLines->size();
    std::int32_t depth = 0;
    for (std::size_t line = from; line < count; ++line) {
        const std::vector<std::string>& words = (*m_pLines)[line].words;
        if (words.empty())
            continue;
        const std::string& word = words.front();
        if (depth <= 0 && (word == "endif" || (orElse && (word == "else" || word == "elseif"))))
            return line;
        if (word == "if")
            ++depth;
        else if (word == "endif")
            --depth;
    }
    return count;
}

void CScriptParser::SkipToEndif()
{
    const std::size_t endif = SkipBranch(m_nLine + std::size_t{1}, false);
    // Past the "endif", which does not run: the taken branch's condition stays open.
    m_nLine = static_cast<std::uint32_t>(endif < m_pLines->size() ? endif + 1 : endif);
}

void CScriptParser::OnIf()
{
    const std::int32_t condition = EvaluateWait((*m_pLines)[m_nLine].text);
    // Pushed before the jump, because the else, elseif or endif reached next looks at this entry.
    // When false, the line is set onto that statement and not behind it, so that Step runs it.
    m_Conditions.push_back(condition);
    m_nLine = static_cast<std::uint32_t>(condition != 0 ? m_nLine + std::size_t{1} : SkipBranch(m_nLine + std::size_t{1}, true));
}

void CScriptParser::OnElse()
{
    // With no open "if" the missing condition reads false: the line is passed over.
    if (TopCondition())
        SkipToEndif();
    else
        ++m_nLine;
}

void CScriptParser::OnElseIf()
{
    if (TopCondition()) {
        SkipToEndif();
        return;
    }
    // With no open "if" the missing condition reads false: the line acts as an "if".
    if (!m_Conditions.empty())
        m_Conditions.pop_back();
    // The false entry is gone by now, so a chain of elseif lines keeps a single entry on the
    // stack.
    OnIf();
}

std::size_t CScriptParser::FindLabel(const std::string& label) const
{
    for (std::size_t line = 0; line < m_pLines->size(); ++line) {
        const std::vector<std::string>& words = (*m_pLines)[line].words;
        if (words.size() >= 2 && words[0] == "label" && words[1] == label)
            return line;
    }
    return m_pLines->size();
}

void CScriptParser::OnGoto()
{
    const std::vector<std::string>& words = (*m_pLines)[m_nLine].words;
    if (words.size() >= 2) {
        const std::size_t line = FindLabel(words[1]);
        if (line < m_pLines->size()) {
            m_nLine = static_cast<std::uint32_t>(line);
            // The target may lie outside the open ifs, so none stays open after a jump.
            m_Conditions.clear();
        }
    }
    // Steps over the label line after a jump, and over the goto itself when the label is unknown
    // or not given.
    ++m_nLine;
}

ScriptStepResult CScriptParser::Step(const ScriptLines& lines)
{
    m_pLines = &lines;
    if (lines.empty())
        return {0, ScriptStepKind::NoLines, 0};
    for (std::uint32_t statements = 0; m_nLine < lines.size(); ++statements) {
        // Keeps a goto loop without commands from running for ever: the call ends as a Wait and
        // the next one goes on at the same line.
        if (statements == kStatementBound)
            return {0, ScriptStepKind::Wait, static_cast<std::int32_t>(m_nLine)};
        const ScriptLine& line = lines[m_nLine];
        if (line.words.empty()) {
            ++m_nLine;
            continue;
        }
        const std::string& word = line.words[0];
        if (word == "if") {
            OnIf();
        } else if (word == "else") {
            OnElse();
        } else if (word == "elseif") {
            OnElseIf();
        } else if (word == "endif") {
            if (!m_Conditions.empty())
                m_Conditions.pop_back();
            ++m_nLine;
        } else if (word == "goto") {
            OnGoto();
        } else if (word == "label") {
            ++m_nLine;
        } else if (word == "block") {
            const std::int32_t begin = line.words.size() >= 2 && line.words[1] == "begin" ? 1 : 0;
            // The result carries this line's number while m_nLine already moves on; the command
            // case below does the same.
            return {begin, ScriptStepKind::Block, static_cast<std::int32_t>(m_nLine++)};
        } else if (word == "wait") {
            // The line stays current while the condition is 0, so each further Step evaluates it
            // again.
            if (EvaluateWait(line.text) == 0)
                return {0, ScriptStepKind::Wait, static_cast<std::int32_t>(m_nLine)};
            ++m_nLine;
        } else {
            return {0, ScriptStepKind::Command, static_cast<std::int32_t>(m_nLine++)};
        }
    }
    return {0, ScriptStepKind::End, static_cast<std::int32_t>(m_nLine)};
}
