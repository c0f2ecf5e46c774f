/*
 * Keeps items in a paged grid of cells, where an item fills as many cells as its row's width and
 * height. Each filled cell stores the item and its offset from the item's anchor, the top left
 * cell, so an item can be found and taken out from any cell it covers. TestPlace judges what
 * laying an item somewhere would do, and PutItem, SwapItem, JoinItem and StackItem act only on
 * their own answer from it. Lay and TakeOut do the writing and leave such checks to their callers.
 * Walks, copies and counts go by anchors, so an item of several cells is met once.
 */
#include "share/logicobject/article/item/package.h"

#include <algorithm>
#include <string>

#include "framework/common/check.h"
#include "framework/filelog/ifilelog.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"
#include "share/logicobject/article/item/socket/iflyweight.h"
#include "share/logicobject/support/irandom.h"

namespace Framework::Article::Item {

namespace {

using Code = STOCK::E_CODE;

// The footprint of an item: its row's width and height; false without a row.
bool FootprintOf(const IItem& item, std::int32_t& width, std::int32_t& height)
{
    const STOCK* row = item.GetRow();
    if (row == nullptr)
        return false;
    width = row->byWidth;
    height = row->byHeight;
    return true;
}

std::uint32_t TypeOf(const IItem& item)
{
    const STOCK* row = item.GetRow();
    return row != nullptr ? row->dwType : 0;
}

} // namespace

Package::Package(std::uint8_t pages, std::uint8_t width, std::uint8_t height) { Create(pages, width, height); }

bool Package::Create(std::uint8_t pages, std::uint8_t width, std::uint8_t height)
{
    // The size is set once: a grid that has cells refuses a second call, so laid items can't be
    // dropped by resizing.
    if (!m_Cells.empty())
        return false;
    m_Size = {pages, width, height};
    m_nCellCount = pages * width * height;
    m_Cells.assign(static_cast<std::size_t>(m_nCellCount), Cell());
    m_nIteration = 0;
    return true;
}

void Package::Clear()
{
    // The items go back to the pool while the cells still name them; Reset then wipes the cells.
    // Reset alone forgets the items without giving them back.
    for (std::int32_t i = NextAnchor(0); i < m_nCellCount; i = NextAnchor(i + 1))
        GiveBack(m_Cells[i].pItem);
    Reset();
}

void Package::Reset()
{
    std::fill(m_Cells.begin(), m_Cells.end(), Cell());
    m_nIteration = 0;
}

void Package::CopyTo(IPackage& other) const
{
    auto* grid = dynamic_cast<Package*>(&other);
    if (grid == nullptr) {
        REPORT_CHECK();
        return;
    }
    // The other grid drops its items without giving them back and then shares this grid's. It must
    // be a different grid, since it is emptied before this one is read.
    grid->Reset();
    for (std::int32_t i = NextAnchor(0); i < m_nCellCount; i = NextAnchor(i + 1))
        grid->Lay(PlaceOf(i), m_Cells[i].pItem);
}

IItem* Package::GetItem(const Place& place) const
{
    if (!IsValidPlace(place)) {
        System::DebugOutput("[ WARNING ] INVALID PLACE...getitem\n");
        return nullptr;
    }
    // Any cell of the footprint answers, not just the anchor.
    return m_Cells[IndexOf(place)].pItem;
}

bool Package::FindItemPlace(const IItem* item, Place& place) const
{
    for (std::int32_t i = NextAnchor(0); i < m_nCellCount; i = NextAnchor(i + 1)) {
        // Compares pointers, so it finds this very item and not another of the same index.
        if (m_Cells[i].pItem == item) {
            place = PlaceOf(i);
            return true;
        }
    }
    return false;
}

IItem* Package::First()
{
    // The position is a cell index shared with Next, so one walk can run at a time. Popping the
    // current item doesn't disturb it, as Next looks at later cells.
    m_nIteration = NextAnchor(0);
    return m_nIteration < m_nCellCount ? m_Cells[m_nIteration].pItem : nullptr;
}

IItem* Package::Next()
{
    // Past the end the position is held at the cell count before 1 is added, so repeated calls
    // don't let it grow without limit.
    m_nIteration = NextAnchor(std::min(m_nIteration, m_nCellCount) + 1);
    return m_nIteration < m_nCellCount ? m_Cells[m_nIteration].pItem : nullptr;
}

std::uint32_t Package::CopyItems(Anchored* out, std::uint32_t room) const
{
    std::uint32_t copied = 0;
    // The loops run in the order the cells are stored, so the pointer steps along with the place
    // and no index has to be worked out.
    const Cell* cell = m_Cells.data();
    for (std::uint8_t page = 0; page < m_Size.byPages; ++page) {
        for (std::uint8_t y = 0; y < m_Size.byHeight; ++y) {
            for (std::uint8_t x = 0; x < m_Size.byWidth; ++x, ++cell) {
                if (!IsAnchor(*cell))
                    continue;
                // Tested before writing, so no more than room entries are written; a result equal
                // to room can mean that items remain.
                if (copied == room)
                    return copied;
                out[copied++] = {{page, x, y}, cell->pItem};
            }
        }
    }
    return copied;
}

std::int32_t Package::Count() const
{
    return static_cast<std::int32_t>(std::count_if(m_Cells.begin(), m_Cells.end(), [this](const Cell& cell) { return IsAnchor(cell); }));
}

IItem::IPackage::Test Package::TestPlace(const Place& place, const IItem* item) const
{
    // A null item asks whether there is something to take. PutItem and SwapItem rely on neither
    // answer being FREE or SWAP to turn null away before they use the item.
    if (item == nullptr)
        return IsValidPlace(place) && m_Cells[IndexOf(place)].pItem != nullptr ? COVERED : BLOCKED;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!FootprintOf(*item, width, height))
        return BLOCKED;
    const IItem* covered = nullptr;
    // The coordinates are wider than a byte, so a footprint that runs past 255 is seen as outside
    // instead of wrapping round to column 0.
    for (std::int32_t x = place.byX; x < place.byX + width; ++x) {
        for (std::int32_t y = place.byY; y < place.byY + height; ++y) {
            if (place.byPage >= m_Size.byPages || x >= m_Size.byWidth || y >= m_Size.byHeight)
                return BLOCKED;
            const IItem* cell = m_Cells[x + m_Size.byWidth * (y + m_Size.byHeight * place.byPage)].pItem;
            if (cell == nullptr)
                continue;
            // One item under the footprint can be swapped, stacked on or joined; a second,
            // different one blocks the place.
            if (covered != nullptr && covered != cell)
                return BLOCKED;
            covered = cell;
        }
    }
    if (covered == nullptr)
        return FREE;
    // Over an item, a stone answers JOIN or BLOCKED, so it is neither stacked nor swapped.
    if (TypeOf(*item) == Code::SOCKET_STONE)
        return TestStone(*covered, *item);
    // The stack counts play no part here: STACK can come back for a full stack, and MergeStack
    // then moves nothing.
    const ItemRecord& held = *covered->GetRecord();
    const ItemRecord& arriving = *item->GetRecord();
    return held.wIndex == arriving.wIndex && held.bStackable == 1 && arriving.bStackable == 1 ? STACK : SWAP;
}

