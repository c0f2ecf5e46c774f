// The effect file reader and the effect object shared by the device back ends.

#include "platform/effect_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace Platform {

namespace {

// The fault text in ArraySuffix spells this limit out, as the one in Texture does for the sampler
// units; they change together.
constexpr std::uint32_t kMaxElements = 256;
constexpr std::uint32_t kSamplerUnits = 4;

struct BasicTypeName {
    const char* name;
    EffectType type;
};

// Serves parameters and struct members alike. The texture types are left out because they have a
// syntax of their own with a sampler unit, which also keeps textures out of structs.
constexpr BasicTypeName kBasicTypes[] = {
    {"float", EffectType::Float},   {"float2", EffectType::Float2},     {"float3", EffectType::Float3},
    {"float4", EffectType::Float4}, {"float4x4", EffectType::Float4x4}, {"int", EffectType::Int},
    {"bool", EffectType::Bool},
};

bool FindBasicType(const std::string& name, EffectType& type)
{
    for (const BasicTypeName& basic : kBasicTypes) {
        if (name == basic.name) {
            type = basic.type;
            return true;
        }
    }
    return false;
}

enum class TokenKind { End, Name, Number, Code, Symbol };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::uint32_t line = 1;
};

// Splits the text into names, numbers, one-character symbols and code blocks; comments and white
// space go.
class EffectLexer {
public:
    // The text is neither copied nor expected to end in a zero: it must outlive the lexer, and
    // reads are bounded by the size.
    EffectLexer(const char* text, std::size_t size) : m_text(text), m_size(size) {}

    // The next token; false with the fault in error.
    bool Next(Token& token, std::string& error)
    {
        SkipSpace();
        // The fresh token is of kind End, so reaching the end of the text is a success with an End
        // token, not a fault.
        token = Token{};
        token.line = m_line;
        if (m_at >= m_size)
            return true;
        const char c = m_text[m_at];
        if (IsNameStart(c)) {
            const std::size_t start = m_at;
            while (m_at < m_size && (IsNameStart(m_text[m_at]) || IsDigit(m_text[m_at])))
                ++m_at;
            token.kind = TokenKind::Name;
            token.text.assign(m_text + start, m_at - start);
            return true;
        }
        // Only plain digits form a number. A sign, a point or an exponent is not part of it, so
        // "1.5" yields 1 and then fails at the point.
        if (IsDigit(c)) {
            const std::size_t start = m_at;
            while (m_at < m_size && IsDigit(m_text[m_at]))
                ++m_at;
            token.kind = TokenKind::Number;
            token.text.assign(m_text + start, m_at - start);
            return true;
        }
        // The body is taken raw up to the first "%}", with comments and braces left in it. Its
        // newlines are counted so that later tokens keep their right line, while the token itself
        // carries the line of its "%{".
        if (c == '%' && m_at + 1 < m_size && m_text[m_at + 1] == '{') {
            m_at += 2;
            const std::size_t start = m_at;
            while (m_at + 1 < m_size && !(m_text[m_at] == '%' && m_text[m_at + 1] == '}')) {
                if (m_text[m_at] == '\n')
                    ++m_line;
                ++m_at;
            }
            // The loop needs two characters for the end mark, so it stops with one left at most
            // when there is none.
            if (m_at + 1 >= m_size) {
                error = Fault(token.line, "a code block without its end \"%}\"");
                return false;
            }
            token.kind = TokenKind::Code;
            token.text.assign(m_text + start, m_at - start);
            m_at += 2;
            return true;
        }
        // strchr also matches the terminator of its own string, so a zero byte in the text would
        // pass as a symbol without the second test.
        if (std::strchr(";:[]{}", c) != nullptr && c != '\0') {
            ++m_at;
            token.kind = TokenKind::Symbol;
            token.text.assign(1, c);
            return true;
        }
        error = Fault(m_line, "an unexpected character");
        return false;
    }

    static std::string Fault(std::uint32_t line, const std::string& text)
    {
        // "line ", up to ten digits, ": " and the terminator take 18 bytes.
        char prefix[32];
        std::snprintf(prefix, sizeof(prefix), "line %u: ", line);
        return prefix + text;
    }

private:
    static bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace()
    {
        while (m_at < m_size) {
            const char c = m_text[m_at];
            if (c == '\n') {
                ++m_line;
                ++m_at;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_at;
            } else if (c == '/' && m_at + 1 < m_size && m_text[m_at + 1] == '/') {
                // Stops on the newline without taking it, so that the next turn counts the line.
                while (m_at < m_size && m_text[m_at] != '\n')
                    ++m_at;
            } else {
                return;
            }
        }
    }

    const char* m_text;
    std::size_t m_size;
    std::size_t m_at = 0;
    std::uint32_t m_line = 1;
};

