/*
 * Moves the pieces of a split creature by plain functions over a SplitPiece, which holds all the
 * state of its flight. Fly advances the arc and rebuilds the local matrix, HasLanded tests the box
 * through that matrix, and ActionOnLanding picks what follows, which Bounce, Rest or Fragment can
 * carry out. Fly therefore has to run before the landing test of the same step. Random vectors and
 * the ground height come from the caller, so equal inputs give equal flights.
 */
#include "module/dollstage/doll/human/splitpiece.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Framework::DollStage::Doll::Human::Split {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// The local matrix of the piece's turn and offset.
Platform::Matrix PieceMatrix(const SplitPiece& piece)
{
    const Platform::Vector3& p = piece.turnPoint;
    Platform::Matrix turn = Platform::MatrixIdentity();
    // A zero axis, which AxisOf returns for text it does not know, gives no rotation to build, so
    // the piece flies without turning.
    if (piece.turnAxis != Platform::Vector3{})
        turn = Platform::MatrixRotationAxis(piece.turnAxis, piece.angle);
    // The leftmost matrix applies first: the turn point goes to the origin, the turn happens
    // there, the point goes back, and only then is the flight offset added.
    return Platform::MatrixTranslation(-p.x, -p.y, -p.z) * turn * Platform::MatrixTranslation(p.x, p.y, p.z) *
           Platform::MatrixTranslation(piece.offset.x, piece.offset.y, piece.offset.z);
}

} // namespace

PieceProperty PropertyOf(const std::string& text)
{
    if (text == "preserve")
        return PieceProperty::Preserve;
    if (text == "reaction")
        return PieceProperty::Reaction;
    return PieceProperty::Other;
}

Platform::Vector3 AxisOf(const std::string& text)
{
    if (text.size() != 2 || (text[1] != '+' && text[1] != '-'))
        return {};
    const float sign = text[1] == '+' ? 1.0f : -1.0f;
    switch (text[0]) {
    case 'x': return {sign, 0.0f, 0.0f};
    case 'y': return {0.0f, sign, 0.0f};
    case 'z': return {0.0f, 0.0f, sign};
    default: return {};
    }
}

Platform::Vector3 TurnPointOf(const std::string& text, const Math::Box& box)
{
    Platform::Vector3 point{(box.low.x + box.high.x) * 0.5f, 0.0f, (box.low.z + box.high.z) * 0.5f};
    if (text == "top")
        point.y = box.high.y;
    else if (text == "middle")
        point.y = (box.low.y + box.high.y) * 0.5f;
    else if (text == "bottom")
        point.y = box.low.y;
    return point;
}

Platform::Vector2 FlightDirection(std::int32_t direction, const Platform::Vector3& randomUnit)
{
    static constexpr Platform::Vector2 kFlights[] = {{0.8660254f, 0.5f}, {0.5f, 0.8660254f}, {0.0f, 1.0f}, {-0.5f, 0.8660254f}, {-0.8660254f, 0.5f}};
    // Also keeps the index below within the five rows.
    if (direction < 1 || direction > 5)
        return {};
    // The bend is at most 0.2 against a unit direction, so the sum cannot reach zero length.
    // Direction 3 with (1, 0, 0) gives (0.2, 1), normalised to about (0.196, 0.981).
    return Platform::Vec2Normalize(kFlights[direction - 1] + Platform::Vector2{randomUnit.x, randomUnit.z} * 0.2f);
}

void Fly(SplitPiece& piece, std::uint32_t elapsed)
{
    if (!piece.flying)
        return;
    const float f = piece.distance += piece.speed * static_cast<float>(elapsed) * 0.001f;
    piece.flightTime += elapsed;
    const float length = piece.arcLength;
    // A parabola that is 0 at both ends of the arc and peaks halfway. With height 10 and length
    // 40, f = 20 gives 20 - 10 = 10, f = 40 gives 0 and f = 60 gives -30, so a piece past its arc
    // keeps falling until it meets lower ground.
    const float rise = length != 0.0f ? 4.0f * piece.arcHeight * f / length - 4.0f * piece.arcHeight * f * f / (length * length) : 0.0f;
    piece.offset = piece.arcStart + Platform::Vector3{piece.direction.x * f, rise, piece.direction.y * f};
    // A positive turn follows the distance and stops at the arc's end: 180 is at 90 degrees
    // halfway. A negative one follows time without limit: -90 is at -45 degrees after 500 ms.
    if (piece.turnSpeed > 0) {
        const float run = length != 0.0f ? std::min(f / length, 1.0f) : 1.0f;
        piece.angle = static_cast<float>(piece.turnSpeed) * kDegrees * run;
    } else {
        piece.angle = static_cast<float>(piece.turnSpeed) * kDegrees * static_cast<float>(piece.flightTime) * 0.001f;
    }
    piece.local = PieceMatrix(piece);
}

