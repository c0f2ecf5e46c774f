#pragma once
// The network manager: the one object through which the program reaches the network. It owns the
// socket layer of the main window and the session factory, ticks both on a 1 ms window timer,
// takes the main window's messages from the kernel's window procedure, runs the local control
// packets (connect, disconnect), hands other packets to their session, and keeps the list of
// received packets and control reports (module/network/control.h) that the network event source
// collects.

#include <cstdint>
#include <deque>
#include <memory>

#include "module/network/basis/singleton.h"
#include "module/network/packet.h"
#include "module/network/session.h"
#include "module/network/socket.h"
#include "platform/window.h"

namespace Network {

class IManager : public Basis::ISingleton<IManager> {
public:
    // Takes ownership of the packet: control packets are run by the manager, the others go to
    // the session's send operation. A session that is no longer alive gets nothing; its packet
    // is released.
    virtual void Send(const PacketRecord& record) = 0;
    // The oldest received {session, packet} pair, {null, null} when none; the caller owns it.
    virtual PacketRecord PopReceived() = 0;
    // Appends a pair to the received list, which owns the packet until it is popped.
    virtual void PushReceived(const PacketRecord& record) = 0;
    // The session's clock reference; zeros for a session that is not alive (the session of a
    // listed pair may have closed since).
    virtual TimeSync GetTimeSync(ISession* session) = 0;
    // Takes the socket notifications; ticks the sessions on every timer message (not taken).
    virtual bool OnWindowMessage(const WindowMessage& message) = 0;
};

} // namespace Network

namespace Network::Session {
class Factory;
}

namespace Network::Manager {

constexpr std::uintptr_t kTimerId = 24;

class Provider : public IManager {
public:
    // Makes the socket layer of the window and the session factory, starts the 1 ms timer and
    // registers the instance.
    explicit Provider(Platform::WindowHandle window);
    // Releases the listed packets, stops the timer, deletes the sessions still alive and closes
    // every socket.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    void Send(const PacketRecord& record) override;
    PacketRecord PopReceived() override;
    void PushReceived(const PacketRecord& record) override;
    TimeSync GetTimeSync(ISession* session) override;
    bool OnWindowMessage(const WindowMessage& message) override;

private:
    bool IsLive(const ISession* session) const;

    Platform::WindowHandle m_hWindow;
    std::unique_ptr<ISocket> m_pSocket;
    std::deque<PacketRecord> m_Received;
    std::unique_ptr<Session::Factory> m_pFactory;
};

} // namespace Network::Manager
