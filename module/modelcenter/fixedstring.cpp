/*
 * Formats printf-style text into a 25-byte buffer and forces its last byte to zero.
 */
#include "module/modelcenter/fixedstring.h"

#include <cstdarg>

#include "module/system/runtime.h"

void FormatFixedString25(char* buffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    System::FormatV(buffer, 25, format, args);
    va_end(args);
    buffer[24] = '\0';
}
