#include "share/logicobject/support/direction/provider.h"

#include <cmath>

namespace Framework::Support::Direction {

namespace {

constexpr float kTurn = 6.2831855f; // 2π as a float
constexpr float kSteps = 256.0f;

} // namespace

Provider::Provider()
{
    for (int n = 0; n < 256; ++n) {
        const float angle = static_cast<float>(n) * kTurn / kSteps;
        m_Vectors[n] = Platform::Vector3{-std::sin(angle), -std::cos(angle), 0.0f};
    }
    Register(this);
}

float Provider::ToAngle(std::uint8_t direction) const { return static_cast<float>(direction) * kTurn / kSteps; }

std::uint8_t Provider::FromAngle(float radians) const
{
    const float steps = radians / kTurn * kSteps;
    // Beyond the 32-bit range (or not a number) the integer part has no low bits to keep.
    if (!(steps > -2147483648.0f && steps < 2147483648.0f))
        return 0;
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(steps)) & 0xFFu);
}

} // namespace Framework::Support::Direction
