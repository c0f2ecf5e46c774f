#pragma once
// The flight of one piece of a split creature: along a parabola of its arc length and height in
// its direction, turning about its turn point, until its box sinks into the ground; then it
// bounces, rests, vanishes or breaks apart by its landing property and the landings so far.

#include <cstdint>
#include <functional>
#include <string>

#include "module/system/math/math_util.h"
#include "platform/math/math3d.h"

namespace Framework::DollStage::Doll::Human::Split {

// What a piece does when it lands, from the script's property.
enum class PieceProperty : std::uint8_t { Preserve = 0, Reaction = 1, Other = 2 };

// "preserve" and "reaction"; anything else is Other.
PieceProperty PropertyOf(const std::string& text);
// The turn axis of "x+" ... "z-"; (0, 0, 0) for any other text.
Platform::Vector3 AxisOf(const std::string& text);
// The point of the box a piece turns about: the centre in x and z; in y the top, middle or bottom
// for "top", "middle", "bottom", 0 for anything else.
Platform::Vector3 TurnPointOf(const std::string& text, const Math::Box& box);

struct SplitPiece {
    std::string letters;
    float arcHeight = 0.0f;
    float arcLength = 0.0f;
    bool flying = true;
    bool visible = true;
    Platform::Vector2 direction;  // x, z in the doll's space
    Math::Box box;
    Platform::Vector3 turnPoint;
    Platform::Vector3 turnAxis;
    std::int32_t turnSpeed = 0;  // degrees: the whole turn when positive, per second when negative
    float speed = 0.0f;          // along the arc, per second
    Platform::Vector3 arcStart;
    float distance = 0.0f;
    std::uint32_t flightTime = 0;  // ms
    Platform::Vector3 offset;
    float angle = 0.0f;  // radians
    Platform::Matrix local = Platform::MatrixIdentity();
    std::uint32_t landings = 0;
    PieceProperty property = PieceProperty::Other;
    float alpha = 1.0f;
};

// What a landed piece does next.
enum class LandingAction { Bounce, Rest, Vanish, BreakApart };

// The ground height at (x, z).
using GroundHeight = std::function<float(float x, float z)>;

// The flight direction 1 to 5 in the doll's space, bent by 0.2 times the random unit vector (its
// x and z) and normalised; (0, 0) for any other direction.
Platform::Vector2 FlightDirection(std::int32_t direction, const Platform::Vector3& randomUnit);
// Moves a flying piece along its arc by the milliseconds: distance, flight time, offset, angle and
// local matrix. An arc length of 0 counts as an arc already run (no rise, the whole turn).
void Fly(SplitPiece& piece, std::uint32_t elapsed);
// Whether the piece's box, moved by its local matrix and then by the body matrix, has sunk into
// the ground below its middle by more than 0.3 of its height.
bool HasLanded(const SplitPiece& piece, const Platform::Matrix& body, const GroundHeight& ground);
// The landing table: by the property, the number of letters and the landings so far.
LandingAction ActionOnLanding(const SplitPiece& piece);
// A new arc from where the piece is: 30% of the height, half the length, one landing more.
void Bounce(SplitPiece& piece);
// Lies still: a positive turn is completed, the flight ends.
void Rest(SplitPiece& piece);
// One letter's new piece of a piece that breaks apart: turning about its middle, on half the old
// arc and speed, in the old direction bent by half the random unit vector, starting at the old
// offset raised by the sink, with one landing more and the old local matrix.
SplitPiece Fragment(const SplitPiece& old, char letter, const Math::Box& box, const Platform::Vector3& randomUnit, float sink);

} // namespace Framework::DollStage::Doll::Human::Split
