#pragma once
// The OpenGL effect (internal to the OpenGL back end): one program per pass, built from the shared
// preamble, the effect's declarations and its code the first time the pass is begun (a program
// costs the driver milliseconds and megabytes, and most passes are not drawn at start-up);
// parameter values reach a pass's program at BeginPass and CommitChanges, and its textures are
// bound to their sampler units at every draw.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/effect_file.h"
#include "platform/gl/gl_objects.h"
#include "platform/gl/gl_shading.h"

namespace Platform {

// The program texts of one pass as the layer compiles them.
struct GlPassSources {
    std::string vertex;
    std::string fragment;
};
// Those of every pass of an effect, technique by technique.
std::vector<std::vector<GlPassSources>> GlEffectPassSources(const EffectSource& source);

class GlEffect final : public EffectCore {
public:
    struct Pass {
        GLuint program = 0;  // 0 until the pass is first begun, and for good when it did not build
        bool tried = false;  // whether its program was built (or failed to build)
        GlDeviceUniforms deviceUniforms;
        std::vector<GLint> leafLocations;  // per leaf of the effect; -1 where the program reads none
        std::uint64_t uploaded = 0;        // the change count its values were last handed at
    };

    // The effect of the parsed source; its pass programs are built on the current context when
    // each pass is first begun. A pass whose program does not build refuses BeginPass and reports
    // the compiler's and linker's faults once on the debug output.
    static std::unique_ptr<GlEffect> Create(std::shared_ptr<GlContext> context, EffectSource source, std::string name);
    ~GlEffect() override;
    GlEffect(const GlEffect&) = delete;
    GlEffect& operator=(const GlEffect&) = delete;

    // A texture goes: it is unset wherever the effect holds it.
    void TextureGone(const IRenderBaseTexture* texture);
    // The program of the open pass; null when none is open.
    const Pass* OpenPassProgram() const { return m_open; }
    // Whether a texture parameter is read through the unit, and its bind target.
    bool UnitTarget(std::uint32_t unit, GLenum& target) const;
    // The GL name of the texture the open pass reads through the unit; 0 when none.
    GLuint UnitTexture(std::uint32_t unit) const;

protected:
    HRESULT OnBeginPass(std::uint32_t technique, std::uint32_t pass) override;
    void OnCommit() override;
    void OnEndPass() override;

private:
    GlEffect(std::shared_ptr<GlContext> context, EffectSource source, std::string name);
    // Builds the pass's program on the current context; false, with the faults reported, when it
    // does not build.
    bool Build(std::uint32_t technique, std::uint32_t index, Pass& pass);
    // Hands the values changed since the pass last took them to its program, and takes the textures.
    void Upload(Pass& pass);

    std::shared_ptr<GlContext> m_context;
    std::vector<std::vector<Pass>> m_passes;  // per technique
    Pass* m_open = nullptr;
    GLenum m_unitTargets[4] = {};                        // 0: no texture parameter on the unit
    std::uint32_t m_unitSlots[4] = {};                   // its slot in the texture table
    IRenderBaseTexture* m_committed[4] = {};             // what the open pass reads
};

} // namespace Platform
