#pragma once
// Comma-separated sheets for the table tests: a writer of rows of cells, and a fixture that holds
// the table builder and counts the check reports of the debug output.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bytes_reader.h"
#include "platform_fixture.h"
#include "share/logicobject/support/table/builder.h"

// Rows of cells, each cell followed by "," but the last, each row ended by the row end.
class SheetWriter {
public:
    explicit SheetWriter(std::string rowEnd = "\n") : m_rowEnd(std::move(rowEnd)) {}

    SheetWriter& Row(const std::vector<std::string>& cells);
    // A row of count cells, all empty but those given as {column, text}.
    SheetWriter& Sparse(std::uint32_t count, const std::vector<std::pair<std::uint32_t, std::string>>& cells);
    const std::string& Text() const { return m_text; }

private:
    std::string m_rowEnd;
    std::string m_text;
};

class TableTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The number of check reports "File: <path ending in source>, Line: <line>\n".
    int Reports(const std::string& source, int line) const;
    // The number of debug output lines equal to the text.
    int Lines(const std::string& text) const;

    std::unique_ptr<Framework::Support::Table::Builder> builder;
};