// Recursive descent over the tokens, filling the source.
class EffectParser {
public:
    EffectParser(const char* text, std::size_t size, EffectSource& source) : m_lexer(text, size), m_source(source) {}

    // m_token is the single token of lookahead. Each rule below starts with its first token
    // already there and leaves the token after its last one, which is why the first Advance comes
    // before the loop.
    bool Parse(std::string& error)
    {
        if (!Advance())
            return Failed(error);
        while (m_token.kind != TokenKind::End) {
            if (!Item())
                return Failed(error);
        }
        return true;
    }

private:
    bool Failed(std::string& error)
    {
        error = m_error;
        return false;
    }

    bool Advance() { return m_lexer.Next(m_token, m_error); }

    // Reports the line of the current token. A rule that has already read past the culprit puts
    // the saved line back into m_token first.
    bool Fail(const std::string& text)
    {
        m_error = EffectLexer::Fault(m_token.line, text);
        return false;
    }

    bool IsSymbol(char c) const { return m_token.kind == TokenKind::Symbol && m_token.text[0] == c; }
    bool IsWord(const char* word) const { return m_token.kind == TokenKind::Name && m_token.text == word; }

    bool Expect(char c)
    {
        if (!IsSymbol(c))
            return Fail(std::string("'") + c + "' expected");
        return Advance();
    }

    bool TakeName(std::string& name, const char* what)
    {
        if (m_token.kind != TokenKind::Name)
            return Fail(std::string(what) + " expected");
        name = m_token.text;
        return Advance();
    }

    // Nine digits at most, so that the value fits 32 bits and stoul cannot overflow: 999999999 is
    // the largest accepted. Longer texts fail even when leading zeros make them small.
    bool TakeNumber(std::uint32_t& value, const char* what)
    {
        if (m_token.kind != TokenKind::Number || m_token.text.size() > 9)
            return Fail(std::string(what) + " expected");
        value = static_cast<std::uint32_t>(std::stoul(m_token.text));
        return Advance();
    }

    bool TakeCode(EffectCode& code)
    {
        if (m_token.kind != TokenKind::Code)
            return Fail("a code block \"%{ ... %}\" expected");
        code.text = m_token.text;
        code.line = m_token.line;
        return Advance();
    }

    // "[n]" after a name, when there is one.
    bool ArraySuffix(std::uint32_t& count)
    {
        // A count of 0 means no array. "[1]" is different: it gives a count of 1 and later an
        // element node of its own.
        count = 0;
        if (!IsSymbol('['))
            return true;
        if (!Advance() || !TakeNumber(count, "an element count"))
            return false;
        if (count == 0 || count > kMaxElements)
            return Fail("an array of 1 to 256 elements expected");
        return Expect(']');
    }

    // Structs and parameters share one set of names because both become global names in the
    // generated GLSL. GLSL itself reserves the prefix "gl_". Technique names are not compared
    // here, since they do not reach the shader text.
    bool NewName(const std::string& name)
    {
        if (name.rfind("dev_", 0) == 0 || name.rfind("gl_", 0) == 0)
            return Fail("the name \"" + name + "\" is reserved");
        for (const EffectStruct& known : m_source.structs) {
            if (known.name == name)
                return Fail("\"" + name + "\" is named twice");
        }
        for (const EffectParameter& known : m_source.parameters) {
            if (known.name == name)
                return Fail("\"" + name + "\" is named twice");
        }
        return true;
    }

    // The keywords are tested before Parameter, which would take them for a type name and fail
    // with "is no type".
    bool Item()
    {
        if (m_token.kind == TokenKind::Code) {
            EffectCode code;
            if (!TakeCode(code))
                return false;
            m_source.shared.push_back(std::move(code));
            return true;
        }
        if (IsWord("struct"))
            return Struct();
        if (IsWord("technique"))
            return Technique();
        if (IsWord("texture2D") || IsWord("textureCUBE"))
            return Texture();
        return Parameter();
    }

    bool Struct()
    {
        EffectStruct declared;
        if (!Advance() || !TakeName(declared.name, "a struct name") || !NewName(declared.name) || !Expect('{'))
            return false;
        while (!IsSymbol('}')) {
            EffectMember member;
            std::string typeName;
            // TakeName moves on to the next token, perhaps on a later line, so the type's line is
            // kept for the fault below.
            const std::uint32_t line = m_token.line;
            if (!TakeName(typeName, "a member type"))
                return false;
            if (!FindBasicType(typeName, member.type)) {
                m_token.line = line;
                return Fail("\"" + typeName + "\" is no member type");
            }
            if (!TakeName(member.name, "a member name") || !ArraySuffix(member.count))
                return false;
            for (const EffectMember& known : declared.members) {
                if (known.name == member.name)
                    return Fail("the member \"" + member.name + "\" is named twice");
            }
            declared.members.push_back(std::move(member));
            if (!Expect(';'))
                return false;
        }
        // GLSL allows no struct without members, so it is refused here with a line number rather
        // than by the shader compiler.
        if (declared.members.empty())
            return Fail("a struct without members");
        if (!Advance() || !Expect(';'))
            return false;
        m_source.structs.push_back(std::move(declared));
        return true;
    }

