// Effect files: the reader's faults, the parameter tree with its names, elements and members, the
// setters and their conversions, the pass order, and textures that go while an effect holds them,
// on the recording device.

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/effect_file.h"
#include "platform/render_effect.h"
#include "platform/render_recording.h"
#include "platform_fixture.h"

namespace EffectTesting {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const char* const kEffect = R"(// An effect of every kind of declaration.
struct Wave { float fST; float fA; float2 f2Direction; float weights[2]; };
float4x4 modelViewProj;
float4x4 bones[3];
float3 Aci;
float4 lights[2];
int count;
bool shadowed;
Wave g_wave1;
texture2D diffuseTex : 0;
textureCUBE envTexture : 2;
%{ vec4 Shared() { return vec4(1.0); } %}
technique Plain
{
    pass p0 { vertex %{ void main() { gl_Position = inPosition; } %} fragment %{ void main() { oColor = Shared(); } %} }
}
technique TwoPasses
{
    pass { vertex %{ void main() {} %} fragment %{ void main() {} %} }
    pass { fragment %{ void main() {} %} vertex %{ void main() {} %} }
}
)";

// Parses the shared text once and follows it to both results: the parsed structure, whose lists
// keep the order of declaration, and the shader declarations generated from it.
TEST(EffectFileTest, TheReaderTakesEveryDeclarationAndTheTechniquesInOrder)
{
    EffectSource source;
    // The string starts out filled so that the check for empty errors proves a successful parse
    // clears what an earlier one left.
    std::string errors = "stale";
    ASSERT_TRUE(ParseEffect(kEffect, std::strlen(kEffect), source, errors)) << errors;
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(source.structs.size(), 1u);
    EXPECT_EQ(source.structs[0].members.size(), 4u);
    ASSERT_EQ(source.parameters.size(), 9u);
    // Indices follow the declarations from zero: modelViewProj is 0, bones 1, and envTexture 8.
    // Textures count as parameters too, which is how the total comes to nine.
    EXPECT_EQ(source.parameters[1].count, 3u);
    EXPECT_EQ(source.parameters[8].type, EffectType::TextureCube);
    EXPECT_EQ(source.parameters[8].unit, 2u);
    ASSERT_EQ(source.techniques.size(), 2u);
    EXPECT_EQ(source.techniques[1].name, "TwoPasses");
    EXPECT_EQ(source.techniques[1].passes.size(), 2u);
    // A program remembers the line its code block stands on in the whole effect text, not a line
    // counted from its own start.
    EXPECT_EQ(source.techniques[0].passes[0].vertex.line, 15u);
    EXPECT_EQ(source.shared.size(), 1u);
    const std::string declarations = EffectDeclarations(source);
    // The effect's type names turn into shader ones, float2 into vec2 and float4x4 into mat4,
    // while array lengths stay. The substring checks leave the order of the declarations and the
    // text between them open.
    EXPECT_THAT(declarations, HasSubstr("struct Wave { float fST; float fA; vec2 f2Direction; float weights[2]; };"));
    EXPECT_THAT(declarations, HasSubstr("uniform mat4 bones[3];\n"));
    EXPECT_THAT(declarations, HasSubstr("uniform samplerCube envTexture;\n"));
}

