/*
 * Converts positions and angles between floats and their wire form. Encoding normalises the angle
 * before cutting it to 256 steps and saturates coordinates instead of wrapping them; decoding
 * scales back, so the fraction lost to truncation does not return.
 */
#include "share/packet/position.h"

#include <cmath>

#include "share/packet/bytes.h"
#include "share/packet/truncate.h"

namespace Packet {

namespace {

constexpr float kScale = 128.0f;
constexpr float kSteps = 256.0f;
// The first coordinate that does not fit: 512 × 128 = 65536.
constexpr float kCoordinateLimit = 512.0f;

} // namespace

WirePosition WirePosition::Read(const std::uint8_t* bytes)
{
    return WirePosition{GetU16(bytes), GetU16(bytes + 2), bytes[4]};
}

void WirePosition::Write(std::uint8_t* bytes) const
{
    PutU16(bytes, wX);
    PutU16(bytes + 2, wY);
    bytes[4] = static_cast<std::uint8_t>(wDirection);
    bytes[5] = 0;
}

std::uint16_t EncodeCoordinate(float value)
{
    // The negated test also catches NaN, which fails every ordered comparison.
    if (!(value >= 0.0f))
        return 0;
    // Must precede the conversion: 512 × 128 = 65536 would wrap to 0 in 16 bits.
    if (value >= kCoordinateLimit)
        return 0xFFFF;
    // For example, 1.5 gives 192.
    return static_cast<std::uint16_t>(TruncateToInt32(value * kScale));
}

float DecodeCoordinate(std::uint16_t encoded) { return static_cast<float>(encoded) * (1.0f / kScale); }

float NormalizeAngle(float radians)
{
    if (!std::isfinite(radians))
        return 0.0f;
    float angle = radians - std::trunc(radians / kTurn) * kTurn;
    // Beyond about 2^24 turns the float product is too coarse for the subtraction; the exact
    // remainder serves there.
    if (!(angle > -kTurn && angle < kTurn))
        angle = std::fmod(radians, kTurn);
    // trunc rounds toward zero, so a negative angle is still negative here: -1 becomes about
    // 5.283.
    if (angle < 0.0f)
        angle += kTurn;
    return angle;
}

std::uint8_t EncodeDirection(float radians)
{
    const float steps = radians / kTurn * kSteps;
    // Testing the steps rather than the angle also covers a huge finite angle whose multiplication
    // by 256 overflows to infinity.
    if (!std::isfinite(steps))
        return 0;
    // The remainder keeps the low 8 bits of the whole steps and stays far inside the 32-bit range.
    return static_cast<std::uint8_t>(TruncateToInt32(std::fmod(steps, kSteps)));
}

float DecodeDirection(std::uint8_t direction) { return static_cast<float>(direction) * kTurn / kSteps; }

WirePosition EncodePosition(float x, float y, float radians)
{
    return WirePosition{EncodeCoordinate(x), EncodeCoordinate(y), EncodeDirection(NormalizeAngle(radians))};
}

WirePosition EncodeCellPosition(std::uint16_t column, std::uint16_t row, std::uint16_t direction)
{
    // Column 3 becomes 384; the direction word keeps its high byte, unlike in Write.
    return WirePosition{EncodeCoordinate(static_cast<float>(column)), EncodeCoordinate(static_cast<float>(row)), direction};
}

Position DecodePosition(const WirePosition& position)
{
    // The cast drops the direction word's high byte, so 0x0140 decodes as 64, a quarter turn.
    return Position{DecodeCoordinate(position.wX), DecodeCoordinate(position.wY),
                    DecodeDirection(static_cast<std::uint8_t>(position.wDirection))};
}

Position DecodePosition(const std::uint8_t* bytes) { return DecodePosition(WirePosition::Read(bytes)); }

} // namespace Packet
