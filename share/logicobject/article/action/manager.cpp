/*
 * Keeps a creature's current action record together with the state that interprets it, and passes
 * questions of time, position and change on to that state. SetAction checks only that the type has
 * a state, so a caller that wants the rules kept asks CanChangeTo first. SetUp binds the table row
 * and the creature, Close unbinds both.
 */
#include "share/logicobject/article/action/manager.h"

#include <cstring>

#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/action/istate.h"
#include "share/logicobject/gametime.h"
#include "share/logicobject/icreature.h"
#include "share/logicobject/support/map/iflyweight.h"

namespace Framework::Article::Action {

namespace {

// The state of the type, or null (also without a state container).
IState* StateOf(Packet::ActionType type)
{
    const IState::IContainer* states = IState::IContainer::ms_pInstance;
    return states != nullptr ? states->Find(type) : nullptr;
}

} // namespace

void Provider::Update(std::uint32_t time)
{
    // The state may call SetAction and so replace m_pState during this call; the state container
    // owns the states, so the running one stays alive.
    if (m_pState != nullptr)
        m_pState->Update(time, *this);
}

bool Provider::IsMovableCell(std::uint16_t x, std::uint16_t y) const
{
    using Grid = Framework::Support::Map::IFlyweight;
    // Without a creature or a grid for its map, every cell counts as free.
    if (m_pCreature == nullptr)
        return true;
    Grid::IContainer* grids = Grid::IContainer::ms_pInstance;
    const Grid* grid = grids != nullptr ? grids->Find(m_pCreature->GetMapIndex()) : nullptr;
    if (grid == nullptr)
        return true;
    const Grid::Stock& stock = *grid->Get();
    const auto width = static_cast<std::uint32_t>(stock.nWidth);
    const auto height = static_cast<std::uint32_t>(stock.nHeight);
    constexpr auto kCells = static_cast<std::uint32_t>(Grid::Stock::kSide * Grid::Stock::kSide);
    if (x < width && y < height) {
        // Cells lie row by row: with width 100, cell (3, 2) is 3 + 100 * 2 = 203. The 64-bit
        // product cannot wrap, and the count check keeps the index inside the array even when
        // width and height claim more.
        const std::uint64_t cell = x + static_cast<std::uint64_t>(width) * y;
        if (cell < kCells)
            return stock.byGrid[static_cast<std::uint32_t>(cell)] == 0;
    }
    System::DebugOutput(Util::Format("Map::IsMovableCell - poscell ( %d, %d ) is out of bound - 3\n", x, y).c_str());
    return false;
}

bool Provider::CanChangeTo(const Packet::ActionRecord& record) const
{
    const IState* next = StateOf(record.GetType());
    if (next == nullptr)
        return false;
    // The opening records carry no time; as the server clock may stand anywhere in its range, a
    // wrapping comparison with their 0 could call any new record stale, so they count as over.
    const std::uint32_t current = m_Record.GetTime();
    std::uint32_t endTime = 0;
    // A timed record that ends no later than the current one began is stale: with a current start
    // of 5000, an end of 5000 is refused and 5001 goes on to the current state's rule.
    if (current != 0 && next->GetEndTime(record, endTime) && !Framework::GameTime::IsBefore(current, endTime))
        return false;
    return m_pState == nullptr || m_pState->CanChangeTo(record, *this);
}

bool Provider::SetAction(const Packet::ActionRecord& record)
{
    IState* state = StateOf(record.GetType());
    if (state == nullptr)
        return false;
    // Only the record's own length is copied, so bytes past it keep their earlier content.
    // m_Position is left alone.
    std::memcpy(m_Record.byData, record.byData, record.GetLength());
    m_pState = state;
    m_dwTag = 0;
    return true;
}

std::int32_t Provider::ShiftTime(Packet::ActionRecord& record, std::uint32_t time) const
{
    const IState* state = StateOf(record.GetType());
    return state != nullptr ? state->ShiftTime(record, time) : 0;
}

Packet::WirePosition Provider::MoveStep(std::uint32_t time)
{
    return m_pState != nullptr ? m_pState->GetPosition(time, *this) : m_Position;
}

bool Provider::IsInPlay() const { return m_pState != nullptr && m_pState->IsInPlay(); }

void Manager::Close()
{
    m_Action.SetFlyweight(nullptr);
    m_Action.SetCreature(nullptr);
}

void Manager::SetUp(const Category& category)
{
    IFlyweight::IContainer* rows = IFlyweight::IContainer::ms_pInstance;
    m_Action.SetFlyweight(rows != nullptr ? rows->Find(category) : nullptr);
    m_Action.SetCreature(GetOwner());
    m_Action.SetTag(0);
}

} // namespace Framework::Article::Action
