/*
 * Simulates stream sockets with one record per handle, while the test acts as the peer. The test's
 * calls put bytes, connect results and endings into a record, and the socket interface's calls
 * read them from there; sent bytes collect in the record until TakeWritten. A connect in progress
 * needs two steps: CompleteConnect stores the outcome, and the next Query for a connecting socket
 * applies it. Closing only marks a record, and handles are not reused, so a test can still inspect
 * a closed socket.
 */
#include "platform/memory_socket.h"

#include <algorithm>

namespace Platform {

// A closed socket looks the same as one never made, which is why the callers answer both alike.
// The pointer stays valid when other sockets are added, since map nodes do not move.
MemorySocketBackend::Socket* MemorySocketBackend::FindOpen(SocketHandle socket)
{
    auto it = m_sockets.find(socket);
    return it == m_sockets.end() || !it->second.open ? nullptr : &it->second;
}

const MemorySocketBackend::Socket* MemorySocketBackend::Find(SocketHandle socket) const
{
    auto it = m_sockets.find(socket);
    return it == m_sockets.end() ? nullptr : &it->second;
}

std::size_t MemorySocketBackend::OpenCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_sockets.begin(), m_sockets.end(), [](const auto& entry) { return entry.second.open; }));
}

void MemorySocketBackend::CompleteConnect(SocketHandle socket, int error)
{
    Socket* record = FindOpen(socket);
    if (record == nullptr || !record->connecting)
        return;
    // The connecting and connected flags stay as they are until Query reports the outcome, so
    // PeerName still fails in between.
    record->connectDone = true;
    record->connectError = error;
}

void MemorySocketBackend::Deliver(SocketHandle socket, const void* data, std::size_t size)
{
    Socket* record = FindOpen(socket);
    if (record == nullptr || size == 0)
        return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    record->incoming.insert(record->incoming.end(), bytes, bytes + size);
}

void MemorySocketBackend::Deliver(SocketHandle socket, const std::vector<std::uint8_t>& bytes)
{
    Deliver(socket, bytes.data(), bytes.size());
}

void MemorySocketBackend::EndConnection(SocketHandle socket, int error)
{
    Socket* record = FindOpen(socket);
    if (record == nullptr)
        return;
    // Bytes delivered earlier stay in the queue: Receive hands them out first and reports the end
    // after them.
    record->ended = true;
    record->endError = error;
}

std::vector<std::uint8_t> MemorySocketBackend::TakeWritten(SocketHandle socket)
{
    // Looks among closed sockets too, so what was written just before a Close can still be taken.
    auto it = m_sockets.find(socket);
    if (it == m_sockets.end())
        return {};
    std::vector<std::uint8_t> written;
    written.swap(it->second.written);
    return written;
}

SocketHandle MemorySocketBackend::Arrive(std::uint16_t port)
{
    const auto found = std::find_if(m_sockets.begin(), m_sockets.end(), [port](const auto& entry) {
        return entry.second.open && entry.second.listening && entry.second.listenPort == port;
    });
    if (port == 0 || found == m_sockets.end())
        return INVALID_SOCKET;
    const SocketHandle listener = found->first;
    const SocketHandle socket = m_next++;
    Socket accepted;
    accepted.connected = true;
    accepted.address = 0x0100007Fu;  // 127.0.0.1 as it lies in memory
    // Gives each arrival its own client port: with just the listener made so far, the first gets
    // 50001 and the next 50002.
    accepted.port = static_cast<std::uint16_t>(50000 + m_made.size());
    m_sockets[socket] = accepted;
    m_made.push_back(socket);
    // The same handle serves both sides: the test delivers to it as the client, and the program
    // gets it from Accept.
    m_sockets[listener].waiting.push_back(socket);
    return socket;
}

SocketHandle MemorySocketBackend::Listen(std::uint16_t& port, int& error)
{
    // Goes through Open, so FailOpen makes listening fail as well and the listener appears in
    // Made().
    const SocketHandle socket = Open(error);
    if (socket == INVALID_SOCKET)
        return INVALID_SOCKET;
    port = m_nextPort++;
    m_sockets[socket].listening = true;
    m_sockets[socket].listenPort = port;
    return socket;
}

SocketHandle MemorySocketBackend::Accept(SocketHandle listener, int& error)
{
    Socket* record = FindOpen(listener);
    if (record == nullptr || !record->listening) {
        error = WSAENOTSOCK;
        return INVALID_SOCKET;
    }
    // Connections closed while they waited are dropped here; one that the peer merely ended is
    // still handed out.
    while (!record->waiting.empty()) {
        const SocketHandle socket = record->waiting.front();
        record->waiting.pop_front();
        if (FindOpen(socket) != nullptr)
            return socket;
    }
    error = WSAEWOULDBLOCK;
    return INVALID_SOCKET;
}

