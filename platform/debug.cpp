#include "platform/debug.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/backend.h"
#include "platform/process.h"

namespace Platform {

namespace {

TextHook& DebugOutputHook()
{
    static TextHook hook;
    return hook;
}

TextHook& DebugTrapHook()
{
    static TextHook hook;
    return hook;
}

TextHook& DiagnosticHook()
{
    static TextHook hook;
    return hook;
}

MessageBoxHook& BoxHook()
{
    static MessageBoxHook hook;
    return hook;
}

} // namespace

bool TraceWanted()
{
    const char* value = std::getenv(kTraceVariable);
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

void DebugOutput(const char* text)
{
    if (DebugOutputHook() || TraceWanted())
        ErrorOutput(text);
}

void ErrorOutput(const char* text)
{
    if (DebugOutputHook()) {
        DebugOutputHook()(text);
        return;
    }
    std::fputs(text, stderr);
}

void SetDebugOutputHook(TextHook hook) { DebugOutputHook() = std::move(hook); }

namespace {

// The test build traps at a failed check; every other build reports it once and goes on.
#if defined(TALMIRE_CHECKS_TRAP)
constexpr TrapMode kBuildTrapMode = TrapMode::Trap;
#else
constexpr TrapMode kBuildTrapMode = TrapMode::ReportOnce;
#endif

TrapMode& CurrentTrapMode()
{
    static TrapMode mode = kBuildTrapMode;
    return mode;
}

// The places a check has failed at, each with its text: a place is where DebugTrap was called
// from, and one helper that checks for many callers fails with a text of each.
bool FirstFailure(const void* place, const char* checkText)
{
    static std::set<std::pair<const void*, std::string>> reported;
    return reported.emplace(place, checkText != nullptr ? checkText : "").second;
}

} // namespace

TrapMode DebugTrapMode() { return CurrentTrapMode(); }

void SetDebugTrapMode(TrapMode mode) { CurrentTrapMode() = mode; }

__attribute__((noinline)) void DebugTrap(const char* checkText)
{
    if (DebugTrapHook()) {
        DebugTrapHook()(checkText);
        return;
    }
    if (CurrentTrapMode() == TrapMode::Trap) {
        std::raise(SIGTRAP);
        return;
    }
    if (FirstFailure(__builtin_return_address(0), checkText))
        ErrorOutput(("Failed check: " + std::string(checkText != nullptr ? checkText : "") + "\n").c_str());
}

void SetDebugTrapHook(TextHook hook) { DebugTrapHook() = std::move(hook); }

void Diagnostic(const char* text)
{
    if (DiagnosticHook()) {
        DiagnosticHook()(text);
        return;
    }
    if (text == nullptr || !TraceWanted())
        return;
    const std::size_t length = std::strlen(text);
    ErrorOutput(length != 0 && text[length - 1] == '\n' ? text : (std::string(text) + "\n").c_str());
}

void SetDiagnosticHook(TextHook hook) { DiagnosticHook() = std::move(hook); }

void MessageBox(const char* text, const char* caption, BoxKind kind)
{
    if (BoxHook()) {
        BoxHook()(text, caption);
        return;
    }
    WaitEndingOnCloseSignal([&] { Backend().ShowMessageBox(text, caption, kind); });
}

void SetMessageBoxHook(MessageBoxHook hook) { BoxHook() = std::move(hook); }

std::string WrapBoxText(std::string_view text, std::size_t columns)
{
    std::string wrapped;
    std::size_t lineStart = 0;  // where the current output line begins in the wrapped text
    while (!text.empty()) {
        const std::size_t breakAt = text.find('\n');
        std::string_view line = text.substr(0, breakAt);
        // Words of the line, each joined by one space while the line has room, else on a new one.
        std::size_t at = 0;
        bool first = true;
        while (at < line.size()) {
            const std::size_t end = std::min(line.find(' ', at), line.size());
            const std::string_view word = line.substr(at, end - at);
            if (!first && wrapped.size() - lineStart + 1 + word.size() > columns) {
                wrapped += '\n';
                lineStart = wrapped.size();
            } else if (!first) {
                wrapped += ' ';
            }
            wrapped += word;
            first = false;
            at = end + 1;
        }
        if (breakAt == std::string_view::npos)
            break;
        wrapped += '\n';
        lineStart = wrapped.size();
        text.remove_prefix(breakAt + 1);
    }
    return wrapped;
}

} // namespace Platform
