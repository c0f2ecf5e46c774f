#include "share/logicobject/article/cooltime/manager.h"

#include "share/logicobject/gametime.h"

namespace Framework::Article::CoolTime {

void Provider::Start(std::uint32_t start, std::uint32_t end)
{
    if (!Framework::GameTime::IsBefore(start, end))
        return;
    m_dwRemaining = end - start;
    m_dwPeriod[0] = start;
    m_dwPeriod[1] = end;
}

float Provider::GetFraction() const
{
    const std::uint32_t period = m_dwPeriod[1] - m_dwPeriod[0];
    return period == 0 ? 0.0f : static_cast<float>(m_dwRemaining) / static_cast<float>(period);
}

void Manager::Update(std::uint32_t now)
{
    // The server clock may stand anywhere in its range, so the first time is not compared.
    if (m_bUpdated && !Framework::GameTime::IsBefore(m_dwLastUpdate, now))
        return;
    m_bUpdated = true;
    m_dwLastUpdate = now;
    const std::uint32_t end = m_Value.GetPeriod()[1];
    m_Value.SetRemaining(Framework::GameTime::IsBefore(now, end) ? end - now : 0);
}

} // namespace Framework::Article::CoolTime
