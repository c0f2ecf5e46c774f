/*
 * Formats a source position in a fixed stack buffer for debug output.
 */
#include "framework/common/check.h"

#include <cstdio>

#include "platform/debug.h"

namespace Framework::Common {

void ReportCheck(const char* file, int line)
{
    char text[256];
    // Cuts the text at 255 characters, so a very long path loses the line number.
    std::snprintf(text, sizeof(text), "File: %s, Line: %d\n", file, line);
    Platform::DebugOutput(text);
}

} // namespace Framework::Common
