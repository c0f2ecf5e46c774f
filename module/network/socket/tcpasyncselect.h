#pragma once
// The socket layer of the main window: non-blocking TCP sockets whose events arrive as window
// message 0x926, connects that give up after 7000 ms, and the map from each connected socket to
// its session.

#include <cstdint>
#include <map>
#include <vector>

#include "module/network/socket.h"

namespace Network {
class ISession;
}

namespace Network::Socket::TCPAsyncSelect {

// The socket notification: wParam the socket, lParam the event in the low and the error in the
// high word.
constexpr std::uint32_t kSocketMessage = 0x926;
constexpr std::uint32_t kSocketEvents = Platform::FD_READ | Platform::FD_WRITE | Platform::FD_CONNECT | Platform::FD_CLOSE;
constexpr std::uint32_t kConnectTimeout = 7000;

// The writes to the connected sockets; it holds nothing.
class Writter {
public:
    // Writes the buffer's bytes; its length becomes the number written, 0 on any failure.
    static void Send(Platform::SocketHandle socket, IoBuffer& buffer);
};

// The connects that wait for their socket's FD_CONNECT, each with its start time.
class Connector {
public:
    struct Pending {
        Platform::SocketHandle socket;
        std::uint32_t start;  // local game milliseconds
        SocketAddress peer;
    };

    Connector() = default;
    // Closes the socket of every connect still pending.
    ~Connector();
    Connector(const Connector&) = delete;
    Connector& operator=(const Connector&) = delete;

    void Add(const Pending& pending) { m_Pending.push_back(pending); }
    // Takes the pending connect of the socket out of the list; false when the socket has none.
    bool Take(Platform::SocketHandle socket, Pending& pending);
    // Takes out and answers, in the order they were added, the connects pending for more than
    // the time-out at now.
    std::vector<Pending> TakeExpired(std::uint32_t now);

private:
    std::vector<Pending> m_Pending;
};

class Provider final : public ISocket {
public:
    // Sockets are tied to the window's socket notification message.
    explicit Provider(Platform::WindowHandle window);
    // Closes every pending and connected socket; the sessions are not told.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Connects at once (a session is opened), later (pending until FD_CONNECT or the time-out) or
    // not at all (ConnectFailed now).
    void Connect(const SocketAddress& peer) override;
    void Send(Platform::SocketHandle socket, IoBuffer& buffer) override;
    bool Receive(Platform::SocketHandle socket, IoBuffer& buffer) override;
    void Close(Platform::SocketHandle socket) override;
    bool IsDatagram() const override { return false; }
    SocketAddress GetPeer(Platform::SocketHandle socket) override;
    // 0x926: the socket event goes to its connect or its session (true). WM_TIMER: connects
    // pending for more than the time-out fail (false). Anything else: false.
    bool OnWindowMessage(const WindowMessage& message) override;

private:
    // A new socket tied to the window's notification message; INVALID_SOCKET (reported) when it
    // cannot be made.
    Platform::SocketHandle OpenSocket();
    // A session for the connected socket, opened at once.
    void Complete(Platform::SocketHandle socket);
    // Lists ConnectFailed for the peer.
    static void ReportFailure(const SocketAddress& peer);
    void CheckPending();
    void Dispatch(Platform::SocketHandle socket, std::uint32_t event, std::uint32_t error);

    Platform::WindowHandle m_hWindow;
    Connector m_Connector;
    std::map<Platform::SocketHandle, ISession*> m_Sessions;
};

} // namespace Network::Socket::TCPAsyncSelect
