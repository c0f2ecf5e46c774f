// The effect set, its vertex layouts and the shared numbering of the effect parameters.

#include "module/renderer/effect/effectmanager.h"

#include <initializer_list>
#include <string>

#include "module/resmanager/resource.h"
#include "module/resmanager/resource/units/wholefile.h"
#include "platform/debug.h"

namespace {

using Platform::VertexElement;
using Platform::D3DDECL_END;
// Short names for the type and usage codes, typed as the one-byte fields of a vertex element. An
// element reads: stream, byte offset, type, method, usage, usage index. Each offset is the sum of
// the sizes before it, so inserting a field means moving all the later offsets and changing the
// vertex structure that feeds the layout.
constexpr std::uint8_t kFloat2 = Platform::D3DDECLTYPE_FLOAT2;
constexpr std::uint8_t kFloat3 = Platform::D3DDECLTYPE_FLOAT3;
constexpr std::uint8_t kFloat4 = Platform::D3DDECLTYPE_FLOAT4;
constexpr std::uint8_t kColor = Platform::D3DDECLTYPE_D3DCOLOR;
constexpr std::uint8_t kPosition = Platform::D3DDECLUSAGE_POSITION;
constexpr std::uint8_t kPositionT = Platform::D3DDECLUSAGE_POSITIONT;
constexpr std::uint8_t kNormal = Platform::D3DDECLUSAGE_NORMAL;
constexpr std::uint8_t kTexCoord = Platform::D3DDECLUSAGE_TEXCOORD;
constexpr std::uint8_t kColorUsage = Platform::D3DDECLUSAGE_COLOR;
constexpr std::uint8_t kBlendIndices = Platform::D3DDECLUSAGE_BLENDINDICES;
constexpr std::uint8_t kBlendWeight = Platform::D3DDECLUSAGE_BLENDWEIGHT;

// What a failed index into the effect array or the handle table reports.
constexpr const char* kRangeError = "invalid vector<T> subscript";

// The vertex layouts (one stream).
constexpr VertexElement kMeshLayout[] = {  // 56 bytes
    {0, 0, kFloat3, 0, kPosition, 0},      {0, 12, kFloat3, 0, kNormal, 0},       {0, 24, kFloat2, 0, kTexCoord, 0},
    {0, 32, kFloat2, 0, kTexCoord, 1},     {0, 40, kFloat2, 0, kBlendIndices, 0}, {0, 48, kFloat2, 0, kBlendWeight, 0},
    D3DDECL_END};
// The colour is packed into 4 bytes, so the vertex ends at 32 + 4 = 36.
constexpr VertexElement kTerrainLayout[] = {  // 36 bytes
    {0, 0, kFloat3, 0, kPosition, 0}, {0, 12, kFloat3, 0, kNormal, 0}, {0, 24, kFloat2, 0, kTexCoord, 0},
    {0, 32, kColor, 0, kColorUsage, 0}, D3DDECL_END};
// Shared by the blur glow and the low bloom effects; a change here affects both.
constexpr VertexElement kTexturedLayout[] = {  // 20 bytes
    {0, 0, kFloat3, 0, kPosition, 0}, {0, 12, kFloat2, 0, kTexCoord, 0}, D3DDECL_END};
// Shared by the billboard and water effects.
constexpr VertexElement kBillboardLayout[] = {  // 24 bytes
    {0, 0, kFloat3, 0, kPosition, 0}, {0, 12, kFloat2, 0, kTexCoord, 0}, {0, 20, kColor, 0, kColorUsage, 0},
    D3DDECL_END};
// Here the colour is four floats instead of a packed value, which puts the texture coordinates at
// 12 + 16 = 28.
constexpr VertexElement kTraceLayout[] = {  // 36 bytes
    {0, 0, kFloat3, 0, kPosition, 0}, {0, 12, kFloat4, 0, kColorUsage, 0}, {0, 28, kFloat2, 0, kTexCoord, 0},
    D3DDECL_END};
// Two sets of texture coordinates, told apart by usage index 0 and 1, precede the packed colour at
// 28.
constexpr VertexElement kSkyLayout[] = {  // 32 bytes
    {0, 0, kFloat3, 0, kPosition, 0}, {0, 12, kFloat2, 0, kTexCoord, 0}, {0, 20, kFloat2, 0, kTexCoord, 1},
    {0, 28, kColor, 0, kColorUsage, 0}, D3DDECL_END};
constexpr VertexElement kBoxLayout[] = {  // 24 bytes
    {0, 0, kFloat3, 0, kPosition, 0}, {0, 12, kFloat3, 0, kNormal, 0}, D3DDECL_END};
// POSITIONT marks positions already in screen space, so the device skips vertex transformation;
// the fourth float pushes the texture coordinates to 16.
constexpr VertexElement kScreenLayout[] = {  // 24 bytes, pre-transformed
    {0, 0, kFloat4, 0, kPositionT, 0}, {0, 16, kFloat2, 0, kTexCoord, 0}, D3DDECL_END};

// Pairs a number of the shared numbering with the name inside one effect file. The same name may
// recur under different numbers: "Aci" is 3 for bone animation, 60 for geometry, 96 for the trace
// mesh and 103 for the item mesh. A number is thus meaningful only with the effect that lists it.
struct ParameterName {
    std::uint32_t number;
    const char* name;
};

// One row of the table that drives loading and binding. The parameter list refers to an array that
// lives as long as the static table. Numbers must stay below EffectWrapper::kParameterCount, or
// binding them stops at the range error; 122 is the highest in use and 20 is not assigned.
struct EffectFile {
    std::uint32_t number;
    const char* file;
    const VertexElement* layout;
    std::initializer_list<ParameterName> parameters;
};

// By effect number; the parameters in binding order.
const EffectFile kEffectFiles[] = {
    {kEffectBoneAnimation, "BoneAnimation.fx", kMeshLayout,
     {{0, "modelViewProj"}, {1, "viewProjTexture"}, {2, "modelView"}, {3, "Aci"}, {4, "g_fShininess"},
      {5, "g_f3EyePos"}, {6, "g_f3LightDirection"}, {7, "g_f3ColorWithIntensity"}, {8, "g_f3ShadePos"},
      {9, "g_fShadeDistance"}, {10, "g_boneMatrix"}, {11, "f4GlobalColor"}, {12, "f4SpecularColor"},
      {13, "diffuseTex1"}, {14, "diffuseTex2"}, {15, "envTexture"}, {16, "g_f2UV"}, {17, "g_fNoFog"},
      {18, "g_f2FogValue"}, {19, "g_f3FogCenterPos"}, {21, "g_fScale"}}},
    {kEffectGeometry, "Geometry.fx", kTerrainLayout,
     {{55, "diffuseTexture"}, {56, "moduleTexture"}, {57, "viewProj"}, {58, "viewProjTexture"}, {59, "uvConst"},
      {60, "Aci"}, {61, "g_f3LightDirection"}, {62, "g_f3ColorWithIntensity"}, {63, "g_f3ShadePos"},
      {64, "g_fShadeDistance"}, {65, "g_f2FogValue"}, {66, "g_f3FogCenterPos"}, {67, "ColorIntensityPointLight"},
      {68, "PositionPointLight"}, {69, "IofDsqr"}, {70, "MaxD"}, {71, "color"}}},
    {kEffectShadowObject, "ShadowObject.fx", kMeshLayout,
     {{77, "g_m44ModelViewProj"}, {78, "g_f4ShadowColor"}, {79, "g_boneMatrix"}, {80, "colorkeyTexture"},
      {81, "g_f2UV"}}},
    {kEffectGlow, "Glow.fx", kMeshLayout,
     {{72, "modelViewProj"}, {73, "g_boneMatrix"}, {74, "glowColor"}, {75, "diffuseTex"}, {76, "baseColor"}}},
    {kEffectBlurGlow, "BlurGlow.fx", kTexturedLayout,
     {{27, "uvoffset0"}, {28, "uvoffset1"}, {29, "uvoffset2"}, {30, "uvoffset3"}, {31, "weight0"}, {32, "weight1"},
      {33, "weight2"}, {34, "weight3"}, {35, "diffuseTex"}}},
    {kEffectBillboard, "Billboard.fx", kBillboardLayout,
     {{22, "matProj"}, {23, "baseColor"}, {24, "diffuseTex"}, {25, "g_f2FogValue"}, {26, "g_f3FogCenterPos"}}},
    {kEffectGeoEnvWater, "GeoEnvWater.fx", kBillboardLayout,
     {{36, "g_wave1.fST"}, {37, "g_wave1.fA"}, {38, "g_wave1.fLover2PI"}, {39, "g_wave1.f2Direction"},
      {40, "g_wave2.fST"}, {41, "g_wave2.fA"}, {42, "g_wave2.fLover2PI"}, {43, "g_wave2.f2Direction"},
      {44, "matProj"}, {45, "waterColor"}, {46, "eyePos"}, {47, "OutgoingLight"}, {48, "ambientLight"},
      {49, "bumpOffset"}, {50, "diffuseTexture"}, {51, "bumpTexture"}, {52, "envmapTexture"}, {53, "g_f2FogValue"},
      {54, "g_f3FogCenterPos"}}},
    {kEffectTrace, "Trace.fx", kTraceLayout,
     {{82, "matViewProj"}, {83, "diffuseTexture"}, {84, "g_f2FogValue"}, {85, "g_f3FogCenterPos"}}},
    {kEffectSkybox, "Skybox.fx", kSkyLayout,
     {{86, "matViewProj"}, {87, "globalColor"}, {88, "diffuseTexture1"}, {89, "diffuseTexture2"}}},
    {kEffectItemMesh, "ItemMesh.fx", kMeshLayout,
     {{99, "modelViewProj"}, {100, "g_fShininess"}, {101, "g_f3EyePos"}, {102, "f4GlobalColor"}, {103, "Aci"},
      {104, "g_f3LightDirection"}, {105, "g_f3ColorWithIntensity"}, {106, "diffuseTex1"}, {107, "diffuseTex2"}}},
    {kEffectTraceMesh, "traceMesh.fx", kMeshLayout,
     {{90, "matViewProj"}, {91, "diffuseTexture"}, {92, "modelViewProj"}, {93, "f4GlobalColor"},
      {94, "g_f2FogValue"}, {95, "g_f3FogCenterPos"}, {96, "Aci"}, {97, "g_f3LightDirection"},
      {98, "g_f3ColorWithIntensity"}}},
    {kEffectObb, "Obb.fx", kBoxLayout, {{108, "matViewProj"}, {109, "baseColor"}}},
    {kEffectBloom, "BloomEffect.fx", kScreenLayout,
     {{110, "g_fPowValue"}, {111, "g_fWidth"}, {112, "g_fHeight"}, {113, "g_fWeightValue"}, {114, "OrgTex"},
      {115, "PowTex"}, {116, "BlurTex"}, {117, "AddTex"}}},
    {kEffectBloomLow, "BloomLow.fx", kTexturedLayout,
     {{118, "g_fPowValue"}, {119, "g_fWidth"}, {120, "g_fHeight"}, {121, "g_fWeightValue"}, {122, "OrgTex"}}},
};

// The loading order; the two bloom effects only with a device.
constexpr std::uint32_t kLoadOrder[] = {kEffectGeometry, kEffectBoneAnimation, kEffectShadowObject, kEffectBloom,
                                        kEffectBloomLow, kEffectGlow, kEffectBlurGlow, kEffectBillboard,
                                        kEffectGeoEnvWater, kEffectTrace, kEffectSkybox, kEffectItemMesh,
                                        kEffectTraceMesh, kEffectObb};

// A linear search by the number field, so the order of the table rows does not matter for lookups.
const EffectFile* FindFile(std::uint32_t number)
{
    for (const EffectFile& file : kEffectFiles) {
        if (file.number == number)
            return &file;
    }
    return nullptr;
}

// Returns a reference for callers whose number is known to be in the table. Load passes the
// entries of kLoadOrder and 1 to 14, which all have a row, so the fallback to the first row is not
// reached from there.
const EffectFile& FileOf(std::uint32_t number)
{
    const EffectFile* file = FindFile(number);
    return file != nullptr ? *file : kEffectFiles[0];
}

} // namespace

