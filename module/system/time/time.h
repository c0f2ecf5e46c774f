#pragma once
// The frame clock: readings frozen once per pass, in unsigned 32-bit milliseconds that wrap.

#include <cstdint>

#include "framework/common/singleton.h"

namespace Framework::System {

// {server time at synchronisation, game time at that moment, raw time at that moment}
struct TimeSync {
    std::uint32_t serverTime = 0;
    std::uint32_t gameTime = 0;
    std::uint32_t rawTime = 0;
};

class ITime : public Framework::Common::Singleton<ITime> {
public:
    virtual ~ITime() = default;
    // Adopts a new server-time offset.
    virtual void SetServerTime(const TimeSync& sync) = 0;
    // Keeps the record as the latest reference; the readings do not change.
    virtual void SetReference(const TimeSync& sync) = 0;
    // Takes new readings.
    virtual void Update() = 0;
    // Game time at the last update.
    virtual std::uint32_t GetGameTime() const = 0;
    // Raw time of the time unit at the last update.
    virtual std::uint32_t GetRawTime() const = 0;
    // Synchronised server time at the last update.
    virtual std::uint32_t GetServerTime() const = 0;
    // The time unit read now, without updating.
    virtual std::uint32_t GetLiveTime() const = 0;
};

} // namespace Framework::System

namespace Framework::System::Time {

// The program's clock over the platform's monotonic millisecond clock.
class Provider : public ITime {
public:
    Provider();
    ~Provider() override;

    void SetServerTime(const TimeSync& sync) override;
    void SetReference(const TimeSync& sync) override;
    void Update() override;
    std::uint32_t GetGameTime() const override { return m_gameTime; }
    std::uint32_t GetRawTime() const override { return m_rawTime; }
    std::uint32_t GetServerTime() const override { return m_serverTime; }
    std::uint32_t GetLiveTime() const override;

private:
    std::uint32_t m_rawStart = 0;
    std::uint32_t m_gameTime = 0;
    std::uint32_t m_rawTime = 0;
    std::uint32_t m_serverTime = 0;
};

} // namespace Framework::System::Time
