/*
 * Routes packets between the program, the sessions and the socket layer, with the messages of one
 * window as its clock. Send splits outgoing records by opcode group, while PushReceived and
 * PopReceived form a first-in, first-out list for the other direction. A record holds a plain
 * session pointer that can outlive its session, so the factory's live list is asked before the
 * pointer is used.
 */
#include "module/network/manager/manager.h"

#include "module/network/control.h"
#include "module/network/session/factory.h"
#include "module/network/socket/tcpasyncselect.h"

namespace Network::Manager {

Provider::Provider(Platform::WindowHandle window)
    : m_hWindow(window),
      m_pSocket(std::make_unique<Socket::TCPAsyncSelect::Provider>(window)),
      m_pFactory(std::make_unique<Session::Factory>())
{
    Platform::SetTimer(m_hWindow, kTimerId, 1);
    Register(this);
}

// After the body, members are destroyed in reverse order of declaration, so the factory and its
// sessions go while the socket layer still exists.
Provider::~Provider()
{
    Unregister();
    for (const PacketRecord& record : m_Received)
        delete record.packet;
    m_Received.clear();
    Platform::KillTimer(m_hWindow, kTimerId);
}

bool Provider::IsLive(const ISession* session) const { return session != nullptr && m_pFactory->IsLive(session); }

void Provider::Send(const PacketRecord& record)
{
    PacketBuffer* packet = record.packet;
    if (packet == nullptr)
        return;
    if (!PacketHeader::IsGroup(*packet, kControlGroup)) {
        if (!IsLive(record.session)) {
            delete packet;  // the session closed before the packet came
            return;
        }
        record.session->Send(packet);
        return;
    }
    const std::uint32_t opcode = PacketHeader::GetOpcode(*packet);
    if (opcode == Control::kDisconnect) {
        delete packet;
        // Close destroys the session, so record.session must not be used after it.
        if (IsLive(record.session))
            record.session->Close(kClosedOnRequest);
        return;
    }
    // A non-zero flag byte starts no connect; the packet is only released.
    if (opcode == Control::kConnect && packet->bytes[Control::kConnectFlagAt] == 0)
        m_pSocket->Connect(
            SocketAddress{GetU32(*packet, Control::kConnectAddressAt), GetU16(*packet, Control::kConnectPortAt)});
    delete packet;
}

PacketRecord Provider::PopReceived()
{
    if (m_Received.empty())
        return PacketRecord{};
    const PacketRecord record = m_Received.front();
    m_Received.pop_front();
    return record;
}

void Provider::PushReceived(const PacketRecord& record)
{
    if (record.packet != nullptr)
        m_Received.push_back(record);
}

TimeSync Provider::GetTimeSync(ISession* session)
{
    if (!IsLive(session))
        return TimeSync{};
    return session->GetTimeSync();
}

bool Provider::OnWindowMessage(const WindowMessage& message)
{
    if (m_pSocket->OnWindowMessage(message))
        return true;
    if (message.message == Platform::WM_TIMER)
        m_pFactory->TickAll();
    return false;
}

} // namespace Network::Manager
