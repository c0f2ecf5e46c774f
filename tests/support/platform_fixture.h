#pragma once
// A test fixture over the in-memory back ends (window and sockets) that captures the debug output, the debug traps,
// the diagnostic texts and the message boxes instead of letting them reach a console or stop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_backend.h"
#include "platform/memory_socket.h"

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Platform::MemoryBackend* backend = nullptr;
    Platform::MemorySocketBackend* sockets = nullptr;
    std::vector<std::string> debugOutput;
    std::vector<std::string> traps;
    std::vector<std::string> diagnostics;
    std::vector<std::string> boxes;  // "caption: text"
};