TEST(EffectFileTest, FaultsAreRefusedWithTheirLine)
{
    const std::string technique = "technique T { pass { vertex %{ %} fragment %{ %} } }\n";
    struct Case {
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"float4 a\n" + technique, "line 2: ';' expected"},
        {"half4 a;\n", "line 1: \"half4\" is no type"},
        {"float a;\nfloat a;\n", "line 2: \"a\" is named twice"},
        {"float dev_a;\n", "line 1: the name \"dev_a\" is reserved"},
        {"float a[0];\n", "line 1: an array of 1 to 256 elements expected"},
        {"float a[257];\n", "line 1: an array of 1 to 256 elements expected"},
        {"texture2D t : 4;\n", "line 1: a sampler unit of 0 to 3 expected"},
        {"texture2D t : 1;\ntextureCUBE u : 1;\n", "line 2: two textures on sampler unit 1"},
        {"struct S { };\n", "line 1: a struct without members"},
        {"struct S { texture2D t; };\n", "line 1: \"texture2D\" is no member type"},
        {"technique T { }\n", "line 1: a technique without passes"},
        {technique + technique, "line 2: the technique \"T\" is named twice"},
        {"technique T {\n pass { vertex %{ %} }\n}\n", "line 2: a pass needs a vertex and a fragment program"},
        {"technique T { pass { vertex %{ %} vertex %{ %} } }", "line 1: a pass with two programs of one stage"},
        {"%{ never ended\n", "line 1: a code block without its end \"%}\""},
        {"float a; @\n", "line 1: an unexpected character"},
        {"struct S { float4x4 m[256]; };\nS many[256];\n", "line 2: the parameters hold too many values"},
    };
    // Both objects are new for each case, so neither a parsed declaration nor an error text
    // carries over into the next one.
    for (const Case& c : cases) {
        EffectSource source;
        std::string errors;
        EXPECT_FALSE(ParseEffect(c.text.data(), c.text.size(), source, errors)) << c.text;
        EXPECT_EQ(errors, c.fault) << c.text;
    }
    EffectSource empty;
    std::string errors;
    EXPECT_TRUE(ParseEffect(nullptr, 0, empty, errors));  // nothing declared is an effect of nothing
}

// Gives each test an effect built from the shared text on a device that records its calls as text.
// Tests check both the values read back from the effect and the list of calls.
class RecordedEffectTest : public PlatformTest {
protected:
    // The system makes the device and the device makes the effect, so the order is fixed. The
    // asserts stop the test before its body could use a null device or effect.
    void SetUp() override
    {
        PlatformTest::SetUp();
        system = CreateRecordingRenderSystem(state, kWindow);
        PresentParameters parameters;
        parameters.backBufferWidth = 8;
        parameters.backBufferHeight = 8;
        parameters.backBufferFormat = D3DFMT_X8R8G8B8;
        ASSERT_EQ(system->CreateDevice(0, D3DDEVTYPE_HAL, kWindow, 0, parameters, device), D3D_OK);
        ASSERT_EQ(device->CreateEffect(kEffect, std::strlen(kEffect), effect, nullptr), D3D_OK);
        // Creating the device and the effect may leave entries of its own. Emptying the list here
        // lets a test compare it whole with the calls it made itself.
        state->calls.clear();
    }

    // Reads the parameter's bytes straight into a T, without conversion, so T must match the
    // stored layout: an int and a bool are both read as a 32-bit integer. A refused read fails the
    // test and the helper still returns.
    template <typename T>
    T Read(D3DXHANDLE parameter)
    {
        T value{};
        EXPECT_EQ(effect->GetValue(parameter, &value, sizeof(value)), D3D_OK);
        return value;
    }

    D3DXHANDLE Named(const char* name) { return effect->GetParameterByName(0, name); }

    static constexpr WindowHandle kWindow = 0x77;
    // Members are destroyed in reverse order, so the effect goes before its device, the device
    // before the system, and the recorded state last. Keep this order when adding members.
    std::shared_ptr<RecordingRender> state = std::make_shared<RecordingRender>();
    std::unique_ptr<IRenderSystem> system;
    std::unique_ptr<IRenderDevice> device;
    std::unique_ptr<IRenderEffect> effect;
};

TEST_F(RecordedEffectTest, ParametersAreFoundByNameMemberAndElement)
{
    // The name a handle reports is the full path from the top, with members and element index, and
    // not just the last part of it.
    for (const char* name : {"modelViewProj", "g_wave1.fST", "g_wave1.weights[1]", "lights[1]", "diffuseTex"})
        EXPECT_STREQ(effect->GetParameterName(Named(name)), name);
    const D3DXHANDLE wave = Named("g_wave1");
    EXPECT_EQ(effect->GetParameterByName(wave, "fA"), Named("g_wave1.fA"));
    EXPECT_EQ(effect->GetParameterElement(Named("bones"), 2), Named("bones[2]"));
    // A failed lookup gives handle 0 and no error code: an unknown name, an unknown member,
    // element 3 of an array of three, an element of something that is no array, and a null name.
    // The lines after show that 0 can be passed on: its name is empty and a setter refuses it.
    for (D3DXHANDLE none : {Named("missing"), Named("g_wave1.nothing"), effect->GetParameterElement(Named("bones"), 3),
                            effect->GetParameterElement(Named("Aci"), 0), effect->GetParameterByName(0, nullptr)})
        EXPECT_EQ(none, 0u);
    EXPECT_STREQ(effect->GetParameterName(0), "");
    EXPECT_EQ(effect->SetFloat(0, 1.0f), D3DERR_INVALIDCALL);
}

