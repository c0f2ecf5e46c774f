// The flight of a split creature's pieces: the arc, the turn, the landing test on the ground and
// what a landing does by the piece's property and letters.

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "module/dollstage/doll/human/splitpiece.h"

namespace SplitPieceTesting {

namespace Split = Framework::DollStage::Doll::Human::Split;
using Platform::Vector3;
using Split::LandingAction;

// Leaves room for float rounding in computed distances and angles; values that are merely copied
// or reset are compared exactly.
constexpr float kNear = 1e-4f;

// A piece of one unit cube flying along +x on an arc of the length and height.
Split::SplitPiece Flying(const char* letters, const char* property, float length, float height, std::int32_t turnSpeed = 0)
{
    // With these values a tick of 200 ms covers 10 * 0.2 = 2 units, half of the 4-unit arc that
    // most tests here use.
    Split::SplitPiece piece;
    piece.letters = letters;
    piece.property = Split::PropertyOf(property);
    piece.arcLength = length;
    piece.arcHeight = height;
    piece.direction = {1.0f, 0.0f};
    piece.box = {{-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}};
    // The turn point is worked out from the box, so the box has to be set first; for this one
    // "middle" is {0, 0.5, 0}.
    piece.turnPoint = Split::TurnPointOf("middle", piece.box);
    piece.turnAxis = Split::AxisOf("z+");
    piece.turnSpeed = turnSpeed;
    piece.speed = 10.0f;
    return piece;
}

// With the ground at 0 and an identity body matrix, the piece's own local matrix alone decides
// when it lands.
const Split::GroundHeight kFlat = [](float, float) { return 0.0f; };

// Flies the piece in 10 ms steps until it lands; the flight time.
std::uint32_t FlyToLanding(Split::SplitPiece& piece)
{
    std::uint32_t time = 0;
    // Flies before it asks, so a piece that has just bounced gets a step on its new arc before the
    // landing test. The time bound ends the loop after 10,000 steps for a piece that does not come
    // down.
    do {
        Split::Fly(piece, 10);
        time += 10;
    } while (!Split::HasLanded(piece, Platform::MatrixIdentity(), kFlat) && time < 100000);
    return time;
}

TEST(SplitPieceTest, NamesOfAxesPointsAndProperties)
{
    EXPECT_EQ(Split::AxisOf("x+"), (Vector3{1, 0, 0}));
    EXPECT_EQ(Split::AxisOf("y-"), (Vector3{0, -1, 0}));
    EXPECT_EQ(Split::AxisOf("z-"), (Vector3{0, 0, -1}));
    // An unknown axis is no error: it gives the zero vector.
    EXPECT_EQ(Split::AxisOf("w+"), (Vector3{}));
    // The centre of this box is {1, 2, 3}. The first three words change only y, to 3, 2 and 1,
    // while "side" keeps x and z and takes y 0, which lies below the box.
    const Math::Box box{{0, 1, 2}, {2, 3, 4}};
    EXPECT_EQ(Split::TurnPointOf("top", box), (Vector3{1, 3, 3}));
    EXPECT_EQ(Split::TurnPointOf("middle", box), (Vector3{1, 2, 3}));
    EXPECT_EQ(Split::TurnPointOf("bottom", box), (Vector3{1, 1, 3}));
    EXPECT_EQ(Split::TurnPointOf("side", box), (Vector3{1, 0, 3}));
    EXPECT_EQ(Split::PropertyOf("preserve"), Split::PieceProperty::Preserve);
    EXPECT_EQ(Split::PropertyOf("reaction"), Split::PieceProperty::Reaction);
    EXPECT_EQ(Split::PropertyOf("vanish"), Split::PieceProperty::Other);
    const Platform::Vector2 straight = Split::FlightDirection(3, {});
    EXPECT_NEAR(straight.y, 1.0f, kNear);
    // Whatever the second vector adds to the heading, the result must keep length 1, or it would
    // change how far a piece flies.
    const Platform::Vector2 bent = Split::FlightDirection(1, {0, 0, 1});
    EXPECT_NEAR(std::hypot(bent.x, bent.y), 1.0f, kNear);
    // The directions run from 0 to 5, so 6 yields no heading at all.
    EXPECT_EQ(Split::FlightDirection(6, {}), (Platform::Vector2{}));
}

TEST(SplitPieceTest, TheArcPeaksHalfwayAndReturnsAtItsLength)
{
    Split::SplitPiece piece = Flying("a", "preserve", 4.0f, 2.0f);
    Split::Fly(piece, 200);  // f = 2
    EXPECT_NEAR(piece.offset.y, 2.0f, kNear);
    EXPECT_NEAR(piece.offset.x, 2.0f, kNear);
    Split::Fly(piece, 200);  // f = 4
    EXPECT_NEAR(piece.offset.y, 0.0f, kNear);

    // A share of the way cannot be worked out by dividing by a length of 0, so such an arc counts
    // as complete: no height in spite of arcHeight 2, and the full 90 degrees, pi / 2, at once.
    Split::SplitPiece still = Flying("a", "preserve", 0.0f, 2.0f, 90);
    Split::Fly(still, 100);
    EXPECT_EQ(still.offset.y, 0.0f) << "an arc of length 0 has run already";
    EXPECT_NEAR(still.angle, std::numbers::pi_v<float> / 2.0f, kNear) << "and has made its whole turn";

    // A positive turn speed is the degrees made over one arc, a negative one the degrees per
    // second: -90 for 2 seconds is -180 degrees, or -pi, although the arc's 4 units were covered
    // after 0.4 seconds.
    Split::SplitPiece spinning = Flying("a", "preserve", 4.0f, 2.0f, -90);
    Split::Fly(spinning, 2000);
    EXPECT_NEAR(spinning.angle, -std::numbers::pi_v<float>, kNear) << "a negative speed turns per second";
}

TEST(SplitPieceTest, PreserveBouncesOnceThenRests)
{
    // Two letters, to show that a preserved piece bounces whole where other properties would break
    // it apart.
    Split::SplitPiece piece = Flying("ab", "preserve", 4.0f, 2.0f, 180);
    FlyToLanding(piece);
    ASSERT_EQ(Split::ActionOnLanding(piece), LandingAction::Bounce);
    // The bounce starts a new arc where the piece is: 0.3 of the height (2 to 0.6), half the
    // length (4 to 2), distance and angle back at 0. The landing count of 1 turns the next landing
    // into a rest.
    Split::Bounce(piece);
    EXPECT_FLOAT_EQ(piece.arcHeight, 0.6f);
    EXPECT_FLOAT_EQ(piece.arcLength, 2.0f);
    EXPECT_EQ(piece.landings, 1u);
    EXPECT_EQ(piece.arcStart, piece.offset);
    EXPECT_EQ(piece.distance, 0.0f);
    EXPECT_EQ(piece.angle, 0.0f);
    FlyToLanding(piece);
    ASSERT_EQ(Split::ActionOnLanding(piece), LandingAction::Rest);
    // The landing falls on some 10 ms step, so the angle reached in flight need not be a neat one;
    // resting sets it to the turn speed's own 180 degrees.
    Split::Rest(piece);
    EXPECT_FALSE(piece.flying);
    EXPECT_FLOAT_EQ(piece.angle, std::numbers::pi_v<float>) << "turn speed 180 rests at exactly half a turn";
    const Platform::Matrix resting = piece.local;
    Split::Fly(piece, 100);
    EXPECT_EQ(piece.local, resting) << "a resting piece stays";
    // A piece at rest reports no further landing, so nobody acts on it twice.
    EXPECT_FALSE(Split::HasLanded(piece, Platform::MatrixIdentity(), kFlat));
}

TEST(SplitPieceTest, ReactionBreaksIntoOneLetterPiecesThatBounceThenRest)
{
    // Breaking apart counts as the fragments' first landing. They start with landings at 1, half
    // the length (4 to 2) and half the speed (10 to 5), so one bounce is left before they rest.
    Split::SplitPiece piece = Flying("abc", "reaction", 4.0f, 2.0f);
    FlyToLanding(piece);
    ASSERT_EQ(Split::ActionOnLanding(piece), LandingAction::BreakApart);
    std::vector<Split::SplitPiece> fragments;
    for (const char letter : piece.letters)
        fragments.push_back(Split::Fragment(piece, letter, piece.box, {0, 0, 1}, -1.0f));
    ASSERT_EQ(fragments.size(), 3u);
    for (Split::SplitPiece& fragment : fragments) {
        EXPECT_EQ(fragment.letters.size(), 1u);
        EXPECT_EQ(fragment.landings, 1u);
        EXPECT_FLOAT_EQ(fragment.arcLength, 2.0f);
        EXPECT_FLOAT_EQ(fragment.speed, 5.0f);
        EXPECT_EQ(fragment.arcStart, piece.offset) << "a sink below 0 raises nothing";
        EXPECT_NEAR(std::hypot(fragment.direction.x, fragment.direction.y), 1.0f, kNear);
        FlyToLanding(fragment);
        ASSERT_EQ(Split::ActionOnLanding(fragment), LandingAction::Bounce);
        Split::Bounce(fragment);
        FlyToLanding(fragment);
        EXPECT_EQ(Split::ActionOnLanding(fragment), LandingAction::Rest);
    }
    // A sink above 0 lifts the start of the fragment's arc by that amount, here 0.5.
    EXPECT_EQ(Split::Fragment(piece, 'a', piece.box, {}, 0.5f).arcStart.y, piece.offset.y + 0.5f);
}

TEST(SplitPieceTest, OtherPiecesBounceTwiceThenVanish)
{
    Split::SplitPiece piece = Flying("a", "", 4.0f, 2.0f);
    const LandingAction expected[] = {LandingAction::Bounce, LandingAction::Bounce, LandingAction::Vanish};
    for (const LandingAction action : expected) {
        EXPECT_EQ(Split::ActionOnLanding(piece), action);
        // Counted by hand instead of flown, so the three rounds ask with 0, 1 and 2 landings.
        piece.landings += 1;
    }
    // The letters are looked at before the bounces: with two of them the very first landing breaks
    // the piece.
    EXPECT_EQ(Split::ActionOnLanding(Flying("ab", "", 4.0f, 2.0f)), LandingAction::BreakApart);
}

TEST(SplitPieceTest, LandingIsSinkingBelowTheGround)
{
    Split::SplitPiece piece = Flying("a", "preserve", 4.0f, 2.0f);
    // The body stands at height 5 on ground of height 5, so the test fails if the piece's local
    // height is compared with the ground without the body's matrix.
    const Platform::Matrix body = Platform::MatrixTranslation(0.0f, 5.0f, 0.0f);
    const Split::GroundHeight hill = [](float, float) { return 5.0f; };
    EXPECT_FALSE(Split::HasLanded(piece, body, hill)) << "standing on the ground is no landing";
    // The box is 1 high, so the limit is 0.3: a sink of 0.31 lands and one of 0.29 does not. The
    // matrix is written directly to hit both sides of it.
    piece.local = Platform::MatrixTranslation(0.0f, -0.31f, 0.0f);
    EXPECT_TRUE(Split::HasLanded(piece, body, hill)) << "sunk by more than 0.3 of its height";
    piece.local = Platform::MatrixTranslation(0.0f, -0.29f, 0.0f);
    EXPECT_FALSE(Split::HasLanded(piece, body, hill));
}

} // namespace SplitPieceTesting
