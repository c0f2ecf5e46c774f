#include "share/packet/position.h"

namespace Packet {

namespace {

constexpr float kScale = 128.0f;
constexpr float kSteps = 256.0f;
// The first float beyond the signed 32-bit range, and its negative.
constexpr float kIntegerLimit = 2147483648.0f;

} // namespace

std::uint16_t EncodeCoordinate(float value)
{
    if (!(value >= 0.0f))
        return 0;
    const float scaled = value * kScale;
    if (!(scaled < kIntegerLimit))
        return 0xFFFF;
    const auto encoded = static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled));
    return encoded > 0xFFFFu ? static_cast<std::uint16_t>(0xFFFF) : static_cast<std::uint16_t>(encoded);
}

float DecodeCoordinate(std::uint16_t encoded) { return static_cast<float>(encoded) * (1.0f / kScale); }

std::uint8_t EncodeDirection(float radians)
{
    const float steps = radians / kTurn * kSteps;
    if (!(steps > -kIntegerLimit && steps < kIntegerLimit))
        return 0;
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(steps)) & 0xFFu);
}

float DecodeDirection(std::uint8_t direction) { return static_cast<float>(direction) * kTurn / kSteps; }

WirePosition EncodePosition(float x, float y, float radians)
{
    return WirePosition{EncodeCoordinate(x), EncodeCoordinate(y), EncodeDirection(radians)};
}

Position DecodePosition(const WirePosition& position)
{
    return Position{DecodeCoordinate(position.wX), DecodeCoordinate(position.wY),
                    DecodeDirection(static_cast<std::uint8_t>(position.wDirection))};
}

} // namespace Packet
