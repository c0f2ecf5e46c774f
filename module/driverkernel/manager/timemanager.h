#pragma once
// The kernel's front of the frame clock.

#include <cstdint>

class ITimeManager {
public:
    virtual ~ITimeManager() = default;
    // Game time in milliseconds (the same as GetGameTime).
    virtual std::uint32_t GetTime() const = 0;
    virtual std::uint32_t GetGameTime() const = 0;
    virtual std::uint32_t GetRawTime() const = 0;
    // The synchronised server time, stamped into game requests.
    virtual std::uint32_t GetServerTime() const = 0;
};

class CTimeManager final : public ITimeManager {
public:
    std::uint32_t GetTime() const override;
    std::uint32_t GetGameTime() const override;
    std::uint32_t GetRawTime() const override;
    std::uint32_t GetServerTime() const override;
};
