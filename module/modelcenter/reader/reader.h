#pragma once
// The streams over which the model center hands its table files to the loaders: one file of the
// shared data folder ("share\" under the data path, in the pack or loose) or of the program's own
// folder, read whole when the stream is made.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/storage/istorage.h"

namespace Framework::Model::Center {

// A stream over bytes read whole. A file that could not be read gives an empty stream.
class WholeReader : public Framework::IStorage::IReader {
public:
    // Moves offset bytes from the start (origin 0), the position (1) or the end (2); any other
    // origin is taken as the start with offset 0. The new position, or -1 (and no move) when it
    // would leave [0, size).
    std::int32_t Seek(std::uint32_t origin, std::int32_t offset) override;
    // Copies min(count, size - position) bytes from the position on and moves past them.
    std::uint32_t Read(std::uint32_t count, void* destination) override;

    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(m_Bytes.size()); }

protected:
    std::vector<std::uint8_t> m_Bytes;
    std::uint32_t m_dwPosition = 0;
};

// One file of the shared data folder, by a name relative to it.
class ShareReader final : public WholeReader {
public:
    explicit ShareReader(const std::string& name);
};

// One file of the program's own folder, by a name relative to it.
class BinReader final : public WholeReader {
public:
    explicit BinReader(const std::string& name);
};

} // namespace Framework::Model::Center
