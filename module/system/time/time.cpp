/*
 * Implements two frame clocks that derive game and server time from the performance counter. Each
 * keeps a pair of references, game and raw; Update adds the raw time elapsed since then to the
 * game reference, and SetServerTime moves both references to the present. The getters return what
 * the last Update stored, while GetLiveTime reads the counter directly.
 */
#include "module/system/time/time.h"

#include <cmath>

#include "platform/process.h"

namespace Framework::System::Time {

namespace {

// The performance counter in milliseconds, truncated; the low 32 bits.
std::uint32_t PerformanceCounter() { return static_cast<std::uint32_t>(Platform::Nanoseconds() / 1000000u); }

// elapsed × rate truncated toward zero, modulo 2^32. Computed in double so that long runs keep
// millisecond steps; a rate that gives no number adds nothing.
std::uint32_t Scale(std::uint32_t elapsed, float rate)
{
    const double scaled = std::trunc(static_cast<double>(elapsed) * static_cast<double>(rate));
    if (!std::isfinite(scaled))
        return 0;
    // Converting a double outside the target's range is undefined, so the value is first brought
    // into 0 to 2^32: −5 becomes 4294967291.
    constexpr double kWrap = 4294967296.0;
    double wrapped = std::fmod(scaled, kWrap);
    if (wrapped < 0)
        wrapped += kWrap;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(wrapped));
}

} // namespace

Provider::Provider() : m_dwUnitStart(PerformanceCounter())
{
    m_dwRawReference = ReadUnit();
    Update();
    Register(this);
}

Provider::~Provider() { Unregister(); }

std::uint32_t Provider::ReadUnit() const { return PerformanceCounter() - m_dwUnitStart; }

void Provider::Update()
{
    m_dwRawTime = ReadUnit();
    // The unsigned difference stays right across the wrap: from 0xFFFFFFF0 to 0x10 it is 32 ms.
    m_dwGameTime = m_dwGameReference + (m_dwRawTime - m_dwRawReference);
    m_dwServerTime = m_dwGameTime + (m_Adopted.serverTime - m_Adopted.gameTime);
}

void Provider::SetServerTime(const TimeSync& sync)
{
    // Fresh readings become the new references, so the game time continues from its present value.
    // The adopted offset shows in the server time from the next Update on.
    Update();
    m_dwGameReference = m_dwGameTime;
    m_dwRawReference = m_dwRawTime;
    m_Adopted = sync;
    m_Latest = sync;
}

void Provider::SetReference(const TimeSync& sync) { m_Latest = sync; }

std::uint32_t Provider::GetLiveTime() const { return ReadUnit(); }

Debug::Debug(std::uint32_t gameTime, std::uint32_t serverTime, float rate)
    : m_fRate(rate), m_dwGameReference(gameTime), m_dwRawReference(PerformanceCounter()),
      m_dwServerAtStart(serverTime), m_dwGameAtStart(gameTime)
{
    Update();
    Register(this);
}

Debug::~Debug() { Unregister(); }

void Debug::Replace(float rate)
{
    std::uint32_t gameTime = 0;
    std::uint32_t serverTime = 0;
    if (ITime::ms_pInstance != nullptr) {
        // Both readings must be taken before the deletion; the new clock then registers itself in
        // its constructor.
        gameTime = ITime::ms_pInstance->GetGameTime();
        serverTime = ITime::ms_pInstance->GetServerTime();
        delete ITime::ms_pInstance;
    }
    new Debug(gameTime, serverTime, rate);
}

void Debug::Update()
{
    m_dwRawTime = PerformanceCounter();
    const std::uint32_t elapsed = m_dwRawTime - m_dwRawReference;
    m_dwGameTime = m_dwGameReference + Scale(elapsed, m_fRate);
    // Unscaled on purpose: from game 1000 and server 5000 at rate 2, 100 ms later the game time is
    // 1200 and the server time 5100.
    m_dwServerTime = m_dwServerAtStart - m_dwGameAtStart + m_dwGameReference + elapsed;
}

void Debug::SetServerTime(const TimeSync& sync)
{
    Update();
    m_dwGameReference = m_dwGameTime;
    m_dwRawReference = m_dwRawTime;
    m_dwServerAtStart = sync.serverTime;
    m_dwGameAtStart = sync.gameTime;
}

std::uint32_t Debug::GetLiveTime() const { return PerformanceCounter(); }

} // namespace Framework::System::Time
