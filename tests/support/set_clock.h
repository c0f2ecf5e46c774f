/*
 * Stays registered as the time readings for its own lifetime and changes a time only when a setter
 * is called.
 */
#pragma once
// A frame clock whose game and server times are set by the test.

#include <cstdint>

#include "module/system/time/time.h"

class SetClock final : public Framework::System::Time::Readings {
public:
    SetClock() { Register(this); }
    ~SetClock() override { Unregister(); }
    void Set(std::uint32_t gameTime) { m_dwGameTime = gameTime; }
    void SetServer(std::uint32_t serverTime) { m_dwServerTime = serverTime; }
    void SetRaw(std::uint32_t rawTime) { m_dwRawTime = rawTime; }

    // Empty, so neither a time sync nor a frame update can overwrite what the test set.
    void SetServerTime(const Framework::System::TimeSync&) override {}
    void SetReference(const Framework::System::TimeSync&) override {}
    void Update() override {}
    std::uint32_t GetLiveTime() const override { return m_dwGameTime; }
};

