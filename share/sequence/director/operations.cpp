/*
 * Answers the questions the AI asks about actors and the map: who is known or controlled, whether
 * two actors are close, whether a line is free, and whether an actor may summon. Lookups go
 * through the registry's known and controlled trees and start from an id on each call, so no
 * pointer to an actor is kept here. Distances between actors use positions cut to whole numbers,
 * while the line walk works on the floats themselves. SetActivity and LimitPursuers change actors;
 * LimitPursuers does so by combining the counting, searching and calling-off helpers.
 */
#include "share/sequence/director/operations.h"

#include <cmath>
#include <limits>

#include "platform/process.h"
#include "share/packet/truncate.h"
#include "share/navigator/map.h"
#include "share/sequence/actor/iflyweight.h"
#include "share/sequence/iactor.h"

namespace Framework::Sequence::Director {

namespace {

IActor* FindIn(IActor::ITree* tree, std::uint32_t id)
{
    // Id 0 stands for no actor and is never searched for. The probe needs only its key, and an
    // entry that holds a null actor gives the same result as a missing one.
    if (tree == nullptr || id == 0)
        return nullptr;
    ActorEntry probe;
    probe.m_Key = id;
    auto* found = tree->Find(&probe);
    return found != nullptr ? found->m_pData->m_Value : nullptr;
}

IActor::ITree* Controlled()
{
    auto* registry = IActor::ITree::IContainer::ms_pInstance;
    return registry != nullptr ? registry->GetControlled() : nullptr;
}

} // namespace

bool OneOf(std::int32_t activity, std::initializer_list<std::int32_t> values)
{
    for (std::int32_t value : values) {
        if (activity == value)
            return true;
    }
    return false;
}

void SetActivity(IActor* actor, std::int32_t activity, std::uint32_t until)
{
    const AIActionPair pair{activity, until};
    actor->SetAction(&pair);
}

Actor::IMode* ModeOf(std::int32_t action)
{
    auto* modes = Actor::IMode::IContainer::ms_pInstance;
    return modes != nullptr ? modes->Get(action) : nullptr;
}

IActor* FindControlled(std::uint32_t id) { return FindIn(Controlled(), id); }

bool InRange(const IActor* a, const IActor* b, std::int32_t range)
{
    if (a == nullptr || b == nullptr)
        return false;
    // Unsigned arithmetic makes the wrap of a negative difference well defined, and squaring
    // cancels it: 3 - 7 becomes 4294967292, whose square is 16 in 32 bits. Offsets of 3 and 4 give
    // 25, so a range of 5 still includes them.
    const auto dx = static_cast<std::uint32_t>(Packet::TruncateToInt32(a->GetStatus()->PosX)) -
                    static_cast<std::uint32_t>(Packet::TruncateToInt32(b->GetStatus()->PosX));
    const auto dy = static_cast<std::uint32_t>(Packet::TruncateToInt32(a->GetStatus()->PosY)) -
                    static_cast<std::uint32_t>(Packet::TruncateToInt32(b->GetStatus()->PosY));
    const auto r = static_cast<std::uint32_t>(range);
    return dx * dx + dy * dy <= r * r;
}

std::uint32_t Random28()
{
    // The draws are separate statements, which fixes their order. They fill bits 20 to 31, 8 to 19
    // and 0 to 7 without overlap: 1, 2 and 3 give 1048576 + 512 + 3 = 1049091.
    const auto a = static_cast<std::uint32_t>(Platform::Rand() % 4096);
    const auto b = static_cast<std::uint32_t>(Platform::Rand() % 4096);
    const auto c = static_cast<std::uint32_t>(Platform::Rand() % 256);
    return (a << 20) | (b << 8) | c;
}

std::uint32_t Random(std::uint32_t low, std::uint32_t high)
{
    // Equal bounds would make the remainder below a division by zero. With bounds 5 and 8, a draw
    // of 10 gives 5 + 10 % 3 = 6.
    if (low == high)
        return low;
    return low + Random28() % (high - low);
}

bool IsPassable(std::int64_t x, std::int64_t y)
{
    const auto* map = Framework::Navigator::IMap::ms_pInstance;
    // The bounds are checked before the coordinates are narrowed to 16 bits below, where 65536
    // would turn into 0 and read a real cell.
    if (map == nullptr || x < 0 || y < 0 || x >= Framework::Navigator::IMap::kMaxSide || y >= Framework::Navigator::IMap::kMaxSide)
        return false;
    const auto size = map->GetSize();
    if (x >= size.width || y >= size.height)
        return false;
    return map->GetCell({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)}).movable != 0;
}

