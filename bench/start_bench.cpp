// The client's start against a bare OpenGL program's, each a fresh child process on SDL's offscreen
// video driver and dummy audio driver, timed from the start of the process to its end right after
// its first frame: for the client the first frame that shows the login window, on the bench build's
// installation root (the client's loop presses Escape at the start-up logo, as a player does; see
// start/probe.cpp), for the bare program one cleared frame of the same size (start/bare_gl.cpp).
// One untimed start of each comes first, so that both meet warm caches.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "compare.h"
#include "module/driverkernel/table/optiontable.h"
#include "platform/process.h"

namespace {

// A child that runs longer than this has hung and is killed.
constexpr auto kChildLimit = std::chrono::seconds(60);

// Starts the program with the arguments as a fresh child and waits for its end. Empty when it ended
// with status 0; otherwise what went wrong (a child over the time limit is killed).
std::string RunChild(const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    int error = 0;
    const Platform::ChildProcess child = Platform::StartChild(argv[0], argv.data(), &error);
    if (child == 0)
        return arguments[0] + " could not start (error " + std::to_string(error) + ")";
    const auto deadline = std::chrono::steady_clock::now() + kChildLimit;
    Platform::ChildStatus status = Platform::PollChild(child);
    while (status.state == Platform::ChildState::Running) {
        if (std::chrono::steady_clock::now() > deadline) {
            Platform::SignalChild(child, true);
            while (Platform::PollChild(child).state == Platform::ChildState::Running)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return arguments[0] + " ran longer than the limit";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        status = Platform::PollChild(child);
    }
    if (status.state == Platform::ChildState::Exited && status.code == 0)
        return std::string();
    return arguments[0] + (status.state == Platform::ChildState::Signalled ? " ended by signal " : " ended with status ") +
           std::to_string(status.code);
}

// The children's environment (they inherit the bench's), set for the guard's life and then put
// back as it was: SDL's offscreen video and dummy audio drivers, and Mesa's shader cache on as a
// player has it (another benchmark of this program turns it off for its own compiles).
class ChildEnvironment {
public:
    ChildEnvironment()
    {
        Set("SDL_VIDEODRIVER", "offscreen");
        Set("SDL_AUDIODRIVER", "dummy");
        Set("MESA_SHADER_CACHE_DISABLE", nullptr);
    }
    ~ChildEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value.has_value())
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    ChildEnvironment(const ChildEnvironment&) = delete;
    ChildEnvironment& operator=(const ChildEnvironment&) = delete;

private:
    // Sets the variable, or removes it for a null value, keeping what it was.
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

void BM_ClientStartAgainstBareOpenGL(benchmark::State& state)
{
    const ChildEnvironment environment;
    // The client opens its window at the option table's size, which a fresh installation has at
    // the defaults (the warm start writes them to bin/option.txt).
    const Framework::DriverKernel::Table::OptionRecord options;
    const std::vector<std::string> client{TALMIRE_START_PROBE};
    const std::vector<std::string> bare{TALMIRE_BARE_GL, std::to_string(options.width), std::to_string(options.height)};
    for (const auto* program : {&client, &bare}) {
        if (const std::string error = RunChild(*program); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    std::string failure;
    const auto side = [&failure](const std::vector<std::string>& program) {
        return [&failure, &program] {
            if (const std::string error = RunChild(program); !error.empty() && failure.empty())
                failure = error;
        };
    };
    CompareSides(state, 1, "client", side(client), "bare_gl", side(bare));
    if (!failure.empty())
        state.SkipWithError(failure.c_str());
}

} // namespace

BENCHMARK(BM_ClientStartAgainstBareOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
