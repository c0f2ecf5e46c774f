#pragma once
// The environment's system-information texts: numbers written as printf's "%.<digits>f" writes
// them in the "C" locale, without printf's cost (the lights and the day publish on every change),
// and entries set only when their text changed.

#include <charconv>
#include <string>

#include "module/driverkernel/idriverkernel.h"
#include "module/system/util/util.h"

namespace EnvironmentInfo {

// Appends the value with that many digits after the point.
inline void AppendFixed(std::string& text, double value, int digits)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, digits);
    if (written.ec == std::errc())
        text.append(buffer, written.ptr);
    else
        text += Util::Format("%.*f", digits, value);
}

// Sets the kernel's entry to the text unless it is the text last set through this shown copy.
inline void Publish(const char* key, std::string text, std::string& shown)
{
    if (text == shown)
        return;
    shown = std::move(text);
    if (IDriverKernel* kernel = IDriverKernel::ms_pInstance)
        kernel->SetSystemInfo(key, shown);
}

} // namespace EnvironmentInfo