namespace {

// Truncation toward zero of a float that may lie far outside any grid.
std::int64_t Trunc(float value)
{
    // Converting a float too large for the integer type is undefined, so such values are pinned
    // far outside the map. The negated test also catches NaN, which ends up at 1000000000.
    if (!(std::fabs(value) < 1e9f))
        return value < 0 ? -1000000000 : 1000000000;
    return static_cast<std::int64_t>(value);
}

// Walks the line along its longer axis (a is that axis, b the other); cells are (a, b) pairs
// that `passable` takes in map order.
template <typename Passable>
bool WalkClear(float fromA, float fromB, float toA, float toB, Passable passable)
{
    const float da = toA - fromA;
    const float db = toB - fromB;
    const std::int64_t a0 = Trunc(std::fmin(fromA, toA));
    const std::int64_t a1 = Trunc(std::fmax(fromA, toA));
    // Each step is a whole-number border between cells i - 1 and i. The line's height there, plus
    // and minus half a cell, must be free on both sides: from 2.5 to 5.5 at height 3.5 the borders
    // are 3, 4 and 5, and rows 3 and 4 are tested. Ends within the same column leave the loop
    // empty, so da is never 0 in the division.
    for (std::int64_t i = a0 + 1; i <= a1; ++i) {
        const float b = db / da * (static_cast<float>(i) - fromA) + fromB;
        const std::int64_t low = Trunc(b - 0.5f);
        const std::int64_t high = Trunc(b + 0.5f);
        if (!passable(i, low) || !passable(i, high) || !passable(i - 1, low) || !passable(i - 1, high))
            return false;
    }
    return true;
}

} // namespace

bool LineClear(float fromX, float fromY, float toX, float toY)
{
    // Following the longer axis keeps the slope at 1 or less, so no cell row is jumped between two
    // steps. The second call swaps the axes, and its lambda swaps them back for the map.
    if (std::fabs(toX - fromX) >= std::fabs(toY - fromY))
        return WalkClear(fromX, fromY, toX, toY, [](std::int64_t x, std::int64_t y) { return IsPassable(x, y); });
    return WalkClear(fromY, fromX, toY, toX, [](std::int64_t y, std::int64_t x) { return IsPassable(x, y); });
}

namespace {

// The known actors of the actor's side within its Sight (itself included); the largest unsigned
// value when Sight is 0.
std::uint32_t CountAllies(const IActor* actor)
{
    const std::int32_t sight = actor->GetInfo()->Sight;
    // The largest value can never be below SummonMax, so an actor without sight does not summon.
    if (sight == 0)
        return std::numeric_limits<std::uint32_t>::max();
    auto* registry = IActor::ITree::IContainer::ms_pInstance;
    std::uint32_t count = 0;
    for (auto* n = registry->GetKnown()->First(); n != nullptr; n = registry->GetKnown()->Next(n)) {
        const IActor* other = n->m_pData->m_Value;
        if (other != nullptr && other->GetStatus()->Side == actor->GetStatus()->Side && InRange(actor, other, sight))
            ++count;
    }
    return count;
}

// The known actors without a pattern on another side within the actor's Sight.
std::uint32_t CountPlayers(const IActor* actor)
{
    auto* registry = IActor::ITree::IContainer::ms_pInstance;
    std::uint32_t count = 0;
    for (auto* n = registry->GetKnown()->First(); n != nullptr; n = registry->GetKnown()->Next(n)) {
        IActor* other = n->m_pData->m_Value;
        if (other != nullptr && other->GetPattern() == nullptr && other->GetStatus()->Side != actor->GetStatus()->Side &&
            InRange(actor, other, actor->GetInfo()->Sight))
            ++count;
    }
    return count;
}

} // namespace

