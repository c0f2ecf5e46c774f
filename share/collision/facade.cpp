/*
 * Answers ray, ground and movement questions by combining the registries the provider owns with
 * the collision map and path finder currently registered. Both of those are looked up again on
 * each call and may be absent: without a map each cell counts as movable, and without a path
 * finder no path is found and no step is taken. Picks gather hits in locals and compare their
 * distances from the ray. Movement runs from MoveBy through WalkPoints to the path finder's
 * MoveStep, then nudges the result away from blocked borders.
 */
#include "share/collision/facade.h"

#include <cmath>

#include "module/system/util/util.h"
#include "share/collision/creature.h"
#include "share/collision/map.h"
#include "share/collision/object.h"
#include "share/collision/panel.h"
#include "share/navigator/pathfinder.h"
#include "share/packet/truncate.h"

namespace Framework::Collision::Facade {

namespace {

// Whether the collision map lets the cell be walked on (every cell without a map).
bool IsMovableCell(std::int32_t x, std::int32_t y)
{
    IMap* map = IMap::ms_pInstance;
    return map == nullptr || map->IsMovableCell({x, y});
}

// Keeps a walk off a cell border beyond which (straight or diagonally) lies a cell that cannot be
// entered: such a border is kept 0.01 away.
void KeepOffBlockedEdges(WalkState& state)
{
    // Each axis is sorted by its position within the cell. In cell 10, x = 10.995 gives the
    // fraction 0.995, so the edge is kHigh and the neighbour 11; if that cell is blocked, x goes
    // back to 10.99.
    enum Edge { kLow, kMiddle, kHigh };
    const auto edgeOf = [](float position, std::int32_t cell, std::int32_t& neighbour) {
        const float fraction = position - static_cast<float>(cell);
        if (fraction < 0.01f) {
            neighbour = cell - 1;
            return kLow;
        }
        if (fraction > 0.99f) {
            neighbour = cell + 1;
            return kHigh;
        }
        neighbour = cell;
        return kMiddle;
    };
    const std::int32_t cx = state.cell.x, cy = state.cell.y;
    std::int32_t nx = cx, ny = cy;
    const Edge ex = edgeOf(state.x, cx, nx), ey = edgeOf(state.y, cy, ny);
    if (ex == kMiddle && ey == kMiddle)
        return;
    // With one axis near a border this is the same cell as the straight neighbour. In a corner it
    // is the cell across it, and if that one is blocked both axes are pulled back, even when both
    // straight neighbours are open.
    const bool diagonal = IsMovableCell(nx, ny);
    if (ex != kMiddle && (!IsMovableCell(nx, cy) || !diagonal))
        state.x = static_cast<float>(cx) + (ex == kLow ? 0.01f : 0.99f);
    if (ey != kMiddle && (!IsMovableCell(cx, ny) || !diagonal))
        state.y = static_cast<float>(cy) + (ey == kLow ? 0.01f : 0.99f);
}

// Moves a walk standing in a blocked cell into the first movable neighbour (or, with none, one
// cell toward the grid's middle); false when its cell is movable.
bool LeaveBlockedCell(WalkState& state)
{
    const std::int32_t cx = state.cell.x, cy = state.cell.y;
    if (IsMovableCell(cx, cy))
        return false;
    Util::NullLog("ChangeMoveableCell");
    // Straight neighbours come before diagonal ones, so the order decides which open cell wins.
    static constexpr std::int32_t kNeighbours[8][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (const auto& offset : kNeighbours) {
        const std::int32_t nx = cx + offset[0], ny = cy + offset[1];
        if (!IsMovableCell(nx, ny))
            continue;
        state.cell = {nx, ny};
        // Enters just inside the new cell; an unchanged axis gets 0.9. From (10, 10) to (10, 11)
        // the position becomes (10.9, 11.1).
        state.x = static_cast<float>(nx) + (nx > cx ? 0.1f : 0.9f);
        state.y = static_cast<float>(ny) + (ny > cy ? 0.1f : 0.9f);
        return true;
    }
    // This cell is not tested and may be blocked too; the next MoveBy then shifts the walk again.
    // From (300, 20) it goes to (299, 21), at the centre (299.5, 21.5).
    const std::int32_t nx = cx <= 255 ? cx + 1 : cx - 1, ny = cy <= 255 ? cy + 1 : cy - 1;
    state.cell = {nx, ny};
    state.x = static_cast<float>(nx) + 0.5f;
    state.y = static_cast<float>(ny) + 0.5f;
    return true;
}

Navigator::PosCell ToPosCell(const WalkState& state)
{
    // The cell is narrowed to 16 bits, so its coordinates must lie within 0 to 65535 to survive.
    return {static_cast<std::uint16_t>(state.cell.x), static_cast<std::uint16_t>(state.cell.y), state.x, state.y};
}

} // namespace

Provider::Provider()
    : m_pCreatures(std::make_unique<Creature::Reference::Provider>()),
      m_pPanels(std::make_unique<Panel::Reference::Provider>()),
      m_pObjects(std::make_unique<Object::Reference::Provider>())
{
    // Registered last, so that the published instance already has its registries.
    Register(this);
}

Provider::~Provider()
{
    // Withdrawn before the registries go, so that the instance is not found half torn down; they
    // are then released in reverse order of creation.
    Unregister();
    m_pObjects.reset();
    m_pPanels.reset();
    m_pCreatures.reset();
}

bool Provider::HitTest(const Ray& ray)
{
    // Any hit settles the answer, so its details are dropped and no distances are compared. Panels
    // are not asked, unlike in Pick.
    Hit scratch;
    if (m_pCreatures->Pick(ray, scratch))
        return true;
    if (IMap* map = IMap::ms_pInstance; map != nullptr && map->HitTest(ray))
        return true;
    return m_pObjects->Pick(ray, scratch);
}

bool Provider::Pick(const Ray& ray, Hit& hit)
{
    if (m_pPanels->Pick(ray, hit))
        return true;
    // Separate results keep a farther hit from overwriting a nearer one. At equal distances the
    // ground wins over the creature.
    Hit creature, ground;
    const bool creatureHit = m_pCreatures->Pick(ray, creature);
    const bool groundHit = PickGround(ray, ground);
    if (creatureHit && groundHit)
        hit = HitDistance(ray, ground) > HitDistance(ray, creature) ? creature : ground;
    else if (creatureHit || groundHit)
        hit = creatureHit ? creature : ground;
    return creatureHit || groundHit;
}

bool Provider::PickGround(const Ray& ray, Hit& hit)
{
    Hit onMap, onObject;
    IMap* map = IMap::ms_pInstance;
    const bool mapHit = map != nullptr && map->Pick(ray, onMap);
    const bool objectHit = m_pObjects->Pick(ray, onObject);
    // At equal distances the object wins over the map.
    if (mapHit && objectHit)
        hit = HitDistance(ray, onObject) > HitDistance(ray, onMap) ? onMap : onObject;
    else if (mapHit || objectHit)
        hit = mapHit ? onMap : onObject;
    return mapHit || objectHit;
}

float Provider::GetHeight(const GroundPosition& position)
{
    float onMap = 0.0f, onObjects = 0.0f;
    IMap* map = IMap::ms_pInstance;
    const bool mapAnswers = map != nullptr && map->GetHeight(position, onMap);
    const bool objectsAnswer = m_pObjects->GetHeight(position, onObjects);
    if (mapAnswers && objectsAnswer)
        return std::max(onMap, onObjects);
    if (mapAnswers)
        return onMap;
    return objectsAnswer ? onObjects : 0.0f;
}

bool Provider::GetGroundKind(const GroundPosition& position, std::uint32_t& kind)
{
    // An object's answer takes precedence over the map's even where the terrain is higher, whereas
    // GetHeight takes the greater height.
    if (m_pObjects->GetGroundKind(position, kind))
        return true;
    IMap* map = IMap::ms_pInstance;
    return map != nullptr && map->GetGroundKind(position, kind);
}

float Provider::GetRadius(std::uint32_t creatureId)
{
    ICreature* creature = m_pCreatures->Find(creatureId);
    return creature != nullptr ? creature->GetRadius() : 0.0f;
}

bool Provider::FindPath(const Cell& from, const Cell& to, std::vector<GroundPosition>& points)
{
    Navigator::IPathFinder* finder = Navigator::IPathFinder::ms_pInstance;
    if (finder == nullptr)
        return false;
    Navigator::Path path;
    const Navigator::PosFloat start = {static_cast<float>(from.x), static_cast<float>(from.y)};
    const Navigator::PosFloat goal = {static_cast<float>(to.x), static_cast<float>(to.y)};
    if (!finder->FindPath(start, goal, path) || path.GetCount() == 0)
        return false;
    // Index 0 is skipped as the start. A path of one point therefore succeeds without appending
    // anything, and points already in the list stay.
    for (std::uint32_t i = 1; i < path.GetCount(); ++i)
        points.push_back({path[i].x, path[i].y});
    return true;
}

MoveResult Provider::MoveBy(MoveState& state, float& distance)
{
    // Leaving a blocked cell uses up the whole distance, so no ordinary walking follows in this
    // call.
    if (LeaveBlockedCell(state)) {
        distance = 0.0f;
        return MoveResult::NONE;
    }
    if (distance < 0.000001f)
        return MoveResult::NONE;
    const float dx = state.targetX - state.x, dy = state.targetY - state.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Also guards the division by length below. The distance is left as it was.
    if (length < 0.000001f)
        return MoveResult::ARRIVED;
    float step = distance;
    MoveResult result = MoveResult::MOVED;
    // With the target 5 away, a distance of 7 walks 5, leaves 2 and gives ARRIVED, while a
    // distance of 2 walks 2, leaves 0 and gives MOVED. An exact match of 5 and 5 still gives
    // MOVED.
    if (length < distance) {
        step = length;
        result = MoveResult::ARRIVED;
    }
    const GroundPosition offset = {dx / length * step, dy / length * step};
    // On a stop the distance is not reduced, although the state may have changed.
    if (WalkPoints({&offset, 1}, state) == WalkResult::STOPPED)
        return MoveResult::BLOCKED;
    distance -= step;
    return result;
}

WalkResult Provider::WalkPoints(std::span<const GroundPosition> offsets, WalkState& state)
{
    Navigator::IPathFinder* finder = Navigator::IPathFinder::ms_pInstance;
    WalkResult result = WalkResult::WALKED;
    for (const GroundPosition& offset : offsets) {
        // Each offset starts from where the previous step ended, not from the original position.
        const float x = state.x + offset.x, y = state.y + offset.y;
        const Navigator::PosCell target = {static_cast<std::uint16_t>(Packet::TruncateToInt32(x)),
                                           static_cast<std::uint16_t>(Packet::TruncateToInt32(y)), x, y};
        Navigator::PosCell reached = target;
        const bool stopped = finder == nullptr || finder->MoveStep(ToPosCell(state), target, reached, 0);
        // The state takes the reached position even when the step was stopped. Without a path
        // finder it stays put and the walk stops at its first offset.
        if (finder != nullptr) {
            state.cell = {reached.cellX, reached.cellY};
            state.x = reached.x;
            state.y = reached.y;
        }
        if (stopped) {
            result = WalkResult::STOPPED;
            break;
        }
    }
    // Runs once after the last step, stopped or not, so points in between are not adjusted; an
    // empty list still gets this correction and returns WALKED.
    KeepOffBlockedEdges(state);
    return result;
}

} // namespace Framework::Collision::Facade
