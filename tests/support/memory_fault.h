#pragma once
// A real memory fault, for tests of what a crash does: a write to an address in the unmapped first
// page. The address is read at run time, so the compiler neither assumes the write away nor takes
// it for a slip.

#include <cstdint>

inline void MemoryFault()
{
    static volatile std::uintptr_t address = 8;
    *reinterpret_cast<volatile int*>(address) = 1;
}
