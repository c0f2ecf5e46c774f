#pragma once
// The state of one item: what the server sends and saves for it.

#include <cstdint>

namespace Framework::Article {

struct ItemRecord {
    // A random option: an option id of the option table and its strength 0 to 100.
    struct Option {
        std::uint16_t wOption = 0;
        std::uint8_t byValue = 0;
    };

    static constexpr std::uint32_t kSockets = 4;
    static constexpr std::uint32_t kOptions = 4;
    // The size of the raw form some packets carry.
    static constexpr std::uint32_t kRawSize = 40;

    std::uint32_t dwSerialNumber = 0;
    std::uint16_t wIndex = 0;      // the item table's index; 0 is no item
    std::uint16_t wDurability = 0; // meaningful for durability states 1 to 3
    std::uint16_t wSocket[kSockets] = {}; // the stone's item index in each socket; 0 for an empty one
    Option stOption[kOptions];
    std::uint8_t byStackCount = 0;
    std::uint8_t SockCount = 0;     // 0 to kSockets
    std::uint8_t byOptionCount = 0; // 0 to kOptions
    std::uint8_t byDurabilityState = 0; // 0 none; 1, 2 or 3 select the row's durability maximum
    std::uint8_t bStackable = 0;

    // Fills the record from the raw little-endian form: serial at 0, index at 4, durability at 6,
    // the sockets at 8, the options at 16 (4 bytes each: id, strength, a byte not used), then the
    // stack count, socket count, option count, durability state and stackable flag at 32 to 36.
    // False, with a report and the record cleared, when it names more than four sockets or
    // options.
    bool ReadRaw(const std::uint8_t (&raw)[kRawSize]);
    // Writes the raw form; the bytes not used are 0.
    void WriteRaw(std::uint8_t (&raw)[kRawSize]) const;
};

} // namespace Framework::Article
