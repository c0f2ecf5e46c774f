#pragma once
// The in-memory socket back end: no network; the test plays the peer. It decides how connects end,
// hands the client bytes, closes or breaks connections, reads what the client wrote and limits how
// much one write takes.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "platform/socket_backend.h"

namespace Platform {

class MemorySocketBackend final : public ISocketBackend {
public:
    struct Socket {
        bool open = true;
        std::uint32_t address = 0;  // of the connect, network byte order
        std::uint16_t port = 0;
        bool connecting = false;
        bool connected = false;
        bool connectDone = false;  // the test ended the connect in progress
        int connectError = 0;
        std::vector<std::uint8_t> written;  // not yet taken by the test
        std::deque<std::uint8_t> incoming;
        bool ended = false;
        int endError = 0;
        bool listening = false;
        std::uint16_t listenPort = 0;
        std::deque<SocketHandle> waiting;  // a listener's connections not yet accepted
    };

    // What Connect answers from now on: WSAEWOULDBLOCK (the default: the connect goes on until
    // CompleteConnect), 0 (connected at once) or a failure's code (refused at once).
    void SetConnectAnswer(int answer) { m_connectAnswer = answer; }
    // Makes socket creation fail (with WSAEMFILE) or work again.
    void FailOpen(bool fail) { m_failOpen = fail; }
    // Ends the connect in progress: error 0 connects.
    void CompleteConnect(SocketHandle socket, int error = 0);
    // Bytes from the peer, read after those delivered before.
    void Deliver(SocketHandle socket, const void* data, std::size_t size);
    void Deliver(SocketHandle socket, const std::vector<std::uint8_t>& bytes);
    // The peer closes the connection (error 0) or it breaks with the error.
    void EndConnection(SocketHandle socket, int error = 0);
    // One write takes at most this many bytes; 0: writes would block. Without a call: no limit.
    void SetWriteCap(std::uint32_t cap) { m_writeCap = cap; }
    // The bytes written since the last call.
    std::vector<std::uint8_t> TakeWritten(SocketHandle socket);
    // A client connects to the port: the socket that the listener's Accept will hand out for it,
    // on which the test plays the client (Deliver, TakeWritten, EndConnection); INVALID_SOCKET
    // when no open listener has the port.
    SocketHandle Arrive(std::uint16_t port);

    // The socket, open or closed; null for a handle never made.
    const Socket* Find(SocketHandle socket) const;
    // Every handle made, in order.
    const std::vector<SocketHandle>& Made() const { return m_made; }
    // The sockets still open.
    std::size_t OpenCount() const;

    SocketHandle Open(int& error) override;
    int Connect(SocketHandle socket, std::uint32_t address, std::uint16_t port) override;
    int Send(SocketHandle socket, const void* data, std::uint32_t size, std::uint32_t& written) override;
    int Receive(SocketHandle socket, void* data, std::uint32_t size, std::uint32_t& received) override;
    bool Close(SocketHandle socket) override;
    bool PeerName(SocketHandle socket, std::uint32_t& address, std::uint16_t& port) override;
    SocketReadiness Query(SocketHandle socket, bool connecting, bool wantWrite) override;
    // Listeners take the ports 40000, 40001 and so on; nothing waits: Wait only looks.
    SocketHandle Listen(std::uint16_t& port, int& error) override;
    SocketHandle Accept(SocketHandle listener, int& error) override;
    std::vector<bool> Wait(const std::vector<SocketHandle>& sockets, const std::vector<bool>& listening,
                           std::uint32_t timeoutMs) override;

private:
    Socket* FindOpen(SocketHandle socket);

    std::map<SocketHandle, Socket> m_sockets;
    std::vector<SocketHandle> m_made;
    SocketHandle m_next = 0x100;
    std::uint16_t m_nextPort = 40000;
    int m_connectAnswer = WSAEWOULDBLOCK;
    bool m_failOpen = false;
    std::uint32_t m_writeCap = ~std::uint32_t{0};
};

// Installs a fresh in-memory socket back end and returns it (owned by the layer).
MemorySocketBackend& InstallMemorySocketBackend();

} // namespace Platform
