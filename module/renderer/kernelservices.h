#pragma once
// The kernel services the renderer reaches, each doing nothing (or answering empty) while no
// kernel exists.

#include <cstdint>
#include <string>

#include "module/driverkernel/table/optiontable.h"

class ICommandFilter;

namespace Framework::Renderer::Kernel {

// Prints one line on the developer console.
void Print(const std::string& line);
// Publishes a named diagnostic value.
void SetInfo(const std::string& key, const std::string& value);
// The property's text; empty when missing.
std::string Property(const std::string& key);
// The property read as a decimal integer; 0 when missing or not a number.
std::int32_t IntProperty(const std::string& key);
// The time manager's current time in milliseconds.
std::uint32_t Now();
// The synchronised server time in milliseconds.
std::uint32_t ServerNow();
// The console command registry's front; null without a kernel.
ICommandFilter* Commands();
// A copy of the current option record (the defaults without an option table).
Framework::DriverKernel::Table::OptionRecord Options();

} // namespace Framework::Renderer::Kernel
