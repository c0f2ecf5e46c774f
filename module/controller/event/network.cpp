/*
 * Turns connect, disconnect and send messages into packets for the network manager, and the
 * manager's records back into messages. A connect request only remembers address and port and
 * sends the connect packet; m_pSession is set later, when Collect meets an established notice that
 * matches them, and stays set until the closed notice. Received messages pass through two queues:
 * Collect fills m_Collecting, and Poll swaps it with m_Reading, which Dequeue empties. Packet
 * ownership moves along the way, so the hooks that Debug overrides to count packets run before a
 * packet is handed on.
 */
#include "module/controller/event/network.h"

#include "framework/common/check.h"
#include "module/controller/message/networkmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/support/network/facade.h"
#include "module/driverkernel/idriverkernel.h"
#include "module/network/control.h"
#include "module/network/packet.h"
#include "module/network/session.h"
#include "module/system/analysis/network.h"
#include "module/system/time/time.h"
#include "module/system/util/util.h"

namespace Framework::Controller::MsgQueue::Event::Network {

namespace {

using ::Network::PacketBuffer;
using ::Network::PacketRecord;
using Framework::Controller::Support::Network::IFacade;
namespace Msg = ::Controller::Message::Network;

namespace Control = ::Network::Control;
namespace Header = ::Network::PacketHeader;

// Hands the pair to the network manager, which owns the packet from then on.
void Send(::Network::ISession* session, PacketBuffer* packet)
{
    // Without a manager nobody else would take the packet, so it is deleted here; either way the
    // caller must not touch it after the call.
    if (IFacade::ms_pInstance == nullptr) {
        delete packet;
        return;
    }
    IFacade::ms_pInstance->Send(PacketRecord{session, packet});
}

std::uint32_t ServerTime()
{
    return System::ITime::ms_pInstance != nullptr ? System::ITime::ms_pInstance->GetServerTime() : 0;
}

// The session's clock reference, asked of the manager: the session may be gone already.
System::TimeSync TimeSyncOf(::Network::ISession* session)
{
    if (IFacade::ms_pInstance == nullptr)
        return System::TimeSync{};
    return IFacade::ms_pInstance->GetTimeSync(session);
}

} // namespace

Provider::Provider() { Register(this); }

Provider::~Provider()
{
    if (m_pSession != nullptr) {
        Close(m_pSession, 0);
        m_pSession = nullptr;
    }
    m_Reading.Clear();
    m_Collecting.Clear();
    Unregister();
}

void Provider::Poll()
{
    Collect();
    // Expects m_Reading to be drained by now: messages left in it would land in m_Collecting and
    // come out one poll later, behind newer ones.
    m_Reading.Swap(m_Collecting);
}

System::IMessage* Provider::Dequeue() { return m_Reading.Pop(); }

bool Provider::OnMessage(System::IMessage* message)
{
    switch (message->GetType()) {
    case CSendPacketMsg::kType: OnSendPacket(message); return true;
    case Msg::Connect::kType: OnConnect(message); return true;
    case Msg::Disconnect::kType: OnDisconnect(); return true;
    default: return false;
    }
}

void Provider::OnSendPacket(System::IMessage* message)
{
    auto* send = dynamic_cast<CSendPacketMsg*>(message);
    if (send == nullptr || send->m_pPacket == nullptr || m_pSession == nullptr)
        return;
    const std::uint32_t opcode = Header::GetOpcode(*send->m_pPacket);
    if (Header::IsGroup(*send->m_pPacket, ::Network::kControlGroup)) {
        // Only this source speaks to the manager in control packets; the message deletes it.
        REPORT_CHECK();
        return;
    }
    // Taking the packet leaves null in the message, whose destructor would otherwise delete a
    // packet that has been handed on. OnSent must look at it before Send gives it away.
    PacketBuffer* packet = send->TakePacket();
    OnSent(*packet);
    Util::NullLog(Util::Format("packet send %X", opcode));
    Send(m_pSession, packet);
}

void Provider::OnConnect(System::IMessage* message)
{
    const auto* connect = dynamic_cast<const Msg::Connect*>(message);
    if (connect == nullptr)
        return;
    // Overwrites an earlier pending connect, so a late notice for another address or port no
    // longer matches in IsPendingPeer.
    m_bPending = true;
    m_dwAddress = connect->m_dwAddress;
    m_wPort = connect->m_wPort;

    PacketBuffer* packet = Header::Make(Control::kConnect, Control::kConnectLength);
    packet->bytes[Control::kConnectFlagAt] = 0;
    ::Network::PutU32(*packet, Control::kConnectAddressAt, m_dwAddress);
    ::Network::PutU16(*packet, Control::kConnectPortAt, m_wPort);
    Send(nullptr, packet);

    // The address lies in memory lowest byte first: the dotted form in its usual order.
    if (IDriverKernel::ms_pInstance != nullptr) {
        IDriverKernel::ms_pInstance->PrintConsole(Util::Format(
            "( Controller ) Connecting to %u.%u.%u.%u. (%u)", m_dwAddress & 0xFFu, (m_dwAddress >> 8) & 0xFFu,
            (m_dwAddress >> 16) & 0xFFu, (m_dwAddress >> 24) & 0xFFu, static_cast<unsigned>(m_wPort)));
    }
}

void Provider::OnDisconnect()
{
    // The session stays current until its closed notice arrives.
    if (m_pSession != nullptr)
        Close(m_pSession, ServerTime());
}

void Provider::Collect()
{
    for (;;) {
        const PacketRecord record =
            IFacade::ms_pInstance != nullptr ? IFacade::ms_pInstance->Receive() : PacketRecord{};
        if (record.packet == nullptr) {
            // Only a record with neither packet nor session means that nothing is left; one with a
            // session alone is skipped.
            if (record.session != nullptr)
                continue;
            // Runs once the records are used up, so a session made current or closed in this same
            // pass is already taken into account.
            if (m_pSession != nullptr && System::ITime::ms_pInstance != nullptr)
                System::ITime::ms_pInstance->SetReference(TimeSyncOf(m_pSession));
            return;
        }
        const std::uint32_t opcode = Header::GetOpcode(*record.packet);
        // Connect outcomes pass whatever their session, because the session they concern is not
        // current yet; a closed notice of another session falls through to the deletion below.
        if (opcode == Control::kEstablished || opcode == Control::kConnectFailed ||
            (opcode == Control::kClosed && record.session == m_pSession)) {
            OnNotice(opcode, record);
            delete record.packet;
        } else if (record.session == nullptr || record.session != m_pSession) {
            delete record.packet;  // a late packet of a session that is not current
        } else {
            OnReceived(*record.packet);
            Util::NullLog(Util::Format("packet receive %X", opcode));
            m_Collecting.Push(new CReceivePacketMsg(opcode, record.packet));
        }
    }
}

void Provider::OnNotice(std::uint32_t opcode, const PacketRecord& record)
{
    const PacketBuffer& packet = *record.packet;
    switch (opcode) {
    case Control::kEstablished:
        if (record.session != nullptr && IsPendingPeer(packet)) {
            m_pSession = record.session;
            // The server time is set before the result is queued, so whoever reads the result
            // finds the clock already on the new session.
            if (System::ITime::ms_pInstance != nullptr)
                System::ITime::ms_pInstance->SetServerTime(TimeSyncOf(m_pSession));
            m_Collecting.Push(new Msg::ConnectResult(Msg::ConnectResult::kConnected));
            ClearPending();
        } else if (record.session != nullptr && record.session != m_pSession) {
            // Not the session that was asked for (a late one of an earlier attempt, say).
            Close(record.session, ServerTime());
        }
        break;
    case Control::kConnectFailed:
        // A failure notice whose flag byte is 1 is ignored and leaves the connect pending.
        if (IsPendingPeer(packet) && packet.bytes[Control::kPeerFlagAt] != 1) {
            m_Collecting.Push(new Msg::ConnectResult(Msg::ConnectResult::kFailed));
            ClearPending();
        }
        break;
    case Control::kClosed:
        // Collect also lets a closed notice through when its session and m_pSession are both null;
        // this check keeps it from producing a Disconnected message.
        if (m_pSession != nullptr) {
            m_Collecting.Push(new Msg::Disconnected());
            m_pSession = nullptr;
        }
        break;
    default: break;
    }
}

bool Provider::IsIdle() const { return m_pSession == nullptr && m_Reading.IsEmpty() && m_Collecting.IsEmpty(); }

void Provider::OnSent(const PacketBuffer&) {}

void Provider::OnReceived(const PacketBuffer&) {}

bool Provider::IsPendingPeer(const PacketBuffer& notice) const
{
    // m_bPending has to be tested too: ClearPending leaves address and port at 0, which a notice
    // filled with zeros would match.
    return m_bPending && ::Network::GetU32(notice, Control::kPeerAddressAt) == m_dwAddress &&
           ::Network::GetU16(notice, Control::kPeerPortAt) == m_wPort;
}

void Provider::ClearPending()
{
    m_bPending = false;
    m_dwAddress = 0;
    m_wPort = 0;
}

void Provider::Close(::Network::ISession* session, std::uint32_t time)
{
    Send(session, Header::Make(Control::kDisconnect, Control::kDisconnectLength, time));
}

void Debug::Poll()
{
    // Polling first lets the packets of this pass enter the statistics before Tick.
    Provider::Poll();
    if (System::Support::Analysis::INetwork::ms_pInstance != nullptr)
        System::Support::Analysis::INetwork::ms_pInstance->Tick();
}

void Debug::OnSent(const PacketBuffer& packet)
{
    if (System::Support::Analysis::INetwork::ms_pInstance != nullptr)
        System::Support::Analysis::INetwork::ms_pInstance->CountSend(packet);
}

void Debug::OnReceived(const PacketBuffer& packet)
{
    if (System::Support::Analysis::INetwork::ms_pInstance != nullptr)
        System::Support::Analysis::INetwork::ms_pInstance->CountReceive(packet);
}

} // namespace Framework::Controller::MsgQueue::Event::Network
