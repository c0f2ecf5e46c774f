// The socket back end of the real program: non-blocking POSIX sockets, looked at with poll; only
// a process without a window waits on them (Wait).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/socket_backend.h"

namespace Platform {

namespace {

// The socket interface's code for an errno value.
int SocketErrorOf(int error)
{
    switch (error) {
    case 0: return 0;
    // Several errno values share one answer, "not now, try later". EINPROGRESS belongs here
    // because a non-blocking connect normally starts that way.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names have the same value, a second case label would not compile.
    case EWOULDBLOCK:
#endif
    case EINPROGRESS:
    case EALREADY: return WSAEWOULDBLOCK;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case ECONNRESET: return WSAECONNRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case EPIPE: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ENETUNREACH: return WSAENETUNREACH;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    // Errors without a case of their own end up here, so the caller still sees a failure and not
    // 0.
    default: return WSAENETDOWN;
    }
}

int Descriptor(SocketHandle socket) { return static_cast<int>(socket); }

// Holds no state: a handle is the descriptor itself, and whoever receives one has to Close it.
// Sockets are created non-blocking, so Send, Receive and Accept return at once with WSAEWOULDBLOCK
// when there is nothing to do.
class NativeSocketBackend final : public ISocketBackend {
public:
    SocketHandle Open(int& error) override
    {
        // Close-on-exec keeps the connection out of programs that this process starts.
        const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (descriptor < 0) {
            error = SocketErrorOf(errno);
            return INVALID_SOCKET;
        }
        return static_cast<SocketHandle>(descriptor);
    }

    int Connect(SocketHandle socket, std::uint32_t address, std::uint16_t port) override
    {
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        // The port comes in host order and is swapped here; the address is already in network
        // order and goes in unchanged.
        peer.sin_port = htons(port);
        peer.sin_addr.s_addr = address;
        if (::connect(Descriptor(socket), reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) == 0)
            return 0;
        // WSAEWOULDBLOCK means that the connect goes on; Query with connecting set then tells how
        // it ended.
        return SocketErrorOf(errno);
    }

    int Send(SocketHandle socket, const void* data, std::uint32_t size, std::uint32_t& written) override
    {
        written = 0;
        // Without MSG_NOSIGNAL, writing to a connection that the peer has closed would raise
        // SIGPIPE and by default end the process. With it the call fails with EPIPE, which becomes
        // WSAESHUTDOWN.
        const ssize_t count = ::send(Descriptor(socket), data, size, MSG_NOSIGNAL);
        if (count < 0)
            return SocketErrorOf(errno);
        // May be less than size when the send buffer is nearly full; the caller sends the rest
        // later.
        written = static_cast<std::uint32_t>(count);
        return 0;
    }

    int Receive(SocketHandle socket, void* data, std::uint32_t size, std::uint32_t& received) override
    {
        received = 0;
        const ssize_t count = ::recv(Descriptor(socket), data, size, 0);
        if (count < 0)
            return SocketErrorOf(errno);
        // For a size above 0, a count of 0 means that the peer has closed its side.
        received = static_cast<std::uint32_t>(count);
        return 0;
    }

    // The system may give the same number to the next descriptor, so a handle must not be used
    // after this.
    bool Close(SocketHandle socket) override { return ::close(Descriptor(socket)) == 0; }

    bool PeerName(SocketHandle socket, std::uint32_t& address, std::uint16_t& port) override
    {
        sockaddr_in peer{};
        socklen_t length = sizeof(peer);
        if (::getpeername(Descriptor(socket), reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
            peer.sin_family != AF_INET)
            return false;
        address = peer.sin_addr.s_addr;
        port = ntohs(peer.sin_port);
        return true;
    }

    SocketReadiness Query(SocketHandle socket, bool connecting, bool wantWrite) override
    {
        SocketReadiness ready;
        pollfd entry{};
        entry.fd = Descriptor(socket);
        entry.events = connecting ? POLLOUT : static_cast<short>(POLLIN | POLLRDHUP | (wantWrite ? POLLOUT : 0));
        // A timeout of 0 only looks. With nothing to report, or on failure, the answer stays
        // empty.
        if (::poll(&entry, 1, 0) <= 0)
            return ready;
        if (connecting) {
            if ((entry.revents & (POLLOUT | POLLERR | POLLHUP)) == 0)
                return ready;
            // The socket becomes writable whether the connect worked or failed; SO_ERROR tells
            // which. Reading it also clears it, so the caller has to keep the first answer.
            int error = 0;
            socklen_t length = sizeof(error);
            if (::getsockopt(entry.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
            ready.connectDone = true;
            ready.connectError = SocketErrorOf(error);
            return ready;
        }
        if (entry.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) {
            // Bytes still waiting come before the end of the connection.
            char byte = 0;
            // Poll alone cannot tell bytes from the end, since both make the socket readable.
            // Peeking at one byte decides it and leaves that byte for Receive.
            const ssize_t count = ::recv(entry.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            if (count > 0) {
                ready.readable = true;
            } else if (count == 0) {
                ready.ended = true;
            } else if (SocketErrorOf(errno) != WSAEWOULDBLOCK) {
                ready.ended = true;
                ready.endError = SocketErrorOf(errno);
            }
        }
        ready.writable = (entry.revents & POLLOUT) != 0 && !ready.ended;
        return ready;
    }

    SocketHandle Listen(std::uint16_t& port, int& error) override
    {
        const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (descriptor < 0) {
            error = SocketErrorOf(errno);
            return INVALID_SOCKET;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Bound to the loopback address, so only programs on this machine can connect.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;  // the system picks
        socklen_t length = sizeof(address);
        // The order matters: the port is chosen during bind, and getsockname then reads it back
        // into address.
        if (::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(descriptor, SOMAXCONN) != 0 ||
            ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            // Taken before close, which may overwrite errno.
            error = SocketErrorOf(errno);
            ::close(descriptor);
            return INVALID_SOCKET;
        }
        port = ntohs(address.sin_port);
        return static_cast<SocketHandle>(descriptor);
    }

    SocketHandle Accept(SocketHandle listener, int& error) override
    {
        // On Linux an accepted socket does not inherit the listener's non-blocking mode, so both
        // flags are asked for again.
        const int descriptor = ::accept4(Descriptor(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            error = SocketErrorOf(errno);
            return INVALID_SOCKET;
        }
        return static_cast<SocketHandle>(descriptor);
    }

    // Both lists run in parallel: listening needs an entry for each socket. The result has the
    // same order.
    std::vector<bool> Wait(const std::vector<SocketHandle>& sockets, const std::vector<bool>& listening,
                           std::uint32_t timeoutMs) override
    {
        std::vector<pollfd> entries(sockets.size());
        for (std::size_t i = 0; i < sockets.size(); ++i) {
            entries[i].fd = Descriptor(sockets[i]);
            entries[i].events = listening[i] ? POLLIN : static_cast<short>(POLLIN | POLLRDHUP);
        }
        std::vector<bool> ready(sockets.size(), false);
        // Poll takes an int, and a negative one means waiting without end. A timeout of 0xFFFFFFFF
        // would turn into -1, so it is cut to INT_MAX, about 24 days.
        const int wait = timeoutMs > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(timeoutMs);
        if (::poll(entries.data(), entries.size(), wait) <= 0)
            return ready;  // the time ran out, or a signal came
        for (std::size_t i = 0; i < entries.size(); ++i)
            ready[i] = entries[i].revents != 0;
        return ready;
    }
};

} // namespace

std::unique_ptr<ISocketBackend> CreateNativeSocketBackend() { return std::make_unique<NativeSocketBackend>(); }

} // namespace Platform
