#pragma once
// The message queue's event source for the network, the one place where messages meet the network
// manager: connect and disconnect requests and outgoing packets become packets for the manager
// (through the network facade), and what the manager received becomes messages: one
// CReceivePacketMsg per game packet and the notices ConnectResult and Disconnected. It also keeps
// the frame clock's server time in step with the current session.
//
// The control packets it exchanges with the network manager are those of module/network/control.h.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/controller/msgqueue.h"

namespace Network {
struct PacketBuffer;
struct PacketRecord;
class ISession;
}

namespace Framework::Controller::MsgQueue::Event {

class INetwork : public IEvent, public Framework::Common::Singleton<INetwork> {
public:
    // Moves what the network manager received since into the messages that the next Poll makes
    // readable.
    virtual void Collect() = 0;
    // True when no session is current and no message waits.
    virtual bool IsIdle() const = 0;
};

} // namespace Framework::Controller::MsgQueue::Event

namespace Framework::Controller::MsgQueue::Event::Network {

class Provider : public INetwork {
public:
    // Registers the instance; not connected, nothing pending.
    Provider();
    // Closes the current session (a close packet with time 0), deletes the messages it still
    // holds and clears the instance.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Collects, then makes the collected messages readable.
    void Poll() override;
    Framework::System::IMessage* Dequeue() override;
    // Takes CSendPacketMsg (sent for the current session; without one its packet stays in the
    // message), Connect (remembered as the pending connect, then a connect packet goes to the
    // manager) and Disconnect (a close packet for the current session); refuses everything else.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Takes every {session, packet} that the network manager received: an Established notice
    // whose address and port are the pending connect's makes its session current (any other
    // session that reports itself established is closed and ignored); a ConnectFailed notice for
    // the pending connect ends it; the Closed notice of the current session ends it; game packets
    // of the current session become CReceivePacketMsg; everything else is deleted.
    void Collect() override;
    bool IsIdle() const override;

protected:
    // Called for every packet just before it is sent, and for every game packet received.
    virtual void OnSent(const ::Network::PacketBuffer& packet);
    virtual void OnReceived(const ::Network::PacketBuffer& packet);

private:
    void OnSendPacket(Framework::System::IMessage* message);
    void OnConnect(Framework::System::IMessage* message);
    void OnDisconnect();
    void OnNotice(std::uint32_t opcode, const ::Network::PacketRecord& record);
    // True when the notice's address (at 16) and port (at 20) are those of the pending connect.
    bool IsPendingPeer(const ::Network::PacketBuffer& notice) const;
    void ClearPending();
    // The close control packet for the session.
    static void Close(::Network::ISession* session, std::uint32_t time);

    bool m_bPending = false;       // a Connect waits for its outcome
    std::uint32_t m_dwAddress = 0;  // of the last Connect, network byte order
    std::uint16_t m_wPort = 0;
    ::Network::ISession* m_pSession = nullptr;  // the current session, not owned
    Queue m_Reading;
    Queue m_Collecting;
};

// The debugging form: the same, and it feeds the packet statistics (every packet sent and received,
// and their report at every poll).
class Debug final : public Provider {
public:
    void Poll() override;

protected:
    void OnSent(const ::Network::PacketBuffer& packet) override;
    void OnReceived(const ::Network::PacketBuffer& packet) override;
};

} // namespace Framework::Controller::MsgQueue::Event::Network
