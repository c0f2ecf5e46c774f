#pragma once
// The sky: a textured dome around the camera and a scrolling cloud plane above it, both showing
// the texture of the frame's sky type (0, no sky, to 6). A change of type cross-fades each layer
// from the old texture to the new one over 10 seconds of server time.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercore/baserenderer.h"
#include "platform/math/math3d.h"

namespace Framework::Renderer::RenderCore::RenderContext {

class ISky {
public:
    virtual ~ISky() = default;
    // The sky type of both layers; the same type again changes nothing.
    virtual void SetSkyType(std::uint32_t type) = 0;
    // The texture of a layer kind (1 dome, 2 clouds) and sky type; null for type 0.
    virtual TextureKey GetSkyTexture(std::uint32_t kind, std::uint32_t type) = 0;
};

namespace SkyEffect {

class Provider : public IBaseRenderer, public ISky {
public:
    static constexpr std::uint32_t kDomeKind = 1;
    static constexpr std::uint32_t kCloudKind = 2;
    static constexpr std::uint32_t kFadeTime = 10000;  // milliseconds

    // What a layer shows: sky type A with its weight, the incoming type B (0: none) and the type
    // last asked for.
    struct Parameters {
        std::uint32_t shown = 1;
        std::uint32_t incoming = 0;
        float weight = 1.0f;
        std::uint32_t requested = 0;
    };

    // A sky layer.
    class IRender {
    public:
        virtual ~IRender() = default;
        // A new requested type: nothing when it is the one asked for already, or the one shown;
        // else a fade to it starts.
        virtual void SetType(std::uint32_t type) = 0;
        virtual void Draw() = 0;
        virtual void DrawSecond() {}
        virtual std::uint32_t GetKind() const = 0;
        virtual const Parameters& GetParameters() const = 0;
    };

    // The fade of a layer's parameters from the shown type to a new one.
    class IBlender {
    public:
        virtual ~IBlender() = default;
        virtual void Start(std::uint32_t type, std::uint32_t duration) = 0;
        // Moves the weight on to the time now; at the end the new type is the one shown.
        virtual void Update() = 0;
    };

    // The textures of the layers by kind and type, loaded once each.
    class ITextureSelect {
    public:
        virtual ~ITextureSelect() = default;
        virtual TextureKey Get(std::uint32_t kind, std::uint32_t type) = 0;
    };

    // Makes the texture selection, the dome (which builds its mesh) and the cloud plane.
    Provider();
    ~Provider() override;

    // Draws the dome, then the clouds, while the sky switch is on.
    void Pass1() override;
    void Pass2() override;
    // The renderer kind number of the sky.
    std::uint32_t GetRendererKind() const { return 12; }
    void SetSkyType(std::uint32_t type) override;
    TextureKey GetSkyTexture(std::uint32_t kind, std::uint32_t type) override;

    IRender& GetDome() const { return *m_pDome; }
    IRender& GetClouds() const { return *m_pClouds; }

private:
    std::unique_ptr<ITextureSelect> m_pTextures;
    std::unique_ptr<IRender> m_pDome;
    std::unique_ptr<IRender> m_pClouds;
};

} // namespace SkyEffect

namespace SkyEffect::Render {

// A sky vertex (32 bytes): position, texture coordinate, a second one of zeros, colour white.
struct SkyVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float u = 0.0f, v = 0.0f;
    std::uint32_t zero0 = 0, zero1 = 0;
    std::uint32_t color = 0xFFFFFFFFu;
};

class Blender final : public Provider::IBlender {
public:
    explicit Blender(Provider::Parameters& parameters) : m_Parameters(parameters) {}
    // Type 0 clears the layer; a layer that shows nothing shows the type at once; else the type
    // fades in over the duration (1 for 0) from the server time now, a running fade's incoming
    // type becoming the one shown.
    void Start(std::uint32_t type, std::uint32_t duration) override;
    void Update() override;
    bool IsActive() const { return m_bActive; }

private:
    Provider::Parameters& m_Parameters;
    std::uint32_t m_dwDuration = 1;
    std::uint32_t m_dwStart = 0;
    bool m_bActive = false;
};

// The name table of the sky textures and the textures loaded from it.
class TextureSelect final : public Provider::ITextureSelect {
public:
    static constexpr const char* kMissing = "no_sky_texture.dds";

    TextureSelect();
    // Gives back the textures loaded.
    ~TextureSelect() override;
    // Null for type 0; else the cached texture, or the texture of the name table's entry
    // ("no_sky_texture.dds" where the table has none), loaded and cached (a texture that cannot be
    // had is cached as null).
    TextureKey Get(std::uint32_t kind, std::uint32_t type) override;
    // The file name of a kind and type.
    std::string Name(std::uint32_t kind, std::uint32_t type) const;

private:
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> m_Names;
    std::map<std::pair<std::uint32_t, std::uint32_t>, TextureKey> m_Cache;
};

// What both layers share: the parameters, the blender and the texture selection.
class Layer : public Provider::IRender {
public:
    explicit Layer(Provider::ITextureSelect& textures) : m_Textures(textures) {}
    void SetType(std::uint32_t type) override;
    const Provider::Parameters& GetParameters() const override { return m_Parameters; }

protected:
    // Moves a running fade on.
    void UpdateBlender();
    // The texture of the layer's kind and a type.
    TextureKey Texture(std::uint32_t type) { return m_Textures.Get(GetKind(), type); }

    Provider::Parameters m_Parameters;

private:
    Provider::ITextureSelect& m_Textures;
    std::unique_ptr<Blender> m_pBlender;
};

class SkyDome final : public Layer {
public:
    static constexpr float kRadius = 50.0f;
    static constexpr float kAzimuthStep = 10.0f;  // degrees
    static constexpr float kPolarStep = 10.0f;
    static constexpr float kUScale = 1.0f;
    static constexpr float kVScale = 1.0f;

    // Builds the mesh: rings of kPolarStep from the top to 30 degrees below the horizon, segments
    // of kAzimuthStep, four vertices and six indices per quad, the texture seam repaired.
    explicit SkyDome(Provider::ITextureSelect& textures);
    void Draw() override;
    std::uint32_t GetKind() const override { return Provider::kDomeKind; }

    const std::vector<SkyVertex>& GetVertices() const { return m_vecVertices; }
    const std::vector<std::uint16_t>& GetIndices() const { return m_vecIndices; }

private:
    std::vector<SkyVertex> m_vecVertices;
    std::vector<std::uint16_t> m_vecIndices;
};

class CloudPlane final : public Layer {
public:
    static constexpr float kHeight = 5.0f;
    static constexpr float kSpeed = 0.002f;
    static constexpr float kSize = 100.0f;

    using Layer::Layer;
    void Draw() override;
    std::uint32_t GetKind() const override { return Provider::kCloudKind; }

    // Moves the texture offset on by the server time since the last scroll.
    void Scroll();
    const Platform::Vector2& GetOffset() const { return m_Offset; }

private:
    Platform::Vector2 m_Direction{1.0f, 0.0f};
    Platform::Vector2 m_Offset;
    std::uint32_t m_dwLastUpdate = 0;
};

} // namespace SkyEffect::Render

} // namespace Framework::Renderer::RenderCore::RenderContext
