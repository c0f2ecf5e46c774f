#pragma once
// The local control packets (opcode group 0x0001) between the network manager and the network
// event source: host order, Time 0 unless noted, never on the wire.
//   Connect        to the manager: flag byte at 16 (0: connect now), address at 20, port at 24
//   Disconnect     to the manager with the session to close (Time: the server time, unused)
//   Established    from a session: address at 16, port at 20, datagram flag 0 at 22
//   Closed         from a session: reason at 16 (0 by the session or peer, 1 on request)
//   ConnectFailed  from the socket layer, without a session: address at 16, port at 20, 0 at 22
// Addresses are in network byte order, ports in host order.

#include <cstddef>
#include <cstdint>

namespace Network::Control {

constexpr std::uint32_t kConnect = 0x00010000;
constexpr std::uint32_t kDisconnect = 0x00010001;
constexpr std::uint32_t kEstablished = 0x00010002;
constexpr std::uint32_t kClosed = 0x00010003;
constexpr std::uint32_t kConnectFailed = 0x00010004;

constexpr std::uint16_t kConnectLength = 28;
constexpr std::uint16_t kDisconnectLength = 16;
constexpr std::uint16_t kEstablishedLength = 24;
constexpr std::uint16_t kClosedLength = 20;
constexpr std::uint16_t kConnectFailedLength = 24;

// Fields of Connect.
constexpr std::size_t kConnectFlagAt = 16;
constexpr std::size_t kConnectAddressAt = 20;
constexpr std::size_t kConnectPortAt = 24;
// Fields of Established and ConnectFailed.
constexpr std::size_t kPeerAddressAt = 16;
constexpr std::size_t kPeerPortAt = 20;
constexpr std::size_t kPeerFlagAt = 22;
// Field of Closed.
constexpr std::size_t kReasonAt = 16;

} // namespace Network::Control
