#pragma once
// The OpenGL programs behind the draws from memory and the glyphs of fonts (internal to the OpenGL
// back end). The draw program does in GLSL what the device's fixed states ask: the pre-transformed
// or clip-space positions with the device's pixel centres and row order, the colour and alpha
// operations of texture stages 0 to 3, the alpha test and linear fog. Sampler states live in one
// GL sampler object per stage.

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

#include "platform/render.h"

namespace Platform {

// The device states a draw reads.
struct GlDrawStates {
    const std::uint32_t* render;                              // kRenderStateCount values
    const std::uint32_t (*sampler)[kSamplerStateCount];        // per sampler
    const std::uint32_t (*stage)[kTextureStageStateCount];     // per stage
    GLuint textures[4];                                        // bound per stage; 0: none
    float targetWidth;
    float targetHeight;
    float maxAnisotropy;                                       // 0: none supported
};

// One draw from memory.
struct GlDrawCall {
    GLenum mode;
    std::uint32_t fvf;
    const void* vertices;
    std::size_t vertexBytes;
    std::uint32_t stride;
    std::size_t vertexCount;  // drawn without indices
    const void* indices;      // null: not indexed
    std::size_t indexCount;
    GLenum indexType;
    GLint baseVertex;
};

class GlDrawing {
public:
    // Compiles the programs and makes the buffers on the current context; check IsValid.
    GlDrawing();
    // Leaves the GL objects to the context (see Release).
    ~GlDrawing() = default;
    GlDrawing(const GlDrawing&) = delete;
    GlDrawing& operator=(const GlDrawing&) = delete;

    bool IsValid() const { return m_program != 0 && m_textProgram != 0; }
    // Deletes the GL objects; only while the context is current.
    void Release();
    // The sampler's states changed (samplers 0 to 3 only).
    void SamplerChanged(std::uint32_t sampler);
    // Draws one call in the states; the framebuffer is bound and the fixed GL state applied.
    void Draw(const GlDrawCall& call, const GlDrawStates& states);
    // Draws glyph vertices (x, y, u, v) of a target of that size with the atlas's red channel as
    // coverage in the colour; blending, depth, culling and fill are the caller's to set and restore.
    void DrawGlyphs(GLuint atlas, const float* vertices, std::size_t vertexCount, std::uint32_t color, float targetWidth,
                    float targetHeight);

private:
    void ApplySampler(std::uint32_t sampler, const GlDrawStates& states);

    GLuint m_program = 0;
    GLuint m_textProgram = 0;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLuint m_textVertexArray = 0;
    GLuint m_textBuffer = 0;
    GLuint m_samplers[4] = {};
    bool m_samplerDirty[4] = {true, true, true, true};
    // Uniform locations of the draw program.
    GLint m_uTarget = -1, m_uPretransformed = -1, m_uBound = -1, m_uColorOp = -1, m_uColorArg1 = -1,
          m_uColorArg2 = -1, m_uAlphaOp = -1, m_uAlphaArg1 = -1, m_uAlphaArg2 = -1, m_uAlphaFunc = -1,
          m_uAlphaRef = -1, m_uFog = -1, m_uFogColor = -1, m_uFogRange = -1;
    GLint m_uTextTarget = -1, m_uTextColor = -1;
};

} // namespace Platform
