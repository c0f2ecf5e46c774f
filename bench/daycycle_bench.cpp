// Speed of the day cycle: Update on a day of 24 key frames (one an hour), the server time moving
// 16 ms a call through a 40-minute day, with the 3-D environment's light taking what changes,
// against a plain loop doing the same lookups, lerps and distance tests on the same records.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "compare.h"
#include "module/modelcenter/environment/daycycle.h"
#include "module/modelcenter/environment/environment3d.h"
#include "module/system/message/message.h"
#include "recording_kernel.h"

namespace {

using SystemModel::Environment::LightValue;

constexpr std::uint32_t kDayUnits = 240000;
constexpr std::uint32_t kDayMs = 40 * 60000;
constexpr std::uint32_t kTickMs = 16;

// Hour h: the sun goes round once a day, the colours rise to noon and fall again, the shade light
// stays.
LightValue HourFrame(int hour)
{
    LightValue value;
    value.time = static_cast<std::uint32_t>(hour) * 10000;
    const float angle = static_cast<float>(hour) / 24.0f * 6.2831853f;
    value.sunDirection[0] = std::cos(angle);
    value.sunDirection[1] = std::sin(angle);
    value.sunDirection[2] = 0.3f;
    const float level = 1.0f - std::fabs(static_cast<float>(hour) - 12.0f) / 12.0f;
    for (int i = 0; i < 3; ++i) {
        value.sunColor[i] = level;
        value.ambientColor[i] = level * 0.5f;
        value.fogColor[i] = level * 0.25f;
    }
    value.fogStart = 50.0f;
    value.fogEnd = 200.0f;
    // The shade light keeps its distance all day; a distance that moves by more than 0.001 a tick
    // would have the light posted on most ticks, which the loop does not do.
    value.shadeDistance = 100.0f;
    value.bloomOn = 1;
    value.bloom[0] = level;
    value.bloom[1] = level * 2.0f;
    value.bloom[2] = level * 3.0f;
    return value;
}

// The plain side: the same records in a sorted array, the same steps without messages.
struct PlainFrame {
    std::uint32_t begin;
    std::uint32_t end;
    LightValue value;
};

bool Differs3(const float (&a)[3], const float (&b)[3])
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) > 0.001f;
}

void Lerp3(float (&to)[3], const float (&a)[3], const float (&b)[3], float t)
{
    for (int i = 0; i < 3; ++i)
        to[i] = a[i] + (b[i] - a[i]) * t;
}

struct PlainDay {
    std::vector<PlainFrame> frames;
    LightValue applied;
    int sent = 0;

    void Update(std::uint32_t serverTime)
    {
        const auto d = static_cast<std::uint32_t>(static_cast<double>(serverTime % kDayMs) / kDayMs * kDayUnits);
        const auto after = std::upper_bound(frames.begin(), frames.end(), d,
                                            [](std::uint32_t t, const PlainFrame& f) { return t < f.begin; });
        const PlainFrame& q = *(after - 1);
        const PlainFrame& p = after != frames.end() ? *after : frames.front();
        double tp = p.value.time;
        if (tp < q.value.time)
            tp += kDayUnits;
        const auto b = static_cast<float>((d - static_cast<double>(q.value.time)) / (tp - q.value.time));
        LightValue v = q.value;
        Lerp3(v.sunDirection, q.value.sunDirection, p.value.sunDirection, b);
        const float length = std::sqrt(v.sunDirection[0] * v.sunDirection[0] + v.sunDirection[1] * v.sunDirection[1] +
                                       v.sunDirection[2] * v.sunDirection[2]);
        for (float& axis : v.sunDirection)
            axis /= length;
        Lerp3(v.sunColor, q.value.sunColor, p.value.sunColor, b);
        Lerp3(v.ambientColor, q.value.ambientColor, p.value.ambientColor, b);
        v.shadeDistance = q.value.shadeDistance + (p.value.shadeDistance - q.value.shadeDistance) * b;
        for (int i = 0; i < 3; ++i)
            v.bloom[i] = q.value.bloom[i] + (p.value.bloom[i] - q.value.bloom[i]) * b;
        const auto rate = static_cast<float>(std::min(1.0, (d - static_cast<double>(q.value.time)) / (5000.0 * kDayUnits / kDayMs)));
        Lerp3(v.fogColor, applied.fogColor, q.value.fogColor, rate);
        v.fogStart = applied.fogStart + (q.value.fogStart - applied.fogStart) * rate;
        v.fogEnd = applied.fogEnd + (q.value.fogEnd - applied.fogEnd) * rate;
        if (Differs3(v.sunDirection, applied.sunDirection)) {
            std::copy(std::begin(v.sunDirection), std::end(v.sunDirection), std::begin(applied.sunDirection));
            ++sent;
        }
        if (Differs3(v.sunColor, applied.sunColor)) {
            std::copy(std::begin(v.sunColor), std::end(v.sunColor), std::begin(applied.sunColor));
            ++sent;
        }
        if (Differs3(v.ambientColor, applied.ambientColor)) {
            std::copy(std::begin(v.ambientColor), std::end(v.ambientColor), std::begin(applied.ambientColor));
            ++sent;
        }
        if (std::fabs(v.shadeDistance - applied.shadeDistance) > 0.001f) {
            applied.shadeDistance = v.shadeDistance;
            ++sent;
        }
        if (Differs3(v.fogColor, applied.fogColor) || std::fabs(v.fogStart - applied.fogStart) > 0.001f ||
            std::fabs(v.fogEnd - applied.fogEnd) > 0.001f) {
            std::copy(std::begin(v.fogColor), std::end(v.fogColor), std::begin(applied.fogColor));
            applied.fogStart = v.fogStart;
            applied.fogEnd = v.fogEnd;
            ++sent;
        }
        bool bloom = v.bloomOn != applied.bloomOn;
        for (int i = 0; i < 3; ++i)
            bloom = bloom || std::fabs(v.bloom[i] - applied.bloom[i]) > 0.001f;
        if (bloom) {
            applied.bloomOn = v.bloomOn;
            std::copy(v.bloom, v.bloom + 3, applied.bloom);
            ++sent;
        }
        applied.night = v.night;
        applied.time = d;
    }
};

void BM_DayCycleUpdateAgainstAPlainLoop(benchmark::State& state)
{
    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    Environment3D::Provider environment;
    environment.Create();
    SystemModel::Environment::Provider day;
    day.SetDayLength(40);
    PlainDay plain;
    for (int hour = 0; hour < 24; ++hour) {
        day.AddKeyFrame(HourFrame(hour));
        plain.frames.push_back({static_cast<std::uint32_t>(hour) * 10000, static_cast<std::uint32_t>(hour + 1) * 10000,
                                HourFrame(hour)});
    }
    day.ApplyInitial(HourFrame(0));
    plain.applied = HourFrame(0);
    kernel.posted.clear();

    std::uint32_t dayTime = 0;
    std::uint32_t plainTime = 0;
    CompareSides(
        state, 1000, "update",
        [&] {
            dayTime += kTickMs;
            day.Update(dayTime);
            kernel.posted.clear();  // the main loop frees what is posted
        },
        "loop",
        [&] {
            plainTime += kTickMs;
            plain.Update(plainTime);
            benchmark::DoNotOptimize(plain.applied);
        });
    state.counters["key_frames"] = 24;
    benchmark::DoNotOptimize(plain.sent);
}

BENCHMARK(BM_DayCycleUpdateAgainstAPlainLoop);

} // namespace