IItem::IPackage::Test Package::TestStone(const IItem& covered, const IItem& stone) const
{
    const ItemRecord& record = *covered.GetRecord();
    const std::uint16_t index = stone.GetRecord()->wIndex;
    // The count in the record is capped at the length of the socket array, so a larger count can't
    // read past it.
    const std::uint32_t sockets = std::min<std::uint32_t>(record.SockCount, ItemRecord::kSockets);
    Socket::IFlyweight::IContainer* table = Socket::IFlyweight::IContainer::ms_pInstance;
    for (std::uint32_t i = 0; i < sockets; ++i) {
        // A socket value of 0 is free. With no free socket the loop finds nothing and the stone is
        // BLOCKED.
        if (record.wSocket[i] != 0)
            continue;
        const Socket::IFlyweight* row = table != nullptr ? table->Find(index) : nullptr;
        if (row == nullptr) {
            System::DebugOutput(Util::Format("[ ASSERT ] Null SocketStone Information. socketindex %d\n", index).c_str());
            continue;
        }
        if (row->Accepts(TypeOf(covered)))
            return JOIN;
    }
    return BLOCKED;
}

bool Package::PutItem(const Place& place, IItem* item)
{
    if (TestPlace(place, item) != FREE)
        return false;
    Lay(place, item);
    return true;
}

