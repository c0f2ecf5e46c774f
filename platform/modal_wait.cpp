// Modal waits: the waiting thread, and the end of its children when a signal ends the program
// during the wait. The signal handlers' part uses system calls only.

#include "platform/modal_wait.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/crash.h"
#include "platform/process.h"

namespace Platform {

namespace {

volatile std::sig_atomic_t g_modalWait = 0;    // a wait that no close request can reach is running
volatile std::sig_atomic_t g_modalThread = 0;  // the thread that runs it

} // namespace

void WaitEndingOnCloseSignal(const std::function<void()>& wait)
{
    const std::sig_atomic_t outer = g_modalWait;
    const std::sig_atomic_t outerThread = g_modalThread;
    g_modalThread = static_cast<std::sig_atomic_t>(gettid());
    g_modalWait = 1;
    wait();
    g_modalWait = outer;
    g_modalThread = outerThread;
}

bool InModalWait() { return g_modalWait != 0; }

void EndModalWaitChildren()
{
    if (g_modalWait == 0)
        return;
    const int savedErrno = errno;
    // The kernel lists the thread's children as decimal ids, each followed by a blank.
    char path[64] = "/proc/self/task/";
    char* end = path + std::strlen(path);
    FormatDecimal(end, g_modalThread);
    std::strcat(end, "/children");
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errno = savedErrno;
        return;
    }
    pid_t children[64];
    int count = 0;
    pid_t number = 0;
    bool inNumber = false;
    char buffer[256];
    for (ssize_t got = 0; (got = read(fd, buffer, sizeof(buffer))) > 0;) {
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] >= '0' && buffer[i] <= '9') {
                number = number * 10 + (buffer[i] - '0');
                inNumber = true;
            } else if (inNumber) {
                if (count < static_cast<int>(sizeof(children) / sizeof(children[0])))
                    children[count++] = number;
                number = 0;
                inNumber = false;
            }
        }
    }
    close(fd);
    if (inNumber && count < static_cast<int>(sizeof(children) / sizeof(children[0])))
        children[count++] = number;
    for (int i = 0; i < count; ++i)
        kill(children[i], SIGKILL);
    for (int i = 0; i < count; ++i) {
        while (waitpid(children[i], nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    errno = savedErrno;
}

} // namespace Platform