// Uses FindFile and not FileOf, so an unknown number such as 0 gives null instead of the first
// row's name.
const char* EffectFileName(std::uint32_t number)
{
    const EffectFile* file = FindFile(number);
    return file != nullptr ? file->file : nullptr;
}

const Platform::VertexElement* EffectVertexLayout(std::uint32_t number)
{
    const EffectFile* file = FindFile(number);
    return file != nullptr ? file->layout : nullptr;
}

// ---- EffectWrapper ----

EffectWrapper::~EffectWrapper()
{
    // Frees the effect before the declaration. Left to the compiler, members would go in reverse
    // order of declaration, with the declaration first.
    m_pEffect.reset();
    m_pDeclaration.reset();
}

void EffectWrapper::Create(Platform::IRenderDevice& device, Framework::ResManager::IResource* shader,
                           const Platform::VertexElement* layout)
{
    using Framework::ResManager::Resource::Units::Shader;
    // A null resource and one that is not a Shader both give null here, and both skip the
    // compilation.
    const auto* file = dynamic_cast<const Shader*>(shader);
    // Set before compiling, because the error text below starts with this name.
    if (shader != nullptr)
        m_strFileName = shader->GetStock().strName;
    if (file != nullptr) {
        std::string errors;
        // The interface receives the raw bytes with their size, so the data needs no terminator.
        // On failure the method carries on to the declaration.
        if (!Platform::Succeeded(device.CreateEffect(file->GetData(), file->GetStock().dwSize, m_pEffect, &errors)))
            Platform::DebugOutput((m_strFileName + ": " + errors + "\n").c_str());
    }
    // Made whether or not the effect compiled, so GetDeclaration can be non-null while GetEffect
    // is null. Callers must test the one they use.
    if (!Platform::Succeeded(device.CreateVertexDeclaration(layout, m_pDeclaration)))
        Platform::DebugTrap("SUCCEEDED( hr )");
}

