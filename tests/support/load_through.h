#pragma once
// Bytes or a file read through one of the program's data formats, as the program reads them.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "module/driverkernel/data/buffer.h"

// Loads the bytes (the file of the path instead when a path is given) through the format's reader;
// whether there was something and it read whole.
template <typename Format>
bool LoadThrough(Format& data, std::string bytes, const std::string& path = "")
{
    if (!path.empty()) {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    Framework::DriverKernel::Data::Buffer buffer(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    data.Load(buffer);
    return !bytes.empty() && !buffer.IsFailed();
}
