// Effect files as the device layer reads them: the reader, the declarations every program of a
// file begins with, and an effect made from the file bytes on the recording device, whose
// parameters and techniques are then walked by name and number and given values the way the
// renderer binds them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/effect_file.h"
#include "platform/render_effect.h"
#include "tests/fuzz/harness/device.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz::EffectFile {

namespace {

using namespace Platform;

constexpr const char* kPlain = R"(// One colour.
float4x4 matViewProj;
float4 baseColor;

%{
#ifdef DEV_VERTEX
void PlainVertex() { gl_Position = vec4(inPosition.xyz, 1.0) * matViewProj; }
#else
void PlainFragment() { oColor = baseColor; }
#endif
%}

technique Plain
{
    pass p0
    {
        vertex %{ void main() { PlainVertex(); } %}
        fragment %{ void main() { PlainFragment(); } %}
    }
}
)";

constexpr const char* kFull = R"(struct Wave { float fST; float fA; float2 f2Direction; float weights[3]; };
float4x4 g_boneMatrix[4];
Wave g_wave1;
float4 lights[2];
int count;
bool enabled;
texture2D diffuseTex1 : 0;
textureCUBE envTexture : 2;

%{
#ifdef DEV_VERTEX
out vec2 uv;
#else
in vec2 uv;
#endif
%}

technique Skinned
{
    pass p0
    {
        vertex %{ void main() { uv = inTexCoord0.xy; gl_Position = inPosition * g_boneMatrix[0]; } %}
        fragment %{ void main() { oColor = texture(diffuseTex1, uv) * lights[1]; } %}
    }
    pass p1
    {
        vertex %{ void main() { gl_Position = inPosition; } %}
        fragment %{ void main() { oColor = texture(envTexture, vec3(uv, 1.0)); } %}
    }
}

technique Second
{
    pass only
    {
        vertex %{ void main() { gl_Position = inPosition; } %}
        fragment %{ void main() { oColor = vec4(g_wave1.fA); } %}
    }
}
)";

// Walks every parameter the effect answers by number and by name, and sets each one as the
// renderer would: a value of its size, a matrix, a vector and an array of them.
void WalkParameters(IRenderEffect& effect, const EffectSource& source)
{
    const Matrix identity = MatrixIdentity();
    const Vector4 vectors[4] = {};
    const float floats[16] = {};
    for (const EffectParameter& parameter : source.parameters) {
        const D3DXHANDLE handle = effect.GetParameterByName(0, parameter.name.c_str());
        if (handle == 0)
            Fail("a parameter the reader took has no handle: " + parameter.name);
        effect.GetParameterName(handle);
        effect.SetMatrix(handle, identity);
        effect.SetVector(handle, vectors[0]);
        effect.SetVectorArray(handle, vectors, 4);
        effect.SetFloatArray(handle, floats, 16);
        effect.SetInt(handle, 1);
        effect.SetValue(handle, floats, sizeof floats);
        effect.SetTexture(handle, nullptr);
        float back[16];
        effect.GetValue(handle, back, sizeof back);
        for (std::uint32_t element = 0; element <= parameter.count; ++element)
            effect.GetParameterElement(handle, element);
    }
}

void RunTechniques(IRenderEffect& effect)
{
    for (std::uint32_t index = 0;; ++index) {
        const D3DXHANDLE technique = effect.GetTechnique(index);
        if (technique == 0)
            break;
        if (effect.GetTechniqueByName(effect.GetTechniqueName(technique)) == 0)
            Fail("a technique is not found by its own name");
        effect.SetTechnique(technique);
        std::uint32_t passes = 0;
        effect.Begin(&passes, 0);
        for (std::uint32_t pass = 0; pass < passes; ++pass) {
            effect.BeginPass(pass);
            effect.CommitChanges();
            effect.EndPass();
        }
        effect.End();
    }
}

} // namespace

bool Run(std::string_view input)
{
    EffectSource source;
    std::string faults;
    const bool parsed = ParseEffect(input.data(), input.size(), source, faults);
    if (!parsed && faults.empty())
        Fail("a file refused without a fault");
    if (parsed)
        EffectDeclarations(source);

    std::unique_ptr<IRenderEffect> effect;
    std::string errors;
    const bool made = RecordingDevice().CreateEffect(input.data(), input.size(), effect, &errors) == D3D_OK;
    if (made != parsed)
        Fail("the device and the reader disagree on a file");
    if (!made)
        return false;
    WalkParameters(*effect, source);
    RunTechniques(*effect);
    effect->OnLostDevice();
    effect->OnResetDevice();
    return true;
}

Seeds MakeSeeds()
{
    return {kPlain, kFull};
}

} // namespace Fuzz::EffectFile
