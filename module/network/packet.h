#pragma once
// The packet buffer: 1024 bytes that begin with the 16-byte packet header.

#include <cstdint>

namespace Network {

constexpr std::uint32_t kPacketSize = 1024;

struct PacketBuffer {
    std::uint8_t bytes[kPacketSize] = {};
};

class ISession;

// One packet with the session it belongs to. The receiver of a record owns the packet.
struct PacketRecord {
    ISession* session = nullptr;
    PacketBuffer* packet = nullptr;
};

} // namespace Network
