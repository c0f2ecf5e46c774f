#pragma once
// Positions and directions as the packets carry them: a coordinate is the world value × 128 in an
// unsigned 16-bit word (0 to 511.9921875 world units in steps of 1/128), a direction one byte of
// 256 steps per turn.

#include <cstdint>

namespace Packet {

// A full turn as the encodings take it (2π as a float).
inline constexpr float kTurn = 6.2831855f;

// A position in its wire form: x and y encoded, and a direction word holding the direction byte in
// its low byte (the high byte travels with it and is 0 when this program encodes one).
struct WirePosition {
    std::uint16_t wX = 0;
    std::uint16_t wY = 0;
    std::uint16_t wDirection = 0;
};

// A decoded position: world coordinates and the direction in radians.
struct Position {
    float fX = 0.0f;
    float fY = 0.0f;
    float fDirection = 0.0f;
};

// 0 for a value below 0 (or not a number); else the integer part of value × 128, 65535 when that
// is larger.
std::uint16_t EncodeCoordinate(float value);
// The coordinate's world value: encoded / 128.
float DecodeCoordinate(std::uint16_t encoded);
// The integer part of radians / 2π × 256, cut to its low 8 bits; 0 beyond the 32-bit range of
// that integer and for a value that is not a number.
std::uint8_t EncodeDirection(float radians);
// The direction in radians: direction × 2π / 256.
float DecodeDirection(std::uint8_t direction);
// x and y by EncodeCoordinate, the direction byte by EncodeDirection with a high byte of 0.
WirePosition EncodePosition(float x, float y, float radians);
// The coordinates by DecodeCoordinate and the direction by DecodeDirection of the direction
// word's low byte.
Position DecodePosition(const WirePosition& position);

} // namespace Packet
