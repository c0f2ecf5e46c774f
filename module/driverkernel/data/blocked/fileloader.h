#pragma once
// Reads loose files whole.

#include <string>

#include "module/driverkernel/data/blocked/io.h"

namespace Framework::DriverKernel::Data::Loader::Blocked {

class FileLoader {
public:
    // The whole named file as a heap copy {0, size, 0, bytes}; all zero when it cannot be read.
    // The block is given back with Release. unreadable, when given, tells whether the file was
    // there (it opened) but its bytes could not be read.
    DataBlock Read(const std::string& name, bool* unreadable = nullptr);
    // Frees the bytes of a block from Read and clears it.
    void Release(DataBlock& block);
};

} // namespace Framework::DriverKernel::Data::Loader::Blocked
