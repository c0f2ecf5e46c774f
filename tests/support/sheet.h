#pragma once
// The fixture of the table tests: it holds the table builder and counts the check reports of the
// debug output; and the sheet writer.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bytes_reader.h"
#include "platform_fixture.h"
#include "sheet_writer.h"
#include "share/logicobject/support/table/builder.h"

class TableTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The number of check reports "File: <path ending in source>, Line: <line>\n".
    int Reports(const std::string& source, int line) const;
    // The number of check reports from a source, whatever their line.
    int ReportsFrom(const std::string& source) const;
    // The number of debug output lines equal to the text.
    int Lines(const std::string& text) const;

    std::unique_ptr<Framework::Support::Table::Builder> builder;
};
