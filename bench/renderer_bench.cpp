// Speed of an empty frame through the render core's whole pass order on the OpenGL device, against
// a bare OpenGL frame of the same work at the same size: clear colour and depth of an offscreen
// target, copy it upright into the window, swap. Both run on SDL's offscreen video driver in the
// same context, in alternating batches; the benchmark reports both and their ratio (core time /
// bare time; the renderer's overhead is small when it stays near 1).
//
// The bare frame calls OpenGL itself: it is the measuring stick, not part of the program.

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>

#include <benchmark/benchmark.h>

#include "gl_bench.h"
#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercore/rendercore.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFramesPerBatch = 10;

// The same work as the device's frame, in plain OpenGL: its own framebuffer of colour and 16-bit
// depth, cleared, blitted upside down into the window, swapped.
class BareFrame {
public:
    BareFrame()
    {
        glGenTextures(1, &m_color);
        glBindTexture(GL_TEXTURE_2D, m_color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kWidth, kHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~BareFrame()
    {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_depth);
        glDeleteTextures(1, &m_color);
    }

    void Draw(SDL_Window* window)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, kHeight, kWidth, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window);
    }

private:
    GLuint m_color = 0;
    GLuint m_depth = 0;
    GLuint m_framebuffer = 0;
};

void BM_EmptyFrameAgainstBareOpenGL(benchmark::State& state)
{
    GlCoreBench bench(kWidth, kHeight, true);
    if (!bench.Error().empty()) {
        state.SkipWithError(bench.Error().c_str());
        return;
    }
    CRenderCore* const core = &bench.Core();
    SDL_Window* const native = SDL_GL_GetCurrentWindow();
    const SFrameDescription frame;
    {
        BareFrame bare;
        CompareFrames(
            state, kFramesPerBatch,
            [&] {
                core->Update(frame);
                core->Render();
            },
            [&] { bare.Draw(native); });
    }
}

BENCHMARK(BM_EmptyFrameAgainstBareOpenGL)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(3.0);

} // namespace
