#pragma once
// The frame clock: readings taken once per pass and frozen until the next, in unsigned 32-bit
// milliseconds that wrap at 2^32 (differences are taken unsigned).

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
    // Clears the instance.
    virtual ~ITime() = default;
    // Adopts the record's server-time offset; the game time runs on without a jump.
    virtual void SetServerTime(const TimeSync& sync) = 0;
    // Keeps the record as the latest reference; the readings do not change.
    virtual void SetReference(const TimeSync& sync) = 0;
    // Takes new readings.
    virtual void Update() = 0;
    // Game time at the last update.
    virtual std::uint32_t GetGameTime() const = 0;
    // Raw time of the time unit at the last update.
    virtual std::uint32_t GetRawTime() const = 0;
    // Server time (game time shifted by the adopted offset) at the last update.
    virtual std::uint32_t GetServerTime() const = 0;
    // The time unit read now, without updating; for measuring durations within a pass.
    virtual std::uint32_t GetLiveTime() const = 0;
};

} // namespace Framework::System

namespace Framework::System::Time {

// The readings that a clock keeps from one update to the next.
class Readings : public ITime {
public:
    std::uint32_t GetGameTime() const override { return m_dwGameTime; }
    std::uint32_t GetRawTime() const override { return m_dwRawTime; }
    std::uint32_t GetServerTime() const override { return m_dwServerTime; }

protected:
    std::uint32_t m_dwRawTime = 0;
    std::uint32_t m_dwGameTime = 0;
    std::uint32_t m_dwServerTime = 0;
};

// The program's clock. Its raw time is the performance counter's milliseconds since the clock was
// made; its game time starts near 0.
class Provider : public Readings {
public:
    // Registers the instance and takes the first readings.
    Provider();
    ~Provider() override;

    void SetServerTime(const TimeSync& sync) override;
    void SetReference(const TimeSync& sync) override;
    void Update() override;
    std::uint32_t GetLiveTime() const override;

private:
    // The performance counter's milliseconds since construction.
    std::uint32_t ReadUnit() const;

    std::uint32_t m_dwUnitStart;
    std::uint32_t m_dwGameReference = 0;
    std::uint32_t m_dwRawReference = 0;
    TimeSync m_Adopted;
    TimeSync m_Latest;
};

// The test clock: its game time runs at a chosen rate against the performance counter, its
// server time at the normal rate. Its raw time is the bare performance counter.
class Debug : public Readings {
public:
    // Registers the instance; the game and server times continue from the given readings.
    Debug(std::uint32_t gameTime, std::uint32_t serverTime, float rate);
    ~Debug() override;

    // Replaces the current clock (if any) by a test clock at the rate that continues from its
    // game and server readings. The new clock belongs to whoever deletes the instance.
    static void Replace(float rate);

    void SetServerTime(const TimeSync& sync) override;
    // Does nothing.
    void SetReference(const TimeSync&) override {}
    void Update() override;
    std::uint32_t GetLiveTime() const override;

private:
    float m_fRate;
    std::uint32_t m_dwGameReference;
    std::uint32_t m_dwRawReference;
    std::uint32_t m_dwServerAtStart;
    std::uint32_t m_dwGameAtStart;
};

} // namespace Framework::System::Time
