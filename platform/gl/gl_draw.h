#pragma once
// The drawing of the OpenGL device (internal to the OpenGL back end): the vertex layout fed to the
// attributes of the shared preamble, the fixed-stage program that does in GLSL what the device's
// fixed states ask (the colour and alpha operations of texture stages 0 to 3 on pre-transformed or
// clip-space positions; one build per combination of those states, so that a pixel runs only the
// operations its stages ask for), the passes of effects, the sampler states (one GL sampler object per
// unit 0 to 3) and the glyphs of fonts.

#include <epoxy/gl.h>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl/gl_shading.h"
#include "platform/render.h"

namespace Platform {

class GlEffect;

// Where the vertices and indices of one draw come from.
struct GlDrawCall {
    GLenum mode = GL_TRIANGLES;
    const std::vector<VertexElement>* elements = nullptr;
    // The vertices: a GL buffer from vertexOffset bytes on, or (buffer 0) bytes in memory.
    GLuint vertexBuffer = 0;
    std::size_t vertexOffset = 0;
    const void* vertices = nullptr;
    std::size_t vertexBytes = 0;
    std::uint32_t stride = 0;
    // Without indices: count vertices from first. With them: count indices, from indexOffset bytes
    // of a GL buffer or (buffer 0) in memory, each counting from baseVertex.
    GLint first = 0;
    std::size_t count = 0;
    bool indexed = false;
    GLuint indexBuffer = 0;
    std::size_t indexOffset = 0;
    const void* indices = nullptr;
    std::size_t indexBytes = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    GLint baseVertex = 0;
};

class GlDrawing {
public:
    // Compiles the programs and makes the buffers on the current context; check IsValid.
    GlDrawing();
    // Leaves the GL objects to the context (see Release).
    ~GlDrawing() = default;
    GlDrawing(const GlDrawing&) = delete;
    GlDrawing& operator=(const GlDrawing&) = delete;

    bool IsValid() const { return m_valid; }
    // The GL draw calls issued so far.
    std::uint64_t GetDrawCount() const { return m_drawCount; }
    // Deletes the GL objects; only while the context is current.
    void Release();
    // The sampler's states changed (samplers 0 to 3 only).
    void SamplerChanged(std::uint32_t sampler);
    // Draws through the fixed stages with the textures of stages 0 to 3; the framebuffer is bound and
    // the fixed GL state applied.
    void DrawFixed(const GlDrawCall& call, IRenderBaseTexture* const textures[4], const GlDrawStates& states);
    // Draws through the open pass of the effect.
    void DrawEffect(const GlDrawCall& call, const GlEffect& effect, const GlDrawStates& states);
    // Draws glyph vertices (x, y, u, v) of a target of that size with the atlas's red channel as
    // coverage in the colour; blending, depth, culling and fill are the caller's to set and restore.
    void DrawGlyphs(GLuint atlas, const float* vertices, std::size_t vertexCount, std::uint32_t color, float targetWidth,
                    float targetHeight);

private:
    // What a build of the fixed-stage program is made for: the operations and argument selectors
    // of the stages up to the first disabled one, which of them hold a texture, the alpha test's
    // comparison and whether fog is on. The states that are not read keep their defaults.
    struct FixedVariant {
        std::array<std::uint8_t, 4> colorOp{1, 1, 1, 1};
        std::array<std::uint8_t, 4> alphaOp{1, 1, 1, 1};
        std::array<std::uint8_t, 4> colorArg1{}, colorArg2{}, alphaArg1{}, alphaArg2{};
        std::array<std::uint8_t, 4> bound{};
        std::uint8_t alphaFunc = D3DCMP_ALWAYS;
        bool fog = false;

        static FixedVariant Of(const GlDrawStates& states, const bool bound[4]);
        // The GLSL constants the fixed program reads them from.
        std::string Declarations() const;
        auto operator<=>(const FixedVariant&) const = default;
    };
    struct FixedProgramOf {
        GLuint program = 0;  // 0: it did not build
        GlDeviceUniforms deviceUniforms;
        GLint pretransformed = -1;
    };

    // The fixed-stage program of the variant, built at its first use.
    const FixedProgramOf& FixedProgram(const FixedVariant& variant);
    // Binds a texture (name 0: none) to a unit with the unit's sampler object.
    void BindUnit(std::uint32_t unit, GLenum target, GLuint texture, const GlDrawStates& states);
    void ApplySampler(std::uint32_t sampler, const GlDrawStates& states);
    // Feeds the call's vertices to the attributes and draws.
    void Submit(const GlDrawCall& call);

    bool m_valid = false;
    std::string m_fixedVertexShader;
    std::map<FixedVariant, FixedProgramOf> m_fixedPrograms;
    const std::pair<const FixedVariant, FixedProgramOf>* m_lastFixed = nullptr;  // the one drawn with last
    GLuint m_textProgram = 0;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;  // vertices drawn from memory
    GLuint m_indexBuffer = 0;   // indices drawn from memory
    GLuint m_textVertexArray = 0;
    GLuint m_textBuffer = 0;
    GLuint m_samplers[4] = {};
    std::uint64_t m_drawCount = 0;
    // What an effect's texture parameter that holds none reads: white, as a plain and a cube texture.
    GLuint m_white2D = 0;
    GLuint m_whiteCube = 0;
    bool m_samplerDirty[4] = {true, true, true, true};
    GLint m_uTextTarget = -1, m_uTextColor = -1;
};

} // namespace Platform