    bool Texture()
    {
        EffectParameter texture;
        // The keyword has to be read before Advance replaces the token.
        texture.type = IsWord("texture2D") ? EffectType::Texture2D : EffectType::TextureCube;
        if (!Advance() || !TakeName(texture.name, "a texture name") || !NewName(texture.name) || !Expect(':') ||
            !TakeNumber(texture.unit, "a sampler unit"))
            return false;
        if (texture.unit >= kSamplerUnits)
            return Fail("a sampler unit of 0 to 3 expected");
        // 2D and cube textures share the units, so a unit taken by one kind is also closed to the
        // other.
        for (const EffectParameter& known : m_source.parameters) {
            if ((known.type == EffectType::Texture2D || known.type == EffectType::TextureCube) &&
                known.unit == texture.unit)
                return Fail("two textures on sampler unit " + std::to_string(texture.unit));
        }
        if (!Count(texture) || !Expect(';'))
            return false;
        m_source.parameters.push_back(std::move(texture));
        return true;
    }

    bool Parameter()
    {
        EffectParameter parameter;
        std::string typeName;
        if (!TakeName(typeName, "a declaration"))
            return false;
        if (!FindBasicType(typeName, parameter.type)) {
            // Searches only the structs read so far, so a struct has to be declared above its
            // first use.
            const auto found = std::find_if(m_source.structs.begin(), m_source.structs.end(),
                                            [&](const EffectStruct& known) { return known.name == typeName; });
            if (found == m_source.structs.end())
                return Fail("\"" + typeName + "\" is no type");
            parameter.type = EffectType::Struct;
            parameter.structName = typeName;
        }
        // The order matters: Count multiplies by the element count that ArraySuffix reads, and
        // looks up the struct name set above.
        if (!TakeName(parameter.name, "a parameter name") || !NewName(parameter.name) || !ArraySuffix(parameter.count) ||
            !Count(parameter) || !Expect(';'))
            return false;
        m_source.parameters.push_back(std::move(parameter));
        return true;
    }

    bool Technique()
    {
        EffectTechniqueSource technique;
        if (!Advance() || !TakeName(technique.name, "a technique name"))
            return false;
        // Techniques are compared only among themselves, so one may carry the name of a parameter.
        for (const EffectTechniqueSource& known : m_source.techniques) {
            if (known.name == technique.name)
                return Fail("the technique \"" + technique.name + "\" is named twice");
        }
        if (!Expect('{'))
            return false;
        while (!IsSymbol('}')) {
            if (!IsWord("pass"))
                return Fail("\"pass\" expected");
            EffectPassSource pass;
            if (!Advance())
                return false;
            // The pass name is optional: with "pass {" the token is a symbol and the name stays
            // empty.
            if (m_token.kind == TokenKind::Name && !TakeName(pass.name, "a pass name"))
                return false;
            // The line of the opening brace is kept because a missing program shows only at the
            // closing one.
            const std::uint32_t line = m_token.line;
            if (!Expect('{'))
                return false;
            bool vertex = false, fragment = false;
            while (!IsSymbol('}')) {
                const bool isVertex = IsWord("vertex");
                if (!isVertex && !IsWord("fragment"))
                    return Fail("\"vertex\" or \"fragment\" expected");
                // The two programs may come in either order, but each just once; the check after
                // the loop makes sure that both came.
                if ((isVertex && vertex) || (!isVertex && fragment))
                    return Fail("a pass with two programs of one stage");
                (isVertex ? vertex : fragment) = true;
                if (!Advance() || !TakeCode(isVertex ? pass.vertex : pass.fragment))
                    return false;
            }
            if (!vertex || !fragment) {
                m_token.line = line;
                return Fail("a pass needs a vertex and a fragment program");
            }
            if (!Advance())
                return false;
            technique.passes.push_back(std::move(pass));
        }
        if (technique.passes.empty())
            return Fail("a technique without passes");
        // A technique ends at its brace, without the semicolon a struct needs.
        if (!Advance())
            return false;
        m_source.techniques.push_back(std::move(technique));
        return true;
    }