bool MaySummon(const IActor* actor, std::uint32_t time)
{
    const AIInfoRecord& info = *actor->GetInfo();
    const std::uint32_t last = const_cast<IActor*>(actor)->GetMemento()->GetLastSummon();
    // The cheap tests come first, so the trees are walked only when the interval has passed. The
    // actor counts among its own allies if it is known: a SummonMax of 3 allows at most one other
    // ally in sight. Needs the registry, which Update checks beforehand.
    return info.SummonMax != 0 && time >= last + static_cast<std::uint32_t>(info.SummonInterval) &&
           CountPlayers(actor) >= static_cast<std::uint32_t>(info.SummonPlayers) &&
           CountAllies(actor) < static_cast<std::uint32_t>(info.SummonMax);
}

bool HPAtOrBelow(const IActor* actor, std::int32_t percent)
{
    const AIStatus& status = *actor->GetStatus();
    if (status.MaxHP <= 0)
        return false;
    // Division drops the fraction, so 309 of 1000 hit points is 30 percent and meets a threshold
    // of 30.
    const std::int64_t hp = static_cast<std::int64_t>(status.HP) * 100 / status.MaxHP;
    return hp <= static_cast<std::int64_t>(static_cast<std::uint32_t>(percent)) && hp >= 0;
}

IActor* FindKnown(std::uint32_t id)
{
    auto* registry = IActor::ITree::IContainer::ms_pInstance;
    return registry != nullptr ? FindIn(registry->GetKnown(), id) : nullptr;
}

std::uint32_t CountTargeting(std::uint32_t target)
{
    IActor::ITree* controlled = Controlled();
    if (FindKnown(target) == nullptr || controlled == nullptr)
        return 0;
    std::uint32_t count = 0;
    for (auto* n = controlled->First(); n != nullptr; n = controlled->Next(n)) {
        IActor* actor = n->m_pData->m_Value;
        if (actor != nullptr && actor->GetMemento()->GetTarget() == target)
            ++count;
    }
    return count;
}

namespace {

// Among the controlled actors other than self that target the known target, the id of the one
// farthest from it (squared distance of truncated positions, greater than 0; the earlier id on a
// tie); 0 when there is none.
std::uint32_t FarthestPursuer(std::uint32_t self, std::uint32_t target)
{
    IActor* goal = FindKnown(target);
    IActor::ITree* controlled = Controlled();
    if (goal == nullptr || controlled == nullptr)
        return 0;
    const auto gx = static_cast<std::int64_t>(Packet::TruncateToInt32(goal->GetStatus()->PosX));
    const auto gy = static_cast<std::int64_t>(Packet::TruncateToInt32(goal->GetStatus()->PosY));
    std::uint32_t farthest = 0;
    std::int64_t longest = 0;
    for (auto* n = controlled->First(); n != nullptr; n = controlled->Next(n)) {
        IActor* actor = n->m_pData->m_Value;
        if (actor == nullptr || n->m_pData->m_Key == self || actor->GetMemento()->GetTarget() != target)
            continue;
        const std::int64_t dx = Packet::TruncateToInt32(actor->GetStatus()->PosX) - gx;
        const std::int64_t dy = Packet::TruncateToInt32(actor->GetStatus()->PosY) - gy;
        const std::int64_t squared = dx * dx + dy * dy;
        if (squared > longest) {
            longest = squared;
            farthest = n->m_pData->m_Key;
        }
    }
    return farthest;
}

// The actor of the id, if known, gives up: not engaged, mood REST, Explore at the time.
void CallOff(std::uint32_t id, std::uint32_t time)
{
    IActor* actor = FindKnown(id);
    if (actor == nullptr)
        return;
    actor->GetMemento()->SetEngaged(0);
    const std::int32_t rest = REST;
    actor->SetMood(&rest);
    actor->SetMode(ModeOf(ACTION_EXPLORE), time, 0);
}

} // namespace

void LimitPursuers(std::uint32_t self, std::uint32_t target, std::int32_t maxPursuers, std::uint32_t time)
{
    // Self is counted if it has this target, though it is never the one called off. With 5
    // pursuers and a limit of 3 the loop runs twice; a limit of -4 would give 9 and is cut to 5.
    const auto count = static_cast<std::int64_t>(CountTargeting(target));
    // At most every pursuer, whatever the table's limit.
    std::int64_t excess = count - maxPursuers;
    if (excess > count)
        excess = count;
    for (; excess > 0; --excess) {
        if (const std::uint32_t id = FarthestPursuer(self, target); id != 0)
            CallOff(id, time);
    }
}

} // namespace Framework::Sequence::Director