TEST_F(RecordedEffectTest, SettersWriteTheComponentsTheParameterHasInItsTypes)
{
    Matrix matrix;
    // Each cell gets its own number, row times four plus column, so a transposed matrix cannot
    // pass for the original: row 0, column 1 holds 1, and row 1, column 0 holds 4.
    for (int i = 0; i < 16; ++i)
        matrix.m[i / 4][i % 4] = static_cast<float>(i);
    ASSERT_EQ(effect->SetMatrix(Named("modelViewProj"), matrix), D3D_OK);
    EXPECT_EQ(Read<Matrix>(Named("modelViewProj")), matrix);
    ASSERT_EQ(effect->SetMatrixTranspose(Named("bones[1]"), matrix), D3D_OK);
    EXPECT_EQ(Read<Matrix>(Named("bones[1]")), MatrixTranspose(matrix));

    // A vector into a float3 stops at its end; floats into an int and a bool convert.
    effect->SetVector(Named("Aci"), Vector4{1, 2, 3, 4});
    EXPECT_EQ(Read<Vector3>(Named("Aci")), (Vector3{1, 2, 3}));
    // The fraction is cut off, not rounded: 7.9 is stored as 7.
    effect->SetFloat(Named("count"), 7.9f);
    EXPECT_EQ(Read<std::int32_t>(Named("count")), 7);
    // A bool takes any value other than zero as true. Converting through an integer first would
    // cut 0.5 to 0 and store false.
    effect->SetFloat(Named("shadowed"), 0.5f);
    EXPECT_EQ(Read<std::int32_t>(Named("shadowed")), 1);
    effect->SetInt(Named("g_wave1.fA"), 3);
    EXPECT_EQ(Read<float>(Named("g_wave1.fA")), 3.0f);

    // A vector array sets up to four components of each element, no more elements than it has.
    const Vector4 vectors[3] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
    // Three vectors are offered to an array of two. The third is dropped without refusing the
    // call, and lights[1] holds the second.
    effect->SetVectorArray(Named("lights"), vectors, 3);
    EXPECT_EQ(Read<Vector4>(Named("lights[1]")), vectors[1]);
    // A float array runs through a struct's members in order.
    const float values[6] = {10, 11, 12, 13, 14, 15};
    // The six values fill fST with 10, fA with 11, f2Direction with 12 and 13, and weights with 14
    // and 15. This also replaces the 3 that SetInt put into fA above.
    effect->SetFloatArray(Named("g_wave1"), values, 6);
    EXPECT_EQ(Read<float>(Named("g_wave1.weights[1]")), 15.0f);
    EXPECT_EQ(Read<Vector2>(Named("g_wave1.f2Direction")), (Vector2{12, 13}));
    // Raw bytes go in as they are.
    const std::int32_t raw = -5;
    effect->SetValue(Named("count"), &raw, sizeof(raw));
    EXPECT_EQ(Read<std::int32_t>(Named("count")), -5);

    EXPECT_EQ(effect->SetFloat(Named("diffuseTex"), 1.0f), D3DERR_INVALIDCALL);
    // The prefix matches both setters, so the list shows the two calls in order, each with the
    // full name of its parameter, the element index included.
    EXPECT_THAT(state->CallsStartingWith("SetMatrix"),
                ElementsAre("SetMatrix effect1 modelViewProj", "SetMatrixTranspose effect1 bones[1]"));
}

