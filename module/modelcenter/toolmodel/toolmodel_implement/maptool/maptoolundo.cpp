/*
 * Keeps one terrain stroke as a list of old vertex values and exchanges them with the map. Editing
 * code sets the kind, asks Contains and then records; Append stores the cell and its key together.
 * The kind set last decides which map value Undo swaps, so SetKind drops records that hold another
 * sort of value.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolundo.h"

#include <bit>

#include "module/controller/message/inputmsg.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptool.h"
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolresmessenger.h"

namespace {

std::uint64_t VertexKey(std::int32_t col, std::int32_t row)
{
    // Row 2, column 3 gives 0x0000000200000003. The casts to unsigned keep a negative column from
    // spreading its sign bits over the row half.
    return (std::uint64_t{static_cast<std::uint32_t>(row)} << 32) | static_cast<std::uint32_t>(col);
}

} // namespace

bool CMaptoolUndo::OnMessage(Framework::System::IMessage* message)
{
    if (message == nullptr || message->GetType() != CKeyDownMsg::kType ||
        static_cast<const CKeyDownMsg*>(message)->m_dwKey != 'Z')
        return false;
    if (m_bEnabled)
        Undo();
    return true;
}

void CMaptoolUndo::RecordValue(std::int32_t col, std::int32_t row, std::int32_t value)
{
    Append(UndoCell{col, row, value, 0.0f});
}

void CMaptoolUndo::RecordHeight(std::int32_t col, std::int32_t row, float height)
{
    Append(UndoCell{col, row, 0, height});
}

std::int32_t CMaptoolUndo::Restores(std::int32_t kind)
{
    if (kind >= kFirstHeightKind && kind <= kLastHeightKind)
        return 1;
    return kind == kTileKind ? 2 : (kind == kColorKind ? 3 : 0);
}

void CMaptoolUndo::SetKind(std::int32_t kind)
{
    const std::int32_t restores = Restores(kind);
    // Kinds 9 and 12 both restore heights, so switching between them keeps the records; 9 to 19
    // empties them. A kind that restores nothing, such as 21, keeps them too.
    if (restores != 0 && m_nRecorded != 0 && restores != m_nRecorded)
        Clear();
    m_nKind = kind;
}

void CMaptoolUndo::Append(const UndoCell& cell)
{
    if (m_nRecorded == 0)
        m_nRecorded = Restores(m_nKind);
    m_Records.push_back(cell);
    m_Recorded.insert(VertexKey(cell.col, cell.row));
}

bool CMaptoolUndo::Contains(std::int32_t col, std::int32_t row) const
{
    return m_Recorded.contains(VertexKey(col, row));
}

void CMaptoolUndo::Clear()
{
    m_Records.clear();
    m_Recorded.clear();
    m_nRecorded = 0;
}

void CMaptoolUndo::Undo()
{
    CMaptool* tool = Tool();
    if (tool == nullptr)
        return;
    CMaptoolResMessenger& map = tool->GetResMessenger();
    // The swap is its own inverse: record 1 and map 5 become record 5 and map 1, and the next call
    // reverses that. It relies on one record per vertex.
    for (UndoCell& cell : m_Records) {
        if (m_nKind >= kFirstHeightKind && m_nKind <= kLastHeightKind) {
            const float current = map.GetVertexHeight(cell.col, cell.row);
            map.SetVertexHeight(cell.col, cell.row, cell.height);
            cell.height = current;
        } else if (m_nKind == kTileKind) {
            const std::uint32_t current = map.GetVertexLayer(cell.col, cell.row);
            map.SetVertexLayer(cell.col, cell.row, static_cast<std::uint32_t>(cell.value));
            cell.value = static_cast<std::int32_t>(current);
        } else if (m_nKind == kColorKind) {
            const std::uint32_t current = map.GetVertexColor(cell.col, cell.row);
            map.SetVertexColor(cell.col, cell.row, std::bit_cast<std::uint32_t>(cell.value));
            cell.value = std::bit_cast<std::int32_t>(current);
        }
    }
}
