/*
 * Reads a loose file whole and hands it out as a heap block: Read moves the array out of its
 * unique_ptr into the DataBlock, which owns it until Release deletes it.
 */
#include "module/driverkernel/data/blocked/fileloader.h"

namespace Framework::DriverKernel::Data::Loader::Blocked {

DataBlock FileLoader::Read(const std::string& name, bool* unreadable)
{
    DataBlock block;
    IO::Provider file;
    std::uint32_t size = 0;
    bool opened = false;
    if (std::unique_ptr<std::uint8_t[]> bytes = file.ReadWhole(name, size, &opened)) {
        block.size = size;
        block.data = bytes.release();
    }
    if (unreadable != nullptr)
        *unreadable = opened && block.data == nullptr;
    return block;
}

void FileLoader::Release(DataBlock& block)
{
    delete[] block.data;
    // Clearing the block leaves no pointer to the freed bytes, so a second Release deletes null,
    // which does nothing.
    block = DataBlock();
}

} // namespace Framework::DriverKernel::Data::Loader::Blocked
