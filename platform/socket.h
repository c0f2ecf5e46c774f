#pragma once
// IPv4 TCP sockets whose events arrive as window messages. A socket is tied to a window, a message
// and a set of events (AsyncSelect); every time the message queue is pumped the readiness of the
// tied sockets is looked at without waiting, and each event is posted as that message with the
// socket in wParam, the event in the low word of lParam and, when the event reports a failure, a
// non-zero error code in the high word:
// - FD_CONNECT when a connect that was in progress has finished (error: it failed);
// - FD_WRITE once after the connect succeeded, and once more after a write took less than it was
//   given (the socket can take bytes again);
// - FD_READ while unread bytes wait, at most one not yet answered by a Receive per socket;
// - FD_CLOSE when the peer closed the connection or it broke (error: it broke), only once every
//   byte that came before has been read; nothing more is posted for the socket after it.
// Error codes keep the Winsock numbering.

#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace Platform {

using SocketHandle = std::uintptr_t;
constexpr SocketHandle INVALID_SOCKET = ~SocketHandle{0};

// Events.
constexpr std::uint32_t FD_READ = 0x01;
constexpr std::uint32_t FD_WRITE = 0x02;
constexpr std::uint32_t FD_CONNECT = 0x10;
constexpr std::uint32_t FD_CLOSE = 0x20;

// Error codes.
constexpr int WSAEWOULDBLOCK = 10035;   // nothing can be done now; the operation goes on later
constexpr int WSAENOTSOCK = 10038;      // not an open socket
constexpr int WSAENETDOWN = 10050;      // any failure without a code of its own
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAESHUTDOWN = 10058;     // the connection can no longer send
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAEMFILE = 10024;        // no socket can be made now

// The answer of InetAddr for a text it refuses.
constexpr std::uint32_t INADDR_REFUSED = 0xFFFFFFFFu;

// The IPv4 address in dotted form ("a.b.c.d", also "a.b.c", "a.b" and "a", each part decimal,
// octal with a leading 0 or hexadecimal with 0x) in network byte order, as it lies in memory;
// INADDR_REFUSED for any other text.
std::uint32_t InetAddr(const char* text);

// Makes a non-blocking IPv4 stream socket; INVALID_SOCKET on failure, with the code in *error
// when error is not null.
SocketHandle OpenSocket(int* error = nullptr);

// Ties the socket's events in the mask to the window and message, or unties it (mask 0). False
// for a socket that is not open or a window that does not exist.
bool AsyncSelect(SocketHandle socket, WindowHandle window, std::uint32_t message, std::uint32_t events);

// Connects to an address in network byte order and a port in host order: 0 when connected at
// once, WSAEWOULDBLOCK when the connect goes on (FD_CONNECT tells how it ended), else the code of
// the failure.
int Connect(SocketHandle socket, std::uint32_t address, std::uint16_t port);

// Writes up to size bytes and sets written to the number taken; 0, or the failure's code with
// written 0 (WSAEWOULDBLOCK: nothing can be taken now). Never raises a signal.
int Send(SocketHandle socket, const void* data, std::uint32_t size, std::uint32_t& written);

// Reads up to size bytes and sets received to their number; 0 (received 0: the peer has finished
// sending), or the failure's code with received 0 (WSAEWOULDBLOCK: no byte waits).
int Receive(SocketHandle socket, void* data, std::uint32_t size, std::uint32_t& received);

// Makes a non-blocking IPv4 stream socket that listens on 127.0.0.1 only, on a port the system
// picks, and writes that port (host order) to port; INVALID_SOCKET on failure, with the code in
// *error when error is not null. A listener is never tied to a window: WaitForSockets tells when a
// connection waits.
SocketHandle OpenListener(std::uint16_t& port, int* error = nullptr);

// Takes one connection waiting at a listener and makes it a new non-blocking socket (owned by the
// caller until CloseSocket); INVALID_SOCKET with the code in *error when none is taken
// (WSAEWOULDBLOCK: no connection waits).
SocketHandle Accept(SocketHandle listener, int* error = nullptr);

// Waits, for a process without a window, at most timeoutMs milliseconds (0: only looks) until one
// of the sockets is ready: a listener has a connection waiting, another socket has unread bytes or
// its end. The ready ones, in the order given; empty when the time ran out, when a signal cut the
// wait short, or when none of them is open.
std::vector<SocketHandle> WaitForSockets(const std::vector<SocketHandle>& sockets, std::uint32_t timeoutMs);

// Closes the socket and forgets its events; false for a socket that is not open.
bool CloseSocket(SocketHandle socket);

// The connected peer's address (network byte order) and port (host order); false when unknown.
bool GetPeerName(SocketHandle socket, std::uint32_t& address, std::uint16_t& port);

} // namespace Platform
