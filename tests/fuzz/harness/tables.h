#pragma once
// What the harnesses of the comma-separated tables share: the table builder and the sheets of
// their seeds.

#include <initializer_list>
#include <string>
#include <vector>

#include "share/logicobject/support/itable.h"

namespace Fuzz {

// The table builder, made at the first call and kept for the process, as the program keeps its one.
Framework::Support::ITable::IBuilder& TableBuilder();

// The sheet of the rows, as the sheet writer writes it.
std::string Sheet(std::initializer_list<std::vector<std::string>> rows);

} // namespace Fuzz
