#pragma once
// The back end below the socket layer: the operating system's sockets for the program, an
// in-memory one for tests. Nothing is installed by default: the first use makes an in-memory back
// end, so that no test ever reaches a network by accident. The socket layer (platform/socket.h)
// hands a back end only handles that it made and has not closed.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/socket.h"

namespace Platform {

// What a socket can do now.
struct SocketReadiness {
    bool connectDone = false;  // the connect in progress has finished...
    int connectError = 0;      // ...and failed with this code (0: connected)
    bool readable = false;     // unread bytes wait
    bool ended = false;        // the peer finished or the connection broke, and no byte waits...
    int endError = 0;          // ...and it broke with this code (0: the peer closed)
    bool writable = false;     // bytes can be written
};

class ISocketBackend {
public:
    virtual ~ISocketBackend() = default;
    // The operations of platform/socket.h, with the same answers.
    virtual SocketHandle Open(int& error) = 0;
    virtual int Connect(SocketHandle socket, std::uint32_t address, std::uint16_t port) = 0;
    virtual int Send(SocketHandle socket, const void* data, std::uint32_t size, std::uint32_t& written) = 0;
    virtual int Receive(SocketHandle socket, void* data, std::uint32_t size, std::uint32_t& received) = 0;
    virtual bool Close(SocketHandle socket) = 0;
    virtual bool PeerName(SocketHandle socket, std::uint32_t& address, std::uint16_t& port) = 0;
    // Looks without waiting. While connecting only the connect's end is told; otherwise bytes and
    // the end of the connection, and, when asked for, whether bytes can be written.
    virtual SocketReadiness Query(SocketHandle socket, bool connecting, bool wantWrite) = 0;
    // A listener on 127.0.0.1 and its port, as OpenListener answers.
    virtual SocketHandle Listen(std::uint16_t& port, int& error) = 0;
    // A waiting connection of the listener, as Accept answers.
    virtual SocketHandle Accept(SocketHandle listener, int& error) = 0;
    // Waits up to timeoutMs for one of the sockets to be ready (listening[i] tells which are
    // listeners); one flag per socket, all false when the time ran out or the wait was cut short.
    virtual std::vector<bool> Wait(const std::vector<SocketHandle>& sockets, const std::vector<bool>& listening,
                                   std::uint32_t timeoutMs) = 0;
};

// Installs a back end (the layer owns it); the sockets of the previous one are forgotten.
void InstallSocketBackend(std::unique_ptr<ISocketBackend> backend);

// The operating system's sockets.
std::unique_ptr<ISocketBackend> CreateNativeSocketBackend();

// Looks at the sockets tied to windows and posts their events; the message queue calls it
// whenever it is pumped.
void PollSockets();

} // namespace Platform
