/*
 * Turns the socket messages of a window into calls on sessions. Connect makes a socket that either
 * completes at once, waits in the Connector for its FD_CONNECT, or fails with a control packet on
 * the manager's list. A waiting connect is settled by Dispatch or, when it takes too long, by
 * CheckPending on a timer message; whichever comes first removes it from the list. Complete then
 * creates the session and records it in m_Sessions, where Dispatch looks up the target of later
 * events.
 */
#include "module/network/socket/tcpasyncselect.h"

#include "framework/common/check.h"
#include "module/network/control.h"
#include "module/network/manager/manager.h"
#include "module/network/session.h"
#include "module/system/util/util.h"

namespace Network::Socket::TCPAsyncSelect {

namespace {

// Closes the socket; a failure is reported.
void CloseSocket(Platform::SocketHandle socket)
{
    if (!Platform::CloseSocket(socket))
        REPORT_CHECK();
}

} // namespace

void Writter::Send(Platform::SocketHandle socket, IoBuffer& buffer)
{
    std::uint32_t written = 0;
    Platform::Send(socket, buffer.data, buffer.length, written);
    buffer.length = written;
}

Connector::~Connector()
{
    // Pending sockets have no session yet, so the list is the sole place that still knows them.
    for (const Pending& pending : m_Pending)
        CloseSocket(pending.socket);
}

bool Connector::Take(Platform::SocketHandle socket, Pending& pending)
{
    for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it) {
        if (it->socket == socket) {
            // Copied out before the erase, which invalidates the iterator.
            pending = *it;
            m_Pending.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<Connector::Pending> Connector::TakeExpired(std::uint32_t now)
{
    std::vector<Pending> expired;
    for (auto it = m_Pending.begin(); it != m_Pending.end();) {
        // The unsigned difference survives a wrap of the clock. A connect started at 1000 still
        // waits at 8000 and expires at 8001.
        if (now - it->start > kConnectTimeout) {
            expired.push_back(*it);
            it = m_Pending.erase(it);
        } else {
            ++it;
        }
    }
    return expired;
}

Provider::Provider(Platform::WindowHandle window) : m_hWindow(window) {}

Provider::~Provider()
{
    // Closes the handles directly: going through Close would erase entries from the map while this
    // loop walks it.
    for (const auto& [socket, session] : m_Sessions)
        CloseSocket(socket);
    m_Sessions.clear();
}

Platform::SocketHandle Provider::OpenSocket()
{
    const Platform::SocketHandle socket = Platform::OpenSocket();
    if (socket == Platform::INVALID_SOCKET) {
        REPORT_CHECK();
        return socket;
    }
    // Has to precede Platform::Connect, so that the outcome of the connect is announced to the
    // window.
    if (!Platform::AsyncSelect(socket, m_hWindow, kSocketMessage, kSocketEvents)) {
        REPORT_CHECK();
        Platform::CloseSocket(socket);
        return Platform::INVALID_SOCKET;
    }
    return socket;
}

void Provider::ReportFailure(const SocketAddress& peer)
{
    PacketBuffer* packet = PacketHeader::Make(Control::kConnectFailed, Control::kConnectFailedLength);
    PutU32(*packet, Control::kPeerAddressAt, peer.address);
    PutU16(*packet, Control::kPeerPortAt, peer.port);
    packet->bytes[Control::kPeerFlagAt] = 0;
    // PushReceived takes the packet over; without a manager it has to be deleted here. The
    // record's session is null because a failed connect never got one.
    if (IManager::ms_pInstance == nullptr) {
        delete packet;
        return;
    }
    IManager::ms_pInstance->PushReceived(PacketRecord{nullptr, packet});
}

void Provider::Connect(const SocketAddress& peer)
{
    const Platform::SocketHandle socket = OpenSocket();
    if (socket == Platform::INVALID_SOCKET) {
        ReportFailure(peer);
        return;
    }
    const int result = Platform::Connect(socket, peer.address, peer.port);
    if (result == 0) {
        Complete(socket);
    } else if (result == Platform::WSAEWOULDBLOCK) {
        // The usual case for a non-blocking socket. The peer is kept with it, since a later
        // failure has to name the peer in its report.
        m_Connector.Add(Connector::Pending{socket, Clock::GameTime(), peer});
    } else {
        CloseSocket(socket);
        ReportFailure(peer);
    }
}

void Provider::Complete(Platform::SocketHandle socket)
{
    if (ISession::IFactory::ms_pInstance == nullptr) {
        REPORT_CHECK();
        CloseSocket(socket);
        return;
    }
    ISession* session = ISession::IFactory::ms_pInstance->Create();
    // Recorded before Open, which already sends the hello on this socket, so that a Close during
    // it finds the entry to erase.
    m_Sessions[socket] = session;
    session->Open(Session::Binding{this, socket});
}

void Provider::Send(Platform::SocketHandle socket, IoBuffer& buffer) { Writter::Send(socket, buffer); }

bool Provider::Receive(Platform::SocketHandle socket, IoBuffer& buffer)
{
    std::uint32_t received = 0;
    const int result = Platform::Receive(socket, buffer.data, buffer.length, received);
    buffer.length = received;
    return result == 0 || result == Platform::WSAEWOULDBLOCK;
}

void Provider::Close(Platform::SocketHandle socket)
{
    // Erasing by key does nothing when the entry is already gone, as after an FD_CLOSE in
    // Dispatch.
    m_Sessions.erase(socket);
    CloseSocket(socket);
}

SocketAddress Provider::GetPeer(Platform::SocketHandle socket)
{
    SocketAddress peer;
    if (!Platform::GetPeerName(socket, peer.address, peer.port))
        return SocketAddress{};
    return peer;
}

bool Provider::OnWindowMessage(const WindowMessage& message)
{
    if (message.message == Platform::WM_TIMER) {
        CheckPending();
        return false;
    }
    if (message.message != kSocketMessage)
        return false;
    const auto lParam = static_cast<std::uint32_t>(message.lParam);
    // Narrowed to 32 bits first, so that the shift yields just the error word. For example
    // 0x274C0010 splits into event 0x10, FD_CONNECT, and error 0x274C, which is 10060.
    Dispatch(static_cast<Platform::SocketHandle>(message.wParam), lParam & 0xFFFFu, lParam >> 16);
    return true;
}

void Provider::CheckPending()
{
    for (const Connector::Pending& expired : m_Connector.TakeExpired(Clock::GameTime())) {
        ReportFailure(expired.peer);
        CloseSocket(expired.socket);
    }
}

void Provider::Dispatch(Platform::SocketHandle socket, std::uint32_t event, std::uint32_t error)
{
    if (event == Platform::FD_CONNECT) {
        Connector::Pending pending{};
        // A connect that has already timed out is no longer in the list, so its late event ends
        // here.
        if (!m_Connector.Take(socket, pending))
            return;
        if (error != 0) {
            CloseSocket(socket);
            ReportFailure(pending.peer);
        } else {
            Complete(socket);
        }
        return;
    }
    auto found = m_Sessions.find(socket);
    if (found == m_Sessions.end())
        return;
    ISession* session = found->second;
    if (event == Platform::FD_CLOSE || error != 0) {
        // Erased before the session closes, because a Close that reaches Provider::Close would
        // erase the same entry and leave found invalid. The session pointer was copied above for
        // this reason.
        m_Sessions.erase(found);
        session->Close(kClosedBySession);
    } else if (event == Platform::FD_WRITE) {
        session->OnWritable(Session::Binding{this, socket});
    } else {
        // Of the four events asked for in kSocketEvents, FD_READ is the one left here.
        session->OnReadable(Session::Binding{this, socket});
    }
}

} // namespace Network::Socket::TCPAsyncSelect
