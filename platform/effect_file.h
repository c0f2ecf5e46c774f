#pragma once
// The reader of effect files (platform/render_effect.h gives the format) and the effect object that
// both device back ends share: parameters with their values, techniques and the pass order
// (internal to the platform layer). A back end adds what the passes run on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render_effect.h"

namespace Platform {

enum class EffectType : std::uint8_t { Float, Float2, Float3, Float4, Float4x4, Int, Bool, Struct, Texture2D, TextureCube };

// The 32-bit components of a value of a basic type; 0 for structs and textures.
std::uint32_t EffectTypeWords(EffectType type);
// The GLSL name of a type ("vec4", "mat4", "samplerCube", ...).
const char* EffectGlslType(EffectType type);

struct EffectMember {
    std::string name;
    EffectType type = EffectType::Float;
    std::uint32_t count = 0;  // array elements; 0: not an array
};

struct EffectStruct {
    std::string name;
    std::vector<EffectMember> members;
};

struct EffectParameter {
    std::string name;
    EffectType type = EffectType::Float;
    std::string structName;   // of a struct parameter
    std::uint32_t count = 0;  // array elements; 0: not an array
    std::uint32_t unit = 0;   // the sampler unit of a texture
};

// A code block and the line of the file it starts on.
struct EffectCode {
    std::string text;
    std::uint32_t line = 0;
};

struct EffectPassSource {
    std::string name;
    EffectCode vertex;
    EffectCode fragment;
};

struct EffectTechniqueSource {
    std::string name;
    std::vector<EffectPassSource> passes;
};

struct EffectSource {
    std::vector<EffectStruct> structs;
    std::vector<EffectParameter> parameters;
    std::vector<EffectCode> shared;
    std::vector<EffectTechniqueSource> techniques;
};

// The most components and parameter nodes an effect may have.
constexpr std::uint64_t kEffectMaxWords = 65536;
constexpr std::uint64_t kEffectMaxNodes = 16384;

// Reads an effect file. False, with the fault ("line 3: ...") in errors, for text that is not one:
// a syntax fault, an unknown type, a name given twice or reserved (beginning "dev_" or "gl_"), an
// array of 0 or more than 256 elements, more components or nodes than the limits above, a sampler
// unit above 3, two textures on one unit, a technique given twice or without passes, or a pass
// without its vertex or fragment code.
bool ParseEffect(const void* bytes, std::size_t size, EffectSource& source, std::string& errors);

// The GLSL declarations of the file's structs and parameters (uniforms), as every program of the
// effect begins them.
std::string EffectDeclarations(const EffectSource& source);

// The effect object on top of a parsed file: handles, values and the pass order. Back ends derive
// from it and run the passes.
class EffectCore : public IRenderEffect {
public:
    // One node of the parameter tree: a parameter, an element of an array or a member of a struct.
    struct Node {
        std::string name;            // full name: "g_wave1.fST", "lights[2]"
        std::string shortName;       // member name, or the parameter name
        EffectType type = EffectType::Float;
        std::uint32_t count = 0;     // array elements; 0: not an array
        std::uint32_t firstWord = 0; // in the value store
        std::uint32_t words = 0;
        std::uint32_t unit = 0;      // textures
        std::uint32_t texture = 0;   // textures: the slot in the texture table
        std::int32_t parent = -1;
        std::vector<std::uint32_t> children;  // elements, or members
        std::uint32_t firstLeaf = 0; // the leaves (basic values and textures) under the node
        std::uint32_t leafEnd = 0;
    };

