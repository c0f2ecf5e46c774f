#include "module/controller/event/network.h"

#include "framework/common/check.h"
#include "module/controller/message/networkmsg.h"
#include "module/controller/message/packetmsg.h"
#include "module/controller/support/network/facade.h"
#include "module/driverkernel/idriverkernel.h"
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

// Offsets in the packet header and in the payloads of the control packets.
constexpr std::size_t kLengthAt = 6;
constexpr std::size_t kTimeAt = 8;
constexpr std::size_t kOpcodeAt = 12;
constexpr std::size_t kConnectFlagAt = 16;
constexpr std::size_t kConnectAddressAt = 20;
constexpr std::size_t kConnectPortAt = 24;
constexpr std::uint16_t kConnectLength = 28;
constexpr std::uint16_t kCloseLength = 16;
constexpr std::size_t kFailedAddressAt = 16;
constexpr std::size_t kFailedPortAt = 20;
constexpr std::size_t kFailedIgnoreAt = 22;

// The control packets (opcode group 0x0001) belong to this source and the network manager.
constexpr std::uint32_t kControlGroupMask = 0xFFFF0000u;
constexpr std::uint32_t kControlGroup = 0x00010000u;

// Packet fields are kept in the host order of the original platform: little-endian.
std::uint32_t ReadU32(const PacketBuffer& packet, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(packet.bytes[at + i]) << (8 * i);
    return value;
}

std::uint16_t ReadU16(const PacketBuffer& packet, std::size_t at)
{
    return static_cast<std::uint16_t>(packet.bytes[at] | packet.bytes[at + 1] << 8);
}

void WriteU32(PacketBuffer& packet, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        packet.bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void WriteU16(PacketBuffer& packet, std::size_t at, std::uint16_t value)
{
    packet.bytes[at] = static_cast<std::uint8_t>(value);
    packet.bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint32_t OpcodeOf(const PacketBuffer& packet) { return ReadU32(packet, kOpcodeAt); }

PacketBuffer* MakeControl(std::uint32_t opcode, std::uint16_t length, std::uint32_t time)
{
    auto* packet = new PacketBuffer();
    WriteU16(*packet, kLengthAt, length);
    WriteU32(*packet, kTimeAt, time);
    WriteU32(*packet, kOpcodeAt, opcode);
    return packet;
}

// Hands the pair to the network manager, which owns the packet from then on.
void Send(::Network::ISession* session, PacketBuffer* packet)
{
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

System::TimeSync TimeSyncOf(::Network::ISession* session)
{
    System::TimeSync sync;
    session->GetTimeSync(sync);
    return sync;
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
    const std::uint32_t opcode = OpcodeOf(*send->m_pPacket);
    if ((opcode & kControlGroupMask) == kControlGroup) {
        // Only this source speaks to the manager in control packets; the message deletes it.
        REPORT_CHECK();
        return;
    }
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
    m_bPending = true;
    m_dwAddress = connect->m_dwAddress;
    m_wPort = connect->m_wPort;

    PacketBuffer* packet = MakeControl(kOpConnect, kConnectLength, 0);
    packet->bytes[kConnectFlagAt] = 0;
    WriteU32(*packet, kConnectAddressAt, m_dwAddress);
    WriteU16(*packet, kConnectPortAt, m_wPort);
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
            if (record.session != nullptr)
                continue;
            if (m_pSession != nullptr && System::ITime::ms_pInstance != nullptr)
                System::ITime::ms_pInstance->SetReference(TimeSyncOf(m_pSession));
            return;
        }
        const std::uint32_t opcode = OpcodeOf(*record.packet);
        if (opcode == kOpConnected || opcode == kOpConnectFailed ||
            (opcode == kOpClosed && record.session == m_pSession)) {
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
    case kOpConnected:
        if (IsPendingPeer(record.session)) {
            m_pSession = record.session;
            if (System::ITime::ms_pInstance != nullptr)
                System::ITime::ms_pInstance->SetServerTime(TimeSyncOf(m_pSession));
            m_Collecting.Push(new Msg::ConnectResult(Msg::ConnectResult::kConnected));
            ClearPending();
        } else if (record.session != nullptr && record.session != m_pSession) {
            // Not the session that was asked for (a late one of an earlier attempt, say).
            Close(record.session, ServerTime());
        }
        break;
    case kOpConnectFailed:
        if (m_bPending && ReadU32(packet, kFailedAddressAt) == m_dwAddress &&
            ReadU16(packet, kFailedPortAt) == m_wPort && packet.bytes[kFailedIgnoreAt] != 1) {
            m_Collecting.Push(new Msg::ConnectResult(Msg::ConnectResult::kFailed));
            ClearPending();
        }
        break;
    case kOpClosed:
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

bool Provider::IsPendingPeer(::Network::ISession* session) const
{
    return m_bPending && session != nullptr && session->GetPeerAddress() == m_dwAddress &&
           session->GetPeerPort() == m_wPort;
}

void Provider::ClearPending()
{
    m_bPending = false;
    m_dwAddress = 0;
    m_wPort = 0;
}

void Provider::Close(::Network::ISession* session, std::uint32_t time)
{
    Send(session, MakeControl(kOpClose, kCloseLength, time));
}

void Debug::Poll()
{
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
