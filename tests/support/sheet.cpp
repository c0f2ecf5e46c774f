/*
 * Builds a fresh table builder for each test, inside the lifetime of the base fixture's set-up,
 * and counts matching texts in the captured debug output.
 */
#include "sheet.h"

#include <algorithm>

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

int TableTest::ReportsFrom(const std::string& source) const
{
    const std::string middle = source + ", Line: ";
    return static_cast<int>(std::count_if(debugOutput.begin(), debugOutput.end(), [&](const std::string& text) {
        return text.rfind("File: ", 0) == 0 && text.find(middle) != std::string::npos;
    }));
}
