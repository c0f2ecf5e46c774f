#pragma once
// A value that runs between two ends over a number of steps (usually milliseconds), for fades
// and pulsing values of the stage and the dolls. A plain value owned by its user.

#include <cstdint>

class ValueAnimator {
public:
    // The modes of Start.
    static constexpr std::int32_t kLoopUp = 0;   // from → to, then again from the start
    static constexpr std::int32_t kLoopDown = 1; // to → from, then again from the top
    static constexpr std::int32_t kPingPong = 2; // back and forth
    static constexpr std::int32_t kRiseOnce = 3; // from → to, then holds
    static constexpr std::int32_t kFallOnce = 4; // to → from, then holds
    static constexpr std::int32_t kHold = 5;     // holds from

    // The phases.
    static constexpr std::int32_t kRising = 0;
    static constexpr std::int32_t kFalling = 1;
    static constexpr std::int32_t kHeld = 2;

    // Starts over: steps below 1 count as 1; range = |to − from|. kHold is held at from; kLoopUp,
    // kPingPong and kRiseOnce rise from counter 0 (value from); any other mode falls from counter
    // steps (value to).
    void Start(std::int32_t mode, float from, float to, std::int32_t steps);

    // Advances the counter by elapsed (back by it while falling), turning, restarting or stopping
    // at the ends as the mode says (the excess beyond an end is dropped), and returns the new value
    // counter / steps × range + from.
    float Step(std::int32_t elapsed);

    float Value() const { return m_fValue; }
    std::int32_t Counter() const { return m_iCounter; }
    std::int32_t Phase() const { return m_iPhase; }

private:
    float m_fFrom = 0.0f;
    float m_fTo = 0.0f;
    std::int32_t m_iSteps = 1;
    std::int32_t m_iMode = kLoopUp;
    float m_fRange = 0.0f;
    std::int32_t m_iPhase = kRising;
    float m_fValue = 0.0f;
    std::int32_t m_iCounter = 0;
};
