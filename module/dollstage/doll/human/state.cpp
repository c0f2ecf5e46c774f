/*
 * Moves a human doll over the ground in step with its animation. A direction or path step turns a
 * stretch of animation phases into a displacement or a distance to spend, has the collision facade
 * walk it, and writes the new place and facing through references owned by the transform. Being
 * blocked, and for a path also arriving, is reported back through RaiseMovementEvent. CSlide works
 * from elapsed seconds instead and changes just the place. Set loads a command and restarts the
 * counters, and later steps work from what it stored.
 */
#include "module/dollstage/doll/human/state.h"

#include <algorithm>
#include <cmath>

#include "module/dollstage/doll/human/movement.h"
#include "module/dollstage/doll/human/transform.h"
#include "share/collision/facade.h"
#include "share/packet/truncate.h"

namespace Framework::DollStage::Doll::Human::Transfrom::State {

namespace {

using Framework::Collision::GroundPosition;
using Framework::Collision::IFacade;
using Framework::Collision::MoveResult;
using Framework::Collision::MoveState;
using Framework::Collision::WalkResult;
using Framework::Collision::WalkState;

// A walk that moved less than this counts as stuck.
constexpr float kStuckDistance = 0.05f;
// Stuck steps taken quietly before a blocked walk is reported.
constexpr std::uint32_t kStuckLimit = 5;
// A smaller rest of a step counts as spent, so rounding leftovers do not start another move.
constexpr float kLeastBudget = 0.000001f;
constexpr float kLeastFacing = 0.000001f;
// How much longer than the new path a detour through the next waypoint may be.
constexpr float kDetourAllowance = 1.2f;

constexpr std::uint32_t kReached = 0;
constexpr std::uint32_t kBlocked = 1;

// The y of these vectors is the second ground axis, the world's z, not the height.
Math::Vector2 PositionOf(const WalkState& place) { return {place.x, place.y}; }

Framework::Collision::Cell CellOf(float x, float y) { return {Packet::TruncateToInt32(x), Packet::TruncateToInt32(y)}; }

bool SameCell(const Framework::Collision::Cell& a, const Framework::Collision::Cell& b) { return a.x == b.x && a.y == b.y; }

// Turns the facing toward the vector; a vector too short to have a direction keeps the facing.
void Face(Math::Vector2& direction, const Math::Vector2& toward)
{
    const float length = Platform::Vec2Length(toward);
    // The result has length 1: (3, 4) becomes (0.6, 0.8). The test also keeps a near-zero length
    // out of the division.
    if (length >= kLeastFacing)
        direction = toward * (1.0f / length);
}

// Turns the facing after a move toward the target from `from`: toward the target from where the
// place stands now; once the move reached the target, the way it went there (a step that reaches
// the target at once, as a slow frame's long step does, faces the way it walked, not the way the
// doll faced before it). A move that did nothing keeps the facing.
void FaceAfterMove(Math::Vector2& direction, MoveResult result, const Math::Vector2& from, const WalkState& place,
                   const Math::Vector2& target)
{
    if (result == MoveResult::NONE)
        return;
    Face(direction, result == MoveResult::ARRIVED ? target - from : target - PositionOf(place));
}

// The vector shortened to at most the length.
Math::Vector2 AtMost(const Math::Vector2& v, float length)
{
    // For a length of 0 or more, the division runs just when own is above 0. (3, 4) cut to 2 gives
    // (1.2, 1.6).
    const float own = Platform::Vec2Length(v);
    return own > length ? v * (length / own) : v;
}

// The length of the walk from the start through the points in turn.
float PathLength(const Math::Vector2& start, const std::vector<GroundPosition>& points)
{
    float length = 0.0f;
    Math::Vector2 at = start;
    for (const GroundPosition& point : points) {
        length += Platform::Vec2Length(Math::Vector2{point.x, point.y} - at);
        at = {point.x, point.y};
    }
    return length;
}

// Moves the place toward the target by at most the budget, through the facade.
MoveResult MoveToward(IFacade& facade, WalkState& place, const Math::Vector2& target, float& budget)
{
    // The place is copied into the larger MoveState and the walked part is copied back, so the
    // caller sees where the move ended. The budget is a reference because StepFollowing goes on
    // with its value afterwards.
    MoveState move;
    static_cast<WalkState&>(move) = place;
    move.targetX = target.x;
    move.targetY = target.y;
    const MoveResult result = facade.MoveBy(move, budget);
    place = move;
    return result;
}

} // namespace

// ---- CDirectionMove ----

void CDirectionMove::Set(const TDoll::CDirectionMoveCmd& command)
{
    m_Direction = {command.directionX, command.directionZ};
    m_byNotify = command.flag;
    m_nMode = command.count;
    m_fFactor = command.value;
    m_dwStuck = 0;
}

// The seconds are not used: the distance comes from the phases alone, so the walk keeps pace with
// the animation.
void CDirectionMove::Step(CAnimTransform& transform, float from, float to, float, WalkState& place, Math::Vector2& direction)
{
    IFacade* facade = IFacade::ms_pInstance;
    if (from == to || facade == nullptr)
        return;
    const CMovement& movement = transform.GetMovement();
    Math::Vector2 displacement = movement.Displacement(from, to, m_Direction);
    switch (m_nMode) {
    case 1:
        // With a stride of 2 and a factor of 3 the displacement grows by 1.5. The floor of 0.1
        // keeps a tiny stride from blowing up the result, and a factor near zero leaves the root
        // motion as it is.
        if (m_fFactor > 0.000001f)
            displacement = displacement * (m_fFactor / std::max(movement.GetStride(), 0.1f));
        break;
    case 2:
        displacement = displacement * m_fFactor;
        break;
    case 3:
        // Caps the totals since the loop's start, not the single step. With a factor of 2 and
        // totals of 1.5 and 2.5 along one line, the step covers 2 - 1.5 = 0.5, and later ones
        // farther out on that line add nothing.
        displacement = AtMost(movement.Displacement(0.0f, to, m_Direction), m_fFactor) -
                       AtMost(movement.Displacement(0.0f, from, m_Direction), m_fFactor);
        break;
    default:
        break;
    }
    const Math::Vector2 before = PositionOf(place);
    const GroundPosition offset = {displacement.x, displacement.y};
    const WalkResult result = facade->WalkPoints({&offset, 1}, place);
    direction = m_Direction;
    if (result != WalkResult::STOPPED)
        return;
    // Up to five stops that barely moved are counted quietly; later ones, or a stop after 0.05 or
    // more, go on to the notification. Set alone clears the count, so stuck steps need not be
    // consecutive.
    if (Platform::Vec2Length(PositionOf(place) - before) < kStuckDistance && m_dwStuck < kStuckLimit) {
        ++m_dwStuck;
        return;
    }
    if (m_byNotify != 0)
        transform.RaiseMovementEvent(kBlocked);
}

// ---- CPathFind ----

void CPathFind::Set(const TDoll::CPathFindMoveCmd& command, const WalkState& place)
{
    // Forgetting the plan sends the code below into its fresh start; with any other value the old
    // waypoints and destination take part in the re-targeting.
    if (command.flags[3] == 0) {
        m_Destination = {};
        std::fill(std::begin(m_Bytes), std::end(m_Bytes), std::uint8_t{0});
        m_byPathMode = 0;
        m_Waypoints.clear();
    }
    m_dwStuck = 0;
    const Math::Vector2 oldDestination = m_Destination;
    m_Destination = {command.destinationX, command.destinationZ};
    std::copy(std::begin(command.flags), std::end(command.flags), std::begin(m_Bytes));

    IFacade* facade = IFacade::ms_pInstance;
    std::vector<GroundPosition> found;
    const bool foundPath = facade != nullptr && facade->FindPath(place.cell, CellOf(m_Destination.x, m_Destination.y), found);
    // With no path being followed, the result is taken as it is. If none was found, mode 0 heads
    // for the destination directly.
    if (m_byPathMode == 0 || m_Waypoints.empty()) {
        m_Waypoints = std::move(found);
        m_byPathMode = foundPath ? 1 : 0;
        return;
    }
    // Re-targeting while following a path.
    if (found.size() == 1) {
        // A path of one point needs no following: in mode 0 the steps head for the destination
        // itself, planning again first if it lies in another cell.
        m_Waypoints = std::move(found);
        m_byPathMode = 0;
        return;
    }
    if (!foundPath) {
        // The new goal cannot be reached, so the doll keeps its old destination and waypoints,
        // though the new flags stay in force.
        m_Destination = oldDestination;
        return;
    }
    if (m_Waypoints.size() == 1)
        return;
    // Weighs the fresh path against one that first goes on to the next waypoint. If the fresh path
    // is 10 long, the detour wins up to 12, so a small change of goal need not turn the doll off
    // its present stretch.
    const GroundPosition next = m_Waypoints.front();
    std::vector<GroundPosition> detour{next};
    if (facade->FindPath(CellOf(next.x, next.y), CellOf(m_Destination.x, m_Destination.y), detour) &&
        PathLength(PositionOf(place), detour) <= kDetourAllowance * PathLength(PositionOf(place), found)) {
        m_Waypoints = std::move(detour);
        return;
    }
    m_Waypoints = std::move(found);
    m_byPathMode = 1;
}

void CPathFind::Step(CAnimTransform& transform, float from, float to, float, WalkState& place, Math::Vector2& direction)
{
    IFacade* facade = IFacade::ms_pInstance;
    if (facade == nullptr)
        return;
    const CMovement& movement = transform.GetMovement();
    // Just the length of the root motion counts, since the path gives the direction. Samples 0.5
    // apart at scale 2 give a budget of 1.
    const float budget = Platform::Vec2Length(movement.Sample(to) - movement.Sample(from)) * movement.GetScale();
    if (budget < kLeastBudget)
        return;
    // Direct walking is for a destination in the doll's own cell. For another cell a path is
    // sought on each step until one is found; meanwhile StepDirect heads straight on.
    if (m_byPathMode == 0 && !SameCell(CellOf(m_Destination.x, m_Destination.y), place.cell)) {
        m_Waypoints.clear();
        m_byPathMode = facade->FindPath(place.cell, CellOf(m_Destination.x, m_Destination.y), m_Waypoints) ? 1 : 0;
    }
    if (m_byPathMode == 0)
        StepDirect(transform, budget, place, direction);
    else
        StepFollowing(transform, budget, place, direction);
}

void CPathFind::StepDirect(CAnimTransform& transform, float budget, WalkState& place, Math::Vector2& direction)
{
    const Math::Vector2 before = PositionOf(place);
    const MoveResult result = MoveToward(*IFacade::ms_pInstance, place, m_Destination, budget);
    FaceAfterMove(direction, result, before, place, m_Destination);
    // An arrival is not held back here, however short the move, so a doll that starts almost on
    // its destination can still report it.
    if (Platform::Vec2Length(PositionOf(place) - before) < kStuckDistance && result == MoveResult::BLOCKED &&
        m_dwStuck < kStuckLimit) {
        ++m_dwStuck;
        return;
    }
    if (m_Bytes[0] == 0)
        return;
    if (result == MoveResult::ARRIVED)
        transform.RaiseMovementEvent(kReached);
    else if (result == MoveResult::BLOCKED)
        transform.RaiseMovementEvent(kBlocked);
}

// Goes from waypoint to waypoint while budget remains, so one long step can pass several corners.
// Each round either returns or removes a waypoint, which ends the loop.
void CPathFind::StepFollowing(CAnimTransform& transform, float budget, WalkState& place, Math::Vector2& direction)
{
    const Math::Vector2 start = PositionOf(place);
    while (!m_Waypoints.empty()) {
        const Math::Vector2 target = {m_Waypoints.front().x, m_Waypoints.front().y};
        const Math::Vector2 before = PositionOf(place);
        const MoveResult result = MoveToward(*IFacade::ms_pInstance, place, target, budget);
        FaceAfterMove(direction, result, before, place, target);
        if (result == MoveResult::MOVED) {
            // The whole step got nowhere, so mode 0 makes the next one plan again from the current
            // cell, or walk directly if the destination is in it.
            if (Platform::Vec2Length(PositionOf(place) - start) < 0.001f)
                m_byPathMode = 0;
            return;
        }
        // A blocked waypoint is dropped like a reached one. Without the notify flag the walk then
        // tries the next point with what is left of the budget.
        m_Waypoints.erase(m_Waypoints.begin());
        if (result == MoveResult::BLOCKED && m_Bytes[0] != 0) {
            transform.RaiseMovementEvent(kBlocked);
            return;
        }
        // If the budget runs out exactly on the last waypoint, the arrival is raised by the next
        // step, which finds the list empty.
        if (budget < kLeastBudget)
            return;
    }
    if (m_Bytes[0] == 1)
        transform.RaiseMovementEvent(kReached);
}

// ---- CSlide ----

void CSlide::Set(const TDoll::CSlideCmd& command)
{
    m_Velocity = {command.directionX, command.directionZ};
    m_fDuration = command.b;
    m_fElapsed = 0.0f;
}

Math::Vector2 CSlide::PushAt(float time) const
{
    // The push rises and falls like a triangle. For a duration of 1 it is 0.25, 0.5 and 0.25 times
    // the velocity at times 0.25, 0.5 and 0.75, and 0 at the end.
    return time < m_fDuration * 0.5f ? m_Velocity * time : m_Velocity * (m_fDuration - time);
}

void CSlide::Step(WalkState& place, float seconds)
{
    IFacade* facade = IFacade::ms_pInstance;
    if (m_fElapsed >= m_fDuration || facade == nullptr)
        return;
    const float before = m_fElapsed;
    m_fElapsed = before + seconds;
    // Walks the difference between two pushes, so without obstacles the sum returns to 0. The
    // clamp makes a late step end exactly there: from 0.9 to 1.2 of a duration of 1, it walks back
    // the last 0.1 times the velocity.
    const Math::Vector2 push = PushAt(std::min(m_fElapsed, m_fDuration)) - PushAt(before);
    const GroundPosition offset = {push.x, push.y};
    facade->WalkPoints({&offset, 1}, place);
}

} // namespace Framework::DollStage::Doll::Human::Transfrom::State
