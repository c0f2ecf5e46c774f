/*
 * Turns cell texts into numbers and ties a built table to a scope. Each getter fetches the text,
 * passes it to a check that only reports, and then converts it, so a malformed cell still yields a
 * value and loading goes on. BuiltTable takes its table from the registered builder and hands it
 * back when the scope ends.
 */
#include "share/logicobject/support/itable.h"

#include <cstdint>
#include <limits>
#include <string>

#include "module/system/runtime.h"
#include "module/system/util/util.h"

namespace Framework::Support {

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The reports print indexes with %d, which expects an int.
int AsPrinted(std::uint32_t index) { return static_cast<int>(index); }

} // namespace

std::int32_t ITable::GetInt(std::uint32_t row, std::uint32_t column) const
{
    const char* text = Cell(row, column);
    CheckInt(text, row, column);
    if (*text == '\0')
        return 0;
    // atol of a 32-bit long: a number beyond the range stops at its end.
    const long value = System::ToLong(text);
    // A long can be wider than 32 bits: 3000000000 would change its value in the cast below, so it
    // becomes 2147483647 first.
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

bool ITable::GetBool(std::uint32_t row, std::uint32_t column) const
{
    const char* text = Cell(row, column);
    CheckInt(text, row, column);
    // A word such as "yes" is reported once per letter and counts as false, since it has no
    // leading number.
    return *text != '\0' && System::ToInt(text) != 0;
}

float ITable::GetFloat(std::uint32_t row, std::uint32_t column) const
{
    const char* text = Cell(row, column);
    CheckFloat(text, row, column);
    if (*text == '\0')
        return 0.0f;
    return static_cast<float>(System::ToDouble(text));
}

void ITable::CheckInt(const char* text, std::uint32_t row, std::uint32_t column) const
{
    if (*text == '\0') {
        const std::string line = Util::Format("%s : Cell(%d, %d) is NULL\n", Name(), AsPrinted(row), AsPrinted(column));
        System::DebugOutput(line.c_str());
        Framework::Common::ReportCheck(kHeader, kLineIntEmpty);
        return;
    }
    // The scan goes on after a fault: "1.5a" gives two reports, for '.' and for 'a'.
    for (const char* at = text; *at != '\0'; ++at) {
        if ((at == text && *at == '-') || IsDecimalDigit(*at))
            continue;
        const std::string line = Util::Format("%s Cell( %d, %d) Can't convert to INT from %s\n", Name(),
                                              AsPrinted(row), AsPrinted(column), text);
        System::DebugOutput(line.c_str());
        Framework::Common::ReportCheck(kHeader, kLineIntCharacter);
    }
}

void ITable::CheckFloat(const char* text, std::uint32_t row, std::uint32_t column) const
{
    if (*text == '\0') {
        const std::string line = Util::Format("%s Cell(%d, %d) is NULL\n", Name(), AsPrinted(row), AsPrinted(column));
        System::DebugOutput(line.c_str());
        Framework::Common::ReportCheck(kHeader, kLineFloatEmpty);
        return;
    }
    // Lets a single '.' through after the first character: "1.2.3" is reported once, for its
    // second point, and ".5" once, for its leading one.
    bool pointSeen = false;
    for (const char* at = text; *at != '\0'; ++at) {
        if (at == text) {
            if (*at == '-' || IsDecimalDigit(*at))
                continue;
        } else if (IsDecimalDigit(*at)) {
            continue;
        } else if (*at == '.' && !pointSeen) {
            pointSeen = true;
            continue;
        }
        const std::string line = Util::Format("%s : Cell( %d, %d) Can't convert to FLOAT from %s\n", Name(),
                                              AsPrinted(row), AsPrinted(column), text);
        System::DebugOutput(line.c_str());
        Framework::Common::ReportCheck(kHeader, kLineFloatCharacter);
    }
}

BuiltTable::BuiltTable(const char* name, Framework::IStorage::IReader* reader)
{
    // Without a builder the table stays null, so callers test the object before they use it.
    if (ITable::IBuilder* builder = ITable::IBuilder::ms_pInstance) {
        TableDescription description;
        description.strName = name;
        description.pReader = reader;
        m_pTable = builder->Build(description);
    }
}

BuiltTable::~BuiltTable()
{
    // The builder is looked up again because it may have been unregistered since the table was
    // built.
    if (m_pTable != nullptr && ITable::IBuilder::ms_pInstance != nullptr)
        ITable::IBuilder::ms_pInstance->Release(m_pTable);
}

} // namespace Framework::Support
