#include "platform/debug.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/backend.h"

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
    if (DebugOutputHook()) {
        DebugOutputHook()(text);
        return;
    }
    if (TraceWanted())
        std::fputs(text, stderr);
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

void DebugTrap(const char* checkText)
{
    if (DebugTrapHook()) {
        DebugTrapHook()(checkText);
        return;
    }
    std::raise(SIGTRAP);
}

void SetDebugTrapHook(TextHook hook) { DebugTrapHook() = std::move(hook); }

void Diagnostic(const char* text)
{
    if (DiagnosticHook())
        DiagnosticHook()(text);
}

void SetDiagnosticHook(TextHook hook) { DiagnosticHook() = std::move(hook); }

void MessageBox(const char* text, const char* caption, BoxKind kind)
{
    if (BoxHook()) {
        BoxHook()(text, caption);
        return;
    }
    Backend().ShowMessageBox(text, caption, kind);
}

void SetMessageBoxHook(MessageBoxHook hook) { BoxHook() = std::move(hook); }

} // namespace Platform
