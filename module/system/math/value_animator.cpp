/*
 * Moves a counter between 0 and the step count and derives the value from it as from plus a share
 * of the range. Start picks the phase and the first counter by mode. Step then moves the counter
 * by phase, applies the mode at the ends and computes the value afresh, so rounding does not build
 * up over many steps.
 */
#include "module/system/math/value_animator.h"

#include <cmath>
#include <limits>

namespace {

// a + b saturated to the 32-bit range.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b)
{
    // Adding in 64 bits cannot overflow for two 32-bit amounts, so the limits can be tested
    // afterwards.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

} // namespace

void ValueAnimator::Start(std::int32_t mode, float from, float to, std::int32_t steps)
{
    m_fFrom = from;
    m_fTo = to;
    m_iMode = mode;
    // Step divides by this count, so it must not be 0.
    m_iSteps = steps < 1 ? 1 : steps;
    m_fRange = std::fabs(to - from);
    switch (mode) {
    case kHold:
        m_iPhase = kHeld;
        m_fValue = from;
        m_iCounter = 0;
        break;
    case kLoopUp:
    case kPingPong:
    case kRiseOnce:
        m_iPhase = kRising;
        m_fValue = from;
        m_iCounter = 0;
        break;
    default:
        m_iPhase = kFalling;
        m_fValue = to;
        m_iCounter = m_iSteps;
        break;
    }
}

float ValueAnimator::Step(std::int32_t elapsed)
{
    if (m_iPhase == kRising) {
        m_iCounter = SaturatingAdd(m_iCounter, elapsed);
        // Only a counter beyond the end turns: with 100 steps, 100 still shows the full value,
        // while 90 + 30 = 120 restarts kLoopUp at 0.
        if (m_iCounter > m_iSteps) {
            if (m_iMode == kPingPong) {
                m_iPhase = kFalling;
                m_iCounter = m_iSteps;
            } else if (m_iMode == kRiseOnce) {
                m_iPhase = kHeld;
                m_iCounter = m_iSteps;
            } else {
                m_iCounter = 0;
            }
        }
    } else if (m_iPhase == kFalling) {
        // Widened before the negation, because the lowest 32-bit number has no 32-bit opposite.
        m_iCounter = SaturatingAdd(m_iCounter, -static_cast<std::int64_t>(elapsed));
        if (m_iCounter < 0) {
            if (m_iMode == kPingPong) {
                m_iCounter = 0;
                m_iPhase = kRising;
            } else if (m_iMode == kFallOnce) {
                m_iCounter = 0;
                m_iPhase = kHeld;
            } else {
                m_iCounter = m_iSteps;
            }
        }
    }
    m_fValue = static_cast<float>(m_iCounter) / static_cast<float>(m_iSteps) * m_fRange + m_fFrom;
    return m_fValue;
}