    // Counts the components and nodes a parameter adds; false past the limits.
    bool Count(const EffectParameter& parameter)
    {
        // Has to agree with what AddNode later builds. For a struct of float4 a and float b[2],
        // used as s[3], an element has 4 + 2 = 6 words and 1 + 1 + 3 = 5 nodes (itself, a, b,
        // b[0], b[1]). The parameter adds 18 words and 1 + 3 * 5 = 16 nodes.
        std::uint64_t elementWords = EffectTypeWords(parameter.type);
        std::uint64_t elementNodes = 1;
        if (parameter.type == EffectType::Struct) {
            const auto found = std::find_if(m_source.structs.begin(), m_source.structs.end(),
                                            [&](const EffectStruct& known) { return known.name == parameter.structName; });
            // The lookup cannot miss: Parameter sets structName only after finding the struct.
            for (const EffectMember& member : found->members) {
                elementWords += EffectTypeWords(member.type) * std::max<std::uint64_t>(member.count, 1);
                elementNodes += 1 + member.count;
            }
        }
        m_words += elementWords * std::max<std::uint64_t>(parameter.count, 1);
        m_nodes += parameter.count != 0 ? 1 + parameter.count * elementNodes : elementNodes;
        // The totals run over the whole effect and are tested after each parameter, so an
        // oversized effect fails before any storage is made for it.
        if (m_words > kEffectMaxWords || m_nodes > kEffectMaxNodes)
            return Fail("the parameters hold too many values");
        return true;
    }

    EffectLexer m_lexer;
    EffectSource& m_source;
    Token m_token;
    std::string m_error;
    std::uint64_t m_words = 0;
    std::uint64_t m_nodes = 0;
};

} // namespace

// The size in 32-bit words. Textures and structs give 0: a texture has no numeric value, and a
// struct's size is the sum of its members, which the callers add up. The setters rely on the 0 to
// refuse textures.
std::uint32_t EffectTypeWords(EffectType type)
{
    switch (type) {
    case EffectType::Float:
    case EffectType::Int:
    case EffectType::Bool: return 1;
    case EffectType::Float2: return 2;
    case EffectType::Float3: return 3;
    case EffectType::Float4: return 4;
    case EffectType::Float4x4: return 16;
    default: return 0;
    }
}

// A struct has no fixed GLSL name and gives the empty text, so EffectDeclarations takes its
// structName instead.
const char* EffectGlslType(EffectType type)
{
    switch (type) {
    case EffectType::Float: return "float";
    case EffectType::Float2: return "vec2";
    case EffectType::Float3: return "vec3";
    case EffectType::Float4: return "vec4";
    case EffectType::Float4x4: return "mat4";
    case EffectType::Int: return "int";
    case EffectType::Bool: return "bool";
    case EffectType::Texture2D: return "sampler2D";
    case EffectType::TextureCube: return "samplerCube";
    default: return "";
    }
}

bool ParseEffect(const void* bytes, std::size_t size, EffectSource& source, std::string& errors)
{
    // Parsing fills a local source, so that a fault leaves the caller's as it was. A null pointer
    // counts as empty text, which parses to an effect without contents.
    EffectSource parsed;
    EffectParser parser(static_cast<const char*>(bytes), bytes != nullptr ? size : 0, parsed);
    if (!parser.Parse(errors))
        return false;
    source = std::move(parsed);
    errors.clear();
    return true;
}

// Structs go first because the uniforms name them as types. A parameter "float4x4 bones[4];" comes
// out as "uniform mat4 bones[4];".
std::string EffectDeclarations(const EffectSource& source)
{
    std::string text;
    const auto suffix = [](std::uint32_t count) {
        std::string brackets;
        if (count != 0)
            brackets.append(1, '[').append(std::to_string(count)).append(1, ']');
        return brackets;
    };
    for (const EffectStruct& declared : source.structs) {
        text += "struct " + declared.name + " {";
        for (const EffectMember& member : declared.members)
            text += std::string(" ") + EffectGlslType(member.type) + " " + member.name + suffix(member.count) + ";";
        text += " };\n";
    }
    for (const EffectParameter& parameter : source.parameters) {
        const std::string type = parameter.type == EffectType::Struct ? parameter.structName : EffectGlslType(parameter.type);
        text += "uniform " + type + " " + parameter.name + suffix(parameter.count) + ";\n";
    }
    return text;
}

// ---- The effect object ----

EffectCore::EffectCore(EffectSource source, std::string name) : m_Source(std::move(source)), m_Name(std::move(name))
{
    // Runs through all parameters as one offset, so that each gets the words right after the one
    // before. The value storage is sized only once the total is known, and starts as zeros.
    std::uint32_t word = 0;
    for (const EffectParameter& parameter : m_Source.parameters) {
        Node node;
        node.name = node.shortName = parameter.name;
        node.type = parameter.type;
        node.count = parameter.count;
        node.unit = parameter.unit;
        AddNode(std::move(node), parameter.structName, word);
    }
    m_Words.assign(word, 0);
    // Every leaf starts with stamp 1, so a reader that remembers 0 finds them all changed and
    // takes the first values over.
    m_LeafStamps.assign(m_Leaves.size(), 1);
}