// On success the item that lay there passes to the caller; null means that nothing changed.
IItem* Package::SwapItem(const Place& place, IItem* item)
{
    if (TestPlace(place, item) != SWAP)
        return nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    FootprintOf(*item, width, height);
    for (std::int32_t x = place.byX; x < place.byX + width; ++x) {
        for (std::int32_t y = place.byY; y < place.byY + height; ++y) {
            const Place cell{place.byPage, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
            if (x >= m_Size.byWidth || y >= m_Size.byHeight || !IsValidPlace(cell)) {
                System::DebugOutput("[ WARNING ] INVALID PLACE...SwapItem\n");
                return nullptr;
            }
            // The covered item need not lie under the place itself, so the footprint is searched.
            // For a 2 x 2 item at column 3, row 2, over an item that covers just column 4, row 3,
            // it is found at the fourth cell.
            if (m_Cells[IndexOf(cell)].pItem == nullptr)
                continue;
            // The old item is popped first, because TakeOut would otherwise miss the cells the new
            // one had overwritten. SWAP promised a single covered item, so the whole footprint is
            // free afterwards.
            IItem* taken = PopItem(cell);
            Lay(place, item);
            return taken;
        }
    }
    return nullptr;
}

IItem* Package::PopItem(const Place& place)
{
    if (!IsValidPlace(place)) {
        System::DebugOutput("[ WARNING ] INVALID PLACE...popitem\n");
        return nullptr;
    }
    IItem* item = m_Cells[IndexOf(place)].pItem;
    if (item != nullptr)
        TakeOut(place);
    return item;
}

// On success returns the item that received the stone, not the stone. The stone isn't given back
// here and stays with the caller.
IItem* Package::JoinItem(const Place& place, IItem* stone)
{
    if (TestPlace(place, stone) != JOIN)
        return nullptr;
    const std::uint16_t index = stone->GetRecord()->wIndex;
    if (TypeOf(*stone) != Code::SOCKET_STONE) {
        const std::string line = Util::Format("!!! Package::JoinItem FAILED !!! item %d is not a socket stone\n", index);
        System::DebugOutput(line.c_str());
        if (Framework::IFileLog::ms_pInstance != nullptr)
            Framework::IFileLog::ms_pInstance->Write(line.c_str());
        return nullptr;
    }
    IItem* covered = GetItem(place);
    Socket::IFlyweight::IContainer* table = Socket::IFlyweight::IContainer::ms_pInstance;
    const Socket::IFlyweight* row = table != nullptr ? table->Find(index) : nullptr;
    if (row == nullptr) {
        System::DebugOutput(Util::Format("[ ASSERT ] Null SocketStone Information. socketindex %d\n", index).c_str());
        return nullptr;
    }
    if (!row->Accepts(TypeOf(*covered))) {
        System::DebugOutput(
            Util::Format("[ ASSERT ] Invalie Socket Item Code. socketindex %d / code %u\n", index, TypeOf(*covered)).c_str());
        return nullptr;
    }
    const ItemRecord& record = *covered->GetRecord();
    const std::uint32_t sockets = std::min<std::uint32_t>(record.SockCount, ItemRecord::kSockets);
    for (std::uint32_t i = 0; i < sockets; ++i) {
        // The first free socket is taken: with sockets 7, 0, 0 the stone's index goes to socket 1.
        if (record.wSocket[i] == 0)
            return covered->SetSocket(i, index) ? covered : nullptr;
    }
    return nullptr;
}

// Returns what is left of the arriving stack. Null means either that nothing was merged or that
// all of it was, in which case the item has gone back to the pool and must not be used again. With
// a maximum of 50, 10 onto 45 leaves 50 in the grid and returns the item with 5.
IItem* Package::StackItem(const Place& place, IItem* item)
{
    if (TestPlace(place, item) != STACK || !MergeStack(*GetItem(place), *item))
        return nullptr;
    if (item->GetRecord()->byStackCount != 0)
        return item;
    GiveBack(item);
    return nullptr;
}

// Takes the first fit, with no chance involved. The place is written only on success, and PutItem
// accepts it as long as the grid hasn't changed since.
bool Package::CheckRandomInsert(const IItem* item, Place& place) const
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (item == nullptr || !FootprintOf(*item, width, height))
        return false;
    // The places whose footprint leaves the page test BLOCKED: only the others are tried.
    const std::int32_t lastX = m_Size.byWidth - width;
    // In a grid 10 wide and 5 high, a 2 x 3 item is tried at columns 0 to 8 and rows 0 to 2. An
    // item larger than the page makes a limit negative, so its loop doesn't run and the result is
    // false.
    const std::int32_t lastY = m_Size.byHeight - height;
    const std::int32_t pageCells = m_Size.byWidth * m_Size.byHeight;
    for (std::int32_t page = 0; page < m_Size.byPages; ++page) {
        const Cell* pageStart = m_Cells.data() + page * pageCells;
        for (std::int32_t y = 0; y <= lastY; ++y) {
            for (std::int32_t x = 0; x <= lastX; ++x) {
                bool free = true;
                for (std::int32_t row = y; free && row < y + height; ++row) {
                    const Cell* cell = pageStart + row * m_Size.byWidth + x;
                    for (std::int32_t column = 0; column < width; ++column) {
                        if (cell[column].pItem != nullptr) {
                            free = false;
                            break;
                        }
                    }
                }
                if (free) {
                    place = {static_cast<std::uint8_t>(page), static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
                    return true;
                }
            }
        }
    }
    return false;
}

bool Package::IsValidPlace(const Place& place) const
{
    return place.byPage < m_Size.byPages && place.byX < m_Size.byWidth && place.byY < m_Size.byHeight;
}

bool Package::FindStackPlace(const IItem* item, Place& place) const
{
    // Stones are left out, as TestPlace doesn't answer STACK for them.
    if (item == nullptr || item->GetRow() == nullptr || TypeOf(*item) == Code::SOCKET_STONE)
        return false;
    const ItemRecord& arriving = *item->GetRecord();
    if (arriving.bStackable != 1)
        return false;
    for (std::int32_t i = 0; i < m_nCellCount; ++i) {
        const IItem* held = m_Cells[i].pItem;
        if (held == nullptr)
            continue;
        // The whole arriving stack must fit: with a maximum of 50, 10 isn't offered to a stack of
        // 45 but is to one of 40. The sum is an int, so two byte counts can't wrap.
        const ItemRecord& record = *held->GetRecord();
        const STOCK* row = held->GetRow();
        if (record.wIndex != arriving.wIndex || record.bStackable != 1 || row == nullptr || row->bStack != 1 ||
            record.byStackCount + arriving.byStackCount > row->byMaxStackCount)
            continue;
        const Place candidate = PlaceOf(i);
        // Confirms that the footprint laid from this cell stays on the page and touches no second
        // item.
        if (TestPlace(candidate, item) == STACK) {
            place = candidate;
            return true;
        }
    }
    return false;
}

// Splits a stack: the new item carries the count, isn't laid in the grid and belongs to the
// caller.
IItem* Package::StackPick(const Place& place, std::uint8_t count)
{
    IItem* source = GetItem(place);
    if (source == nullptr) {
        System::DebugOutput("Package::StackPick : pPopItem is NULL\n");
        return nullptr;
    }
    // At least one must stay behind, so a stack of 10 gives up to 9; taking the whole stack is
    // PopItem's work.
    if (count >= source->GetRecord()->byStackCount) {
        System::DebugOutput("Package::StackPick : byCount <= byStackCount + 1\n");
        return nullptr;
    }
    IItem::IFactory* items = IItem::IFactory::ms_pInstance;
    IItem* item = items != nullptr ? items->Create(1, nullptr) : nullptr;
    if (item == nullptr) {
        System::DebugOutput("Package::StackPick : pNewItem == NULL\n");
        return nullptr;
    }
    Framework::Support::IRandom* random = Framework::Support::IRandom::ms_pInstance;
    if (random == nullptr) {
        REPORT_CHECK();
        items->Release(1, item);
        return nullptr;
    }
    ItemRecord record;
    // The new stack shares the item index but gets its own serial number from the random service.
    record.wIndex = source->GetRecord()->wIndex;
    record.dwSerialNumber = random->Next();
    record.byStackCount = count;
    record.bStackable = 1;
    if (!item->Open(record)) {
        System::DebugOutput("Package::StackPick : pNewItem->Open( stStock ) == FALSE\n");
        items->Release(1, item);
        return nullptr;
    }
    // The source is reduced last, so a failure above leaves its count as it was.
    source->GetRecord()->byStackCount = static_cast<std::uint8_t>(source->GetRecord()->byStackCount - count);
    return item;
}

// Undoes the index formula of TestPlace and Lay. With pages 10 wide and 5 high, page 1, column 3,
// row 2 is cell 3 + 10 * (2 + 5) = 73; back again, 73 / 50 is page 1 and the remaining 23 gives
// column 3, row 2.
IItem::IPackage::Place Package::PlaceOf(std::int32_t index) const
{
    const std::int32_t pageCells = m_Size.byWidth * m_Size.byHeight;
    const std::int32_t inPage = index % pageCells;
    return {static_cast<std::uint8_t>(index / pageCells), static_cast<std::uint8_t>(inPage % m_Size.byWidth),
            static_cast<std::uint8_t>(inPage / m_Size.byWidth)};
}

std::int32_t Package::NextAnchor(std::int32_t from) const
{
    // Without a further anchor the result is the cell count, or the start itself when that lies
    // beyond it, so callers test for less than the count.
    std::int32_t i = from;
    while (i < m_nCellCount && !IsAnchor(m_Cells[i]))
        ++i;
    return i;
}

// Overwrites whatever the cells hold, so the caller must have made sure that they are free.
void Package::Lay(const Place& anchor, IItem* item)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!FootprintOf(*item, width, height))
        return;
    for (std::int32_t dx = 0; dx < width; ++dx) {
        for (std::int32_t dy = 0; dy < height; ++dy) {
            const std::int32_t x = anchor.byX + dx;
            const std::int32_t y = anchor.byY + dy;
            // Cells outside the grid are skipped, which matters when CopyTo fills a smaller grid.
            if (anchor.byPage >= m_Size.byPages || x >= m_Size.byWidth || y >= m_Size.byHeight)
                continue;
            m_Cells[x + m_Size.byWidth * (y + m_Size.byHeight * anchor.byPage)] =
                Cell{static_cast<std::uint8_t>(dx), static_cast<std::uint8_t>(dy), item};
        }
    }
}