    // The effect of a parsed file, named for logs (e.g. "effect3").
    EffectCore(EffectSource source, std::string name);
    ~EffectCore() override;

    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) override;
    D3DXHANDLE GetParameterElement(D3DXHANDLE parameter, std::uint32_t index) override;
    const char* GetParameterName(D3DXHANDLE parameter) override;
    HRESULT SetMatrix(D3DXHANDLE parameter, const Matrix& matrix) override;
    HRESULT SetMatrixTranspose(D3DXHANDLE parameter, const Matrix& matrix) override;
    HRESULT SetFloat(D3DXHANDLE parameter, float value) override;
    HRESULT SetInt(D3DXHANDLE parameter, std::int32_t value) override;
    HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, std::uint32_t count) override;
    HRESULT SetVector(D3DXHANDLE parameter, const Vector4& vector) override;
    HRESULT SetVectorArray(D3DXHANDLE parameter, const Vector4* vectors, std::uint32_t count) override;
    HRESULT SetValue(D3DXHANDLE parameter, const void* data, std::uint32_t bytes) override;
    HRESULT SetTexture(D3DXHANDLE parameter, IRenderBaseTexture* texture) override;
    HRESULT GetValue(D3DXHANDLE parameter, void* data, std::uint32_t bytes) override;
    IRenderBaseTexture* GetTexture(D3DXHANDLE parameter) override;
    D3DXHANDLE GetTechnique(std::uint32_t index) override;
    D3DXHANDLE GetTechniqueByName(const char* name) override;
    const char* GetTechniqueName(D3DXHANDLE technique) override;
    HRESULT SetTechnique(D3DXHANDLE technique) override;
    D3DXHANDLE GetCurrentTechnique() override;
    HRESULT Begin(std::uint32_t* passes, std::uint32_t flags) override;
    HRESULT BeginPass(std::uint32_t pass) override;
    HRESULT CommitChanges() override;
    HRESULT EndPass() override;
    HRESULT End() override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;

    // Unsets a texture that is being deleted wherever a parameter holds it.
    void ForgetTexture(const IRenderBaseTexture* texture);

    const EffectSource& Source() const { return m_Source; }
    const std::vector<Node>& Nodes() const { return m_Nodes; }
    // The basic values (and textures) in store order: node indices.
    const std::vector<std::uint32_t>& Leaves() const { return m_Leaves; }
    const std::vector<std::uint32_t>& Words() const { return m_Words; }
    const std::vector<IRenderBaseTexture*>& Textures() const { return m_Textures; }
    // Per leaf: the change count when it was last set (the counts only grow).
    const std::vector<std::uint64_t>& LeafStamps() const { return m_LeafStamps; }
    std::uint64_t ChangeCount() const { return m_ChangeCount; }
    // The technique and pass open now; -1 when none.
    std::int32_t OpenTechnique() const { return m_Begun ? m_Technique : -1; }
    std::int32_t OpenPass() const { return m_Pass; }
    const std::string& Name() const { return m_Name; }

protected:
    // What the back end does when a pass opens (with every value), on a commit (with the values
    // changed since the pass last took them) and when the pass closes.
    virtual HRESULT OnBeginPass(std::uint32_t technique, std::uint32_t pass) = 0;
    virtual void OnCommit() = 0;
    virtual void OnEndPass() = 0;
    // Told every call that changes the effect, with the call's name and the parameter, technique
    // or pass it names; nothing by default.
    virtual void OnCall(const char* call, const std::string& argument);

private:
    // Appends the node and, depth first, its elements or members (structName: the struct of a
    // struct node).
    void AddNode(Node node, const std::string& structName, std::uint32_t& word);
    const Node* Find(D3DXHANDLE parameter) const;
    // The node of a value parameter that the setter may write; null (and refused) otherwise.
    const Node* Writable(D3DXHANDLE parameter, const char* call);
    void Touch(const Node& node);
    // Writes one component at a word of the store, converted to the word's type.
    void WriteFloat(std::uint32_t word, float value);
    void WriteInt(std::uint32_t word, std::int32_t value);

    EffectSource m_Source;
    std::string m_Name;
    std::vector<Node> m_Nodes;
    std::vector<std::uint32_t> m_Leaves;
    std::vector<std::uint32_t> m_Words;
    std::vector<EffectType> m_WordTypes;
    std::vector<IRenderBaseTexture*> m_Textures;
    std::vector<std::uint32_t> m_TextureLeaf;
    std::vector<std::uint64_t> m_LeafStamps;
    std::uint64_t m_ChangeCount = 1;
    std::int32_t m_Technique = 0;
    bool m_Begun = false;
    std::int32_t m_Pass = -1;
};

// The techniques' handles are this bit with their index.
constexpr D3DXHANDLE kTechniqueHandle = 0x80000000u;

} // namespace Platform
