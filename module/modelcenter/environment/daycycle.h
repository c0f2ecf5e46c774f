#pragma once
// The day cycle: the environment system model that turns the time of day into light, fog, bloom,
// sky and weather by blending the map's light key frames.

#include <cstdint>
#include <string>
#include <vector>

#include "module/modelcenter/environment/environment.h"
#include "module/resmanager/resource/units/environment.h"

namespace SystemModel::Environment {

// The key frame of a map light record: its fields as written; the bloom's fourth value stays 0.
LightValue FromRecord(const Framework::ResManager::Resource::Units::MapLight::Record& record);

// The time of day (units) at the server time (ms) in a day of the length (ms, not 0).
std::uint32_t TimeOfDay(std::uint32_t serverTime, std::uint32_t dayLength);
// The earliest server time of the first day whose time of day is at least the time; the day's
// last ms when none is (a time past the day's last unit, or one a short day steps over at its
// end). The time itself for a day length of 0.
std::uint32_t ServerTimeAt(std::uint32_t time, std::uint32_t dayLength);

class Provider final : public IEnvironment {
public:
    // The weather effect's registration key and its effect numbers' base.
    static constexpr std::uint32_t kWeatherKey = 14;
    static constexpr std::uint32_t kWeatherEffectBase = 0xA0000;
    // A day of 240000 ms at construction.
    static constexpr std::uint32_t kDefaultDayLength = 240000;

    // Day length 240000 ms, enabled, the applied state reset; posts the weather off.
    Provider();
    // Forgets the key frames.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    std::int32_t GetId() const override { return -1; }
    // The tick runs Update with its server time while enabled; never taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    void Load(const std::string& name) override;
    const LightValue* GetFirstKeyFrame() const override;
    const LightValue* GetNextKeyFrame(std::uint32_t time) const override;
    const LightValue* GetKeyFrame(std::uint32_t time) const override;
    void SetDayLength(std::int32_t minutes) override;
    std::uint32_t GetDayLength() const override { return m_dwDayLength; }
    bool AddKeyFrame(const LightValue& value) override;
    bool RemoveKeyFrame(std::uint32_t time) override;
    void Clear() override { m_KeyFrames.clear(); }
    void Update(std::uint32_t serverTime) override;
    const LightValue& GetCurrent() const override { return m_Applied; }
    float GetHour() const override;
    void Apply(const LightValue& value) override;
    void SetEnable(bool enable) override { m_bEnabled = enable; }
    bool IsEnabled() const override { return m_bEnabled; }

    // Resets the applied state and sends every part of the value, then keeps all of it.
    void ApplyInitial(const LightValue& value);
    std::uint32_t GetCurrentTime() const { return m_dwCurrentTime; }

private:
    // A key frame and the span of time it covers.
    struct KeyFrame {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        LightValue value;
    };

    // The index of the key frame whose span holds the time, or -1.
    std::ptrdiff_t Holding(std::uint32_t time) const;
    void WeatherOn(const LightValue& value);
    void WeatherOff();
    void PostFog(const LightValue& value);
    void PostBloom(const LightValue& value);
    void PostSky(const LightValue& value);
    // The system-information entries, set only when their text would change.
    void PublishTime();
    void PublishFogRate(float rate);

    std::vector<KeyFrame> m_KeyFrames;  // ordered by begin
    LightValue m_Applied;
    std::uint32_t m_dwCurrentTime = 0;
    std::uint32_t m_dwDayLength = kDefaultDayLength;
    bool m_bEnabled = true;
    // The times of the two key frames last blended between.
    std::uint32_t m_dwBlendFrom = 0;
    std::uint32_t m_dwBlendTo = 0;
    // What the information entries show, to leave them alone while it stays.
    std::int32_t m_nShownMinute = -1;
    float m_fShownFogRate = -1.0f;
};

} // namespace SystemModel::Environment
