#include "share/logicobject/support/table/provider.h"

#include "framework/common/check.h"
#include "module/system/runtime.h"
#include "module/system/util/util.h"

namespace Framework::Support::Table {

namespace {

// The longest cell text; later characters are dropped.
constexpr std::uint32_t kCellLength = 255;
// Rows and columns share one 32-bit key.
constexpr std::uint32_t kIndexLimit = 65536;

bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Row-major and descending: the parse stores every cell below all earlier ones, so the splay tree
// keeps the cell stored last at its root with the others in a chain to its right. Release walks
// from the smallest key, which is then the root, and gives the texts back in the reverse order of
// the parse, so that the next parse takes them from the pool in the same order again.
std::uint32_t CellKey(std::uint32_t row, std::uint32_t column) { return ~(row * kIndexLimit + column); }

} // namespace

const char* Provider::Cell(std::uint32_t row, std::uint32_t column) const
{
    if (row >= kIndexLimit || column >= kIndexLimit)
        return m_strEmpty.c_str();
    CellTable::Pair probe;
    probe.m_Key = CellKey(row, column);
    const auto* found = m_Cells.Find(&probe);
    return found != nullptr ? found->m_pData->m_Value->c_str() : m_strEmpty.c_str();
}

void Provider::Parse(CellPool& cells, const char* name, const char* text, std::uint32_t length, char rowSeparator,
                     char columnSeparator, std::uint8_t trim)
{
    m_strName = name;
    m_dwRowCount = 0;
    m_dwColumnCount = 0;
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    const char* const end = text + length;
    const char* cell = text;
    for (const char* at = text; at != end; ++at) {
        const char c = *at;
        if (c != columnSeparator && c != rowSeparator && c != '\0')
            continue;
        Store(cells, row, column, cell, at, trim);
        if (c == '\0')
            return;
        if (c == columnSeparator) {
            ++column;
        } else {
            ++row;
            column = 0;
        }
        cell = at + 1;
    }
    Store(cells, row, column, cell, end, trim);
}

void Provider::Store(CellPool& cells, std::uint32_t row, std::uint32_t column, const char* begin, const char* end,
                     std::uint8_t trim)
{
    std::uint32_t length = static_cast<std::uint32_t>(end - begin);
    if (length > kCellLength) {
        for (std::uint32_t dropped = length - kCellLength; dropped != 0; --dropped) {
            System::DebugOutput(Util::Format("%s - TableError : TooLongLength\r\n", m_strName.c_str()).c_str());
            Framework::Common::ReportCheck(__FILE__, kLineTooLong);
        }
        length = kCellLength;
        end = begin + length;
    }
    if (trim == 1) {
        while (begin != end && IsBlank(*begin))
            ++begin;
        while (end != begin && IsBlank(end[-1]))
            --end;
        length = static_cast<std::uint32_t>(end - begin);
    }
    if (length == 0)
        return;

    // A row or column beyond the key's range would land on another cell's key.
    if (row >= kIndexLimit || column >= kIndexLimit) {
        Framework::Common::ReportCheck(__FILE__, kLineDuplicateCell);
        return;
    }

    Framework::Common::String<256>* text = cells.Create(1, nullptr);
    text->Set(begin, length);

    CellTable::Pair* pair = m_Pairs.Create(1, nullptr);
    pair->m_Key = CellKey(row, column);
    pair->m_Value = text;
    if (m_Cells.Insert(pair) != nullptr) {
        Framework::Common::ReportCheck(__FILE__, kLineDuplicateCell);
        m_Pairs.Release(1, pair);
        cells.Release(1, text);
        return;
    }
    if (m_dwRowCount < row + 1)
        m_dwRowCount = row + 1;
    if (m_dwColumnCount < column + 1)
        m_dwColumnCount = column + 1;
}

void Provider::Empty(CellPool& cells)
{
    for (auto* n = m_Cells.First(); n != nullptr; n = m_Cells.EraseAndRelease(n))
        cells.Release(1, n->m_pData->m_Value);
    m_dwRowCount = 0;
    m_dwColumnCount = 0;
}

} // namespace Framework::Support::Table
