/*
 * Brings up the renderer without a visible screen and times its frames against hand-written
 * OpenGL. The constructor builds things in the order they lean on each other and returns at the
 * first failure, leaving a reason in m_error and no core, so Error() has to be looked at before
 * Core() or Device(). BareGlProgram makes its OpenGL calls in whatever context is current, so it
 * comes after a successful start. CompareFrames then sums the time of both sides over the whole
 * run and publishes averages per frame.
 */
#include "gl_bench.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "module/driverkernel/data/loader.h"
#include "module/system/console/console.h"
#include "module/system/message/message.h"
#include "module/system/time/time.h"
#include "platform/backend.h"
#include "platform/debug.h"
#include "platform/window.h"

namespace {

// Hands the window's messages to the kernel singleton, so a kernel must exist for as long as the
// window can receive any.
Platform::LRESULT BenchKernelProc(Platform::WindowHandle window, std::uint32_t message, Platform::WPARAM wParam,
                                  Platform::LPARAM lParam)
{
    return IDriverKernel::ms_pInstance->WndProc(window, message, wParam, lParam);
}

// The installation's effect folder, as cmake --install lays it out.
constexpr const char* kInstalledEffects = TALMIRE_BENCH_ROOT "/Data/Shader";

// Copies every file of the installation's effect folder into the data folder's; false when there
// is no such folder.
bool CopyInstalledEffects(const DataInstallation& data)
{
    // With the error code overload a missing folder does not throw: the loop runs zero times and
    // the code is left set, which gives the false below.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kInstalledEffects, error)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        // Only the file name is kept, so the copies lie flat in Shader/; the binary mode above
        // keeps the bytes as they are.
        data.Write("Shader/" + entry.path().filename().string(),
                   std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    }
    return !error;
}

} // namespace

GlCoreBench::GlCoreBench(int width, int height, bool clearColorTarget,
                         const std::function<void(const DataInstallation&)>& prepare)
{
    // The last argument 0 leaves a driver already chosen in the environment in place.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::unique_ptr<Platform::IBackend> sdl = Platform::CreateSdlBackend();
    if (sdl == nullptr) {
        m_error = "SDL's offscreen video driver could not start";
        return;
    }
    Platform::InstallBackend(std::move(sdl));
    m_kernel = std::make_unique<CDriverKernel>();
    m_drain = std::make_unique<MessageDrain>();
    new Framework::System::Message::Allocator();
    new Framework::System::Support::Console::Provider();
    new Framework::System::Time::Provider();
    m_data = std::make_unique<DataInstallation>(Framework::DriverKernel::Data::Loader::RootFolder());
    if (m_data->Root().empty()) {
        m_error = "no data folder";
        return;
    }
    if (!CopyInstalledEffects(*m_data)) {
        m_error = std::string("no effect files in ") + kInstalledEffects;
        return;
    }
    // Runs after the effects are copied, so it can replace one of them or add files before the
    // core is initialized.
    if (prepare)
        prepare(*m_data);
    Platform::WindowClass windowClass;
    windowClass.procedure = BenchKernelProc;
    windowClass.className = "Renderer";
    Platform::RegisterClass(windowClass);
    const Platform::WindowHandle window = Platform::CreateWindowEx(
        0, "Renderer", "Talmire", Platform::WS_POPUP | Platform::WS_VISIBLE, 0, 0, width, height, 0, 0);
    DeviceSettings settings;
    settings.width = static_cast<std::uint32_t>(width);
    settings.height = static_cast<std::uint32_t>(height);
    settings.windowed = 1;
    settings.window = window;
    settings.clearColorTarget = clearColorTarget ? 1 : 0;
    m_core = std::make_unique<CRenderCore>();
    // What the program would show a player while its core starts: here, what went wrong.
    std::string box;
    // Only the first text is kept, as later boxes would overwrite the first thing that went wrong.
    // The hook refers to the local box, so it is taken off again right after Initialize.
    Platform::SetMessageBoxHook([&box](const char* text, const char*) {
        if (box.empty())
            box = text;
    });
    const bool initialized = window != 0 && m_core->Initialize(settings);
    Platform::SetMessageBoxHook(nullptr);
    // A core that initialized but showed a box counts as failed too, and is dropped so that it
    // cannot be drawn with.
    if (!initialized || !box.empty()) {
        m_error = initialized ? box : "no OpenGL device";
        m_core.reset();
    }
}

GlCoreBench::~GlCoreBench()
{
    // The members would go in this same order by themselves, but only after the destructor's body;
    // the explicit resets make them go before the back end is removed.
    m_core.reset();
    m_data.reset();
    m_drain.reset();
    m_kernel.reset();
    Platform::InstallBackend(nullptr);
}

GLuint BareGlProgram(const char* vertex, const char* fragment)
{
    const GLuint program = glCreateProgram();
    for (auto [kind, source] : {std::pair{GLenum{GL_VERTEX_SHADER}, vertex}, {GLenum{GL_FRAGMENT_SHADER}, fragment}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // Only marks the shader for deletion: it lives on while attached and goes with the
        // program.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Compile results are not asked for separately, since a shader that did not compile makes the
    // link fail as well.
    if (linked != GL_TRUE) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void CompareFrames(benchmark::State& state, int framesPerBatch, const std::function<void()>& coreFrame,
                   const std::function<void()>& bareFrame)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration coreTime{}, bareTime{};
    const auto batch = [framesPerBatch](const std::function<void()>& frame, Clock::duration& total) {
        const auto start = Clock::now();
        for (int i = 0; i < framesPerBatch; ++i)
            frame();
        // Waits inside the timed span until the GPU is done; otherwise queued work of one side
        // would be charged to the other.
        glFinish();
        total += Clock::now() - start;
    };
    bool coreFirst = true;
    for (auto _ : state) {
        if (coreFirst) {
            batch(coreFrame, coreTime);
            batch(bareFrame, bareTime);
        } else {
            batch(bareFrame, bareTime);
            batch(coreFrame, coreTime);
        }
        coreFirst = !coreFirst;
    }
    // Each iteration runs one batch per side, so both totals share this divisor: 10 iterations of
    // 100 frames make 1000 frames a side.
    const double frames = static_cast<double>(state.iterations()) * framesPerBatch;
    const double coreUs = std::chrono::duration<double, std::micro>(coreTime).count() / frames;
    const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / frames;
    state.counters["core_us"] = coreUs;
    state.counters["bare_gl_us"] = bareUs;
    state.counters["core_over_bare"] = coreUs / bareUs;
}