void EffectWrapper::BindParameter(std::uint32_t number, const char* name)
{
    // Checked before the lookup so that a bad number never writes outside m_Handles.
    if (number >= kParameterCount) {
        Platform::DebugTrap(kRangeError);
        return;
    }
    // The first argument 0 means a search from the top level of the effect; a dotted name such as
    // "g_wave1.fST" reaches a member of a structure there.
    const Platform::D3DXHANDLE handle = m_pEffect != nullptr ? m_pEffect->GetParameterByName(0, name) : 0;
    if (handle == 0)
        Platform::DebugTrap("hConst != NULL");
    // A 0 handle is stored too when execution continues past the trap, and the setters then skip
    // this parameter.
    m_Handles[number] = handle;
}

// Reads the table whether or not there is an effect. A number inside the range that was never
// bound gives 0 without a trap, because the table starts zeroed; for example 67 on a wrapper of
// any effect but geometry.
Platform::D3DXHANDLE EffectWrapper::GetHandle(std::uint32_t number) const
{
    if (number >= kParameterCount) {
        Platform::DebugTrap(kRangeError);
        return 0;
    }
    return m_Handles[number];
}

Platform::D3DXHANDLE EffectWrapper::Handle(std::uint32_t number) const
{
    // GetHandle runs first so that a number out of range is reported even when there is no effect.
    // A non-zero result implies that m_pEffect is set, which is why the setters use it without a
    // test of their own.
    const Platform::D3DXHANDLE handle = GetHandle(number);
    return m_pEffect != nullptr ? handle : 0;
}

