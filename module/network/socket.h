#pragma once
// The socket layer as the network manager and the sessions see it: TCP connects with a time-out,
// each connected socket mapped to its session, and the socket events of the main window routed to
// those sessions.

#include <cstdint>

#include "platform/socket.h"
#include "platform/window.h"

namespace Network {

// A peer: the IPv4 address in network byte order (as InetAddr gives it) and the port in host
// order.
struct SocketAddress {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

// A byte count and where the bytes are, handed to the socket layer for one read or write.
struct IoBuffer {
    std::uint32_t length = 0;
    std::uint8_t* data = nullptr;
};

// A window message as the network layer sees it.
struct WindowMessage {
    std::uint32_t message = 0;
    Platform::WPARAM wParam = 0;
    Platform::LPARAM lParam = 0;
};

class ISocket {
public:
    // Closes every socket it still holds.
    virtual ~ISocket() = default;
    // Starts a connect. It ends in a new session opened on the socket, or in a ConnectFailed
    // control packet with the peer on the network manager's received list.
    virtual void Connect(const SocketAddress& peer) = 0;
    // Writes the buffer's bytes; its length becomes the number written, 0 on any failure.
    virtual void Send(Platform::SocketHandle socket, IoBuffer& buffer) = 0;
    // Reads into the buffer; its length becomes the number read. False for a failure other than
    // "nothing to read now" (length 0 then); length 0 with true: nothing now, or the peer has
    // finished sending.
    virtual bool Receive(Platform::SocketHandle socket, IoBuffer& buffer) = 0;
    // Forgets the socket's session without closing it, then closes the socket.
    virtual void Close(Platform::SocketHandle socket) = 0;
    // Whether the sockets carry datagrams; a stream socket layer answers false.
    virtual bool IsDatagram() const = 0;
    // The connected peer of the socket; {0, 0} when it cannot be told.
    virtual SocketAddress GetPeer(Platform::SocketHandle socket) = 0;
    // Takes the socket notifications (true) and checks the pending connects on every timer
    // message (false).
    virtual bool OnWindowMessage(const WindowMessage& message) = 0;
};

} // namespace Network
