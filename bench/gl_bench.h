#pragma once
// What the benchmarks that measure the renderer against bare OpenGL share: a render core on the
// OpenGL device of a window on SDL's offscreen video driver (with the kernel, message pool, console
// and clock it needs, a drain for what is posted: no message queue runs, and a data folder with the
// effect files of the bench build's installation), and the bare side's programs in the same
// context.

#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "data_installation.h"
#include "module/driverkernel/driverkernel.h"
#include "message_drain.h"
#include "module/renderer/rendercore/rendercore.h"

class GlCoreBench {
public:
    // Starts SDL's offscreen driver, the kernel, a data folder holding the effect files of the
    // bench build's installation (TALMIRE_BENCH_ROOT, laid out as the client's installation is)
    // and a window of the size with a render core on it, running prepare (when given) on the data
    // folder before the core is made. On failure Error() tells what could not be had; a message
    // box shown while the core is made (an effect file missing or broken, above all) is a failure
    // with the box's text, so that no benchmark draws without the program's effects.
    GlCoreBench(int width, int height, bool clearColorTarget,
                const std::function<void(const DataInstallation&)>& prepare = {});
    // The core, the data folder, the drain, the kernel and the back end go, in that order.
    ~GlCoreBench();
    GlCoreBench(const GlCoreBench&) = delete;
    GlCoreBench& operator=(const GlCoreBench&) = delete;

    // Empty when the core runs.
    const std::string& Error() const { return m_error; }
    CRenderCore& Core() { return *m_core; }
    Platform::IRenderDevice& Device() { return *m_core->GetDxMgr()->GetDevice(); }

private:
    std::string m_error;
    std::unique_ptr<CDriverKernel> m_kernel;
    std::unique_ptr<MessageDrain> m_drain;
    std::unique_ptr<DataInstallation> m_data;
    std::unique_ptr<CRenderCore> m_core;
};

// A program compiled and linked from the two texts with bare OpenGL calls; 0 when it does not link.
GLuint BareGlProgram(const char* vertex, const char* fragment);

// Times frames of the two sides for every iteration of the state: a batch of the core's frames and
// a batch of the bare side's, each ended by glFinish, in alternating order (which cancels the drift
// of a shared machine). Sets the counters core_us and bare_gl_us (per frame) and core_over_bare.
void CompareFrames(benchmark::State& state, int framesPerBatch, const std::function<void()>& coreFrame,
                   const std::function<void()>& bareFrame);