EffectCore::~EffectCore() = default;

// Builds depth first, so the words of a node and all below it form one unbroken range, and so do
// its leaves. A setter can then treat a whole array or struct as a flat run. With s[3] of {float4
// a; float b[2];} at word 0, s[1] starts at word 6, its b at word 10 and b[1] at word 11.
void EffectCore::AddNode(Node node, const std::string& structName, std::uint32_t& word)
{
    // An index, not a reference: the recursion appends to m_Nodes, which may move the nodes. For
    // the same reason the lines below go through m_Nodes[index] each time.
    const auto index = static_cast<std::uint32_t>(m_Nodes.size());
    node.firstWord = word;
    node.firstLeaf = static_cast<std::uint32_t>(m_Leaves.size());
    m_Nodes.push_back(node);

    if (node.count != 0) {
        for (std::uint32_t i = 0; i < node.count; ++i) {
            // The element takes the array's type but not its count, so the recursion builds it as
            // a single value or struct instead of expanding it again.
            Node element;
            element.name = element.shortName = node.name + "[" + std::to_string(i) + "]";
            element.type = node.type;
            element.unit = node.unit;
            element.parent = static_cast<std::int32_t>(index);
            // The size before the call is the index the child is about to get.
            m_Nodes[index].children.push_back(static_cast<std::uint32_t>(m_Nodes.size()));
            AddNode(std::move(element), structName, word);
        }
    } else if (node.type == EffectType::Struct) {
        const auto found = std::find_if(m_Source.structs.begin(), m_Source.structs.end(),
                                        [&](const EffectStruct& known) { return known.name == structName; });
        for (const EffectMember& member : found->members) {
            Node child;
            // The name is the full path, such as "s[1].b", by which GetParameterByName finds the
            // node; shortName keeps the bare member name.
            child.name = node.name + "." + member.name;
            child.shortName = member.name;
            child.type = member.type;
            child.count = member.count;
            child.parent = static_cast<std::int32_t>(index);
            m_Nodes[index].children.push_back(static_cast<std::uint32_t>(m_Nodes.size()));
            // Members have basic types only, so no struct name goes down with them.
            AddNode(std::move(child), std::string(), word);
        }
    } else if (node.type == EffectType::Texture2D || node.type == EffectType::TextureCube) {
        // A texture takes a slot in m_Textures and no words. It still counts as a leaf, so that
        // setting it leaves a change stamp like a value does.
        m_Nodes[index].texture = static_cast<std::uint32_t>(m_Textures.size());
        m_Textures.push_back(nullptr);
        m_Leaves.push_back(index);
    } else {
        const std::uint32_t words = EffectTypeWords(node.type);
        // One type per word, in step with the word offsets, so that the same index serves
        // m_WordTypes and m_Words.
        m_WordTypes.insert(m_WordTypes.end(), words, node.type);
        word += words;
        m_Leaves.push_back(index);
    }
    // Both ends are known only now that all children have been added.
    m_Nodes[index].words = word - m_Nodes[index].firstWord;
    m_Nodes[index].leafEnd = static_cast<std::uint32_t>(m_Leaves.size());
}

// A parameter handle is the node's index plus one, so 0 can mean none and handle 1 is m_Nodes[0].
// Technique handles carry the kTechniqueHandle bit and are refused here.
const EffectCore::Node* EffectCore::Find(D3DXHANDLE parameter) const
{
    if (parameter == 0 || (parameter & kTechniqueHandle) != 0 || parameter > m_Nodes.size())
        return nullptr;
    return &m_Nodes[parameter - 1];
}

D3DXHANDLE EffectCore::GetParameterByName(D3DXHANDLE parent, const char* name)
{
    if (name == nullptr)
        return 0;
    std::string wanted(name);
    if (parent != 0) {
        const Node* node = Find(parent);
        if (node == nullptr)
            return 0;
        // Under a parent the name is joined with a dot, which fits struct members. An array
        // element is reached by its full name without a parent, such as "s[1]", or through
        // GetParameterElement.
        wanted = node->name + "." + wanted;
    }
    for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
        if (m_Nodes[i].name == wanted)
            return static_cast<D3DXHANDLE>(i + 1);
    }
    return 0;
}

D3DXHANDLE EffectCore::GetParameterElement(D3DXHANDLE parameter, std::uint32_t index)
{
    const Node* node = Find(parameter);
    // The count test turns away a plain struct, whose children are members and not elements.
    if (node == nullptr || node->count == 0 || index >= node->children.size())
        return 0;
    return node->children[index] + 1;
}

const char* EffectCore::GetParameterName(D3DXHANDLE parameter)
{
    const Node* node = Find(parameter);
    // Gives the full path, not the short name. The pointer refers to the node's own string, so it
    // must not be used after the effect is gone.
    return node != nullptr ? node->name.c_str() : "";
}