void Package::TakeOut(const Place& place)
{
    const Cell& cell = m_Cells[IndexOf(place)];
    // The stored offset leads back to the anchor: for an item at column 3, row 2, the cell at
    // column 4, row 3 holds 1 and 1, and subtracting them gives 3 and 2.
    const Place anchor{place.byPage, static_cast<std::uint8_t>(place.byX - cell.byDx),
                       static_cast<std::uint8_t>(place.byY - cell.byDy)};
    // An offset larger than the coordinate would have wrapped in the byte cast, 2 - 3 becoming
    // 255, so the originals are compared as well.
    if (cell.byDx > place.byX || cell.byDy > place.byY || !IsValidPlace(anchor)) {
        System::DebugOutput("[ WARNING ] INVALID PLACE...GetItemPlace\n");
        return;
    }
    // The pointer is copied because the loop clears the very cell that the reference names;
    // comparing through it would then miss the rest of the item.
    const IItem* item = cell.pItem;
    for (auto at = m_Cells.begin() + IndexOf(anchor); at != m_Cells.end(); ++at) {
        if (at->pItem == item)
            *at = Cell();
    }
}

// Moves as much of the arriving stack as fits, keeping the sum of both counts. It gives nothing
// back to the pool, so the caller deals with an arriving item left at 0.
bool MergeStack(IItem& held, IItem& arriving)
{
    ItemRecord& kept = *held.GetRecord();
    ItemRecord& added = *arriving.GetRecord();
    const STOCK* row = held.GetRow();
    if (kept.wIndex != added.wIndex || row == nullptr || row->byMaxStackCount < 2)
        return false;
    const std::uint8_t most = row->byMaxStackCount;
    // A full stack still counts as merged: true comes back with both counts unchanged, so true
    // doesn't mean that something moved.
    if (kept.byStackCount >= most)
        return true;
    // The kept count is below the maximum here, so the room is at least 1 and the subtraction
    // can't go negative.
    const auto room = static_cast<std::uint8_t>(most - kept.byStackCount);
    if (room < added.byStackCount) {
        kept.byStackCount = most;
        added.byStackCount = static_cast<std::uint8_t>(added.byStackCount - room);
    } else {
        // The sum is at most the maximum, itself a byte, so the cast loses nothing.
        kept.byStackCount = static_cast<std::uint8_t>(kept.byStackCount + added.byStackCount);
        added.byStackCount = 0;
    }
    return true;
}

} // namespace Framework::Article::Item
