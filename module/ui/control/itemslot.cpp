/*
 * Builds one child item cell per entry on a grid, turns mouse presses on the grid into events, and
 * drives the cool-down effect on the cells. SetItems empties the grid through ClearCells and
 * refills it through AddCell, which reads the cell size and picture left by ApplyProperty and the
 * flag left by EnableCoolTime, so both belong before it. UpdateCoolTime later walks the same
 * cells. They are kept in m_Cells as composites keyed by column, then row.
 */
#include "module/ui/control/itemslot.h"

#include "module/dollstage/message/mousemsg.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/driverkernel/manager/timemanager.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/control/child.h"
#include "module/ui/control/item.h"
#include "share/logicobject/article/icooltime.h"
#include "share/logicobject/article/iitem.h"
#include "share/logicobject/creature/ipc.h"
#include "share/packet/truncate.h"

namespace Framework::UI::Control {

namespace {

// The item kinds whose cells show the cool-down.
bool HasCoolTime(std::uint32_t kind) { return kind == 1 || kind == 2; }

} // namespace

ItemSlot::~ItemSlot()
{
    m_Cells.clear();
    if (m_bCreated)
        ItemSlot::Close();
}

bool ItemSlot::OnMessage(Framework::System::IMessage* message)
{
    // The type has to be checked before the static_cast below, which verifies nothing itself.
    if (m_pComposite == nullptr || !m_pComposite->IsEnabled() || message == nullptr ||
        message->GetType() != CMouseEventMsg::kType || !IsAddressedTo(message, m_pComposite))
        return false;
    const auto* event = static_cast<const CMouseEventMsg*>(message);
    if (event->m_dwKind == 1) {
        const Rect& rect = m_pComposite->GetState().rect;
        // With cells 32 wide, a press 48 pixels right of the grid's left edge gives 48 / 32 * 10 =
        // 15: column 1, five tenths in.
        Raise(1, PositionParameter(Tenths(WrapSubtract(event->m_Mouse.x, rect.left), m_nCellWidth),
                                   Tenths(WrapSubtract(event->m_Mouse.y, rect.top), m_nCellHeight)));
    } else if (event->m_dwKind == 3) {
        Raise(2, 0);
    }
    return true;
}

std::int32_t ItemSlot::Tenths(std::int32_t offset, std::int32_t cellSize) const
{
    // Without this, a cell size of 0 would send an infinity or a NaN into the integer conversion.
    if (cellSize == 0)
        return 0;
    // Dividing as double keeps the part within a cell, which integer division would drop.
    return Packet::TruncateToInt32(static_cast<float>(static_cast<double>(offset) / cellSize * 10.0));
}

void ItemSlot::SetTitle(const TitleInfo& title)
{
    if (m_pDraw == nullptr)
        return;
    m_Title = title;
    m_pDraw->SetText(m_Title);
}

bool ItemSlot::Close() { return IControl::Close(); }

// Existing cells keep the size and picture they were made with; only later AddCell calls use the
// new ones. Tenths uses the new size at once.
void ItemSlot::ApplyProperty(const ControlProperty& property)
{
    m_nCellWidth = property.itemSlot.cellWidth;
    m_nCellHeight = property.itemSlot.cellHeight;
    m_Image = property.image;
    Update(ControlState(m_State));
}

void ItemSlot::SetItems(const std::vector<ItemSlotEntry>& entries, bool colourMode)
{
    // Set ahead of the loop because AddCell reads it for each cell.
    m_bColourMode = colourMode;
    ClearCells();
    for (const ItemSlotEntry& entry : entries)
        AddCell(entry);
}

// Cells made earlier neither gain nor lose an overlay, so call this before SetItems. Switching it
// off makes UpdateCoolTime return at once, without telling the overlays anything.
void ItemSlot::EnableCoolTime(bool enable) { m_bCoolTime = enable; }

void ItemSlot::AddCell(const ItemSlotEntry& entry)
{
    if (m_pComposite == nullptr)
        return;
    const auto place = std::make_pair(entry.column, entry.row);
    // Tested before a child is created: emplace would refuse the second key and leave a composite
    // that ClearCells could not find.
    if (m_Cells.count(place) != 0) {
        Util::FormatDebug("Item slot %s has a cell at %d, %d already; the second item there is skipped",
                          m_pComposite->GetName().c_str(), entry.column, entry.row);
        return;
    }
    // An item without its table row is shown as one empty cell.
    const bool hasRow = entry.item != nullptr && entry.item->GetFlyweight() != nullptr && entry.item->GetRow() != nullptr;
    const Framework::Article::Item::STOCK* row = hasRow ? entry.item->GetRow() : nullptr;
    const std::int32_t across = row != nullptr ? row->byWidth : 1;
    const std::int32_t down = row != nullptr ? row->byHeight : 1;

    ControlDesc desc;
    desc.visible = true;
    desc.enabled = true;
    desc.border = true;
    desc.layer = 100;
    // An item 2 across and 3 down at column 2, row 1 with 32 by 32 cells gets left 64, top 32,
    // right 128 and bottom 128.
    desc.rect.left = WrapMultiply(entry.column, m_nCellWidth);
    desc.rect.top = WrapMultiply(entry.row, m_nCellHeight);
    desc.rect.right = WrapAdd(desc.rect.left, WrapMultiply(across, m_nCellWidth));
    desc.rect.bottom = WrapAdd(desc.rect.top, WrapMultiply(down, m_nCellHeight));
    desc.name = Util::Format("%s_%d_%d", m_pComposite->GetName().c_str(), entry.column, entry.row);

    ControlProperty property;
    property.item.type = 0;
    property.item.cellWidth = m_nCellWidth;
    property.item.cellHeight = m_nCellHeight;
    property.item.cellsAcross = across;
    property.item.cellsDown = down;
    property.item.moveable = false;
    // A non-null row implies a non-null item, so the index is read only when there is an item to
    // ask.
    property.item.itemIndex = row != nullptr ? entry.item->GetIndex() : 0;
    property.image = m_Image;

    const Child cell = CreateChild(m_pComposite, kItem, desc, nullptr, &property);
    // The cast gives null both for a null control and for one of another class, so one test covers
    // both. Such a child never enters m_Cells.
    auto* item = dynamic_cast<Item*>(cell.control);
    if (item == nullptr) {
        DestroyChild(cell.composite);
        return;
    }
    item->SetItem(entry.item, true);
    // Only a dim of exactly 1 gives the dim tint; other values give the plain one.
    if (m_bColourMode)
        item->SetItemColor(entry.dim == 1 ? kDimColor : kPlainColor);
    // Cells that fail this test have no overlay made here; UpdateCoolTime asks HasCoolTimePanel
    // and passes over cells without one.
    if (m_bCoolTime && row != nullptr && HasCoolTime(row->dwKind))
        item->CreateCoolTimePanel();
    m_Cells.emplace(place, cell.composite);
}

void ItemSlot::ClearCells()
{
    // The map holds plain pointers, so clearing it alone would leave the children in the tree;
    // each one is destroyed first.
    for (const auto& [place, composite] : m_Cells)
        DestroyChild(composite);
    m_Cells.clear();
    if (m_pComposite != nullptr)
        m_pComposite->Refresh();
}

void ItemSlot::UpdateCoolTime()
{
    if (!m_bCoolTime)
        return;
    auto* user = Framework::ModelCenter::Model2::IGameUser::ms_pInstance;
    Framework::Creature::IPC* pc = user != nullptr ? user->GetPC() : nullptr;
    auto* manager = pc != nullptr ? pc->GetArticleOf<Framework::Article::ICoolTime::IManager>() : nullptr;
    Framework::Article::ICoolTime* coolTime = manager != nullptr ? manager->Get(0) : nullptr;
    IDriverKernel* kernel = IDriverKernel::ms_pInstance;
    ITimeManager* clock = kernel != nullptr ? kernel->GetTimeManager() : nullptr;
    if (coolTime == nullptr || clock == nullptr) {
        if (!m_bCoolTimeReported)
            Util::FormatDebug("Item slot %s has no cool time to show: no local player, cool-time manager or clock",
                              m_strName.c_str());
        // Nothing in this class resets the flag, so a later lapse stays silent too.
        m_bCoolTimeReported = true;
        return;
    }
    const std::uint32_t now = clock->GetServerTime();
    // No separate null test is needed for the manager, since coolTime can be non-null only if the
    // manager was.
    manager->Update(now);
    if (coolTime->IsReady()) {
        // Only the first update after a cool-down resets the effects; the flag drops after the
        // loop, so further updates while ready skip it.
        if (m_bCoolDownActive) {
            for (const auto& [place, composite] : m_Cells) {
                auto* item = dynamic_cast<Item*>(composite->GetControl());
                if (item != nullptr && item->HasCoolTimePanel())
                    item->SetCoolTimeEffectStarted(false);
            }
        }
        m_bCoolDownActive = false;
        return;
    }
    m_bCoolDownActive = true;
    const std::uint32_t* period = coolTime->GetPeriod();
    // Subtracting as unsigned keeps the difference right when the clock wraps. With a period of
    // 1000 to 6000 and now at 2500, elapsed is 1500 and total is 5000.
    const auto elapsed = static_cast<std::int32_t>(now - period[0]);
    const auto total = static_cast<std::int32_t>(period[1] - period[0]);
    for (const auto& [place, composite] : m_Cells) {
        auto* item = dynamic_cast<Item*>(composite->GetControl());
        if (item != nullptr && item->HasCoolTimePanel())
            item->PlayCoolTimeEffect(elapsed, total);
    }
}

Item* ItemSlot::GetCell(std::int32_t column, std::int32_t row) const
{
    const auto found = m_Cells.find(std::make_pair(column, row));
    return found != m_Cells.end() ? dynamic_cast<Item*>(found->second->GetControl()) : nullptr;
}

} // namespace Framework::UI::Control
