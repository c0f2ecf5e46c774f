#pragma once
// How every game-handler feature builds and sends a request. A request is a 1024-byte buffer,
// zeroed, whose header the builder fills (total length 16 + payload at 6, time at 8, opcode at
// 12) and whose payload starts at 16; the transport fills the checksum and the sequence number and
// sends exactly the total length. A guarded request first asks the waits whether its kind is
// blocked and blocks the kind once it has gone out.

#include <cstdint>
#include <utility>

#include "module/gamehandler/wait.h"

namespace Network {
struct PacketBuffer;
}

namespace Framework::GameHandler::Request {

// Where the payload starts, and the most it can hold.
constexpr std::uint32_t kPayloadAt = 16;
constexpr std::uint32_t kMaxPayload = 1024 - kPayloadAt;

// What the time field carries: the server time, or 0 for the requests built before the game
// scene.
enum class Stamp { ServerTime, None };

// A new request of the opcode whose payload is `payload` bytes (at most kMaxPayload; more is cut
// to it): every byte 0 but the header's length, time and opcode. The caller owns it until Send.
Network::PacketBuffer* Begin(std::uint32_t opcode, std::uint32_t payload, Stamp stamp = Stamp::ServerTime);

// Hands the request to the packet-sending path, which owns it from then on. With no sender
// selected "Empty PacketSender" is logged and the request is dropped.
void Send(Network::PacketBuffer* request);

// Sends the request that `build` makes (a buffer from Begin) unless a request of the wait kind is
// still unanswered, then blocks the kind. False, with nothing built, when the kind is blocked.
template <typename Build>
bool SendGuarded(std::uint32_t type, Build&& build)
{
    if (IsWaiting(type))
        return false;
    Send(std::forward<Build>(build)());
    if (IWait::ms_pInstance != nullptr)
        IWait::ms_pInstance->Block(type);
    return true;
}

// SendGuarded of a request of the opcode with `payload` bytes that `fill` writes into the buffer.
template <typename Fill>
bool SendFilled(std::uint32_t type, std::uint32_t opcode, std::uint32_t payload, Fill&& fill)
{
    return SendGuarded(type, [&] {
        Network::PacketBuffer* request = Begin(opcode, payload);
        fill(*request);
        return request;
    });
}

} // namespace Framework::GameHandler::Request