bool HasLanded(const SplitPiece& piece, const Platform::Matrix& body, const GroundHeight& ground)
{
    if (!piece.flying)
        return false;
    const Platform::Matrix world = piece.local * body;
    float bottom = 0.0f, top = 0.0f;
    Platform::Vector3 low, high;
    // The bits of the counter choose low or high for x, y and z, so corner 5 is high x, low y,
    // high z. All eight are needed because a turned box can have any of them lowest.
    for (int corner = 0; corner < 8; ++corner) {
        const Platform::Vector3 p{(corner & 1) != 0 ? piece.box.high.x : piece.box.low.x, (corner & 2) != 0 ? piece.box.high.y : piece.box.low.y,
                                  (corner & 4) != 0 ? piece.box.high.z : piece.box.low.z};
        const Platform::Vector3 moved = Platform::Vec3TransformCoord(p, world);
        if (corner == 0) {
            low = high = moved;
        } else {
            low = {std::min(low.x, moved.x), std::min(low.y, moved.y), std::min(low.z, moved.z)};
            high = {std::max(high.x, moved.x), std::max(high.y, moved.y), std::max(high.z, moved.z)};
        }
    }
    bottom = low.y;
    top = high.y;
    const float g = ground ? ground((low.x + high.x) * 0.5f, (low.z + high.z) * 0.5f) : 0.0f;
    // The height is that of the box as turned now. One 10 high over ground 0 lands once its bottom
    // is below -3. An empty ground function counts as height 0.
    return bottom - g < -0.3f * (top - bottom);
}

// Only decides; the landing count grows in Bounce and Fragment. An Other piece of two letters
// breaks apart at once, its fragments start with one landing, bounce to two, and vanish at the
// next.
LandingAction ActionOnLanding(const SplitPiece& piece)
{
    const bool several = piece.letters.size() > 1;
    switch (piece.property) {
    case PieceProperty::Preserve:
        return piece.landings < 1 ? LandingAction::Bounce : LandingAction::Rest;
    case PieceProperty::Reaction:
        if (piece.landings >= 2)
            return LandingAction::Rest;
        return several ? LandingAction::BreakApart : LandingAction::Bounce;
    case PieceProperty::Other:
    default:
        if (several)
            return LandingAction::BreakApart;
        return piece.landings < 2 ? LandingAction::Bounce : LandingAction::Vanish;
    }
}

void Bounce(SplitPiece& piece)
{
    piece.arcStart = piece.offset;
    piece.arcHeight *= 0.3f;
    piece.arcLength *= 0.5f;
    ++piece.landings;
    // Distance and time restart with the new arc start; otherwise Fly would resume partway along
    // the shortened arc. The speed is kept, so half the length takes half the time.
    piece.distance = 0.0f;
    piece.flightTime = 0;
    piece.angle = 0.0f;
}

void Rest(SplitPiece& piece)
{
    // A piece that lands before its arc ends has turned only partly, so the turn is finished here,
    // and the matrix rebuilt because Fly skips resting pieces. Other turns keep the angle they
    // reached.
    if (piece.turnSpeed > 0) {
        piece.angle = static_cast<float>(piece.turnSpeed) * kDegrees;
        piece.local = PieceMatrix(piece);
    }
    piece.flying = false;
}

SplitPiece Fragment(const SplitPiece& old, char letter, const Math::Box& box, const Platform::Vector3& randomUnit, float sink)
{
    SplitPiece piece;
    piece.letters.assign(1, letter);
    piece.box = box;
    piece.turnPoint = TurnPointOf("middle", box);
    piece.turnAxis = old.turnAxis;
    piece.turnSpeed = old.turnSpeed;
    piece.property = old.property;
    piece.arcHeight = old.arcHeight * 0.5f;
    piece.arcLength = old.arcLength * 0.5f;
    piece.speed = old.speed * 0.5f;
    piece.direction = Platform::Vec2Normalize(old.direction + Platform::Vector2{randomUnit.x, randomUnit.z} * 0.5f);
    // A negative sink is ignored, so a fragment never starts lower than the old piece.
    piece.arcStart = old.offset + Platform::Vector3{0.0f, std::max(sink, 0.0f), 0.0f};
    piece.offset = piece.arcStart;
    piece.landings = old.landings + 1;
    // Keeps the fragment in the old pose until its first Fly replaces the matrix.
    piece.local = old.local;
    return piece;
}

} // namespace Framework::DollStage::Doll::Human::Split
