/*
 * Adds the HP and MP gained since the last step to the article's point value, at rates per second.
 */
#include "share/logicobject/article/point/manager.h"

#include "share/logicobject/gametime.h"

namespace Framework::Article::Point {

void Manager::Regenerate(std::uint32_t now)
{
    const std::int32_t passed = Framework::GameTime::Since(m_dwLastRegen, now);
    // Returning without touching m_dwLastRegen lets short intervals add up to a step.
    if (passed <= kStep)
        return;
    const float seconds = static_cast<float>(passed) * 0.001f;
    const PointRecord& points = *m_Value.GetPoints();
    m_Value.SetHP(points.fHP + points.fHPRate * seconds);
    m_Value.SetMP(points.fMP + points.fMPRate * seconds);
    m_dwLastRegen = now;
}

} // namespace Framework::Article::Point
