#pragma once
// Fatal-fault handling: a handler of fatal signals, a crash-dump writer and a process starter,
// all usable from inside the handler (no allocation, no locks).

#include <cstdint>

namespace Platform {

struct CrashReport {
    int signal = 0;
    std::uintptr_t instructionAddress = 0;  // where the faulting instruction is
    std::uintptr_t faultAddress = 0;        // the address the fault concerns (si_addr)
    const void* context = nullptr;          // the signal's machine context (ucontext_t)
};

using CrashFilter = void (*)(const CrashReport& report);

// Installs the handler of SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and SIGTRAP on a stack of its
// own. The handler calls the filter once and then ends the process by the same signal with its
// default action, so that the process ends as a crash. A crash during a modal wait (a message box
// waiting for its button) first ends the wait's processes. The filter must be async-signal-safe.
// A bus error in a file view (see MapView) is no crash: the view answers it and the program goes on.
void InstallCrashFilter(CrashFilter filter);

// Writes a text dump of the fault (signal, addresses, registers, backtrace) to the path, replacing
// an earlier file. False when the file cannot be created.
bool WriteCrashDump(const char* path, const CrashReport& report);

// Starts a program with an argument vector (argv[0] first, null-terminated), never through a
// shell, and does not wait for it. False on failure, with the system error code in *errorCode;
// the new process's id goes to *child when child is not null.
bool SpawnProgram(const char* path, const char* const* argv, int* errorCode, std::int32_t* child = nullptr);

// Writes "0x" and the address in lower-case hexadecimal, at least eight digits, terminated.
// The buffer needs 19 bytes.
void FormatAddress(char* buffer, std::uintptr_t address);
// Writes the value in decimal, '-' first when it is negative, terminated. The buffer needs 21
// bytes.
void FormatDecimal(char* buffer, long value);

} // namespace Platform