// The common entry of the value setters: refuses unknown handles and textures, which have no
// words, and reports the call only for a handle it accepts.
const EffectCore::Node* EffectCore::Writable(D3DXHANDLE parameter, const char* call)
{
    const Node* node = Find(parameter);
    if (node == nullptr || node->words == 0)
        return nullptr;
    OnCall(call, node->name);
    return node;
}

// One call gets one new stamp, given to every leaf of the node even when the setter wrote only
// some of its words. A leaf is thus changed for a reader when its stamp is above the last one that
// reader saw.
void EffectCore::Touch(const Node& node)
{
    ++m_ChangeCount;
    for (std::uint32_t leaf = node.firstLeaf; leaf < node.leafEnd; ++leaf)
        m_LeafStamps[leaf] = m_ChangeCount;
}

// Converts to the type of the target word: 2.7 becomes 2 in an int word, 0.5 becomes 1 in a bool
// word, and a float word takes the bits unchanged.
void EffectCore::WriteFloat(std::uint32_t word, float value)
{
    switch (m_WordTypes[word]) {
    case EffectType::Int: m_Words[word] = static_cast<std::uint32_t>(static_cast<std::int32_t>(value)); break;
    case EffectType::Bool: m_Words[word] = value != 0.0f ? 1 : 0; break;
    default: std::memcpy(&m_Words[word], &value, sizeof(value)); break;
    }
}

void EffectCore::WriteInt(std::uint32_t word, std::int32_t value)
{
    switch (m_WordTypes[word]) {
    case EffectType::Int: m_Words[word] = static_cast<std::uint32_t>(value); break;
    case EffectType::Bool: m_Words[word] = value != 0 ? 1 : 0; break;
    // A float word takes the number, not the integer's bits: 3 is stored as 3.0f.
    default: WriteFloat(word, static_cast<float>(value)); break;
    }
}

HRESULT EffectCore::SetMatrix(D3DXHANDLE parameter, const Matrix& matrix)
{
    const Node* node = Writable(parameter, "SetMatrix");
    if (node == nullptr)
        return D3DERR_INVALIDCALL;
    // A smaller parameter takes the first words only, so a float3 gets the first three values of
    // row 0. For an array of matrices only the first element changes.
    const std::uint32_t words = std::min<std::uint32_t>(node->words, 16);
    // Row by row: word 6 comes from m[1][2].
    for (std::uint32_t i = 0; i < words; ++i)
        WriteFloat(node->firstWord + i, matrix.m[i / 4][i % 4]);
    Touch(*node);
    return D3D_OK;
}

HRESULT EffectCore::SetMatrixTranspose(D3DXHANDLE parameter, const Matrix& matrix)
{
    const Node* node = Writable(parameter, "SetMatrixTranspose");
    if (node == nullptr)
        return D3DERR_INVALIDCALL;
    const std::uint32_t words = std::min<std::uint32_t>(node->words, 16);
    // Column by column: word 6 comes from m[2][1], the mirror of SetMatrix.
    for (std::uint32_t i = 0; i < words; ++i)
        WriteFloat(node->firstWord + i, matrix.m[i % 4][i / 4]);
    Touch(*node);
    return D3D_OK;
}

HRESULT EffectCore::SetFloat(D3DXHANDLE parameter, float value)
{
    const Node* node = Writable(parameter, "SetFloat");
    if (node == nullptr)
        return D3DERR_INVALIDCALL;
    // Writes the first word only, whatever the size of the parameter; the others keep their
    // values.
    WriteFloat(node->firstWord, value);
    Touch(*node);
    return D3D_OK;
}

HRESULT EffectCore::SetInt(D3DXHANDLE parameter, std::int32_t value)
{
    const Node* node = Writable(parameter, "SetInt");
    if (node == nullptr)
        return D3DERR_INVALIDCALL;
    WriteInt(node->firstWord, value);
    Touch(*node);
    return D3D_OK;
}

HRESULT EffectCore::SetFloatArray(D3DXHANDLE parameter, const float* values, std::uint32_t count)
{
    const Node* node = Writable(parameter, "SetFloatArray");
    if (node == nullptr || (values == nullptr && count != 0))
        return D3DERR_INVALIDCALL;
    // Surplus values are dropped, and with fewer values than words the rest stay as they were. The
    // run crosses element borders: for float3 a[2] the fourth value is the x of a[1].
    const std::uint32_t words = std::min(node->words, count);
    for (std::uint32_t i = 0; i < words; ++i)
        WriteFloat(node->firstWord + i, values[i]);
    Touch(*node);
    return D3D_OK;
}

