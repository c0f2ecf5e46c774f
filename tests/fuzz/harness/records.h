#pragma once
// What the stream harnesses share: an input of records, each a kind byte, a 16-bit little-endian
// size and that many bytes (fewer when the input ends first).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Fuzz {

// A record of the kind and its bytes.
inline std::string Record(std::uint8_t kind, std::string_view bytes = {})
{
    std::string record(1, static_cast<char>(kind));
    record += static_cast<char>(bytes.size() & 0xFF);
    record += static_cast<char>(bytes.size() >> 8);
    return record.append(bytes);
}

// Reads the record at the position and moves past it; false when no whole record head is left.
inline bool NextRecord(std::string_view input, std::size_t& at, std::uint8_t& kind, std::string_view& bytes)
{
    if (at + 3 > input.size())
        return false;
    kind = static_cast<std::uint8_t>(input[at]);
    const std::size_t size = std::min<std::size_t>(
        static_cast<std::uint8_t>(input[at + 1]) | static_cast<std::uint8_t>(input[at + 2]) << 8, input.size() - at - 3);
    bytes = input.substr(at + 3, size);
    at += 3 + size;
    return true;
}

} // namespace Fuzz
