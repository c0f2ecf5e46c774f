// Speed of text: 100 lines of 20 characters drawn through the device layer's font (one DrawText a
// line, each leaving the device's states as they were), against a bare OpenGL program that draws the
// same glyph quads from the same atlas texels in one draw. Both run on SDL's offscreen video driver
// in the same context, in alternating batches; the benchmark reports both and their ratio (font
// time / bare time).
//
// The bare side calls OpenGL itself: it is the measuring stick, not part of the program.

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "gl_bench.h"
#include "module/renderer/rendercore/rendercore.h"
#include "platform/font_atlas.h"

namespace {

constexpr int kTextWidth = 1024;
constexpr int kTextHeight = 768;
constexpr int kLines = 100;

std::vector<std::string> Lines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        char line[32];
        std::snprintf(line, sizeof(line), "Line%03d_of_talmire_x", i);  // 20 characters, each a glyph
        lines.emplace_back(line);
    }
    return lines;
}

GLuint CompileTextProgram()
{
    const char* vertex = "#version 330 core\nlayout(location = 0) in vec4 a;\nuniform vec2 t;\nout vec2 uv;\n"
                         "void main() { uv = a.zw; gl_Position = vec4(a.xy / t * 2.0 - 1.0, 0.0, 1.0); }\n";
    const char* fragment = "#version 330 core\nin vec2 uv;\nuniform sampler2D s;\nuniform vec4 c;\nout vec4 o;\n"
                           "void main() { o = vec4(c.rgb, c.a * texture(s, uv).r); }\n";
    return BareGlProgram(vertex, fragment);
}

// The same glyphs in one draw: the quads of every line laid out by the same atlas, uploaded and
// drawn at once into a target of the same size.
class BareText {
public:
    explicit BareText(const std::vector<std::string>& lines)
    {
        Platform::FontDescription description;
        description.height = 13;
        description.weight = 700;
        description.faceName = "Web UlleungDo nw10";
        m_atlas = Platform::GlyphAtlas::Create(description);
        std::vector<Platform::GlyphAtlas::Quad> quads;
        for (int i = 0; i < kLines; ++i) {
            const Platform::Rect rect{4, 4 + i * 7, kTextWidth, 4 + i * 7 + 20};
            m_atlas->Layout(lines[static_cast<std::size_t>(i)].c_str(), lines[static_cast<std::size_t>(i)].size(), rect,
                            true, quads);
        }
        for (const auto& q : quads) {
            const float corners[6][4] = {{q.left, q.top, q.u0, q.v0},    {q.right, q.top, q.u1, q.v0},
                                         {q.left, q.bottom, q.u0, q.v1}, {q.left, q.bottom, q.u0, q.v1},
                                         {q.right, q.top, q.u1, q.v0},   {q.right, q.bottom, q.u1, q.v1}};
            m_vertices.insert(m_vertices.end(), &corners[0][0], &corners[0][0] + 24);
        }
        m_program = CompileTextProgram();
        glGenTextures(1, &m_atlasTexture);
        glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const auto side = static_cast<GLsizei>(m_atlas->AtlasSize());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, m_atlas->Texels());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenTextures(1, &m_target);
        glBindTexture(GL_TEXTURE_2D, m_target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextWidth, kTextHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_target, 0);
        glGenVertexArrays(1, &m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
        glBindVertexArray(0);
    }
    ~BareText()
    {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteTextures(1, &m_target);
        glDeleteTextures(1, &m_atlasTexture);
        glDeleteBuffers(1, &m_buffer);
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteProgram(m_program);
    }

    std::size_t QuadCount() const { return m_vertices.size() / 24; }

    void Draw()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
        glViewport(0, 0, kTextWidth, kTextHeight);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(m_program);
        glUniform2f(glGetUniformLocation(m_program, "t"), kTextWidth, kTextHeight);
        glUniform4f(glGetUniformLocation(m_program, "c"), 1.0f, 1.0f, 1.0f, 1.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
        glBindSampler(0, 0);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)), m_vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size() / 4));
        glFinish();
    }

private:
    std::unique_ptr<Platform::GlyphAtlas> m_atlas;
    std::vector<float> m_vertices;
    GLuint m_program = 0, m_atlasTexture = 0, m_target = 0, m_framebuffer = 0, m_vertexArray = 0, m_buffer = 0;
};

void BM_TextLinesAgainstBareOpenGL(benchmark::State& state)
{
    GlCoreBench bench(kTextWidth, kTextHeight, false);
    if (!bench.Error().empty() || bench.Core().GetDxMgr()->GetFont(0) == nullptr) {
        state.SkipWithError(bench.Error().empty() ? "no font" : bench.Error().c_str());
        return;
    }
    CRenderCore* const core = &bench.Core();
    Platform::IRenderFont* font = core->GetDxMgr()->GetFont(0);
    Platform::IRenderDevice* device = core->GetDxMgr()->GetDevice();
    const std::vector<std::string> lines = Lines();
    {
        BareText bare(lines);
        const auto drawLines = [&] {
            for (int i = 0; i < kLines; ++i)
                font->DrawText(lines[static_cast<std::size_t>(i)].c_str(), -1,
                               Platform::Rect{4, 4 + i * 7, kTextWidth, 4 + i * 7 + 20}, Platform::DT_LEFT, 0xFFFFFFFFu);
            glFinish();
        };
        drawLines();  // every glyph in the atlas before timing
        device->BeginScene();
        CompareSides(state, 10, "font", drawLines, "bare_gl", [&] { bare.Draw(); });
        device->EndScene();
        state.counters["glyph_quads"] = static_cast<double>(bare.QuadCount());
    }
}

BENCHMARK(BM_TextLinesAgainstBareOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
