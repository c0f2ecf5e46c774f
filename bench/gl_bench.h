#pragma once
// What the benchmarks that measure the renderer against bare OpenGL share: a render core on the
// OpenGL device of a window on SDL's offscreen video driver (with the kernel, message pool, console
// and clock it needs, and a drain for what is posted: no message queue runs), and the bare side's
// programs in the same context.

#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "module/driverkernel/driverkernel.h"
#include "message_drain.h"
#include "module/renderer/rendercore/rendercore.h"

class GlCoreBench {
public:
    // Starts SDL's offscreen driver, the kernel and a window of the size with a render core on it,
    // running prepare (when given) between the kernel and the core; on failure Error() tells what
    // could not be had.
    GlCoreBench(int width, int height, bool clearColorTarget, const std::function<void()>& prepare = {});
    // The core, the drain, the kernel and the back end go, in that order.
    ~GlCoreBench();
    GlCoreBench(const GlCoreBench&) = delete;
    GlCoreBench& operator=(const GlCoreBench&) = delete;

    // Deletes the core before the kernel goes (for what was prepared to go in between).
    void CloseCore() { m_core.reset(); }
    // Empty when the core runs.
    const std::string& Error() const { return m_error; }
    CRenderCore& Core() { return *m_core; }
    Platform::IRenderDevice& Device() { return *m_core->GetDxMgr()->GetDevice(); }

private:
    std::string m_error;
    std::unique_ptr<CDriverKernel> m_kernel;
    std::unique_ptr<MessageDrain> m_drain;
    std::unique_ptr<CRenderCore> m_core;
};

// A program compiled and linked from the two texts with bare OpenGL calls; 0 when it does not link.
GLuint BareGlProgram(const char* vertex, const char* fragment);

// Times frames of the two sides for every iteration of the state: a batch of the core's frames and
// a batch of the bare side's, each ended by glFinish, in alternating order (which cancels the drift
// of a shared machine). Sets the counters core_us and bare_gl_us (per frame) and core_over_bare.
void CompareFrames(benchmark::State& state, int framesPerBatch, const std::function<void()>& coreFrame,
                   const std::function<void()>& bareFrame);