HRESULT EffectCore::SetVector(D3DXHANDLE parameter, const Vector4& vector)
{
    const Node* node = Writable(parameter, "SetVector");
    if (node == nullptr)
        return D3DERR_INVALIDCALL;
    const float values[4] = {vector.x, vector.y, vector.z, vector.w};
    // A float2 takes x and y; a parameter of more than four words changes in its first four.
    const std::uint32_t words = std::min<std::uint32_t>(node->words, 4);
    for (std::uint32_t i = 0; i < words; ++i)
        WriteFloat(node->firstWord + i, values[i]);
    Touch(*node);
    return D3D_OK;
}

HRESULT EffectCore::SetVectorArray(D3DXHANDLE parameter, const Vector4* vectors, std::uint32_t count)
{
    const Node* node = Writable(parameter, "SetVectorArray");
    if (node == nullptr || (vectors == nullptr && count != 0))
        return D3DERR_INVALIDCALL;
    // Element by element: up to four components of each.
    std::vector<const Node*> elements;
    // The vectors go by element, not as a flat run, because storage has no padding. For float3
    // a[2] the second vector starts at word 3 and each w is dropped; a flat copy would put it at
    // word 4. A parameter that is no array counts as one element.
    if (node->count != 0) {
        for (std::uint32_t child : node->children)
            elements.push_back(&m_Nodes[child]);
    } else {
        elements.push_back(node);
    }
    for (std::uint32_t i = 0; i < std::min<std::size_t>(count, elements.size()); ++i) {
        const float values[4] = {vectors[i].x, vectors[i].y, vectors[i].z, vectors[i].w};
        const std::uint32_t words = std::min<std::uint32_t>(elements[i]->words, 4);
        for (std::uint32_t k = 0; k < words; ++k)
            WriteFloat(elements[i]->firstWord + k, values[k]);
    }
    Touch(*node);
    return D3D_OK;
}

HRESULT EffectCore::SetValue(D3DXHANDLE parameter, const void* data, std::uint32_t bytes)
{
    const Node* node = Writable(parameter, "SetValue");
    if (node == nullptr || (data == nullptr && bytes != 0))
        return D3DERR_INVALIDCALL;
    // Bytes go in as they are, without the conversion by word type that the other setters make, so
    // the data must already have the parameter's layout: packed 32-bit words, ints as ints. A
    // count that is no multiple of 4 changes part of a word.
    const std::size_t copied = std::min<std::size_t>(bytes, std::size_t{node->words} * 4);
    if (copied != 0)
        std::memcpy(&m_Words[node->firstWord], data, copied);
    Touch(*node);
    return D3D_OK;
}

HRESULT EffectCore::SetTexture(D3DXHANDLE parameter, IRenderBaseTexture* texture)
{
    // Uses Find and not Writable, since a texture has no words and would be refused there.
    const Node* node = Find(parameter);
    if (node == nullptr || (node->type != EffectType::Texture2D && node->type != EffectType::TextureCube))
        return D3DERR_INVALIDCALL;
    const std::uint32_t kind = node->type == EffectType::Texture2D ? D3DRTYPE_TEXTURE : D3DRTYPE_CUBETEXTURE;
    // Null is allowed and unbinds. Anything else must match the declared kind, so that a cube
    // texture cannot land on a 2D sampler.
    if (texture != nullptr && texture->GetType() != kind)
        return D3DERR_INVALIDCALL;
    OnCall("SetTexture", node->name);
    // Only the pointer is stored, with no reference taken; ForgetTexture removes it when the
    // texture goes away.
    m_Textures[node->texture] = texture;
    Touch(*node);
    return D3D_OK;
}

HRESULT EffectCore::GetValue(D3DXHANDLE parameter, void* data, std::uint32_t bytes)
{
    const Node* node = Find(parameter);
    if (node == nullptr || node->words == 0 || (data == nullptr && bytes != 0))
        return D3DERR_INVALIDCALL;
    // Copies the stored words without conversion, cut to the smaller of buffer and parameter. A
    // larger buffer keeps its remaining bytes unchanged.
    const std::size_t copied = std::min<std::size_t>(bytes, std::size_t{node->words} * 4);
    if (copied != 0)
        std::memcpy(data, &m_Words[node->firstWord], copied);
    return D3D_OK;
}

IRenderBaseTexture* EffectCore::GetTexture(D3DXHANDLE parameter)
{
    const Node* node = Find(parameter);
    if (node == nullptr || (node->type != EffectType::Texture2D && node->type != EffectType::TextureCube))
        return nullptr;
    return m_Textures[node->texture];
}

void EffectCore::ForgetTexture(const IRenderBaseTexture* texture)
{
    // Goes through all slots because one texture may be set on several parameters.
    for (IRenderBaseTexture*& held : m_Textures) {
        if (held == texture && texture != nullptr)
            held = nullptr;
    }
}