std::vector<bool> MemorySocketBackend::Wait(const std::vector<SocketHandle>& sockets, const std::vector<bool>&,
                                            std::uint32_t)
{
    std::vector<bool> ready(sockets.size(), false);
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        const Socket* record = FindOpen(sockets[i]);
        // A listener is ready when a connection waits, another socket when bytes or the end can be
        // read. Closed and unknown handles stay false.
        if (record != nullptr)
            ready[i] = record->listening ? !record->waiting.empty() : !record->incoming.empty() || record->ended;
    }
    return ready;
}

SocketHandle MemorySocketBackend::Open(int& error)
{
    if (m_failOpen) {
        error = WSAEMFILE;
        return INVALID_SOCKET;
    }
    const SocketHandle socket = m_next++;
    m_sockets[socket] = Socket{};
    m_made.push_back(socket);
    return socket;
}

int MemorySocketBackend::Connect(SocketHandle socket, std::uint32_t address, std::uint16_t port)
{
    Socket* record = FindOpen(socket);
    if (record == nullptr)
        return WSAENOTSOCK;
    // Kept even when the connect is refused, so a test can check where it was meant to go.
    record->address = address;
    record->port = port;
    if (m_connectAnswer == WSAEWOULDBLOCK)
        record->connecting = true;
    else if (m_connectAnswer == 0)
        record->connected = true;
    return m_connectAnswer;
}

int MemorySocketBackend::Send(SocketHandle socket, const void* data, std::uint32_t size, std::uint32_t& written)
{
    written = 0;
    Socket* record = FindOpen(socket);
    if (record == nullptr)
        return WSAENOTSOCK;
    // An ended connection is reported before the write cap is looked at. A plain close has no
    // error code of its own, so it gives WSAESHUTDOWN.
    if (record->ended)
        return record->endError != 0 ? record->endError : WSAESHUTDOWN;
    if (m_writeCap == 0)
        return WSAEWOULDBLOCK;
    // With a cap of 4, a write of 10 bytes takes 4, and the caller has to send the other 6 again.
    written = std::min(size, m_writeCap);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    record->written.insert(record->written.end(), bytes, bytes + written);
    return 0;
}

int MemorySocketBackend::Receive(SocketHandle socket, void* data, std::uint32_t size, std::uint32_t& received)
{
    received = 0;
    Socket* record = FindOpen(socket);
    if (record == nullptr)
        return WSAENOTSOCK;
    if (record->incoming.empty()) {
        if (!record->ended)
            return WSAEWOULDBLOCK;
        // After a plain close this is 0 with received at 0, which is how the caller recognises the
        // end of the stream.
        return record->endError;
    }
    received = static_cast<std::uint32_t>(std::min<std::size_t>(size, record->incoming.size()));
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::copy_n(record->incoming.begin(), received, bytes);
    record->incoming.erase(record->incoming.begin(), record->incoming.begin() + received);
    return 0;
}

bool MemorySocketBackend::Close(SocketHandle socket)
{
    Socket* record = FindOpen(socket);
    if (record == nullptr)
        return false;
    record->open = false;
    return true;
}

bool MemorySocketBackend::PeerName(SocketHandle socket, std::uint32_t& address, std::uint16_t& port)
{
    const Socket* record = FindOpen(socket);
    if (record == nullptr || !record->connected)
        return false;
    address = record->address;
    port = record->port;
    return true;
}

SocketReadiness MemorySocketBackend::Query(SocketHandle socket, bool connecting, bool wantWrite)
{
    SocketReadiness ready;
    Socket* record = FindOpen(socket);
    if (record == nullptr)
        return ready;
    // The caller's flag picks the branch. Until CompleteConnect has run the answer stays empty;
    // afterwards this applies the result, and asking again reports it again.
    if (connecting) {
        if (record->connectDone) {
            ready.connectDone = true;
            ready.connectError = record->connectError;
            record->connecting = false;
            record->connected = record->connectError == 0;
        }
        return ready;
    }
    ready.readable = !record->incoming.empty();
    // The end is held back while bytes wait, so a reader that stops at ended does not lose them.
    ready.ended = record->ended && !ready.readable;
    ready.endError = record->endError;
    ready.writable = wantWrite && m_writeCap != 0 && !record->ended;
    return ready;
}

} // namespace Platform
