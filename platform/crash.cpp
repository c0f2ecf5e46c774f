/*
 * Turns a fatal signal into a report, passes it to the one installed filter and then lets the same
 * signal end the process. InstallCrashFilter stores the filter and registers OnFatalSignal, which
 * first offers a bus error to the file views, then ends the processes of a modal wait, fills the
 * report and calls the filter. WriteCrashDump and SpawnProgram are there for the filter to call;
 * the dump goes out through stack buffers and a raw descriptor, since the heap may be broken by
 * then.
 */
#include "platform/crash.h"

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/filesystem.h"
#include "platform/modal_wait.h"

extern char** environ;

namespace Platform {

namespace {

CrashFilter g_filter = nullptr;
// After a stack overflow the normal stack has no room for the handler's frame, so the handler runs
// on this one. It is static because it must outlive the call that registers it.
alignas(16) char g_alternateStack[64 * 1024];
// Kept after installation because the handler registers it again for SIGBUS once a view fault is
// answered.
struct sigaction g_action {};

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};

// Async-signal-safe text output.
void Put(int fd, const char* text) { (void)!write(fd, text, std::strlen(text)); }

void PutAddress(int fd, std::uintptr_t value)
{
    // "0x", 16 digits for 64 bits and the terminator: 19 bytes.
    char buffer[19];
    FormatAddress(buffer, value);
    Put(fd, buffer);
}

void PutNumber(int fd, long value)
{
    char buffer[21];
    FormatDecimal(buffer, value);
    Put(fd, buffer);
}

std::uintptr_t InstructionAddress(const void* context)
{
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#else
    (void)context;
    return 0;
#endif
}

// Ends the process by the signal with its default action, so that the parent sees a crash.
[[noreturn]] void EndBySignal(int signal)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t pending;
    sigemptyset(&pending);
    sigaddset(&pending, signal);
    // The signal is blocked while its handler runs, so raise only leaves it pending. The
    // unblocking below delivers it, by then with the default action.
    raise(signal);
    pthread_sigmask(SIG_UNBLOCK, &pending, nullptr);
    // Not reached: the signal ends the process once it is unblocked.
    _exit(128 + signal);
}

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    if (signal == SIGBUS && info->si_code == BUS_ADRERR && RecoverViewFault(info->si_addr)) {
        // A shortened file under a view is no crash; the handler, reset on entry, stays.
        sigaction(SIGBUS, &g_action, nullptr);
        return;
    }
    // A box's process goes before the filter starts anything of its own.
    EndModalWaitChildren();
    CrashReport report;
    report.signal = signal;
    report.context = context;
    report.instructionAddress = InstructionAddress(context);
    // For these signals si_addr holds an address. A raised SIGABRT keeps the sender's data in the
    // same storage, so faultAddress stays 0 for it.
    if (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL)
        report.faultAddress = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (g_filter != nullptr)
        g_filter(report);
    EndBySignal(signal);
}

} // namespace

void FormatAddress(char* buffer, std::uintptr_t address)
{
    static const char kDigits[] = "0123456789abcdef";
    char digits[16];
    int count = 0;
    // Digits are collected lowest first and written out in reverse; 0x1234 gives 4, 3, 2, 1, then
    // four zeros, and so "0x00001234". The loop runs once even for zero.
    do {
        digits[count++] = kDigits[address & 0xF];
        address >>= 4;
    } while (address != 0);
    while (count < 8)
        digits[count++] = '0';
    char* p = buffer;
    *p++ = '0';
    *p++ = 'x';
    while (count > 0)
        *p++ = digits[--count];
    *p = '\0';
}

void FormatDecimal(char* buffer, long value)
{
    char digits[20];
    int count = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest long, whose magnitude a signed
    // long cannot hold.
    unsigned long magnitude = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    char* p = buffer;
    if (negative)
        *p++ = '-';
    while (count > 0)
        *p++ = digits[--count];
    *p = '\0';
}

void InstallCrashFilter(CrashFilter filter)
{
    g_filter = filter;
    // Loads the unwinder now, so that the handler's backtrace does not have to.
    void* frames[1];
    backtrace(frames, 1);

    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof(g_alternateStack);
    // The kernel keeps the alternate stack per thread; this registers it for the calling thread.
    sigaltstack(&stack, nullptr);

    g_action.sa_sigaction = OnFatalSignal;
    sigemptyset(&g_action.sa_mask);
    // SA_RESETHAND drops the handler on entry, so a second fault of the same signal inside the
    // filter ends the process instead of entering the handler again.
    g_action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (int signal : kFatalSignals)
        sigaction(signal, &g_action, nullptr);
}

bool WriteCrashDump(const char* path, const CrashReport& report)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    Put(fd, "signal ");
    PutNumber(fd, report.signal);
    Put(fd, "\ninstruction address ");
    PutAddress(fd, report.instructionAddress);
    Put(fd, "\nfault address ");
    PutAddress(fd, report.faultAddress);
    Put(fd, "\n");
#if defined(__x86_64__)
    if (report.context != nullptr) {
        static const char* const kNames[] = {"r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15",
                                             "rdi", "rsi", "rbp", "rbx", "rdx", "rax", "rcx", "rsp",
                                             "rip", "efl"};
        const auto* uc = static_cast<const ucontext_t*>(report.context);
        Put(fd, "registers\n");
        // The names stand in the order of gregs, so the index serves both: i = 16 prints "rip"
        // from the slot REG_RIP. A name moved or left out would shift the values after it.
        for (int i = 0; i < static_cast<int>(sizeof(kNames) / sizeof(kNames[0])); ++i) {
            Put(fd, "  ");
            Put(fd, kNames[i]);
            Put(fd, " ");
            PutAddress(fd, static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[i]));
            Put(fd, "\n");
        }
    }
#endif
    Put(fd, "backtrace\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Writes straight to the descriptor, where backtrace_symbols would allocate its result.
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
    return true;
}

bool SpawnProgram(const char* path, const char* const* argv, int* errorCode, std::int32_t* child)
{
    pid_t started = 0;
    // posix_spawn returns the error number instead of setting errno, so the result itself goes to
    // the caller.
    const int result = posix_spawn(&started, path, nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (errorCode != nullptr)
        *errorCode = result;
    if (child != nullptr)
        *child = result == 0 ? static_cast<std::int32_t>(started) : 0;
    return result == 0;
}

} // namespace Platform