D3DXHANDLE EffectCore::GetTechnique(std::uint32_t index)
{
    // The marker bit keeps technique 0 apart from the "none" handle 0 and from the parameter
    // handles.
    return index < m_Source.techniques.size() ? (kTechniqueHandle | index) : 0;
}

D3DXHANDLE EffectCore::GetTechniqueByName(const char* name)
{
    for (std::size_t i = 0; name != nullptr && i < m_Source.techniques.size(); ++i) {
        if (m_Source.techniques[i].name == name)
            return kTechniqueHandle | static_cast<D3DXHANDLE>(i);
    }
    return 0;
}

const char* EffectCore::GetTechniqueName(D3DXHANDLE technique)
{
    // With the marker bit removed the rest is the index, but it counts only if the bit was there;
    // otherwise parameter handle 1 would name technique 1.
    const std::uint32_t index = technique & ~kTechniqueHandle;
    if ((technique & kTechniqueHandle) == 0 || index >= m_Source.techniques.size())
        return "";
    return m_Source.techniques[index].name.c_str();
}

HRESULT EffectCore::SetTechnique(D3DXHANDLE technique)
{
    const std::uint32_t index = technique & ~kTechniqueHandle;
    // Refused between Begin and End, because BeginPass checks its pass number against the current
    // technique and Begin has already told the caller its number of passes.
    if ((technique & kTechniqueHandle) == 0 || index >= m_Source.techniques.size() || m_Begun)
        return D3DERR_INVALIDCALL;
    OnCall("SetTechnique", m_Source.techniques[index].name);
    m_Technique = static_cast<std::int32_t>(index);
    return D3D_OK;
}

D3DXHANDLE EffectCore::GetCurrentTechnique()
{
    return m_Source.techniques.empty() ? 0 : (kTechniqueHandle | static_cast<D3DXHANDLE>(m_Technique));
}

HRESULT EffectCore::Begin(std::uint32_t* passes, std::uint32_t)
{
    // Calls have to nest: Begin, then for each pass BeginPass, any CommitChanges and EndPass, then
    // End. m_Begun marks the outer level and a non-negative m_Pass the inner one; a call out of
    // turn returns D3DERR_INVALIDCALL and changes nothing.
    if (m_Begun || m_Source.techniques.empty())
        return D3DERR_INVALIDCALL;
    const EffectTechniqueSource& technique = m_Source.techniques[static_cast<std::size_t>(m_Technique)];
    OnCall("Begin", technique.name);
    m_Begun = true;
    if (passes != nullptr)
        *passes = static_cast<std::uint32_t>(technique.passes.size());
    return D3D_OK;
}

HRESULT EffectCore::BeginPass(std::uint32_t pass)
{
    if (!m_Begun || m_Pass >= 0 || pass >= m_Source.techniques[static_cast<std::size_t>(m_Technique)].passes.size())
        return D3DERR_INVALIDCALL;
    OnCall("BeginPass", std::to_string(pass));
    const HRESULT result = OnBeginPass(static_cast<std::uint32_t>(m_Technique), pass);
    // The pass counts as open only when OnBeginPass succeeded. After a failure EndPass is refused
    // and End may follow directly.
    if (Succeeded(result))
        m_Pass = static_cast<std::int32_t>(pass);
    return result;
}

HRESULT EffectCore::CommitChanges()
{
    // Allowed only inside a pass: it hands values set since BeginPass to OnCommit, and without a
    // pass there is no program to take them.
    if (m_Pass < 0)
        return D3DERR_INVALIDCALL;
    OnCall("CommitChanges", std::string());
    OnCommit();
    return D3D_OK;
}

HRESULT EffectCore::EndPass()
{
    if (m_Pass < 0)
        return D3DERR_INVALIDCALL;
    OnCall("EndPass", std::string());
    // Runs while m_Pass still names the pass that is ending; it is cleared only afterwards.
    OnEndPass();
    m_Pass = -1;
    return D3D_OK;
}

HRESULT EffectCore::End()
{
    // An open pass has to be ended first, or m_Pass would stay set and block the next BeginPass.
    if (!m_Begun || m_Pass >= 0)
        return D3DERR_INVALIDCALL;
    OnCall("End", std::string());
    m_Begun = false;
    return D3D_OK;
}

HRESULT EffectCore::OnLostDevice()
{
    // Only reports the call. Values, textures and the chosen technique stay in this object, so
    // OnResetDevice has nothing to restore here either.
    OnCall("OnLostDevice", std::string());
    return D3D_OK;
}

HRESULT EffectCore::OnResetDevice()
{
    OnCall("OnResetDevice", std::string());
    return D3D_OK;
}

// Drops the report. The calls above reach it only after their checks of handle and state, so a
// refused handle is not reported.
void EffectCore::OnCall(const char*, const std::string&) {}

} // namespace Platform
