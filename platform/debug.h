#pragma once
// Diagnostic outputs of the program. Each goes through a hook that a test can replace, so that a
// trap or a modal box never stops a headless run. Passing an empty hook restores the default.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

// What a message box tells: an error, or an information such as a finished save.
enum class BoxKind : unsigned char { Error, Information };

using TextHook = std::function<void(const char* text)>;

// The environment variable that turns the debug trace on: set to anything but empty or "0", the
// debug output goes to standard error; otherwise it is dropped, so that a player's terminal holds
// only the errors that stop the program.
inline constexpr const char* kTraceVariable = "TALMIRE_TRACE";

// Writes a text to the debug trace (default: standard error while kTraceVariable is set, else
// nothing). Every failed check reports "File: %s, Line: %d\n" through it.
void DebugOutput(const char* text);
void SetDebugOutputHook(TextHook hook);
// Writes the text of an error that ends the program to standard error, whether the trace is on or
// not (through the debug output's hook when one is set).
void ErrorOutput(const char* text);
// Whether kTraceVariable asks for the trace now.
bool TraceWanted();

// What a failed check does where no hook is set. Trap raises SIGTRAP, which ends in the crash
// handling when no debugger is attached: the test build's way, so that a test meets every broken
// invariant. ReportOnce writes "Failed check: <text>" to standard error the first time a place
// fails with that text and goes on as the code is written: the shipped program's way.
enum class TrapMode : unsigned char { Trap, ReportOnce };
TrapMode DebugTrapMode();
void SetDebugTrapMode(TrapMode mode);

// Reports a broken invariant with its check text through the hook, or as the trap mode says.
// Returns when resumed, and at once when the mode only reports.
void DebugTrap(const char* checkText);
void SetDebugTrapHook(TextHook hook);

// The sink of diagnostic texts (null log, trace, log manager): dropped unless kTraceVariable asks
// for the trace, then written to standard error as a line.
void Diagnostic(const char* text);
void SetDiagnosticHook(TextHook hook);

// Shows a modal message box with a caption ("Fatal Error" for fatal start-up errors), an error box
// unless the kind says information. Default: the current back end's message box; a hook set by a
// test sees the text and the caption.
using MessageBoxHook = std::function<void(const char* text, const char* caption)>;
void MessageBox(const char* text, const char* caption, BoxKind kind = BoxKind::Error);
void SetMessageBoxHook(MessageBoxHook hook);
// The text broken at spaces into lines of at most the columns (a longer word stands alone on its
// line), for a box that does not break its own lines; the text's own line breaks stay, and the
// spaces where it breaks go.
std::string WrapBoxText(std::string_view text, std::size_t columns);

// Defined in a build with AddressSanitizer, and so with its leak checker and its allocator's hooks
// (GCC names the sanitizer with a macro, clang as a feature). What needs them is compiled only there.
#if defined(__SANITIZE_ADDRESS__)
#define TALMIRE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALMIRE_ADDRESS_SANITIZER 1
#endif
#endif

// In a build with the leak checker: looks for lost memory now and ends the program with status 1
// and a report when a block was lost (the outside libraries' own known leaks excepted, by library
// name); the check at exit is then not made again. Called once the program has freed what it owns
// and before the window system is closed, since a driver unloaded by then leaves its leaks without
// a library name to tell them by. Does nothing in other builds.
void CheckLeaksWhileLibrariesAreLoaded();

} // namespace Platform