// Looks up an array element in two steps: the array's handle from the table, then the element's
// handle from the effect. The second is not kept, so each element setter pays for a lookup on
// every call.
Platform::D3DXHANDLE EffectWrapper::Element(std::uint32_t number, std::uint32_t index) const
{
    const Platform::D3DXHANDLE handle = Handle(number);
    return handle != 0 ? m_pEffect->GetParameterElement(handle, index) : 0;
}

// Like the other setters, tests the handle inside the if: a parameter this effect did not bind is
// skipped silently, so a value sent to the wrong effect leaves no trace.
void EffectWrapper::SetMatrix(std::uint32_t number, const Platform::Matrix& matrix)
{
    if (const Platform::D3DXHANDLE handle = Handle(number))
        m_pEffect->SetMatrix(handle, matrix);
}

// Lets the effect transpose the matrix as it stores it, so the caller keeps its own matrix
// unchanged. Whether this or SetMatrix is right depends on how the shader multiplies.
void EffectWrapper::SetMatrixTranspose(std::uint32_t number, const Platform::Matrix& matrix)
{
    if (const Platform::D3DXHANDLE handle = Handle(number))
        m_pEffect->SetMatrixTranspose(handle, matrix);
}

void EffectWrapper::SetFloat(std::uint32_t number, float value)
{
    if (const Platform::D3DXHANDLE handle = Handle(number))
        m_pEffect->SetFloat(handle, value);
}