TEST_F(RecordedEffectTest, TexturesMustFitTheirKindAndAreUnsetWhenTheyGo)
{
    std::unique_ptr<IRenderTexture> plain;
    std::unique_ptr<IRenderCubeTexture> cube;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, plain), D3D_OK);
    ASSERT_EQ(device->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, cube), D3D_OK);
    // Three mismatches are refused: a cube texture on a flat sampler, a flat texture on a cube
    // sampler, and a texture on a parameter that is no sampler.
    EXPECT_EQ(effect->SetTexture(Named("diffuseTex"), cube.get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetTexture(Named("envTexture"), plain.get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetTexture(Named("Aci"), plain.get()), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect->SetTexture(Named("diffuseTex"), plain.get()), D3D_OK);
    ASSERT_EQ(effect->SetTexture(Named("envTexture"), cube.get()), D3D_OK);
    EXPECT_EQ(effect->GetTexture(Named("envTexture")), cube.get());
    // The effect does not keep a texture alive. Destroying one that is still set must clear it
    // from the effect, or GetTexture would hand out a pointer to a dead object.
    plain.reset();
    cube.reset();
    EXPECT_EQ(effect->GetTexture(Named("diffuseTex")), nullptr);
    EXPECT_EQ(effect->GetTexture(Named("envTexture")), nullptr);
}

TEST_F(RecordedEffectTest, PassesOpenAndCloseInOrder)
{
    // Without a call to SetTechnique, the technique declared first is the current one.
    EXPECT_EQ(effect->GetTechniqueName(effect->GetCurrentTechnique()), std::string("Plain"));
    EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL);  // not begun
    const D3DXHANDLE two = effect->GetTechniqueByName("TwoPasses");
    ASSERT_NE(two, 0u);
    EXPECT_EQ(effect->GetTechnique(1), two);
    EXPECT_EQ(effect->GetTechnique(2), 0u);
    EXPECT_EQ(effect->GetTechniqueByName("Missing"), 0u);
    // Parameters and techniques share one handle type, so the compiler cannot catch a mix-up; the
    // call itself has to refuse a parameter's handle.
    EXPECT_EQ(effect->SetTechnique(Named("Aci")), D3DERR_INVALIDCALL);
    ASSERT_EQ(effect->SetTechnique(two), D3D_OK);
    std::uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(passes, 2u);
    EXPECT_EQ(effect->SetTechnique(effect->GetTechnique(0)), D3DERR_INVALIDCALL);  // while begun
    EXPECT_EQ(effect->Begin(&passes, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->CommitChanges(), D3DERR_INVALIDCALL);  // no pass open
    EXPECT_EQ(effect->BeginPass(2), D3DERR_INVALIDCALL);
    // Passes may be opened in any order, here the second without the first. What counts is that
    // the technique has begun and that no other pass is open.
    ASSERT_EQ(effect->BeginPass(1), D3D_OK);
    EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL);  // one at a time
    EXPECT_EQ(effect->CommitChanges(), D3D_OK);
    EXPECT_EQ(effect->End(), D3DERR_INVALIDCALL);  // the pass is open
    EXPECT_EQ(effect->EndPass(), D3D_OK);
    EXPECT_EQ(effect->EndPass(), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->End(), D3D_OK);
    EXPECT_EQ(effect->End(), D3DERR_INVALIDCALL);
    // Only the calls that succeeded are listed. The refused ones in between left no entry and did
    // not disturb the state, since the valid sequence still ran to its end.
    EXPECT_THAT(state->calls, ElementsAre("SetTechnique effect1 TwoPasses", "Begin effect1 TwoPasses",
                                          "BeginPass effect1 1", "CommitChanges effect1", "EndPass effect1",
                                          "End effect1"));
}

TEST_F(RecordedEffectTest, AFileThatIsNoEffectComesBackAsText)
{
    std::unique_ptr<IRenderEffect> broken;
    std::string errors;
    const std::string text = "float4 a;\nfloat4 b\n";
    // On failure the effect pointer stays null and the fault comes back through the optional
    // string; the fixture passes null there instead.
    EXPECT_EQ(device->CreateEffect(text.data(), text.size(), broken, &errors), D3DERR_INVALIDCALL);
    EXPECT_EQ(broken, nullptr);
    EXPECT_EQ(errors, "line 3: ';' expected");
    // A failed creation is recorded, unlike the refused calls on an existing effect.
    EXPECT_THAT(state->calls, ElementsAre("CreateEffect failed"));
}

} // namespace EffectTesting
