/*
 * Turns delimiter-separated text into a table whose cells can be read as text or as decimal
 * numbers. Builder makes a Provider and has it load the request: the text is read whole, then
 * split in one pass, each finished cell going through EndCell into a shared store. Rows hold only
 * offsets into that store, which GetCell turns back into text and GetInt converts. Loading has to
 * come before reading, and Release ends the life of every text handed out.
 */
#include "share/sequence/table/builder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/debug.h"

namespace Framework::Sequence {

std::int32_t ITable::GetInt(std::int32_t row, std::int32_t column) const
{
    const char* text = GetCell(row, column);
    const std::size_t length = std::strlen(text);
    if (length == 0 || length >= 256) {
        Platform::DebugOutput("AI table: empty cell read as a number\n");
        return 0;
    }
    // A sign counts as another character here, so "-5" is reported and still returns -5.
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            Platform::DebugOutput("AI table: cell with other characters than digits read as a number\n");
            break;
        }
    }
    // The value wraps into 32 bits as the platform's conversion does.
    return static_cast<std::int32_t>(std::strtoll(text, nullptr, 10));
}

namespace Table {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

void Provider::EndCell(std::vector<std::uint32_t>& row, std::string& cell)
{
    std::size_t begin = 0;
    std::size_t end = cell.size();
    while (begin < end && IsBlank(cell[begin]))
        ++begin;
    while (end > begin && IsBlank(cell[end - 1]))
        --end;
    // An offset is kept, not a pointer, because the appends below may move the store's buffer.
    row.push_back(static_cast<std::uint32_t>(m_Store.size()));
    m_Store.append(cell, begin, end - begin);
    m_Store.push_back('\0');
    cell.clear();
}

void Provider::Load(const TableRequest& request)
{
    m_ColumnCount = request.columns;
    if (m_ColumnCount < 1)
        Platform::DebugOutput("AI table: no columns\n");

    // The text in pieces, so that a small file costs a small buffer.
    std::string text;
    if (request.reader != nullptr) {
        constexpr std::uint32_t kPiece = 16384;
        for (;;) {
            const std::size_t held = text.size();
            // The room shrinks to 0 as the text nears kMaxText, which ends the loop even if the
            // file has more.
            const auto room = static_cast<std::uint32_t>(std::min<std::size_t>(kPiece, kMaxText - held));
            if (room == 0)
                break;
            text.resize(held + room);
            const std::uint32_t read = std::min(request.reader->Read(room, text.data() + held), room);
            text.resize(held + read);
            if (read == 0)
                break;
        }
    }
    const auto length = static_cast<std::uint32_t>(text.size());

    m_RowCount = request.rows;
    if (m_RowCount == 0) {
        std::int32_t feeds = 0;
        for (char c : text)
            feeds += c == '\n' ? 1 : 0;
        m_RowCount = feeds + 1;
    }
    if (m_RowCount < 0)
        m_RowCount = 0;

    // Offset 0 of the store is the empty text every absent cell reads.
    m_Store.assign(1, '\0');
    m_Rows.assign(static_cast<std::size_t>(m_RowCount), {});
    std::size_t j = 0;
    std::string cell;
    for (auto& row : m_Rows) {
        bool lineEnded = false;
        // Position length reads as a closing '\0', so a last line without a line feed still ends
        // its cell: for "a,b" the step at j = 3 files "b" and leaves j at 4, past the end.
        while (static_cast<std::int32_t>(row.size()) < m_ColumnCount && j <= length) {
            const char c = j < length ? text[j] : '\0';
            ++j;
            if (c == request.delimiter) {
                EndCell(row, cell);
            } else if (c == '\n' || c == '\0') {
                EndCell(row, cell);
                lineEnded = true;
                break;
            } else if (c != '\r' && cell.size() < kMaxCell) {
                cell.push_back(c);
            }
        }
        cell.clear();
        // With 2 columns, "a,b,c" fills the row at the second comma, and "c" is skipped through
        // its line feed. A row already ended by its line feed must not skip, or the next line
        // would be lost.
        if (!lineEnded && j <= length && m_ColumnCount > 0) {
            // The row is full and its line goes on: the rest of the line is not kept.
            while (j < length && text[j] != '\n')
                ++j;
            ++j;
        }
        if (j > length)
            break;
    }
}

const char* Provider::GetCell(std::int32_t row, std::int32_t column) const
{
    if (m_Rows.empty() || m_ColumnCount < 1 || row < 0 || row >= m_RowCount || column < 0 || column >= m_ColumnCount) {
        Platform::DebugOutput("AI table: cell outside the table\n");
        return m_Store.empty() ? "" : m_Store.data();
    }
    const auto& cells = m_Rows[static_cast<std::size_t>(row)];
    // A short row, or one the text never reached, reads as the empty text without a report.
    if (static_cast<std::size_t>(column) >= cells.size())
        return m_Store.data();
    return m_Store.data() + cells[static_cast<std::size_t>(column)];
}

ITable* Builder::Build(const TableRequest* request)
{
    // A null request still yields a table, with no rows and no columns.
    auto* table = new Provider();
    if (request != nullptr)
        table->Load(*request);
    return table;
}

void Builder::Release(ITable* table) { delete table; }

} // namespace Table

} // namespace Framework::Sequence
