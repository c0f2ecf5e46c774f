// Speed of a full frame through the render core's whole pass order on the OpenGL device (the
// frame of tests/support/full_frame.h at 320 x 240: terrain of 16 patches, a mesh of two
// sub-meshes with its shadow, the sky, three panels with a line of text each), against a bare
// OpenGL frame of the same work: an offscreen colour and depth target cleared, a 512 x 512 shadow
// target cleared white with the two casters and the mask drawn into it, the sky dome (864
// triangles) and cloud quad, 16 patches of 512 triangles, the two mesh quads, three panel quads
// and three lines of seven glyph quads, each draw with a 4 x 4 texture of its own, then the copy
// upright into the window and the swap. Both run on SDL's offscreen video driver in the same
// context, in alternating batches; the benchmark reports both, their ratio (core time / bare
// time) and the core's draws per frame. The bare frame sets every GL state it reads, since the
// core's frames leave theirs (culling, sampler objects) in the shared context.
//
// The bare frame calls OpenGL itself: it is the measuring stick, not part of the program.

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "data_installation.h"
#include "full_frame.h"
#include "gl_bench.h"
#include "module/renderer/device/dxmgr.h"
#include "module/renderer/rendercore/rendercore.h"

namespace {

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;
constexpr int kShadowSize = 512;
constexpr int kFrameBatch = 10;

// A vertex of the bare side: clip-space position, texture coordinates, colour.
struct BareVertex {
    float x, y, z, u, v;
    float r, g, b, a;
};

const char* const kBareVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
out vec2 vUv;
out vec4 vColor;
void main() { gl_Position = vec4(position, 1.0); vUv = uv; vColor = color; }
)";
const char* const kBareFragmentShader = R"(#version 330 core
uniform sampler2D image;
in vec2 vUv;
in vec4 vColor;
out vec4 color;
void main() { color = texture(image, vUv) * vColor; }
)";

// A grid of columns x rows cells over the rectangle of clip space, two triangles a cell.
void AddGrid(std::vector<BareVertex>& vertices, std::vector<std::uint16_t>& indices, float left, float bottom,
             float right, float top, int columns, int rows)
{
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const auto base = static_cast<std::uint16_t>(vertices.size());
            for (int corner = 0; corner < 4; ++corner) {
                const float fx = static_cast<float>(i + (corner & 1)) / static_cast<float>(columns);
                const float fy = static_cast<float>(j + (corner >> 1)) / static_cast<float>(rows);
                vertices.push_back({left + (right - left) * fx, bottom + (top - bottom) * fy, 0.5f, fx, fy, 1, 1, 1, 1});
            }
            for (const int offset : {0, 2, 1, 1, 2, 3})
                indices.push_back(static_cast<std::uint16_t>(base + offset));
        }
    }
}

