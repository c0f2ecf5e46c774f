#pragma once
// The effect set: the fourteen effect files the renderers draw with, reached by number (1 to 14),
// each with the vertex declaration of the vertices its renderer feeds and a table of parameter
// handles in one numbering (0 to 122) shared by all effects, so that a renderer sets parameter 67
// of effect 2 without knowing its name.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math3d.h"
#include "platform/render.h"
#include "platform/render_effect.h"

namespace Framework::ResManager {
class IResource;
}

// The effect numbers.
enum EffectNumber : std::uint32_t {
    kEffectBoneAnimation = 1,
    kEffectGeometry = 2,
    kEffectShadowObject = 3,
    kEffectGlow = 4,
    kEffectBlurGlow = 5,
    kEffectBillboard = 6,
    kEffectGeoEnvWater = 7,
    kEffectTrace = 8,
    kEffectSkybox = 9,
    kEffectItemMesh = 10,
    kEffectTraceMesh = 11,
    kEffectObb = 12,
    kEffectBloom = 13,
    kEffectBloomLow = 14,
};

// The file name of an effect number ("Geometry.fx") and the layout of the vertices its renderer
// feeds (one stream, ended by D3DDECL_END); null for a number without effect.
const char* EffectFileName(std::uint32_t number);
const Platform::VertexElement* EffectVertexLayout(std::uint32_t number);

// One effect file on the device: the effect (none when its file could not be had or compiled),
// its vertex declaration and its parameter handles by number.
class EffectWrapper {
public:
    static constexpr std::uint32_t kParameterCount = 123;

    EffectWrapper() = default;
    ~EffectWrapper();
    EffectWrapper(const EffectWrapper&) = delete;
    EffectWrapper& operator=(const EffectWrapper&) = delete;

    // Compiles the file of the shader resource (null: no file) on the device and makes the
    // declaration of the layout (ended by D3DDECL_END). A file that does not compile is reported
    // on the debug output with the compiler's text and leaves the wrapper without effect; a layout
    // the device refuses stops at "SUCCEEDED( hr )".
    void Create(Platform::IRenderDevice& device, Framework::ResManager::IResource* shader,
                const Platform::VertexElement* layout);
    // Looks the name up in the effect and keeps its handle under the number; a name the effect
    // lacks stops at "hConst != NULL", a number outside 0 to 122 at the range error.
    void BindParameter(std::uint32_t number, const char* name);
    // The handle under a number; 0 when none (the range error outside the table).
    Platform::D3DXHANDLE GetHandle(std::uint32_t number) const;

    const std::string& GetFileName() const { return m_strFileName; }
    Platform::IRenderEffect* GetEffect() const { return m_pEffect.get(); }
    Platform::IRenderVertexDeclaration* GetDeclaration() const { return m_pDeclaration.get(); }

    // Setters by parameter number: nothing without effect; a number outside the table stops at
    // the range error.
    void SetMatrix(std::uint32_t number, const Platform::Matrix& matrix);
    void SetMatrixTranspose(std::uint32_t number, const Platform::Matrix& matrix);
    void SetFloat(std::uint32_t number, float value);
    void SetInt(std::uint32_t number, std::int32_t value);
    void SetFloat2(std::uint32_t number, const Platform::Vector2& value);
    void SetFloat3(std::uint32_t number, const Platform::Vector3& value);
    void SetVector(std::uint32_t number, const Platform::Vector4& value);
    void SetVectorArray(std::uint32_t number, const Platform::Vector4* values, std::uint32_t count);
    void SetValue(std::uint32_t number, const void* data, std::uint32_t bytes);
    void SetTexture(std::uint32_t number, Platform::IRenderBaseTexture* texture);
    // Setters of element index of an array parameter.
    void SetElementFloat(std::uint32_t number, std::uint32_t index, float value);
    void SetElementFloat2(std::uint32_t number, std::uint32_t index, const Platform::Vector2& value);
    void SetElementFloat3(std::uint32_t number, std::uint32_t index, const Platform::Vector3& value);
    void SetElementVector(std::uint32_t number, std::uint32_t index, const Platform::Vector4& value);
    void SetElementMatrix(std::uint32_t number, std::uint32_t index, const Platform::Matrix& value);

    // Forwarded to the effect when there is one.
    void OnLostDevice();
    void OnResetDevice();

private:
    // The handle of a number for a setter; 0 (and nothing set) without effect, with the range
    // error outside the table.
    Platform::D3DXHANDLE Handle(std::uint32_t number) const;
    Platform::D3DXHANDLE Element(std::uint32_t number, std::uint32_t index) const;

    std::string m_strFileName;
    std::unique_ptr<Platform::IRenderEffect> m_pEffect;
    std::unique_ptr<Platform::IRenderVertexDeclaration> m_pDeclaration;
    std::array<Platform::D3DXHANDLE, kParameterCount> m_Handles{};
};

class EffectManager {
public:
    static constexpr std::uint32_t kSlotCount = 15;

    // Fifteen empty slots; slot 0 stays empty.
    EffectManager();
    // Deletes the wrappers from number 1 up and gives back every shader resource it loaded.
    ~EffectManager();
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;

    // Loads the effect files in their order ("Geometry.fx", "BoneAnimation.fx", "ShadowObject.fx",
    // then the two bloom effects, which need a device, then the rest) and binds the parameters of
    // every effect that compiled, effect by effect. Without a device the wrappers stay without
    // effect. With a device, the files that are missing or do not compile are named in one box:
    // what they draw is not shown.
    void Load(Platform::IRenderDevice* device);
    // The wrapper of an effect number; null for an empty slot; a number outside the slots stops at
    // the range error.
    EffectWrapper* GetEffect(std::uint32_t number);
    // Around a device reset, to every wrapper in number order.
    void OnLostDevice();
    void OnResetDevice();
    // The shader resource of a file name, loaded synchronously the first time and kept; null when
    // the file cannot be had.
    Framework::ResManager::IResource* GetShaderResource(const std::string& name);

private:
    std::vector<std::unique_ptr<EffectWrapper>> m_vecEffects;
    std::map<std::string, Framework::ResManager::IResource*> m_mapShaders;
};
