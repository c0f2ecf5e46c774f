#pragma once
// The bloom entry of the renderer list: brightens the bright parts of the finished scene. It keeps
// one of two render paths, chosen by the device's pixel shader level when it is made: the high one
// ("BloomEffect.fx", three passes over four square targets) for pixel shader 2.0, the lower one
// ("BloomLow.fx", one pass over two) for pixel shader 1.1, none below. The frame's bloom block
// feeds the path, which draws between two scenes of its own, its result added over the frame.

#include <cstdint>
#include <map>
#include <memory>

#include "module/renderer/rendercore/baserenderer.h"
#include "platform/render.h"

struct SBloomBlock;
class CDxMgr;
class EffectWrapper;

namespace Framework::Renderer::RenderCore::RenderContext::BloomEffect {

// The values a bloom path draws with.
struct BloomParameters {
    float power = 3.0f;
    float weight = 2.2f;
    float third = 0.0f;            // copied from the frame; neither path reads it
    float size = 256.0f;           // the side of the square targets, texels
    std::uint32_t clearGrey = 0;   // the targets are cleared to the opaque grey of this level
    std::uint8_t enabled = 0;
};

class Provider : public IBaseRenderer {
public:
    // A bloom path.
    class IRender {
    public:
        // Gives back the targets.
        virtual ~IRender() = default;
        // The bloom of the back buffer, outside the main scene; nothing unless enabled is set, the
        // path has every target and its effect exists.
        virtual void Render() = 0;
        // Hands the parameters and the targets' textures to the effect.
        virtual void SetParameters() = 0;
        // Makes the targets (what cannot be made stays missing); nothing while it has any.
        virtual void CreateTargets() = 0;
        // Gives back every target.
        virtual void ReleaseTargets() = 0;
        // 1 for the high path, 2 for the lower one.
        virtual std::uint32_t GetKind() const = 0;
        virtual BloomParameters* GetParameters() = 0;
    };

    // Chooses the path by the render core's device and makes it with its targets.
    Provider();
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // The frame's bloom values: its enabled byte, power, weight and third value.
    virtual void Update(const SBloomBlock& block);
    // The render targets go before a device reset and come back after it.
    virtual void ReleaseTargets();
    virtual void CreateTargets();
    // While the bloom switch is on and the frame enables it: ends the main scene, runs the path
    // and begins the main scene again.
    void Pass1() override;

    // Null when the device has no pixel shaders for either path.
    IRender* GetRender() const { return m_pRender.get(); }

private:
    std::unique_ptr<IRender> m_pRender;
};

} // namespace Framework::Renderer::RenderCore::RenderContext::BloomEffect

namespace Framework::Renderer::RenderCore::RenderContext::BloomEffect::Render {

// What both paths share: the parameters, the numbered targets and their making and giving back,
// and the quads they draw.
class Path : public Provider::IRender {
public:
    struct Target {
        std::unique_ptr<Platform::IRenderTexture> texture;
        Platform::IRenderSurface* surface = nullptr;  // its top level
    };

    explicit Path(CDxMgr& dxMgr) : m_DxMgr(dxMgr) {}
    void ReleaseTargets() override;
    BloomParameters* GetParameters() override { return &m_Parameters; }
    // The texture of a target; null when it is missing.
    Platform::IRenderTexture* GetTargetTexture(std::uint8_t number) const;
    std::size_t GetTargetCount() const { return m_Targets.size(); }

protected:
    // Makes target number k: a size x size render-target texture in the back-buffer format.
    void CreateTarget(std::uint8_t number);
    // Whether every target from 0 to count - 1 exists.
    bool HasTargets(std::uint8_t count) const;
    Platform::IRenderSurface* TargetSurface(std::uint8_t number) const;
    // The opaque grey the targets are cleared to.
    std::uint32_t ClearColor() const;
    // The effect of the number when it exists; null otherwise.
    EffectWrapper* Effect(std::uint32_t number) const;
    // Copies the whole back buffer into target 0.
    void CopyBackBuffer();
    // A pre-transformed quad of w x h pixels showing the texture on stage 0.
    void DrawTargetQuad(float width, float height, Platform::IRenderTexture* texture);
    // The additive composite of a target over the frame in its own scene: the fixed stages select
    // the texture; afterwards the states the frame expects, fog, lighting and specular left off.
    void Composite(Platform::IRenderTexture* texture, bool secondStage);

    CDxMgr& m_DxMgr;
    BloomParameters m_Parameters;
    std::map<std::uint8_t, Target> m_Targets;
    std::uint32_t m_dwSavedColorOp[2] = {Platform::D3DTOP_MODULATE, Platform::D3DTOP_DISABLE};
};

// Pixel shader 2.0: "TBloomEffect" passes 0, 1 and 2 from target 0 through 1 and 2 into 3, which
// is added over the frame.
class HighRenderer final : public Path {
public:
    // Makes the targets.
    explicit HighRenderer(CDxMgr& dxMgr);
    ~HighRenderer() override { ReleaseTargets(); }
    void Render() override;
    void SetParameters() override;
    void CreateTargets() override;
    std::uint32_t GetKind() const override { return 1; }
};

// Pixel shader 1.1: "TBloomLower" pass 0 from target 0 into 1 with a depth surface of its own;
// target 1 is added over the frame. Its power and weight are fixed by the adapter's maker.
class LowerRenderer final : public Path {
public:
    // Makes the depth surface and the targets.
    explicit LowerRenderer(CDxMgr& dxMgr);
    ~LowerRenderer() override { ReleaseTargets(); }
    void Render() override;
    void SetParameters() override;
    void CreateTargets() override;
    void ReleaseTargets() override;
    std::uint32_t GetKind() const override { return 2; }

private:
    std::unique_ptr<Platform::IRenderSurface> m_pDepth;
};

} // namespace Framework::Renderer::RenderCore::RenderContext::BloomEffect::Render
