#pragma once
// The profiler: accepts its calls and does nothing with them.

#include <cstdint>

class IProfiler {
public:
    virtual ~IProfiler() = default;
    virtual void Begin(const char* name, const char* file, int line) = 0;
    virtual void End(const char* name) = 0;
    virtual void Sample(const char* name, std::uint32_t value, std::uint32_t count) = 0;
    virtual void Mark(const char* name) = 0;
    // Clears the collected samples (the console word "clearprofiler").
    virtual void Clear() = 0;
    virtual void Report() = 0;
};

class CProfiler final : public IProfiler {
public:
    void Begin(const char*, const char*, int) override {}
    void End(const char*) override {}
    void Sample(const char*, std::uint32_t, std::uint32_t) override {}
    void Mark(const char*) override {}
    void Clear() override {}
    void Report() override {}
    // Start-up and shutdown hooks of the kernel; no work.
    void StartUp() {}
    void Shutdown() {}
};