void EffectWrapper::SetInt(std::uint32_t number, std::int32_t value)
{
    if (const Platform::D3DXHANDLE handle = Handle(number))
        m_pEffect->SetInt(handle, value);
}

void EffectWrapper::SetFloat2(std::uint32_t number, const Platform::Vector2& value)
{
    // Copied into consecutive floats, as SetFloatArray expects, without relying on the memory
    // layout of Vector2.
    const float values[2] = {value.x, value.y};
    if (const Platform::D3DXHANDLE handle = Handle(number))
        m_pEffect->SetFloatArray(handle, values, 2);
}

void EffectWrapper::SetFloat3(std::uint32_t number, const Platform::Vector3& value)
{
    const float values[3] = {value.x, value.y, value.z};
    if (const Platform::D3DXHANDLE handle = Handle(number))
        m_pEffect->SetFloatArray(handle, values, 3);
}

void EffectWrapper::SetVector(std::uint32_t number, const Platform::Vector4& value)
{
    if (const Platform::D3DXHANDLE handle = Handle(number))
        m_pEffect->SetVector(handle, value);
}

// The count is in vectors of four floats, not in floats; values must hold at least that many.
void EffectWrapper::SetVectorArray(std::uint32_t number, const Platform::Vector4* values, std::uint32_t count)
{
    if (const Platform::D3DXHANDLE handle = Handle(number))
        m_pEffect->SetVectorArray(handle, values, count);
}

// Passes raw memory without conversion, so the data must already have the layout of the shader's
// parameter and bytes must be its size in bytes.
void EffectWrapper::SetValue(std::uint32_t number, const void* data, std::uint32_t bytes)
{
    if (const Platform::D3DXHANDLE handle = Handle(number))
        m_pEffect->SetValue(handle, data, bytes);
}

void EffectWrapper::SetTexture(std::uint32_t number, Platform::IRenderBaseTexture* texture)
{
    if (const Platform::D3DXHANDLE handle = Handle(number))
        m_pEffect->SetTexture(handle, texture);
}

// The element setters follow the plain ones but go through Element, so a 0 handle for either the
// array or the element sets nothing. To write many elements of four floats, SetVectorArray does it
// in one call.
void EffectWrapper::SetElementFloat(std::uint32_t number, std::uint32_t index, float value)
{
    if (const Platform::D3DXHANDLE handle = Element(number, index))
        m_pEffect->SetFloat(handle, value);
}

void EffectWrapper::SetElementFloat2(std::uint32_t number, std::uint32_t index, const Platform::Vector2& value)
{
    const float values[2] = {value.x, value.y};
    if (const Platform::D3DXHANDLE handle = Element(number, index))
        m_pEffect->SetFloatArray(handle, values, 2);
}

void EffectWrapper::SetElementFloat3(std::uint32_t number, std::uint32_t index, const Platform::Vector3& value)
{
    const float values[3] = {value.x, value.y, value.z};
    if (const Platform::D3DXHANDLE handle = Element(number, index))
        m_pEffect->SetFloatArray(handle, values, 3);
}

void EffectWrapper::SetElementVector(std::uint32_t number, std::uint32_t index, const Platform::Vector4& value)
{
    if (const Platform::D3DXHANDLE handle = Element(number, index))
        m_pEffect->SetVector(handle, value);
}

void EffectWrapper::SetElementMatrix(std::uint32_t number, std::uint32_t index, const Platform::Matrix& value)
{
    if (const Platform::D3DXHANDLE handle = Element(number, index))
        m_pEffect->SetMatrix(handle, value);
}

void EffectWrapper::OnLostDevice()
{
    // An effect holds device resources of its own that must be let go before a reset and taken up
    // again after it; the handles in m_Handles are kept across both.
    if (m_pEffect != nullptr)
        m_pEffect->OnLostDevice();
}

void EffectWrapper::OnResetDevice()
{
    if (m_pEffect != nullptr)
        m_pEffect->OnResetDevice();
}

// ---- EffectManager ----

EffectManager::EffectManager() : m_vecEffects(kSlotCount) {}

EffectManager::~EffectManager()
{
    // Drops the effects before the shader resources they were made from are given back.
    for (std::unique_ptr<EffectWrapper>& wrapper : m_vecEffects)
        wrapper.reset();
    using Framework::ResManager::IResource;
    for (const auto& [name, shader] : m_mapShaders) {
        // The map holds non-null resources only, since GetShaderResource stores no failures; the
        // repository is tested because it is reached through a global pointer that may be null.
        if (shader != nullptr && IResource::IRepository::ms_pInstance != nullptr)
            IResource::IRepository::ms_pInstance->Release(shader);
    }
    m_mapShaders.clear();
    m_vecEffects.clear();
}

