#pragma once
// The techniques of the skinned-mesh effects, resolved once the effects are loaded.

#include "framework/common/singleton.h"

namespace Renderer::RenderCore::RenderContext::Bone {

class IShader : public Framework::Common::Singleton<IShader> {
public:
    virtual ~IShader() = default;
    // Resolves the techniques of the loaded effects.
    virtual void Init() = 0;
};

namespace Shader {

class ShaderImpl final : public IShader {
public:
    ShaderImpl() { Register(this); }
    ~ShaderImpl() override { Unregister(); }
    // No effect file is loaded, so there is nothing to resolve.
    void Init() override {}
};

} // namespace Shader

} // namespace Renderer::RenderCore::RenderContext::Bone
