// The socket layer: the sockets that are open, the events each is tied to, and the readiness
// rules that turn what the back end sees into posted window messages.

#include "platform/socket.h"

#include <arpa/inet.h>

#include <map>

#include "platform/memory_socket.h"
#include "platform/socket_backend.h"

namespace Platform {

namespace {

// Keeps one record per open socket and turns what the back end sees into posted window messages.
// Connecting, sending and receiving go through to the installed back end and note in the record
// what to look for next: a running connect, a wish to write, an unanswered read. PollSockets then
// asks the back end about each socket tied to an existing window and posts what has become due,
// without calling a window procedure itself. A handle without a record is refused before the back
// end sees it. The records and the back end sit in the one object that Sockets returns.
struct Selection {
    WindowHandle window = 0;
    std::uint32_t message = 0;
    std::uint32_t events = 0;   // 0: not tied to a window
    bool connecting = false;    // a connect goes on
    bool writeArmed = false;    // FD_WRITE is due once the socket can take bytes
    bool readPending = false;   // an FD_READ was posted and no Receive has answered it yet
    bool ended = false;         // FD_CLOSE or a failed FD_CONNECT was posted: nothing more comes
    bool listening = false;     // a listener: it accepts, and is never tied to a window
};

struct SocketSystem {
    std::unique_ptr<ISocketBackend> backend;
    std::map<SocketHandle, Selection> open;
};

SocketSystem& Sockets()
{
    static SocketSystem system;
    if (!system.backend)
        system.backend = std::make_unique<MemorySocketBackend>();
    return system;
}

// The pointer stays good while other sockets come and go, as a map keeps its elements in place; it
// dies with this socket's own record.
Selection* FindSelection(SocketHandle socket)
{
    auto& open = Sockets().open;
    auto it = open.find(socket);
    return it == open.end() ? nullptr : &it->second;
}

void PostEvent(SocketHandle socket, const Selection& selection, std::uint32_t event, int error)
{
    if ((selection.events & event) == 0)
        return;
    // Only the low 16 bits of the code fit beside the event. A refused connect, 10061 or 0x274D,
    // with FD_CONNECT 0x10 gives an lParam of 0x274D0010.
    const auto code = static_cast<std::uint32_t>(error) & 0xFFFFu;
    PostMessage(selection.window, selection.message, socket, static_cast<LPARAM>(event | code << 16));
}

} // namespace

void InstallSocketBackend(std::unique_ptr<ISocketBackend> backend)
{
    SocketSystem& system = Sockets();
    // Handles of the old back end mean nothing to the new one, so their records go with it.
    system.open.clear();
    system.backend = std::move(backend);
    if (!system.backend)
        system.backend = std::make_unique<MemorySocketBackend>();
}

MemorySocketBackend& InstallMemorySocketBackend()
{
    auto backend = std::make_unique<MemorySocketBackend>();
    // Taken before the move. The object keeps its address when its owner changes, so the reference
    // holds until another back end is installed.
    MemorySocketBackend& result = *backend;
    InstallSocketBackend(std::move(backend));
    return result;
}

std::uint32_t InetAddr(const char* text)
{
    if (text == nullptr)
        return INADDR_REFUSED;
    return ::inet_addr(text);
}

SocketHandle OpenSocket(int* error)
{
    SocketSystem& system = Sockets();
    int code = 0;
    const SocketHandle socket = system.backend->Open(code);
    if (socket == INVALID_SOCKET) {
        if (error != nullptr)
            *error = code;
        return INVALID_SOCKET;
    }
    system.open[socket] = Selection{};
    return socket;
}

SocketHandle OpenListener(std::uint16_t& port, int* error)
{
    SocketSystem& system = Sockets();
    int code = 0;
    port = 0;
    const SocketHandle socket = system.backend->Listen(port, code);
    if (socket == INVALID_SOCKET) {
        if (error != nullptr)
            *error = code;
        return INVALID_SOCKET;
    }
    Selection selection;
    selection.listening = true;
    system.open[socket] = selection;
    return socket;
}

SocketHandle Accept(SocketHandle listener, int* error)
{
    SocketSystem& system = Sockets();
    const Selection* selection = FindSelection(listener);
    // Stands as the answer for an unknown handle or a socket that does not listen; the back end is
    // not asked about those.
    int code = WSAENOTSOCK;
    SocketHandle socket = INVALID_SOCKET;
    if (selection != nullptr && selection->listening)
        socket = system.backend->Accept(listener, code);
    if (socket == INVALID_SOCKET) {
        if (error != nullptr)
            *error = code;
        return INVALID_SOCKET;
    }
    system.open[socket] = Selection{};
    return socket;
}

std::vector<SocketHandle> WaitForSockets(const std::vector<SocketHandle>& sockets, std::uint32_t timeoutMs)
{
    // The two lists grow together, so one index fits both and the flags that come back. With no
    // known handle left the call returns at once instead of sitting out the timeout.
    std::vector<SocketHandle> known;
    std::vector<bool> listening;
    for (SocketHandle socket : sockets) {
        if (const Selection* selection = FindSelection(socket)) {
            known.push_back(socket);
            listening.push_back(selection->listening);
        }
    }
    std::vector<SocketHandle> ready;
    if (known.empty())
        return ready;
    const std::vector<bool> flags = Sockets().backend->Wait(known, listening, timeoutMs);
    for (std::size_t i = 0; i < known.size() && i < flags.size(); ++i) {
        if (flags[i])
            ready.push_back(known[i]);
    }
    return ready;
}

bool AsyncSelect(SocketHandle socket, WindowHandle window, std::uint32_t message, std::uint32_t events)
{
    Selection* selection = FindSelection(socket);
    // Untying needs no existing window, so the window is checked only for a non-zero mask. The
    // progress flags are left alone: a connect begun before the tie is still reported after it.
    if (selection == nullptr || selection->listening || (events != 0 && !IsWindow(window)))
        return false;
    selection->window = window;
    selection->message = message;
    selection->events = events;
    return true;
}

int Connect(SocketHandle socket, std::uint32_t address, std::uint16_t port)
{
    Selection* selection = FindSelection(socket);
    if (selection == nullptr)
        return WSAENOTSOCK;
    const int result = Sockets().backend->Connect(socket, address, port);
    // A connect that finishes at once leads to FD_WRITE without an FD_CONNECT. For one that goes
    // on, PollSockets arms FD_WRITE after it has succeeded.
    if (result == WSAEWOULDBLOCK)
        selection->connecting = true;
    else if (result == 0)
        selection->writeArmed = true;
    return result;
}

int Send(SocketHandle socket, const void* data, std::uint32_t size, std::uint32_t& written)
{
    written = 0;
    Selection* selection = FindSelection(socket);
    if (selection == nullptr)
        return WSAENOTSOCK;
    const int result = Sockets().backend->Send(socket, data, size, written);
    if (result != 0)
        written = 0;
    // A write that could not take everything makes the next writable moment an event.
    if (result == WSAEWOULDBLOCK || (result == 0 && written < size))
        selection->writeArmed = true;
    return result;
}

int Receive(SocketHandle socket, void* data, std::uint32_t size, std::uint32_t& received)
{
    received = 0;
    Selection* selection = FindSelection(socket);
    if (selection == nullptr)
        return WSAENOTSOCK;
    // Cleared whatever the read returns, so the next poll can post FD_READ again while bytes are
    // left. With 300 bytes waiting and reads of 100, the first two reads are each followed by a
    // new event.
    selection->readPending = false;
    const int result = Sockets().backend->Receive(socket, data, size, received);
    if (result != 0)
        received = 0;
    return result;
}

bool CloseSocket(SocketHandle socket)
{
    SocketSystem& system = Sockets();
    // Events already posted stay in the message queue, so a window can still be told of a handle
    // closed here.
    if (system.open.erase(socket) == 0)
        return false;
    return system.backend->Close(socket);
}

bool GetPeerName(SocketHandle socket, std::uint32_t& address, std::uint16_t& port)
{
    if (FindSelection(socket) == nullptr)
        return false;
    return Sockets().backend->PeerName(socket, address, port);
}

void PollSockets()
{
    SocketSystem& system = Sockets();
    // PostMessage only queues, so no window procedure can add or remove a socket while this loop
    // walks the map.
    for (auto& [socket, selection] : system.open) {
        if (selection.events == 0 || selection.ended || !IsWindow(selection.window))
            continue;
        const SocketReadiness ready = system.backend->Query(socket, selection.connecting, selection.writeArmed);
        if (selection.connecting) {
            if (!ready.connectDone)
                continue;
            selection.connecting = false;
            selection.ended = ready.connectError != 0;
            // Success arms FD_WRITE, which a later poll posts because this pass ends here. After a
            // failure the socket is skipped from then on.
            selection.writeArmed = !selection.ended;
            PostEvent(socket, selection, FD_CONNECT, ready.connectError);
            continue;
        }
        // Waiting bytes come before the end, so FD_CLOSE is held back while anything is readable.
        // An unanswered FD_READ stops further FD_READs but not the FD_WRITE below.
        if (ready.readable) {
            if (!selection.readPending) {
                selection.readPending = true;
                PostEvent(socket, selection, FD_READ, 0);
            }
        } else if (ready.ended) {
            selection.ended = true;
            PostEvent(socket, selection, FD_CLOSE, ready.endError);
            continue;
        }
        if (ready.writable && selection.writeArmed) {
            // Disarmed together with the event, so a socket that stays writable does not flood the
            // queue.
            selection.writeArmed = false;
            PostEvent(socket, selection, FD_WRITE, 0);
        }
    }
}

} // namespace Platform
