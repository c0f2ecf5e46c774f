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
    // The 6 bytes of the sending form; the 5 that are read (the byte after the direction is not).
    static constexpr std::uint32_t kSize = 6;
    static constexpr std::uint32_t kReadSize = 5;

    // x, y and the direction byte from 5 little-endian bytes; the high byte of the word is 0.
    static WirePosition Read(const std::uint8_t* bytes);
    // The 6 bytes: x, y, the direction byte and a 0.
    void Write(std::uint8_t* bytes) const;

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

// 0 for a value below 0 (or not a number), 65535 from 512 on (infinity too); else the integer
// part of value × 128. Also the rule of every length that travels × 128 (speeds, distances).
std::uint16_t EncodeCoordinate(float value);
// The coordinate's world value: encoded / 128.
float DecodeCoordinate(std::uint16_t encoded);
// The angle brought into [0, 2π): angle − trunc(angle / 2π) × 2π, plus 2π when that is below 0;
// the exact remainder where the angle is too large for that; 0 for an angle that is not finite.
// (Rounding can give 2π itself, which encodes as 0.)
float NormalizeAngle(float radians);
// The integer part of radians / 2π × 256, cut to its low 8 bits (so 256 steps wrap to 0); 0 for
// an angle that is not finite.
std::uint8_t EncodeDirection(float radians);
// The direction in radians: direction × 2π / 256.
float DecodeDirection(std::uint8_t direction);
// x and y by EncodeCoordinate, the direction byte by EncodeDirection of the normalised angle, with
// a high byte of 0.
WirePosition EncodePosition(float x, float y, float radians);
// The position of a cell's corner (a cell is one world unit): the column and the row each by
// EncodeCoordinate, so 65535 from cell 512 on, with the direction word as given.
WirePosition EncodeCellPosition(std::uint16_t column, std::uint16_t row, std::uint16_t direction);
// The coordinates by DecodeCoordinate and the direction by DecodeDirection of the direction
// word's low byte.
Position DecodePosition(const WirePosition& position);
// The same from the 5 bytes of a received position.
Position DecodePosition(const std::uint8_t* bytes);

} // namespace Packet
