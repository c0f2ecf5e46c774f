#include "sheet.h"

#include <algorithm>

SheetWriter& SheetWriter::Row(const std::vector<std::string>& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0)
            m_text += ',';
        m_text += cells[i];
    }
    m_text += m_rowEnd;
    return *this;
}

SheetWriter& SheetWriter::Sparse(std::uint32_t count, const std::vector<std::pair<std::uint32_t, std::string>>& cells)
{
    std::vector<std::string> row(count);
    for (const auto& [column, text] : cells)
        row.at(column) = text;
    return Row(row);
}

void TableTest::SetUp()
{
    PlatformTest::SetUp();
    builder = std::make_unique<Framework::Support::Table::Builder>();
}

void TableTest::TearDown()
{
    builder.reset();
    PlatformTest::TearDown();
}

int TableTest::Reports(const std::string& source, int line) const
{
    const std::string tail = source + ", Line: " + std::to_string(line) + "\n";
    return static_cast<int>(std::count_if(debugOutput.begin(), debugOutput.end(), [&](const std::string& text) {
        return text.rfind("File: ", 0) == 0 && text.size() >= tail.size() &&
               text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }));
}

int TableTest::Lines(const std::string& text) const
{
    return static_cast<int>(std::count(debugOutput.begin(), debugOutput.end(), text));
}
