/*
 * Installs the in-memory back ends before each test and routes the platform's text output into the
 * fixture's lists.
 */
#include "platform_fixture.h"

#include "platform/debug.h"

void PlatformTest::SetUp()
{
    backend = &Platform::InstallMemoryBackend();
    sockets = &Platform::InstallMemorySocketBackend();
    Platform::SetDebugOutputHook([this](const char* text) { debugOutput.emplace_back(text); });
    Platform::SetDebugTrapHook([this](const char* text) { traps.emplace_back(text); });
    Platform::SetDiagnosticHook([this](const char* text) { diagnostics.emplace_back(text); });
    Platform::SetMessageBoxHook([this](const char* text, const char* caption) {
        boxes.push_back(std::string(caption) + ": " + text);
    });
}

void PlatformTest::TearDown()
{
    // The hooks hold this fixture's address, so they are cleared before it is destroyed; a later
    // call would append to lists that no longer exist.
    Platform::SetDebugOutputHook(nullptr);
    Platform::SetDebugTrapHook(nullptr);
    Platform::SetDiagnosticHook(nullptr);
    Platform::SetMessageBoxHook(nullptr);
    Platform::InstallMemorySocketBackend();
    Platform::InstallMemoryBackend();
}