class BareFullFrame {
public:
    BareFullFrame()
    {
        m_program = BareGlProgram(kBareVertexShader, kBareFragmentShader);
        // The draws: sky dome, clouds, 16 patches, two casters, the mask, two mesh quads, three
        // panels and three lines of text, in one static store.
        AddDraw(-1.0f, 0.2f, 1.0f, 1.0f, 36, 12);  // the dome: 432 cells, 864 triangles
        AddDraw(-1.0f, 0.2f, 1.0f, 1.0f, 1, 1);
        for (int patch = 0; patch < 16; ++patch) {
            const float left = -1.0f + 0.5f * static_cast<float>(patch % 4);
            const float bottom = -1.0f + 0.3f * static_cast<float>(patch / 4);
            AddDraw(left, bottom, left + 0.5f, bottom + 0.3f, 16, 16);
        }
        m_shadowDraws = m_draws.size();
        AddDraw(-0.1f, -0.1f, 0.0f, 0.1f, 1, 1);
        AddDraw(0.0f, -0.1f, 0.1f, 0.1f, 1, 1);
        AddDraw(-1.0f, -1.0f, 1.0f, 1.0f, 1, 1);
        m_meshDraws = m_draws.size();
        AddDraw(-0.1f, -0.4f, 0.0f, -0.3f, 1, 1);
        AddDraw(0.0f, -0.4f, 0.1f, -0.3f, 1, 1);
        for (int k = 0; k < 3; ++k) {
            const float left = -0.94f + 0.625f * static_cast<float>(k);
            AddDraw(left, -0.83f, left + 0.375f, -0.58f, 1, 1);
            AddDraw(left + 0.02f, -0.68f, left + 0.3f, -0.6f, 7, 1);
        }
        glGenVertexArrays(1, &m_vertexArray);
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(BareVertex)), m_vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &m_indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * 2), m_indices.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BareVertex), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BareVertex), reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BareVertex), reinterpret_cast<const void*>(20));
        for (GLuint attribute = 0; attribute < 3; ++attribute)
            glEnableVertexAttribArray(attribute);
        glBindVertexArray(0);
        for (GLuint& texture : m_textures) {
            const std::array<std::uint32_t, 16> texels{};
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
        MakeTarget(kFrameWidth, kFrameHeight, true, m_frameColor, m_frameDepth, m_frame);
        MakeTarget(kShadowSize, kShadowSize, false, m_shadowColor, m_shadowDepth, m_shadow);
    }
    ~BareFullFrame()
    {
        glDeleteFramebuffers(1, &m_frame);
        glDeleteFramebuffers(1, &m_shadow);
        glDeleteRenderbuffers(1, &m_frameDepth);
        glDeleteTextures(1, &m_frameColor);
        glDeleteTextures(1, &m_shadowColor);
        glDeleteTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
        glDeleteBuffers(1, &m_vertexBuffer);
        glDeleteBuffers(1, &m_indexBuffer);
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteProgram(m_program);
    }

    bool IsValid() const { return m_program != 0; }

    void Draw(SDL_Window* window)
    {
        glUseProgram(m_program);
        glBindVertexArray(m_vertexArray);
        // Every state the frame reads is set here: the core's frames run in the same context.
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_SCISSOR_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glBindSampler(0, 0);
        glBlendEquation(GL_FUNC_ADD);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The shadow target first, as the mesh renderer's first pass draws it.
        glBindFramebuffer(GL_FRAMEBUFFER, m_shadow);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glDisable(GL_DEPTH_TEST);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        for (std::size_t i = m_shadowDraws; i < m_meshDraws; ++i)
            DrawOne(i);
        glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        glViewport(0, 0, kFrameWidth, kFrameHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        for (std::size_t i = 0; i < m_shadowDraws; ++i)
            DrawOne(i);
        glDisable(GL_DEPTH_TEST);
        for (std::size_t i = m_meshDraws; i < m_draws.size(); ++i)
            DrawOne(i);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kFrameWidth, kFrameHeight, 0, kFrameHeight, kFrameWidth, 0, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        SDL_GL_SwapWindow(window);
    }

private:
    struct DrawRange {
        GLint firstIndex;
        GLsizei count;
    };

    void AddDraw(float left, float bottom, float right, float top, int columns, int rows)
    {
        const auto first = static_cast<GLint>(m_indices.size());
        std::vector<BareVertex> vertices;
        std::vector<std::uint16_t> indices;
        AddGrid(vertices, indices, left, bottom, right, top, columns, rows);
        // Each draw's indices count from its own first vertex, as the core's draws do.
        const auto base = static_cast<std::uint16_t>(m_vertices.size());
        m_baseVertices.push_back(base);
        m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
        m_indices.insert(m_indices.end(), indices.begin(), indices.end());
        m_draws.push_back({first, static_cast<GLsizei>(indices.size())});
    }

    void DrawOne(std::size_t draw)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_textures[draw % m_textures.size()]);
        glDrawElementsBaseVertex(GL_TRIANGLES, m_draws[draw].count, GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(m_draws[draw].firstIndex) * 2),
                                 m_baseVertices[draw]);
    }

    static void MakeTarget(int width, int height, bool depth, GLuint& color, GLuint& depthBuffer, GLuint& framebuffer)
    {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (depth) {
            glGenRenderbuffers(1, &depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    GLuint m_program = 0;
    GLuint m_vertexArray = 0, m_vertexBuffer = 0, m_indexBuffer = 0;
    std::array<GLuint, 5> m_textures{};
    GLuint m_frameColor = 0, m_frameDepth = 0, m_frame = 0;
    GLuint m_shadowColor = 0, m_shadowDepth = 0, m_shadow = 0;
    std::vector<BareVertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
    std::vector<DrawRange> m_draws;
    std::vector<GLint> m_baseVertices;
    std::size_t m_shadowDraws = 0;
    std::size_t m_meshDraws = 0;
};

// Whether the bare frame does its share: a state left by the core (culling, above all) would let
// it skip its pixels. Every pixel of both its targets must pass at least once.
bool BareDrawsEveryPixel(BareFullFrame& bare, SDL_Window* native)
{
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    bare.Draw(native);
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    glDeleteQueries(1, &query);
    return samples >= kShadowSize * kShadowSize + kFrameWidth * kFrameHeight;
}

// Times the core's frames of the scene against the bare ones; what went wrong, or null.
const char* TimeFrames(benchmark::State& state, CRenderCore& core, TestFiles::FullFrame& scene)
{
    core.GetDxMgr()->GetSwitches().shadow = 1;
    if (!scene.Load())
        return "the frame's files could not be loaded";
    SDL_Window* const native = SDL_GL_GetCurrentWindow();
    BareFullFrame bare;
    if (!bare.IsValid())
        return "the bare program does not link";
    // The first frames build the driver's shader variants for the states they meet: both sides
    // draw a few before the clock runs.
    for (int i = 0; i < 5; ++i) {
        core.Update(scene.Frame());
        core.Render();
        bare.Draw(native);
    }
    if (!BareDrawsEveryPixel(bare, native))
        return "the bare frame leaves pixels undrawn";
    glFinish();
    Platform::IRenderDevice& device = *core.GetDxMgr()->GetDevice();
    const std::uint64_t drawsBefore = device.GetDrawCount();
    CompareFrames(
        state, kFrameBatch,
        [&] {
            core.Update(scene.Frame());
            core.Render();
        },
        [&] { bare.Draw(native); });
    // The bare side draws without the device, whose count is the core's alone.
    state.counters["draws"] = static_cast<double>(device.GetDrawCount() - drawsBefore) /
                              (static_cast<double>(state.iterations()) * kFrameBatch);
    return nullptr;
}

void BM_FullFrameAgainstBareOpenGL(benchmark::State& state)
{
    std::unique_ptr<TestFiles::FullFrame> scene;
    GlCoreBench bench(kFrameWidth, kFrameHeight, true,
                      [&](const DataInstallation& data) { scene = std::make_unique<TestFiles::FullFrame>(data); });
    if (!bench.Error().empty()) {
        scene.reset();
        state.SkipWithError(bench.Error().c_str());
        return;
    }
    // What goes wrong from here on still lets the scene go before the core.
    const char* const error = TimeFrames(state, bench.Core(), *scene);
    scene.reset();
    if (error != nullptr)
        state.SkipWithError(error);
}

BENCHMARK(BM_FullFrameAgainstBareOpenGL)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(3.0);

} // namespace
