// The SDL back end on a real X display that goes away under it: a private Xvfb on a display
// number it picks itself.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/input.h"

extern char** environ;

namespace {

class IgnoringSink final : public Platform::IInputSink {
public:
    void PushInput(Platform::WindowHandle, std::uint32_t, Platform::WPARAM, Platform::LPARAM) override {}
    void PushComposition(Platform::WindowHandle, Platform::LPARAM, const std::string&, const std::string&) override {}
};

// An Xvfb server of this test; Display() is empty when none could be started.
class PrivateX {
public:
    PrivateX()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        const std::string fd = std::to_string(ready[1]);
        const char* const argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp", nullptr};
        if (posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
            m_pid = 0;
        close(ready[1]);
        char number[16] = {};
        std::size_t got = 0;
        pollfd wait{ready[0], POLLIN, 0};
        while (m_pid != 0 && got < sizeof(number) - 1 && poll(&wait, 1, 30000) == 1) {
            const ssize_t n = read(ready[0], number + got, 1);
            if (n <= 0 || number[got] == '\n')
                break;
            ++got;
        }
        close(ready[0]);
        if (got > 0)
            m_display = ":" + std::string(number, got);
    }
    ~PrivateX()
    {
        if (m_pid != 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Display() const { return m_display; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

// Installs the back end as the program does, opens a window, ends the server and goes on polling
// until the lost display ends the program; status 2 when the window could not be made. An alarm
// ends a child that hangs or never notices (well after a busy machine has made its window and
// closed the server's connection).
[[noreturn]] void UseTheDisplayWhileItGoes(pid_t serverPid)
{
    alarm(60);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    auto made = Platform::CreateSdlBackend();
    if (!made)
        _exit(2);
    Platform::InstallBackend(std::move(made));
    Platform::IBackend& backend = Platform::Backend();
    if (!backend.CreateNativeWindow(1, "lost", Platform::Rect{0, 0, 64, 64}, Platform::WS_VISIBLE))
        _exit(2);
    kill(serverPid, SIGKILL);
    IgnoringSink sink;
    for (;;) {
        backend.PollInput(sink);
        backend.WaitInput(10);
    }
}

TEST(SdlDisplayTest, LosingTheDisplayEndsTheProgramAtOnceWithAReport)
{
    PrivateX server;
    ASSERT_FALSE(server.Display().empty()) << "no Xvfb started (tools/install-deps adds xvfb)";
    const pid_t serverPid = server.Pid();
    setenv("DISPLAY", server.Display().c_str(), 1);
    EXPECT_EXIT(UseTheDisplayWhileItGoes(serverPid),
        testing::ExitedWithCode(1), "connection to the display was lost");
    unsetenv("DISPLAY");
}

} // namespace