// Works in two passes: first a wrapper is made for each number of kLoadOrder, then the names are
// bound in number order. Running it again replaces the wrappers, so pointers obtained earlier from
// GetEffect become invalid.
void EffectManager::Load(Platform::IRenderDevice* device)
{
    // Gathered into one list, for example "Glow.fx, Trace.fx", so that several failures lead to a
    // single message.
    std::string unusable;  // the files of the effects that could not be made
    for (std::uint32_t number : kLoadOrder) {
        // Without a device slots 13 and 14 stay null, while the other twelve get a wrapper without
        // effect. Callers must therefore check both the wrapper and its effect.
        if (device == nullptr && (number == kEffectBloom || number == kEffectBloomLow))
            continue;
        const EffectFile& file = FileOf(number);
        auto wrapper = std::make_unique<EffectWrapper>();
        if (device != nullptr) {
            wrapper->Create(*device, GetShaderResource(file.file), file.layout);
            // Covers both a resource that could not be loaded and a file that did not compile,
            // since Create leaves the effect null in either case.
            if (wrapper->GetEffect() == nullptr)
                unusable += std::string(unusable.empty() ? "" : ", ") + file.file;
        }
        // Effect numbers double as slot indices; the highest, 14, fits because the vector has
        // kSlotCount = 15 entries. A new effect needs a larger count, a table row and a place in
        // kLoadOrder.
        m_vecEffects[number] = std::move(wrapper);
    }
    if (!unusable.empty()) {
        const std::string text = "Effect files missing or broken in Data/Shader: " + unusable +
                                 ". What they draw is not shown.";
        Platform::MessageBox(text.c_str(), "Talmire", Platform::BoxKind::Information);
    }
    // An effect that did not compile has no parameters to bind; its renderer draws nothing with it.
    for (std::uint32_t number = 1; number < kSlotCount; ++number) {
        // Skipping here matters: BindParameter on a wrapper without effect would trap on each of
        // its names.
        EffectWrapper* wrapper = m_vecEffects[number].get();
        if (wrapper == nullptr || wrapper->GetEffect() == nullptr)
            continue;
        // Each wrapper receives only its own numbers; effect 12, for instance, binds 108 and 109
        // and leaves its other 121 handles at 0.
        for (const ParameterName& parameter : FileOf(number).parameters)
            wrapper->BindParameter(parameter.number, parameter.name);
    }
}

EffectWrapper* EffectManager::GetEffect(std::uint32_t number)
{
    // Number 0 passes this test, yet gives null, because Load never fills that slot.
    if (number >= m_vecEffects.size()) {
        Platform::DebugTrap(kRangeError);
        return nullptr;
    }
    // The manager keeps ownership; the pointer lasts until the next Load or the manager's end.
    return m_vecEffects[number].get();
}

void EffectManager::OnLostDevice()
{
    // Slots may be null: slot 0, the bloom slots after a load without device, and all of them
    // before Load.
    for (const std::unique_ptr<EffectWrapper>& wrapper : m_vecEffects) {
        if (wrapper != nullptr)
            wrapper->OnLostDevice();
    }
}

void EffectManager::OnResetDevice()
{
    for (const std::unique_ptr<EffectWrapper>& wrapper : m_vecEffects) {
        if (wrapper != nullptr)
            wrapper->OnResetDevice();
    }
}

// Keeps one loaded resource per name for the destructor to release, so callers must not release
// the returned pointer themselves.
Framework::ResManager::IResource* EffectManager::GetShaderResource(const std::string& name)
{
    using Framework::ResManager::IResource;
    const auto found = m_mapShaders.find(name);
    if (found != m_mapShaders.end())
        return found->second;
    IResource* shader = nullptr;
    if (IResource::IRepository::ms_pInstance != nullptr)
        shader = IResource::IRepository::ms_pInstance->Load({name, Framework::ResManager::ResourceType::Shader});
    // A failure is not remembered, so the next request for the same name tries to load it again.
    if (shader != nullptr)
        m_mapShaders.emplace(name, shader);
    return shader;
}
